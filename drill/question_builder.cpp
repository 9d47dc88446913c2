// SPDX-License-Identifier: GPL-3.0-or-later
// Composing a question: the test word and its distractors drawn from the word
// bank, one meaning picked for each choice.
#include "drill/question_builder.h"

#include <cmath>

#include "console/console.h"
#include "drill/drill.h"
#include "drill/table_guard.h"

namespace tarvelin {
namespace {

using drill::RecordDraw;

// The drill draws from the first 350 records; the bank holds at least as many.
constexpr int kRecordsDrawn = 350;
constexpr int kRepeatedWord = 4;

// An integer from 1 to n, the generator re-seeded from the clock first.
int DrawFromOne(int n) {
    SeedRandom(SecondsSinceMidnight());
    return static_cast<int>(std::trunc(n * RandomUnit() + 1));
}

long RecordNumber(double record) { return static_cast<long>(std::nearbyint(record)); }

int DrawListRecord(const SessionState& session) {
    return static_cast<int>(kFirstListRecord) - 1 + DrawFromOne(static_cast<int>(session.wordListEntries.size()));
}

// Every choice is drawn from the list; where it has fewer words than there
// are choices, the choices beyond its words come from the bank.
RecordDraw DrawFor(const SessionState& session, const DrillProgress& progress, int choice) {
    const size_t listed = session.wordListEntries.size();
    const bool isTestWord = choice == progress.correctPosition;
    const int otherChoice = choice > progress.correctPosition ? choice - 1 : choice;
    if (isTestWord || listed >= static_cast<size_t>(session.settings.choices) ||
        static_cast<size_t>(otherChoice) < listed) {
        return [&session] { return DrawListRecord(session); };
    }
    return DrawRecord;
}

// The test word's record where it is set before the draw (a repeated missed
// word, a review drill's word); 0 where it is drawn.
double SetTestRecord(const DrillProgress& progress, int question) {
    if (drill::InTable(progress.missedWords.size(), question) && progress.missedWords[question] != 0) {
        return progress.missedWords[question];
    }
    if (drill::InTable(progress.reviewWords.size(), question)) return progress.reviewWords[question];
    return 0;
}

// A list is short, so its choices are drawn until each differs from the
// others (the bank's one redraw a slot would leave repeats to chance).
double DrawDistinctListChoice(const SessionState& session, const DrillProgress& progress, int question, int choice) {
    const RecordDraw draw = DrawFor(session, progress, choice);
    const long setTest = choice == progress.correctPosition ? 0 : RecordNumber(SetTestRecord(progress, question));
    for (;;) {
        const long candidate = draw();
        bool taken = setTest != 0 && setTest == candidate;
        for (int slot = 1; slot < choice && !taken; ++slot) {
            taken = drill::InTable(progress.choiceEntries.size(), slot) &&
                    RecordNumber(progress.choiceEntries[slot]) == candidate;
        }
        if (!taken) return static_cast<double>(candidate);
    }
}

WordEntry ListEntry(const SessionState& session, long record) {
    const size_t index = static_cast<size_t>(record - kFirstListRecord);
    if (index >= session.wordListEntries.size()) return {};
    const ListedWord& word = session.wordListEntries[index];
    return {word.headword, word.definitions};
}

// Choice `choice` of question `question`: its record, its text read from the
// bank, its meaning picked. A failing step is skipped.
void ComposeChoice(const SessionState& session, DrillProgress& progress, int question, int choice) {
    const int choices = session.settings.choices;
    const bool isTestWord = choice == progress.correctPosition;
    bool repeated = false;
    if (isTestWord) {
        repeated = drill::InTable(progress.missedWords.size(), question) && progress.missedWords[question] != 0;
        progress.repeatFlag = repeated ? kRepeatedWord : 0;
    }
    // A review drill's word is asked as a new one, with its distractors drawn.
    const bool reviewed = isTestWord && !repeated && drill::InTable(progress.reviewWords.size(), question) &&
                          progress.reviewWords[question] != 0;
    // A repeated missed word stays as it came.
    const double record = repeated   ? progress.missedWords[question]
                          : reviewed ? progress.reviewWords[question]
                          : session.wordListEntries.empty()
                              ? drill::DrawChoiceRecord(progress.choiceEntries, choice, choices, DrawRecord)
                              : DrawDistinctListChoice(session, progress, question, choice);
    if (drill::InTable(progress.choiceEntries.size(), choice)) progress.choiceEntries[choice] = record;
    if (isTestWord) progress.correctRecord = record;

    const WordEntry entry = IsListRecord(record) ? ListEntry(session, RecordNumber(record))
                                                 : ReadEntry(RecordNumber(record), isTestWord);
    if (isTestWord && drill::InTable(progress.headwords.size(), question)) {
        progress.headwords[question] = entry.headword;
    }
    const std::string meaning = drill::PickMeaningBySlotTable(entry.definitions);
    if (drill::InTable(progress.definitionTexts.size(), choice)) progress.definitionTexts[choice] = meaning;
    if (drill::InTable(progress.textLengths.size(), question)) {
        progress.textLengths[question] += static_cast<double>(meaning.size());
    }
}

}  // namespace

namespace drill {

int DrawChoiceRecord(const std::vector<double>& choiceEntries, int choice, int choices, const RecordDraw& draw) {
    const auto earlier = [&](int slot, int candidate) {
        return InTable(choiceEntries.size(), slot) && RecordNumber(choiceEntries[slot]) == candidate;
    };
    for (;;) {
        int candidate = draw();
        bool drawAfresh = false;
        for (int slot = 1; slot < choice && !drawAfresh; ++slot) {
            if (!earlier(slot, candidate)) continue;
            candidate = draw();
            drawAfresh = choice == choices && earlier(slot, candidate);
        }
        if (!drawAfresh) return candidate;
    }
}

}  // namespace drill

int DrawRecord() { return DrawFromOne(kRecordsDrawn); }

int DrawPosition(int choices) { return DrawFromOne(choices); }

WordEntry ReadEntry(long record, bool wantHeadword) {
    const BankIndexRecord index = ReadIndexRecord(record);
    // Neither bank file stays open from one choice to the next.
    CloseAllFiles();
    const int channel = FreeChannel();
    OpenFile(kBankTextName, FileMode::Binary, channel);
    WordEntry entry;
    if (wantHeadword) entry.headword = ReadBankText(channel, index.headStart, index.headLength);
    entry.definitions = ReadBankText(channel, index.defStart, index.defLength);
    CloseFile(channel);
    return entry;
}

void ComposeQuestion(const SessionState& session, DrillProgress& progress) {
    // While a question is composed every failing step is skipped.
    OnError([](int) { return ResumeNext(); });
    const int question = progress.questionNumber;
    progress.correctPosition = DrawPosition(session.settings.choices);
    for (int choice = 1; choice <= session.settings.choices; ++choice) {
        ComposeChoice(session, progress, question, choice);
    }
}

}  // namespace tarvelin
