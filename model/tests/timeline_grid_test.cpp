#include "model/timeline_grid.h"

#include "model/current_movie.h"
#include "model_test_util.h"
#include "platform/draw_context.h"

namespace {

using quarnel::PixelBuffer;
using quarnel::Rgba;

// A scene with, top to bottom: an object with two effects and its two effect layers, an empty layer heading
// two sound layers, a plain object, and a guide layer.
class TimelineGridTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        movie->m_frameRate = 12.0f;
        scene = AddScene();
        owner = scene->m_layers[0].get();
        owner->AddFrame(20);
        CInstance* object = owner->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
        object->m_effects.resize(2);
        SetRange(object->m_effects[0], 3, 10);
        SetRange(object->m_effects[1], 5, 20);
        object->m_effects[1].m_name = "Fade";
        effect0 = AddLayer(LayerKind::Effect);
        effect1 = AddLayer(LayerKind::Effect);
        soundHead = AddLayer(LayerKind::Normal);
        sound5 = AddSoundLayer(5, 10000); // 12 frames a second × 10000 / 12000 Hz: 10 frames
        sound3 = AddSoundLayer(3, 4000);  // 4 frames
        plain = AddLayer(LayerKind::Normal);
        plain->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
        guide = AddLayer(LayerKind::Guide);
        guide->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
        scene->RenumberLayers();

        grid().SetLayerPaneRect(scene, 10, 40, 150);
        grid().SetFramePaneRect(200, 20, 400, 300);
        grid().AttachTimeline(scene);
    }

    static void SetRange(EffectEntry& effect, int32_t start, int32_t end) {
        effect.m_startFrame = start;
        effect.m_endFrame = end;
    }

    CLayer* AddLayer(LayerKind kind) {
        CLayer* layer = scene->InsertNewLayer(scene->m_layers.back().get());
        layer->InitFrames(true);
        layer->m_kind = kind;
        if (kind == LayerKind::Effect)
            layer->m_ownerId = owner->m_id;
        return layer;
    }

    CLayer* AddSoundLayer(int frame, uint32_t samples) {
        auto sound = component_sound(samples);
        const int32_t id = movie->AddSound(std::move(sound));
        CLayer* layer = AddLayer(LayerKind::Normal);
        layer->AddFrame(frame);
        layer->InsertKeyframe(frame, 0);
        layer->GetFrame(frame)->m_sound.Set(id, CFrameSound::Event, 1, 0);
        return layer;
    }

    static std::unique_ptr<CSoundElement> component_sound(uint32_t samples) {
        auto sound = std::make_unique<CSoundElement>();
        sound->SetNames("Loop " + std::to_string(samples), "");
        CSoundImpl* impl = CreateSoundIns();
        impl->m_sampleCount = samples;
        impl->m_rate = 12000;
        sound->SetSoundInstance(impl);
        return sound;
    }

    CTimelineGrid& grid() { return scene->GetGrid(); }
    CInstance* Object() { return owner->GetFirstElement(); }

    BarRect Bar(const CLayer* layer) {
        BarRect bar;
        EXPECT_TRUE(grid().GetRowBarRect(*layer, bar));
        return bar;
    }

    CTimeline* scene = nullptr;
    CLayer *owner = nullptr, *effect0 = nullptr, *effect1 = nullptr, *soundHead = nullptr, *sound5 = nullptr,
           *sound3 = nullptr, *plain = nullptr, *guide = nullptr;
};

