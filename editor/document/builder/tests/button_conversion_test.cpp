#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using SWFMovieData::ButtonRecord;
using SWFMovieData::CBtn;

class ButtonConversionTest : public ::testing::Test {
protected:
    CMovieBuilder& Builder() {
        if (!builder)
            builder = std::make_unique<CMovieBuilder>(&fixture.Movie(), nullptr);
        return *builder;
    }
    int32_t Box(uint32_t rgb = Rgb(255, 0, 0)) { return fixture.RectShape(10, 10, fixture.SolidFill(rgb)); }
    // A placement of the button in the scene's first frame.
    CInstance* PlaceButton(CTimeline* button) {
        CTimeline* scene = fixture.Scene();
        return fixture.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::Button, button->m_id, 50, 50);
    }
    CBtn& ButtonSymbol(int id) {
        return dynamic_cast<CBtn&>(*Builder().GetResult()->m_property->m_symbols.at(size_t(id - 1)));
    }
    int Built(CInstance* instance) {
        if (!Builder().GetResult())
            Builder().BuildMovie();
        return Builder().SymbolIdForButton(instance, false);
    }

    FixtureMovie fixture;
    std::unique_ptr<CMovieBuilder> builder;
};

TEST(ButtonStateFlags, EachFrameIsItsStateAndWithoutAHitFrameTheLastOneFillsTheRest) {
    struct Case {
        int frames;
        bool hasHitFrame;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {1, false, {15}}, {3, false, {1, 2, 12}},  {2, false, {1, 14}},
        {1, true, {1}},   {4, true, {1, 2, 4, 8}}, {5, true, {1, 2, 4, 8, 0}},
    };
    for (const Case& c : cases) {
        CLayer layer;
        for (int n = 1; n <= c.frames; ++n) {
            layer.m_frames.push_back(std::make_unique<CFrame>());
            layer.m_frames.back()->m_frameNumber = n;
        }
        std::vector<int> flags;
        for (const auto& frame : layer.m_frames)
            flags.push_back(CMovieBuilder::ButtonStateFlags(layer, *frame, c.hasHitFrame));
        EXPECT_EQ(flags, c.flags) << c.frames << " frames, hit frame " << c.hasHitFrame;
    }
}

