// The numbers of a surface's tiles, kept by its write accessors, and the
// drawings put off: done only on the tiles that need them, when the pixels
// are read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/start_values.h"
#include "platform/surface_internal.h"

namespace pomlets {

namespace {

// The base under an opaque drawing that covers a tile whole: what lay
// there before does not count.
constexpr uint64_t coveredBase = 0xC0FE;

} // namespace

// Each call mixes a counter value that no earlier call used, so a tile given this number is set
// apart from every tile number made before.
uint64_t freshContent() {
    static uint64_t made = 0;
    POMLETS_LOCAL_NOT_RESTORED(made, "numbers tell the contents of the whole run apart");
    return mixed(++made, 0xF7E5);
}

// Splits the pixels into tiles by rounding up, so a partial last column or band still gets a tile:
// a width of 100 with tiles 32 wide gives (100 + 31) / 32 = 4 columns. Each tile starts with a
// fresh number, and held_ is copied from content_, so no tile has a drawing pending.
void DirectDrawSurface7::Impl::adopt(SdlPtr<SDL_Surface> pixels) {
    static uint64_t surfacesMade = 0;
    POMLETS_LOCAL_NOT_RESTORED(surfacesMade, "numbers tell the surfaces of the whole run apart");
    number = ++surfacesMade;
    surface_ = std::move(pixels);
    rowColour_.assign(static_cast<size_t>(surface_->h), -1);
    columns_ = (surface_->w + Tiles::width - 1) / Tiles::width;
    bands_ = (surface_->h + Tiles::height - 1) / Tiles::height;
    content_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(bands_));
    for (uint64_t& tile : content_) tile = freshContent();
    held_ = content_;
    from_.assign(content_.size(), 0);
    presentedContent_.assign(content_.size(), 0);
}

// Returns nullptr when the write would leave every tile as the pixels already hold it, and the
// pixels untouched when the area clips to nothing. Otherwise the put-off drawings under the area
// are drawn first, so the caller draws over up-to-date pixels.
SDL_Surface* DirectDrawSurface7::Impl::write(const SDL_Rect& requested, const Drawing& drawing, const SDL_Rect* whole) {
    SDL_Rect area;
    if (!touch(requested, drawing, whole, area)) return surface_.get();
    if (leftAsHeld(area)) return nullptr;
    // Drawn now, over the pixels as they stand.
    resolveArea(area);
    forEachTile(area, [&](size_t at) {
        content_[at] = next_[at];
        held_[at] = next_[at];
        // from_ set to the log's length means that no entry logged so far is drawn again on these
        // tiles.
        from_[at] = static_cast<uint32_t>(log_.size());
    });
    written_ += int64_t{area.w} * area.h;
    return surface_.get();
}

// Unlike write, the held test runs before touch, so a drawing that would change a tile is neither
// counted nor clears the rows' colours. An area that clips to nothing counts as held.
bool DirectDrawSurface7::Impl::skipsAsHeld(const SDL_Rect& requested, const Drawing& drawing) {
    SDL_Rect area;
    if (!clipped(requested, area)) return true;
    // Readers done first: they may have this surface's pixels done too.
    resolveReaders();
    computeNext(area, drawing, nullptr);
    bool held = true;
    forEachTile(area, [&](size_t at) { held = held && next_[at] == held_[at]; });
    if (!held) return false;
    touch(requested, drawing, nullptr, area);
    return leftAsHeld(area);
}

