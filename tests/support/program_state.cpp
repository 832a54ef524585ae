/*
 * Keeps one program-wide scratch copy, made on first use, and resets start values before pointing
 * the program folder at it.
 */
#include "support/program_state.h"

#include "platform/start_values_internal.h"
#include "support/platform_port.h"
#include "support/program_folder.h"

namespace pomlets::testing {

const std::string& standingProgramFolder() {
    static const TempProgramFolder folder;
    return folder.path();
}

void resetProgramState() {
    restoreStartValues();
    setProgramFolder(standingProgramFolder());
}

} // namespace pomlets::testing
