// SPDX-License-Identifier: GPL-3.0-or-later
// Speech at a question: the reading aloud, which holds the countdown back
// until it ends (here ended by a key, which then answers), and the word alone
// where each word is spoken.
#include <gtest/gtest.h>

#include <string>

#include "drill/question_parts.h"
#include "tests/drill/question_fixture.h"

namespace tarvelin {
namespace {

// Checks what a question asks of the speech engine and when the countdown may start. The fixture
// prepares one question. The two timing tests then set the session's speech switches and the
// engine state in the shared block, call ShowQuestion, and read back the request counter, the
// timer trap and the clock. A key has to be scripted before that call, because with a reading
// under way it returns only when the reading ends.
class QuestionSpeech : public QuestionTest {
protected:
    QuestionSpeech() {
        SetDrill(5, 3, 60);
        // The blanks after "careless" must not reach the reading, which has "two: careless." with
        // the full stop right after the word.
        SetQuestion(1, "ABATE (uh BATE)", {"to subside", "careless  ", "convincing"}, 1);
    }
    Speech& speech = machine.block->speech;
};

TEST_F(QuestionSpeech, TheReadingIsTheWordThenEachChoiceWithItsNumber) {
    EXPECT_EQ(drill::QuestionReading(session, progress, "ABATE (uh BATE)"),
              "[[@'beIt]]. one: to subside. two: careless. three: convincing.");
}

TEST_F(QuestionSpeech, ReadAloudTheCountdownStartsWhenAKeyEndsTheReadingAndTheKeyStaysToAnswer) {
    session.readAloud = true;
    speech.engine = static_cast<uint32_t>(SpeechEngine::Ready);
    const int64_t keyAt = machine.link->NowMicros() + 3000000;  // the reading goes on until then
    machine.link->Script({{keyAt, DigitKey('1')}});
    ShowQuestion(session, progress);
    EXPECT_GE(machine.link->NowMicros(), keyAt);
    EXPECT_LT(machine.link->NowMicros(), keyAt + kMicrosPerTick) << "the countdown starts within a tick of the end";
    EXPECT_EQ(TimerTrapState(), TrapState::On);
    EXPECT_TRUE(progress.keyEndedReading);
    EXPECT_EQ(speech.asked.load(), 2u) << "the reading asked, then stopped by the key";
    EXPECT_EQ(ReadKey(), "1") << "the key that ended it is still there to answer";
}

TEST_F(QuestionSpeech, WithoutSpeechOrWithEachWordTheCountdownStartsAtOnce) {
    struct Case {
        const char* name;
        bool readAloud, eachWord;
        SpeechEngine engine;
        const char* asked;  // nullptr: nothing asked
    };
    const Case cases[] = {
        {"read aloud, no engine", true, false, SpeechEngine::Missing, nullptr},
        {"each word", false, true, SpeechEngine::Ready, "[[@'beIt]]"},
        {"neither", false, false, SpeechEngine::Ready, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.readAloud = c.readAloud;
        session.speakEachWord = c.eachWord;
        speech.engine = static_cast<uint32_t>(c.engine);
        // The counter runs on from case to case, so only its rise is compared.
        const uint32_t before = speech.asked.load();
        const int64_t start = machine.link->NowMicros();
        // The case before left the trap on, and the check for On below could pass on that old
        // state.
        SetTimerTrap(TrapState::Off);
        ShowQuestion(session, progress);
        EXPECT_EQ(TimerTrapState(), TrapState::On);
        EXPECT_LT(machine.link->NowMicros() - start, 2000000) << "only the box's reveal";
        EXPECT_EQ(speech.asked.load(), before + (c.asked != nullptr ? 1 : 0));
        // When nothing was asked, the text may still be that of an earlier case, so it is not
        // compared.
        if (c.asked != nullptr) {
            EXPECT_STREQ(speech.text, c.asked);
        }
    }
}

}  // namespace
}  // namespace tarvelin