TEST_F(ButtonConversionTest, RecordsStackLayersByTheirLargestFrame) {
    CTimeline* button = fixture.Symbol(TimelineKind::Button, "Button");
    CLayer* bottom = FixtureMovie::Layer(button);
    const int32_t red = Box(), blue = Box(Rgb(0, 0, 255));
    fixture.Place(button, bottom->GetFrame(1), ElementKind::Shape, red, 5, -3);
    CInstance* head = fixture.Place(button, bottom->GetFrame(1), ElementKind::Shape, blue, 0, 0);
    head->m_colourOn = 1;
    head->m_colour.Edit().m_alphaMultiply = 50;
    fixture.Place(button, fixture.Keyframe(bottom, 2), ElementKind::Shape, red, 0, 0);
    CLayer* top = fixture.AddLayer(button);
    // A named shape in a button is shown directly, without a wrapper sprite.
    fixture.Place(button, top->GetFrame(1), ElementKind::Shape, blue, 1, 1)->m_instanceName = "named";

    const int id = Built(PlaceButton(button));
    ASSERT_GT(id, 0);
    const CBtn& b = ButtonSymbol(id);
    struct Row {
        int flags, depth, character;
        float tx, ty, alpha;
    };
    std::vector<Row> rows;
    for (const ButtonRecord& r : b.m_records)
        rows.push_back({r.stateFlags, r.depth, r.characterId, r.matrix.translateX, r.matrix.translateY,
                        r.colorTransform.alphaMultiplier});
    ASSERT_EQ(rows.size(), 4u);
    const int redId = Builder().SymbolIdForShape(red, false), blueId = Builder().SymbolIdForShape(blue, false);
    // Top layer (base 2) first: it has the timeline's two frames, so its frame 1 is Up only and its empty
    // frame 2 adds nothing. The bottom layer's frame 1 holds two instances, the head on top.
    EXPECT_EQ((std::vector<int>{rows[0].flags, rows[0].depth, rows[0].character}), (std::vector<int>{1, 3, blueId}));
    EXPECT_EQ((std::vector<int>{rows[1].flags, rows[1].depth, rows[1].character}), (std::vector<int>{1, 2, blueId}));
    EXPECT_EQ((std::vector<int>{rows[2].flags, rows[2].depth, rows[2].character}), (std::vector<int>{1, 1, redId}));
    EXPECT_EQ((std::vector<int>{rows[3].flags, rows[3].depth, rows[3].character}), (std::vector<int>{14, 1, redId}));
    EXPECT_EQ(rows[2].tx, 100.0f);
    EXPECT_EQ(rows[2].ty, -60.0f);
    EXPECT_FLOAT_EQ(rows[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(rows[2].alpha, 1.0f) << "identity without the colour flag";
    EXPECT_TRUE(b.m_actions.Empty());
    EXPECT_EQ(Builder().TimelineDepth(), 0u);
}

TEST_F(ButtonConversionTest, SymbolsOnTheHitFrameAreFlattenedIntoTheirPieces) {
    const int32_t piece = Box(), other = Box(Rgb(0, 255, 0));
    CTimeline* inner = fixture.Symbol(TimelineKind::MovieClip, "Inner");
    fixture.Place(inner, FixtureMovie::Layer(inner)->GetFrame(1), ElementKind::Shape, piece, 1, 2);
    CTimeline* outer = fixture.Symbol(TimelineKind::Graphic, "Outer");
    CLayer* outerLayer = FixtureMovie::Layer(outer);
    fixture.Place(outer, outerLayer->GetFrame(1), ElementKind::Shape, other, 0, 0);
    CInstance* nested = fixture.Place(outer, outerLayer->GetFrame(1), ElementKind::MovieClip, inner->m_id, 10, 0);
    nested->m_scaleX = nested->m_scaleY = 2;
    // A guide layer of the symbol is no part of its hit area.
    CLayer* guide = fixture.AddLayer(outer, LayerKind::Guide);
    fixture.Place(outer, guide->GetFrame(1), ElementKind::Shape, piece, 30, 30);

    // With a Hit frame the symbol gives no record of its own there.
    CTimeline* withHit = fixture.Symbol(TimelineKind::Button, "WithHit");
    CLayer* layer = FixtureMovie::Layer(withHit);
    fixture.Place(withHit, layer->GetFrame(1), ElementKind::Shape, piece, 0, 0);
    fixture.Place(withHit, fixture.Keyframe(layer, 4), ElementKind::Graphic, outer->m_id, 3, 4);
    // Without one, the symbol on the last frame shows in Down and its pieces make the hit area.
    CTimeline* noHit = fixture.Symbol(TimelineKind::Button, "NoHit");
    CLayer* noHitLayer = FixtureMovie::Layer(noHit);
    fixture.Place(noHit, fixture.Keyframe(noHitLayer, 3), ElementKind::Graphic, outer->m_id, 3, 4);

    CInstance* a = PlaceButton(withHit);
    CInstance* b = PlaceButton(noHit);
    const int pieceId = (Built(a), Builder().SymbolIdForShape(piece, false));
    const int otherId = Builder().SymbolIdForShape(other, false);
    struct Row {
        int flags, depth, character;
        float tx, ty, scale;
        bool operator==(const Row&) const = default;
    };
    const auto rowsOf = [&](CInstance* instance) {
        std::vector<Row> rows;
        for (const ButtonRecord& r : ButtonSymbol(Built(instance)).m_records)
            rows.push_back(
                {r.stateFlags, r.depth, r.characterId, r.matrix.translateX, r.matrix.translateY, r.matrix.scaleX});
        return rows;
    };
    const int outerId = Builder().SymbolIdForGraphic(outer->m_id, false);
    // The chain head (the nested clip) is walked first; the pieces go in from the list's end, so the other
    // shape gets the record's depth and the nested clip's piece the next one. The piece: (1, 2) in the
    // inner clip, twice that at (10, 0) in the graphic, the graphic at (3, 4).
    const Row otherLeaf{8, 1, otherId, 60, 80, 1}, pieceLeaf{8, 2, pieceId, 300, 160, 2};
    // Frames 2 and 3 hold the span of frame 1.
    EXPECT_EQ(rowsOf(a),
              (std::vector<Row>{
                  {1, 1, pieceId, 0, 0, 1}, {2, 1, pieceId, 0, 0, 1}, {4, 1, pieceId, 0, 0, 1}, otherLeaf, pieceLeaf}));
    EXPECT_EQ(rowsOf(b), (std::vector<Row>{{4, 1, outerId, 60, 80, 1}, otherLeaf, pieceLeaf}));
}

TEST_F(ButtonConversionTest, EveryPlacementGetsItsOwnButtonWithTheSymbolsLinkageAndItsHandlers) {
    CTimeline* button = fixture.Symbol(TimelineKind::Button, "Button");
    fixture.Place(button, FixtureMovie::Layer(button)->GetFrame(1), ElementKind::Shape, Box(), 0, 0);
    fixture.Movie()
        .FindLibraryItemOf(ElementKind::Button, button->m_id)
        ->m_linkage.Edit().Set(CLinkage::Export, "btn", "", "", 0);
    CInstance* first = PlaceButton(button);
    CInstance* second = PlaceButton(button);
    first->m_instanceScript = "on (release) { trace(\"clicked\"); }";

    const int firstId = Built(first), secondId = Built(second);
    ASSERT_GT(firstId, 0);
    ASSERT_GT(secondId, 0);
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(ButtonSymbol(firstId).m_exportName, ButtonSymbol(secondId).m_exportName);
    EXPECT_FALSE(ButtonSymbol(firstId).m_exportName.empty());
    EXPECT_FALSE(ButtonSymbol(firstId).m_actions.Empty()) << "the handler is compiled into the button";
    EXPECT_TRUE(ButtonSymbol(secondId).m_actions.Empty());
    // The exported symbol's library item gets a button of its own too, so scripts can attach it.
    int buttons = 0;
    for (const auto& symbol : Builder().GetResult()->m_property->m_symbols)
        buttons += symbol->GetKind() == SWFMovieData::kButton;
    EXPECT_EQ(buttons, 3);
    // The table answers for a built instance; an instance that was never placed has no button.
    EXPECT_EQ(Builder().SymbolIdForButton(first, true), firstId);
    CInstance stray;
    stray.m_refs.emplace_back(ElementKind::Button, button->m_id);
    EXPECT_EQ(Builder().SymbolIdForButton(&stray, false), 0);
    // A placement of a missing button symbol is left out.
    CInstance missing;
    missing.m_refs.emplace_back(ElementKind::Button, button->m_id + 100);
    EXPECT_EQ(Builder().SymbolIdForButton(&missing, true), 0);
}

} // namespace
