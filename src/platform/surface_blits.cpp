// The pixels of a blit: rows copied with or without the colour key, and
// stretched to the nearest source pixel.
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/surface_internal.h"

namespace pomlets {

namespace {

// One row of a keyed copy: pixels whose value lies in the key range leave
// the destination as it is.
void keyedRow(uint16_t* __restrict out, const uint16_t* __restrict in, int n, uint16_t keyLow, uint16_t keyRange) {
    int x = 0;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi16(static_cast<short>(keyLow));
    const __m128i range = _mm_set1_epi16(static_cast<short>(keyRange));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= n; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        // (p - low) <= range, unsigned: the saturated difference is zero.
        const __m128i isKey = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(p, low), range), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, p)));
    }
#endif
    for (; x < n; ++x) {
        const uint16_t p = in[x];
        if (static_cast<uint16_t>(p - keyLow) > keyRange) out[x] = p;
    }
}

void stretchedRow(uint16_t* __restrict out, const uint16_t* __restrict in, const int* xmap, int n, bool keyed,
                  uint16_t keyLow, uint16_t keyRange) {
    if (!keyed) {
        for (int x = 0; x < n; ++x) out[x] = in[xmap[x]];
        return;
    }
    for (int x = 0; x < n; ++x) {
        const uint16_t p = in[xmap[x]];
        if (static_cast<uint16_t>(p - keyLow) > keyRange) out[x] = p;
    }
}

} // namespace

void blitPart(SDL_Surface* out, const RECT& dr, const SDL_Surface* s, const RECT& from, bool keyed, uint16_t keyLow,
              uint16_t keyRange, const SDL_Rect& clip) {
    const int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    const int sw = from.right - from.left, sh = from.bottom - from.top;
    const int x0 = clip.x - dr.left, y0 = clip.y - dr.top;
    if (dw == sw && dh == sh) {
        for (int y = y0; y < y0 + clip.h; ++y) {
            uint16_t* to = row(out, dr.top + y) + clip.x;
            const uint16_t* in = row(s, from.top + y) + from.left + x0;
            if (keyed) keyedRow(to, in, clip.w, keyLow, keyRange);
            else std::memcpy(to, in, static_cast<size_t>(clip.w) * 2);
        }
        return;
    }
    static thread_local std::vector<int> xmap;
    xmap.resize(static_cast<size_t>(clip.w));
    for (int x = 0; x < clip.w; ++x)
        xmap[static_cast<size_t>(x)] =
            from.left + static_cast<int>((int64_t{2} * (x0 + x) + 1) * sw / (int64_t{2} * dw));
    int previousSy = -1;
    for (int y = y0; y < y0 + clip.h; ++y) {
        const int sy = from.top + static_cast<int>((int64_t{2} * y + 1) * sh / (int64_t{2} * dh));
        uint16_t* to = row(out, dr.top + y) + clip.x;
        if (!keyed && sy == previousSy) {
            // The same source row again: copy the row just drawn.
            std::memcpy(to, row(out, dr.top + y - 1) + clip.x, static_cast<size_t>(clip.w) * 2);
            continue;
        }
        previousSy = sy;
        stretchedRow(to, row(s, sy), xmap.data(), clip.w, keyed, keyLow, keyRange);
    }
}

} // namespace pomlets
