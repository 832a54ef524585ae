/*
 * Puts the tests' own functions into the game's platform and box tables, so that drawn texts,
 * flips, sound loads and starts, shown boxes and opener targets are recorded. When a hook is set,
 * these functions also hand back a fixed clock or a scripted answer; when it is not, they fall
 * through to the system or dialog calls. The recorded state lives in file-scope variables
 * registered with POMLETS_RESTORED, except the per-surface texts, which are dropped when their
 * surface reports itself gone. The remaining free functions read or set the game window's
 * implementation and SDL directly, and convert surface pixels to &HRRGGBB.
 */
#include "support/platform_port.h"

#include <cstring>
#include <map>
#include <sys/stat.h>

#include "datafiles/scrambler.h"
#include "display/game_window.h"
#include "platform/file_calls.h"
#include "platform/platform_calls_internal.h"
#include "platform/runtime.h"
#include "platform/runtime_internal.h"
#include "platform/sdl_internal.h"
#include "platform/start_values_internal.h"

namespace pomlets {

namespace {

std::function<void(const DirectDrawSurface7&)> flipWatcher;
std::function<void(const std::string&)> shellRecorder;
// A negative value means no fixed clock; any value of 0 or more, midnight included, is returned in
// place of the system's.
double fixedSeedClock = -1;
std::function<MsgResult(const ShownBox&)> messageResponder;
std::function<std::string(const ShownBox&)> inputResponder;
std::vector<ShownBox> shown;
POMLETS_RESTORED(flipWatcher, shellRecorder, fixedSeedClock, messageResponder, inputResponder, shown);

// Each sound buffer's file and starts. Never destroyed: the program may still
// free a sound as it ends.
struct SoundsSeen {
    std::map<const DirectSoundBuffer*, std::string> paths;
    std::map<const DirectSoundBuffer*, int> starts;
};
SoundsSeen& soundsSeen = *new SoundsSeen;
// Restoring empties both maps rather than replacing the object, since soundsSeen stays bound to
// the one heap object.
POMLETS_RESTORED_BY(soundsSeen, [] {
    soundsSeen.paths.clear();
    soundsSeen.starts.clear();
});

// A function-local static, so the map is built on first use; it is exempt from restoring because
// surfaceGone removes each surface's entry.
std::map<const DirectDrawSurface7*, std::vector<DrawnText>>& textsBySurface() {
    static std::map<const DirectDrawSurface7*, std::vector<DrawnText>> texts;
    POMLETS_LOCAL_NOT_RESTORED(texts, "each surface's texts go with the surface");
    return texts;
}

void textDrawn(const DirectDrawSurface7& surface, int32_t x, int32_t y, const std::string& text) {
    std::vector<DrawnText>& texts = textsBySurface()[&surface];
    // Example: a surface already holding 8192 texts loses its oldest 4096 before the new one is
    // pushed, leaving 4097, so once the limit is reached the count stays between 4097 and 8192.
    if (texts.size() >= drawnTextLimit)
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(drawnTextLimit / 2));
    texts.push_back(DrawnText{x, y, text});
}

// Entries are keyed by address, so this erase keeps a surface later made at the same address from
// inheriting the old texts.
void surfaceGone(const DirectDrawSurface7& surface) { textsBySurface().erase(&surface); }

void flipped(const DirectDrawSurface7& backBuffer) {
    if (flipWatcher) flipWatcher(backBuffer);
}

void soundLoaded(const DirectSoundBuffer& sound, const std::string& path) { soundsSeen.paths[&sound] = path; }

void soundStarted(const DirectSoundBuffer& sound) { ++soundsSeen.starts[&sound]; }

// A buffer made later in the same place is another one.
void soundGone(const DirectSoundBuffer& sound) {
    soundsSeen.starts.erase(&sound);
    soundsSeen.paths.erase(&sound);
}

bool openAddress(const std::string& address) {
    // With no recorder, the system opener runs and its result is returned; with one, the address
    // is only recorded and reported as opened.
    if (!shellRecorder) return systemPlatformCalls().openAddress(address);
    shellRecorder(address);
    return true;
}

double secondsSinceMidnight() {
    return fixedSeedClock >= 0 ? fixedSeedClock : systemPlatformCalls().secondsSinceMidnight();
}

MsgResult message(const ShownBox& box) {
    // The box is recorded before it is answered, so shownBoxes lists it whether a responder or the
    // real dialog answers it.
    shown.push_back(box);
    return messageResponder ? messageResponder(box) : dialogBoxCalls().message(box);
}

std::string input(const ShownBox& box, const std::string& defaultText) {
    shown.push_back(box);
    return inputResponder ? inputResponder(box) : dialogBoxCalls().input(box, defaultText);
}

} // namespace

