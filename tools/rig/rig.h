// SPDX-License-Identifier: GPL-3.0-or-later
// The rig: a headless presenter for end-to-end tests of the real executables.
// It hosts a machine, starts a program in a program folder, types key scripts
// (tools/rig/key_script.h), waits for texts and reads the visible page back.
//
//   ScratchFolder folder = MakeScratchProgramFolder();
//   InstallProgramFolder(folder.path);                  // or copy files in yourself
//   RigRun run;
//   StartProgram(run, folder.path, folder.path + "/qvq.exe", 20);  // clock 20x real time
//   ASSERT_TRUE(WaitForText(run, "Press <Enter>")) << ScreenDump(run);
//   ASSERT_TRUE(TypeKeys(run, "Ann{Enter}{Until Words}{Down}{Enter}"));
//   EXPECT_EQ(CellAt(run, 5, 10).attribute, 0x1E);
//   EXPECT_EQ(WaitForExit(run, 5000), 0);
//
// Every time-out is in real milliseconds; {Wait N} in a key script is machine time.
// A RigRun that goes out of scope kills whatever of its run is still alive.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine/machine_link.h"
#include "install/program_folder_update.h"

namespace tarvelin {

struct RigRun {
    HostedMachine machine;
    pid_t child = -1;    // the program; also its process group
    std::string folder;  // the program's current folder at start
    uint32_t clockRate = 1;
    uint64_t seed = 0;              // the machine's seed word, set at start: 0 draws from the clock, else replays alike
    std::optional<int> exitCode;    // once the program has ended (128 + signal if killed)
    int stepTimeoutMillis = 10000;  // longest wait of one {Until} or for the program to ask for a key

    RigRun() = default;
    RigRun(const RigRun&) = delete;
    RigRun& operator=(const RigRun&) = delete;
    ~RigRun();
};

// A fresh empty folder under $TMPDIR (or /tmp), removed with everything in it when
// the record goes out of scope (kept when TARVELIN_RIG_KEEP is set, for a look after).
struct ScratchFolder {
    std::string path;
    ScratchFolder() = default;
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder& operator=(ScratchFolder&& other) noexcept;
    ~ScratchFolder();
};
ScratchFolder MakeScratchProgramFolder();

// Where the build puts the programs (qvq.exe, fla.exe ...; prepared screens in scores/).
std::string BuiltProgramsFolder();
// Installs the built programs into `folder` as an installation leaves it (hidden
// names), as the tarvelin command does: 0 when done, 1 when there is no launcher
// or Tarvelin runs from the folder, 2 when a file cannot be written. Linked, the
// folder holds links to the built programs, as one from an installation does.
int InstallProgramFolder(const std::string& folder, ProgramPlacement placement = ProgramPlacement::kCopy);

// Hosts a new machine whose clock runs `clockRate` times real time, with the
// run's seed word, and starts the program in `folder`, with the arguments given,
// stdin and stdout on /dev/null.
// Raises std::system_error when it cannot be started.
void StartProgram(RigRun& run, const std::string& folder, const std::string& programPath, uint32_t clockRate = 1,
                  const std::vector<std::string>& arguments = {});

// Types a key script (key_script.h). Each key is typed once the program has read
// the one before it and blocks waiting for the next (after any flush of the
// keyboard), so no key is lost and none lands on a screen before its time. False
// when the program did not ask for a key or an {Until} text did not show within
// stepTimeoutMillis, or the program ended before a key could be typed; raises
// std::invalid_argument for an unreadable script.
bool TypeKeys(RigRun& run, std::string_view script);

// While on, a wait for a key that the program's timer counts down (a timed
// question) stops the machine clock until the next key is typed: the rig's own
// pace, however loaded the machine, then costs the question none of its time.
// Off lets a clock held now go on at once.
void HoldClockForAnswers(RigRun& run, bool on);
bool HoldsClockForAnswers(const RigRun& run);

// Waits until the program has read every key typed and blocks waiting for the
// next one: a screen is then drawn and settled. False after `timeoutMillis`, or
// when the program ended.
bool WaitUntilAnswerAwaited(RigRun& run, int timeoutMillis = 10000);

// Waits until `text` (UTF-8) shows on one row of the visible page. False after
// `timeoutMillis`, or when the program ended without showing it.
bool WaitForText(RigRun& run, std::string_view text, int timeoutMillis = 10000);

// The program's exit code once it has ended; nullopt if it still runs after the time-out.
std::optional<int> WaitForExit(RigRun& run, int timeoutMillis = 10000);

// Kills the program and everything it started, and reaps it.
void StopProgram(RigRun& run);

// The 25 rows of the visible page as UTF-8 (text mode, or the graphics page's text
// layer), each as wide as the screen, and the cell behind a 1-based position.
std::vector<std::string> ScreenText(const RigRun& run);
Cell CellAt(const RigRun& run, int row, int column);

// Cells `first` to `last` of `row`, from 1.
struct CellSpan {
    int row;
    int first;
    int last;
};

// The screen for a person or a failure message: the rows framed by column rulers,
// then (with colours) each row's runs of attributes as "1-9 7/0, 10-24 14/1 blink".
// Cells of `unread` show as "~", text and colour, for what differs from run to
// run however the run is seeded (the clock's time). Ends with the message of a
// program that died, if any.
std::string ScreenDump(const RigRun& run, bool colours = false, const std::vector<CellSpan>& unread = {});

}  // namespace tarvelin
