// SPDX-License-Identifier: GPL-3.0-or-later
// A simulated machine and a scratch folder of its own, made the current folder
// for the length of one test.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/console/sim_fixture.h"

namespace tarvelin {

// Gives each test an empty current folder, so that relative file names in the tested program land
// there and vanish afterwards. The constructor makes the folder and enters it; the destructor goes
// back and deletes it. The static helpers work on the current folder, so they rely on the fixture
// being alive.
class ScratchFolderConsole : public SimulatedConsole {
protected:
    ScratchFolderConsole() {
        static int made = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test->name();
        for (char& c : name) {
            // A parameterised test has slashes in its name, which would otherwise split it into
            // nested folders.
            if (c == '/') c = '_';
        }
        folder = std::filesystem::temp_directory_path() /
                 ("tarvelin-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~ScratchFolderConsole() override {
        // Leave the folder before deleting it, so that the process is not left in a current folder
        // that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

public:
    static void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::path path(name);
        // A bare file name has an empty parent path, which create_directories must not be given.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // A missing file yields an empty string, just like an empty one; use Exists to tell them
    // apart.
    static std::string Bytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

    // The error number a step raises (0 when none); the step is skipped.
    static int ErrorOf(const std::function<void()>& step) {
        int raised = 0;
        OnError([&](int number) {
            raised = number;
            return ResumeNext();
        });
        step();
        // The handler refers to the local variable raised, so it is replaced before that goes out
        // of scope. A handler the test had set earlier is not put back.
        OnError({});
        return raised;
    }

protected:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

}  // namespace tarvelin
