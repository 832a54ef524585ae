// The game window: keyboard table and state from key events, key-down
// delivery (nested too), focus and minimise turning the display lost, closing.
#include <SDL.h>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/directx.h"
#include "platform/runtime.h"
#include "platform/sdl_internal.h"
#include "platform/win32.h"
#include "support/platform_port.h"

namespace pomlets {
namespace {

// Each test gets a captioned, shown window and starts and ends with an all-zero shared keyboard
// state, so keys held in one test never count in the next.
class GameWindowTest : public ::testing::Test {
protected:
    GameWindow window;

    // Showing the window can queue events of its own; they are drained before the state is cleared
    // so they cannot act on the first key a test injects.
    void SetUp() override {
        window.setCaption("Click to resume play");
        window.show();
        processPendingEvents();  // whatever the window system queued for showing it
        keyboardState().fill(0);
    }
    // Events a test queued but never processed are drained while this window still exists, and the
    // state is cleared again so no key stays down afterwards.
    void TearDown() override {
        processPendingEvents();
        keyboardState().fill(0);
    }
    // The event is addressed by this window's ID and only queued; it acts on the window only at
    // the next processPendingEvents.
    void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = SDL_GetWindowID(window.impl()->window());
        SDL_PushEvent(&e);
    }
};

// The keys the game reads must give the codes it compares: Escape is 1, the digits 1 to 4 are 2 to
// 5, P is 25, N is 49, and the arrows are 200, 203, 205 and 208. The dik constants must agree with
// the table.
TEST(KeyTableTest, GameKeysHaveTheirDirectInputCodes) {
    const struct { SDL_Scancode key; int code; } keys[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4},
        {SDL_SCANCODE_4, 5}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},
    };
    for (const auto& k : keys) EXPECT_EQ(directInputCode(k.key), k.code) << SDL_GetScancodeName(k.key);
    EXPECT_EQ(dik::ESCAPE, 1);
    EXPECT_EQ(dik::K1, 2);
    EXPECT_EQ(dik::K4, 5);
    EXPECT_EQ(dik::P, 25);
    EXPECT_EQ(dik::N, 49);
}

