// Records kept only where set: what a file holds must come back byte for byte, and loading must not make
// a record for what only stores the defaults.
#include "model/fill_region.h"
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

TEST(OnDemandRecords, AnInstanceBoxLoadsWhereAnyBoundOrCornerIsSet) {
    const std::pair<const char*, std::function<void(CInstance&)>> cases[] = {
        {"none", [](CInstance&) {}},
        {"zeros written", [](CInstance& i) { i.m_box.Edit() = InstanceBox(); }},
        {"zero bounds set", [](CInstance& i) { i.SetBounds(CPoint2D(), CPoint2D()); }},
        {"bounds set", [](CInstance& i) { i.SetBounds(CPoint2D(-5, -6), CPoint2D(7, 8)); }},
        {"last corner", [](CInstance& i) { i.m_box.Edit().m_cornerY[3] = 2; }},
        {"corner at -0", [](CInstance& i) { i.m_box.Edit().m_cornerX[1] = -0.0; }},
        {"bound NaN", [](CInstance& i) { i.m_box.Edit().m_boundsMax.y = std::numeric_limits<double>::quiet_NaN(); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CInstance instance;
        set(instance);
        const bool zeros = !instance.m_box.IsMade() || instance.m_box->StoresDefaults();
        std::vector<uint8_t> bytes = Stored(instance);
        CInstance back = Loaded<CInstance>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(back.m_box.IsMade(), !zeros);
        EXPECT_EQ(Stored(*back.Clone()), bytes);
    }

    // New bounds keep the corners measured before, and bounds put back to zero drop only an empty box.
    CInstance measured;
    measured.m_box.Edit().m_cornerX[2] = 40;
    measured.SetBounds(CPoint2D(1, 2), CPoint2D(3, 4));
    EXPECT_EQ(measured.m_box->m_cornerX[2], 40);
    EXPECT_EQ(measured.m_box->m_boundsMax.y, 4);
    measured.SetBounds(CPoint2D(), CPoint2D());
    EXPECT_TRUE(measured.m_box.IsMade());
    measured.m_box.Edit().m_cornerX[2] = 0;
    measured.SetBounds(CPoint2D(), CPoint2D());
    EXPECT_FALSE(measured.m_box.IsMade());
}

TEST(OnDemandRecords, AnInstanceNameIsKeptOnlyWhereItHoldsText) {
    const std::pair<const char*, std::function<void(CInstance&)>> cases[] = {
        {"none", [](CInstance&) {}},
        {"written empty", [](CInstance& i) { i.m_instanceName = std::string(); }},
        {"renamed to nothing",
         [](CInstance& i) {
             i.SetInstanceName("ball");
             i.SetInstanceName("");
         }},
        {"a name", [](CInstance& i) { i.SetInstanceName("ball1"); }},
        {"a NUL byte", [](CInstance& i) { i.SetInstanceName(std::string(1, '\0')); }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CInstance instance;
        set(instance);
        const std::string expected = instance.InstanceName();
        std::vector<uint8_t> bytes = Stored(instance);
        CInstance back = Loaded<CInstance>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(back.InstanceName(), expected);
        EXPECT_EQ(back.m_instanceName.IsMade(), !expected.empty());
        EXPECT_EQ(back.Clone()->InstanceName(), expected);
    }
}

TEST(OnDemandRecords, AnInstanceColourLoadsWhereAnyTermDiffersFromNeutral) {
    const std::pair<const char*, std::function<void(CInstance&)>> cases[] = {
        {"none", [](CInstance&) {}},
        {"neutral written", [](CInstance& i) { i.m_colour.Edit() = InstanceColour(); }},
        {"switched on, neutral terms", [](CInstance& i) { i.m_colourOn = 1; }},
        {"alpha", [](CInstance& i) { i.m_colour.Edit().m_alphaMultiply = 0; }},
        {"last term", [](CInstance& i) { i.m_colour.Edit().m_tintAmount = 30; }},
        {"negative add", [](CInstance& i) { i.m_colour.Edit().m_redAdd = -255; }},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        CInstance instance;
        set(instance);
        const bool neutral = instance.m_colour->StoresDefaults();
        std::vector<uint8_t> bytes = Stored(instance);
        CInstance back = Loaded<CInstance>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        EXPECT_EQ(back.m_colour.IsMade(), !neutral);
        EXPECT_EQ(back.m_colourOn, instance.m_colourOn);
        EXPECT_TRUE(back.CompareTo(instance));
        EXPECT_EQ(Stored(*back.Clone()), bytes);
    }
}
