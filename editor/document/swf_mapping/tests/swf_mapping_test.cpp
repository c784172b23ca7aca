// One table of (model value, SWF value) per mapping, driving both directions: each entry is written with
// ToSwf* and compared with its SWF value, and its SWF value is read with FromSwf* and compared with the
// model value read back (the model value itself where the mapping does not round).
#include "editor/document/swf_mapping/button_mapping.h"
#include "editor/document/swf_mapping/instance_mapping.h"
#include "editor/document/swf_mapping/style_mapping.h"
#include "editor/document/swf_mapping/text_mapping.h"

#include "model/bitmap_element.h"
#include "model/fill_style.h"
#include "model/frame_sound.h"
#include "model/instance.h"
#include "model/line_style.h"
#include "model/shape_element.h"
#include "model/text_element.h"
#include "platform/image.h"
#include "swf/model/button.h"
#include "swf/model/text_field.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using SWFMovieData::ButtonRecord;
using SWFMovieData::CTextField;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::LineStyleRecord;
using SWFMovieData::TextRun;

// ---- Matrices ----

// The terms of a MatrixRecord in the order the mapping names them.
struct Terms {
    // Floats, so that they compare exactly with the terms ToSwfMatrix has cast to float.
    float scaleX, rotateSkew0, rotateSkew1, scaleY, translateX, translateY;
    // Sets the fields by name and leaves the record's other fields, such as its separate angles
    // and scales, at their defaults.
    MatrixRecord Record() const {
        MatrixRecord m;
        m.scaleX = scaleX;
        m.rotateSkew0 = rotateSkew0;
        m.rotateSkew1 = rotateSkew1;
        m.scaleY = scaleY;
        m.translateX = translateX;
        m.translateY = translateY;
        return m;
    }
};

// The model's side of a case, an unmoved identity by default. The kind is what reading should
// give; it is not set on the instance that is written.
struct Placement {
    double scaleX = 1, scaleY = 1, a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    uint8_t kind = 0;
};

