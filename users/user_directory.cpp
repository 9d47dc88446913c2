// The list of previous users (first version: every user is a new user).
#include "users/users.h"

namespace tarvelin {

void ShowUserDirectory(SessionState& session, std::string& chosenUserName) {
    session.historyFileName.clear();
    chosenUserName.clear();
}

}  // namespace tarvelin
