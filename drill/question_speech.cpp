// SPDX-License-Identifier: GPL-3.0-or-later
// Speech at a question, as the user chose it on the set-up: the test word
// said as its question is drawn; or the question read aloud, the word and each
// choice with its number, before the countdown starts; and the right meaning
// read after a time-out.
#include <string>

#include "console/console.h"
#include "console/text.h"
#include "drill/question_parts.h"
#include "wordbank/respelling.h"

namespace tarvelin::drill {
namespace {

constexpr const char* kNumberWords[] = {"",    "one",   "two",   "three", "four", "five",
                                        "six", "seven", "eight", "nine",  "ten"};

// The meaning on choice `slot` as it is said, without the blanks that pad it.
std::string SpokenMeaning(const DrillProgress& progress, size_t slot) {
    return slot < progress.definitionTexts.size() ? Trimmed(progress.definitionTexts[slot]) : "";
}

}  // namespace

bool ReadsAloud(const SessionState& session) { return session.readAloud && !session.soundOff && !SpeechMissing(); }

std::string QuestionReading(const SessionState& session, const DrillProgress& progress, const std::string& headword) {
    std::string text = SpokenHeadword(headword) + ".";
    for (int choice = 1; choice <= session.settings.choices && choice <= 10; ++choice) {
        text +=
            std::string(" ") + kNumberWords[choice] + ": " + SpokenMeaning(progress, static_cast<size_t>(choice)) + ".";
    }
    return text;
}

bool SpeakAtQuestion(const SessionState& session, const DrillProgress& progress, const std::string& headword) {
    if (ReadsAloud(session)) {
        Speak(QuestionReading(session, progress, headword));
        // The reading is not the student's time; a key ends it and stays to answer.
        WaitWhileSpeaking();
        const bool byKey = Speaking();
        StopSpeaking();
        return byKey;
    }
    if (session.speakEachWord && !session.soundOff) Speak(SpokenHeadword(headword));
    return false;
}

void ReadTimeOutAloud(const SessionState& session, const DrillProgress& progress) {
    if (!ReadsAloud(session)) return;
    Speak("The time has expired. The nearest in meaning is: " +
          SpokenMeaning(progress, static_cast<size_t>(progress.correctPosition)) + ".");
}

}  // namespace tarvelin::drill
