// Presenting a frame in the game window: through the graphics card where
// there is one, otherwise scaled by the processor into the window's surface
// or straight to X; only what changed since the last present is sent.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/present_internal.h"
#include "platform/runtime.h"
#include "platform/start_values.h"

namespace pomlets::sdl {

namespace {

// Whether the machine has a graphics device at all: without one, OpenGL can
// only be a software rasteriser.
bool graphicsDevicePresent() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        (void)entry;
        return true;
    }
    return false;
}

// Whether an accelerated renderer in fact draws with the processor (Mesa's
// llvmpipe, softpipe or swrast): scaling a frame there costs several
// milliseconds and threads of its own, far more than doing it here.
bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned glRenderer = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(glRenderer) : nullptr;
    if (!name) return false;
    std::string text(reinterpret_cast<const char*>(name));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (text.find(rasteriser) != std::string::npos) return true;
    return false;
}

void failed(const char* what) {
    throw RuntimeError(err::InvalidCall, std::string("cannot present the display (") + what + "): " + SDL_GetError());
}

void presentToWindowSurface(GameWindow::Impl& impl, SDL_Surface* frame, const Tiles* written) {
    SDL_Surface* target = SDL_GetWindowSurface(impl.window());
    if (!target) failed("window surface");
    bool whole = false;
    static thread_local std::vector<SDL_Rect> parts, sent;
    if (!partsToSend(impl, frame, target, written, whole, parts)) return;
    const SDL_Rect area = fitted(frame->w, frame->h, target->w, target->h);
    const Order order = frame->format->format == SDL_PIXELFORMAT_RGB565 ? orderOf(target->format) : Order::None;
    if (whole && (area.w != target->w || area.h != target->h)) {
        // Black bars beside or above and below the frame.
        const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
        const SDL_Rect bars[4] = {{0, 0, target->w, area.y},
                                  {0, area.y + area.h, target->w, target->h - area.y - area.h},
                                  {0, area.y, area.x, area.h},
                                  {area.x + area.w, area.y, target->w - area.x - area.w, area.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0 && SDL_FillRect(target, &bar, black) != 0) failed("bars");
    }
    if (order == Order::None) {
        // A window surface of another kind: SDL converts and scales the
        // whole frame.
        const int status = area.w == frame->w && area.h == frame->h
                               ? SDL_BlitSurface(frame, nullptr, target, const_cast<SDL_Rect*>(&area))
                               : SDL_BlitScaled(frame, nullptr, target, const_cast<SDL_Rect*>(&area));
        if (status != 0) failed("blit");
        if (SDL_UpdateWindowSurface(impl.window()) != 0) failed("update");
        impl.pixelsSent += int64_t{target->w} * target->h;
        parts.assign(1, SDL_Rect{0, 0, frame->w, frame->h});
        shown(impl, frame, target, parts);
        return;
    }
    sent.clear();
    if (area.w > 0 && area.h > 0) {
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) failed("lock");
        for (const SDL_Rect& part : parts) {
            const SDL_Rect made = scalePart(target, area, frame, part, order);
            if (made.w > 0 && made.h > 0) sent.push_back(made);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    }
    for (const SDL_Rect& part : sent) impl.pixelsSent += int64_t{part.w} * part.h;
    if (whole) impl.pixelsSent += int64_t{target->w} * target->h - int64_t{area.w} * area.h;
    const int status = whole ? SDL_UpdateWindowSurface(impl.window())
                             : sent.empty() ? 0
                                            : SDL_UpdateWindowSurfaceRects(impl.window(), sent.data(),
                                                                           static_cast<int>(sent.size()));
    if (status != 0) failed("update");
    shown(impl, frame, target, parts);
}

// A screen whose pixels the window surface cannot take: the frame is scaled
// and turned into the screen's pixels here, and sent to X as an image.
void presentDirect(GameWindow::Impl& impl, SDL_Surface* frame, const Tiles* written) {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl.window(), &w, &h);
    SdlPtr<SDL_Surface> converted;
    if (frame->format->format != SDL_PIXELFORMAT_RGB565) {
        converted.reset(SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB565, 0));
        if (!converted) failed("convert");
        frame = converted.get();
        written = nullptr;
    }
    const DirectImage target = directImage(*impl.handles.direct, w, h);
    if (!target.pixels) failed("image");
    if (target.remade) impl.forgetShown();
    bool whole = false;
    static thread_local std::vector<SDL_Rect> parts, sent;
    if (!partsToSend(impl, frame, nullptr, written, whole, parts)) return;
    const SDL_Rect area = fitted(frame->w, frame->h, w, h);
    auto put = [&](uint8_t* row, int x, uint32_t pixel) {
        switch (target.bytesPerPixel) {
        case 1: row[x] = static_cast<uint8_t>(pixel); break;
        case 2: reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(pixel); break;
        default: reinterpret_cast<uint32_t*>(row)[x] = pixel; break;
        }
    };
    if (whole) {
        // The black bars, and black under the frame.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(target.pixels + static_cast<ptrdiff_t>(y) * target.pitch, x, target.table[0]);
    }
    sent.clear();
    for (const SDL_Rect& part : parts) {
        const int tx0 = firstTargetOf(part.x, frame->w, area.w), tx1 = firstTargetOf(part.x + part.w, frame->w, area.w);
        const int ty0 = firstTargetOf(part.y, frame->h, area.h), ty1 = firstTargetOf(part.y + part.h, frame->h, area.h);
        if (tx0 >= tx1 || ty0 >= ty1) continue;
        for (int y = ty0; y < ty1; ++y) {
            const uint16_t* in = frameRow(frame, sourceOf(y, frame->h, area.h));
            uint8_t* row = target.pixels + static_cast<ptrdiff_t>(area.y + y) * target.pitch;
            for (int x = tx0; x < tx1; ++x) put(row, area.x + x, target.table[in[sourceOf(x, frame->w, area.w)]]);
        }
        sent.push_back(SDL_Rect{area.x + tx0, area.y + ty0, tx1 - tx0, ty1 - ty0});
    }
    if (whole) sent.assign(1, SDL_Rect{0, 0, w, h});
    sendDirect(*impl.handles.direct, sent);
    for (const SDL_Rect& part : sent) impl.pixelsSent += int64_t{part.w} * part.h;
    shown(impl, frame, nullptr, parts);
}

