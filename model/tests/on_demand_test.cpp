// Records kept only where set: what a file holds must come back byte for byte, and loading must not make
// a record for what only stores the defaults.
#include "model/fill_region.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/shape_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

template <typename T> std::vector<uint8_t> Stored(T& object) {
    std::vector<uint8_t> bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    object.Serialize(ar, kModelSchema);
    ar.Close();
    return bytes;
}

template <typename T> T Loaded(std::vector<uint8_t>& bytes) {
    T object;
    CArchive ar(CArchive::Mode::Load, bytes);
    object.Serialize(ar, kModelSchema);
    EXPECT_TRUE(ar.AtEnd());
    return object;
}

struct RegionCase {
    const char* name;
    std::function<void(CFillRegion&)> set;
    bool ownFrame, ownStyle; // records the loaded region holds
};

} // namespace

TEST(OnDemandRecords, ARegionLoadsOnlyTheRecordsItsBytesNeed) {
    const double negativeZero = -0.0, nan = std::numeric_limits<double>::quiet_NaN();
    const RegionCase cases[] = {
        {"defaults", [](CFillRegion&) {}, false, false},
        {"defaults written",
         [](CFillRegion& r) {
             r.m_fill.Edit();
             r.m_ownFillStyle.Edit();
         },
         false, false},
        {"fill centre", [](CFillRegion& r) { r.m_fill.Edit().m_fillCentre = CPoint2D(3, 4); }, true, false},
        {"last radial point", [](CFillRegion& r) { r.m_fill.Edit().m_radialY[15] = 1; }, true, false},
        {"scale", [](CFillRegion& r) { r.m_fill.Edit().m_fillScale = 9999; }, true, false},
        {"-0 corner", [&](CFillRegion& r) { r.m_fill.Edit().m_cornerX[2] = negativeZero; }, true, false},
        {"NaN handle", [&](CFillRegion& r) { r.m_fill.Edit().m_fillYHandle.y = nan; }, true, false},
        {"style id", [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_id = 7; }, false, true},
        {"style colour", [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_colour = 0; }, false, true},
        {"-0 bitmap matrix", [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_bitmapMatrix[5] = -0.0f; }, false, true},
        {"stop beyond the count",
         [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_gradient.m_stops[14].m_ratio = 255; }, false, true},
        {"both", [](CFillRegion& r) {
             r.m_fill.Edit().m_fillRotation = -1;
             r.m_ownFillStyle.Edit().m_type = FillType::Solid;
         }, true, true},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFillRegion region;
        region.m_fillStyleRef = -1;
        c.set(region);
        std::vector<uint8_t> bytes = Stored(region);
        CFillRegion back = Loaded<CFillRegion>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(back.m_fill.IsMade(), c.ownFrame);
        EXPECT_EQ(back.m_ownFillStyle.IsMade(), c.ownStyle);
        // A copy stores what its source stores.
        CFillRegion copy = back.Clone();
        EXPECT_EQ(Stored(copy), bytes);
    }
}

