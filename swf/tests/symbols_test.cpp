#include "swf/model/button.h"
#include "swf/model/font_record.h"
#include "swf/model/morph_shape.h"
#include "swf/model/movie_clip.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/sound.h"
#include "swf/model/text_field.h"
#include "swf/model/timeline_records.h"
#include "swf/model/video.h"
#include "swf/tags/shape_tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>

namespace SWFMovieData {
namespace {

struct TestSound : CSound {};

TEST(Symbols, EachKindReportsItsKindAndOnlyClipsCanBeExported) {
    struct Case {
        std::function<std::unique_ptr<CSymbol>()> make;
        int32_t kind;
    } cases[] = {
        {[] { return std::make_unique<CShape>(); }, kShape},
        {[] { return std::make_unique<CMovieClip>(); }, kMovieClip},
        {[] { return std::make_unique<CBtn>(); }, kButton},
        {[] { return std::make_unique<CTextField>(); }, kTextField},
        {[] { return std::make_unique<TestSound>(); }, kSound},
        {[] { return std::make_unique<CPicture>(); }, kPicture},
        {[] { return std::make_unique<CVideo>(); }, kVideo},
        {[] { return std::make_unique<CMorphShape>(); }, kMorphShape},
        {[] { return std::make_unique<FontRecord>(); }, kFontRecord},
        {[] { return std::make_unique<CSymbol>(); }, kPlainSymbol},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSymbol> s = c.make();
        EXPECT_EQ(s->GetKind(), c.kind);
        EXPECT_EQ(s->m_kind, c.kind);
        EXPECT_EQ(s->m_id, 0);
        EXPECT_FALSE(s->IsExported()) << c.kind;
        EXPECT_EQ(s->GetDefinition(), nullptr);
    }
    CMovieClip clip;
    clip.m_exported = true;
    EXPECT_TRUE(clip.IsExported());
}

TEST(Symbols, AddDependencyKeepsEachIdOnceInOrderOfFirstUse) {
    struct Case {
        std::vector<int32_t> added;
        std::vector<int32_t> list;
    } cases[] = {
        {{3, 1, 3, 2, 1}, {3, 1, 2}},
        {{0, 1, 1}, {0, 1}},       // position 1 holds 1: the quick check finds it
        {{-4, 0, -4, 0}, {-4, 0}}, // zero and negative ids are kept like any other
        {{5, 5, 5}, {5}},
    };
    for (const Case& c : cases) {
        CSymbol s;
        for (int32_t id : c.added)
            s.AddDependency(id);
        EXPECT_EQ(s.m_dependencies, c.list);
    }
}

struct CountingTag : TagDefineShape3 {
    explicit CountingTag(int* deaths) : deaths(deaths) { SetCharacterId(42); }
    ~CountingTag() override { ++*deaths; }
    int* deaths;
};

TEST(Symbols, ASymbolOwnsItsDefinitionTagAndTakesItsId) {
    int deaths = 0;
    {
        auto tag = std::make_unique<CountingTag>(&deaths);
        CountingTag* raw = tag.get();
        CShape shape;
        shape.SetDefinition(std::move(tag));
        EXPECT_EQ(raw->AttachTo(shape), 1);
        EXPECT_EQ(shape.m_id, 42);
        EXPECT_EQ(shape.GetDefinition(), raw);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(FontRecord, StartsEmptyAndKeepsATerminatingZeroEntry) {
    FontRecord font;
    EXPECT_EQ(font.GetKind(), kFontRecord);
    EXPECT_EQ(font.m_fontName, "");
    EXPECT_EQ(font.m_style, 0);
    EXPECT_EQ(font.CharacterCount(), 0u);
    EXPECT_TRUE(font.m_characters.empty() && font.m_advances.empty());

    font.SetGlyphCodes(nullptr, 0);
    EXPECT_EQ(font.m_characters, std::vector<uint16_t>{0});
    EXPECT_EQ(font.CharacterCount(), 0u);

    const uint16_t codes[] = {'A', 'B', 0x4E2D};
    font.SetGlyphCodes(codes, 3);
    EXPECT_EQ(font.m_characters, (std::vector<uint16_t>{'A', 'B', 0x4E2D, 0}));
    font.m_advances = {7};
    font.AllocAdvances();
    EXPECT_EQ(font.m_advances, (std::vector<int16_t>{0, 0, 0}));
}

TEST(MovieClip, InitActionsPointBehindTheSpriteIdAndFrameCountIsTheLongestLayer) {
    TagDoInitAction built;
    built.m_spriteId = 4;
    const uint8_t actions[] = {0x96, 0x01, 0x00, 0x00};
    built.Build(actions, 4);
    auto read = std::make_unique<TagDoInitAction>(built.Record());
    const uint8_t* body = read->GetBody();

    CMovieClip clip;
    clip.SetInitAction(std::move(read));
    EXPECT_EQ(clip.m_initAction.Data(), body + 2);
    EXPECT_EQ(clip.m_initAction.Length(), 4u);

    EXPECT_EQ(clip.FrameCount(), 0);
    for (int32_t frames : {3, 12, 7}) {
        clip.m_layers.push_back(std::make_unique<LayerRecord>());
        clip.m_layers.back()->frameCount = frames;
    }
    EXPECT_EQ(clip.FrameCount(), 12);
}

TEST(ActionBytes, CopiesOwnTheirBytesAndViewsFollowTheirTag) {
    const uint8_t source[] = {1, 2, 3};
    ActionBytes owned;
    owned.Assign(source, 3);
    ActionBytes copy = owned;
    owned.Assign(std::vector<uint8_t>{9});
    EXPECT_NE(copy.Data(), source);
    EXPECT_EQ(std::vector<uint8_t>(copy.Data(), copy.Data() + copy.Length()), (std::vector<uint8_t>{1, 2, 3}));

    ActionBytes view;
    view.Refer(source, 3);
    EXPECT_EQ(view.Data(), source);
    view.Clear();
    EXPECT_TRUE(view.Empty());
}

// Copies and moves between owned bytes and views: an owned copy never points at the bytes it came from,
// a view copy follows the same tag, a moved record keeps its bytes.
TEST(ActionBytes, CopiesAndMovesKeepWhatEachSideHolds) {
    const uint8_t tag[] = {7, 8};
    ActionBytes view, owned;
    view.Refer(tag, 2);
    owned.Assign(std::vector<uint8_t>{1, 2, 3});
    ActionBytes viewCopy = view;
    EXPECT_EQ(viewCopy.Data(), tag);
    viewCopy = owned; // an owned copy over a view
    EXPECT_NE(viewCopy.Data(), owned.Data());
    EXPECT_EQ(std::vector<uint8_t>(viewCopy.Data(), viewCopy.Data() + viewCopy.Length()),
              (std::vector<uint8_t>{1, 2, 3}));
    const ActionBytes& same = viewCopy;
    viewCopy = same;
    EXPECT_EQ(viewCopy.Length(), 3u);
    const uint8_t* held = owned.Data();
    ActionBytes moved = std::move(owned);
    EXPECT_EQ(moved.Data(), held);
    owned = view; // a view over owned bytes
    EXPECT_EQ(owned.Data(), tag);
    ActionBytes empty;
    empty.Assign(nullptr, 5);
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Data(), nullptr);
}

// A placement's rarely set fields: a copy is its own (changing or dropping one leaves the other), an
// empty text or a cleared transform reads as unset, and a self-assignment keeps the value.
TEST(PlaceRecord, RareFieldsCopyDeepAndReadUnsetWhenEmpty) {
    PlaceRecord record;
    EXPECT_TRUE(record.instanceName.empty());
    EXPECT_EQ(record.instanceName, "");
    EXPECT_FALSE(record.colorTransform.has_value());
    EXPECT_EQ(record.colorTransform.value_or(ColorTransformRecord{}).redMultiplier, 1.0f);

    record.instanceName = std::string("ball");
    ColorTransformRecord half;
    half.alphaMultiplier = 0.5f;
    record.colorTransform = std::optional<ColorTransformRecord>(half);
    PlaceRecord copy = record;
    record.instanceName = "other";
    record.colorTransform->alphaMultiplier = 0.25f;
    EXPECT_EQ(copy.instanceName, "ball");
    ASSERT_TRUE(copy.colorTransform);
    EXPECT_EQ(copy.colorTransform->alphaMultiplier, 0.5f);

    record = copy;
    const PlaceRecord& same = record;
    record = same;
    EXPECT_EQ(record.instanceName, "ball");
    EXPECT_EQ(record.colorTransform->alphaMultiplier, 0.5f);

    record.instanceName = "";
    record.colorTransform = std::optional<ColorTransformRecord>();
    EXPECT_TRUE(record.instanceName.empty());
    EXPECT_FALSE(record.colorTransform);
    EXPECT_EQ(copy.instanceName, "ball");
    EXPECT_TRUE(copy.colorTransform);
}

// --- shape bounds

ShapePoint Move(int32_t x, int32_t y) {
    return {x, y, 0, ShapePoint::kMoveTo};
}
ShapePoint Line(int32_t x, int32_t y, uint8_t flags = 0) {
    return {x, y, 0, flags};
}
ShapePoint Control(int32_t x, int32_t y, uint8_t flags = 0) {
    return {x, y, 0, uint8_t(ShapePoint::kControl | flags)};
}

TEST(ShapeBounds, BoxOfThePointsWidenedForTheWidestLine) {
    struct Case {
        const char* name;
        std::vector<ShapePoint> points;
        std::vector<uint16_t> widths;
        RectRecord bounds;
    } cases[] = {
        {"straight edge, width 20", {Move(100, 200), Line(300, 400)}, {20}, {81, 321, 181, 421}},
        {"lone move-to, no lines", {Move(-50, -50)}, {}, {-49, -49, -49, -49}},
        {"empty shape", {}, {}, {1, 1, 1, 1}},
        {"deltas from the pen",
         {Move(10, 10), Line(100, 0, ShapePoint::kDelta), Line(0, 50, ShapePoint::kDelta)},
         {},
         {11, 111, 11, 61}},
        {"an edge before any move starts from the origin", {Line(30, -20)}, {}, {1, 31, -19, 1}},
        {"widest of several lines", {Move(0, 0), Line(10, 10)}, {4, 40, 2}, {-39, 51, -39, 51}},
        {"curve inside its end points adds the anchor only",
         {Move(0, 0), Line(100, 100), Control(50, 50), Line(0, 100)},
         {},
         {1, 101, 1, 101}},
        // The control point at (100, -200) is outside: the curve is sampled every 40 twips of the 200-twip
        // chord; its top sample at t = 0.4 lies at y = -96.
        {"curve bulging out is sampled", {Move(0, 0), Control(100, -200), Line(200, 0)}, {}, {1, 201, -95, 1}},
        {"control without an anchor counts as a point", {Move(0, 0), Control(40, 80)}, {}, {1, 41, 1, 81}},
    };
    for (const Case& c : cases) {
        CShape shape;
        shape.m_points = c.points;
        for (uint16_t w : c.widths)
            shape.m_lineStyles.push_back({w, 0, 0, 0, 255});
        RectRecord got;
        shape.ComputeBounds(got);
        EXPECT_EQ(got, c.bounds) << c.name << ": " << got.xMin << " " << got.xMax << " " << got.yMin << " " << got.yMax;
    }
}

// The box of a path of a move and curves as the samples every 40 twips of each chord give it, sampling
// every curve whose control point lies outside the box it finds (before the widening for lines).
BoundsRecord SampledBox(const std::vector<ShapePoint>& points) {
    int64_t xMin = points[0].x, xMax = points[0].x, yMin = points[0].y, yMax = points[0].y;
    int64_t penX = points[0].x, penY = points[0].y;
    for (size_t i = 1; i + 1 < points.size(); i += 2) {
        const ShapePoint& control = points[i];
        const ShapePoint& anchor = points[i + 1];
        xMin = std::min<int64_t>(xMin, anchor.x), xMax = std::max<int64_t>(xMax, anchor.x);
        yMin = std::min<int64_t>(yMin, anchor.y), yMax = std::max<int64_t>(yMax, anchor.y);
        if (control.x < xMin || control.x > xMax || control.y < yMin || control.y > yMax) {
            const QuadraticCurve curve{{int32_t(penX), control.x, anchor.x, int32_t(penY), control.y, anchor.y}};
            const double dx = double(anchor.x - penX), dy = double(anchor.y - penY);
            const int64_t chord = int64_t(std::sqrt(dx * dx + dy * dy));
            for (int64_t offset = 0; offset < chord; offset += 40) {
                int32_t sx, sy;
                curve.PointAt(float(double(offset) / double(chord)), sx, sy);
                xMin = std::min<int64_t>(xMin, sx), xMax = std::max<int64_t>(xMax, sx);
                yMin = std::min<int64_t>(yMin, sy), yMax = std::max<int64_t>(yMax, sy);
            }
        }
        penX = anchor.x, penY = anchor.y;
    }
    return {int32_t(xMin + 1), int32_t(xMax + 1), int32_t(yMin + 1), int32_t(yMax + 1)};
}

// Bounds of curves that bulge out of the box are those of the samples every 40 twips of the chord.
TEST(ShapeBounds, CurvesGiveTheBoxOfAllTheirSamples) {
    // Paths of one to three curves; the box grows curve by curve, and a curve is sampled whenever its
    // control point lies outside the box it finds.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> coordinate(-30000, 30000);
    for (int round = 0; round < 3000; ++round) {
        CShape shape;
        ShapePoint start;
        start.flags = ShapePoint::kMoveTo;
        start.x = coordinate(rng), start.y = coordinate(rng);
        shape.m_points = {start};
        for (int curves = 1 + round % 3; curves > 0; --curves) {
            ShapePoint control, anchor;
            control.flags = ShapePoint::kControl;
            control.x = coordinate(rng), control.y = coordinate(rng);
            anchor.x = coordinate(rng), anchor.y = coordinate(rng);
            shape.m_points.push_back(control);
            shape.m_points.push_back(anchor);
        }
        BoundsRecord got;
        shape.ComputeBounds(got);
        ASSERT_EQ(got, SampledBox(shape.m_points)) << round;
    }
}

// Curves whose farthest point lies about half a twip beyond the box: whether a sample rounds out of it
// decides the bounds by one twip.
TEST(ShapeBounds, CurvesBulgingByAboutHalfATwip) {
    for (const int32_t chord : {80, 120, 200, 4000, 4040, 39999}) {
        for (const int32_t bulge : {-3, -2, -1, 1, 2, 3}) {
            for (const int32_t lean : {0, 1, 7, chord / 3}) {
                CShape shape;
                // A flat curve whose vertex lies at bulge / 2 across its chord, either way, on both axes.
                shape.m_points = {Move(0, 0), Control(chord / 2 + lean, bulge), Line(chord, 0),
                                  Control(chord + bulge, chord / 2 - lean), Line(chord, chord)};
                BoundsRecord got;
                shape.ComputeBounds(got);
                EXPECT_EQ(got, SampledBox(shape.m_points)) << chord << " " << bulge << " " << lean;
            }
        }
    }
}

TEST(ShapeBounds, QuadraticCurvePointRoundsToTheNearestTwip) {
    const QuadraticCurve curve{{0, 100, 200, 0, -200, 0}};
    struct Case {
        float t;
        int32_t x, y;
    } cases[] = {{0, 0, 0}, {1, 200, 0}, {0.5f, 100, -100}, {0.4f, 80, -96}, {0.1f, 20, -36}};
    for (const Case& c : cases) {
        int32_t x, y;
        curve.PointAt(c.t, x, y);
        EXPECT_EQ(x, c.x) << c.t;
        EXPECT_EQ(y, c.y) << c.t;
    }
}

} // namespace
} // namespace SWFMovieData