// Records the drawing in the log instead of drawing it. Only the tiles whose number then differs
// from what the pixels hold will take it, when they are resolved.
void DirectDrawSurface7::Impl::defer(const SDL_Rect& requested, const Drawing& drawing, Deferred entry,
                                     const SDL_Rect* whole) {
    SDL_Rect area;
    if (!touch(requested, drawing, whole, area)) return;
    // A full log is drawn out first, so the index fits and the log stays bounded.
    if (log_.size() >= mostDeferred) resolveAll();
    const uint32_t index = static_cast<uint32_t>(log_.size());
    // Opaque drawings and copies do not depend on what lies beneath, so a tile they cover whole
    // needs no earlier entry.
    const bool independent = drawing.kind != Drawing::Kind::Over;
    const SDL_Rect& cover = whole ? *whole : area;
    bool needed = false;
    forEachTile(area, [&](size_t at) {
        content_[at] = next_[at];
        if (content_[at] == held_[at]) {
            // index + 1 makes this entry and every earlier one skip the tile: its pixels already
            // show the result.
            from_[at] = index + 1;
            return;
        }
        if (independent && covers(cover, at)) from_[at] = index;
        needed = true;
    });
    if (!needed) {
        // Kept by no tile: the next drawing put off takes its place.
        forEachTile(area, [&](size_t at) { from_[at] = index; });
        return;
    }
    entry.area = area;
    // The source learns of this surface, so that a write to the source first draws this copy from
    // the source's old pixels. A copy from this same surface is not registered.
    if (entry.from && entry.from != this) {
        auto& readers = const_cast<Impl*>(entry.from)->readers_;
        if (std::find(readers.begin(), readers.end(), this) == readers.end()) readers.push_back(this);
    }
    log_.push_back(std::move(entry));
}

