// Fonts by name through fontconfig, and lines of Windows-1252 text rendered
// in them for drawing on surfaces.
#include "platform/fonts.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <string_view>

#include "platform/runtime.h"
#include "platform/start_values.h"
#include "platform/windows1252.h"

namespace pomlets {

namespace {

// Colours come as 0x00BBGGRR: the low byte is red, so 0x0000FF gives opaque red; any top byte is
// ignored and alpha is always 255.
SDL_Color toSdlColor(int32_t bgr) {
    const uint32_t c = static_cast<uint32_t>(bgr);
    return SDL_Color{static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                     static_cast<Uint8>((c >> 16) & 0xFF), 255};
}

// Windows-1252 text to UTF-8 for the font renderer.
std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        uint32_t u = windows1252Char(c);
        if (u == 0) u = ' ';  // the renderer stops at a zero byte
        // UTF-8 by size of the code point: below 0x80 one byte, below 0x800 two, else three; 0xE9
        // becomes C3 A9.
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace

void FontCache::close() {
    rendered_.clear();
    fonts_.clear();
}

TTF_Font* FontCache::fontFor(const StdFont& f) {
    // The renderer is started on the first font asked for, not at program start.
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw RuntimeError(err::InvalidCall, std::string("cannot start the font renderer: ") + TTF_GetError());
    // Points to pixels at 96 per inch, rounded, at least 1: 12 points gives 16, 0.3 points gives
    // 1.
    const int pixels = std::max(1, static_cast<int>(std::lround(f.size * 96.0 / 72.0)));
    // Keyed by pixel size, so point sizes that round alike share one opened font.
    const auto key = std::make_tuple(f.name, pixels, f.bold, f.italic);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const auto [file, index] = locate(f);
    // An empty file name means fontconfig found nothing; it ends in the same error as a file that
    // will not open.
    SdlPtr<TTF_Font> font(file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), pixels, index));
    if (!font) throw RuntimeError(err::InvalidCall, "cannot open the font \"" + f.name + "\"");
    return (fonts_[key] = std::move(font)).get();
}

SDL_Surface* FontCache::rendered(TTF_Font* font, int32_t color, const std::string& text) {
    RenderKey key{font, color, text};
    if (auto it = rendered_.find(key); it != rendered_.end()) return it->second.get();
    // At 512 lines the whole cache is dropped rather than trimmed; surfaces returned before then
    // are freed with it.
    if (rendered_.size() >= 512) rendered_.clear();
    const std::string utf8 = cp1252ToUtf8(text);
    SdlPtr<SDL_Surface> s(TTF_RenderUTF8_Blended(font, utf8.c_str(), toSdlColor(color)));
    if (!s) throw RuntimeError(err::InvalidCall, std::string("cannot draw text: ") + TTF_GetError());
    // Set so the surface's alpha is used when it is blitted.
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return rendered_.emplace(std::move(key), std::move(s)).first->second.get();
}

std::pair<std::string, int> FontCache::locate(const StdFont& f) {
    // When fontconfig cannot start, the empty pair makes fontFor throw.
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, f.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, f.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Config and default substitutions fill in what the pattern leaves open before matching.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::pair<std::string, int> found;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The file name belongs to match, so it is copied into the result before match is
        // destroyed; a missing index leaves 0.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = {reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

FontCache& fontCache() {
    // One cache for the run, made on first use.
    static FontCache cache;
    POMLETS_LOCAL_NOT_RESTORED(cache, "fonts, opened once for the run and closed at its end");
    return cache;
}

namespace sdl {

void closeFonts() { fontCache().close(); }

} // namespace sdl

} // namespace pomlets
