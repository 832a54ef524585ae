// The frame scaled to fit the window, aspect kept: each window pixel shows
// the frame pixel nearest its centre, widened from RGB565 to the window
// surface's 32-bit pixels.
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/present_internal.h"

namespace pomlets::sdl {

SDL_Rect fitted(int frameW, int frameH, int targetW, int targetH) {
    SDL_Rect r{0, 0, targetW, targetH};
    if (int64_t{targetW} * frameH > int64_t{targetH} * frameW) {
        r.w = static_cast<int>(int64_t{targetH} * frameW / frameH);
        r.x = (targetW - r.w) / 2;
    } else {
        r.h = static_cast<int>(int64_t{targetW} * frameH / frameW);
        r.y = (targetH - r.h) / 2;
    }
    return r;
}

Order orderOf(const SDL_PixelFormat* f) {
    if (f->BytesPerPixel != 4 || f->Gmask != 0x0000FF00) return Order::None;
    if (f->Rmask == 0x00FF0000 && f->Bmask == 0x000000FF) return Order::Rgb;
    if (f->Rmask == 0x000000FF && f->Bmask == 0x00FF0000) return Order::Bgr;
    return Order::None;
}

namespace {

// An RGB565 pixel widened to 32 bits, each channel's top bits repeated into
// its low bits (so white stays white), alpha opaque.
inline uint32_t widened(uint32_t p, Order order) {
    const uint32_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    uint32_t r = (r5 << 3) | (r5 >> 2), b = (b5 << 3) | (b5 >> 2);
    const uint32_t g = (g6 << 2) | (g6 >> 4);
    if (order == Order::Bgr) std::swap(r, b);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

#ifdef __SSE2__
// Eight pixels widened as above: the first four in lo, the next four in hi.
inline void widened8(const uint16_t* in, Order order, __m128i& lo, __m128i& hi) {
    const __m128i mask6 = _mm_set1_epi16(0x3F), mask5 = _mm_set1_epi16(0x1F), opaque = _mm_set1_epi16(-256);
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i r5 = _mm_srli_epi16(p, 11);
    const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), mask6);
    const __m128i b5 = _mm_and_si128(p, mask5);
    __m128i r = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
    const __m128i g = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
    __m128i b = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
    if (order == Order::Bgr) std::swap(r, b);
    const __m128i low = _mm_or_si128(_mm_slli_epi16(g, 8), b);  // green, blue
    const __m128i high = _mm_or_si128(r, opaque);               // alpha, red
    lo = _mm_unpacklo_epi16(low, high);
    hi = _mm_unpackhi_epi16(low, high);
}
#endif

// Target pixels [t0, t1) of one row, out[t] showing in[sourceOf(t)], each
// converted and placed in one pass: no table and no row in between.
void scaleRow(uint32_t* __restrict out, const uint16_t* __restrict in, int t0, int t1, int source, int target,
              Order order) {
    int t = t0;
    if (source == target) {
#ifdef __SSE2__
        for (; t + 8 <= t1; t += 8) {
            __m128i lo, hi;
            widened8(in + t, order, lo, hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t + 4), hi);
        }
#endif
        for (; t < t1; ++t) out[t] = widened(in[t], order);
        return;
    }
    if (int64_t{5} * source == int64_t{4} * target) {
        // Four source pixels a b c d make five target pixels a b c c d
        // (1024 to 1280): from a target pixel at a multiple of 5 on.
        for (; t < t1 && t % 5 != 0; ++t) out[t] = widened(in[sourceOf(t, source, target)], order);
        int s = t / 5 * 4;
#ifdef __SSE2__
        for (; t + 10 <= t1; t += 10, s += 8) {
            __m128i lo, hi;  // a b c d, e f g h
            widened8(in + s, order, lo, hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 2, 1, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t + 4),
                             _mm_or_si128(_mm_srli_si128(lo, 12), _mm_slli_si128(hi, 4)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + t + 8), _mm_shuffle_epi32(hi, _MM_SHUFFLE(3, 3, 3, 2)));
        }
#endif
        for (; t + 5 <= t1; t += 5, s += 4) {
            const uint32_t c = widened(in[s + 2], order);
            out[t] = widened(in[s], order);
            out[t + 1] = widened(in[s + 1], order);
            out[t + 2] = c;
            out[t + 3] = c;
            out[t + 4] = widened(in[s + 3], order);
        }
    }
    if (t >= t1) return;
    // Any other scale: the source position advances by source / target a
    // pixel, kept as a whole part and a remainder.
    const int64_t den = int64_t{2} * target, num = (int64_t{2} * t + 1) * source;
    int64_t s = num / den, rem = num % den;
    const int64_t stepWhole = int64_t{2} * source / den, stepRem = int64_t{2} * source % den;
    for (; t < t1; ++t) {
        out[t] = widened(in[s], order);
        s += stepWhole;
        rem += stepRem;
        if (rem >= den) {
            rem -= den;
            ++s;
        }
    }
}

} // namespace

SDL_Rect scalePart(SDL_Surface* target, const SDL_Rect& area, const SDL_Surface* frame, const SDL_Rect& from,
                   Order order) {
    const int tx0 = firstTargetOf(from.x, frame->w, area.w), tx1 = firstTargetOf(from.x + from.w, frame->w, area.w);
    const int ty0 = firstTargetOf(from.y, frame->h, area.h), ty1 = firstTargetOf(from.y + from.h, frame->h, area.h);
    if (tx0 >= tx1 || ty0 >= ty1) return SDL_Rect{0, 0, 0, 0};
    auto targetRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                           static_cast<ptrdiff_t>(area.y + y) * target->pitch) + area.x;
    };
    int previous = -1;
    for (int y = ty0; y < ty1; ++y) {
        const int sy = sourceOf(y, frame->h, area.h);
        uint32_t* out = targetRow(y);
        if (sy == previous) {
            // The same source row again: the row just made.
            std::memcpy(out + tx0, targetRow(y - 1) + tx0, static_cast<size_t>(tx1 - tx0) * 4);
            continue;
        }
        previous = sy;
        scaleRow(out, frameRow(frame, sy), tx0, tx1, frame->w, area.w, order);
    }
    return SDL_Rect{area.x + tx0, area.y + ty0, tx1 - tx0, ty1 - ty0};
}

} // namespace pomlets::sdl
