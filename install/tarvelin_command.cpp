// SPDX-License-Identifier: GPL-3.0-or-later
// Options, the programs' folder, and the hand-over to the launcher.
#include "install/tarvelin_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>
#include <string_view>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/presenter/speaker_output.h"
#include "install/program_folder_update.h"
#include "reports/class_report.h"
#include "reports/export_command.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// The sound back ends this machine has, loaded by the presenter at run time.
std::string SoundLine() {
    const std::string found = SoundBackEndsFound();
    return found.empty() ? kNoSoundNotice : "Sound through: " + found + ".";
}

void PrintHelp(const std::optional<fs::path>& folder) {
    std::printf(
        "Usage: tarvelin [--help | --version | --screen-reader (for a screen reader)]\n"
        "       tarvelin report [--words] [--below PERCENT] [--output FILE] [--bom] [FOLDER ...]\n"
        "       tarvelin export --user NAME [--folder DIR] [--format tsv|csv] [--stdout]\n"
        "Tarvelin: a timed vocabulary drill for the verbal sections of aptitude tests.\n"
        "Each start makes or updates your program folder from the installed programs,\n"
        "then starts the drill there. Your folder: %s\n"
        "  ($TARVELIN_HOME, else $XDG_DATA_HOME/tarvelin, else ~/.local/share/tarvelin)\n"
        "Your history files are scores/Usr*.PTS in it; updates never touch them.\n"
        "Needs a terminal of at least 80 x 25, and one run at a time per folder.\n"
        "Keys: Up, Down, Enter or 1 to 9, 0 answer; F3 help; S sound; F7 or Esc leaves.\n"
        "On the set-up: F2 more time, F4 your words to review, F6 word lists, F10 scores.\n"
        "F8 there: screen reader on or off; F9 speech. In a question F9 says the word.\n",
        folder ? folder->c_str() : "(none: set HOME or TARVELIN_HOME)");
    std::printf("%s\n", SoundLine().c_str());
}

struct Programs {
    fs::path folder;
    ProgramPlacement placement;
};

// The installed programs lie in a folder of their own beside bin/, and every
// user's folder links to them; in a build tree they lie next to this command,
// and each folder gets copies, so that a rebuild never changes a running drill.
Programs InstalledOrBuiltPrograms() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path here = self.parent_path();
    if (fs::exists(here / "qvq.exe", error)) return {here, ProgramPlacement::kCopy};
    return {(here / TARVELIN_PROGRAMS_FROM_COMMAND).lexically_normal(), ProgramPlacement::kLink};
}

}  // namespace

int RunTarvelinCommand(int argc, char** argv) {
    const std::optional<fs::path> folder = UserProgramFolder();
    if (argc > 1 && std::string_view(argv[1]) == "report") {
        return RunReportCommand(std::vector<std::string>(argv + 2, argv + argc), folder, std::cout, std::cerr);
    }
    if (argc > 1 && std::string_view(argv[1]) == "export") {
        return RunExportCommand(std::vector<std::string>(argv + 2, argv + argc), folder, std::cout, std::cerr);
    }
    if (argc > 1) {
        const std::string_view option = argv[1];
        if (argc == 2 && (option == "--help" || option == "-h")) {
            PrintHelp(folder);
            return 0;
        }
        if (argc == 2 && option == "--version") {
            std::printf(
                "tarvelin %s\n"
                "Free software under the GNU General Public License, version 3 or later\n"
                "(https://www.gnu.org/licenses/gpl.html); it comes without any warranty.\n"
                "%s\n",
                TARVELIN_VERSION, SoundLine().c_str());
            return 0;
        }
        if (argc == 2 && option == "--screen-reader") {
            setenv(kScreenReaderVariable, "1", 1);  // the machine, made by the launcher, reads it
        } else {
            if (argc > 2) {
                std::fprintf(stderr, "tarvelin: one option at most (see tarvelin --help)\n");
            } else {
                std::fprintf(stderr, "tarvelin: unknown option %s (see tarvelin --help)\n", argv[1]);
            }
            return 2;
        }
    }
    if (!folder) {
        std::fprintf(stderr, "tarvelin: neither HOME nor TARVELIN_HOME is set: no place for the program folder\n");
        return 2;
    }

    // Refused before the folder is made or changed.
    if (RefusedWithoutTerminal()) return 1;
    const Programs programs = InstalledOrBuiltPrograms();
    const FolderUpdateResult update = UpdateProgramFolder(programs.folder, *folder, programs.placement, std::cerr);
    switch (update.outcome) {
        case FolderUpdate::kDone: break;
        case FolderUpdate::kFolderInUse: return 1;
        case FolderUpdate::kNoLauncher:
        case FolderUpdate::kFailed: return 2;
    }
    // The launcher checks the terminal and the folder's lock itself and says
    // why it will not start.
    if (chdir(update.launcher.parent_path().c_str()) != 0) {
        std::fprintf(stderr, "tarvelin: cannot enter %s: %s\n", update.launcher.parent_path().c_str(),
                     std::strerror(errno));
        return 2;
    }
    const std::string launcher = "./" + update.launcher.filename().string();
    execl(launcher.c_str(), launcher.c_str(), static_cast<char*>(nullptr));
    std::fprintf(stderr, "tarvelin: cannot start %s: %s\n", update.launcher.c_str(), std::strerror(errno));
    return 2;
}

}  // namespace tarvelin
