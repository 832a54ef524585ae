// What the files of the surfaces share: the surface's pixels with the
// numbers of their tiles and the drawings put off on them, the rows of its
// pixels, and the blit of a part. Nothing outside src/platform includes it.
#pragma once

#include <SDL.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/directx.h"
#include "platform/sdl_internal.h"
#include "platform/tiles.h"

namespace pomlets {

// Row y of an RGB565 surface's pixels.
inline uint16_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

inline const uint16_t* row(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<ptrdiff_t>(y) * s->pitch);
}

// What a tile holds, as a number: two tiles at the same place of surfaces of
// one size that have the same number hold the same pixels. A number is new
// (no other tile holds it), taken over with the pixels of a tile copied
// whole, or made from the drawing that wrote the tile, with the number the
// tile held before when the drawing's pixels depend on what lay under them.
inline uint64_t mixed(uint64_t a, uint64_t b) {
    uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number no other tile holds.
uint64_t freshContent();

inline uint64_t mixedRect(uint64_t a, const RECT& r) {
    return mixed(mixed(a, (uint64_t{static_cast<uint32_t>(r.left)} << 32) | static_cast<uint32_t>(r.top)),
                 (uint64_t{static_cast<uint32_t>(r.right)} << 32) | static_cast<uint32_t>(r.bottom));
}

// The kinds of drawing, so that no two of them make the same number.
enum DrawingKind : uint64_t { FillKind = 1, BlitKind, TextKind, SettledTextKind };

// The part inside the clip (which lies in dr) of a blit of `from` of s into
// dr of out, stretched to the nearest source pixel of each pixel's centre.
void blitPart(SDL_Surface* out, const RECT& dr, const SDL_Surface* s, const RECT& from, bool keyed, uint16_t keyLow,
              uint16_t keyRange, const SDL_Rect& clip);

struct DirectDrawSurface7::Impl {
    int32_t caps = DDSCAPS_OFFSCREENPLAIN;
    bool hasKey = false;
    uint16_t keyLow = 0, keyHigh = 0;
    StdFont font;
    bool fontTransparent = true;
    int32_t foreColor = 0;
    // The primary surface: its back buffer and the window it is shown in.
    SurfaceRef backBuffer;
    GameWindow* window = nullptr;
    // Every surface has its own number, and a count of its writes: a drawing
    // from it is told apart by both.
    uint64_t number = 0;
    uint64_t writes = 0;

    // What a write puts into its area, which decides the numbers of the
    // tiles it touches.
    struct Drawing {
        enum class Kind {
            Over,    // pixels that depend on what lay under them, or may
            Opaque,  // pixels that do not
            CopyOf,  // the pixels of the same place of `from`, a surface of this size
        };
        Kind kind;
        uint64_t op = 0;  // the drawing, with everything that decides its pixels
        const Impl* from = nullptr;
    };

    // A drawing put off: what it puts into its area, done on the tiles that
    // still need it when the pixels are read.
    struct Deferred {
        enum class Kind { Fill, Blit, Copy };
        Kind kind = Kind::Fill;
        SDL_Rect area{};
        uint16_t colour = 0;
        // Blit and Copy: the surface read, kept as it stands until this is
        // done (it is done before that surface changes).
        SurfaceRef source;
        const Impl* from = nullptr;
        RECT dr{}, sr{};
        bool keyed = false;
        uint16_t keyLow = 0, keyRange = 0;
    };

    ~Impl() { forgetSources(); }

    // The surface's pixels; a new surface holds a number of its own in every tile.
    void adopt(SdlPtr<SDL_Surface> pixels);

    // The surface's size and format, pixels not to be read.
    const SDL_Surface* shape() const { return surface_.get(); }
    // The pixels as drawn: every drawing put off is done first.
    const SDL_Surface* pixels() const {
        const_cast<Impl*>(this)->resolveAll();
        return surface_.get();
    }
    // The pixels of the area as drawn; elsewhere drawings may still be put off.
    const SDL_Surface* pixelsIn(const SDL_Rect& area) {
        resolveArea(area);
        return surface_.get();
    }
    int64_t pixelsWritten() const { return written_; }

    // The one way to the pixels for writing: the area (clipped to the
    // surface) gets what the drawing puts there, and every tile it touches
    // gets its new number. Returns the surface, to be written inside the
    // area only, or null when the drawing leaves every tile it touches with
    // the pixels it holds already: then nothing is to be written. A drawing
    // of which only a part is written, since the rest already holds what it
    // puts there, names its whole rectangle.
    SDL_Surface* write(const SDL_Rect& requested, const Drawing& drawing, const SDL_Rect* whole = nullptr);

    // Whether the drawing, about to be written, would leave every tile it
    // touches with the pixels it holds already; if so it is taken as done.
    bool skipsAsHeld(const SDL_Rect& requested, const Drawing& drawing);

    // A write put off: the tiles get their numbers now, the pixels when they
    // are read, and only where the drawings since leave them other than they
    // are. A background restored and a piece drawn again over it as before
    // write nothing.
    void defer(const SDL_Rect& requested, const Drawing& drawing, Deferred entry, const SDL_Rect* whole = nullptr);

    // Copies the picture, of this surface's size, over the whole surface:
    // only the tiles that do not hold the same already.
    void copyWhole(const SurfaceRef& source);

    // Every drawing put off is done now, on the tiles that need it.
    void resolveAll();

    // Per row, the colour that the whole row is known to hold, or -1: a fill
    // of such a row with its own colour changes nothing and is left out, so a
    // screen drawn again the same way (the pause screen) costs next to nothing.
    int32_t rowColour(int y) const { return rowColour_[static_cast<size_t>(y)]; }
    void rowsHold(int top, int bottom, int32_t colour) {
        std::fill(rowColour_.begin() + top, rowColour_.begin() + bottom, colour);
    }

    // The tiles whose pixels may differ from those last presented: a tile
    // whose number is the one it had then holds the same pixels.
    void changedSincePresent(Tiles& changed) const;
    // The surface was just presented as it stands.
    void presented();

    // Tests of the check: the pixels, with no tile told.
    SDL_Surface* pixelsUntold() {
        resolveAll();
        return surface_.get();
    }

private:
    // So many drawings put off without a read are done, to keep the record short.
    static constexpr size_t mostDeferred = 4096;

    bool clipped(const SDL_Rect& requested, SDL_Rect& area) const {
        const SDL_Rect all{0, 0, surface_->w, surface_->h};
        return SDL_IntersectRect(&requested, &all, &area);
    }

    template <typename Each>
    void forEachTile(const SDL_Rect& area, Each each) const {
        const int right = area.x + area.w, bottom = area.y + area.h;
        for (int band = area.y / Tiles::height; band <= (bottom - 1) / Tiles::height; ++band)
            for (int column = area.x / Tiles::width; column <= (right - 1) / Tiles::width; ++column)
                each(static_cast<size_t>(band * columns_ + column));
    }

    // Whether the rectangle covers the tile whole.
    bool covers(const SDL_Rect& cover, size_t at) const {
        const int band = static_cast<int>(at) / columns_, column = static_cast<int>(at) % columns_;
        const int top = band * Tiles::height, left = column * Tiles::width;
        return cover.y <= top && cover.y + cover.h >= std::min(top + Tiles::height, surface_->h) && cover.x <= left &&
               cover.x + cover.w >= std::min(left + Tiles::width, surface_->w);
    }

    // The numbers the tiles of the area get from the drawing.
    void computeNext(const SDL_Rect& area, const Drawing& drawing, const SDL_Rect* whole);

    // What every write does first: the surfaces whose drawings put off read
    // this one get their pixels while it stands; then the write is counted
    // and the new numbers are made. False for an area off the surface.
    bool touch(const SDL_Rect& requested, const Drawing& drawing, const SDL_Rect* whole, SDL_Rect& area);

    void resolveReaders();

    // Takes the new numbers when every tile of the area holds them already.
    bool leftAsHeld(const SDL_Rect& area);

    void resolveArea(const SDL_Rect& requested);

    // Does the drawings put off on the tiles of the range whose pixels are
    // not what they are to hold, each drawing on the tiles that need it, in
    // their order; a tile needs those from the last that covered it whole.
    void resolveTiles(int firstColumn, int endColumn, int firstBand, int endBand);

    // A drawing put off, done inside the clip (a part of its area).
    void drawPart(const Deferred& entry, SDL_Surface* out, const SDL_Rect& clip);

    // Leaves the surfaces read by the drawings put off.
    void forgetSources();

    static uint16_t* mutableRow(SDL_Surface* s, int y) {
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    }
#ifdef POMLETS_CHECK_WRITES
    // The pixels the surface is to hold after a whole copy, the drawings put
    // off done on a copy of them, are the picture's; the surface itself is
    // left as it stands, its drawings still put off.
    void checkWholeCopy(const Impl& picture);
    [[noreturn]] static void writeCheckFailed(const char* what, int column, int band);
    std::vector<uint16_t> presentedPixels_;
#endif

    SdlPtr<SDL_Surface> surface_;
    int columns_ = 0, bands_ = 0;
    // Per tile: the number of what it is to hold, of what its pixels hold
    // (the same but where drawings are put off), and the first drawing put
    // off that it needs.
    std::vector<uint64_t> content_, held_, presentedContent_;
    std::vector<uint32_t> from_;
    std::vector<uint64_t> next_;
    std::vector<Deferred> log_;
    // The surfaces whose drawings put off read this one.
    std::vector<Impl*> readers_;
    int64_t written_ = 0;
    std::vector<int32_t> rowColour_;
};

} // namespace pomlets
