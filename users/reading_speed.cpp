// The reading-speed measurement (first version: the set-up's speed is kept).
#include "users/users.h"

namespace tarvelin {

void MeasureReadingSpeed(SessionState& session) { (void)session; }

}  // namespace tarvelin
