// The system's own file calls, for what stands in for some of them to fall
// back on. The game calls through fileCalls() only.
#pragma once

#include "platform/file_calls.h"

namespace pomlets {

// The system's own calls, as the table holds them at program start.
const FileCalls& systemFileCalls();

} // namespace pomlets