// A code of 0 means the scancode is unmapped. Every other code may belong to one scancode only, or
// a key would read as another.
TEST(KeyTableTest, TheRestOfTheKeyboardIsMappedOnceEach) {
    const struct { SDL_Scancode key; int code; } keys[] = {
        {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36},
    };
    for (const auto& k : keys) EXPECT_EQ(directInputCode(k.key), k.code) << SDL_GetScancodeName(k.key);
    // Counts one slot per possible code: a second scancode giving the same code raises its count
    // to 2 and fails the check at that code.
    std::vector<int> seen(256, 0);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (const int code = directInputCode(sc)) {
            EXPECT_EQ(++seen[static_cast<size_t>(code)], 1) << code;
        }
    // The unknown scancode must give 0, the value the loop above skips as unmapped.
    EXPECT_EQ(directInputCode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST_F(GameWindowTest, KeyEventsFillTheKeyboardStateAndReachTheHandler) {
    int keyDowns = 0;
    window.onKeyDown = [&] { ++keyDowns; };
    // The device is set up in the order the game uses: create, data format, cooperative level on
    // the window, acquire. Reading an unacquired keyboard raises, as a later test shows.
    DirectInput input;
    auto keyboard = input.CreateDevice("GUID_SysKeyboard");
    keyboard->SetCommonDataFormat(DIFORMAT_KEYBOARD);
    keyboard->SetCooperativeLevel(&window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    keyboard->Acquire();
    DIKEYBOARDSTATE state{};

    for (int code : {dik::ESCAPE, dik::K1, dik::K2, dik::K3, dik::K4, dik::P, dik::N, dik::UP, dik::LEFT,
                     dik::RIGHT, dik::DOWN}) {
        // injectKey only queues the event, so the state read next must still show the key up.
        injectKey(code, true);
        keyboard->GetDeviceStateKeyboard(state);
        EXPECT_EQ(state[static_cast<size_t>(code)], 0) << "not before the event is processed";
        processPendingEvents();
        keyboard->GetDeviceStateKeyboard(state);
        EXPECT_NE(state[static_cast<size_t>(code)], 0) << code;
        injectKey(code, false);
        processPendingEvents();
        keyboard->GetDeviceStateKeyboard(state);
        EXPECT_EQ(state[static_cast<size_t>(code)], 0) << code;
    }
    // One call per key-down for the 11 keys; the key-ups call no handler.
    EXPECT_EQ(keyDowns, 11);

    // A held key repeats: every key-down reaches the handler.
    for (int i = 0; i < 3; ++i) injectKey(dik::UP, true);
    // Three downs with no up between them are three more calls: 11 + 3 = 14, and the key still
    // reads as down.
    processPendingEvents();
    EXPECT_EQ(keyDowns, 14);
    EXPECT_NE(keyboardState()[dik::UP], 0);
}

// Trace: the first P down calls the handler with P down, so it records P, sets paused and queues
// an up and a down. The nested processing applies the up, then the down calls the handler again
// with P down and paused set, so it records P and clears paused, which ends the loop. The result
// is two entries, both P.
TEST_F(GameWindowTest, AKeyDownHandlerMayProcessEventsAgain) {
    // As the pause loop does: the handler of P waits inside for the next P.
    std::vector<int> seen;
    bool paused = false;
    window.onKeyDown = [&] {
        // The handler reads the shared state, so the state must already hold the key before the
        // handler runs.
        const bool p = keyboardState()[dik::P] != 0;
        seen.push_back(p ? dik::P : 0);
        if (!p) return;
        if (paused) {
            paused = false;
            return;
        }
        paused = true;
        // The up comes first so that P drops and rises again, as pressing it a second time would.
        injectKey(dik::P, false);
        injectKey(dik::P, true);
        // Capped at 10 passes so the test still ends if the nested key-down is never delivered.
        for (int pass = 0; pass < 10 && paused; ++pass) processPendingEvents();
    };
    injectKey(dik::P, true);
    processPendingEvents();
    EXPECT_FALSE(paused);
    EXPECT_EQ(seen, (std::vector<int>{dik::P, dik::P}));
}

// Three failures: a keyboard that was never acquired, a keyboard read from a device set up as a
// mouse, and a device name that is not known, which fails as soon as it is created.
TEST_F(GameWindowTest, UnacquiredOrWrongDeviceRaises) {
    DirectInput input;
    auto keyboard = input.CreateDevice("GUID_SysKeyboard");
    auto mouse = input.CreateDevice("GUID_SysMouse");
    mouse->SetCommonDataFormat(DIFORMAT_MOUSE);
    mouse->Acquire();
    EXPECT_TRUE(mouse->acquired());
    DIKEYBOARDSTATE state{};
    EXPECT_THROW(keyboard->GetDeviceStateKeyboard(state), RuntimeError);
    EXPECT_THROW(mouse->GetDeviceStateKeyboard(state), RuntimeError);
    EXPECT_THROW(input.CreateDevice("GUID_Joystick"), RuntimeError);
}

TEST_F(GameWindowTest, LosingTheFocusLosesTheDisplayUntilItComesBack) {
    DirectDraw7 ddraw;
    ddraw.SetCooperativeLevel(&window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX);
    ddraw.SetDisplayMode(1024, 768, 16, 0, 0);
    // TestCooperativeLevel is non-zero while the display counts as lost; a window that never had
    // focus has lost nothing.
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);  // never had the focus: nothing is lost
    simulateFocus(window, true);
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);
    simulateFocus(window, false);
    EXPECT_NE(ddraw.TestCooperativeLevel(), 0);
    simulateFocus(window, true);
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);
    simulateMinimised(window, true);
    EXPECT_NE(ddraw.TestCooperativeLevel(), 0);
    simulateMinimised(window, false);
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);
    // After the simulated sequence the surfaces are restored before the same checks run on real
    // window events.
    ddraw.RestoreAllSurfaces();

    // The same from the window system's own events.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Pushed events change focus and the lost state only once they are processed.
    processPendingEvents();
    EXPECT_FALSE(window.hasFocus());
    EXPECT_NE(ddraw.TestCooperativeLevel(), 0);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    processPendingEvents();
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    processPendingEvents();
    EXPECT_TRUE(window.isMinimised());
    EXPECT_NE(ddraw.TestCooperativeLevel(), 0);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    processPendingEvents();
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);

    // Minimising to get out of the way counts as lost until restored.
    minimise(window);
    // minimise counts as lost until restore, exactly as a minimise event does.
    EXPECT_NE(ddraw.TestCooperativeLevel(), 0);
    window.restore();
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);
}

