// DirectDraw: the display taken full screen on the desktop and given back,
// the primary surface with its back buffer, surfaces made from pictures, and
// whether the display is held.
#include <string>

#include "platform/media_checks.h"
#include "platform/program_files.h"
#include "platform/runtime.h"
#include "platform/surface_internal.h"

namespace pomlets {

DirectDraw7::DirectDraw7() { sdl::requireVideo(); }

DirectDraw7::~DirectDraw7() {
    if (modeSet_) {
        try {
            RestoreDisplayMode();
        } catch (...) {
        }
    }
}

void DirectDraw7::SetCooperativeLevel(HWND window, int32_t flags) {
    if (!window && (flags & DDSCL_FULLSCREEN)) throw RuntimeError(err::InvalidCall, "no window for the display");
    window_ = window;
}

void DirectDraw7::SetDisplayMode(int32_t width, int32_t height, int32_t /*bpp*/, int32_t /*refresh*/,
                                 int32_t /*flags*/) {
    if (!window_) throw RuntimeError(err::InvalidCall, "the display is not held by a window");
    if (width <= 0 || height <= 0) throw RuntimeError(err::InvalidCall, "no such display mode");
    window_->create();
    SDL_Window* w = window_->impl()->window();
    // Cover the whole desktop first: a desktop without a window manager does
    // not resize a window that asks for the full screen.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &bounds) == 0) {
        SDL_SetWindowPosition(w, bounds.x, bounds.y);
        SDL_SetWindowSize(w, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        throw RuntimeError(err::InvalidCall, std::string("cannot take the full screen: ") + SDL_GetError());
    if (bounds.w > 0) SDL_SetWindowPosition(w, bounds.x, bounds.y);
    modeWidth_ = width;
    modeHeight_ = height;
    modeSet_ = true;
    // A black screen until the first frame.
    sdl::present(*window_, sdl::newSurface565(width, height).get());
}

void DirectDraw7::RestoreDisplayMode() {
    if (window_ && window_->exists()) {
        // Off the screen first, then out of full screen: the other way round
        // the window would show in its frame for a moment.
        window_->hide();
        SDL_SetWindowFullscreen(window_->impl()->window(), 0);
    }
    modeSet_ = false;
}

SurfaceRef DirectDraw7::CreateSurface(const DDSURFACEDESC2& desc) {
    if (desc.caps.caps & DDSCAPS_PRIMARYSURFACE) {
        auto primary = std::make_shared<DirectDrawSurface7>(modeWidth_, modeHeight_);
        auto back = std::make_shared<DirectDrawSurface7>(modeWidth_, modeHeight_);
        primary->impl_->caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        back->impl_->caps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        primary->impl_->backBuffer = back;
        primary->impl_->window = window_;
        return primary;
    }
    if (!(desc.flags & DDSD_WIDTH) || !(desc.flags & DDSD_HEIGHT) || desc.width <= 0 || desc.height <= 0)
        throw RuntimeError(err::InvalidCall, "an off-screen surface needs a size");
    return std::make_shared<DirectDrawSurface7>(desc.width, desc.height);
}

SurfaceRef DirectDraw7::CreateSurfaceFromFile(const std::string& path, DDSURFACEDESC2& desc) {
    const std::string file = readProgramFile(path, FileKind::Picture);
    checkPicture(path, file);
    const SdlPtr<SDL_Surface> loaded(SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
    if (!loaded) throw RuntimeError(err::InvalidProperty, RuntimeError::textOf(err::InvalidProperty) + ": " + path);
    SdlPtr<SDL_Surface> converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB565, 0));
    if (!converted)
        throw RuntimeError(err::InvalidProperty, RuntimeError::textOf(err::InvalidProperty) + ": " + path);
    auto impl = std::make_unique<DirectDrawSurface7::Impl>();
    impl->adopt(std::move(converted));
    auto picture = std::make_shared<DirectDrawSurface7>(std::move(impl));
    const bool sized = (desc.flags & DDSD_WIDTH) && (desc.flags & DDSD_HEIGHT) && desc.width > 0 && desc.height > 0;
    if (sized && (desc.width != picture->width() || desc.height != picture->height())) {
        // A description with a size asks for the picture stretched to it.
        auto stretched = std::make_shared<DirectDrawSurface7>(desc.width, desc.height);
        stretched->Blt(RECT{}, picture, RECT{}, 0);
        picture = stretched;
    }
    desc.flags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = picture->width();
    desc.height = picture->height();
    desc.caps.caps = DDSCAPS_OFFSCREENPLAIN;
    return picture;
}

int32_t DirectDraw7::TestCooperativeLevel() const {
    if (!window_) return 0;
    if (window_->displayLost()) return DDERR_NOEXCLUSIVEMODE;
    return 0;
}

void DirectDraw7::RestoreAllSurfaces() {
    // Surfaces live in memory and are never lost; the window may have lost
    // what it showed, so the next frame goes to it whole.
    if (window_ && window_->impl()) window_->impl()->forgetShown();
}

} // namespace pomlets
