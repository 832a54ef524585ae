// The runtime's state that whatever stands in for the program's start sets:
// the generator's state and the program folder. Nothing of the game includes
// it; the tests' port does, and a build tool that shows the game's windows
// with the files of another folder.
#pragma once

#include <cstdint>
#include <string>

namespace pomlets {

// The generator's 24-bit state, as rnd() and randomize() move it.
uint32_t& generatorState();
// The folder that programFolder() tells: at program start the running
// program's own.
std::string& programFolderStore();

} // namespace pomlets
