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
#include <numbers>

namespace {

// Takes a non-const reference because the same Serialize call both writes and reads, the direction
// coming from the archive's mode. The archive is closed before the bytes are returned, so callers
// see them after writing has ended.
template <typename T> std::vector<uint8_t> Stored(T& object) {
    std::vector<uint8_t> bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    object.Serialize(ar, kModelSchema);
    ar.Close();
    return bytes;
}

// The type must be named at the call, since it appears only in the result. AtEnd catches a load
// that stops short of what was stored, which a caller could otherwise miss. The expectation is not
// fatal, so the object is returned and the caller's own checks still run.
template <typename T> T Loaded(std::vector<uint8_t>& bytes) {
    T object;
    CArchive ar(CArchive::Mode::Load, bytes);
    object.Serialize(ar, kModelSchema);
    EXPECT_TRUE(ar.AtEnd());
    return object;
}

// One row of the region table. The flags describe the region after loading, not after set has run:
// "defaults written" makes all three records through Edit and still expects three times false.
struct RegionCase {
    const char* name;
    std::function<void(CFillRegion&)> set;
    bool ownFrame, ownStyle; // records the loaded region holds
    // Defaulted so that rows which leave the line style alone can omit it; "scale" lists just
    // true, false and so expects no line style record.
    bool ownLine = false;
};

} // namespace

TEST(OnDemandRecords, ARegionLoadsOnlyTheRecordsItsBytesNeed) {
    // Both values defeat ordinary comparison. -0.0 == 0.0 is true, so a default test written with
    // == would drop the sign, and NaN is unequal even to itself. Rows using them expect a record,
    // because the stored bits differ from the default.
    const double negativeZero = -0.0, nan = std::numeric_limits<double>::quiet_NaN();
    const RegionCase cases[] = {
        {"defaults", [](CFillRegion&) {}, false, false},
        {"defaults written",
         [](CFillRegion& r) {
             // Edit makes the record even when nothing in it is then changed. These three calls
             // therefore leave the region holding records full of defaults, which loading is
             // expected not to recreate.
             r.m_fill.Edit();
             r.m_ownFillStyle.Edit();
             r.m_ownLineStyle.Edit();
         },
         false, false},
        {"fill centre", [](CFillRegion& r) { r.m_fill.Edit().m_fillCentre = CPoint2D(3, 4); }, true, false},
        {"last radial point",
         [](CFillRegion& r) {
             // Assign takes all sixteen x and y values at once, so the row copies the present ys,
             // changes one and passes both arrays back. Index 15 is the last y, which a scan for
             // set values that ended early would miss.
             RadialPoints& radial = r.m_fill.Edit().m_radial;
             std::array<double, 16> ys = radial.Ys();
             ys[15] = 1;
             radial.Assign(radial.Xs(), ys);
         },
         true, false},
        {"scale", [](CFillRegion& r) { r.m_fill.Edit().m_fillScale = 9999; }, true, false},
        {"-0 corner", [&](CFillRegion& r) { r.m_fill.Edit().m_cornerX[2] = negativeZero; }, true, false},
        {"NaN handle", [&](CFillRegion& r) { r.m_fill.Edit().m_fillYHandle.y = nan; }, true, false},
        {"style id", [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_id = 7; }, false, true},
        {"style colour", [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_colour = 0; }, false, true},
        {"-0 bitmap matrix",
         [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_matrices.Edit().m_bitmapMatrix[5] = -0.0f; }, false, true},
        {"stop beyond the count",
         [](CFillRegion& r) { r.m_ownFillStyle.Edit().m_gradient.m_stops[14].m_ratio = 255; }, false, true},
        {"line width", [](CFillRegion& r) { r.m_ownLineStyle.Edit().m_width = 2.5f; }, false, false, true},
        {"-0 line width", [](CFillRegion& r) { r.m_ownLineStyle.Edit().m_width = -0.0f; }, false, false, true},
        {"line style id", [](CFillRegion& r) { r.m_ownLineStyle.Edit().m_id = 3; }, false, false, true},
        {"both", [](CFillRegion& r) {
             // Sets a value in two records of one region, so each must be found and loaded beside
             // the other while the line style still gets none.
             r.m_fill.Edit().m_fillRotation = -1;
             r.m_ownFillStyle.Edit().m_type = FillType::Solid;
         }, true, true},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFillRegion region;
        // Applied before the row's own changes, and no row overrides it, so all expectations in
        // the table belong to a region with this reference value.
        region.m_fillStyleRef = -1;
        c.set(region);
        std::vector<uint8_t> bytes = Stored(region);
        CFillRegion back = Loaded<CFillRegion>(bytes);
        // Comparing bytes instead of fields is what makes the -0 and NaN rows meaningful: a lost
        // sign would pass a field comparison, and a correctly kept NaN would fail one.
        EXPECT_EQ(Stored(back), bytes);
        // Asked after back has been stored again, so a store that made records as a side effect
        // would also fail the rows expecting false.
        EXPECT_EQ(back.m_fill.IsMade(), c.ownFrame);
        EXPECT_EQ(back.m_ownFillStyle.IsMade(), c.ownStyle);
        EXPECT_EQ(back.m_ownLineStyle.IsMade(), c.ownLine);
        // A copy stores what its source stores.
        CFillRegion copy = back.Clone();
        EXPECT_EQ(Stored(copy), bytes);
    }
}

