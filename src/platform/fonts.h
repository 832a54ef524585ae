// The fonts that text on surfaces is drawn in, and the lines drawn with them:
// what the text drawing shares with the fonts' file. Nothing outside
// src/platform includes it.
#pragma once

#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/directx.h"
#include "platform/sdl_internal.h"

namespace pomlets {

// Fonts by name through fontconfig, opened once, at 96 dots per inch
// (12 points = 16 pixels), and rendered lines kept for the next frames.
class FontCache {
public:
    // Rendered lines first: they were drawn with the fonts.
    void close();

    TTF_Font* fontFor(const StdFont& f);

    // The text rendered white-on-transparent in the colour; owned by the cache.
    SDL_Surface* rendered(TTF_Font* font, int32_t color, const std::string& text);

private:
    struct RenderKey {
        TTF_Font* font;
        int32_t color;
        std::string text;
        bool operator==(const RenderKey&) const = default;
    };
    struct RenderKeyHash {
        size_t operator()(const RenderKey& k) const {
            return std::hash<std::string>()(k.text) ^ (std::hash<const void*>()(k.font) * 31) ^
                   static_cast<size_t>(k.color);
        }
    };

    static std::pair<std::string, int> locate(const StdFont& f);

    // Declared before the lines rendered with them, so destroyed after them.
    std::map<std::tuple<std::string, int, bool, bool>, SdlPtr<TTF_Font>> fonts_;
    std::unordered_map<RenderKey, SdlPtr<SDL_Surface>, RenderKeyHash> rendered_;
};

FontCache& fontCache();

} // namespace pomlets
