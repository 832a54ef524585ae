// Surfaces: RGB565 pixels, keyed and stretched blits without a clipper,
// colour fills, the colour key and the text settings, and the primary
// surface's flip.
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform_calls.h"
#include "platform/runtime.h"
#include "platform/surface_internal.h"

namespace pomlets {

namespace {

// A colour &HBBGGRR as the game writes it, in the 16-bit display format.
uint16_t to565(int32_t bgr) {
    const uint32_t c = static_cast<uint32_t>(bgr);
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

bool isZero(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Wholly on the surface and not empty.
bool liesOn(const RECT& r, const SDL_Surface* s) {
    return r.left >= 0 && r.top >= 0 && r.right <= s->w && r.bottom <= s->h && r.left < r.right && r.top < r.bottom;
}

SDL_Rect sdlRect(const RECT& r) { return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

} // namespace

namespace sdl {

SdlPtr<SDL_Surface> newSurface565(int width, int height) {
    if (width <= 0 || height <= 0) throw RuntimeError(err::InvalidCall, "a surface needs a size");
    SdlPtr<SDL_Surface> s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
    if (!s) throw RuntimeError(err::InvalidCall, std::string("cannot make a surface: ") + SDL_GetError());
    return s;
}

} // namespace sdl

DirectDrawSurface7::DirectDrawSurface7(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->adopt(sdl::newSurface565(width, height));
}

DirectDrawSurface7::DirectDrawSurface7(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DirectDrawSurface7::~DirectDrawSurface7() { platformCalls().surfaceGone(*this); }

int DirectDrawSurface7::width() const { return impl_->shape()->w; }
int DirectDrawSurface7::height() const { return impl_->shape()->h; }
uint64_t DirectDrawSurface7::writeCount() const { return impl_->writes; }

SurfaceRef DirectDrawSurface7::GetAttachedSurface(const DDSCAPS2& caps) {
    if (impl_->backBuffer && (caps.caps & DDSCAPS_BACKBUFFER)) return impl_->backBuffer;
    throw RuntimeError(err::InvalidCall, "the surface has no such attached surface");
}

void DirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2& desc) const {
    desc.flags |= DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.width = width();
    desc.height = height();
    desc.caps.caps = impl_->caps;
    if (impl_->backBuffer) {
        desc.flags |= DDSD_BACKBUFFERCOUNT;
        desc.backBufferCount = 1;
    }
}

void DirectDrawSurface7::Flip(const SurfaceRef& /*target*/, int32_t /*flags*/) {
    if (!impl_->backBuffer) throw RuntimeError(err::InvalidCall, "only the primary surface flips");
    // The back buffer is shown as it is and keeps its contents: every frame is
    // drawn whole, so nothing needs swapping. Tiles that hold what they held
    // at the last present need no comparing.
    if (impl_->window && impl_->window->exists()) {
        Impl& back = *impl_->backBuffer->impl_;
        static thread_local Tiles changed;
        const SDL_Surface* frame = back.pixels();
        back.changedSincePresent(changed);
        // The present only reads the frame.
        sdl::present(*impl_->window, const_cast<SDL_Surface*>(frame), &changed);
        back.presented();
        platformCalls().flipped(*impl_->backBuffer);
    }
}

int32_t DirectDrawSurface7::Blt(const RECT& destRect, const SurfaceRef& src, const RECT& srcRect, int32_t flags) {
    if (!src) throw RuntimeError(err::ObjectNotSet);
    const SDL_Surface* d = impl_->shape();
    const SDL_Surface* s = src->impl_->shape();
    const RECT dr = isZero(destRect) ? RECT{0, 0, d->w, d->h} : destRect;
    const RECT sr = isZero(srcRect) ? RECT{0, 0, s->w, s->h} : srcRect;
    // No clipper: a rectangle off its surface draws nothing.
    if (!liesOn(dr, d) || !liesOn(sr, s)) return DDERR_NOTONSURFACE;

    const bool keyed = (flags & DDBLT_KEYSRC) && src->impl_->hasKey;
    const bool onItself = src.get() == this;
    const int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    // A picture of the same size copied over the whole surface.
    if (!onItself && !keyed && s->w == d->w && s->h == d->h && dw == d->w && dh == d->h && dr.left == 0 &&
        dr.top == 0 && sr.left == 0 && sr.top == 0 && sr.right == s->w && sr.bottom == s->h) {
        impl_->copyWhole(src);
        return 0;
    }

    const uint16_t keyLow = src->impl_->keyLow;
    const uint16_t keyRange = static_cast<uint16_t>(src->impl_->keyHigh - keyLow);

    // What a blit puts down is its source as it stands, the key, and the two
    // rectangles; a surface's own pixels elsewhere are not told apart, so a
    // blit onto itself makes new content.
    if (onItself) {
        // It reads from a copy of the source part, made before the write.
        s = impl_->pixels();
        SdlPtr<SDL_Surface> copy = sdl::newSurface565(sr.right - sr.left, sr.bottom - sr.top);
        for (int y = sr.top; y < sr.bottom; ++y)
            std::memcpy(row(copy.get(), y - sr.top), row(s, y) + sr.left, static_cast<size_t>(copy->w) * 2);
        const SDL_Rect area = sdlRect(dr);
        if (SDL_Surface* out = impl_->write(area, {Impl::Drawing::Kind::Over, freshContent()}))
            blitPart(out, dr, copy.get(), RECT{0, 0, copy->w, copy->h}, keyed, keyLow, keyRange, area);
        return 0;
    }
    uint64_t op = mixed(mixed(BlitKind, src->impl_->number), src->impl_->writes);
    if (keyed) op = mixed(op, (uint64_t{keyLow} << 16) | src->impl_->keyHigh);
    const Impl::Drawing drawing{keyed ? Impl::Drawing::Kind::Over : Impl::Drawing::Kind::Opaque,
                                mixedRect(mixedRect(op, sr), dr)};
    Impl::Deferred blit{};
    blit.kind = Impl::Deferred::Kind::Blit;
    blit.source = src;
    blit.from = src->impl_.get();
    blit.dr = dr;
    blit.sr = sr;
    blit.keyed = keyed;
    blit.keyLow = keyLow;
    blit.keyRange = keyRange;
    impl_->defer(sdlRect(dr), drawing, std::move(blit));
    return 0;
}

int32_t DirectDrawSurface7::BltColorFill(const RECT& rect, int32_t color) {
    const SDL_Surface* d = impl_->shape();
    RECT r = rect;
    if (r.right <= r.left || r.bottom <= r.top) r = RECT{0, 0, d->w, d->h};
    if (!liesOn(r, d)) return DDERR_NOTONSURFACE;
    const uint16_t colour = to565(color);
    const Impl::Drawing drawing{Impl::Drawing::Kind::Opaque, mixedRect(mixed(FillKind, colour), r)};
    Impl::Deferred fill{};
    fill.kind = Impl::Deferred::Kind::Fill;
    fill.colour = colour;
    if (r.left != 0 || r.right != d->w) {
        impl_->defer(sdlRect(r), drawing, fill);
        return 0;
    }
    // Whole rows: only those not known to hold the colour already, in runs.
    for (int y = r.top; y < r.bottom;) {
        if (impl_->rowColour(y) == colour) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < r.bottom && impl_->rowColour(y) != colour) ++y;
        const SDL_Rect area{0, top, d->w, y - top};
        const SDL_Rect filled = sdlRect(r);
        impl_->defer(area, drawing, fill, &filled);
        impl_->rowsHold(top, y, colour);
    }
    return 0;
}

void DirectDrawSurface7::SetColorKey(int32_t /*flags*/, const DDCOLORKEY& key) {
    impl_->hasKey = true;
    impl_->keyLow = to565(key.low);
    impl_->keyHigh = to565(key.high);
    if (impl_->keyHigh < impl_->keyLow) std::swap(impl_->keyLow, impl_->keyHigh);
}

void DirectDrawSurface7::SetFont(const StdFont& font) { impl_->font = font; }
void DirectDrawSurface7::SetFontTransparency(bool transparent) { impl_->fontTransparent = transparent; }
void DirectDrawSurface7::SetForeColor(int32_t color) { impl_->foreColor = color; }

} // namespace pomlets