// After this runs, every platform and box call the game makes goes through the functions above; it
// is to be called once, before the first test.
void installPlatformPort() {
    platformCalls() = PlatformCalls{openAddress, secondsSinceMidnight, textDrawn,   surfaceGone,
                                    flipped,     soundLoaded,          soundStarted, soundGone};
    boxCalls() = BoxCalls{message, input};
}

void simulateFocus(GameWindow& window, bool focused) { window.impl()->noteFocus(focused); }

void simulateMinimised(GameWindow& window, bool minimised) { window.impl()->minimised = minimised; }

void simulateSize(GameWindow& window, int width, int height) {
    GameWindow::Impl& impl = *window.impl();
    // A window not yet made is left untouched.
    if (!impl.window()) return;
    // Full screen is left first so the size applies to a window; afterwards what was shown is
    // forgotten, since the resized window no longer holds the old pixels.
    SDL_SetWindowFullscreen(impl.window(), 0);
    SDL_SetWindowSize(impl.window(), width, height);
    impl.forgetShown();
}

void minimise(GameWindow& window) {
    if (!window.impl()->window()) return;
    SDL_MinimizeWindow(window.impl()->window());
    window.impl()->forgetShown();
    window.impl()->minimised = true;
}

// isShown reads the implementation's own shown flag, while onScreen asks SDL for its
// SDL_WINDOW_SHOWN flag.
bool isShown(const GameWindow& window) { return window.impl()->window() && window.impl()->shown; }

bool onScreen(const GameWindow& window) {
    return window.impl()->window() && (SDL_GetWindowFlags(window.impl()->window()) & SDL_WINDOW_SHOWN) != 0;
}

void presentWhole(GameWindow& window, const DirectDrawSurface7& frame) {
    window.impl()->forgetShown();
    // The present only reads the frame.
    sdl::present(window, sdl::pixelsUntold(const_cast<DirectDrawSurface7&>(frame)));
}

// Returns an empty vector when there is no window or no window surface.
std::vector<uint32_t> shownPixels(const GameWindow& window) {
    std::vector<uint32_t> pixels;
    SDL_Window* sdlWindow = window.impl()->window();
    SDL_Surface* shownSurface = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!shownSurface) return pixels;
    pixels.reserve(static_cast<size_t>(shownSurface->w) * static_cast<size_t>(shownSurface->h));
    const SDL_PixelFormat* f = shownSurface->format;
    // Fast path for 4-byte pixels with full 8-bit channels: each channel is masked and shifted
    // down, then placed at bits 16, 8 and 0. For a mask of 0x00FF0000 with shift 16, the pixel
    // 0xFF123456 gives red 0x12 and the result 0x123456.
    if (f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0) {
        for (int y = 0; y < shownSurface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(shownSurface->pixels) +
                                                              static_cast<ptrdiff_t>(y) * shownSurface->pitch);
            for (int x = 0; x < shownSurface->w; ++x)
                pixels.push_back((((row[x] & f->Rmask) >> f->Rshift) << 16) | (((row[x] & f->Gmask) >> f->Gshift) << 8) |
                                 ((row[x] & f->Bmask) >> f->Bshift));
        }
        return pixels;
    }
    // Other formats copy BytesPerPixel bytes into a Uint32 and let SDL_GetRGB expand them to 8
    // bits per channel.
    for (int y = 0; y < shownSurface->h; ++y)
        for (int x = 0; x < shownSurface->w; ++x) {
            Uint32 value = 0;
            std::memcpy(&value,
                        static_cast<const uint8_t*>(shownSurface->pixels) + static_cast<ptrdiff_t>(y) * shownSurface->pitch +
                            static_cast<ptrdiff_t>(x) * f->BytesPerPixel,
                        f->BytesPerPixel);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, f, &r, &g, &b);
            pixels.push_back((uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
        }
    return pixels;
}

int framesPresented(const GameWindow& window) { return window.impl()->framesPresented; }

int64_t pixelsSent(const GameWindow& window) { return window.impl()->pixelsSent; }