TEST_F(TimelineGridTest, RowsStackThoseThatShowAndFlattenTheRest) {
    const CTimelineGrid& g = grid();
    ASSERT_EQ(g.m_rows.size(), 8u);
    EXPECT_EQ(g.m_rowCount, 8);
    // Shown rows stack from the pane top + 23; the guide layer's row has no height.
    for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(g.m_rows[k].m_top, 63 + 19 * int(k)) << k;
        EXPECT_EQ(g.m_rows[k].m_bottom, 63 + 19 * int(k) + 18) << k;
        EXPECT_EQ(g.m_rows[k].m_left, 10) << k;
        EXPECT_EQ(g.m_rows[k].m_right, 159) << k;
    }
    EXPECT_EQ(g.m_rows[7].m_top, g.m_rows[7].m_bottom);
    EXPECT_EQ(g.m_rows[7].m_left, 9);

    // Collapsing the owner hides its effect layers; scrolling a row down moves every row up by one height.
    effect0->m_hiddenByOwner = effect1->m_hiddenByOwner = true;
    grid().m_firstVisibleRow = 2;
    grid().LayoutRows();
    EXPECT_EQ(g.m_rows[0].m_top, 63 - 19);
    EXPECT_EQ(g.m_rows[1].m_left, 9);
    EXPECT_EQ(g.m_rows[1].m_bottom, g.m_rows[1].m_top);
    EXPECT_EQ(g.m_rows[3].m_top, 63);

    for (int n : {0, -1, 9})
        EXPECT_EQ(grid().GetRowLayerId(n), -1) << n;
    EXPECT_EQ(grid().GetRowLayerId(4), soundHead->m_id);
}

TEST_F(TimelineGridTest, ASingleEmptyLayerHasNoRows) {
    CTimeline* other = AddScene();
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
        const BarRect bar = Bar(c.layer);
        EXPECT_EQ(bar.first, c.first) << c.what;
        EXPECT_EQ(bar.last, c.last) << c.what;
        EXPECT_EQ(bar.barKind, c.kind) << c.what;
    }
    // An effect layer whose entry is gone has no bar.
    Object()->m_effects.pop_back();
    BarRect bar;
    EXPECT_FALSE(grid().GetRowBarRect(*effect1, bar));
    EXPECT_FALSE(grid().GetRowBarRect(CLayer(), bar)) << "a layer without a row";
}

TEST_F(TimelineGridTest, BarRectanglesShowWhichEndsAreInView) {
    // 400 pixels of 8-pixel cells: 50 columns; frames 11 to 60 are in view.
    grid().m_firstVisibleFrame = 11;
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
    EXPECT_EQ(Object()->m_effects[0].m_endFrame, 3);
    EXPECT_EQ(Object()->m_effects[0].m_params.m_frameCount, 1);
    EXPECT_TRUE(grid().ShiftLayerBar(*owner, 2, true, false));
    EXPECT_EQ(Object()->m_effects[0].m_startFrame, 5);
    EXPECT_EQ(Object()->m_effects[1].m_endFrame, 22);
    EXPECT_FALSE(grid().ShiftLayerBar(*owner, -5, true, false));
    EXPECT_EQ(Object()->m_effects[0].m_startFrame, 5);
    EXPECT_FALSE(grid().ShiftLayerBar(*owner, 1, false, true)) << "only an effect layer stretches";

    // A sound layer moves its sound; the empty head moves every sound after it.
    EXPECT_TRUE(grid().ShiftLayerBar(*sound5, 2, true, false));
    EXPECT_EQ(sound5->GetFirstSoundFrame()->m_frameNumber, 7);
    EXPECT_TRUE(grid().ShiftLayerBar(*soundHead, -1, true, false));
    EXPECT_EQ(sound5->GetFirstSoundFrame()->m_frameNumber, 6);
    EXPECT_EQ(sound3->GetFirstSoundFrame()->m_frameNumber, 2);
    EXPECT_FALSE(grid().ShiftLayerBar(*plain, 1, true, false));
}

