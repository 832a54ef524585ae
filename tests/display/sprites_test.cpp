// Sprites, effects and counters as they land on the back buffer.
#include <gtest/gtest.h>

#include <QComboBox>

#include "common/brains.h"
#include "display/game_window.h"
#include "display/sprites.h"
#include "engine/effects.h"
#include "engine/messages.h"
#include "frontend/fmain.h"
#include "support/platform_port.h"

namespace pomlets {
namespace {

// Checks where the drawing routines put pieces, the row pointer, explosions, zaps, message glyphs,
// frogs and text on a 1024 × 768 back buffer that each test starts black. Pictures are solid
// colour fills made by solid(), and expectRect samples the corners, the centre and the pixels just
// outside a rectangle, so a placement off by one pixel fails. Text is checked through the list of
// drawn texts that the back buffer records, plus a pixel count to show it was really drawn. The
// last test shows that with the display released no routine draws anything.
constexpr uint32_t black = 0x000000;
constexpr uint32_t green = 0x00FF00;

// Fills a width × height surface with one colour given as 0xBBGGRR and makes white its source
// colour key, so white parts are not blitted; 0xFF0000 therefore reads back from at() as 0x0000FF.
SurfaceRef solid(int width, int height, int32_t bgr) {
    auto s = std::make_shared<DirectDrawSurface7>(width, height);
    s->BltColorFill(RECT{}, bgr);
    s->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0xFFFFFF, 0xFFFFFF});
    return s;
}

class SpriteTest : public ::testing::Test {
protected:
    // Each test gets a fresh display object and a black back buffer; the last test resets ddraw to
    // stand for a released display.
    void SetUp() override {
        ddraw = std::make_shared<DirectDraw7>();
        backBuffer = std::make_shared<DirectDrawSurface7>(1024, 768);
        backBuffer->BltColorFill(RECT{}, 0);
    }
    uint32_t at(int x, int y) const { return pixelRGB(*backBuffer, x, y); }
    // The rectangle (right and bottom exclusive) is filled with colour and
    // its surroundings are untouched.
    void expectRect(int left, int top, int right, int bottom, uint32_t colour) {
        SCOPED_TRACE(::testing::Message() << "(" << left << ", " << top << ") - (" << right << ", " << bottom << ")");
        EXPECT_EQ(at(left, top), colour);
        EXPECT_EQ(at(right - 1, top), colour);
        EXPECT_EQ(at(left, bottom - 1), colour);
        EXPECT_EQ(at(right - 1, bottom - 1), colour);
        EXPECT_EQ(at((left + right) / 2, (top + bottom) / 2), colour);
        // Outside pixels are checked only where they lie on the 1024 × 768 buffer, so a rectangle
        // touching an edge skips that side.
        if (left > 0) {
            EXPECT_EQ(at(left - 1, top), black);
        }
        if (top > 0) {
            EXPECT_EQ(at(left, top - 1), black);
        }
        if (right < 1024) {
            EXPECT_EQ(at(right, bottom - 1), black);
        }
        if (bottom < 768) {
            EXPECT_EQ(at(right - 1, bottom), black);
        }
    }
    void clear() { backBuffer->BltColorFill(RECT{}, 0); }
};

// A piece is drawn 90 × 90 at x = 80 + 85 × column and y = given y + 80: column 9 at 520 gives
// (845, 600), and column 0 at 10 gives (80, 90).
TEST_F(SpriteTest, PieceIconsLandOnTheirFieldPositions) {
    pieceDefs[3].surface = solid(90, 90, 0x00FF00);
    drawPieceIcon(3, 9, 520);
    expectRect(845, 600, 935, 690, green);
    clear();
    drawPieceIcon(3, 0, 10);
    expectRect(80, 90, 170, 180, green);
}

TEST_F(SpriteTest, APieceIsDrawnWithItsSlotsPictureKeyedOnWhite) {
    // The left half white: transparent.
    auto picture = solid(90, 90, 0x00FF00);
    picture->BltColorFill(RECT{0, 0, 45, 90}, 0xFFFFFF);
    pieceDefs[19].surface = picture;
    backBuffer->BltColorFill(RECT{}, 0xFF0000);  // a blue background
    // Column 2 at 265 puts the picture at (250, 345); the two sampled points lie in its white left
    // half and its green right half.
    drawPieceIcon(19, 2, 265);
    EXPECT_EQ(at(250 + 10, 345 + 10), 0x0000FFu);  // the background shows through
    EXPECT_EQ(at(250 + 60, 345 + 10), green);
    // Slot 20 throws RuntimeError instead of drawing.
    EXPECT_THROW(drawPieceIcon(20, 0, 0), RuntimeError);
}

