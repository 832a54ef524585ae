// The platform table's real entries, for what stands in for some of them to
// fall back on. The platform calls through platformCalls() only.
#pragma once

#include "platform/platform_calls.h"

namespace pomlets {

// The real entries, as the table holds them at program start.
const PlatformCalls& systemPlatformCalls();

} // namespace pomlets