// The handler is asked at each close request. When it returns false the window stays shown; when
// it returns true the window is hidden.
TEST_F(GameWindowTest, CloseRequestsAskTheWindow) {
    bool allow = false;
    int asked = 0;
    window.onCloseRequest = [&] {
        ++asked;
        return allow;
    };
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    processPendingEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(isShown(window));
    allow = true;
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    processPendingEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(isShown(window));
}

// The handler deletes the window that is handling the event. processPendingEvents must not touch
// the window after the handler returns, and the test passes if it does not crash.
TEST(GameWindowCloseTest, AHandlerMayDestroyTheWindow) {
    auto owned = std::make_unique<GameWindow>();
    owned->show();
    // The ID is read while the window exists, because the handler frees it before the event has
    // been fully handled.
    const Uint32 id = SDL_GetWindowID(owned->impl()->window());
    bool asked = false;
    owned->onCloseRequest = [&] {
        asked = true;
        owned.reset();  // as unloading the form does
        return true;
    };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = id;
    SDL_PushEvent(&e);
    processPendingEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(owned);
}

// Hiding clears hadFocus. destroyWindow removes the native window, and a later show creates it
// again.
TEST_F(GameWindowTest, ShowHideAndDestroy) {
    EXPECT_TRUE(window.exists());
    EXPECT_TRUE(isShown(window));
    EXPECT_EQ(window.caption(), "Click to resume play");
    simulateFocus(window, true);
    window.hide();
    EXPECT_FALSE(isShown(window));
    EXPECT_FALSE(window.hadFocus());
    window.destroyWindow();
    EXPECT_FALSE(window.exists());
    window.show();
    EXPECT_TRUE(window.exists());
}

// Full screen without a window raises, so the display mode cannot be set either, and a display
// that was never held reports nothing lost.
TEST(DisplayTest, FullScreenNeedsAWindow) {
    DirectDraw7 ddraw;
    EXPECT_THROW(ddraw.SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), RuntimeError);
    EXPECT_THROW(ddraw.SetDisplayMode(1024, 768, 16, 0, 0), RuntimeError);
    EXPECT_EQ(ddraw.TestCooperativeLevel(), 0);
}

// Two full rounds of setup, one flipped frame and teardown on the same window; the second round
// must be able to hold the display again.
TEST(DisplayTest, SecondGameSetsUpAgain) {
    GameWindow window;
    for (int game = 0; game < 2; ++game) {
        DirectX7 dx;
        auto ddraw = dx.DirectDrawCreate("");
        window.show();
        ddraw->SetCooperativeLevel(&window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX);
        ddraw->SetDisplayMode(1024, 768, 16, 0, 0);
        DDSURFACEDESC2 desc;
        desc.caps.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        auto primary = ddraw->CreateSurface(desc);
        // Filling the back buffer green and flipping gives each round one frame to present.
        primary->GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER})->BltColorFill(RECT{}, 0x00FF00);
        primary->Flip(nullptr, DDFLIP_WAIT);
        ddraw->RestoreDisplayMode();
        ddraw->SetCooperativeLevel(&window, DDSCL_NORMAL);
        window.hide();
    }
    // At least one frame per round.
    EXPECT_GE(framesPresented(window), 2);
}

