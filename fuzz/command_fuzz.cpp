// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines of the interpreter, on a simulated machine (no outside program
// can start there) in a fresh scratch folder per run. Lines that could name a
// path outside that folder (an absolute path, "..") are passed over, so "del"
// and redirection can reach nothing else; a file beside the folder proves it.
#include <sys/stat.h>

#include <fstream>

#include "fuzz/fuzz_support.h"

namespace tarvelin {
namespace {

struct Scratch {
    std::filesystem::path root;
    std::filesystem::path sentinel;  // beside the run folder: never touched
    std::filesystem::path programs;  // the program folder, with an outside program that cannot run
};

const Scratch& Folders() {
    static const Scratch scratch = [] {
        AttachFuzzMachine();
        Scratch s;
        s.root = MakeScratchRoot("command");
        s.sentinel = s.root / "KEEP.TXT";
        std::ofstream(s.sentinel) << "kept\n";
        s.programs = s.root / "programs";
        std::filesystem::create_directory(s.programs);
        std::ofstream(s.programs / "fla.exe") << "";
        chmod((s.programs / "fla.exe").c_str(), 0755);
        setenv("TARVELIN_PROGRAM_FOLDER", s.programs.c_str(), 1);
        return s;
    }();
    return scratch;
}

// Every path a word can start stays relative: a separator only ever follows a
// name character, never a blank, ">", or the start; and no "..".
bool StaysInFolder(std::string_view line) {
    if (line.find("..") != std::string_view::npos) return false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '/' && line[i] != '\\') continue;
        if (i == 0) return false;
        char before = line[i - 1];
        bool name = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z') ||
                    (before >= '0' && before <= '9') || before == '_' || before == '.' || before == '*' ||
                    before == '?';
        if (!name) return false;
    }
    return true;
}

void Put(const std::filesystem::path& path, const char* bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace
}  // namespace tarvelin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvelin;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    if (!StaysInFolder(line)) return 0;
    const Scratch& scratch = Folders();

    std::filesystem::path run = scratch.root / "run";
    std::filesystem::remove_all(run);
    std::filesystem::create_directories(run / "SUB");
    Put(run / "WORDS.TXT", "apple,pomme\r\n");
    Put(run / "Usr00001.PTS", "\"ANN\",3\r\n");
    Put(run / "notes", "");
    Put(run / "SUB" / "IN.DAT", "x");
    std::filesystem::current_path(run);

    RunCommand(line);

    FUZZ_REQUIRE(std::filesystem::current_path() == run);
    std::filesystem::current_path(scratch.root);
    FUZZ_REQUIRE(std::filesystem::exists(scratch.sentinel));
    FUZZ_REQUIRE(std::filesystem::exists(scratch.programs / "fla.exe"));
    return 0;
}
