// SPDX-License-Identifier: GPL-3.0-or-later
// Results and history: the user's history file, the drill result and rating,
// the statistics table and the cumulative score line, the learning-curve chart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mainflow/session_state.h"

namespace tarvelin {

// ---- the history file -------------------------------------------------------------

// One drill as stored: one line of the user's history file.
struct HistoryRecord {
    std::string userName;
    std::string date;  // "mm-dd-yy"
    std::string time;  // "hh:mm"
    double words = 0;
    double choices = 0;
    double readingSpeedWpm = 0;
    double perfectScore = 0;
    double score = 0;
};

// "Usr" + five digits + ".PTS", drawn from 10000 to 29999; a number whose file
// exists in the current folder (in any case) gives way to the next free one, so
// two users never share a file. Empty only when all 100000 names are taken.
std::string ChooseNewHistoryFileName();
void CreateHistoryFile(std::string_view fileName);
// Raises "disk full" when the file is empty and the disk of the current folder
// has no free block left for its first line; a file that cannot be read raises
// its own error.
void CheckRoomForFirstLine(std::string_view fileName);
// The line of the drill just finished, dated now (session.dateText and timeText too).
UnstoredDrill FinishedDrill(SessionState& session, const DrillProgress& progress);
// Appends the line to its file (made if missing); a failing open or write raises
// its error and leaves the file as it was.
void AppendHistoryLine(const UnstoredDrill& drill);
// Every record, oldest first, each also copied into `session` (user name, date,
// time, words, choices, perfect score; not the reading speed). A line ends at
// CR, CR LF or LF. A line that cannot be read (a field missing, failing or
// holding control bytes, a field too many, a number its field cannot hold) is
// passed over and its number (from 1) added to `damagedLines`; the records
// before and after it are delivered. False when the file could not be opened
// (`opened` tells that apart) or a line was passed over. Installs its own error
// handler while it reads and returns (and calls `eachRecord`) with none installed.
bool ReadHistoryRecords(SessionState& session, std::string_view fileName,
                        const std::function<void(const HistoryRecord&)>& eachRecord, bool* opened = nullptr,
                        std::vector<int>* damagedLines = nullptr);
// On page 2 until Enter; then page 0 again, the whole screen the text window.
void ShowHistoryFileListing();

// ---- drills not yet stored ---------------------------------------------------------

// A history line that cannot be appended is kept in session.unstoredDrills (the
// readers of the result screens take those drills as part of the file).

// Plain words for why a line could not be stored: "The disk is full." and so on.
std::string StoringFailureReason(int errorNumber);
// Appends the kept drills, oldest first, each taken off the list once it is
// stored. Returns 0 when all are stored, else the error of the one that failed
// (it and those after it stay kept). Leaves no error handler installed.
int StoreUnstoredDrills(SessionState& session);

enum class StoringMoment {
    AfterDrill,  // on the result screens; the drill is kept for later
    Leaving,     // the last try: told that it was not stored
};
// Tells which drill failed and why, and lets the user free space and try again
// (R) or go on without it (Enter) as often as the try fails.
void OfferToStoreAgain(SessionState& session, int failure, StoringMoment moment);
// Before the program ends or starts anew: one more try (the kept reviews of
// words too), and the offer on a screen of its own if that fails too; the
// drills still not stored are kept for the next start.
void StoreUnstoredDrillsBeforeLeaving(SessionState& session);
// The kept drills added to the file beside their history file that keeps them
// for the user's next start ("Usr12345.PTS.unstored").
void KeepUnstoredDrillsForNextStart(SessionState& session);
// At a user's start (session.historyFileName): the drills kept from the last
// time stored, each once (a line the history file holds already is not stored
// again), the file beside it removed once they all are; those that still
// cannot be stored stay kept in the session. The user is told in a box above
// the past-scores notice when there were any.
void StoreDrillsKeptFromLastTime(SessionState& session);

// ---- the drill result -------------------------------------------------------------

void ShowDrillResult(SessionState& session, DrillProgress& progress);
void ShowFinalScore(SessionState& session, DrillProgress& progress);

enum class AnotherDrill {
    SameSettings,  // Enter or any other key
    StartOver,     // F1: back to the user list (session.nextStep set to StartOver)
};
// F7 calls `endSession`, which does not return.
AnotherDrill PromptAnotherDrill(SessionState& session, const std::string& continuePrompt,
                                const std::function<void()>& endSession);

// ---- statistics and the cumulative score -----------------------------------------

// The colours of a percentage, on white; outside 0 to 100 unchanged.
void ColourForRatio(int percentage);
// Row 3 of the question screen: points so far against points possible so far.
void ShowCumulativeScore(SessionState& session, DrillProgress& progress, int points, const std::string& continuePrompt);
// The table of every stored drill on page 1 (of a damaged file, the drills before
// the damage). False when it was abandoned (the file could not be opened): the
// program goes on with another drill.
bool ShowDrillStatistics(SessionState& session, std::string_view historyFileName, int& recordCounter);

// ---- the learning curve -----------------------------------------------------------

void ShowLearningCurveIntro(SessionState& session, std::string_view historyFileName);
// With `followUp` (from the set-up), the statistics and the another-drill prompt follow.
// False when the chart was abandoned (the file could not be opened, the graphics mode
// failed): the statistics and the another-drill prompt have been shown in its place
// (F1 there sets session.nextStep to StartOver), and the caller goes on with another
// drill with the same settings.
bool ShowTrendChart(SessionState& session, std::string_view historyFileName, bool followUp,
                    const std::function<void()>& endSession);

}  // namespace tarvelin