TEST_F(SpriteTest, APictureNotWhollyOnTheBackBufferIsNotDrawn) {
    pieceDefs[0].surface = solid(90, 90, 0x00FF00);
    // -81 + 80 puts the top at -1; column 11 puts the left edge at 1015 and the right edge at
    // 1105, past 1024.
    drawPieceIcon(0, 0, -81);  // top edge above the screen
    drawPieceIcon(0, 11, 0);   // right edge beyond it
    for (int x = 0; x < 1024; x += 7)
        for (int y = 0; y < 768; y += 7) ASSERT_EQ(at(x, y), black) << x << ", " << y;
}

TEST_F(SpriteTest, TheRowPointerStandsBesideThePointedRow) {
    pointerImage = solid(70, 45, 0x00FF00);
    // At the starting row the 70 × 45 pointer stands at (10, 620); row 6 is 6 × 85 = 510 higher,
    // at 110.
    drawRowPointer();
    expectRect(10, 620, 80, 665, green);
    clear();
    currentRow = 6;
    drawRowPointer();
    expectRect(10, 110, 80, 155, green);
}

TEST_F(SpriteTest, ExplosionsAreSquaresOfTheirSizeCentredOnTheirPosition) {
    explosionImage = solid(300, 300, 0x00FF00);
    // A new explosion starts 10 wide; both it and the resized one centre on 100 + 190 = 290 on
    // each axis, so size 260 spans 160 to 420.
    addExplosion(100, 100, true);
    drawExplosion(0);
    expectRect(285, 285, 295, 295, green);
    clear();
    explosions[0].size = 260;
    drawExplosion(0);
    expectRect(160, 160, 420, 420, green);
    // Only index 0 exists, so index 1 throws.
    EXPECT_THROW(drawExplosion(1), RuntimeError);
}

TEST_F(SpriteTest, ZapsAreBandsOfTheirThicknessRoundedDown) {
    zapHImage = solid(80, 80, 0x00FF00);
    zapVImage = solid(80, 80, 0xFF0000);
    // A horizontal zap at (200, 300) is a band 85 long from x 185, its thickness of 5 drawn as 4
    // rows centred on y 340.
    addZap(200, 300, true);
    drawZap(0);
    expectRect(185, 338, 270, 342, green);  // 5 thick draws 4
    clear();
    zaps[0].horizontal = false;
    zaps[0].thickness = 55;
    // The vertical band uses zapVImage, blue when read back: 54 wide, centred on x 240, running
    // from y 300 down to 395.
    drawZap(0);
    expectRect(213, 300, 267, 395, 0x0000FF);  // 55 thick draws 54
}

TEST_F(SpriteTest, TheInventoryBarShowsItemsOnlyInFreestyle) {
    // Index 0 is Freestyle and index 1 is Arcade.
    fMain().tMode->clear();
    fMain().tMode->addItem("Freestyle");
    fMain().tMode->addItem("Arcade");
    fMain().tMode->setCurrentIndex(0);
    // The font and colour that the display set-up gives the back buffer.
    backBuffer->SetFont(StdFont{"Times New Roman", 12, false, false});
    backBuffer->SetForeColor(0xFFFFFF);
    backBuffer->SetFontTransparency(true);
    items = {2, 0, 1, 0, 0, 0};
    credits = 12;
    musicNotes = 3;
    // The first four item counts sit 100 apart from x 300, then credits at 795 and music notes at
    // 895, all at y 33, each written as " x " and the number.
    drawInventoryBar();
    using T = DrawnText;
    const std::vector<T> freestyle = {{300, 33, " x 2"}, {400, 33, " x 0"}, {500, 33, " x 1"},
                                      {600, 33, " x 0"}, {795, 33, " x 12"}, {895, 33, " x 3"}};
    ASSERT_EQ(drawnTexts(*backBuffer).size(), freestyle.size());
    for (size_t i = 0; i < freestyle.size(); ++i) {
        EXPECT_EQ(drawnTexts(*backBuffer)[i].x, freestyle[i].x);
        EXPECT_EQ(drawnTexts(*backBuffer)[i].y, freestyle[i].y);
        EXPECT_EQ(drawnTexts(*backBuffer)[i].text, freestyle[i].text);
    }
    // Counts non-black pixels in a 40 × 20 area under the first text.
    int lit = 0;  // the text is really drawn
    for (int x = 300; x < 340; ++x)
        for (int y = 33; y < 53; ++y) lit += at(x, y) != black;
    EXPECT_GT(lit, 10);

    clearDrawnTexts(*backBuffer);
    // In Arcade only credits and music notes are written, and a negative credit count is written
    // as it stands.
    fMain().tMode->setCurrentIndex(1);
    credits = -1;
    drawInventoryBar();
    ASSERT_EQ(drawnTexts(*backBuffer).size(), 2u);
    EXPECT_EQ(drawnTexts(*backBuffer)[0].text, " x -1");
    EXPECT_EQ(drawnTexts(*backBuffer)[1].x, 895);
    releaseFMain();
}

