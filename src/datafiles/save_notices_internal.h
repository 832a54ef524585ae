// The save failures told so far, forgotten as at program start. For the
// notices' own code and whatever checks it, not the game.
#pragma once

namespace pomlets {

// Forgets what was told, as at program start.
void forgetSaveNotices();

} // namespace pomlets