// A frame reaches the window widened to 8 bits a channel (white stays white)
// and scaled to fit: nearest source pixel, aspect kept, black bars.
TEST(DisplayTest, FramesAreScaledIntoTheWindow) {
    // A 1024 x 768 frame in 5-6-5 format, filled with a pattern that gives neighbouring pixels
    // different values, so taking the wrong source pixel changes the result.
    const auto frame = sdl::newSurface565(1024, 768);
    for (int y = 0; y < frame->h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < frame->w; ++x) row[x] = static_cast<uint16_t>(x * 40503u + y * 2654435u + (x ^ y));
    }
    // The top-left pixel is set to full white for the check at the end of each case.
    reinterpret_cast<uint16_t*>(frame->pixels)[0] = 0xFFFF;
    // Widens each channel by repeating its top bits in the new low bits. Red 31 becomes (31 << 3)
    // | (31 >> 2) = 248 | 7 = 255, and green 63 becomes 252 | 3 = 255, so white maps to 255, 255,
    // 255.
    auto expanded = [](uint16_t p) {
        const uint32_t r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
        return std::array<uint8_t, 3>{static_cast<uint8_t>((r << 3) | (r >> 2)),
                                      static_cast<uint8_t>((g << 2) | (g >> 4)),
                                      static_cast<uint8_t>((b << 3) | (b >> 2))};
    };
    // The area keeps 4:3. For 1280 x 1024 the width limits it: 1280 * 3 / 4 = 960 high, with (1024
    // - 960) / 2 = 32 rows of bars on each side. For 1600 x 900 the height limits it: 900 * 4 / 3
    // = 1200 wide, with bars of 200 columns.
    const struct { int width, height, areaX, areaY, areaW, areaH; } cases[] = {
        {1024, 768, 0, 0, 1024, 768},    // the frame as it is
        {1280, 1024, 0, 32, 1280, 960},  // bars above and below
        {1600, 900, 200, 0, 1200, 900},  // bars beside
        {800, 600, 0, 0, 800, 600},      // smaller than the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        GameWindow window;
        window.create();
        SDL_SetWindowSize(window.impl()->window(), c.width, c.height);
        sdl::present(window, frame.get());
        SDL_Surface* shown = SDL_GetWindowSurface(window.impl()->window());
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->w, c.width);
        ASSERT_EQ(shown->h, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const Uint32 pixel = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(shown->pixels) +
                                                                     y * shown->pitch)[x];
                std::array<uint8_t, 3> seen{};
                SDL_GetRGB(pixel, shown->format, &seen[0], &seen[1], &seen[2]);
                std::array<uint8_t, 3> expected{};
                const int ax = x - c.areaX, ay = y - c.areaY;
                // Outside the area the expected colour stays all zero, the black of the bars.
                if (ax >= 0 && ay >= 0 && ax < c.areaW && ay < c.areaH) {
                    // The source pixel is the one under the centre of the window pixel. For an
                    // area 1280 wide: ax 1 gives 3 * 1024 / 2560 = 1, and ax 4 gives 9 * 1024 /
                    // 2560 = 3. For 800 wide, ax 2 gives 5120 / 1600 = 3.
                    const int sx = (2 * ax + 1) * 1024 / (2 * c.areaW), sy = (2 * ay + 1) * 768 / (2 * c.areaH);
                    expected = expanded(reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(frame->pixels) +
                                                                          sy * frame->pitch)[sx]);
                }
                // Mismatches are counted and not reported one by one, which keeps a failing case
                // to a single message.
                wrong += seen != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Only when there are no bars does window pixel 0, 0 come from the white source pixel.
        if (c.areaX == 0 && c.areaY == 0) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[0], shown->format, &r, &g, &b);
            EXPECT_EQ(r + g + b, 3 * 255) << "white stays white";
        }
        // Each case uses a new window, so one present is exactly one frame.
        EXPECT_EQ(framesPresented(window), 1);
    }
}


