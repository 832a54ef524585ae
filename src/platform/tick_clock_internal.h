// Another clock in the machine's place: one that a test moves, or one that
// runs on from the machine's. The program itself runs on the machine's.
#pragma once

#include "platform/tick_clock.h"

namespace pomlets {

// The machine's steady clock, counting from the program's start.
TickClock& machineClock();
// Puts a clock in place of the machine's; nullptr gives the machine's back.
// The clock must live until it is replaced.
void useTickClock(TickClock* clock);

} // namespace pomlets
