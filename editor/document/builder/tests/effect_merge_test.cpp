/*
 * Checks how the clips made for an object's effects are merged into one movie clip. Helpers build
 * instances, effect entries and small bundles by hand, so the tests need no effect library, and
 * positions of 10 × frame show which source frame ended up where. The merge tests hand over
 * bundles and keep flags in the order of the instance's effects, then read the root timeline,
 * shapes and styles of the target bundle. Two further tests check the parts on their own: which
 * effects keep the object, and how two transforms and colour changes combine.
 */
#include "editor/document/builder/effect_merge.h"

#include "model/effect_entry.h"
#include "model/instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One element reference and a position; whatever a test does not set afterwards stays at the
// instance's defaults.
std::unique_ptr<CInstance> Showing(int32_t kind, int32_t id, double x, double y) {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(kind, id);
    instance->m_positionX = x;
    instance->m_positionY = y;
    return instance;
}

// Both frames are inclusive: 1 to 3 covers three frames.
EffectEntry Entry(int32_t category, int32_t effectId, int32_t start, int32_t end) {
    EffectEntry entry;
    entry.m_params.SetEffect(category, effectId);
    entry.m_startFrame = start;
    entry.m_endFrame = end;
    return entry;
}

// An effect clip as the effect library makes one: `layers` layers of `frames` frames, each frame showing
// the bundle's own shape at x = 10 × frame.
std::unique_ptr<CSymbolBundle> EffectBundle(int layers, int frames, int32_t firstId) {
    auto bundle = std::make_unique<CSymbolBundle>();
    // A counter holds the last id given out, as the tests below show (40 leads to 41), so the
    // shape gets firstId itself.
    bundle->m_shapeIdCounter = firstId - 1;
    // Differs from the target's counter in the tests, so a style id copied without renumbering
    // would show.
    bundle->m_fillStyleIdCounter = 7;
    auto style = std::make_unique<CFillStyle>();
    // The style goes in first because the shape refers to it by the id returned here.
    const int32_t styleId = bundle->AddFillStyle(std::move(style));
    auto shape = std::make_unique<CShapeElement>();
    shape->m_fillStyleId = styleId;
    const int32_t shapeId = bundle->AddShape(std::move(shape));
    auto clip = std::make_unique<CTimeline>();
    clip->m_kind = TimelineKind::MovieClip;
    for (int l = 0; l < layers; ++l) {
        auto layer = std::make_unique<CLayer>();
        layer->m_id = l + 1;
        // The first layer differs in kind from the others, so a test can see that kinds and their
        // order survive the merge.
        layer->m_kind = l == 0 ? LayerKind::Mask : LayerKind::Masked;
        for (int f = 1; f <= frames; ++f) {
            auto frame = std::make_unique<CFrame>();
            frame->m_frameNumber = f;
            frame->m_keyWord = 1;
            // Frames differ in x and layers in y: frame 2 of the second layer stands at (20, 5).
            frame->m_instances.push_back(Showing(ElementKind::Shape, shapeId, 10.0 * f, 5.0 * l));
            layer->m_frames.push_back(std::move(frame));
        }
        clip->InsertLayerAt(clip->m_layers.size(), std::move(layer));
    }
    // The clip is handed over only when complete; the local pointer is empty afterwards.
    bundle->SetRootTimeline(std::move(clip));
    return bundle;
}

TEST(EffectMerge, EffectsThatReplaceTheObjectAreKnownByCategoryAndId) {
    struct Case {
        int32_t category, id;
        bool keeps;
    };
    // An id means nothing without its category: 14 keeps the object in category 1 and replaces it
    // in category 2. Ids on either side of the replacing ones are included, such as 13 and 14 for
    // category 2.
    const Case cases[] = {{1, 7, false}, {1, 13, false}, {1, 14, true}, {1, 18, false}, {1, 19, true},
                          {1, 1, true},  {2, 14, false}, {2, 17, false}, {2, 13, true}, {3, 12, false},
                          {3, 15, false}, {3, 16, true}, {3, 7, true}};
    for (const Case& c : cases)
        EXPECT_EQ(EffectKeepsContent(Entry(c.category, c.id, 1, 2)), c.keeps) << c.category << " " << c.id;
    // The same category and id replace the object in the table above; a shape held by the entry
    // turns the answer round.
    EffectEntry withShape = Entry(1, 7, 1, 2);
    withShape.m_shape = std::make_unique<CShapeElement>();
    EXPECT_TRUE(EffectKeepsContent(withShape));
}