// A present sends only what differs from the frame the window shows. Frames
// with changes of every shape and place (single pixels at the edges, runs
// across many columns, whole rows, nothing at all) are shown in one window
// partly and in another one whole: both windows hold the same pixels after
// every frame, at the frame's own size, scaled up by the fixed 4 to 5 step,
// at other scales up and down, and with bars beside.
TEST(DisplayTest, APartialPresentShowsWhatAWholePresentShows) {
    // The sizes include the frame's own size, sizes that scale it up and down, bars beside it, and
    // uneven sizes.
    const struct { int width, height; } sizes[] = {{1280, 1024}, {1024, 768}, {1600, 900}, {800, 600}, {1111, 1234},
                                                   {333, 250}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        GameWindow partly, whole;
        for (GameWindow* w : {&partly, &whole}) {
            w->create();
            SDL_SetWindowSize(w->impl()->window(), size.width, size.height);
        }
        const auto frame = sdl::newSurface565(1024, 768);
        auto put = [&](int x, int y, uint16_t value) {
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch)[x] = value;
        };
        // A fixed-seed generator makes every run draw the same changes; next(n) uses the higher
        // bits of the state, reduced mod n.
        uint32_t state = 12345;
        auto next = [&](uint32_t n) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % n;
        };
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) put(x, y, static_cast<uint16_t>(x * 31 + y * 977));
        int presented = 0;
        for (int step = 0; step < 40; ++step) {
            // Kinds cycle 0 to 4, so each of the 40 steps repeats 8 times; kind 3 leaves the frame
            // as it was.
            const int kind = step % 5;
            if (kind == 0) {  // single pixels, the corners among them
                for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}})
                    put(x, y, static_cast<uint16_t>(next(65536)));
                for (int i = 0; i < 20; ++i) put(static_cast<int>(next(1024)), static_cast<int>(next(768)), 0xFFFF);
            } else if (kind == 1) {  // a few sprites moving
                for (int i = 0; i < 6; ++i) {
                    const int x0 = static_cast<int>(next(1024 - 90)), y0 = static_cast<int>(next(768 - 90));
                    for (int y = y0; y < y0 + 90; ++y)
                        for (int x = x0; x < x0 + 90; ++x) put(x, y, static_cast<uint16_t>(x ^ (y * 3) ^ step));
                }
            } else if (kind == 2) {  // a banner across the whole width
                const int y0 = static_cast<int>(next(700));
                for (int y = y0; y < y0 + 40; ++y)
                    for (int x = 0; x < 1024; ++x) put(x, y, static_cast<uint16_t>(next(65536)));
            } else if (kind == 3) {
                // nothing changes
            } else {  // most of the frame
                for (int y = 0; y < 768; ++y)
                    for (int x = 0; x < 1024; ++x)
                        if (next(4) != 0) put(x, y, static_cast<uint16_t>(next(65536)));
            }
            const int before = framesPresented(partly);
            sdl::present(partly, frame.get());
            // A partial present counts a frame only when some pixel differs from what is shown.
            EXPECT_EQ(framesPresented(partly) - before, kind == 3 ? 0 : 1) << "step " << step;
            presented += framesPresented(partly) - before;
            // The window that forgets what it shows is the whole-frame reference the partial
            // window is compared with.
            whole.impl()->forgetShown();  // sent whole
            sdl::present(whole, frame.get());
            // ASSERT stops at the first step that differs, so one fault does not repeat through
            // every later step.
            ASSERT_EQ(shownPixels(partly), shownPixels(whole)) << "step " << step;
        }
        // 40 steps less the 8 unchanged ones leaves 32 frames presented.
        EXPECT_EQ(presented, 32);
        // With the random changes at one step in five, the partial window must send under half of
        // what the whole window sends.
        EXPECT_LT(pixelsSent(partly), pixelsSent(whole) / 2) << "only what changed was sent";
    }
}

// The primary surface of a display held full screen in the shown window.
SurfaceRef fullScreenOn(GameWindow& window, DirectDraw7& ddraw) {
    // Order kept from the game: show the window, take it full screen, set the mode, then create
    // the flipping primary; the back buffer is its attached surface.
    window.show();
    ddraw.SetCooperativeLevel(&window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX);
    ddraw.SetDisplayMode(1024, 768, 16, 0, 0);
    DDSURFACEDESC2 desc;
    desc.caps.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    return ddraw.CreateSurface(desc);
}

