// SPDX-License-Identifier: GPL-3.0-or-later
// The reading-speed measurement: the seconds taken, the speed offered and
// taken with U, the limits, other keys, a new measurement with R, and the
// launcher when no drill is set up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_kit.h"
#include "tests/users/users_fixture.h"
#include "users/users.h"

namespace tarvelin {
namespace {

constexpr double kTick = 1 / 18.2;
// The message unfolds in 32 one-tick steps; the 32nd tone is queued, not waited for.
constexpr double kUnfoldSeconds = 31 * kTick;

class ReadingSpeed : public UsersConsole {
protected:
    ReadingSpeed() {
        session.userName = "ANN";
        session.settings = {10, 4, 200};
        start = machine.link->NowMicros();
    }
    struct TimedKey {
        double seconds;  // after the timing began (or, with fromStart, after the call)
        KeyEvent key;
    };
    void PressAt(const std::vector<TimedKey>& keys, double timingBegins = kUnfoldSeconds) {
        for (const TimedKey& k : keys) {
            const int64_t at = start + static_cast<int64_t>((timingBegins + k.seconds + 0.2) * 1e6);
            machine.link->Script({{at, k.key}});
        }
    }
    SessionState session;
    int64_t start = 0;
};

TEST_F(ReadingSpeed, TheSecondsTakenGiveTheSpeedThatUTakes) {
    struct Case {
        const char* what;
        std::vector<TimedKey> keys;
        int16_t speed;
    };
    const Case cases[] = {
        {"Enter at 14 s: skipped", {{14, kEnterKey}, {15, Typed('U')}}, 200},
        {"Enter at 15 s, U", {{15, kEnterKey}, {16, Typed('U')}}, 584},
        {"Enter at 60 s, U", {{60, kEnterKey}, {61, Typed('U')}}, 146},
        {"Enter at 60 s, u", {{60, kEnterKey}, {61, Typed('u')}}, 146},
        {"Enter at 60 s, x", {{60, kEnterKey}, {61, Typed('x')}, {62, Typed('U')}}, 200},
        {"Space at 40 s: no speed", {{40, Typed(' ')}, {41, Typed('U')}}, 200},
        {"Enter at 660 s, U", {{660, kEnterKey}, {661, Typed('U')}}, 13},
        {"Enter at 661 s: refused", {{661, kEnterKey}, {662, Typed('U')}}, 200},
    };
    for (const Case& c : cases) {
        session.settings.readingSpeedWpm = 200;
        start = machine.link->NowMicros();
        PressAt(c.keys);
        MeasureReadingSpeed(session);
        EXPECT_EQ(session.settings.readingSpeedWpm, c.speed) << c.what;
        // The closing screen: the message area in blocks, the prompt on row 24.
        EXPECT_EQ(RowText(10).substr(8, 64), std::string(64, '\xDB')) << c.what;
        EXPECT_EQ(RowText(24).substr(10, 60), "             Press <Enter> To Continue . . . . . .          ") << c.what;
        SleepSeconds(2);  // past the keys the measurement left unread
        FlushKeys();
    }
}

TEST_F(ReadingSpeed, TheOfferNamesTheUserAndTheSpeed) {
    PressAt({{60, kEnterKey}, {60.5, kPictureKey}, {61, Typed('U')}});
    MeasureReadingSpeed(session);
    ASSERT_EQ(pictures.size(), 1u);
    const std::string offer = " ANN read this Message at 146 Words Per Minute.  ";
    EXPECT_EQ(pictures[0].rows[20].substr(16, offer.size()), offer);
    EXPECT_EQ(pictures[0].rows[21].substr(10, 59), "   Hit the Letter <U> to [Use] this Speed in your Drills.  ");
}

TEST_F(ReadingSpeed, TheMessageUnfoldsInAboutTwoSecondsAndTheSecondsRunOnRowThree) {
    struct Moment {
        double seconds;  // after the call
        const char* row3;
        bool messageWhole;
        bool hintShown;
    };
    const Moment moments[] = {
        {1.0, nullptr, false, false},
        {kUnfoldSeconds + 5.2, " MEASURE READING SPEED    5 Seconds ", true, true},
        {kUnfoldSeconds + 16.2, " MEASURE READING SPEED   16 Seconds ", true, false},
        {kUnfoldSeconds + 125.2, " MEASURE READING SPEED  125 Seconds ", true, false},
    };
    for (const Moment& m : moments)
        machine.link->Script({{start + static_cast<int64_t>(m.seconds * 1e6), kPictureKey}});
    PressAt({{126, Typed('x')}});
    MeasureReadingSpeed(session);
    ASSERT_EQ(pictures.size(), std::size(moments));
    const std::string row5 = " Hit  <Enter>, after this message, to measure  your approximate ";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Moment& m = moments[i];
        if (m.row3) {
            EXPECT_EQ(pictures[i].rows[2].substr(22, 36), m.row3) << m.seconds;
        }
        EXPECT_EQ(pictures[i].rows[4].substr(8, 64) == row5, m.messageWhole) << m.seconds;
        EXPECT_EQ(pictures[i].rows[22].find("Hit <Enter> Within 15 Seconds") != std::string::npos, m.hintShown)
            << m.seconds;
    }
    // The words of the message that name the drill, in red.
    EXPECT_EQ(pictures[1].attributes[5 * 80 + 48] & 0x0F, 4);
}

TEST_F(ReadingSpeed, RShowsTheOutsideScreenAndMeasuresAgain) {
    PressAt({{30, kEnterKey}, {31, Typed('r')}});
    // The second measurement begins after the 800 Hz tone's end and a new unfolding.
    PressAt({{60, kEnterKey}, {61, Typed('U')}}, kUnfoldSeconds + 31.2 + kUnfoldSeconds);
    MeasureReadingSpeed(session);
    // 292 from the first reading; 146 only from the second.
    EXPECT_EQ(session.settings.readingSpeedWpm, 146);
}

TEST_F(ReadingSpeed, WithNoDrillSetUpTheLauncherStartsFirst) {
    std::filesystem::create_directories("scores");
    Put("qvq.exe", "#!/bin/true\n");
    chmod("qvq.exe", 0755);
    ChangeFolder("scores");
    session.settings.words = 0;
    try {
        MeasureReadingSpeed(session);
        FAIL() << "the launcher did not start";
    } catch (const ProgramStartedInPlace& started) {
        EXPECT_NE(started.path.find("qvq.exe"), std::string::npos) << started.path;
    }
    EXPECT_EQ(RowText(5), std::string(80, ' '));
}

}  // namespace
}  // namespace tarvelin