// Checks two things for each set of points: whether the geometry has to keep them, and that X and
// Y return the exact bits assigned in either case. A change to how points are derived from an
// ellipse must hold to the second even where rounding is involved.
TEST(OnDemandRecords, RadialPointsComeBackBitForBitAndOnlyAnEllipseDropsThem) {
    // t is tan 22.5°, about 0.4142, and k is sin 45°, about 0.7071.
    const double t = std::tan(std::numbers::pi / 8), k = std::sin(std::numbers::pi / 4);
    // A unit circle as eight curved pieces, starting at (-1, 0) and passing (0, -1) next. Even
    // entries lie on the circle, such as (-k, -k) at 2; odd entries are the corners where
    // neighbouring tangents meet, such as (-1, -t) at 1.
    const double ux[16] = {-1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t, 0, -t, -k, -1};
    const double uy[16] = {0, -t, -k, -1, -1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t};
    // Points 4 and 12 on radius ry, the others on r (the editor draws a nearly round ellipse as a circle).
    const auto ellipse = [&](double cx, double cy, double rx, double ry, double r) {
        std::pair<std::array<double, 16>, std::array<double, 16>> p;
        for (size_t i = 0; i < 16; ++i) {
            p.first[i] = cx + ux[i] * rx;
            // For "off centre", point 0 is (3.5 - 10, -7.25) = (-6.5, -7.25) and point 4 is (3.5,
            // -7.25 - 6) = (3.5, -13.25). For "nearly round", point 4 has y -10.5 while point 2
            // has about -7.07, which belongs to radius 10, so no single vertical radius yields all
            // sixteen points.
            p.second[i] = cy + uy[i] * (i == 4 || i == 12 ? ry : r);
        }
        return p;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::pair<std::array<double, 16>, std::array<double, 16>> points;
        bool keepsPoints;
    };
    // A zero width still counts as an ellipse. An infinite one cannot be rebuilt: at points 4 and
    // 12 the sum contains 0 * infinity, so their x is NaN.
    std::vector<Case> cases = {
        {"zeros", {}, false},
        {"about the origin", ellipse(0, 0, 81.92, 40.96, 40.96), false},
        {"off centre", ellipse(3.5, -7.25, 10, 6, 6), false},
        {"nearly round", ellipse(0, 0, 10, 10.5, 10), true},
        {"no width", ellipse(0, 0, 0, 5, 5), false},
        {"infinite radius", ellipse(0, 0, inf, 1, 1), true},
    };
    // Starts as a plain ellipse but expects its points kept, because the next line lifts the last
    // y from about 4.14 to 5.14, off the shape the other points describe.
    Case moved{"one point moved", ellipse(0, 0, 20, 10, 10), true};
    moved.points.second[15] += 1;
    cases.push_back(moved);
    Case notANumber{"NaN point", ellipse(-4, 2, 8, 3, 3), true};
    notANumber.points.second[3] = nan;
    cases.push_back(notANumber);
    // The other 31 coordinates are +0, so under == this row equals "zeros". The sign of one x is
    // all that forces the points to be kept.
    Case negativeZero{"-0 point", {}, true};
    negativeZero.points.first[6] = -0.0;
    cases.push_back(negativeZero);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillGeometry g;
        g.m_radial.Assign(c.points.first, c.points.second);
        EXPECT_EQ(g.m_radial.KeepsPoints(), c.keepsPoints);
        for (size_t i = 0; i < 16; ++i) {
            // SameBits is needed in place of ==, which would reject the NaN row and accept a lost
            // sign in the -0 row.
            EXPECT_TRUE(SameBits(g.m_radial.X(i), c.points.first[i]) && SameBits(g.m_radial.Y(i), c.points.second[i]))
                << i;
        }
        // Dropping the points is not the same as having nothing to store: "no width" keeps no
        // points yet is not the default. The name is wrapped in std::string because comparing two
        // char pointers would compare addresses.
        EXPECT_EQ(g.StoresDefaults(), std::string(c.name) == "zeros");
        // Stored and loaded, and copied, they are the same points.
        CFillRegion region;
        region.m_fill = g;
        std::vector<uint8_t> bytes = Stored(region);
        CFillRegion back = Loaded<CFillRegion>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        CFillRegion copy = back.Clone();
        EXPECT_EQ(Stored(copy), bytes);
    }
}

