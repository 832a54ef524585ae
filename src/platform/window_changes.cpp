// What changed since the last present: the frame compared with a copy of
// what the window shows, only on the tiles that may have changed, and that
// copy kept up to date.
#include <algorithm>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/present_internal.h"

namespace pomlets::sdl {

namespace {

// Whether n pixels (at most 32) are the same in both rows.
inline bool sameColumn(const uint16_t* a, const uint16_t* b, int n) {
#ifdef __SSE2__
    if (n == 32) {
        __m128i same = _mm_set1_epi8(-1);
        for (int i = 0; i < 32; i += 8)
            same = _mm_and_si128(same, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
        return _mm_movemask_epi8(same) == 0xFFFF;
    }
#endif
    return std::memcmp(a, b, static_cast<size_t>(n) * 2) == 0;
}

// The parts of the frame that differ from `shown` (same size, rows packed),
// as rectangles that together cover every differing pixel, in rows top to
// bottom. Tiles that `written` leaves unmarked are taken as equal; without it
// every tile is compared. Returns false when so much differs that sending the
// whole frame is the better way.
bool changedParts(const std::vector<uint16_t>& shown, const SDL_Surface* frame, const Tiles* written,
                  std::vector<SDL_Rect>& parts, int64_t& compared) {
    // Columns of a tile's width in bands of a tile's height; a band's
    // neighbouring changed columns make one rectangle, from the first to the
    // last changed row in them, and a rectangle continues one of the band
    // above when it has its columns and starts where that one ends.
    constexpr int columnWidth = Tiles::width, bandHeight = Tiles::height;
    constexpr size_t mostParts = 64;
    const int w = frame->w, columns = (w + columnWidth - 1) / columnWidth;
    const int bands = (frame->h + bandHeight - 1) / bandHeight;
    if (written && (written->columns() != columns || written->bands() != bands)) written = nullptr;
    std::vector<int> firstRow(static_cast<size_t>(columns)), lastRow(static_cast<size_t>(columns));
    // A band's runs of neighbouring columns to compare, [first, end): a run
    // is compared whole first, since most of what was written is drawn again
    // the same, and column by column only where it differs.
    std::vector<std::pair<int, int>> runs;
    parts.clear();
    int64_t changedPixels = 0;
    for (int b = 0; b < bands; ++b) {
        const int band = b * bandHeight;
        runs.clear();
        if (written)
            written->forEachRun(b, [&](int first, int end) { runs.emplace_back(first, end); });
        else
            runs.emplace_back(0, columns);
        if (runs.empty()) continue;
        std::fill(firstRow.begin(), firstRow.end(), -1);
        bool any = false;
        for (int y = band; y < std::min(band + bandHeight, frame->h); ++y) {
            const uint16_t* now = frameRow(frame, y);
            const uint16_t* was = shown.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (const auto& [first, end] : runs) {
                const int left = first * columnWidth, right = std::min(end * columnWidth, w);
                compared += right - left;
                if (std::memcmp(now + left, was + left, static_cast<size_t>(right - left) * 2) == 0) continue;
                for (int c = first; c < end; ++c) {
                    const int x = c * columnWidth, n = std::min(columnWidth, w - x);
                    if (sameColumn(now + x, was + x, n)) continue;
                    if (firstRow[static_cast<size_t>(c)] < 0) firstRow[static_cast<size_t>(c)] = y;
                    lastRow[static_cast<size_t>(c)] = y;
                    any = true;
                }
            }
        }
        for (int c = 0; any && c < columns;) {
            if (firstRow[static_cast<size_t>(c)] < 0) {
                ++c;
                continue;
            }
            int y0 = firstRow[static_cast<size_t>(c)], y1 = lastRow[static_cast<size_t>(c)];
            const int c0 = c;
            for (++c; c < columns && firstRow[static_cast<size_t>(c)] >= 0; ++c) {
                y0 = std::min(y0, firstRow[static_cast<size_t>(c)]);
                y1 = std::max(y1, lastRow[static_cast<size_t>(c)]);
            }
            const SDL_Rect part{c0 * columnWidth, y0, std::min(w, c * columnWidth) - c0 * columnWidth, y1 + 1 - y0};
            changedPixels += int64_t{part.w} * part.h;
            const auto above = std::find_if(parts.begin(), parts.end(), [&](const SDL_Rect& up) {
                return up.x == part.x && up.w == part.w && up.y + up.h == part.y;
            });
            if (above != parts.end()) {
                above->h += part.h;
            } else {
                parts.push_back(part);
                if (parts.size() > mostParts) return false;
            }
        }
    }
    return changedPixels * 2 < int64_t{w} * frame->h;
}

// Keeps the parts of the frame as the window now shows them.
void keepShown(GameWindow::Impl& impl, const SDL_Surface* frame, const std::vector<SDL_Rect>& parts) {
    for (const SDL_Rect& part : parts)
        for (int y = part.y; y < part.y + part.h; ++y)
            std::memcpy(impl.shownFrame.data() + static_cast<size_t>(y) * static_cast<size_t>(frame->w) +
                            static_cast<size_t>(part.x),
                        frameRow(frame, y) + part.x, static_cast<size_t>(part.w) * 2);
}

} // namespace

bool partsToSend(GameWindow::Impl& impl, const SDL_Surface* frame, const SDL_Surface* target, const Tiles* written,
                 bool& whole, std::vector<SDL_Rect>& parts) {
    whole = !impl.shownValid || frame->format->BytesPerPixel != 2 || frame->w != impl.shownWidth ||
            frame->h != impl.shownHeight || target != impl.shownTarget ||
            (target && (target->w != impl.targetWidth || target->h != impl.targetHeight));
    if (frame != impl.shownFrom) written = nullptr;
    if (!whole) whole = !changedParts(impl.shownFrame, frame, written, parts, impl.pixelsCompared);
    if (!whole && parts.empty()) return false;
    // Until the frame has reached the window, what it shows is not known.
    impl.shownValid = false;
    if (whole) parts.assign(1, SDL_Rect{0, 0, frame->w, frame->h});
    return true;
}

void shown(GameWindow::Impl& impl, const SDL_Surface* frame, const SDL_Surface* target,
           const std::vector<SDL_Rect>& parts) {
    if (frame->format->BytesPerPixel == 2) {
        impl.shownFrame.resize(static_cast<size_t>(frame->w) * static_cast<size_t>(frame->h));
        keepShown(impl, frame, parts);
        impl.shownValid = true;
    }
    impl.shownWidth = frame->w;
    impl.shownHeight = frame->h;
    impl.shownFrom = frame;
    impl.shownTarget = target;
    impl.targetWidth = target ? target->w : 0;
    impl.targetHeight = target ? target->h : 0;
    ++impl.framesPresented;
}

} // namespace pomlets::sdl
