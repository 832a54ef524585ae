// Every test program runs headless: Qt offscreen, SDL on its dummy drivers,
// with the game's files taken from the built program folder, and the tests'
// port to the platform in place (support/platform_port.h). Each test starts from the program-start state and
// leaves nothing behind for the next.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "support/platform_port.h"
#include "support/program_folder.h"
#include "support/program_state.h"

namespace {

class ProgramStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { pomlets::testing::resetProgramState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { pomlets::testing::resetProgramState(); }
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Where XDG_RUNTIME_DIR names no folder, Qt makes itself one in /tmp and
    // leaves it there: the tests' lies in their scratch folder and goes with it.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime = pomlets::testing::scratchBase() / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    QApplication app(argc, argv);
    pomlets::installPlatformPort();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
    const int status = RUN_ALL_TESTS();
    pomlets::shutDownMedia();
    return status;
}