TEST_F(TimelineGridTest, MetricsAndThePanelsRectangles) {
    GridMetrics m;
    ASSERT_TRUE(grid().GetMetrics(m));
    EXPECT_EQ(m.rowsThatFit, (300 + 19 - 24) / 19);
    EXPECT_EQ(m.columnsThatFit, 50);
    EXPECT_EQ(m.left, 200);
    EXPECT_EQ(m.top, 43);
    EXPECT_EQ(m.right, 599);
    EXPECT_EQ(m.bottomLimit, 322);
    EXPECT_EQ(m.shownRows, 7);
    EXPECT_EQ(m.contentBottom, 7 * 19 + 43);
    grid().m_rowHeight = 60;
    ASSERT_TRUE(grid().GetMetrics(m));
    EXPECT_EQ(m.contentBottom, 322) << "at most the bottom limit";

    EXPECT_FALSE(grid().SetFramePaneRect(200, 20, 400, 300));
    EXPECT_TRUE(grid().SetFramePaneRect(200, 20, 400, 310));
    EXPECT_EQ(grid().m_paneHeight, 310);

    grid().SelectLayers({{5, 1}, {1, 0}});
    ASSERT_EQ(grid().m_copiedRows.size(), 2u);
    EXPECT_EQ(grid().m_copiedRows[0].m_frameCount, 5) << "a whole row records its layer's frame count";
    EXPECT_EQ(grid().m_copiedRows[1].m_frameCount, 0);
    EXPECT_EQ(grid().m_copyActive, 1);
    EXPECT_EQ(grid().m_copyFrameCount, 5);
    EXPECT_EQ(grid().m_copyFirstRow, 5);
    EXPECT_EQ(grid().m_copyFirstRowAgain, 5);

    GetEditorState().SetMovie(nullptr);
    EXPECT_FALSE(grid().GetMetrics(m));
    GetEditorState().SetMovie(movie.get());
}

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
    PixelBuffer b(width, 9);
    b.Fill(quarnel::PremultipliedFrom(Rgba{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255}));
    return b;
}

TEST_F(TimelineGridTest, BarsAreDrawnFromTheirSlotsPictures) {
    const uint32_t normal[7] = {0x0000F0, 0x00F000, 0xF00000, 0x808000, 0x008080, 0x800080, 0x404040};
    for (int slot = 0; slot < CTimelineGrid::kBarSlots; ++slot)
        grid().LoadBarBitmaps(slot, Solid(slot == 3 || slot == 4 ? 2 : 4, normal[slot]),
                              Solid(slot == 3 || slot == 4 ? 2 : 4, normal[slot] ^ 0xFFFFFF));
    movie->m_showEffectAndSoundNames = false;
    grid().m_selectedRows.push_back({2, 1}); // the first effect layer's row
    PixelBuffer buffer(700, 400, 0xFF000000);
    quarnel::DrawContext dc(buffer);
    grid().DrawBars(dc, 10);

    auto row = [&](const CLayer* layer) { return grid().FindRow(layer->m_id)->m_top + 9; };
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
    auto darkPixels = [&](bool names) {
        movie->m_showEffectAndSoundNames = names;
        PixelBuffer buffer(700, 400, 0xFFFFFFFF);
        quarnel::DrawContext dc(buffer);
        BarRect bar;
        EXPECT_TRUE(grid().GetRowBarRect(*effect1, bar));
        grid().DrawEffectBar(dc, bar, false, "Fade");
        int dark = 0;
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
    EXPECT_EQ(scene->GetNeededLength(movie.get()), 20);

    // A sound that the library does not hold needs nothing; without a current movie neither sounds nor
    // bars have a length.
    halfFrame->GetFrame(2)->m_sound.m_soundId = 999;
    EXPECT_EQ(halfFrame->GetNeededLength(movie.get()), 0);
    EXPECT_EQ(halfFrame->GetFrame(2)->GetSoundLength(movie.get()), 0);
    GetEditorState().Clear();
    int32_t first = 0, last = 0, kind = -1;
    EXPECT_FALSE(sound5->GetBarRange(GetCurrentMovie(), first, last, kind));
    EXPECT_EQ(sound5->GetFrame(5)->GetSoundLength(GetCurrentMovie()), 0);
    EXPECT_EQ(sound5->GetNeededLength(GetCurrentMovie()), 0);
}
