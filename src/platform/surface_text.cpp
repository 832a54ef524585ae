// Text drawn on surfaces, in the surface's font and colour: drawn once, or
// settled, as drawing it over and over at the same place leaves it.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/platform_calls.h"
#include "platform/start_values.h"
#include "platform/surface_internal.h"

namespace pomlets {

namespace {

// A text drawing with everything that decides its pixels.
uint64_t textOp(uint64_t kind, const StdFont& font, int32_t color, bool transparent, const std::string& text,
                int32_t x, int32_t y) {
    uint64_t op = mixed(mixed(kind, std::hash<std::string>()(text)), std::hash<std::string>()(font.name));
    op = mixed(op, (static_cast<uint64_t>(std::llround(font.size * 64)) << 3) | (font.bold ? 4u : 0u) |
                       (font.italic ? 2u : 0u) | (transparent ? 1u : 0u));
    op = mixed(op, static_cast<uint32_t>(color));
    return mixed(op, (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y));
}

} // namespace

void DirectDrawSurface7::DrawText(int32_t x, int32_t y, const std::string& text, bool /*useCurrentPosition*/) {
    platformCalls().textDrawn(*this, x, y, text);
    TTF_Font* font = fontCache().fontFor(impl_->font);
    if (text.empty()) return;
    SDL_Surface* line = fontCache().rendered(font, impl_->foreColor, text);
    SDL_Rect at{x, y, line->w, line->h};
    SDL_Surface* out = impl_->write(
        at, {Impl::Drawing::Kind::Over,
             textOp(TextKind, impl_->font, impl_->foreColor, impl_->fontTransparent, text, x, y)});
    if (!out) return;  // drawn there already just so
    if (!impl_->fontTransparent) {
        // An opaque text cell has the device's default white background.
        SDL_Rect box = at;
        SDL_FillRect(out, &box, 0xFFFF);
    }
    SDL_BlitSurface(line, nullptr, out, &at);
}

namespace {

// The pixels of an area of a surface, row after row.
std::vector<uint16_t> pixelsOf(const SDL_Surface* s, const SDL_Rect& area) {
    std::vector<uint16_t> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    for (int y = 0; y < area.h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(area.w), row(s, area.y + y) + area.x,
                    static_cast<size_t>(area.w) * 2);
    return pixels;
}

bool holds(const SDL_Surface* s, const SDL_Rect& area, const std::vector<uint16_t>& pixels) {
    if (pixels.size() != static_cast<size_t>(area.w) * static_cast<size_t>(area.h)) return false;
    for (int y = 0; y < area.h; ++y)
        if (std::memcmp(row(s, area.y + y) + area.x,
                        pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(area.w),
                        static_cast<size_t>(area.w) * 2) != 0)
            return false;
    return true;
}

void putPixels(SDL_Surface* s, const SDL_Rect& area, const std::vector<uint16_t>& pixels) {
    for (int y = 0; y < area.h; ++y)
        std::memcpy(row(s, area.y + y) + area.x, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(area.w),
                    static_cast<size_t>(area.w) * 2);
}

// The latest settled text: what its area held before and after. Settling is
// a pure function of those pixels, so the next frame, whose background under
// the text is the same, copies the result instead of blending it again.
struct SettledText {
    TTF_Font* font = nullptr;
    int32_t color = 0;
    std::string text;
    SDL_Rect area{};
    std::vector<uint16_t> before, after;

    bool isFor(TTF_Font* f, int32_t c, const std::string& t, const SDL_Rect& a) const {
        return font == f && color == c && text == t && area.x == a.x && area.y == a.y && area.w == a.w &&
               area.h == a.h;
    }
};

SettledText& lastSettled() {
    static SettledText settled;
    POMLETS_LOCAL_NOT_RESTORED(settled, "checked against the font, text, place and pixels it was made from");
    return settled;
}

} // namespace

void DirectDrawSurface7::DrawSettledText(int32_t x, int32_t y, const std::string& text) {
    if (!impl_->fontTransparent) {
        // On its own background box a text is the same however often it is drawn.
        DrawText(x, y, text, false);
        return;
    }
    platformCalls().textDrawn(*this, x, y, text);
    TTF_Font* font = fontCache().fontFor(impl_->font);
    if (text.empty()) return;
    SDL_Surface* line = fontCache().rendered(font, impl_->foreColor, text);
    const SDL_Surface* d = impl_->shape();
    const SDL_Rect at{x, y, line->w, line->h}, whole{0, 0, d->w, d->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&at, &whole, &area)) return;
    const Impl::Drawing drawing{Impl::Drawing::Kind::Over,
                                textOp(SettledTextKind, impl_->font, impl_->foreColor, true, text, x, y)};
    // Settled there before over what lies there now: nothing to write.
    if (impl_->skipsAsHeld(area, drawing)) return;
    d = impl_->pixelsIn(area);

    SettledText& settled = lastSettled();
    if (settled.isFor(font, impl_->foreColor, text, area)) {
        if (holds(d, area, settled.after)) return;  // already settled: drawing it again changes nothing
        if (holds(d, area, settled.before)) {
            if (SDL_Surface* out = impl_->write(area, drawing)) putPixels(out, area, settled.after);
            return;
        }
    }
    std::vector<uint16_t> pixels = pixelsOf(d, area);
    settled = SettledText{font, impl_->foreColor, text, area, pixels, {}};
    SDL_Surface* out = impl_->write(area, drawing);
    if (!out) return;
    // Each blend moves an edge pixel part of the way to the text's colour, in
    // whole steps of 16-bit colour; it stands still within a few dozen blends.
    constexpr int mostBlends = 256;
    for (int i = 0; i < mostBlends; ++i) {
        SDL_Rect target = at;
        SDL_BlitSurface(line, nullptr, out, &target);
        std::vector<uint16_t> blended = pixelsOf(out, area);
        const bool still = blended == pixels;
        pixels = std::move(blended);
        if (still) break;
    }
    settled.after = std::move(pixels);
}

} // namespace pomlets
