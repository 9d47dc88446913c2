// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that interrupt a drill, in whole sessions. The sound switched off
// and on during a question (the countdown's ticks fall silent and sound again),
// Esc answered N (the drill goes on) and then Y (the program ends as the
// program end leaves it); F1 during a question starts the drill program anew,
// and the new run finishes a drill. No stored line is written for a drill that
// was not finished. c at the start prompt begins with the prepared screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/drill_scenario.h"

namespace tarvelin {
namespace {

namespace fs = std::filesystem;

// Countdown ticks of 1 second are 100 ms apart at this rate: time for the keys,
// while the minute allowed a question of ten choices at 20 words a minute
// (six seconds) is ample for them on a loaded machine.
constexpr uint32_t kClockRate = 10;

// Audible tones at the countdown's pitches queued from record `from` on.
int TickTonesSince(const RigRun& run, uint32_t from) {
    const Speaker& speaker = run.machine.block->speaker;
    const uint32_t queued = speaker.queued.load();
    int tones = 0;
    for (uint32_t i = std::max(from, queued > kToneQueueSize ? queued - kToneQueueSize : 0u); i < queued; ++i) {
        const ToneRecord& tone = speaker.queue[i % kToneQueueSize];
        tones += tone.kind == ToneKind::Sound && tone.lengthMicros > 0 &&
                 (tone.frequency == 100.0f || tone.frequency == 300.0f);
    }
    return tones;
}

// The remaining seconds of the question, row 4.
int SecondsRemaining(const RigRun& run) { return std::atoi(Cp437Row(run, 4).substr(1, 3).c_str()); }

// Two more seconds counted down.
bool TwoTicksPass(RigRun& run) {
    const int now = SecondsRemaining(run);
    return WaitUntil(run, [&] { return SecondsRemaining(run) <= now - 2; });
}

bool SoundShown(const RigRun& run, const char* state) { return Cp437Row(run, 2).substr(18, 4) == state; }

class DrillKeys : public ::testing::Test {
protected:
    DrillKeys() { EXPECT_EQ(InstallProgramFolder(folder.path), 0); }

    ScratchFolder folder = MakeScratchProgramFolder();
    fs::path scores = fs::path(folder.path) / "scores";
};

TEST_F(DrillKeys, SoundOffAndOnThenEscAnsweredNAndThenY) {
    constexpr int kChoices = 10;
    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "SAM", 20, 5, kChoices)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, kChoices)) << ScreenDump(run);
    ASSERT_TRUE(TwoTicksPass(run)) << ScreenDump(run);
    EXPECT_GT(TickTonesSince(run, 0), 0) << "the countdown ticks while the sound is on";

    // s: off. The countdown goes on, silent.
    ASSERT_TRUE(PressUntil(run, "s", [&] { return SoundShown(run, " Off"); })) << ScreenDump(run);
    uint32_t mark = run.machine.block->speaker.queued.load();
    ASSERT_TRUE(TwoTicksPass(run)) << ScreenDump(run);
    EXPECT_EQ(TickTonesSince(run, mark), 0) << ScreenDump(run);

    // s: on again, and the ticks sound.
    ASSERT_TRUE(PressUntil(run, "s", [&] { return SoundShown(run, " On "); })) << ScreenDump(run);
    mark = run.machine.block->speaker.queued.load();
    ASSERT_TRUE(TwoTicksPass(run)) << ScreenDump(run);
    EXPECT_GT(TickTonesSince(run, mark), 0) << ScreenDump(run);

    // Esc: the question; a key other than Y or N asks again, N goes on with the
    // drill, the countdown with it.
    ASSERT_TRUE(PressUntil(run, "{Esc}", [&] { return Shows(run, "Return to DOS ?  (Y/N)"); })) << ScreenDump(run);
    const int stoppedAt = SecondsRemaining(run);
    ASSERT_TRUE(TypeKeys(run, "x{Wait 2000}")) << ScreenDump(run);
    EXPECT_TRUE(ShowsSoon(run, "Return to DOS ?  (Y/N)")) << ScreenDump(run);
    EXPECT_EQ(SecondsRemaining(run), stoppedAt) << "the countdown waits for the answer" << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "n")) << ScreenDump(run);
    ASSERT_TRUE(WaitForText(run, "Please Continue The Drill . . .")) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return SecondsRemaining(run) < stoppedAt; })) << ScreenDump(run);
    EXPECT_TRUE(QuestionShown(run, 1, kChoices)) << ScreenDump(run);

    // Esc again, Y: the program end.
    ASSERT_TRUE(PressUntil(run, "{Esc}", [&] { return Shows(run, "Return to DOS ?  (Y/N)"); })) << ScreenDump(run);
    ASSERT_TRUE(TypeKeys(run, "Y")) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");
    const std::vector<fs::path> files = HistoryFiles(scores);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(FileText(files[0]), "") << "no drill was finished";
}

