// The box-to-device mapping and back, hit tests and caret placement by the pointer, the caret, the two
// forms of the selection highlight, and drawing into a pixel buffer through a turned instance.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/tests/text_test_support.h"
#include "platform/draw_context.h"
#include "platform/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using text_test::FakeTextPane;
using text_test::Fill;
using text_test::RecordingView;

// The device pixels are the box's own: no turn, no zoom, no offset.
void PlainView(CTextEditor& editor, int32_t right, int32_t bottom) {
    editor.SetView(0, 0, right, bottom, false, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1000, 1000);
    editor.SetViewPlacement(0, 0, 1, 0);
}

struct Transform {
    bool rotated;
    double m1, m2, m3, m4; // x' = m1 x - m3 y, y' = m2 x + m4 y
    double originX, originY, scaleX, scaleY, viewX, viewY, zoom;
    int32_t offset;
    bool exact; // every point comes back exactly
};

void Apply(CTextEditor& editor, const Transform& t) {
    editor.SetView(0, 0, 100, 50, t.rotated, t.originX, t.originY, t.scaleX, t.scaleY, t.m1, t.m2, t.m3, t.m4, 0, 0,
                   800, 600);
    editor.SetViewPlacement(t.viewX, t.viewY, t.zoom, t.offset);
}

TEST(TextMapping, LocalPointsGoToDevicePixelsAndBack) {
    const double turn = std::numbers::pi / 6, c = std::cos(turn), s = std::sin(turn);
    const Transform cases[] = {
        {false, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, true},
        {false, 1, 0, 0, 1, 200, 150, 1, 1, 40, 30, 1, 22, true},
        {true, 0, 1, 1, 0, 200, 150, 1, 1, 0, 0, 1, 22, true}, // a quarter turn
        {false, 1, 0, 0, 1, 120, 80, 2, 3, 10, 5, 1, 22, true},
        {true, c, s, s, c, 150, 100, 1, 1, 0, 0, 2, 22, false},
        {true, c, -s, -s, c, 300, 90, 1.5, 0.75, 20, 10, 1.25, 22, false},
    };
    for (const Transform& t : cases) {
        SCOPED_TRACE(testing::Message() << t.m1 << " " << t.m2 << " " << t.scaleX << " " << t.zoom);
        CTextEditor editor;
        Apply(editor, t);
        for (int32_t x = -20; x <= 100; x += 15)
            for (int32_t y = -10; y <= 50; y += 12) {
                double dx = x, dy = y;
                editor.ToDeviceCoords(&dx, &dy, 1);
                int32_t bx = 0, by = 0;
                editor.ToLocalPoint(int32_t(std::lround(dx)), int32_t(std::lround(dy)), bx, by);
                if (t.exact) {
                    EXPECT_EQ(bx, x);
                    EXPECT_EQ(by, y);
                } else {
                    EXPECT_NEAR(bx, x, 1);
                    EXPECT_NEAR(by, y, 1);
                }
            }
    }

    // The forward mapping by hand: turn, place, zoom, offset.
    CTextEditor editor;
    Apply(editor, cases[4]);
    double x = 10, y = 0;
    editor.ToDeviceCoords(&x, &y, 1);
    EXPECT_NEAR(x, (10 * std::cos(turn) + 150) * 2 + 22, 1e-9);
    EXPECT_NEAR(y, (10 * std::sin(turn) + 100) * 2 + 22, 1e-9);

    // A zero scale maps back to 0; a zero determinant leaves the point unturned.
    editor.SetView(0, 0, 100, 50, true, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 800, 600);
    editor.SetViewPlacement(0, 0, 1, 0);
    int32_t bx = -1, by = -1;
    editor.ToLocalPoint(40, 30, bx, by);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(by, 30);
}