TEST(OnDemandRecords, ALinkageIsKeptWhereAnyOfItsFieldsIsSet) {
    const std::pair<const char*, std::function<void(CLinkage&)>> cases[] = {
        {"blank", [](CLinkage&) {}},
        {"export", [](CLinkage& l) { l.Set(CLinkage::Export, "ball", "", "", 1); }},
        {"import", [](CLinkage& l) { l.Set(CLinkage::Import, "spin", "lib.swf", "", 0); }},
        {"no type, an identifier", [](CLinkage& l) { l.m_identifier = "left over"; }},
        {"no type, a url", [](CLinkage& l) { l.m_url = "x.swf"; }},
        {"no type, a class", [](CLinkage& l) { l.m_className = "A"; }},
        {"no type, first frame", [](CLinkage& l) { l.m_exportInFirstFrame = 1; }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CLinkage expected;
        set(expected);
        const bool blank = expected == CLinkage();
        CInstance item;
        set(item.m_linkage.Edit());
        auto shape = std::make_unique<CShapeElement>();
        set(shape->m_linkage.Edit());

        std::vector<uint8_t> itemBytes = Stored(item);
        CInstance itemBack = Loaded<CInstance>(itemBytes);
        EXPECT_EQ(Stored(itemBack), itemBytes);
        EXPECT_EQ(*itemBack.m_linkage, expected);
        EXPECT_EQ(itemBack.m_linkage.IsMade(), !blank);
        EXPECT_EQ(*itemBack.Clone()->m_linkage, expected);

        std::vector<uint8_t> shapeBytes = Stored(*shape);
        CShapeElement shapeBack = Loaded<CShapeElement>(shapeBytes);
        EXPECT_EQ(Stored(shapeBack), shapeBytes);
        EXPECT_EQ(*shapeBack.m_linkage, expected);
        EXPECT_EQ(shapeBack.m_linkage.IsMade(), !blank);
        EXPECT_EQ(*shapeBack.Clone()->m_linkage, expected);
    }
}

TEST(OnDemandRecords, AGuideAttachmentLoadsWhereAnyOfItsValuesIsSet) {
    const std::pair<const char*, std::function<void(GuideAttachment&)>> cases[] = {
        {"none", [](GuideAttachment&) {}},
        {"attached", [](GuideAttachment& g) {
             g.m_guideAttached = 1, g.m_guideLayerId = 3, g.m_guideFrame = 4, g.m_guideInstanceId = 5;
             g.m_guidePointX = 10, g.m_guidePointY = 20;
         }},
        {"a frame left over", [](GuideAttachment& g) { g.m_guideFrame = 9; }},
        {"point at 0", [](GuideAttachment& g) { g.m_guidePointY = 0; }},
        {"point at -0", [](GuideAttachment& g) { g.m_guidePointX = -0.0; }},
        {"point NaN", [](GuideAttachment& g) { g.m_guidePointY = std::numeric_limits<double>::quiet_NaN(); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CInstance instance;
        set(instance.m_guide.Edit());
        const bool unset = std::string(name) == "none";
        std::vector<uint8_t> bytes = Stored(instance);
        CInstance back = Loaded<CInstance>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(back.m_guide.IsMade(), !unset);
        EXPECT_EQ(Stored(*back.Clone()), bytes);
    }
}

TEST(OnDemandRecords, AnInstanceScriptIsKeptOnlyWhereItHoldsText) {
    const std::pair<const char*, std::function<void(CInstance&)>> cases[] = {
        {"none", [](CInstance&) {}},
        {"written empty", [](CInstance& i) { i.m_instanceScript = std::string(); }},
        {"cleared", [](CInstance& i) {
             i.m_instanceScript = "on(press){}";
             i.m_instanceScript.Reset();
         }},
        {"a script", [](CInstance& i) { i.m_instanceScript = "onClipEvent(load){\n\ttrace(1);\n}\n"; }},
        {"one space", [](CInstance& i) { i.m_instanceScript = " "; }},
        {"a NUL byte", [](CInstance& i) { i.m_instanceScript = std::string(1, '\0'); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CInstance instance;
        set(instance);
        const std::string expected = *instance.m_instanceScript;
        std::vector<uint8_t> bytes = Stored(instance);
        CInstance back = Loaded<CInstance>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(*back.m_instanceScript, expected);
        EXPECT_EQ(back.m_instanceScript.IsMade(), !expected.empty());
        EXPECT_EQ(*back.Clone()->m_instanceScript, expected);
        EXPECT_EQ(Stored(*back.Clone()), bytes);
        // Neither loading nor cloning paints: the outline is made only when the instance is drawn.
        EXPECT_FALSE(back.m_outline.IsMade());
        EXPECT_FALSE(back.Clone()->m_outline.IsMade());
    }
}

TEST(OnDemandRecords, AKeyframeLoadsTweenSettingsWhereAnyOfThemIsSet) {
    using Tween = CFrame::TweenSettings;
    const std::pair<const char*, std::function<void(Tween&)>> cases[] = {
        {"defaults", [](Tween&) {}},
        {"no motion", [](Tween& t) { t.m_move = CFrame::None; }},
        {"eased", [](Tween& t) { t.m_moveEase = -40; }},
        {"two turns", [](Tween& t) { t.m_rotate = CFrame::Clockwise, t.m_turns = 2; }},
        {"last setting", [](Tween& t) { t.m_colourEase = 100; }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        Tween expected;
        set(expected);
        CFrame frame;
        frame.m_keyWord = 1;
        set(frame.m_tweenSettings.Edit()); // made even for the defaults
        std::vector<uint8_t> bytes = Stored(frame);
        CFrame back = Loaded<CFrame>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(*back.m_tweenSettings, expected);
        EXPECT_EQ(back.m_tweenSettings.IsMade(), !expected.StoresDefaults());
        // A frame holding the defaults and one holding no record have the same contents.
        EXPECT_TRUE(back.SameContents(frame));
        EXPECT_EQ(Stored(*back.Clone()), bytes);
    }
}
