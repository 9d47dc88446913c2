// The drill set-up (first version: the default settings, a new history file).
#include "results/results.h"
#include "users/users.h"

namespace tarvelin {

void SetUpDrill(SessionState& session, const std::function<void()>& endSession) {
    (void)endSession;
    if (session.historyFileName.empty()) {
        session.userName = "NO_NAME";
        session.historyFileName = ChooseNewHistoryFileName();
    }
    CreateHistoryFile(session.historyFileName);
    session.settings = {25, 10, 100};
    session.lastUsedSettings = session.settings;
}

}  // namespace tarvelin