// A frame is scaled by the graphics card when there is one that OpenGL
// really uses; the answer holds for the whole run.
bool useGraphicsCard(GameWindow::Impl& impl) {
    enum class Answer { Unknown, Card, Processor };
    static Answer answer = Answer::Unknown;
    POMLETS_LOCAL_NOT_RESTORED(answer, "a fact of the machine, asked once");
    if (answer == Answer::Processor) return false;
    if (answer == Answer::Unknown && !graphicsDevicePresent()) {
        answer = Answer::Processor;
        return false;
    }
    // A renderer of the graphics card scales the frame and waits for the
    // vertical retrace.
    impl.handles.renderer.reset(
        SDL_CreateRenderer(impl.window(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!impl.handles.renderer) return false;
    if (answer == Answer::Unknown)
        answer = drawsInSoftware(impl.handles.renderer.get()) ? Answer::Processor : Answer::Card;
    if (answer == Answer::Processor) impl.handles.renderer.reset();
    return answer == Answer::Card;
}

// Whether the frame is black all over: nothing worth putting on the screen.
bool blank(const SDL_Surface* frame) {
    const auto* row = static_cast<const uint8_t*>(frame->pixels);
    const size_t bytes = static_cast<size_t>(frame->w) * frame->format->BytesPerPixel;
    // A row is all zero when its first byte is and every byte equals the next.
    for (int y = 0; y < frame->h; ++y, row += frame->pitch)
        if (bytes > 0 && (row[0] != 0 || std::memcmp(row, row + 1, bytes - 1) != 0)) return false;
    return true;
}

} // namespace

void present(GameWindow& window, SDL_Surface* frame, const Tiles* written) {
    GameWindow::Impl& impl = *window.impl();
    if (!impl.window() || !frame) return;
    if (impl.mapPending) {
        // The window comes on the screen with its first picture (the loading
        // screen), not with the blank frames of the display's set-up, so the
        // player never sees a black window over the desktop meanwhile.
        if (blank(frame)) {
            impl.forgetShown();
            return;
        }
        SDL_ShowWindow(impl.window());
        SDL_RaiseWindow(impl.window());
        impl.mapPending = false;
        impl.forgetShown();
    }
    if (!impl.handles.renderer && !impl.softwarePresent)
        impl.softwarePresent = impl.handles.direct || !useGraphicsCard(impl);
    if (impl.softwarePresent) {
        if (impl.handles.direct)
            presentDirect(impl, frame, written);
        else
            presentToWindowSurface(impl, frame, written);
        return;
    }
    SDL_Renderer* renderer = impl.handles.renderer.get();
    if (!impl.handles.texture || impl.textureWidth != frame->w || impl.textureHeight != frame->h) {
        impl.forgetShown();
        impl.handles.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                                     frame->w, frame->h));
        if (!impl.handles.texture) failed("texture");
        impl.textureWidth = frame->w;
        impl.textureHeight = frame->h;
        // Letterboxing: the frame keeps its aspect, the rest is black.
        if (SDL_RenderSetLogicalSize(renderer, frame->w, frame->h) != 0) failed("logical size");
    }
    // The texture keeps what it was given: only the changed parts go up to
    // the graphics card, and an unchanged frame is not drawn again.
    bool whole = false;
    static thread_local std::vector<SDL_Rect> parts;
    if (!partsToSend(impl, frame, nullptr, written, whole, parts)) return;
    for (const SDL_Rect& part : parts) {
        const auto* pixels = static_cast<const uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(part.y) * frame->pitch +
                             static_cast<ptrdiff_t>(part.x) * frame->format->BytesPerPixel;
        if (SDL_UpdateTexture(impl.handles.texture.get(), &part, pixels, frame->pitch) != 0) failed("upload");
    }
    if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer) != 0) failed("clear");
    if (SDL_RenderCopy(renderer, impl.handles.texture.get(), nullptr, nullptr) != 0) failed("copy");
    SDL_RenderPresent(renderer);
    shown(impl, frame, nullptr, parts);
}

} // namespace pomlets::sdl