TEST(EffectMerge, ComposedTransformsTurnScaleAndMoveAboutTheReference) {
    const double quarter = std::numbers::pi / 2;
    // Scale is stored apart from the cosine and sine terms, so the checks below multiply the two
    // to get the real matrix entries.
    auto turned = [](double angle, double scale, double x, double y) {
        auto i = Showing(ElementKind::Shape, 1, x, y);
        i->m_scaleX = i->m_scaleY = scale;
        i->m_a = i->m_d = std::cos(angle);
        i->m_b = i->m_c = std::sin(angle);
        i->m_transformKind = 1;
        return i;
    };
    // A piece turned a quarter, 10 right of its rest place; the effect turns the piece a quarter more
    // and doubles it, around the rest place moved to (100, 0).
    auto copy = turned(quarter, 1.0, 60, 50);
    auto effect = turned(quarter, 2.0, 100, 0);
    auto reference = Showing(ElementKind::Shape, 1, 50, 50);
    // The result is written into the first argument. Order matters: the piece's own offset from
    // the reference is turned and scaled by the effect before the effect's position is added.
    CombineTransform(*copy, *effect, *reference);
    // Half a turn, twice the size: x maps to −2x, y to −2y.
    EXPECT_NEAR(copy->m_scaleX * copy->m_a, -2.0, 1e-9);
    // Compared with a tolerance because the cosine of a quarter turn is not exactly 0 in floating
    // point.
    EXPECT_NEAR(copy->m_scaleX * copy->m_b, 0.0, 1e-9);
    EXPECT_NEAR(copy->m_scaleY * copy->m_c, 0.0, 1e-9);
    EXPECT_NEAR(copy->m_scaleY * copy->m_d, -2.0, 1e-9);
    // The offset (10, 0) from the reference, turned a quarter and doubled, is (0, 20) from (100, 0).
    EXPECT_NEAR(copy->m_positionX, 100.0, 1e-9);
    EXPECT_NEAR(copy->m_positionY, 20.0, 1e-9);

    auto coloured = Showing(ElementKind::Shape, 1, 0, 0);
    coloured->m_colourOn = 1;
    // Multipliers are percentages and combine by product: 50 % of 150 % is 75 %. The earlier
    // addition is scaled by the later multiplier as well: 200 × 1.5 + 100 = 400, which is cut to
    // 255.
    coloured->m_colour.Edit().m_redMultiply = 50;
    coloured->m_colour.Edit().m_redAdd = 200;
    auto fading = Showing(ElementKind::Shape, 1, 0, 0);
    fading->m_colourOn = 1;
    fading->m_colour.Edit().m_redMultiply = 150;
    fading->m_colour.Edit().m_redAdd = 100;
    // The first instance leaves alpha at its default, so the combined multiplier is simply this
    // 30.
    fading->m_colour.Edit().m_alphaMultiply = 30;
    CombineTransform(*coloured, *fading, *reference);
    EXPECT_EQ(coloured->m_colour->m_redMultiply, 75);
    EXPECT_EQ(coloured->m_colour->m_redAdd, 255); // 150 × 200 % + 100, clamped
    EXPECT_EQ(coloured->m_colour->m_alphaMultiply, 30);
    EXPECT_EQ(coloured->m_colour->m_alphaAdd, 0);
}

TEST(EffectMerge, AReplacingEffectDrawsOnItsOwnLayersBelowAnEmptyBaseLayer) {
    CInstance instance;
    instance.m_refs.emplace_back(ElementKind::Shape, 3);
    instance.m_effects.push_back(Entry(CEffectInf::Entrance, 7, 1, 3));
    auto bundle = EffectBundle(2, 3, 500);
    CSymbolBundle target;
    // The target's counters are far from the bundle's ids: shape 500 has to become 41, and the
    // style made after 7 has to become 3.
    target.m_shapeIdCounter = 40;
    target.m_timelineIdCounter = 60;
    target.m_fillStyleIdCounter = 2;
    // No rest content is passed, since the only effect replaces the object. The last two arguments
    // are the first and last frame of the merged clip.
    MergeEffects(target, instance, {bundle.get()}, {false}, {}, 1, 3);

    const CTimeline* merged = target.GetRootTimeline();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->m_kind, TimelineKind::MovieClip);
    // The base layer plus the two layers of the bundle.
    ASSERT_EQ(merged->m_layers.size(), 3u);
    EXPECT_EQ(merged->m_layers[1]->m_kind, LayerKind::Mask);
    EXPECT_EQ(merged->m_layers[2]->m_kind, LayerKind::Masked);
    // The bundle's items were copied once, under the target's ids, with their styles.
    ASSERT_EQ(target.m_shapes.size(), 1u);
    EXPECT_EQ(target.m_shapes.front()->m_id, 41);
    EXPECT_EQ(target.m_shapes.front()->m_fillStyleId, 3);
    ASSERT_EQ(target.m_fillStyles.size(), 1u);
    for (int f = 1; f <= 3; ++f) {
        // The base layer still has its frames, so GetFrame is valid here; only their content is
        // missing.
        EXPECT_TRUE(merged->m_layers[0]->GetFrame(f)->m_instances.empty());
        for (int l = 1; l <= 2; ++l) {
            const CFrame* frame = merged->m_layers[l]->GetFrame(f);
            ASSERT_EQ(frame->m_instances.size(), 1u);
            EXPECT_TRUE(frame->IsKeyframe());
            EXPECT_EQ(frame->m_instances.front()->FirstElementId(), 41);
            // The effect starts on frame 1, so merged frame and bundle frame are the same number.
            EXPECT_EQ(frame->m_instances.front()->m_positionX, 10.0 * f);
        }
    }
}

