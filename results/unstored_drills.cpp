// SPDX-License-Identifier: GPL-3.0-or-later
// Drills whose history line could not be stored: kept in the session, tried
// again after the next drill and when the program ends, and the user told in
// plain words what failed and why.
#include <string>
#include <vector>

#include "console/console.h"
#include "console/paths.h"
#include "console/screen_kit.h"
#include "results/notice_box.h"
#include "results/results.h"
#include "results/words_to_review.h"

namespace tarvelin {
namespace {

// The unstored drills' colours.
constexpr ColourPair kScreen{BrightWhite, Blue};

// Below the final-score box, where the learning-curve text covers it exactly
// when it follows.
constexpr size_t kBoxWidth = 68;
constexpr int kTopAfterDrill = 17;
// The leaving box comes up on a screen just cleared, so it need not keep clear of a score box.
constexpr int kTopWhenLeaving = 10;

void DrawBox(int top, const std::vector<std::string>& lines) { DrawNoticeBox(top, kBoxWidth, lines); }

// The moment picks the verb: "was not stored" when leaving, "could not be stored" after a drill.
// The leading space sets the text off from the box's edge, as in the other lines.
std::string WhatFailed(const UnstoredDrill& drill, StoringMoment moment) {
    const std::string which = " Your drill of " + drill.dateText + " " + drill.timeText;
    // Spelt as it stands on the disk, whatever the case the list gave it in.
    const std::string where = " in " + ResolvePath(drill.historyFileName) + ".";
    return which + (moment == StoringMoment::Leaving ? " was not stored" : " could not be stored") + where;
}

// A single waiting drill is already named by the line above, so its place in the box stays blank.
std::string HowManyWait(size_t count) {
    if (count < 2) return "";
    return " " + std::to_string(count) + " drills in all are waiting to be stored.";
}

// Only a full disk has a remedy the user can be told outright; for other failures the reason line
// has to say what to put right.
std::string TheChoice(int failure, StoringMoment moment) {
    const std::string mend = failure == kDiskFull ? " Free some space and press <R> to try again,"
                                                  : " Once it is put right, press <R> to try again,";
    return mend + (moment == StoringMoment::Leaving ? " or <Enter> to leave." : " or <Enter> to go on.");
}

}  // namespace

std::string StoringFailureReason(int errorNumber) {
    switch (errorNumber) {
        case kDiskFull: return "The disk is full.";
        case kPermissionDenied: return "There is no permission to write the file or its folder.";
        case kPathFileAccessError: return "It is not a plain file (a link, a folder or a device).";
        case kPathNotFound: return "Its folder is not there any more.";
        case kDeviceIoError: return "The disk could not be written.";
        case kDiskNotReady: return "The disk is not ready.";
        case kTooManyFiles: return "Too many files are open.";
        case kBadFileName: return "The file name is not valid here.";
        default: return "It failed with error " + std::to_string(errorNumber) + ".";
    }
}

// Works from the front of the list and stops at the first drill that fails, which stays there with
// those behind it. With three waiting and the second failing, one is stored and two remain.
// Returns 0 when the list is emptied or was empty already, else the error number.
int StoreUnstoredDrills(SessionState& session) {
    int failure = 0;
    OnError([&failure](int number) {
        // Execution goes on after an error, so a later one may follow from the first; the first is
        // the one reported.
        if (failure == 0) failure = number;
        return ResumeNext();
    });
    while (!session.unstoredDrills.empty()) {
        AppendHistoryLine(session.unstoredDrills.front());
        if (failure != 0) break;
        // Dropped only once its line went in without an error, so a failure never loses a drill.
        session.unstoredDrills.erase(session.unstoredDrills.begin());
    }
    // The handler holds a reference to the local failure, so it must be gone before the return.
    OnError(nullptr);
    return failure;
}

// Each <R> runs the whole list again, and the box returns with the new reason if a drill still
// fails. <Enter> ends the asking and leaves the rest in the session.
void OfferToStoreAgain(SessionState& session, int failure, StoringMoment moment) {
    const int top = moment == StoringMoment::Leaving ? kTopWhenLeaving : kTopAfterDrill;
    // Counted before any retry, since the list is empty by the time the closing message chooses
    // between "drill is" and "drills are".
    const size_t waiting = session.unstoredDrills.size();
    while (failure != 0 && !session.unstoredDrills.empty()) {
        // Taken afresh each round: a retry erases from the front of the list, which ends this
        // reference.
        const UnstoredDrill& first = session.unstoredDrills.front();
        DrawBox(top, {WhatFailed(first, moment), " " + StoringFailureReason(failure),
                      HowManyWait(session.unstoredDrills.size()), TheChoice(failure, moment), ""});
        FlushKeys();
        KeyPress key = WaitForKey();
        while (key != Keys::Enter && !key.IsLetter('r')) key = WaitForKey();
        if (key == Keys::Enter) {
            if (moment == StoringMoment::AfterDrill) {
                DrawBox(top,
                        {WhatFailed(first, moment), " " + StoringFailureReason(failure),
                         HowManyWait(session.unstoredDrills.size()),
                         " It is kept for now and tried again after your next drill", " and when you leave Tarvelin."});
            }
            return;
        }
        failure = StoreUnstoredDrills(session);
    }
    DrawBox(top, {waiting == 1 ? " Your drill is stored now." : " Your drills are stored now.", "", "", "", ""});
}

// The reviews are stored first, before the early return, so they get their turn even when no drill
// waits. The screen is cleared only if a drill fails again; otherwise leaving shows no box.
void StoreUnstoredDrillsBeforeLeaving(SessionState& session) {
    StoreUnstoredReviews(session);
    if (session.unstoredDrills.empty()) return;
    const int failure = StoreUnstoredDrills(session);
    if (failure == 0) return;
    SetScreenMode(ScreenMode::Text, kWorkingPage, kWorkingPage);
    ResetTextWindow();
    SetColour(kScreen);
    ClearScreen();
    OfferToStoreAgain(session, failure, StoringMoment::Leaving);
    // Checked again because a retry in the box may have stored them all.
    if (!session.unstoredDrills.empty()) KeepUnstoredDrillsForNextStart(session);
}

}  // namespace tarvelin