TEST_F(DrillKeys, F1DuringAQuestionStartsTheDrillProgramAnew) {
    RigRun run;
    StartProgram(run, folder.path, folder.path + "/qvq.exe", kClockRate);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "RAY", 20, 5, 10)) << ScreenDump(run);
    ASSERT_TRUE(BeginDrill(run, 10)) << ScreenDump(run);

    // The introduction of the new run; the bank is still there, and RAY's
    // file, empty, is not listed: the new-user screen.
    ASSERT_TRUE(PressUntil(run, "{F1}", [&] { return Shows(run, "Please Press <Enter> To Continue . . . ."); }))
        << ScreenDump(run);
    EXPECT_TRUE(fs::exists(scores / "WrdBnk4.bin"));
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);

    // The new run finishes a drill of one word, let run out.
    ASSERT_TRUE(SetUpNewUser(run, "RAY", 500, 1, 3)) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return AnnouncedPerfectScore(run) >= 0; })) << ScreenDump(run);
    const int perfect = AnnouncedPerfectScore(run);
    ASSERT_TRUE(BeginDrill(run, 3)) << ScreenDump(run);
    ASSERT_TRUE(LetEveryQuestionRunOut(run, 1, 3, After::FinalScore)) << ScreenDump(run);
    const int score = ShownFinalScore(run);
    ASSERT_TRUE(ResultsToAnotherDrillPrompt(run, "RAY")) << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
    EXPECT_EQ(ProgramEndLeftovers(folder.path), "");

    // The file of the drill left by F1 stays empty; the finished drill has its line.
    std::vector<std::string> contents;
    for (const fs::path& file : HistoryFiles(scores)) contents.push_back(FileText(file));
    ASSERT_EQ(contents.size(), 2u);
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "");
    const std::vector<std::string> lines = CrlfLines(contents[1]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsHistoryLine(lines[0], "RAY", 1, 3, 500, perfect, score)) << lines[0];
}

// c at the start prompt: the prepared screen, then the question in its frame
// of light-blue blocks, without the instruction line.
TEST_F(DrillKeys, CAtTheStartPromptShowsThePreparedScreenAndTheFrame) {
    constexpr int kChoices = 10;
    RigRun run;
    // Slow enough that the prepared screen's two seconds are seen on a loaded machine.
    StartProgram(run, folder.path, folder.path + "/qvq.exe", 4);
    ASSERT_TRUE(PassIntroduction(run)) << ScreenDump(run);
    ASSERT_TRUE(SetUpNewUser(run, "CAL", 20, 1, kChoices)) << ScreenDump(run);
    // The prepared screen after the announcement and the banner's run take a
    // while: an Enter typed again too soon would begin the drill.
    ASSERT_TRUE(PressUntil(
        run, "{Enter}", [&] { return Shows(run, "When You Are Set To Begin The Drill"); }, 8000))
        << ScreenDump(run);
    ASSERT_TRUE(PressUntil(run, "c", [&] { return Shows(run, "Good luck!"); })) << ScreenDump(run);
    ASSERT_TRUE(WaitUntil(run, [&] { return QuestionShown(run, 1, kChoices); })) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, 1), std::string(80, '\xDB')) << ScreenDump(run);
    EXPECT_EQ(Cp437Row(run, 25), std::string(80, '\xDB'));
    EXPECT_EQ(CellAt(run, 25, 40).attribute & 0x0F, 9);
    EXPECT_EQ(Cp437Row(run, 10).find("For each WORD above"), std::string::npos) << ScreenDump(run);
    // The question flushes the keyboard once it is drawn.
    ASSERT_TRUE(PressUntil(run, "{F7}", [&] { return WaitForExit(run, 0).has_value(); })) << ScreenDump(run);
    EXPECT_EQ(WaitForExit(run), 0) << ScreenDump(run);
}

}  // namespace
}  // namespace tarvelin