int64_t pixelsCompared(const GameWindow& window) { return window.impl()->pixelsCompared; }

void injectKey(int code, bool down) {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    // Scans every scancode for the first whose DirectInput code matches; it starts at 1 because 0
    // is SDL_SCANCODE_UNKNOWN, which also marks a failed search.
    for (int s = 1; s < SDL_NUM_SCANCODES && scancode == SDL_SCANCODE_UNKNOWN; ++s)
        if (directInputCode(s) == code) scancode = static_cast<SDL_Scancode>(s);
    if (scancode == SDL_SCANCODE_UNKNOWN) throw RuntimeError(err::InvalidCall, "no key has that code");
    if (!sdl::ensureEvents()) throw RuntimeError(err::InvalidCall, "no event queue");
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    GameWindow* window = sdl::firstWindow();
    // With no game window made, the event carries window ID 0.
    e.key.windowID = window && window->impl()->window() ? SDL_GetWindowID(window->impl()->window()) : 0;
    if (SDL_PushEvent(&e) < 0) throw RuntimeError(err::InvalidCall, std::string("cannot queue a key: ") + SDL_GetError());
}

uint16_t pixel565(const DirectDrawSurface7& surface, int x, int y) {
    // Read only: the pixels are not written through this.
    const SDL_Surface* s = sdl::pixelsUntold(const_cast<DirectDrawSurface7&>(surface));
    // Coordinates outside the surface raise err::Subscript, and the row is found through pitch
    // because rows may be padded.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) throw RuntimeError(err::Subscript);
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

uint32_t pixelRGB(const DirectDrawSurface7& surface, int x, int y) {
    const uint32_t p = pixel565(surface, x, y);
    // Splits the 5-6-5 fields: p = 0xF800 gives r5 = 31, g6 = 0, b5 = 0.
    const uint32_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    // Each field is shifted up and its top bits are repeated into the low bits, so 0 stays 0 and a
    // full field becomes 255: r5 = 31 gives 248 | 7 = 255, and g6 = 63 gives 252 | 3 = 255.
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return (r << 16) | (g << 8) | b;
}

const std::vector<DrawnText>& drawnTexts(const DirectDrawSurface7& surface) {
    // A static empty vector lets a reference be returned for a surface with no texts; the lookup
    // uses find, so it never adds an entry.
    static const std::vector<DrawnText> none;
    const auto& texts = textsBySurface();
    const auto found = texts.find(&surface);
    return found == texts.end() ? none : found->second;
}

void clearDrawnTexts(const DirectDrawSurface7& surface) { textsBySurface().erase(&surface); }

void watchFlips(std::function<void(const DirectDrawSurface7&)> watcher) { flipWatcher = std::move(watcher); }

int timesStarted(const SoundRef& sound) {
    // A null reference gives -1, while a live sound never started gives 0.
    if (!sound) return -1;
    const auto it = soundsSeen.starts.find(sound.get());
    return it == soundsSeen.starts.end() ? 0 : it->second;
}

std::string loadedFrom(const SoundRef& sound) {
    const auto it = soundsSeen.paths.find(sound.get());
    return it == soundsSeen.paths.end() ? std::string() : it->second;
}

void setShellRecorder(std::function<void(const std::string&)> recorder) { shellRecorder = std::move(recorder); }

void setRandomizeClock(double secondsSinceMidnight) { fixedSeedClock = secondsSinceMidnight; }

uint32_t rndState() { return generatorState(); }
// Only the low 24 bits are kept, so 0x12345678 is stored as 0x345678.
void setRndState(uint32_t state) { generatorState() = state & 0xFFFFFFu; }

void setProgramFolder(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    programFolderStore() = f;
}

bool fileExists(const std::string& path) {
    struct stat info{};
    // Goes through fileCalls(), so a fault installed there makes stat fail and this report false;
    // only directories are excluded, not other file types.
    return fileCalls().stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void setMessageBoxResponder(std::function<MsgResult(const ShownBox&)> responder) {
    messageResponder = std::move(responder);
}
void setInputBoxResponder(std::function<std::string(const ShownBox&)> responder) {
    inputResponder = std::move(responder);
}
const std::vector<ShownBox>& shownBoxes() { return shown; }
void clearShownBoxes() { shown.clear(); }

void resetDisplayObjects() { displayObjects().restore(); }
void resetCipherTables() { cipherState().restore(); }

} // namespace pomlets