// Each row changes at most one of the two objects, but both are stored, loaded and checked, so the
// untouched one must come back without records.
TEST(OnDemandRecords, AShapeAndAFillStyleLoadTheirRarelySetRecordsOnlyWhereSet) {
    struct Case {
        const char* name;
        std::function<void(CShapeElement&, CFillStyle&)> set;
        // Expected after loading, in the order m_bitmap, m_name, m_matrices.
        bool bitmapFrame, shapeName, matrices;
    };
    const Case cases[] = {
        {"nothing", [](CShapeElement&, CFillStyle&) {}, false, false, false},
        {"defaults written",
         [](CShapeElement& s, CFillStyle& f) {
             s.m_bitmap.Edit();
             // Assigning an empty string is treated like never setting a name: the loaded shape
             // must hold no name record.
             s.m_name = std::string();
             f.m_matrices.Edit();
         },
         false, false, false},
        {"skew", [](CShapeElement& s, CFillStyle&) { s.m_bitmap.Edit().m_matrix[2] = 0.25; }, true, false, false},
        {"-0 scale", [](CShapeElement& s, CFillStyle&) { s.m_bitmap.Edit().m_scaleY = -0.0; }, true, false, false},
        {"name", [](CShapeElement& s, CFillStyle&) { s.m_name = "Shape 1"; }, false, true, false},
        {"gradient matrix", [](CShapeElement&, CFillStyle& f) { f.m_matrices.Edit().m_gradientMatrix[3] = 1; }, false,
         false, true},
        {"-0 bitmap matrix", [](CShapeElement&, CFillStyle& f) { f.m_matrices.Edit().m_bitmapMatrix[0] = -0.0f; },
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShapeElement shape;
        CFillStyle style;
        c.set(shape, style);
        std::vector<uint8_t> shapeBytes = Stored(shape), styleBytes = Stored(style);
        CShapeElement shapeBack = Loaded<CShapeElement>(shapeBytes);
        CFillStyle styleBack = Loaded<CFillStyle>(styleBytes);
        EXPECT_EQ(Stored(shapeBack), shapeBytes);
        EXPECT_EQ(Stored(styleBack), styleBytes);
        EXPECT_EQ(shapeBack.m_bitmap.IsMade(), c.bitmapFrame);
        EXPECT_EQ(shapeBack.m_name.IsMade(), c.shapeName);
        EXPECT_EQ(styleBack.m_matrices.IsMade(), c.matrices);
        // Clone is dereferenced here, whereas the region's Clone gives a value that needs a name
        // before Stored can bind to it. The cloned shape lives until the end of the statement,
        // long enough to be stored.
        EXPECT_EQ(Stored(*shapeBack.Clone()), shapeBytes);
    }
}

// The same setter fills a bare CLinkage, an instance's and a shape's, so the bare one serves as
// the expected value for both owners.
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
        // Blank means equal to a default linkage in every compared field, not merely lacking a
        // type. A leftover identifier with no type is therefore expected to survive.
        const bool blank = expected == CLinkage();
        CInstance item;
        set(item.m_linkage.Edit());
        auto shape = std::make_unique<CShapeElement>();
        set(shape->m_linkage.Edit());

        std::vector<uint8_t> itemBytes = Stored(item);
        CInstance itemBack = Loaded<CInstance>(itemBytes);
        EXPECT_EQ(Stored(itemBack), itemBytes);
        // Reading through * must work without a record too: in the "blank" row IsMade is false,
        // yet the value read has to equal a default CLinkage.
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
    // Writing 0 to a point counts as setting it, so an unset point has to hold something other
    // than 0. Testing for zeros would lose that row.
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
        // One row sets nothing, so its name decides the expectation; the others must all load a
        // record, including the lone leftover frame and the NaN.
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
             // Text followed by Reset has to end up like a script that was never written: empty
             // when read, and with no record after loading.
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
        // Copied before storing, and later judged by length. The NUL row holds one byte, so it is
        // not empty and must be kept, although a C string test would see nothing there.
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
        // IsMade is asked first because setting zero bounds may leave no box. The answer otherwise
        // comes from StoresDefaults, so the loop checks that loading agrees with it on -0 and NaN
        // as well.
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
    // The corner at 40 is still there, so the box must outlive bounds of zero; dropping it here
    // would lose the measured corner.
    measured.SetBounds(CPoint2D(), CPoint2D());
    EXPECT_TRUE(measured.m_box.IsMade());
    // Clearing the corner through Edit leaves a box of zeros. The check for its removal comes
    // after another SetBounds, the call expected to drop an empty box.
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
             // Goes through a real name first, so the setter has to cope with a record that
             // already exists when the empty name arrives.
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
        // Follows a call to InstanceName on the same object, so reading an absent name must return
        // an empty one without making a record.
        EXPECT_EQ(back.m_instanceName.IsMade(), !expected.empty());
        EXPECT_EQ(back.Clone()->InstanceName(), expected);
    }
}

