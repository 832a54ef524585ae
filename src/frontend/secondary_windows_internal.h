// The secondary windows as they stand: open, or none. The game only shows
// and closes them; this is for whatever checks them.
#pragma once

#include "frontend/secondary_windows.h"

namespace pomlets {

// The open windows, or nullptr while a window is closed.
FSplash* fSplash();
FPieces* fPieces();
FControls* fControls();

} // namespace pomlets