// Tiles that the back buffer's drawing did not touch since its last present,
// or drew again just as they were, are not compared; the others are, so
// drawing the same picture again presents nothing, and a changed pixel in
// them is presented.
TEST(DisplayTest, FlipPresentsWhatTheDrawingChanged) {
    GameWindow window;
    DirectDraw7 ddraw;
    const SurfaceRef primary = fullScreenOn(window, ddraw);
    const SurfaceRef back = primary->GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER});
    DDSURFACEDESC2 pictureDesc;
    pictureDesc.flags = DDSD_WIDTH | DDSD_HEIGHT;
    pictureDesc.width = 40;
    pictureDesc.height = 30;
    pictureDesc.caps.caps = DDSCAPS_OFFSCREENPLAIN;
    const SurfaceRef picture = ddraw.CreateSurface(pictureDesc);
    // A small blue picture with a white spot, so the stretched copy has detail that moves with it.
    picture->BltColorFill(RECT{}, 0x3366FF);
    picture->BltColorFill(RECT{3, 4, 5, 6}, 0xFFFFFF);

    // Each call redraws the whole back buffer: clear it, a green bar, a text, and the picture
    // stretched from 40 x 30 to 80 x 60 at spriteX. Then it flips.
    auto draw = [&](int spriteX) {
        back->BltColorFill(RECT{}, 0);
        back->BltColorFill(RECT{0, 700, 512, 768}, 0x00FF00);
        back->DrawText(10, 20, "Paused...  Press the P key to resume.", false);
        back->Blt(RECT{spriteX, 300, spriteX + 80, 360}, picture, RECT{0, 0, 40, 30}, 0);
        primary->Flip(nullptr, DDFLIP_WAIT);
    };
    draw(100);
    const int first = framesPresented(window);
    EXPECT_EQ(first, 1);
    const int64_t compared = pixelsCompared(window);
    // Five redraws of the same picture present nothing and compare no pixels, because tiles drawn
    // again exactly as they were are skipped.
    for (int i = 0; i < 5; ++i) draw(100);
    EXPECT_EQ(framesPresented(window), first) << "the same picture again";
    EXPECT_EQ(pixelsCompared(window), compared) << "drawn again the same, nothing needs comparing";
    // Moving the picture one pixel changes tiles, so they are compared and one more frame is
    // presented.
    draw(101);
    EXPECT_EQ(framesPresented(window), first + 1) << "a sprite one pixel on";
    EXPECT_GT(pixelsCompared(window), compared);
    // The fill colour passes through 16 bits: 0xFF stays 0xFF, 0x66 comes back as 0x65 and 0x33 as
    // 0x31.
    EXPECT_EQ(pixelRGB(*back, 180, 300), 0xFF6531u);  // &H3366FF in 16 bits
    // The window shows the frame at its own 1024-wide size, so window pixel 180, 300 sits at index
    // 300 * 1024 + 180.
    EXPECT_EQ(shownPixels(window)[static_cast<size_t>(300 * 1024 + 180)], pixelRGB(*back, 180, 300));
    draw(101);
    EXPECT_EQ(framesPresented(window), first + 1);

    // After the display is restored, and after the window system exposed the
    // window, the unchanged picture is presented again, once.
    ddraw.RestoreAllSurfaces();
    // After a restore the next flip presents even though the picture is unchanged.
    draw(101);
    EXPECT_EQ(framesPresented(window), first + 2);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(window.impl()->window());
    // The exposed event makes the next flip present once; the flip after it presents nothing.
    SDL_PushEvent(&e);
    processPendingEvents();
    draw(101);
    draw(101);
    EXPECT_EQ(framesPresented(window), first + 3);
    ddraw.RestoreDisplayMode();
}

