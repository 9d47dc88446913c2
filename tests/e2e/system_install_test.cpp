// SPDX-License-Identifier: GPL-3.0-or-later
// An installation as make install makes one, into a scratch root (DESTDIR):
// the command, the programs and their data, the manual page, the desktop entry
// and the metadata; the installed command makes a user's folder from them; the
// uninstall takes away every installed file and leaves the user's folder.
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/command_run.h"
#include "tests/e2e/e2e_support.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

TEST(SystemInstall, InstallsIntoDestdirAndUninstallsEveryFile) {
    ScratchFolder scratch = MakeScratchProgramFolder();
    const fs::path root = fs::path(scratch.path) / "root";
    const fs::path prefix = "/opt/tarvelin-test";
    const fs::path installed = root.string() + prefix.string();
    // A component of its own: its manifest is not the one make install writes.
    CommandRun install = RunCommand({TARVELIN_CMAKE, "--install", TARVELIN_BUILD_DIR, "--component", "tarvelin",
                                     "--prefix", prefix.string(), "--strip"},
                                    {{"DESTDIR", root.string()}});
    ASSERT_EQ(install.status, 0) << install.errors;

    const std::set<std::string> files = FilesBelow(installed);
    for (const char* file :
         {"bin/tarvelin", "lib/tarvelin/qvq.exe", "lib/tarvelin/lexbld_9.exe", "lib/tarvelin/lexbld10.exe",
          "lib/tarvelin/tarvelin.exe", "lib/tarvelin/fla.exe", "lib/tarvelin/qv-doc.exe", "lib/tarvelin/qv-doc.txt",
          "lib/tarvelin/scores/HELP1.COM", "share/man/man6/tarvelin.6.gz",
          "share/applications/org.tarvelin.Tarvelin.desktop", "share/metainfo/org.tarvelin.Tarvelin.metainfo.xml",
          "share/icons/hicolor/scalable/apps/org.tarvelin.Tarvelin.svg",
          "share/icons/hicolor/128x128/apps/org.tarvelin.Tarvelin.png", "share/doc/tarvelin/copyright",
          "share/doc/tarvelin/changelog.gz"}) {
        EXPECT_EQ(files.count(file), 1u) << file;
    }
    const std::string desktop = FileText(installed / "share/applications/org.tarvelin.Tarvelin.desktop");
    for (const char* line : {"\nTryExec=tarvelin\n", "\nExec=tarvelin\n", "\nIcon=org.tarvelin.Tarvelin\n",
                             "\nTerminal=true\n", "\nCategories=Education;"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }

    // The manual names the set-up's own keys and every file kept for a user.
    const CommandRun unpacked = RunCommand({"/bin/gzip", "-dc", (installed / "share/man/man6/tarvelin.6.gz").string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.errors;
    const std::string& manual = unpacked.output;
    for (const char* text : {".B F2\n", ".B F4\n", ".B F6\n", ".B F8\n", ".B F9\n", ".B F10\n", "scores/Usr*.PTS\n",
                             "scores/Usr*.OPT\n", "scores/Usr*.RVW\n"}) {
        EXPECT_NE(manual.find(text), std::string::npos) << text;
    }

    const std::string command = (installed / "bin/tarvelin").string();
    CommandRun version = RunCommand({command, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("tarvelin ", 0), 0u) << version.output;
    // A start makes the user's folder of links to the installed programs (the
    // screens are the folder's own); the run gives the links their working
    // names, the installed files keep theirs.
    const fs::path userFolder = fs::path(scratch.path) / "user";
    setenv("TARVELIN_HOME", userFolder.c_str(), 1);
    {
        RigRun run;
        StartProgram(run, scratch.path, command, 20);
        EXPECT_TRUE(WaitForText(run, "Please Press <Enter>", 30000)) << ScreenDump(run);
        StopProgram(run);
    }
    unsetenv("TARVELIN_HOME");
    struct Link {
        const char* name;
        const char* installedAs;
    };
    for (const Link& link : {Link{"qvq.exe", "qvq.exe"}, Link{"lexbld_9.exe", "lexbld_9.exe"},
                             Link{"tarvelin.exe", "tarvelin.exe"}, Link{"scores/fla.exe", "fla.exe"}}) {
        std::error_code error;
        EXPECT_EQ(fs::read_symlink(userFolder / link.name, error), installed / "lib/tarvelin" / link.installedAs)
            << link.name;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(userFolder / "scores" / "HELP1.COM")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(installed / "lib/tarvelin/fla.exe")));

    CommandRun uninstall =
        RunCommand({TARVELIN_CMAKE, "-DMANIFEST=" TARVELIN_BUILD_DIR "/install_manifest_tarvelin.txt", "-P",
                    TARVELIN_UNINSTALL_SCRIPT},
                   {{"DESTDIR", root.string()}});
    EXPECT_EQ(uninstall.status, 0) << uninstall.errors;
    EXPECT_EQ(FilesBelow(root), std::set<std::string>{});
    EXPECT_FALSE(fs::exists(root / "opt")) << "a folder the installation made is left";
    EXPECT_TRUE(fs::exists(userFolder / "scores" / "HELP1.COM")) << "the users' folders stay";
}

}  // namespace
}  // namespace tarvelin
