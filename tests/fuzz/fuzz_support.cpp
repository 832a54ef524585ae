/*
 * Sets up the process once for the fuzz targets: an offscreen Qt application, a scratch program
 * folder with its standard subfolders, the platform port, the key tables, and responders that
 * answer every message box with Ok and every input box with the text fuzz. LLVMFuzzerInitialize
 * calls setUp before any input runs. The helpers then turn fuzz bytes into text and write them,
 * raw or scrambled, into that folder.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <unistd.h>

#include "datafiles/scrambler.h"
#include "frontend/message_box_internal.h"
#include "frontend/startup.h"
#include "support/platform_port.h"

namespace pomlets::fuzz {

namespace fs = std::filesystem;

void setUp() {
    // Later calls return at once, so the application and the folder are made only once per
    // process.
    static bool done = false;
    if (done) return;
    done = true;
    // The last argument 0 keeps any value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Static because the QApplication keeps argc and argv for as long as it lives, here until the
    // process ends.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // In memory where it can be: the savers' flushes to disk would slow every input.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string folder = (base / "pomlets-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place with a unique name; without the folder no input could
    // run, so the process aborts.
    if (!mkdtemp(folder.data())) std::abort();
    for (const char* sub : {"init", "levels", "images", "sounds", "music", "themes"}) fs::create_directories(fs::path(folder) / sub);
    setProgramFolder(folder);
    buildKeyTables();
    installPlatformPort();
    setMessageBoxResponder([](const ShownBox&) { return MsgResult::Ok; });
    setInputBoxResponder([](const ShownBox&) { return std::string("fuzz"); });
    // The scratch folder goes when the fuzzer ends.
    static struct Remover {
        std::string path;
        ~Remover() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remover{folder};
}

std::string_view textOf(const uint8_t* data, size_t size) {
    // A view over the fuzzer's buffer, not a copy; it is valid only while that buffer is.
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

std::string writeFile(const std::string& relative, std::string_view bytes) {
    const std::string path = appPath(relative);
    // Truncating ensures a shorter input leaves no tail from the previous file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void writeScrambled(const std::string& relative, std::string_view plain) {
    // The plain text goes through a file named plain in the program folder, which later calls
    // overwrite, before being encrypted to the target.
    const std::string source = writeFile("plain", plain);
    encryptFile(source, appPath(relative));
}

} // namespace pomlets::fuzz

// libFuzzer's start-up hook; the arguments are ignored and 0 lets fuzzing proceed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pomlets::fuzz::setUp();
    return 0;
}