TEST(OnDemandRecords, AnInstanceColourLoadsWhereAnyTermDiffersFromNeutral) {
    // m_colourOn lies outside the colour record. Switching it on with neutral terms must bring the
    // switch back without making a record.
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
        // In "neutral written" the source was edited and the loaded instance has no record, yet
        // the two must compare as equal.
        EXPECT_TRUE(back.CompareTo(instance));
        EXPECT_EQ(Stored(*back.Clone()), bytes);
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
        // The settings are built apart from the frame, so the loaded ones are compared with a
        // value that never went through the archive.
        Tween expected;
        set(expected);
        CFrame frame;
        frame.m_keyWord = 1;
        set(frame.m_tweenSettings.Edit()); // made even for the defaults
        std::vector<uint8_t> bytes = Stored(frame);
        CFrame back = Loaded<CFrame>(bytes);
        EXPECT_EQ(Stored(back), bytes);
        // For the defaults row this reads settings from a frame without a record, and must still
        // yield the default values.
        EXPECT_EQ(*back.m_tweenSettings, expected);
        EXPECT_EQ(back.m_tweenSettings.IsMade(), !expected.StoresDefaults());
        // A frame holding the defaults and one holding no record have the same contents.
        EXPECT_TRUE(back.SameContents(frame));
        EXPECT_EQ(Stored(*back.Clone()), bytes);
    }
}
