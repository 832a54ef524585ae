// The game display's SDL window: lazy start of SDL video, the game windows
// alive, making, showing, hiding, restoring and destroying one, focus state.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "platform/process_guard.h"
#include "platform/runtime.h"
#include "platform/sdl_internal.h"
#include "platform/start_values.h"
#include "platform/win32.h"

namespace pomlets {

namespace {

// Fixed storage, so that windows living until program exit never outlive it.
constexpr size_t maxWindows = 16;
std::array<GameWindow*, maxWindows> liveWindows{};
POMLETS_NOT_RESTORED(liveWindows, "each window enters when it is made and leaves when it goes");

void setCommonHints() {
    // The game is a Qt program: Ctrl-C and termination keep their usual meaning.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Smooth scaling of the 1024 x 768 frame to the desktop size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The window's own surface stays a plain one: SDL would otherwise put an
    // OpenGL renderer behind it, a software rasteriser where there is no
    // graphics card, which is what that surface serves to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace

namespace sdl {

void requireVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    setCommonHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw RuntimeError(err::InvalidCall, std::string("cannot start the display: ") + SDL_GetError());
    // The game display's own X connection: its loss ends the program as
    // the windows' does, never in the X library's exit.
    watchDisplayConnections();
}

bool ensureEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) return true;
    setCommonHints();
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

GameWindow* windowById(uint32_t sdlWindowId) {
    for (GameWindow* w : liveWindows)
        if (w && w->impl()->window() && SDL_GetWindowID(w->impl()->window()) == sdlWindowId) return w;
    return nullptr;
}

void destroyAllWindows() {
    for (GameWindow* w : liveWindows)
        if (w) w->destroyWindow();
}

GameWindow* firstWindow() {
    for (GameWindow* w : liveWindows)
        if (w && w->impl()->window()) return w;
    for (GameWindow* w : liveWindows)
        if (w) return w;
    return nullptr;
}

} // namespace sdl

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {
    for (GameWindow*& slot : liveWindows)
        if (!slot) {
            slot = this;
            break;
        }
}

GameWindow::~GameWindow() {
    destroyWindow();
    for (GameWindow*& slot : liveWindows)
        if (slot == this) slot = nullptr;
}

void GameWindow::setCaption(const std::string& caption) {
    caption_ = caption;
    if (impl_->window()) SDL_SetWindowTitle(impl_->window(), caption_.c_str());
}

void GameWindow::create() {
    if (impl_->window()) return;
    sdl::requireVideo();
    impl_->handles.window.reset(sdl::makeGameWindow(caption_.c_str(), 1024, 768, impl_->handles.direct));
    if (!impl_->window())
        throw RuntimeError(err::InvalidCall, std::string("cannot make the game window: ") + SDL_GetError());
    impl_->shown = false;
    impl_->forgetShown();
    impl_->forgetFocus();
    SDL_ShowCursor(cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

bool GameWindow::exists() const { return impl_->window() != nullptr; }

void GameWindow::show() {
    create();
    if (SDL_GetWindowFlags(impl_->window()) & SDL_WINDOW_SHOWN) {
        SDL_RaiseWindow(impl_->window());
    } else {
        impl_->mapPending = true;  // on the screen with the first picture presented
        impl_->forgetShown();
    }
    impl_->shown = true;
}

void GameWindow::hide() {
    if (impl_->window()) {
        sdl::withdrawFromScreen(impl_->window());
        SDL_HideWindow(impl_->window());
    }
    impl_->shown = false;
    impl_->mapPending = false;
    impl_->forgetShown();
    // A hidden window is out of the game: its focus history starts again.
    impl_->forgetFocus();
}

void GameWindow::restore() {
    if (!impl_->window()) return;
    SDL_RestoreWindow(impl_->window());
    SDL_RaiseWindow(impl_->window());
    impl_->forgetShown();
    impl_->minimised = false;
}

void GameWindow::destroyWindow() {
    {
        // Destroyed here, in reverse order of making.
        const Impl::Handles gone = std::move(impl_->handles);
    }
    impl_->textureWidth = impl_->textureHeight = 0;
    impl_->softwarePresent = false;
    impl_->shown = false;
    impl_->mapPending = false;
    impl_->forgetShown();
    impl_->forgetFocus();
}

bool GameWindow::hasFocus() const { return impl_->focused; }
bool GameWindow::displayLost() const { return isMinimised() || (hadFocus() && !hasFocus()); }

bool GameWindow::isMinimised() const { return impl_->minimised; }

bool GameWindow::hadFocus() const { return impl_->hadFocus; }

} // namespace pomlets