// Covers both ways of finding an axis' scale: from its scale term, and from its rotate/skew term
// when the scale term is 0.
TEST(SwfMapping, MatricesBothWays) {
    // An origin away from 0 shows that it is subtracted when written and added when read: 2010.5
    // becomes 20 * 10.5 = 210 twips, and 1990.25 becomes -195.
    constexpr double kOrigin = 2000;
    struct Case {
        const char* what;
        Placement model;
        Terms swf;
        // Left empty where the mapping loses nothing; the model itself is then expected back. The
        // last case needs it: 0.07 pixels are 1.4 twips, cut to 1, and read back as 0.05.
        std::optional<Placement> readBack;
    } cases[] = {
        {"moved only", {1, 1, 1, 0, 0, 1, 2010.5, 1990.25, 0}, {1, 0, 0, 1, 210, -195}, {}},
        {"scaled", {2, 0.5, 1, 0, 0, 1, 2000, 2000, 0}, {2, 0, 0, 0.5, 0, 0}, {}},
        {"skewed", {2, 3, 1, 0.25, 0.5, 1, 2000, 2000, 1}, {2, 0.5, -1.5, 3, 0, 0}, {}},
        // A quarter turn: no scale terms, each axis' scale from its rotate/skew term.
        {"turned", {1, 1, 0, 1, -1, 0, 2000, 2000, 1}, {0, 1, 1, 0, 0, 0}, {}},
        // Twips are whole: a position between them is truncated toward the origin.
        {"between twips",
         {1, 1, 1, 0, 0, 1, 2000.07, 1999.93, 0},
         {1, 0, 0, 1, 1, -1},
         Placement{1, 1, 1, 0, 0, 1, 2000.05, 1999.95, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance instance;
        instance.m_scaleX = c.model.scaleX;
        instance.m_scaleY = c.model.scaleY;
        instance.m_a = c.model.a;
        instance.m_b = c.model.b;
        instance.m_c = c.model.c;
        instance.m_d = c.model.d;
        instance.m_positionX = c.model.x;
        instance.m_positionY = c.model.y;
        const MatrixRecord m = ToSwfMatrix(instance, kOrigin, kOrigin);
        EXPECT_EQ(m.scaleX, c.swf.scaleX);
        EXPECT_EQ(m.rotateSkew0, c.swf.rotateSkew0);
        // In the skewed case this is -(3 * 0.5) = -1.5. A zero term comes out as -0.0, which
        // compares equal to 0.
        EXPECT_EQ(m.rotateSkew1, c.swf.rotateSkew1);
        EXPECT_EQ(m.scaleY, c.swf.scaleY);
        EXPECT_EQ(m.translateX, c.swf.translateX);
        EXPECT_EQ(m.translateY, c.swf.translateY);

        // Reading starts from the table's terms, not from the matrix just written, so errors in
        // the two directions cannot cancel each other.
        CInstance read;
        FromSwfMatrix(c.swf.Record(), kOrigin, kOrigin, read);
        const Placement& want = c.readBack ? *c.readBack : c.model;
        EXPECT_EQ(read.m_scaleX, want.scaleX);
        EXPECT_EQ(read.m_scaleY, want.scaleY);
        EXPECT_EQ(read.m_a, want.a);
        EXPECT_EQ(read.m_b, want.b);
        EXPECT_EQ(read.m_c, want.c);
        EXPECT_EQ(read.m_d, want.d);
        // 0.05 has no exact binary form, so positions are compared within a tolerance; the scales
        // and skews of the table are exact and need none.
        EXPECT_NEAR(read.m_positionX, want.x, 1e-9);
        EXPECT_NEAR(read.m_positionY, want.y, 1e-9);
        // FromSwfMatrix sets the kind to 1 and does not clear it, so the expected 0 depends on
        // reading into a fresh instance.
        EXPECT_EQ(read.m_transformKind, want.kind);
    }
}

// ---- Colour transforms ----

struct Tint {
    // The defaults are the neutral transform: flag clear, factors of 100 percent and no adds, in
    // the order red, green, blue, alpha.
    uint8_t on = 0;
    int32_t multiply[4] = {100, 100, 100, 100};
    int32_t add[4] = {0, 0, 0, 0};
};

// The factors used, 0, 0.25, 0.5, 1 and 2, are exact in binary, so truncating factor x 100 when
// reading gives the same percent back.
TEST(SwfMapping, ColourTransformsBothWays) {
    struct Case {
        const char* what;
        Tint model;
        std::optional<ColorTransformRecord> swf; // multipliers then adds, red, green, blue, alpha
        std::optional<Tint> readBack;
    } cases[] = {
        {"off: none written", {0, {50, 100, 100, 100}, {}}, std::nullopt, {}},
        {"half red", {1, {50, 100, 100, 100}, {}}, ColorTransformRecord{0.5f, 1, 1, 1, 0, 0, 0, 0}, {}},
        {"adds", {1, {100, 100, 100, 100}, {20, 0, -40, -255}}, ColorTransformRecord{1, 1, 1, 1, 20, 0, -40, -255}, {}},
        {"double and none", {1, {200, 0, 100, 25}, {}}, ColorTransformRecord{2, 0, 1, 0.25f, 0, 0, 0, 0}, {}},
        // An identity written with the flag set reads back as no colour transform at all.
        {"identity",
         {1, {100, 100, 100, 100}, {}},
         ColorTransformRecord{1, 1, 1, 1, 0, 0, 0, 0},
         Tint{0, {100, 100, 100, 100}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance instance;
        instance.m_colourOn = c.model.on;
        // The colour values are filled in even when the flag is clear, so the first case shows
        // that the flag alone decides whether a record is written: its red is 50 percent and still
        // nothing comes out.
        instance.m_colour.Edit().m_redMultiply = c.model.multiply[0];
        instance.m_colour.Edit().m_greenMultiply = c.model.multiply[1];
        instance.m_colour.Edit().m_blueMultiply = c.model.multiply[2];
        instance.m_colour.Edit().m_alphaMultiply = c.model.multiply[3];
        instance.m_colour.Edit().m_redAdd = c.model.add[0];
        instance.m_colour.Edit().m_greenAdd = c.model.add[1];
        instance.m_colour.Edit().m_blueAdd = c.model.add[2];
        instance.m_colour.Edit().m_alphaAdd = c.model.add[3];
        const std::optional<ColorTransformRecord> written = ToSwfColorTransform(instance);
        // Stops the test on a mismatch, because the optional is dereferenced below.
        ASSERT_EQ(written.has_value(), c.swf.has_value());
        // With no record there is nothing to read back.
        if (!c.swf)
            continue;
        const ColorTransformRecord& w = *written;
        const ColorTransformRecord& s = *c.swf;
        EXPECT_EQ(w.redMultiplier, s.redMultiplier);
        EXPECT_EQ(w.greenMultiplier, s.greenMultiplier);
        EXPECT_EQ(w.blueMultiplier, s.blueMultiplier);
        EXPECT_EQ(w.alphaMultiplier, s.alphaMultiplier);
        EXPECT_EQ(w.redAdd, s.redAdd);
        EXPECT_EQ(w.greenAdd, s.greenAdd);
        EXPECT_EQ(w.blueAdd, s.blueAdd);
        EXPECT_EQ(w.alphaAdd, s.alphaAdd);

        CInstance read;
        FromSwfColorTransform(s, read);
        // The identity case has its own expectation: written with the flag set, it reads back with
        // the flag clear, because no add differs from 0 and no factor is 0.01 or more from 1.
        const Tint& want = c.readBack ? *c.readBack : c.model;
        EXPECT_EQ(read.m_colourOn, want.on);
        // Gathered into arrays in the table's order, so that the loop can compare them and print
        // the channel's index on a failure.
        const int32_t multiply[4] = {read.m_colour->m_redMultiply, read.m_colour->m_greenMultiply,
                                     read.m_colour->m_blueMultiply, read.m_colour->m_alphaMultiply};
        const int32_t add[4] = {read.m_colour->m_redAdd, read.m_colour->m_greenAdd, read.m_colour->m_blueAdd,
                                read.m_colour->m_alphaAdd};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(multiply[k], want.multiply[k]) << k;
            EXPECT_EQ(add[k], want.add[k]) << k;
        }
    }
}

// ---- Strokes and fills ----

TEST(SwfMapping, LineStylesBothWays) {
    // Alpha 0x64 is 100 percent and becomes 255. In the rounded case 0x32 is 50 percent, which is
    // cut to 127 and reads back as 49, or 0x31, while 1.26 pixels become 25 twips and read back as
    // 1.25.
    struct Case {
        const char* what;
        float width;
        uint32_t colour; // alpha percent over 0xBBGGRR
        LineStyleRecord swf;
        std::optional<std::pair<float, uint32_t>> readBack;
    } cases[] = {
        {"opaque", 2, 0x64112233, {40, 0x33, 0x22, 0x11, 255}, {}},
        {"transparent", 0.5f, 0x00FFFFFF, {10, 0xFF, 0xFF, 0xFF, 0}, {}},
        // Widths are whole twips and alpha percent goes to a byte and back, both truncated.
        {"rounded", 1.26f, 0x32000080, {25, 0x80, 0, 0, 127}, std::pair<float, uint32_t>{1.25f, 0x31000080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLineStyle style;
        style.m_width = c.width;
        style.m_colour = c.colour;
        // Compares the whole record, not just the width and the colour set here.
        EXPECT_EQ(ToSwfLineStyle(style), c.swf);
        const CLineStyle read = FromSwfLineStyle(c.swf);
        const auto want = c.readBack ? *c.readBack : std::pair<float, uint32_t>{c.width, c.colour};
        // Can be exact, because the reader works in double and casts to float at the end.
        EXPECT_EQ(read.m_width, want.first);
        EXPECT_EQ(read.m_colour, want.second);
    }
}

// Checks the kind, colour, stops and bitmap reference of a fill; the matrix and the shape's fill
// frame are not compared here.
TEST(SwfMapping, FillPaintBothWays) {
    CGradient ramp;
    ramp.m_modeA = 1;
    ramp.m_modeB = 1;
    ramp.m_stopCount = 2;
    // From opaque red to fully transparent blue. Alphas of 100 and 0 percent survive the
    // truncation in both directions, so the same ramp is expected back.
    ramp.m_stops[0].m_ratio = 0;
    ramp.m_stops[0].m_colour = 0x640000FF;
    ramp.m_stops[1].m_ratio = 255;
    ramp.m_stops[1].m_colour = 0x00FF0000;
    const GradientRecord rampRecord{1, 1, {{0, 0xFF, 0, 0, 255}, {255, 0, 0, 0xFF, 0}}};
    struct Case {
        const char* what;
        int32_t type;
        uint32_t colour;
        int32_t bitmapRef;
        bool withRamp;
        uint8_t swfType;
        uint8_t red, green, blue, alpha;
        // 0xFFFF is what the record holds when ToSwfFill sets no bitmap id, as it does for solid
        // and gradient fills.
        uint16_t bitmap;
    } cases[] = {
        {"solid", FillType::Solid, 0x64336699, 0, false, FillStyleRecord::kSolid, 0x99, 0x66, 0x33, 255, 0xFFFF},
        {"linear", FillType::LinearGradient, 0x00FFFFFF, 0, true, FillStyleRecord::kLinearGradient, 0, 0, 0, 255,
         0xFFFF},
        {"radial", FillType::RadialGradient, 0x00FFFFFF, 0, true, FillStyleRecord::kRadialGradient, 0, 0, 0, 255,
         0xFFFF},
        {"stretched bitmap", FillType::Bitmap, 0x00FFFFFF, 7, false, FillStyleRecord::kClippedBitmap, 0, 0, 0, 255, 7},
        {"tiled bitmap", FillType::Bitmap, 0x00FFFFFF, -7, false, FillStyleRecord::kRepeatingBitmap, 0, 0, 0, 255, 7},
    };
    // FromSwfFill takes over a bitmap's kind and reference only when it is given an image. The 4 x
    // 4 size matches the one handed to ToSwfFill below.
    const auto image = NewBitmapElementFromImage(quarnel::Image(4, 4, 0xFF00FF00));
    ASSERT_TRUE(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFillStyle style;
        style.m_type = c.type;
        style.m_colour = c.colour;
        style.m_bitmapRef = c.bitmapRef;
        if (c.withRamp)
            style.m_gradient = ramp;
        CShapeElement shape;
        // Gives the box a width and a height for the clipped bitmap to be stretched over.
        shape.m_right = shape.m_bottom = 10;
        // The 0xFFFF passed for the other kinds does not reach the record, since the id is stored
        // in the bitmap branch alone.
        const FillStyleRecord written = ToSwfFill(style, shape, c.type == FillType::Bitmap ? 7 : 0xFFFF, 4, 4);
        EXPECT_EQ(written.type, c.swfType);
        EXPECT_EQ(written.bitmap, c.bitmap);
        // ToSwfFill writes the record's own colour for solid fills only; a gradient's colours are
        // in its stops.
        if (c.type == FillType::Solid) {
            EXPECT_EQ(written.red, c.red);
            EXPECT_EQ(written.green, c.green);
            EXPECT_EQ(written.blue, c.blue);
            EXPECT_EQ(written.alpha, c.alpha);
        }
        // For a fill without a ramp the record's gradient has to stay at its defaults.
        EXPECT_EQ(written.gradient, c.withRamp ? rampRecord : GradientRecord{});

        CFillStyle read;
        CShapeElement readShape;
        // The same box as for writing, because the reader derives a clipped bitmap's scale from
        // it.
        readShape.m_right = readShape.m_bottom = 10;
        ASSERT_TRUE(FromSwfFill(written, image.get(), read, readShape));
        EXPECT_EQ(read.m_type, c.type);
        // The sign has to come back too: -7 is written as a repeating fill with id 7, and the
        // repeating kind makes it -7 again.
        EXPECT_EQ(read.m_bitmapRef, c.bitmapRef);
        if (c.type == FillType::Solid) {
            EXPECT_EQ(read.m_colour, c.colour);
        }
        if (c.withRamp) {
            EXPECT_EQ(read.m_gradient.m_modeA, ramp.m_modeA);
            EXPECT_EQ(read.m_gradient.m_modeB, ramp.m_modeB);
            // Stops here on a wrong count, before the stops are compared one by one.
            ASSERT_EQ(read.m_gradient.m_stopCount, ramp.m_stopCount);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(read.m_gradient.m_stops[size_t(k)].m_ratio, ramp.m_stops[size_t(k)].m_ratio);
                EXPECT_EQ(read.m_gradient.m_stops[size_t(k)].m_colour, ramp.m_stops[size_t(k)].m_colour);
            }
        }
    }
    // More stops than a model gradient holds: the style is not kept.
    FillStyleRecord crowded;
    // One stop over the limit is the smallest count that is refused.
    crowded.type = FillStyleRecord::kLinearGradient;
    crowded.gradient.stops.resize(size_t(CGradient::kMaxStops) + 1);
    CFillStyle read;
    CShapeElement shape;
    // No image is needed, since the reader looks at it for bitmap kinds only.
    EXPECT_FALSE(FromSwfFill(crowded, nullptr, read, shape));
}

// ---- Texts ----

TEST(SwfMapping, TextFormatsBothWays) {
    // The table expects weight 700 as bit 0 and italic as bit 1, so both together give 3.
    struct Style {
        int32_t weight, italic;
        uint8_t swf;
    } styles[] = {{400, 0, 0}, {700, 0, 1}, {400, 1, 2}, {700, 1, 3}};
    for (const Style& s : styles) {
        EXPECT_EQ(ToSwfTextStyle(s.weight, s.italic), s.swf);
        EXPECT_EQ(FromSwfTextWeight(s.swf), s.weight);
        EXPECT_EQ(FromSwfTextItalic(s.swf), s.italic);
    }
    struct Position {
        int32_t model;
        uint8_t swf;
    } positions[] = {{0, TextRun::kNormal}, {1, TextRun::kSubscript}, {2, TextRun::kSuperscript}};
    for (const Position& p : positions) {
        EXPECT_EQ(ToSwfVerticalPosition(p.model), p.swf);
        EXPECT_EQ(FromSwfVerticalPosition(p.swf), p.model);
    }
    // The builder writes the field's own codes for both kinds; the reader gives a static paragraph's code
    // as written but an edit text's as the file holds it (0 left, 1 right, 2 centre).
    struct Alignment {
        // The two SWF columns swap centre and right: the model's 2 (centre) is written as 1 but is
        // 2 in an edit text's own code, and its 4 is the reverse.
        int32_t model;
        uint8_t written;
        uint8_t editRead;
    } alignments[] = {{1, 0, 0}, {2, 1, 2}, {4, 2, 1}};
    for (const Alignment& a : alignments) {
        EXPECT_EQ(ToSwfAlignment(a.model), a.written);
        EXPECT_EQ(MapTextAlignment(CTextField::kStatic, a.written), a.model);
        EXPECT_EQ(MapTextAlignment(CTextField::kEdit, a.editRead), a.model);
    }
    // Indices 0 to 3 have a name that leads back to them; just outside, at 4 and -1, the name is
    // empty.
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(TargetIndexFromName(TargetName(k)), k);
    EXPECT_EQ(TargetName(4), "");
    EXPECT_EQ(TargetName(-1), "");
    for (char c : {'\'', '"', '&', '<', '>', ' '}) {
        // The pointer is handed on in the next check, so a missing entity has to end the test
        // here.
        ASSERT_NE(HtmlEntityOf(c), nullptr) << c;
        EXPECT_EQ(CharOfHtmlEntity(HtmlEntityOf(c)), c);
    }
    EXPECT_EQ(HtmlEntityOf('a'), nullptr);
    // Names are given without '&' and ';'. An upper-case one is found too, and one the mapping
    // does not know gives 0.
    EXPECT_EQ(CharOfHtmlEntity("AMP"), '&');
    EXPECT_EQ(CharOfHtmlEntity("copy"), 0);
    EXPECT_EQ(ToSwfTwips(7), 140);
    // 159 twips are 7.95 pixels. The negative value shows truncation toward zero, where rounding
    // down would give -8.
    EXPECT_EQ(FromSwfTwips(159), 7);
    EXPECT_EQ(FromSwfTwips(-159), -7);
}

TEST(SwfMapping, EditTextSettingsBothWays) {
    CTextElement text;
    text.m_textType = TextType::Dynamic;
    text.SetMaxChars(20);
    // Options 1, 2 and 3 are expected in the field as selectable, border and editable. The third
    // differs from the other two, so that mixing it up with one of them would show.
    text.SetOption1(1);
    text.SetOption2(1);
    text.SetOption3(0);
    text.SetLineType(CTextField::kMultiline);
    text.SetVariableName("score");
    text.m_embeddedChars = "0123456789";
    text.m_colour = 0x00336699;
    text.m_fontSize = 12;
    text.m_alignment = 2;
    // Four different lengths, so that a swapped pair would show; in twips they are 60, 80, 100 and
    // 40.
    text.m_indent = 3;
    text.m_leftMargin = 4;
    text.m_rightMargin = 5;
    text.m_lineSpacing = 2;
    CTextField field;
    field.m_textKind = CTextField::kEdit;
    ToSwfEditSettings(text, field);
    EXPECT_EQ(field.m_maxLength, 20);
    EXPECT_EQ(field.m_selectable, 1);
    EXPECT_EQ(field.m_border, 1);
    EXPECT_EQ(field.m_editable, 0);
    EXPECT_EQ(field.m_lineMode, CTextField::kMultiline);
    EXPECT_EQ(field.m_variableName, "score");
    EXPECT_EQ(field.m_embeddedChars, "0123456789");
    EXPECT_EQ(field.m_red, 0x99);
    EXPECT_EQ(field.m_green, 0x66);
    EXPECT_EQ(field.m_blue, 0x33);
    // The text's colour word has 0 in its alpha byte, yet the field is expected to be opaque; read
    // back, the word has 0 there again.
    EXPECT_EQ(field.m_alpha, 255);
    EXPECT_EQ(field.m_fontHeight, 240);
    EXPECT_EQ(field.m_alignment, 1);
    EXPECT_EQ(field.m_indent, 60);
    EXPECT_EQ(field.m_leftMargin, 80);
    EXPECT_EQ(field.m_rightMargin, 100);
    EXPECT_EQ(field.m_leading, 40);

    // As the reader hands the field on: the NoSelect bit clear, the file's code for centre, and a font.
    field.m_selectable = 0;
    // The 1 written above for centre stands for right in the file's code, so the field is changed
    // before it is read.
    field.m_alignment = 2;
    field.m_fontName = "Arial";
    // Bold and italic together, expected below as weight 700 and italic 1.
    field.m_fontStyle = 3;
    CTextElement read;
    FromSwfEditSettings(field, read);
    EXPECT_EQ(read.m_maxChars, text.m_maxChars);
    EXPECT_EQ(read.m_option1, text.m_option1);
    EXPECT_EQ(read.m_option2, text.m_option2);
    EXPECT_EQ(read.m_option3, text.m_option3);
    EXPECT_EQ(read.m_lineType, text.m_lineType);
    EXPECT_EQ(read.m_variableName, text.m_variableName);
    EXPECT_EQ(read.m_embeddedChars, text.m_embeddedChars);
    EXPECT_EQ(read.m_colour, text.m_colour);
    EXPECT_EQ(read.m_fontSize, text.m_fontSize);
    EXPECT_EQ(read.m_alignment, text.m_alignment);
    EXPECT_EQ(read.m_indent, text.m_indent);
    EXPECT_EQ(read.m_leftMargin, text.m_leftMargin);
    EXPECT_EQ(read.m_rightMargin, text.m_rightMargin);
    EXPECT_EQ(read.m_lineSpacing, text.m_lineSpacing);
    // Compared with literals, because the font was set on the field and not on the text.
    EXPECT_EQ(read.m_fontName, "Arial");
    EXPECT_EQ(read.m_fontWeight, 700);
    EXPECT_EQ(read.m_italic, 1);
}

// ---- Buttons ----

TEST(SwfMapping, ButtonStatesAndSoundsBothWays) {
    // With fillsLater a frame stands for the later states as well: frame 2 gets Over, Down and
    // Hit. Frame 5 is past the four states and gets no bits.
    struct Case {
        int32_t frame;
        bool fillsLater;
        uint8_t flags;
    } cases[] = {
        {1, false, ButtonRecord::kUp},
        {2, false, ButtonRecord::kOver},
        {3, false, ButtonRecord::kDown},
        {4, false, ButtonRecord::kHitTest},
        {1, true, ButtonRecord::kUp | ButtonRecord::kOver | ButtonRecord::kDown | ButtonRecord::kHitTest},
        {2, true, ButtonRecord::kOver | ButtonRecord::kDown | ButtonRecord::kHitTest},
        {3, true, ButtonRecord::kDown | ButtonRecord::kHitTest},
        {5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + (c.fillsLater ? " fills later" : ""));
        EXPECT_EQ(ToSwfButtonStates(c.frame, c.fillsLater), c.flags);
        // Reads the expected flags back for all four frames: a frame shows when it is the case's
        // own or, with fillsLater, comes after it.
        for (int32_t n = 1; n <= 4; ++n)
            EXPECT_EQ(FromSwfButtonShowsFrame(c.flags, n), n == c.frame || (c.fillsLater && n > c.frame)) << n;
    }
    // Event and start are the two modes with a button sound, so they are the ones that survive the
    // way through the flag and back.
    for (int32_t sync : {int32_t(CFrameSound::Event), int32_t(CFrameSound::Start)}) {
        EXPECT_TRUE(IsButtonSoundSync(sync));
        EXPECT_EQ(FromSwfNoMultiple(ToSwfNoMultiple(sync)), sync);
    }
    // Pins the direction, since a mapping with both values swapped would pass the round trip above
    // as well.
    EXPECT_EQ(ToSwfNoMultiple(CFrameSound::Start), 1);
    EXPECT_FALSE(IsButtonSoundSync(CFrameSound::Stream));
    EXPECT_FALSE(IsButtonSoundSync(CFrameSound::Stop));
}

} // namespace
