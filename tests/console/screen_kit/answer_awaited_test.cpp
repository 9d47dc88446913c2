// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's answer-awaited mark: shown exactly while the program blocks in
// a wait that a key answers with nothing left to read, so that a typist (the
// rig) never types into a flush, nor into a pause whose keys a flush throws away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "console/screen_kit.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {
namespace {

// A simulated machine's link that notes, as each wait begins, whether the mark
// says the wait is for the next key.
class MarkNotingLink final : public MachineLink {
public:
    explicit MarkNotingLink(MachineBlock& block) : MachineLink(block), simulated(block) {}
    int64_t NowMicros() override { return simulated.NowMicros(); }
    void WaitForKeyOrDeadline(uint32_t pushedSeen, int64_t deadlineMicros) override {
        Note();
        simulated.WaitForKeyOrDeadline(pushedSeen, deadlineMicros);
    }
    void IdlePoll(uint32_t pushedSeen, int64_t untilMicros) override {
        Note();
        simulated.IdlePoll(pushedSeen, untilMicros);
    }
    void StartInPlace(const std::string& path) override { simulated.StartInPlace(path); }

    SimulatedLink simulated;
    std::vector<bool> marked;  // one per wait

private:
    void Note() {
        const Keyboard& keyboard = Block().keyboard;
        marked.push_back(keyboard.answerAwaited.load() == keyboard.pushed.load() + 1);
    }
};

struct WaitCase {
    const char* name;
    std::function<void(SimulatedLink&)> program;
    bool answerAwaited;  // in every wait the program makes
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

constexpr int64_t kSecond = 1000000;

void KeyIn(SimulatedLink& link, int64_t micros) { link.Script({{link.NowMicros() + micros, kEnterKey}}); }

class AnswerAwaited : public ::testing::TestWithParam<WaitCase> {
protected:
    AnswerAwaited() {
        InitialiseMachineBlock(block);
        AttachMachine(link);
    }
    ~AnswerAwaited() override { DetachMachine(); }

    MachineBlock block;
    MarkNotingLink link{block};
};

TEST_P(AnswerAwaited, OnlyWhileTheNextKeyIsTheWaitsAnswer) {
    GetParam().program(link.simulated);
    ASSERT_FALSE(link.marked.empty()) << "the program never waited";
    for (size_t wait = 0; wait < link.marked.size(); ++wait) {
        EXPECT_EQ(link.marked[wait], GetParam().answerAwaited) << "wait " << wait + 1;
    }
    EXPECT_EQ(block.keyboard.answerAwaited.load(), 0u) << "the mark goes once the wait is over";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, AnswerAwaited,
    ::testing::Values(WaitCase{"WaitForAKey",
                               [](SimulatedLink& link) {
                                   KeyIn(link, kSecond);
                                   WaitForKey();
                               },
                               true},
                      WaitCase{"PauseWithoutLimit",
                               [](SimulatedLink& link) {
                                   FlushKeys();
                                   KeyIn(link, kSecond);
                                   SleepSeconds(0);
                               },
                               true},
                      WaitCase{"PauseAfterAnEmptyPoll",
                               [](SimulatedLink&) {
                                   ReadKey();
                                   SleepSeconds(0.5);
                               },
                               true},
                      WaitCase{"PollingLoop",
                               [](SimulatedLink& link) {
                                   KeyIn(link, kSecond / 2);
                                   while (ReadKey().empty()) {
                                   }
                               },
                               true},
                      // A message shown for a while after a flush: a key typed now is thrown away.
                      WaitCase{"TimedPauseAfterAFlush",
                               [](SimulatedLink&) {
                                   FlushKeys();
                                   SleepSeconds(2);
                               },
                               false},
                      // The second flush of a tick idles until the next one: no key is read there either.
                      WaitCase{"FlushThatIdles",
                               [](SimulatedLink&) {
                                   FlushKeys();
                                   FlushKeys();
                               },
                               false}),
    [](const ::testing::TestParamInfo<WaitCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tarvelin
