// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the choices, as the answer keys and the time-out redraw them.
#include <string>

#include "console/console.h"
#include "drill/question_parts.h"

namespace tarvelin::drill {

void RedrawChoices(const SessionState& session, const DrillProgress& progress, int foreground, int skippedChoice) {
    SetColour(foreground, Blue);
    for (int choice = 1; choice <= session.settings.choices; ++choice) {
        if (choice == skippedChoice) continue;
        PrintAt(ChoiceRow(choice), 5, std::string(10, ' '));
        PrintAt(ChoiceRow(choice), 5, progress.definitionCopies[static_cast<size_t>(choice)]);
    }
}

}  // namespace tarvelin::drill
