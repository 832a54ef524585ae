// The whole program put back to where it starts, between the runs of what
// checks it. The program itself starts only once.
#pragma once

#include "platform/start_values.h"

namespace pomlets {

// The whole program back to its start: every give-back call of every group,
// the last added first, as objects are destroyed in the reverse order of
// their making (so the windows made while the program ran go before the log
// opened at its start), then every variable of every group.
void restoreStartValues();

} // namespace pomlets