TEST(TextHitTests, TheResizeHandleReachesThreePixelsFromTheCorner) {
    FakeTextPane pane;
    CTextEditor editor;
    PlainView(editor, 100, 50);
    Fill(editor, u"ab", 100, 50);
    editor.SetCaret(0, 1);
    struct Case {
        int32_t x, y;
        int hit;
    };
    const Case cases[] = {{103, 53, 2}, {97, 47, 2}, {100, 50, 2}, {104, 54, 0}, {104, 50, 0},
                          {50, 25, 1},  {0, 0, 1},   {-1, 10, 0},  {100, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int32_t lx = 0, ly = 0;
        EXPECT_EQ(editor.HitTestBox(c.x, c.y, lx, ly), c.hit);
        EXPECT_EQ(lx, c.x);
        EXPECT_EQ(ly, c.y);
        if (c.hit != 1) {
            EXPECT_EQ(editor.PlaceCaretAt(c.x, c.y, lx, ly), c.hit);
            EXPECT_EQ(std::pair(editor.CaretLine(), editor.CaretColumn()), std::pair(0, 1)) << "the caret stays";
        }
    }
}

TEST(TextHitTests, AClickPicksTheLineAndTheColumnNearestTheCharactersMiddle) {
    FakeTextPane pane;
    RecordingView view;
    CTextEditor editor;
    editor.SetViewHost(&view);
    PlainView(editor, 100, 50);
    // Lines "abc|" and "de", 11.5 high from y 2; the first character at x 3 with advance 10.
    Fill(editor, u"abc\rde", 100, 50);
    struct Case {
        int32_t x, y;
        int32_t line, column;
    };
    const Case cases[] = {{11, 5, 0, 0}, {12, 5, 0, 1},  {22, 5, 0, 2}, {40, 5, 0, 3}, // stops at the break
                          {80, 5, 0, 3}, {11, 14, 1, 0}, {40, 20, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int32_t lx = 0, ly = 0;
        EXPECT_EQ(editor.PlaceCaretAt(c.x, c.y, lx, ly), 1);
        EXPECT_EQ(std::pair(editor.CaretLine(), editor.CaretColumn()), std::pair(c.line, c.column));
    }
    EXPECT_FALSE(view.scrolls.empty()) << "the caret is scrolled into view";
    // Below the last line the caret stays where it was.
    editor.SetCaret(0, 2);
    int32_t lx = 0, ly = 0;
    EXPECT_EQ(editor.PlaceCaretAt(30, 45, lx, ly), 1);
    EXPECT_EQ(std::pair(editor.CaretLine(), editor.CaretColumn()), std::pair(0, 2));
}

TEST(TextCaret, AnEmptyTextAndTheLineAfterAFinalBreakPlaceTheCaretByThePanesAlignment) {
    FakeTextPane pane;
    pane.controls.size = 30;
    pane.controls.lineSpacing = 4;
    struct Case {
        int alignmentFlag;
        int32_t x;
    };
    for (const Case& c : {Case{1, 3}, Case{2, 50}, Case{3, 97}}) {
        SCOPED_TRACE(c.alignmentFlag);
        pane.controls.alignmentFlag = c.alignmentFlag;
        CTextEditor editor;
        PlainView(editor, 100, 50);
        editor.ComputeCaret();
        EXPECT_EQ(editor.CaretX(), c.x);
        EXPECT_EQ(editor.CaretTop(), 2);
        EXPECT_EQ(editor.CaretBottom(), 2 + 30 + 4);
        EXPECT_EQ(editor.m_fontSize, 30) << "an empty text takes the pane's format";

        Fill(editor, u"ab\r", 100, 50);
        editor.SetCaret(1, 0);
        editor.ComputeCaret();
        EXPECT_EQ(editor.CaretX(), c.x);
        EXPECT_EQ(editor.CaretTop(), 2 + 11);
        EXPECT_EQ(editor.CaretBottom(), 2 + 11 + 11);
    }

    // Within a line: just after the character before the caret's column; after the last one at its end.
    CTextEditor editor;
    PlainView(editor, 100, 50);
    Fill(editor, u"abc", 100, 50);
    for (auto [column, x] : {std::pair(0, 4), std::pair(2, 24), std::pair(3, 33), std::pair(7, 33)}) {
        editor.SetCaret(0, column);
        editor.ComputeCaret();
        EXPECT_EQ(editor.CaretX(), x) << column;
    }
    EXPECT_EQ(editor.CaretColumn(), 3) << "a column beyond the line stands at its end";
}

TEST(TextCaret, ToggleShowsAndHidesTheCaretAndEraseOnlyHides) {
    FakeTextPane pane;
    RecordingView view;
    CTextEditor editor;
    editor.SetViewHost(&view);
    PlainView(editor, 100, 50);
    Fill(editor, u"ab", 100, 50);
    editor.SetCaret(0, 1);
    editor.ComputeCaret();
    editor.ToggleCaret(true);
    EXPECT_FALSE(editor.Overlay().caretShown);
    EXPECT_TRUE(view.refreshed.empty());
    editor.ToggleCaret(false);
    EXPECT_TRUE(editor.Overlay().caretShown);
    EXPECT_EQ(editor.Overlay().caretLine, (std::array<int32_t, 4>{14, 14, 2, 13}));
    editor.ToggleCaret(false);
    EXPECT_FALSE(editor.Overlay().caretShown);
    editor.ToggleCaret(false);
    editor.ToggleCaret(true);
    EXPECT_FALSE(editor.Overlay().caretShown);
    EXPECT_FALSE(view.refreshed.empty());
}

// Five lines "a|", "bb|", "ccc|", "dd|", "e", 11 pixels apart from y 2.
class TextHighlight : public ::testing::Test {
protected:
    void SetUp() override {
        PlainView(editor, 100, 100);
        Fill(editor, u"a\rbb\rccc\rdd\re", 100, 100);
    }
    FakeTextPane pane;
    CTextEditor editor;
};

TEST_F(TextHighlight, TwoLinesGiveRectanglesAndMoreGiveOneSteppedPolygon) {
    editor.SetSelection(1, 1, 2, 3);
    editor.Draw();
    const CTextOverlay& overlay = editor.Overlay();
    EXPECT_TRUE(overlay.rectanglesShown);
    EXPECT_FALSE(overlay.polygonShown);
    ASSERT_EQ(overlay.rectangles.size(), 2u);
    // "b|" of line 1 (the break adds no width), "ccc" of line 2.
    EXPECT_EQ(overlay.rectangles[0][0], (quarnel::PathPoint{13, 13}));
    EXPECT_EQ(overlay.rectangles[0][2], (quarnel::PathPoint{23, 24}));
    EXPECT_EQ(overlay.rectangles[1][0], (quarnel::PathPoint{3, 24}));
    EXPECT_EQ(overlay.rectangles[1][2], (quarnel::PathPoint{33, 35}));

    editor.SetSelection(1, 1, 3, 1);
    editor.Draw();
    EXPECT_FALSE(overlay.rectanglesShown) << "the earlier highlight went";
    EXPECT_TRUE(overlay.polygonShown);
    // Down the left edges (stepping with each line's first selected character), up the right ones.
    const std::vector<quarnel::PathPoint> expected = {{13, 13}, {13, 24}, {3, 24},  {3, 35},  {3, 35},  {3, 46},
                                                      {13, 46}, {13, 35}, {33, 35}, {33, 24}, {23, 24}, {23, 13}};
    EXPECT_EQ(overlay.polygon, expected);

    editor.XorSelection(true, nullptr, 0, 0, 0, 0);
    EXPECT_FALSE(overlay.polygonShown);
    EXPECT_FALSE(overlay.rectanglesShown);
}

TEST_F(TextHighlight, AHighlightOverFourHundredLinesKeepsEveryPoint) {
    std::u16string text;
    for (int i = 0; i < 400; ++i)
        text += u"a\r";
    Fill(editor, text, 100, 100);
    ASSERT_EQ(editor.GetLineCount(), 400);
    editor.SetSelection(0, 0, 399, 1);
    editor.Draw();
    ASSERT_TRUE(editor.Overlay().polygonShown);
    EXPECT_EQ(editor.Overlay().polygon.size(), 1600u);
    EXPECT_EQ(editor.Overlay().polygon.back(), (quarnel::PathPoint{13, 2}));
}

// A turned instance at zoom 2: the box, a glyph and the caret appear where the mapping puts them.
TEST(TextDrawing, BoxGlyphAndCaretStandWhereTheMappingSays) {
    FakeTextPane pane;
    pane.controls.size = 20;
    pane.controls.colour = 0x0000FF; // red
    RecordingView view;
    CTextEditor editor;
    editor.SetViewHost(&view);
    const double turn = std::numbers::pi / 6, c = std::cos(turn), s = std::sin(turn);
    editor.SetView(0, 0, 60, 36, true, 150, 60, 1, 1, c, s, s, c, 0, 0, 600, 400);
    editor.SetViewPlacement(0, 0, 2, 22);
    editor.InsertText("\u2588"); // a full block: its whole cell is ink
    ASSERT_EQ(editor.Runs().size(), 1u);
    const CTextRun& block = *editor.Runs()[0];
    ASSERT_FALSE(block.m_pathPoints.empty()) << "DejaVu Sans is needed";

    const uint32_t grey = quarnel::PremultipliedFrom({128, 128, 128, 255});
    quarnel::PixelBuffer pixels(600, 400, grey);
    quarnel::DrawContext dc(pixels);
    editor.SetDevice(&dc);
    editor.Draw();
    editor.SetDevice(nullptr);
    auto at = [&](double x, double y) {
        double dx = x, dy = y;
        editor.ToDeviceCoords(&dx, &dy, 1);
        return pixels.PixelRgba(int(dx), int(dy));
    };
    const quarnel::Rgba white{255, 255, 255, 255}, red{255, 0, 0, 255}, greyRgba{128, 128, 128, 255};
    const double right = editor.BoxRight(), bottom = editor.BoxBottom();
    // Inside each corner the box's white, outside it the stage.
    for (auto [x, y, dx, dy] : {std::array<double, 4>{0, 0, 1, 1}, {right, 0, -1, 1}, {0, bottom, 1, -1}}) {
        EXPECT_EQ(at(x + 1.5 * dx, y + 1.5 * dy), white) << x << "," << y;
        EXPECT_EQ(at(x - 3 * dx, y - 3 * dy), greyRgba) << x << "," << y;
    }
    EXPECT_EQ(at(right + 6, bottom + 6), greyRgba);
    // The glyph's middle is ink.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const CPoint2D& p : block.m_pathPoints) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double gx = block.m_x + (minX + maxX) / 2, gy = block.m_y + (minY + maxY) / 2;
    EXPECT_EQ(at(gx, gy), red);
    EXPECT_EQ(at(block.m_x + maxX + 6, gy), white);

    // The caret after the block, shown over the back buffer by inverting it.
    editor.ComputeCaret();
    const double cy = (editor.CaretTop() + editor.CaretBottom()) / 2.0;
    const quarnel::Rgba under = at(editor.CaretX(), cy), beside = at(editor.CaretX() + 6, cy);
    editor.ToggleCaret(false);
    editor.DrawOverlay(pixels);
    const quarnel::Rgba shown = at(editor.CaretX(), cy);
    EXPECT_EQ(shown.r, 255 - under.r);
    EXPECT_EQ(shown.g, 255 - under.g);
    EXPECT_EQ(shown.b, 255 - under.b);
    EXPECT_EQ(at(editor.CaretX() + 6, cy), beside);
    EXPECT_FALSE(view.refreshed.empty());

    // A selected glyph is highlighted by inverting it too.
    editor.ToggleCaret(true);
    editor.SetSelection(0, 0, 0, 1);
    quarnel::PixelBuffer again(600, 400, grey);
    quarnel::DrawContext dc2(again);
    editor.SetDevice(&dc2);
    editor.Draw();
    editor.DrawOverlay(again);
    double dx = gx, dy = gy;
    editor.ToDeviceCoords(&dx, &dy, 1);
    EXPECT_EQ(again.PixelRgba(int(dx), int(dy)), (quarnel::Rgba{0, 255, 255, 255}));
}

} // namespace