TEST(EffectMerge, ContentKeepingEffectsFillTheBaseAndOnlyTheirOwnFrames) {
    // A fade (keeps the object) on frames 1 and 2, then a replacing exit on frames 3 and 4; the merged
    // clip's layers show each effect on its own frames only.
    CInstance instance;
    instance.m_refs.emplace_back(ElementKind::Shape, 3);
    instance.m_effects.push_back(Entry(CEffectInf::Entrance, 1, 1, 2));
    instance.m_effects.push_back(Entry(CEffectInf::Exit, 12, 3, 4));
    auto fade = EffectBundle(1, 2, 500);
    // Both bundles start at the same id on purpose: their shapes would be confused if ids were not
    // given anew on import.
    auto exit = EffectBundle(1, 2, 500);
    CSymbolBundle target;
    target.m_shapeIdCounter = 40;
    auto rest = Showing(ElementKind::Shape, 3, 0, 0);
    // The flags follow the order of the bundles. The rest instance is the object as it stands
    // without effects, which the fade works on.
    MergeEffects(target, instance, {fade.get(), exit.get()}, {true, false}, {rest.get()}, 1, 4);

    const CTimeline* merged = target.GetRootTimeline();
    // The fade draws into the base, so only the exit adds a layer.
    ASSERT_EQ(merged->m_layers.size(), 2u);
    const CLayer& base = *merged->m_layers[0];
    const CLayer& below = *merged->m_layers[1];
    ASSERT_EQ(base.GetFrameCount(), 4);
    EXPECT_EQ(base.GetFrame(1)->m_instances.size(), 1u);
    EXPECT_EQ(base.GetFrame(2)->m_instances.front()->m_positionX, 20.0);
    EXPECT_TRUE(base.GetFrame(3)->m_instances.empty());
    EXPECT_TRUE(below.GetFrame(1)->m_instances.empty());
    EXPECT_TRUE(below.GetFrame(2)->m_instances.empty());
    ASSERT_EQ(below.GetFrame(4)->m_instances.size(), 1u);
    // Merged frame 4 is the exit's second frame (4 − 3 + 1 = 2), hence 10 × 2.
    EXPECT_EQ(below.GetFrame(4)->m_instances.front()->m_positionX, 20.0);
    // Each effect's bundle was imported once, into ids of its own.
    ASSERT_EQ(target.m_shapes.size(), 2u);
    EXPECT_NE(base.GetFrame(1)->m_instances.front()->FirstElementId(),
              below.GetFrame(3)->m_instances.front()->FirstElementId());
}

TEST(EffectMerge, OverlappingContentKeepingEffectsRecomposeWhatTheFirstMade) {
    CInstance instance;
    instance.m_refs.emplace_back(ElementKind::Shape, 3);
    instance.m_effects.push_back(Entry(CEffectInf::Entrance, 2, 1, 2));
    // Starts on the last frame of the first effect, so frame 2 belongs to both.
    instance.m_effects.push_back(Entry(CEffectInf::Showing, 1, 2, 3));
    auto first = EffectBundle(1, 2, 500);
    auto second = EffectBundle(1, 2, 500);
    auto rest = Showing(ElementKind::Shape, 3, 0, 0);
    CSymbolBundle target;
    MergeEffects(target, instance, {first.get(), second.get()}, {true, true}, {rest.get()}, 1, 3);

    const CLayer& base = *target.GetRootTimeline()->m_layers.front();
    // Collects every instance of the frame, so comparing whole vectors also proves that there is
    // exactly one piece.
    auto xs = [&](int f) {
        std::vector<double> out;
        for (const auto& i : base.GetFrame(f)->m_instances)
            out.push_back(i->m_positionX);
        return out;
    };
    EXPECT_EQ(xs(1), std::vector<double>{10.0});
    // The first effect's piece at 20, moved by the second effect's first frame (10 from the rest place).
    EXPECT_EQ(xs(2), std::vector<double>{30.0});
    // Only the second effect is left, at its own frame 2, applied to the rest place at 0: 20.
    EXPECT_EQ(xs(3), std::vector<double>{20.0});
}

} // namespace
