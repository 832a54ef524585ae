// What the files of the present share: the frame scaled to fit the window,
// and the parts of it that changed since the last present. Nothing outside
// src/platform includes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl_internal.h"
#include "platform/tiles.h"

namespace pomlets::sdl {

// --- the frame scaled to fit the window ---------------------------------------

// The largest rectangle of the frame's aspect centred in the target.
SDL_Rect fitted(int frameW, int frameH, int targetW, int targetH);

// Pixels of the window surface with 8-bit channels in either byte order.
enum class Order { None, Rgb, Bgr };
Order orderOf(const SDL_PixelFormat* f);

// The source pixel (or row) that target pixel t shows when a source of
// `source` pixels fills `target` pixels: the one nearest t's centre.
inline int sourceOf(int t, int source, int target) {
    return static_cast<int>((int64_t{2} * t + 1) * source / (int64_t{2} * target));
}

// The first target pixel that shows source pixel s or one after it; `target`
// for s = source.
inline int firstTargetOf(int s, int source, int target) {
    const int64_t num = int64_t{2} * target * s - source, den = int64_t{2} * source;
    return num <= 0 ? 0 : static_cast<int>((num + den - 1) / den);
}

// Row y of an RGB565 frame.
inline const uint16_t* frameRow(const SDL_Surface* frame, int y) {
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                             static_cast<ptrdiff_t>(y) * frame->pitch);
}

// The part `from` of the frame (frame pixels) into the area of the target:
// every target pixel whose nearest source pixel lies in it. Returns that
// part of the target, empty when no target pixel shows it.
SDL_Rect scalePart(SDL_Surface* target, const SDL_Rect& area, const SDL_Surface* frame, const SDL_Rect& from,
                   Order order);

// --- what changed since the last present ------------------------------------------

// What of the frame has to be sent: false when nothing; `whole` when the
// whole frame; otherwise the parts that differ from what the window shows.
bool partsToSend(GameWindow::Impl& impl, const SDL_Surface* frame, const SDL_Surface* target, const Tiles* written,
                 bool& whole, std::vector<SDL_Rect>& parts);

// After the parts went out: the window shows the frame.
void shown(GameWindow::Impl& impl, const SDL_Surface* frame, const SDL_Surface* target,
           const std::vector<SDL_Rect>& parts);

} // namespace pomlets::sdl