// Defers one copy for each run of adjacent tiles in a band whose number differs from the
// picture's. With columns 1, 2 and 4 differing, that makes two copies, one spanning columns 1 and
// 2 and one for column 4. Tiles are indexed by this surface's grid in both, so the two must match
// in size.
void DirectDrawSurface7::Impl::copyWhole(const SurfaceRef& source) {
    const Impl& picture = *source->impl();
    for (int band = 0; band < bands_; ++band) {
        const int top = band * Tiles::height, bottom = std::min(top + Tiles::height, surface_->h);
        for (int c = 0; c < columns_;) {
            const auto differs = [&](int column) {
                const size_t at = static_cast<size_t>(band * columns_ + column);
                return content_[at] != picture.content_[at];
            };
            if (!differs(c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns_ && differs(c)) ++c;
            const int left = first * Tiles::width, right = std::min(c * Tiles::width, surface_->w);
            Deferred copy{};
            copy.kind = Deferred::Kind::Copy;
            copy.source = source;
            copy.from = &picture;
            defer(SDL_Rect{left, top, right - left, bottom - top}, {Drawing::Kind::CopyOf, 0, &picture},
                  std::move(copy));
        }
    }
#ifdef POMLETS_CHECK_WRITES
    checkWholeCopy(picture);
#endif
}

void DirectDrawSurface7::Impl::resolveAll() {
    if (log_.empty()) return;
    // from_ is cleared only after every tile is drawn, since 0 marks each future entry as wanted.
    resolveTiles(0, columns_, 0, bands_);
    forgetSources();
    log_.clear();
    std::fill(from_.begin(), from_.end(), 0);
}

// Marks tiles whose number differs from the one recorded at the last present.
void DirectDrawSurface7::Impl::changedSincePresent(Tiles& changed) const {
    changed.reset(surface_->w, surface_->h, false);
    for (int band = 0; band < bands_; ++band)
        for (int column = 0; column < columns_; ++column) {
            const size_t at = static_cast<size_t>(band * columns_ + column);
            if (content_[at] != presentedContent_[at]) changed.mark(column, band);
        }
#ifdef POMLETS_CHECK_WRITES
    // Every tile taken as unchanged is compared with what was presented.
    if (presentedPixels_.empty()) return;
    for (int band = 0; band < bands_; ++band)
        for (int column = 0; column < columns_; ++column) {
            if (changed.marked(column, band)) continue;
            // Pixels here are two bytes each, hence the factor of 2 in the byte counts.
            const int left = column * Tiles::width, n = std::min(Tiles::width, surface_->w - left);
            for (int y = band * Tiles::height; y < std::min((band + 1) * Tiles::height, surface_->h); ++y)
                if (std::memcmp(row(surface_.get(), y) + left,
                                presentedPixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(surface_->w) +
                                    static_cast<size_t>(left),
                                static_cast<size_t>(n) * 2) != 0)
                    writeCheckFailed("a tile changed unmarked since the last present", column, band);
        }
#endif
}

void DirectDrawSurface7::Impl::presented() {
    presentedContent_ = content_;
#ifdef POMLETS_CHECK_WRITES
    presentedPixels_.resize(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(presentedPixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(surface_->w),
                    row(surface_.get(), y), static_cast<size_t>(surface_->w) * 2);
#endif
}

// next_ holds each touched tile's number after the drawing. Over mixes the op into the old number.
// Opaque over a whole tile starts from coveredBase, so two equal opaque fills of a tile give equal
// numbers and the second can be skipped. A copy covering a tile takes the source tile's number,
// while a partial copy gets a fresh number that matches nothing held.
void DirectDrawSurface7::Impl::computeNext(const SDL_Rect& area, const Drawing& drawing, const SDL_Rect* whole) {
    next_.resize(content_.size());
    const SDL_Rect& cover = whole ? *whole : area;
    forEachTile(area, [&](size_t at) {
        const uint64_t tile = content_[at];
        switch (drawing.kind) {
        case Drawing::Kind::Over: next_[at] = mixed(tile, drawing.op); break;
        case Drawing::Kind::Opaque: next_[at] = mixed(covers(cover, at) ? coveredBase : tile, drawing.op); break;
        case Drawing::Kind::CopyOf:
            next_[at] = covers(cover, at) ? drawing.from->content_[at] : freshContent();
            break;
        }
    });
}

bool DirectDrawSurface7::Impl::touch(const SDL_Rect& requested, const Drawing& drawing, const SDL_Rect* whole,
                                     SDL_Rect& area) {
    if (!clipped(requested, area)) return false;
    // Surfaces holding deferred copies from this one are resolved before its pixels can change.
    resolveReaders();
    ++writes;
    // The rows' colour record goes back to -1, as adopt leaves it.
    std::fill(rowColour_.begin() + area.y, rowColour_.begin() + area.y + area.h, -1);
    computeNext(area, drawing, whole);
    return true;
}

void DirectDrawSurface7::Impl::resolveReaders() {
    if (readers_.empty()) return;
    // The list is moved out first, because each reader's resolveAll calls forgetSources, which
    // erases from this very readers_.
    const std::vector<Impl*> readers = std::move(readers_);
    readers_.clear();
    for (Impl* reader : readers) reader->resolveAll();
}

// When every touched tile's new number equals what the pixels hold, the write is taken without
// drawing.
bool DirectDrawSurface7::Impl::leftAsHeld(const SDL_Rect& area) {
    bool held = true;
    forEachTile(area, [&](size_t at) { held = held && next_[at] == held_[at]; });
    if (!held) return false;
    forEachTile(area, [&](size_t at) {
        content_[at] = next_[at];
        from_[at] = static_cast<uint32_t>(log_.size());
    });
    return true;
}

void DirectDrawSurface7::Impl::resolveArea(const SDL_Rect& requested) {
    SDL_Rect area;
    if (log_.empty() || !clipped(requested, area)) return;
    // Pixel edges become tile ranges with an exclusive end. For x 30 and w 10 with tiles 32 wide,
    // the range runs from column 0 to (39 / 32) + 1 = 2.
    resolveTiles(area.x / Tiles::width, (area.x + area.w - 1) / Tiles::width + 1, area.y / Tiles::height,
                 (area.y + area.h - 1) / Tiles::height + 1);
}

void DirectDrawSurface7::Impl::resolveTiles(int firstColumn, int endColumn, int firstBand, int endBand) {
    const auto needs = [&](int column, int band) {
        const size_t at = static_cast<size_t>(band * columns_ + column);
        return content_[at] != held_[at];
    };
    bool any = false;
    for (int band = firstBand; band < endBand && !any; ++band)
        for (int column = firstColumn; column < endColumn && !any; ++column) any = needs(column, band);
    // When nothing in the range is pending, held_ and from_ are left as they stand.
    if (!any) return;
    SDL_Surface* out = surface_.get();
    // Entries are replayed in log order, so a later drawing lands over an earlier one on the same
    // pixels.
    for (size_t i = 0; i < log_.size(); ++i) {
        const Deferred& entry = log_[i];
        const SDL_Rect& a = entry.area;
        const int c0 = std::max(firstColumn, a.x / Tiles::width);
        const int c1 = std::min(endColumn, (a.x + a.w - 1) / Tiles::width + 1);
        const int b0 = std::max(firstBand, a.y / Tiles::height);
        const int b1 = std::min(endBand, (a.y + a.h - 1) / Tiles::height + 1);
        const auto wanted = [&](int column, int band) {
            // An entry is drawn on a tile only if its index is at or after the tile's from_.
            return needs(column, band) && from_[static_cast<size_t>(band * columns_ + column)] <= i;
        };
        for (int band = b0; band < b1; ++band)
            for (int c = c0; c < c1;) {
                if (!wanted(c, band)) {
                    ++c;
                    continue;
                }
                const int first = c;
                while (c < c1 && wanted(c, band)) ++c;
                const SDL_Rect run{first * Tiles::width, band * Tiles::height, (c - first) * Tiles::width,
                                   Tiles::height};
                SDL_Rect clip;
                // A run is a whole number of tiles, so it is trimmed to the entry's own area.
                if (SDL_IntersectRect(&run, &a, &clip)) drawPart(entry, out, clip);
            }
    }
    // Afterwards every tile in the range matches its pixels, and no logged entry applies to it.
    for (int band = firstBand; band < endBand; ++band)
        for (int column = firstColumn; column < endColumn; ++column) {
            const size_t at = static_cast<size_t>(band * columns_ + column);
            held_[at] = content_[at];
            from_[at] = static_cast<uint32_t>(log_.size());
        }
}

void DirectDrawSurface7::Impl::drawPart(const Deferred& entry, SDL_Surface* out, const SDL_Rect& clip) {
    written_ += int64_t{clip.w} * clip.h;
    switch (entry.kind) {
    case Deferred::Kind::Fill: {
        SDL_Rect part = clip;
        SDL_FillRect(out, &part, entry.colour);
        break;
    }
    case Deferred::Kind::Copy: {
        // The copy takes the same position in the source, row by row.
        const SDL_Surface* s = entry.source->impl()->pixels();
        for (int y = clip.y; y < clip.y + clip.h; ++y)
            std::memcpy(mutableRow(out, y) + clip.x, row(s, y) + clip.x, static_cast<size_t>(clip.w) * 2);
        break;
    }
    case Deferred::Kind::Blit:
        blitPart(out, entry.dr, entry.source->impl()->pixels(), entry.sr, entry.keyed, entry.keyLow,
                 entry.keyRange, clip);
        break;
    }
}

void DirectDrawSurface7::Impl::forgetSources() {
    for (const Deferred& entry : log_) {
        if (!entry.from) continue;
        auto& readers = const_cast<Impl*>(entry.from)->readers_;
        readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
    }
}

#ifdef POMLETS_CHECK_WRITES
// Resolves the pending log into a scratch copy of the pixels, then restores held_, from_ and
// written_, so the real surface's bookkeeping is left as it was. After a whole copy, the scratch
// must equal the picture, and any row that differs is reported by its band.
void DirectDrawSurface7::Impl::checkWholeCopy(const Impl& picture) {
    const SDL_Surface* s = picture.pixels();
    SdlPtr<SDL_Surface> done = sdl::newSurface565(surface_->w, surface_->h);
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(mutableRow(done.get(), y), row(surface_.get(), y), static_cast<size_t>(surface_->w) * 2);
    const std::vector<uint64_t> held = held_;
    const std::vector<uint32_t> from = from_;
    const int64_t written = written_;
    std::swap(surface_, done);
    resolveTiles(0, columns_, 0, bands_);
    std::swap(surface_, done);
    held_ = held;
    from_ = from;
    written_ = written;
    for (int y = 0; y < surface_->h; ++y)
        if (std::memcmp(row(done.get(), y), row(s, y), static_cast<size_t>(surface_->w) * 2) != 0)
            writeCheckFailed("a whole copy left a tile that was written unmarked", 0, y / Tiles::height);
}

void DirectDrawSurface7::Impl::writeCheckFailed(const char* what, int column, int band) {
    std::fprintf(stderr, "pixel write check: %s (tile column %d, band %d)\n", what, column, band);
    std::abort();
}
#endif

namespace sdl {

SDL_Surface* pixelsUntold(DirectDrawSurface7& surface) { return surface.impl()->pixelsUntold(); }

// The count grows in write and in drawPart, so deferred drawings count only once they are drawn.
int64_t pixelsWritten(const DirectDrawSurface7& surface) { return surface.impl()->pixelsWritten(); }

} // namespace sdl

} // namespace pomlets
