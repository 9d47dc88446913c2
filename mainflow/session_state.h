// SPDX-License-Identifier: GPL-3.0-or-later
// The drill program's state: the run's SessionState and the drill in progress,
// DrillProgress. Both are owned by the main loop and passed by reference to every
// screen; a start-over resets both. Tables are 1-based: slot 0 is never used.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/key_press.h"

namespace tarvelin {

// The three drill parameters; 0 means not yet set.
struct DrillSettings {
    int16_t words = 0;            // 1 to 100
    int16_t choices = 0;          // 2 to 10
    int16_t readingSpeedWpm = 0;  // 20 to 500 from the selector, 13 to 584 measured
};

// Key-trap slots of the drill program's asynchronous keys.
constexpr int kEscKeySlot = 15;    // shift state 0, scan code 1
constexpr int kSoundKeySlot = 16;  // shift state 0, scan code 31 (S)
constexpr int kSpeakKeySlot = 17;  // shift state 0, scan code 67 (F9): the word heard

// A finished drill whose history line could not be stored yet: kept, byte for
// byte as it is to be written, to be tried again.
struct UnstoredDrill {
    std::string historyFileName;
    std::string userName;
    std::string dateText;  // "mm-dd-yy"
    std::string timeText;  // "hh:mm"
    DrillSettings settings;
    int32_t perfectScore = 0;
    int16_t score = 0;
};

// The tick lengths of the countdown tones while the sound is on.
constexpr std::array<double, 2> kSoundOnTickLengths = {0.01, 0.025};

// Standard time, half as much again, or twice the time allowed.
constexpr int kStandardTimePercent = 100;

// A question of the drill as it was answered, for the user's words to review.
struct AnsweredWord {
    long record = 0;
    std::string headword;
    std::string meaningAsked;
    bool missed = false;  // the time ran out, or a wrong choice came first
    int secondsUsed = 0;
    int secondsAllowed = 0;  // 0: no limit
};

// The answers of a drill whose memory of words could not be written: applied
// on its day with the next write of that memory.
struct UnstoredReviews {
    std::string historyFileName;
    std::vector<AnsweredWord> answers;
    long day = 0;
};

// A word of the user's own list, in the bank's format: the headword with its
// pronunciation, the meanings separated by "|".
struct ListedWord {
    std::string headword;
    std::string definitions;
};

// A list's words are records from this number on, beyond any bank record.
constexpr long kFirstListRecord = 10001;
inline bool IsListRecord(double record) { return record >= kFirstListRecord; }

// What the main loop does once a drill or a set-up is over.
enum class NextStep {
    SameSettings,  // another drill as set
    SetUpAgain,    // the set-up screens first
    StartOver,     // back to the user list, the session begun afresh
};

struct SessionState {
    std::string userName;
    std::string historyFileName;
    DrillSettings settings;
    DrillSettings lastUsedSettings;
    int32_t perfectScore = 0;
    bool soundOff = false;
    std::array<double, 2> tickLengths = kSoundOnTickLengths;
    NextStep nextStep = NextStep::SameSettings;
    bool setupRedrawPending = false;
    bool programRestartFailed = false;
    bool remarksSuppressed = false;
    bool sequelNoticeShown = false;
    bool speechNoticeShown = false;  // see TakeSpeechNotice
    int16_t scoreRatio = 0;
    bool skipAnotherDrillPrompt = false;
    int promptKeyCode = 0;
    // The history reader's copies of the record last read (and the date and time
    // texts of the last drill stored).
    std::string dateText;  // "mm-dd-yy"
    std::string timeText;  // "hh:mm"
    // The user's own time allowance, kept beside the history file: 100, 150 or 200.
    int extendedTimePercent = kStandardTimePercent;
    // Speech, the user's choice (F9 on the set-up): each test word said as its
    // question is drawn; or the question read aloud, the word and each choice
    // with its number, the countdown starting when the reading ends.
    bool speakEachWord = false;
    bool readAloud = false;
    // The next drill asks the user's words to review first.
    bool reviewDrillNext = false;
    // The user's word list drilled in place of the bank (empty name: the
    // standard bank), and the list the set-up's key last stepped to.
    std::string wordListName;
    std::vector<ListedWord> wordListEntries;
    std::string wordListStepped;
    // Drills not yet in their history files, oldest first; a start-over keeps them.
    std::vector<UnstoredDrill> unstoredDrills;
    // So too the reviews of drills not yet in their memory of words.
    std::vector<UnstoredReviews> unstoredReviews;
    // The history files whose damaged line the user has been told about; a
    // start-over keeps them too.
    std::set<std::string> damagedFilesTold;
    // The users of the list whose history file is a link (upper-case name to
    // the file), so that a new user of the same name is warned.
    std::map<std::string, std::string> linkedUsers;
    // The program end is under way: a signal that comes now changes nothing.
    bool leaving = false;
};

// Without a speech engine the speak key says so once a run, on whichever
// screen it is first pressed: true that first time.
inline bool TakeSpeechNotice(SessionState& session) {
    if (session.speechNoticeShown) return false;
    session.speechNoticeShown = true;
    return true;
}

struct DrillProgress {
    int16_t questionNumber = 0;
    int16_t score = 0;
    int16_t credited = 0;
    int16_t penalties = 0;
    int correctPosition = 0;
    int repeatFlag = 0;  // 0 for a new word, 4 (also its colour, red) for a repeated one
    double correctRecord = 0;
    std::vector<double> choiceEntries;          // 1 to choices
    std::vector<std::string> definitionTexts;   // 1 to 21
    std::vector<std::string> definitionCopies;  // 1 to 21
    std::vector<std::string> wrongLineTexts;    // 1 to choices
    std::vector<std::string> headwords;         // 1 to words
    std::vector<double> textLengths;            // 1 to words
    std::vector<long> missedWords;              // records, 1 to words + 1; 0 = none
    int backFillPosition = 0;
    int missedCountLessOne = 0;
    int16_t secondsAllowed = 0;  // 30000: unlimited
    double secondsElapsed = 0;
    int16_t secondsRemaining = 0;
    double columnsPerSecond = 0;
    int16_t barColumn = 0;
    bool timeExpired = false;
    int highlightedRow = 11;       // 11: none
    bool keyEndedReading = false;  // a key ended the question's reading aloud: it answers
    int cursorColumn = 3;
    std::optional<KeyPress> lastKey;  // none until a question reads one
    bool startPromptActive = false;
    int32_t pointsPerQuestion = 0;            // kept by the cumulative score line
    bool questionMissed = false;              // a penalty in the question being asked
    int answerSecondsUsed = 0;                // when the question's answer was taken
    int answerSecondsAllowed = 0;             // 0: no limit
    std::vector<double> reviewWords;          // 1 to words: test words of a review drill; 0 = drawn
    std::vector<AnsweredWord> answeredWords;  // the questions of this drill so far
};

constexpr int kDefinitionSlots = 21;
constexpr int16_t kUnlimitedSeconds = 30000;

// The number of choices as a word: "One" to "Ten"; any other number gives the
// empty text.
inline std::string ChoicesAsWord(int number) {
    static const std::array<const char*, 10> kWords = {"One", "Two",   "Three", "Four", "Five",
                                                       "Six", "Seven", "Eight", "Nine", "Ten"};
    if (number < 1 || number > 10) return {};
    return kWords[static_cast<size_t>(number - 1)];
}

// Sizes every table from the settings (new settings take effect), all cleared.
inline void SizeDrillTables(DrillProgress& progress, const DrillSettings& settings) {
    const size_t words = settings.words > 0 ? static_cast<size_t>(settings.words) : 0;
    const size_t choices = settings.choices > 0 ? static_cast<size_t>(settings.choices) : 0;
    progress.choiceEntries.assign(choices + 1, 0);
    progress.definitionTexts.assign(kDefinitionSlots + 1, {});
    progress.definitionCopies.assign(kDefinitionSlots + 1, {});
    progress.wrongLineTexts.assign(choices + 1, {});
    progress.headwords.assign(words + 1, {});
    progress.textLengths.assign(words + 1, 0);
    progress.missedWords.assign(words + 2, 0);
    progress.reviewWords.assign(words + 1, 0);
    progress.answeredWords.clear();
}

}  // namespace tarvelin