TEST_F(SpriteTest, PopupsShowTheirSignedPointsAboveTheirPosition) {
    // Popups are drawn at their position plus 190 on each axis: (100, -175) gives (290, 15) and
    // (0, 0) gives y 190.
    addPointPopup(100, -175, 100);
    addPointPopup(0, 0, -40);
    updatePointPopups();
    ASSERT_EQ(drawnTexts(*backBuffer).size(), 2u);
    EXPECT_EQ(drawnTexts(*backBuffer)[0].x, 290);
    EXPECT_EQ(drawnTexts(*backBuffer)[0].y, 15);
    // A positive count gets a leading space where a negative one has its minus sign.
    EXPECT_EQ(drawnTexts(*backBuffer)[0].text, " 100");
    EXPECT_EQ(drawnTexts(*backBuffer)[1].text, "-40");
    EXPECT_EQ(drawnTexts(*backBuffer)[1].y, 190);
}

TEST_F(SpriteTest, MessageGlyphsAndFrogsAreBlittedWhereTheyStand) {
    glyphSurfaces[0] = solid(50, 50, 0x00FF00);
    showMessage("A");
    // With x set to 514 the 50 × 50 glyph lands with its left edge at 500 and its top at 365.
    messageGlyphs[0].x = 514;
    drawMessage();
    expectRect(500, 365, 550, 415, green);
    clear();
    frogFrames[2] = solid(100, 100, 0x00FF00);
    frogUntil = 0;
    frogs.assign(1, Frog{2, 300, 200, 5, 0, 7});
    lastFrog = 0;
    // A full list adds no frog; this one is drawn where it stood before its move.
    frogs.resize(20, Frog{1, 5000, 0, 5, 0, 7});
    // Twenty frogs with lastFrog at 19 fill the list; the padding frogs stand at x 5000, off the
    // buffer.
    lastFrog = 19;
    updateFrogs();
    expectRect(300, 200, 400, 300, green);
    // The frog is drawn at (300, 200) and only then moved, 7 left and 7 down.
    EXPECT_EQ(frogs[0].x, 293);
    EXPECT_EQ(frogs[0].y, 207);
}

TEST_F(SpriteTest, NothingIsDrawnOnAReleasedDisplay) {
    pieceDefs[0].surface = solid(90, 90, 0x00FF00);
    pointerImage = solid(70, 45, 0x00FF00);
    explosionImage = solid(300, 300, 0x00FF00);
    addExplosion(100, 100, true);
    addPointPopup(0, 0, 5);
    // Without the display object displayUp() is false, and each call below must return without
    // drawing or recording text.
    ddraw.reset();  // what the tear-down leaves
    EXPECT_FALSE(displayUp());
    drawPieceIcon(0, 0, 10);
    drawRowPointer();
    drawExplosion(0);
    drawInventoryBar();
    updatePointPopups();
    EXPECT_TRUE(drawnTexts(*backBuffer).empty());
    for (int x = 0; x < 1024; x += 5)
        for (int y = 0; y < 768; y += 5) ASSERT_EQ(at(x, y), black) << x << ", " << y;
}

} // namespace
} // namespace pomlets
