/*
 * Gives tests scratch copies of the program folder, each under one root folder per storage kind
 * that the test program owns. `scratchBase` makes each root the first time it is asked for that
 * storage. A death test's child takes its parent's root from the environment and never removes it.
 * `TempProgramFolder` copies the data folders, links the asset folders and points the program
 * folder at the copy. It puts the earlier folder back before deleting the copy, so nested copies
 * must end in reverse order of creation. `file` builds every path that `writeText`, `readText` and
 * `ownFolder` use.
 */
#include "support/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "platform/runtime.h"
#include "support/platform_port.h"

namespace fs = std::filesystem;

namespace pomlets::testing {

namespace {

// Every scratch folder of a test program lies in one folder of the program's
// own for each storage, made at the first use and removed with all it holds
// when the program ends. A death test's child (the program started again, or
// a fork) ends without its destructors: it makes its folders in the same
// place, named to it in the environment, and the test program removes them.
class ScratchRoot {
public:
    ScratchRoot(fs::path base, const char* variable) {
        // A non-empty inherited value marks a child process: it reuses the parent's root and
        // leaves `owner_` at 0, so its destructor removes nothing.
        if (const char* inherited = std::getenv(variable); inherited && *inherited) {
            path_ = inherited;
            return;
        }
        std::string pattern = (base / "pomlets-tests-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make the tests' scratch folder");
        path_ = pattern;
        // A fork copies this object with a different pid, so only the creating process removes the
        // root.
        owner_ = ::getpid();
        ::setenv(variable, path_.c_str(), 1);
    }
    ~ScratchRoot() {
        if (owner_ != ::getpid()) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    pid_t owner_ = 0;
};

fs::path memoryBase() {
    std::error_code ec;
    // `/dev/shm` is used only when it is a writable directory; `ec` turns a failed check into
    // false, giving the temp directory.
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

} // namespace

fs::path scratchBase(Storage storage) {
    if (storage == Storage::Memory) {
        // Function-local static, made at the first Memory call and destroyed at program exit.
        static const ScratchRoot memory(memoryBase(), "POMLETS_TEST_SCRATCH_MEMORY");
        return memory.path();
    }
    static const ScratchRoot disk(fs::temp_directory_path(), "POMLETS_TEST_SCRATCH_DISK");
    return disk.path();
}

// `previous_` is read before the body calls `setProgramFolder`, so the destructor can restore it.
TempProgramFolder::TempProgramFolder(Storage storage, const std::string& prefix) : previous_(programFolder()) {
    std::string pattern = (scratchBase(storage) / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
    const fs::path data = POMLETS_DATA_DIR;
    // Copied, so tests may write here; a missing source folder gives an empty one instead.
    for (const char* copied : {"init", "levels"}) {
        if (fs::exists(data / copied))
            fs::copy(data / copied, fs::path(path_) / copied, fs::copy_options::recursive);
        else
            fs::create_directories(fs::path(path_) / copied);
    }
    const fs::path source = POMLETS_PROGRAM_DIR;
    for (const char* linked : {"images", "sounds", "music", "themes"}) {
        // Linked, not copied: a write through these links would reach the source, which is what
        // `ownFolder` avoids.
        if (fs::exists(source / linked)) fs::create_directory_symlink(source / linked, fs::path(path_) / linked);
    }
    setProgramFolder(path_);
}

TempProgramFolder::~TempProgramFolder() {
    setProgramFolder(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempProgramFolder::file(const std::string& relative) const {
    // For "\init\6095": backslashes become "/init/6095", then the leading slash goes, since an
    // absolute right side of `/` would replace `path_`.
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\') c = '/';
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    return (fs::path(path_) / rel).string();
}

void TempProgramFolder::writeText(const std::string& relative, const std::string& contents) const {
    const fs::path target = file(relative);
    fs::create_directories(target.parent_path());
    // Binary mode writes the bytes unchanged, with no newline translation.
    std::ofstream out(target, std::ios::binary);
    out << contents;
}

std::string TempProgramFolder::readText(const std::string& relative) const {
    // A missing file yields an empty string.
    std::ifstream in(file(relative), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void TempProgramFolder::ownFolder(const std::string& relative) const {
    fs::path at = path_;
    // Walks down from the root. For "images/ui", `images` becomes a real folder of links, then its
    // link `ui` is replaced the same way.
    for (const auto& part : fs::path(file(relative)).lexically_relative(path_)) {
        at /= part;
        // Parts that are no longer links are skipped, so a second call changes nothing.
        if (!fs::is_symlink(at)) continue;
        const fs::path target = fs::read_symlink(at);
        fs::remove(at);
        fs::create_directory(at);
        for (const auto& entry : fs::directory_iterator(target)) {
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), at / entry.path().filename());
            else
                fs::create_symlink(entry.path(), at / entry.path().filename());
        }
    }
}

} // namespace pomlets::testing
