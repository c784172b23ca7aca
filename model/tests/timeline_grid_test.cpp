/*
 * Checks the timeline grid from layout to painting: where rows and bars lie, which pixels are
 * drawn for them, what clicks, arrow keys and scrolling do, and how many frames layers need. Tests
 * change the fixture's layers or the grid's fields directly, then call the grid and compare
 * numbers or pixels. Row rectangles are stored, so a changed hidden flag needs LayoutRows before
 * they are read, and a changed set of layers needs AttachTimeline. Painting tests draw into a
 * memory buffer, often with one-colour pictures, so that a single pixel tells what landed there.
 * Row numbers start at 1, while m_rows is indexed from 0.
 */
#include "model/timeline_grid.h"

#include "model/current_movie.h"
#include "model/tests/timeline_grid_fixture.h"
#include "platform/draw_context.h"

namespace {

using quarnel::PixelBuffer;
using quarnel::Rgba;

TEST_F(TimelineGridTest, RowsStackThoseThatShowAndFlattenTheRest) {
    const CTimelineGrid& g = grid();
    ASSERT_EQ(g.m_rows.size(), 8u);
    EXPECT_EQ(g.m_rowCount, 8);
    // Shown rows stack from the pane top + 23; the guide layer's row has no height.
    for (size_t k = 0; k < 7; ++k) {
        // 63 is the layer pane's top, 40, plus the 23 above the rows. Bottom and right are
        // inclusive: a row covers 18 + 1 pixels, and 159 = 10 + 150 - 1.
        EXPECT_EQ(g.m_rows[k].m_top, 63 + 19 * int(k)) << k;
        EXPECT_EQ(g.m_rows[k].m_bottom, 63 + 19 * int(k) + 18) << k;
        EXPECT_EQ(g.m_rows[k].m_left, 10) << k;
        EXPECT_EQ(g.m_rows[k].m_right, 159) << k;
    }
    EXPECT_EQ(g.m_rows[7].m_top, g.m_rows[7].m_bottom);
    // A row that does not show also gets a left edge of 9, one pixel outside the pane's 10.
    EXPECT_EQ(g.m_rows[7].m_left, 9);

    // Collapsing the owner hides its effect layers; scrolling a row down moves every row up by one height.
    effect0->m_hiddenByOwner = effect1->m_hiddenByOwner = true;
    grid().m_firstVisibleRow = 2;
    // The rectangles must be laid out again after the flags and the first row change. Row 1 then
    // spans 44 to 62, rows 2 and 3 take no height, and row 4 starts at 63.
    grid().LayoutRows();
    EXPECT_EQ(g.m_rows[0].m_top, 63 - 19);
    EXPECT_EQ(g.m_rows[1].m_left, 9);
    EXPECT_EQ(g.m_rows[1].m_bottom, g.m_rows[1].m_top);
    EXPECT_EQ(g.m_rows[3].m_top, 63);

    // Valid row numbers are 1 to 8 here, so 0, a negative number and 9 answer -1 instead of
    // reading outside the list.
    for (int n : {0, -1, 9})
        EXPECT_EQ(grid().GetRowLayerId(n), -1) << n;
    EXPECT_EQ(grid().GetRowLayerId(4), soundHead->m_id);
}

TEST_F(TimelineGridTest, ASingleEmptyLayerHasNoRows) {
    CTimeline* other = AddScene();
    // A selection, a copied row and an anchor are planted first, because on a fresh grid clearing
    // them could not be told from doing nothing. Attaching must drop them even when the timeline
    // yields no rows.
    other->GetGrid().m_selectedRows.push_back(CSelectedRow());
    other->GetGrid().m_copiedRows.push_back(CCopiedRow());
    other->GetGrid().m_anchorRow = 1;
    other->GetGrid().AttachTimeline(other);
    EXPECT_TRUE(other->GetGrid().m_rows.empty());
    EXPECT_TRUE(other->GetGrid().m_selectedRows.empty());
    EXPECT_TRUE(other->GetGrid().m_copiedRows.empty());
    EXPECT_EQ(other->GetGrid().m_anchorRow, -1);
}

TEST_F(TimelineGridTest, EachLayerKindHasItsBarRange) {
    // An object's bar spans all its effects: 3 to 10 and 5 to 20 give 3 to 20. A sound's last
    // frame is its start plus its length, 5 + 10 = 15. The group runs from the earliest start, 3,
    // to the latest end, the larger of 15 and 3 + 4 = 7.
    struct Case {
        const char* what;
        const CLayer* layer;
        int32_t first, last, kind;
    } cases[] = {
        {"an object's effects", owner, 3, 20, kBarEffects},
        {"its first effect", effect0, 3, 10, kBarEffect},
        {"its second effect", effect1, 5, 20, kBarEffect},
        {"the sounds after an empty layer", soundHead, 3, 15, kBarSoundGroup},
        {"a sound", sound5, 5, 15, kBarSound},
        {"a plain object", plain, 0, 0, kBarNone},
    };
    for (const Case& c : cases) {
        // Bar expects success for the plain object too: its row is found, and the kind kBarNone
        // tells that there is nothing to draw.
        const BarRect bar = Bar(c.layer);
        EXPECT_EQ(bar.first, c.first) << c.what;
        EXPECT_EQ(bar.last, c.last) << c.what;
        EXPECT_EQ(bar.barKind, c.kind) << c.what;
    }
    // An effect layer whose entry is gone has no bar.
    Object()->m_effects.pop_back();
    // Effect layers match their object's entries by order, so with one entry left the second
    // effect layer has none. The call then returns false, unlike the plain object's success with
    // kBarNone.
    BarRect bar;
    EXPECT_FALSE(grid().GetRowBarRect(*effect1, bar));
    EXPECT_FALSE(grid().GetRowBarRect(CLayer(), bar)) << "a layer without a row";
}

TEST_F(TimelineGridTest, BarRectanglesShowWhichEndsAreInView) {
    // 400 pixels of 8-pixel cells: 50 columns; frames 11 to 60 are in view.
    grid().m_firstVisibleFrame = 11;
    // Edges follow left = 200 + (start - 11) × 8 and right = 200 + (end - 10) × 8 - 1, cut to the
    // pane's 200 to 599. Frames 12 to 20 give 208 and 279; frames 30 to 80 give 352 and stop at
    // 599. A bar that ends before the view, or starts on its last frame, gets the full pane width
    // as well, so only the cap mode tells it from a bar that really crosses the whole view.
    struct Case {
        int32_t start, end;
        int32_t capMode, left, right;
    } cases[] = {
        {2, 10, kCapsNone, 200, 599},  // ends left of the view
        {12, 20, kCapsBoth, 208, 279}, // both ends in view
        {5, 20, kCapRight, 200, 279},  // starts before the view
        {5, 80, kCapsOutside, 200, 599},
        {30, 80, kCapLeft, 352, 599},
        {60, 80, kCapsNone, 200, 599}, // starts at the last visible frame
    };
    for (const Case& c : cases) {
        // Changing the entry is enough, with no new layout: the bar's frames are read from the
        // entry at each call, and its top comes from the stored row.
        SetRange(Object()->m_effects[0], c.start, c.end);
        const BarRect bar = Bar(effect0);
        EXPECT_EQ(bar.capMode, c.capMode) << c.start << "-" << c.end;
        EXPECT_EQ(bar.left, c.left) << c.start << "-" << c.end;
        EXPECT_EQ(bar.right, c.right) << c.start << "-" << c.end;
        EXPECT_EQ(bar.top, grid().FindRow(effect0->m_id)->m_top);
    }
}

TEST_F(TimelineGridTest, ShiftingABarMovesWhatItStandsFor) {
    // One effect's end; then the whole object, all effects at once; a refused move changes nothing.
    EXPECT_TRUE(grid().ShiftLayerBar(*effect0, -7, false, false));
    // With the third argument false only the end moves: 10 - 7 = 3 meets the start at 3. That
    // leaves one frame, and the count in the entry's parameters must follow.
    EXPECT_EQ(Object()->m_effects[0].m_endFrame, 3);
    EXPECT_EQ(Object()->m_effects[0].m_params.m_frameCount, 1);
    EXPECT_TRUE(grid().ShiftLayerBar(*owner, 2, true, false));
    EXPECT_EQ(Object()->m_effects[0].m_startFrame, 5);
    EXPECT_EQ(Object()->m_effects[1].m_endFrame, 22);
    // The first effect starts at 5 by now, so a shift of -5 would put it at frame 0. The move is
    // refused and the start must still be 5 afterwards.
    EXPECT_FALSE(grid().ShiftLayerBar(*owner, -5, true, false));
    EXPECT_EQ(Object()->m_effects[0].m_startFrame, 5);
    EXPECT_FALSE(grid().ShiftLayerBar(*owner, 1, false, true)) << "only an effect layer stretches";

    // A sound layer moves its sound; the empty head moves every sound after it.
    EXPECT_TRUE(grid().ShiftLayerBar(*sound5, 2, true, false));
    EXPECT_EQ(sound5->GetFirstSoundFrame()->m_frameNumber, 7);
    // Moves add up across these calls: one sound went from 5 to 7 and now goes to 6, while the
    // other goes from 3 to 2.
    EXPECT_TRUE(grid().ShiftLayerBar(*soundHead, -1, true, false));
    EXPECT_EQ(sound5->GetFirstSoundFrame()->m_frameNumber, 6);
    EXPECT_EQ(sound3->GetFirstSoundFrame()->m_frameNumber, 2);
    EXPECT_FALSE(grid().ShiftLayerBar(*plain, 1, true, false));
}

TEST_F(TimelineGridTest, MetricsAndThePanelsRectangles) {
    GridMetrics m;
    ASSERT_TRUE(grid().GetMetrics(m));
    // Whole-number division: 295 / 19 gives 15 rows.
    EXPECT_EQ(m.rowsThatFit, (300 + 19 - 24) / 19);
    EXPECT_EQ(m.columnsThatFit, 50);
    EXPECT_EQ(m.left, 200);
    EXPECT_EQ(m.top, 43);
    EXPECT_EQ(m.right, 599);
    EXPECT_EQ(m.bottomLimit, 322);
    // The guide layer has a row but no height, so seven of the eight rows count, and the content
    // ends at 7 × 19 + 43 = 176.
    EXPECT_EQ(m.shownRows, 7);
    EXPECT_EQ(m.contentBottom, 7 * 19 + 43);
    // Seven rows of 60 from 43 would reach 463, past the limit of 322, so the limit is reported.
    grid().m_rowHeight = 60;
    ASSERT_TRUE(grid().GetMetrics(m));
    EXPECT_EQ(m.contentBottom, 322) << "at most the bottom limit";

    // The return value tells whether the rectangle changed: repeating the fixture's values gives
    // false, a new height true.
    EXPECT_FALSE(grid().SetFramePaneRect(200, 20, 400, 300));
    EXPECT_TRUE(grid().SetFramePaneRect(200, 20, 400, 310));
    EXPECT_EQ(grid().m_paneHeight, 310);

    // Each pair is a row number and its whole-row flag. The copy fields follow the first pair
    // given, not the topmost row: the copy starts at row 5 although row 1 lies above it. Row 5's
    // layer is five frames long because its sound sits on frame 5.
    grid().SelectLayers({{5, 1}, {1, 0}});
    ASSERT_EQ(grid().m_copiedRows.size(), 2u);
    EXPECT_EQ(grid().m_copiedRows[0].m_frameCount, 5) << "a whole row records its layer's frame count";
    EXPECT_EQ(grid().m_copiedRows[1].m_frameCount, 0);
    EXPECT_EQ(grid().m_copyActive, 1);
    EXPECT_EQ(grid().m_copyFrameCount, 5);
    EXPECT_EQ(grid().m_copyFirstRow, 5);
    EXPECT_EQ(grid().m_copyFirstRowAgain, 5);

    // The panes and rows are still in place, so it is the lack of a current movie alone that makes
    // GetMetrics fail here.
    GetEditorState().SetMovie(nullptr);
    EXPECT_FALSE(grid().GetMetrics(m));
    GetEditorState().SetMovie(movie.get());
}

// Packs red into the low byte and blue into the high one, so expected colours read as blue, green,
// red: 0xF6F2DF is blue 0xF6, green 0xF2, red 0xDF. Alpha is dropped, so opaque black reads as 0.
uint32_t Word(const PixelBuffer& buffer, int x, int y) {
    const Rgba c = buffer.PixelRgba(x, y);
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16;
}

TEST_F(TimelineGridTest, CellsShadeEveryFifthFrameAndGreyBeyondTheTimeline) {
    PixelBuffer buffer(700, 400);
    quarnel::DrawContext dc(buffer);
    grid().m_timelineLength = 7;
    // Frames 1 to 7 in range over 8 cells of 8 pixels, from x = 200; frame 8 on beyond.
    grid().DrawRowCells(dc, 200, 100, 599, 118);
    // Frame n's cell starts at 200 + (n - 1) × 8: frame 5 covers 232 to 239, frame 8 starts at 256
    // and frame 10 at 272. The fifth-frame shading goes on beyond the length of 7, in its own pair
    // of greys.
    struct Probe {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {203, 105, 0xFFFFFF}, // frame 1
        {235, 105, 0xF6F6F6}, // frame 5, shaded
        {199, 105, 0xD8E9EC}, // the line left of frame 1
        {230, 118, 0xD8E9EC}, // the bottom line in range
        {262, 105, 0xF0F0F0}, // frame 8, beyond the timeline
        {276, 105, 0xE7E7E7}, // frame 10, shaded beyond
        {300, 118, 0xD2E6E6}, // the bottom line beyond
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Word(buffer, p.x, p.y), p.colour) << p.x << "," << p.y;
}

// Pictures of one colour per slot and state tell which one was drawn where.
PixelBuffer Solid(int width, uint32_t colour) {
    // The colour is split in the byte order that Word packs, so a probe reads back the same
    // number. Alpha 255 keeps the premultiplying from changing it.
    PixelBuffer b(width, 9);
    b.Fill(quarnel::PremultipliedFrom(Rgba{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255}));
    return b;
}

TEST_F(TimelineGridTest, BarsAreDrawnFromTheirSlotsPictures) {
    // A slot's second picture is the complement of its first, and no two of these colours
    // coincide, so one pixel identifies both slot and state. Slots 3 and 4 are middles, two pixels
    // wide; the others are caps, four pixels wide.
    const uint32_t normal[7] = {0x0000F0, 0x00F000, 0xF00000, 0x808000, 0x008080, 0x800080, 0x404040};
    for (int slot = 0; slot < CTimelineGrid::kBarSlots; ++slot)
        grid().LoadBarBitmaps(slot, Solid(slot == 3 || slot == 4 ? 2 : 4, normal[slot]),
                              Solid(slot == 3 || slot == 4 ? 2 : 4, normal[slot] ^ 0xFFFFFF));
    // Captions are turned off because their letters could cover the probed pixels.
    movie->m_showEffectAndSoundNames = false;
    grid().m_selectedRows.push_back({2, 1}); // the first effect layer's row
    PixelBuffer buffer(700, 400, 0xFF000000);
    quarnel::DrawContext dc(buffer);
    grid().DrawBars(dc, 10);

    // Nine pixels below its top is the middle line of a 19-pixel row.
    auto row = [&](const CLayer* layer) { return grid().FindRow(layer->m_id)->m_top + 9; };
    // A left cap is probed on the bar's first pixel, 200 + 2 × 8 = 216 for frame 3, and a right
    // cap on its last, 200 + 20 × 8 - 1 = 359 for frame 20. Where no bar was drawn, the black
    // buffer reads 0.
    struct Probe {
        const char* what;
        int x, y;
        uint32_t colour;
    } probes[] = {
        // The object's effects: frames 3 to 20, a plain bar with both caps.
        {"plain left cap", 216, row(owner), normal[0]},
        {"plain middle", 240, row(owner), normal[4]},
        {"plain right cap", 359, row(owner), normal[1]},
        {"past the bar", 361, row(owner), 0},
        // The first effect, selected: the second pictures.
        {"selected effect left cap", 216, row(effect0), normal[5] ^ 0xFFFFFF},
        {"selected effect middle", 240, row(effect0), normal[3] ^ 0xFFFFFF},
        {"selected effect right cap", 279, row(effect0), normal[6] ^ 0xFFFFFF},
        // A sound, not selected: its caps show their second picture.
        {"sound left cap", 232, row(sound5), normal[2] ^ 0xFFFFFF},
        {"sound middle", 260, row(sound5), normal[3]},
        // A plain object has no bar.
        {"no bar", 240, row(plain), 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Word(buffer, p.x, p.y), p.colour) << p.what;
}

TEST_F(TimelineGridTest, SoundAndEffectBarsCarryTheirNamesWhenAsked) {
    for (int slot = 0; slot < CTimelineGrid::kBarSlots; ++slot)
        grid().LoadBarBitmaps(slot, Solid(2, 0xFFFFFF), Solid(2, 0xFFFFFF));
    // Bars and background are both white, so dark pixels can only come from the caption's letters.
    // DrawEffectBar is given the name in both runs; the movie's setting decides whether it
    // appears.
    auto darkPixels = [&](bool names) {
        movie->m_showEffectAndSoundNames = names;
        PixelBuffer buffer(700, 400, 0xFFFFFFFF);
        quarnel::DrawContext dc(buffer);
        BarRect bar;
        EXPECT_TRUE(grid().GetRowBarRect(*effect1, bar));
        grid().DrawEffectBar(dc, bar, false, "Fade");
        int dark = 0;
        // The loops include bottom and right because a BarRect's edges belong to the bar.
        for (int y = bar.top; y <= bar.bottom; ++y)
            for (int x = bar.left; x <= bar.right; ++x)
                dark += buffer.PixelRgba(x, y).r < 128;
        return dark;
    };
    EXPECT_EQ(darkPixels(false), 0);
    EXPECT_GT(darkPixels(true), 10) << "the caption was not drawn (font " << GetDefaultGuiFontName() << ")";
}

} // namespace

TEST_F(TimelineGridTest, NeededLengthsAndSoundLengths) {
    // A sound of 10.5 frames: truncated as a bar, rounded as a needed length.
    CLayer* halfFrame = AddSoundLayer(2, 10500);
    // A sound layer needs the frames before its sound plus the rounded length: 4 + 10 = 14, and 1
    // + 11 = 12 for the sound of 10.5 frames. An effect layer needs nothing itself, since its
    // owner answers for the effects' end.
    struct Case {
        const char* what;
        const CLayer* layer;
        int32_t needed;
    } cases[] = {
        {"an object's effects end", owner, 20},
        {"an effect layer", effect0, 0},
        {"a plain object", plain, 1},
        {"an empty layer", soundHead, 1},
        {"four frames before a sound of 10", sound5, 14},
        {"one frame before a sound of 10.5", halfFrame, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.layer->GetNeededLength(movie.get()), c.needed) << c.what;
    EXPECT_EQ(halfFrame->GetFrame(2)->GetSoundLength(movie.get()), 10);
    EXPECT_EQ(halfFrame->GetFrame(2)->GetSoundLength(movie.get(), true), 11);
    // The scene needs as much as its most demanding layer, here the object whose effects end at
    // 20.
    EXPECT_EQ(scene->GetNeededLength(movie.get()), 20);

    // A sound that the library does not hold needs nothing; without a current movie neither sounds nor
    // bars have a length.
    halfFrame->GetFrame(2)->m_sound.m_soundId = 999;
    // The result is 0 and not the one frame before the sound: if the sound has no length, its
    // start does not count either.
    EXPECT_EQ(halfFrame->GetNeededLength(movie.get()), 0);
    EXPECT_EQ(halfFrame->GetFrame(2)->GetSoundLength(movie.get()), 0);
    // The layers can still be used after this, because the fixture holds the movie itself; what
    // goes is the editor state's current movie.
    GetEditorState().Clear();
    int32_t first = 0, last = 0, kind = -1;
    EXPECT_FALSE(sound5->GetBarRange(GetCurrentMovie(), first, last, kind));
    EXPECT_EQ(sound5->GetFrame(5)->GetSoundLength(GetCurrentMovie()), 0);
    EXPECT_EQ(sound5->GetNeededLength(GetCurrentMovie()), 0);
}

namespace {

// Icons of one colour each, so that a probe tells which one was drawn where.
PixelBuffer Tile(uint32_t colour) {
    PixelBuffer b(17, 17);
    b.Fill(quarnel::PremultipliedFrom(Rgba{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255}));
    return b;
}

int DarkPixels(const PixelBuffer& buffer, int x0, int y0, int x1, int y1) {
    // Both corners are included. Only red is compared, so the selection band, whose red is 0x31,
    // would count as dark too; letters therefore have to be counted on rows that are not selected.
    int dark = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            dark += buffer.PixelRgba(x, y).r < 128;
    return dark;
}

class TimelineGridPaintTest : public TimelineGridTest {
protected:
    // SetUp does not load icons, so a test that probes them must call this before drawing. Picture
    // 517 is 0x205 and reads back through Word as 0x800205.
    void LoadIcons() {
        for (int id : {252, 254, 255, 496, 516, 517, 518, 519, 520, 521, 522, 523, 526, 527, 528, 529, 552, 553, 554,
                       571, 572})
            grid().LoadIconBitmap(id, Tile(IconColour(id)));
    }
    // A colour per picture number (their low bytes differ), never black or white.
    static uint32_t IconColour(int id) { return uint32_t(id & 0xFF) | uint32_t(id >> 8) << 8 | 0x800000u; }
    int Top(const CLayer* layer) { return grid().FindRow(layer->m_id)->m_top; }
};

TEST_F(TimelineGridPaintTest, TheFramePaneFillsBelowItsRowsAndNumbersItsRuler) {
    // The cases without rows must stay last, because they cut the scene down and nothing rebuilds
    // it between cases. The timeline's length is not set here, so even frame 1 is drawn in the
    // grey of cells beyond the end.
    struct Case {
        const char* what;
        bool empty;
        int x, y;
        uint32_t colour;
    } cases[] = {
        {"ruler band", false, 300, 30, 0xF6F2DF},
        {"ruler line", false, 300, 20 + 21, 0xF9E18F},
        {"ruler's second line", false, 300, 20 + 22, 0xF9E18F},
        {"below the rows", false, 300, 63 + 7 * 19 + 4, 0xFBF8F3},
        {"the bottom line", false, 300, 320, 0x99A8AC},
        {"a row's cells past the timeline's end", false, 203, 63 + 5, 0xF0F0F0},
        {"no rows: all below the ruler", true, 300, 60, 0xFBF8F3},
        {"no rows: down to the bottom", true, 300, 321, 0xFBF8F3},
    };
    for (const Case& c : cases) {
        if (c.empty) {
            scene->m_layers.erase(scene->m_layers.begin() + 1, scene->m_layers.end());
            // A single layer yields no rows only if it is empty, so the owner's object and its 20
            // frames must go as well. The erased layers' fixture pointers must not be used from
            // here on.
            scene->m_layers.front()->m_frames.clear();
            scene->m_layers.front()->InitFrames(true);
            grid().AttachTimeline(scene);
            ASSERT_TRUE(grid().m_rows.empty());
        }
        // Each case gets a fresh black buffer: a pixel that nothing painted reads 0, which no case
        // expects.
        PixelBuffer buffer(700, 400, 0xFF000000);
        quarnel::DrawContext dc(buffer);
        grid().DrawFrameCells(dc);
        grid().DrawRulerBackground(dc);
        EXPECT_EQ(Word(buffer, c.x, c.y), c.colour) << c.what;
    }
}

TEST_F(TimelineGridPaintTest, AButtonTimelineHas48PixelCellsAndLeavingItRestoresEight) {
    // Drawing the ruler is also what sets the cell width from the timeline's kind, so the calls
    // with (0, 0) below are made for that effect alone and their count is dropped.
    auto ink = [&](int from, int to) {
        PixelBuffer buffer(700, 400, 0xFFFFFFFF);
        quarnel::DrawContext dc(buffer);
        grid().DrawFrameRuler(dc);
        return DarkPixels(buffer, from, 25, to, 36);
    };
    // A scene: "5" over the fifth 8-pixel cell, at x = 200 + 4 × 8.
    EXPECT_GT(ink(232, 240), 3);
    EXPECT_EQ(grid().m_cellWidth, 8);

    scene->m_kind = TimelineKind::Button;
    // The fifth 48-pixel cell starts at 200 + 4 × 48 = 392, so its number is looked for from 411
    // on, and the 18 pixels from 392 must stay blank.
    const int inButton = ink(200 + 4 * 48 + 19, 200 + 4 * 48 + 28);
    EXPECT_EQ(grid().m_cellWidth, 48);
    EXPECT_GT(inButton, 3) << "the number stands 19 pixels into its cell";
    EXPECT_EQ(ink(200 + 4 * 48, 200 + 4 * 48 + 17), 0);

    scene->m_kind = TimelineKind::Scene;
    ink(0, 0);
    EXPECT_EQ(grid().m_cellWidth, 8);
    // Drawing a scene's ruler turns 48 back into 8 but leaves 18 alone, so a width set by other
    // means survives a redraw.
    grid().m_cellWidth = 18;
    ink(0, 0);
    EXPECT_EQ(grid().m_cellWidth, 18) << "only the Button timeline's width is reset";
}

TEST_F(TimelineGridPaintTest, LayerRowsShowTheirIconsSelectionAndNames) {
    LoadIcons();
    // One hidden layer is enough to change the header's show-all icon; the same flag gives this
    // row its cross.
    plain->m_flags &= ~CLayer::kShown;
    Object()->m_effects[0].m_name = "Oval";
    grid().m_selectedRows.push_back({2, 1});
    PixelBuffer buffer(700, 400, 0xFF000000);
    {
        quarnel::DrawContext dc(buffer);
        grid().DrawLayerRows(dc);
    }
    // Layer pane: left 10, top 40, right 159, height 300; rows of 19 from y = 63.
    const int rh = 19, l = 10, r = 159;
    // Icon columns are one row height, 19 pixels, wide. The left ones start at 10, 29 and 48,
    // while the eye and the lock are counted back from the right edge by two widths and one. Names
    // begin after the last icon column that the row uses, so they start further right on effect
    // rows than on the plain object's.
    struct Probe {
        const char* what;
        int x, y;
        uint32_t colour;
    } probes[] = {
        {"header band", 20, 45, 0xF6F2DF},
        {"header line", 20, 40 + 22, 0xF9E18F},
        {"show-all: a layer is hidden", r - 2 * rh + 4, 46, IconColour(554)},
        {"lock-all: some layer is unlocked", r - rh + 3, 46, IconColour(554)},
        {"expander of an object with effects", l + 2, Top(owner) + 2, IconColour(517)},
        {"content icon of a shape", l + rh + 3, Top(owner) + 2, IconColour(518)},
        {"eye of a shown layer", r - 2 * rh + 4, Top(owner) + 4, IconColour(252)},
        {"lock of an unlocked layer", r - rh + 3, Top(owner) + 4, IconColour(252)},
        {"effect row without an element", l + 2 * rh + 2, Top(effect0) + 2, IconColour(572)},
        {"selection band", l + 3 * rh + 2, Top(effect0) + 2, 0xC56A31},
        {"not selected", l + 3 * rh + 2, Top(effect1) + 2, 0xFFFFFF},
        {"sound group's expander", l + 2, Top(soundHead) + 2, IconColour(517)},
        {"sound group's icon", l + rh + 3, Top(soundHead) + 2, IconColour(496)},
        {"no eye on an empty layer", r - 2 * rh + 4, Top(soundHead) + 4, 0xFFFFFF},
        {"sound layer's note", l + 2 * rh + 2, Top(sound5) + 2, IconColour(571)},
        {"no expander on a sound layer", l + 2, Top(sound5) + 2, 0xFFFFFF},
        {"a hidden layer's cross", r - 2 * rh + 4, Top(plain) + 4, IconColour(255)},
        {"no expander without effects", l + 2, Top(plain) + 2, 0xFFFFFF},
        {"row line", l + 2, Top(plain) + rh - 1, 0xD4D4D4},
        {"bottom band", 20, 40 + 300 - 10, 0xF6F2DF},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Word(buffer, p.x, p.y), p.colour) << p.what;
    // The probe for "not selected" has shown this row to be white, so what is dark here is
    // lettering and not the black the buffer began with.
    EXPECT_GT(DarkPixels(buffer, l + 3 * rh + 2, Top(effect1) + 3, r - 2 * rh, Top(effect1) + 16), 10)
        << "the effect's name";
    EXPECT_GT(DarkPixels(buffer, l + 2 * rh + 2, Top(plain) + 3, r - 2 * rh, Top(plain) + 16), 10) << "Shape";

    // A motion path named after its tool shows that tool; every layer locked shows the golden padlock.
    Object()->m_effects[0].m_shape = std::make_unique<CShapeElement>();
    for (const auto& layer : scene->m_layers)
        layer->m_flags &= ~CLayer::kEditable;
    // The first painting showed 572 here because the effect layer had no element. With an element
    // and a shape in the entry, the name "Oval" given above selects picture 529.
    effect0->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
    // The second painting goes over the first in the same buffer. Both probes expect another icon
    // than before, 529 instead of 572 and 552 instead of 554, so they cannot pass on old pixels.
    quarnel::DrawContext dc(buffer);
    grid().DrawLayerRows(dc);
    EXPECT_EQ(Word(buffer, l + 2 * rh + 2, Top(effect0) + 2), IconColour(529));
    EXPECT_EQ(Word(buffer, r - rh + 3, 46), IconColour(552));
}

TEST_F(TimelineGridPaintTest, ATimelineWithoutRowsShowsOnlyTheHeaderAndBottomBand) {
    LoadIcons();
    CTimeline* other = AddScene();
    CTimelineGrid& g = other->GetGrid();
    // The fixture placed the panes of its own scene's grid only, so this grid needs a rectangle
    // before it can be drawn.
    g.SetLayerPaneRect(other, 0, 0, 200, 150);
    g.AttachTimeline(other);
    // The buffer starts in the colour expected between the two bands, so the middle probe shows
    // that no row is painted there.
    PixelBuffer buffer(300, 200, 0xFFF3F8FB); // 0xFBF8F3 as a pixel
    quarnel::DrawContext dc(buffer);
    g.DrawLayerRows(dc);
    EXPECT_EQ(Word(buffer, 50, 10), 0xF6F2DF);
    EXPECT_EQ(Word(buffer, 50, 70), 0xFBF8F3);
    EXPECT_EQ(Word(buffer, 50, 150 - 10), 0xF6F2DF);
}

TEST_F(TimelineGridTest, HitTestingRowsAndTheirIconZones) {
    auto top = [&](const CLayer* layer) { return grid().FindRow(layer->m_id)->m_top; };
    struct Case {
        const char* what;
        int x, y;
        int32_t row;
        bool expander, eye, lock;
    } cases[] = {
        {"header band", 20, 30, -1, false, false, false},
        {"below the last row", 20, 63 + 7 * 19 + 5, -1, false, false, false},
        {"expander zone", 12, top(owner) + 5, 1, true, false, false},
        {"eye zone", 159 - 30, top(owner) + 5, 1, false, true, false},
        {"lock zone", 159 - 10, top(owner) + 5, 1, false, false, true},
        {"name area", 80, top(owner) + 5, 1, false, false, false},
        {"an expander without effects still counts", 12, top(plain) + 5, 7, true, false, false},
        {"no eye on an empty layer", 159 - 30, top(soundHead) + 5, 4, false, false, false},
        {"no lock on an empty layer", 159 - 10, top(soundHead) + 5, 4, false, false, false},
        {"no icons on a sound layer", 12, top(sound5) + 5, 5, false, false, false},
        {"no icons on an effect row", 159 - 10, top(effect0) + 5, 2, false, false, false},
    };
    for (const Case& c : cases) {
        // A miss must set the current frame to -1 and a hit must leave it at 4. The call returns
        // true in both cases, so a row of -1 is what marks a miss.
        grid().m_currentFrame = 4;
        int32_t row = 0;
        // The flags start as true so that the call has to clear each zone that was not hit.
        bool expander = true, eye = true, lock = true;
        EXPECT_TRUE(grid().HitTestLayerRow(c.x, c.y, row, true, expander, eye, lock)) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
        EXPECT_EQ(expander, c.expander) << c.what;
        EXPECT_EQ(eye, c.eye) << c.what;
        EXPECT_EQ(lock, c.lock) << c.what;
        EXPECT_EQ(grid().m_currentFrame, c.row == -1 ? -1 : 4) << c.what;
    }
    // Collapsed effect rows lie flat on the next row's top line: a click there takes that next row.
    effect0->m_hiddenByOwner = effect1->m_hiddenByOwner = true;
    grid().LayoutRows();
    int32_t row = 0;
    bool e = false, v = false, k = false;
    // Row 4 now starts at 63 + 19 = 82, the line on which the flat rows 2 and 3 lie too. The
    // search must pass over them and settle on the row that has height.
    EXPECT_TRUE(grid().HitTestLayerRow(80, top(soundHead), row, false, e, v, k));
    EXPECT_EQ(row, 4);
}

TEST_F(TimelineGridTest, AClickSelectsARowWithTheRowsThatBelongToIt) {
    struct Case {
        int32_t row;
        bool found;
        std::vector<int32_t> selected;
    } cases[] = {
        {1, true, {1, 2, 3}},    // an object and its effect rows
        {4, true, {4, 5, 6}},    // a sound group and its sound layers
        {7, true, {7}},          // a plain object
        {2, true, {2}},          // an effect row alone
        {99, false, {}},         // no such row
    };
    for (const Case& c : cases) {
        // A leftover selection and anchor are set before each click to show that it replaces them.
        // Row 99 is reported as not found, yet both are cleared all the same.
        grid().m_selectedRows = {{3, 1}};
        grid().m_anchorRow = 3;
        EXPECT_EQ(grid().OnLayerClick(c.row), c.found) << c.row;
        std::vector<int32_t> selected;
        for (const CSelectedRow& s : grid().m_selectedRows) {
            selected.push_back(s.m_position);
            EXPECT_EQ(s.m_wholeRow, 1);
        }
        EXPECT_EQ(selected, c.selected) << c.row;
        EXPECT_EQ(grid().m_anchorRow, -1);
    }
}

TEST_F(TimelineGridTest, ScrollingRowsPassesOverCollapsedOnes) {
    // Rows 2 and 3 (the effect rows) are collapsed; 8 rows in all.
    effect0->m_hiddenByOwner = effect1->m_hiddenByOwner = true;
    // Steps count uncollapsed rows: 5 by -2 goes to 4 and then, over rows 3 and 2, to 1. Scrolling
    // stops at either end, and a first row past the last, 9 of 8, comes back to 1. The guide's row
    // 8 can become the first row although it has no height.
    struct Case {
        int32_t first;
        int count;
        int32_t expected;
    } cases[] = {
        {1, 0, 1},   {1, 1, 4},  {4, -1, 1}, {5, -2, 1}, {6, -1, 5}, {1, -1, 1},
        {1, 20, 8},  {8, 1, 8},  {9, 1, 1},  {5, 3, 8},  {4, 2, 6},
    };
    for (const Case& c : cases) {
        grid().m_firstVisibleRow = c.first;
        grid().ScrollRows(c.count);
        EXPECT_EQ(grid().m_firstVisibleRow, c.expected) << c.first << " by " << c.count;
    }
    CTimeline* other = AddScene();
    other->GetGrid().AttachTimeline(other);
    other->GetGrid().ScrollRows(1);
    EXPECT_EQ(other->GetGrid().m_firstVisibleRow, 0) << "no rows";
}

TEST_F(TimelineGridTest, ArrowKeysMoveTheSelectionOverCollapsedRowsAndScrollIt) {
    effect0->m_hiddenByOwner = effect1->m_hiddenByOwner = true;
    // This also puts the first visible row back to 1, so a test that needs another value must set
    // it after the call.
    auto select = [&](std::vector<int32_t> rows, int32_t anchor) {
        grid().m_selectedRows.clear();
        for (int32_t r : rows)
            grid().m_selectedRows.push_back({r, 1});
        grid().m_currentRow = grid().m_anchorRow = anchor;
        grid().m_firstVisibleRow = 1;
    };
    auto selected = [&] {
        std::vector<int32_t> rows;
        for (const CSelectedRow& s : grid().m_selectedRows)
            rows.push_back(s.m_position);
        return rows;
    };
    // Each selected row moves to its own neighbour, passing over collapsed rows: up from 4, 5 and
    // 6 gives 1, 4 and 5. If one row cannot move, none does: with 1 and 4 selected, 4 stays where
    // it is.
    struct Case {
        const char* what;
        std::vector<int32_t> rows;
        int key;
        bool moves;
        std::vector<int32_t> after;
    } cases[] = {
        {"down from the object skips its collapsed rows", {1}, 40, true, {4}},
        {"up into the object", {4, 5, 6}, 38, true, {1, 4, 5}},
        {"up with row 1 selected", {1, 4}, 38, false, {1, 4}},
        {"down with the last row selected", {7, 8}, 40, false, {7, 8}},
        {"another key", {4}, 37, false, {4}},
    };
    for (const Case& c : cases) {
        select(c.rows, c.rows.front());
        // Starts as true so that the call has to write false, even when it refuses the move.
        bool scrolled = true;
        EXPECT_EQ(grid().MoveLayerSelection(c.key, scrolled), c.moves) << c.what;
        EXPECT_EQ(selected(), c.after) << c.what;
        EXPECT_FALSE(scrolled) << c.what;
    }
    select({1}, 1);
    bool scrolled = false;
    ASSERT_TRUE(grid().MoveLayerSelection(40, scrolled));
    EXPECT_EQ(scene->m_currentLayerId, soundHead->m_id) << "the anchor's layer becomes current";
    EXPECT_EQ(grid().m_copiedRows.size(), 1u) << "the selected layers follow the rows";

    // A pane one row high: moving down past it scrolls the moved row into view.
    effect0->m_hiddenByOwner = effect1->m_hiddenByOwner = false;
    // The height is the 23 above the rows plus 19 for a single row.
    grid().SetFramePaneRect(200, 20, 400, 23 + 19);
    select({5}, 5);
    grid().m_firstVisibleRow = 5;
    ASSERT_TRUE(grid().MoveLayerSelection(40, scrolled));
    EXPECT_FALSE(scrolled) << "row 6 is one row below the first visible";
    // Row 7 is two rows below the first visible one, 5, so the view moves on by one, to 6, and not
    // all the way to 7.
    ASSERT_TRUE(grid().MoveLayerSelection(40, scrolled));
    EXPECT_TRUE(scrolled);
    EXPECT_EQ(grid().m_firstVisibleRow, 6);
    select({3}, 3);
    // The selection goes from 3 up to 2, above the view, and that very row becomes the first
    // visible one.
    grid().m_firstVisibleRow = 5;
    ASSERT_TRUE(grid().MoveLayerSelection(38, scrolled));
    EXPECT_TRUE(scrolled);
    EXPECT_EQ(grid().m_firstVisibleRow, 2);
}

TEST_F(TimelineGridTest, FolderWalksOverEffectRows) {
    // An effect row gives the same answers as its owner, so a caller may start from any row of the
    // group. Without effect rows LastLayerOfFolder gives null and not the layer itself, which
    // callers must allow for; null in gives null out for both functions.
    struct Case {
        const char* what;
        CLayer* layer;
        CLayer* next;
        CLayer* last;
    } cases[] = {
        {"an object with effect rows", owner, soundHead, effect1},
        {"its first effect row", effect0, soundHead, effect1},
        {"its last effect row", effect1, soundHead, effect1},
        {"a plain object", plain, guide, nullptr},
        {"the last layer", guide, nullptr, nullptr},
        {"none", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTimelineGrid::NextLayerAfterFolder(c.layer), c.next) << c.what;
        EXPECT_EQ(CTimelineGrid::LastLayerOfFolder(c.layer), c.last) << c.what;
    }
}

} // namespace
