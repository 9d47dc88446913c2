// SPDX-License-Identifier: GPL-3.0-or-later
// A question on a simulated machine, filled by hand (no word bank): the
// session's settings, the question's word and meanings, keys pressed at given
// moments, and the tones played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"
#include "drill/drill.h"
#include "tests/console/sim_fixture.h"

namespace tarvelin {

struct SessionEnded {};

// The scan codes of the digit keys 1 to 9 are 2 to 10, of 0 it is 11.
inline KeyEvent DigitKey(char digit) { return Key(digit, digit == '0' ? 11 : digit - '0' + 1); }

class QuestionTest : public SimulatedConsole {
protected:
    QuestionTest() {
        OnError([this](int number) {
            errors.push_back(number);
            return ResumeNext();
        });
    }

    void SetDrill(int words, int choices, int wpm) {
        session.userName = "Robin Ashe";
        session.settings = {static_cast<int16_t>(words), static_cast<int16_t>(choices), static_cast<int16_t>(wpm)};
        ComputePerfectScore(session);
        SizeDrillTables(progress, session.settings);
        progress.backFillPosition = words + 1;
    }

    // Question `number` with these meanings, the test word's at `correct`,
    // credited as the question cycle does.
    void SetQuestion(int number, const std::string& headword, const std::vector<std::string>& meanings, int correct,
                     int repeatFlag = 0) {
        progress.questionNumber = static_cast<int16_t>(number);
        progress.headwords[static_cast<size_t>(number)] = headword;
        progress.correctPosition = correct;
        progress.correctRecord = 200 + number;
        progress.repeatFlag = repeatFlag;
        double total = 0;
        for (size_t k = 1; k <= meanings.size(); ++k) {
            progress.definitionTexts[k] = meanings[k - 1];
            total += static_cast<double>(meanings[k - 1].size());
        }
        progress.textLengths[static_cast<size_t>(number)] = total;
        UpdateScore(session, progress, 0);
    }

    // Meanings of these lengths, each of one repeated letter ("aaa", "bbbb", ...).
    static std::vector<std::string> Meanings(const std::vector<size_t>& lengths) {
        std::vector<std::string> meanings;
        for (size_t i = 0; i < lengths.size(); ++i) meanings.emplace_back(lengths[i], static_cast<char>('a' + i));
        return meanings;
    }

    // Each key `spacing` seconds after the one before, the first `first` seconds from now.
    void PressFromNow(double first, const std::vector<KeyEvent>& keys, double spacing = 0.5) {
        int64_t at = machine.link->NowMicros() + static_cast<int64_t>(first * 1e6);
        for (const KeyEvent& key : keys) {
            machine.link->Script({{at, key}});
            at += static_cast<int64_t>(spacing * 1e6);
        }
    }

    QuestionOutcome Ask() { return AskQuestion(session, progress, endSession); }

    size_t TicksHeard() const {
        size_t ticks = 0;
        for (float f : TonesPlayed()) ticks += f == 100 ? 1 : 0;
        return ticks;
    }

    // The trap keys with handlers that only count, as the main loop's would stand.
    void DefineCountingKeys() {
        DefineTrapKey(kEscKeySlot, 0, 1);
        OnKeyTrap(kEscKeySlot, [this] { ++escHandled; });
        DefineTrapKey(kSoundKeySlot, 0, 31);
        OnKeyTrap(kSoundKeySlot, [this] { ++soundHandled; });
    }

    SessionState session;
    DrillProgress progress;
    int endSessionCalls = 0;
    std::function<void()> endSession = [this] {
        ++endSessionCalls;
        throw SessionEnded{};
    };
    std::vector<int> errors;
    int escHandled = 0;
    int soundHandled = 0;
};

}  // namespace tarvelin
