// What the player's files hold beyond what the game asks of them: the
// places of the high-score table in use, and a way to start their readings
// afresh. For the files' own code and whatever checks it, not the game.
#pragma once

#include <cstddef>

namespace pomlets {

// The places of highScores that hold an entry (10 unless lines of the file
// could not be read); a new score may take the first free place.
size_t highScoresInUse();
// Forgets what the last loads of both files read, as at program start.
void forgetPlayerFileReadings();

} // namespace pomlets