// A frame drawn as a game draws one: the background copied whole from a
// picture composed once, pieces over it (keyed, side by side in one tile,
// one stretched), a box filled, a text and a settled text. Drawn again as it
// stands, it writes no pixel and presents nothing; moved, it writes only
// around what moved, and its pixels are those of the same frame drawn on a
// surface of its own.
TEST(DisplayTest, AFrameDrawnAgainAsItStandsWritesNothing) {
    GameWindow window;
    DirectDraw7 ddraw;
    const SurfaceRef primary = fullScreenOn(window, ddraw);
    const SurfaceRef back = primary->GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER});
    // Each picture is a colour with a white block in it, and white is the source key, so keyed
    // blits leave the white block out.
    auto picture = [&](int width, int height, int32_t colour) {
        DDSURFACEDESC2 desc;
        desc.flags = DDSD_WIDTH | DDSD_HEIGHT;
        desc.width = width;
        desc.height = height;
        desc.caps.caps = DDSCAPS_OFFSCREENPLAIN;
        const SurfaceRef p = ddraw.CreateSurface(desc);
        p->BltColorFill(RECT{}, colour);
        p->BltColorFill(RECT{2, 3, width / 2, height / 2}, 0xFFFFFF);
        p->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0xFFFFFF, 0xFFFFFF});
        return p;
    };
    const SurfaceRef plate = picture(50, 35, 0x204060), overlay = picture(1024, 768, 0x808000);
    // The overlay's middle becomes white, so the keyed copy below lays only its border over the
    // plate.
    overlay->BltColorFill(RECT{100, 100, 900, 700}, 0xFFFFFF);
    const SurfaceRef piece = picture(45, 43, 0x3366FF), other = picture(45, 43, 0x00CC33);
    // The background is composed once on a separate surface: black, the plate stretched, then the
    // keyed overlay. Each frame copies it whole.
    const SurfaceRef cache = std::make_shared<DirectDrawSurface7>(1024, 768);
    cache->BltColorFill(RECT{}, 0);
    cache->Blt(RECT{81, 80, 934, 690}, plate, RECT{0, 0, 50, 35}, DDBLT_WAIT);
    cache->Blt(RECT{}, overlay, RECT{}, DDBLT_KEYSRC | DDBLT_WAIT);

    // The drawing takes the surface as a parameter so the same steps can go to the back buffer or
    // to a fresh reference surface.
    auto draw = [&](DirectDrawSurface7& on, int pieceX) {
        on.Blt(RECT{}, cache, RECT{}, 0);
        on.Blt(RECT{pieceX, 300, pieceX + 45, 343}, piece, RECT{}, DDBLT_KEYSRC);
        on.Blt(RECT{pieceX + 45, 300, pieceX + 90, 343}, other, RECT{}, DDBLT_KEYSRC);
        // A 45 x 43 piece stretched to 90 x 86 under the two pieces drawn side by side.
        on.Blt(RECT{pieceX, 343, pieceX + 90, 429}, piece, RECT{}, DDBLT_KEYSRC);
        on.Blt(RECT{500, 500, 545, 543}, other, RECT{}, 0);
        on.BltColorFill(RECT{20, 700, 300, 720}, 0x0000FF);
        on.DrawText(83, 45, "1234", false);
        on.DrawSettledText(80, 723, "Track One");
    };
    auto drawAndFlip = [&](int pieceX) {
        draw(*back, pieceX);
        primary->Flip(nullptr, DDFLIP_WAIT);
    };
    // Draws the same frame on a new surface and compares every pixel with the back buffer,
    // reporting the first one that differs.
    auto sameAsDrawnAlone = [&](int pieceX) {
        DirectDrawSurface7 alone(1024, 768);
        draw(alone, pieceX);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (pixel565(alone, x, y) != pixel565(*back, x, y))
                    return ::testing::AssertionFailure() << x << ", " << y;
        return ::testing::AssertionSuccess();
    };

    drawAndFlip(200);
    drawAndFlip(200);
    // The counts are taken after the frame has been drawn and flipped twice; three more identical
    // draws must leave both unchanged.
    const int presented = framesPresented(window);
    const int64_t written = sdl::pixelsWritten(*back);
    for (int i = 0; i < 3; ++i) drawAndFlip(200);
    EXPECT_EQ(sdl::pixelsWritten(*back), written) << "drawn again as it stands";
    EXPECT_EQ(framesPresented(window), presented);
    EXPECT_TRUE(sameAsDrawnAlone(200));

    // A one-pixel move, a longer one, then back to the start, each checked against the frame drawn
    // alone.
    for (const int pieceX : {201, 263, 200}) {
        SCOPED_TRACE(pieceX);
        const int64_t before = sdl::pixelsWritten(*back);
        drawAndFlip(pieceX);
        EXPECT_GT(sdl::pixelsWritten(*back), before);
        // Under 1024 * 768 / 20 = 39321 pixels written, a twentieth of the frame.
        EXPECT_LT(sdl::pixelsWritten(*back) - before, 1024 * 768 / 20) << "only around what moved";
        EXPECT_TRUE(sameAsDrawnAlone(pieceX));
    }
}

// In the checking build every present compares each tile taken as unchanged
// with what was presented: pixels written without telling which tiles they
// are in stop the program there.
TEST(DisplayDeathTest, AWriteThatDoesNotTellItsTilesIsCaught) {
#ifndef POMLETS_CHECK_WRITES
    // Without POMLETS_CHECK_WRITES the check does not exist, so there is nothing to test.
    GTEST_SKIP() << "checked in the sanitizer build only";
#else
    // The threadsafe style runs the death statement in a fresh process, so the window system is
    // started anew there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The raw pixels from pixelsUntold are changed without marking their tile. The next flip takes
    // that tile as unchanged, and the checking build must stop with "changed unmarked".
    EXPECT_DEATH(
        {
            GameWindow window;
            DirectDraw7 ddraw;
            const SurfaceRef primary = fullScreenOn(window, ddraw);
            const SurfaceRef back = primary->GetAttachedSurface(DDSCAPS2{DDSCAPS_BACKBUFFER});
            back->BltColorFill(RECT{}, 0x3366FF);
            primary->Flip(nullptr, DDFLIP_WAIT);
            SDL_Surface* pixels = sdl::pixelsUntold(*back);
            static_cast<uint16_t*>(pixels->pixels)[500] = 0x1234;
            primary->Flip(nullptr, DDFLIP_WAIT);
        },
        "changed unmarked");
#endif
}

} // namespace
} // namespace pomlets
