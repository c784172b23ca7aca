/*
 * Pins down how the line and fill style tables number, find, compare and store their styles. A new
 * table starts with one default style, id 1; the add calls always make a style, while the find
 * calls search first and add on a miss. Line styles go in at the front and fill styles at the
 * back, and both orders reach the stored bytes. The rest covers equality between single styles,
 * the colour ramp a gradient is drawn from, and fills whose picture comes from another movie.
 */
#include "model/bitmap_element.h"
#include "model/fill_style_table.h"
#include "model/line_style_table.h"

#include "model_test_util.h"

namespace {

// Walks the table front to back, so one comparison checks both the numbering and the order of the
// styles.
std::vector<int32_t> Ids(const CLineStyleTable& t) {
    std::vector<int32_t> ids;
    for (const auto& s : t.GetStyles())
        ids.push_back(s->m_id);
    return ids;
}

} // namespace

TEST(StyleTables, NewTablesHoldOneBlueStyleWithId1) {
    CLineStyleTable lines;
    ASSERT_EQ(lines.GetStyles().size(), 1u);
    EXPECT_EQ(lines.GetLineStyle(1)->m_width, 1.0f);
    // Colours hold the alpha as a percentage in the top byte, then blue, green and red: 0x64 is
    // 100, and 0xFF in the next byte is full blue.
    EXPECT_EQ(lines.GetLineStyle(1)->m_colour, 0x64FF0000u);
    CFillStyleTable fills;
    ASSERT_EQ(fills.GetStyles().size(), 1u);
    EXPECT_EQ(fills.GetFillStyle(1)->m_type, FillType::Solid);
    EXPECT_EQ(fills.GetFillStyle(1)->m_colour, 0x64FF0000u);
}

TEST(StyleTables, NewStylesTakeTheSmallestFreeId) {
    CLineStyleTable lines;
    EXPECT_EQ(lines.AddLineStyle(2, 0, 100), 2);
    EXPECT_EQ(lines.AddLineStyle(3, 0, 100), 3);
    EXPECT_EQ(lines.AddLineStyle(4, 0, 100), 4);
    // Ids 1, 2 and 4 remain, so the next style fills the gap at 3 rather than taking 5. Id 1 is no
    // exception: once the default style is removed, its id is handed out again.
    lines.RemoveLineStyle(3);
    EXPECT_EQ(lines.AddLineStyle(5, 0, 100), 3);
    lines.RemoveLineStyle(1);
    EXPECT_EQ(lines.AddLineStyle(6, 0, 100), 1);
    // The order follows the time of adding, not the id: 4, 2, 1 after the first removal, 3, 4, 2,
    // 1 after the next add, 3, 4, 2 without the default, and then the new 1 in front.
    EXPECT_EQ(Ids(lines), (std::vector<int32_t>{1, 3, 4, 2})); // newest first

    CFillStyleTable fills;
    EXPECT_EQ(fills.AddSolidFill(0xFF, 100), 2);
    fills.RemoveFillStyle(1);
    EXPECT_EQ(fills.AddBitmapFill(3), 1);
    EXPECT_EQ(fills.GetStyles().back()->m_id, 1); // oldest first: appended at the tail
    // Adding a null style gives -1, whereas the searches report "no style" as 0.
    EXPECT_EQ(fills.AddFillStyle(nullptr), -1);
}

TEST(StyleTables, LineStylesMatchInQuarterPixelsAndExactColour) {
    CLineStyleTable lines;
    int32_t id = lines.AddLineStyle(1.1f, 0x123456, 50);
    struct Case {
        float width;
        uint32_t rgb;
        uint8_t alpha;
        bool same;
    };
    // Widths are compared after cutting them to whole quarter pixels: 1.1 gives 4.4 and 1.2 gives
    // 4.8, both 4, while 1.3 gives 5.2, which is 5. Colour and alpha must match exactly, so a
    // difference of 1 is a miss.
    const Case cases[] = {{1.2f, 0x123456, 50, true},
                          {1.3f, 0x123456, 50, false},
                          {1.1f, 0x123456, 51, false},
                          {1.1f, 0x123457, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // A miss adds the style it looked for, so each case searches its own copy; in a shared
        // table the sizes checked below would grow from case to case.
        CLineStyleTable t;
        t.CopyFrom(lines);
        int32_t found = t.FindLineStyle(c.width, c.rgb, c.alpha);
        EXPECT_EQ(found == id, c.same);
        // The table remembers the last id it gave out, whether the style was found or had to be
        // added.
        EXPECT_EQ(t.m_lastId, found);
        EXPECT_EQ(t.GetStyles().size(), c.same ? 2u : 3u);
    }
}

TEST(StyleTables, FillStylesMatchByKind) {
    CFillStyleTable fills;
    CGradientStop stops[3];
    stops[0].m_ratio = 0;
    stops[0].m_colour = 0x640000FF;
    stops[1].m_ratio = 255;
    stops[1].m_colour = 0x64FF0000;
    // The third stop is passed in each gradient search, but takes part just when the count is 3.
    stops[2].m_ratio = 128;
    int32_t gradient = fills.AddGradientFillFromStops(FillType::LinearGradient, 2, stops);
    int32_t bitmap = fills.AddBitmapFill(7);
    // Only the stops in use count; the mode bytes play no part.
    fills.GetFillStyle(gradient)->m_gradient.m_modeA = 9;
    EXPECT_EQ(fills.FindFillStyle(FillType::LinearGradient, 0, 0, 2, stops, 0), gradient);
    EXPECT_NE(fills.FindFillStyle(FillType::LinearGradient, 0, 0, 3, stops, 0), gradient);
    EXPECT_NE(fills.FindFillStyle(FillType::RadialGradient, 0, 0, 2, stops, 0), gradient);
    // The same image tiled is another style.
    EXPECT_EQ(fills.FindFillStyle(FillType::Bitmap, 0, 0, 0, nullptr, 7), bitmap);
    // The sign of the image reference chooses between stretched and tiled, and the rest is the
    // image id. The search for -7 therefore misses the style for 7 and adds a second one, which
    // still uses image 7.
    int32_t tiled = fills.FindFillStyle(FillType::Bitmap, 0, 0, 0, nullptr, -7);
    EXPECT_NE(tiled, bitmap);
    EXPECT_TRUE(fills.GetFillStyle(tiled)->UsesBitmap(7));
    // The default blue is found from its parts: colour 0xFF0000 and alpha 100 make up 0x64FF0000.
    EXPECT_EQ(fills.FindFillStyle(FillType::Solid, 0xFF0000, 100, 0, nullptr, 0), 1);
    // A type that is no known kind of fill gives 0, which is no style's id.
    EXPECT_EQ(fills.FindFillStyle(0, 0, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(fills.FindFillStyle(5, 0, 0, 0, nullptr, 0), 0);
}

TEST(StyleTables, RecordsHaveTheirFixedSizesAndTablesReloadWhatWasStored) {
    CLineStyle line;
    EXPECT_EQ(StoreBytes(line).size(), 12u);
    CGradient gradient;
    gradient.m_stopCount = 2;
    gradient.m_stops[14].m_ratio = 99; // stored whatever the count
    Bytes g = StoreBytes(gradient);
    EXPECT_EQ(g.size(), 123u);
    EXPECT_EQ(LoadBytes<CGradient>(g)->m_stops[14].m_ratio, 99);
    CFillStyle fill;
    fill.m_matrices.Edit().m_gradientMatrix[1] = 2.0f;
    fill.m_matrices.Edit().m_bitmapMatrix[0] = 3.0f;
    Bytes f = StoreBytes(fill);
    // Before the matrices come 16 bytes, so gradient value 0 is at 16, bitmap value 0 at 20 and
    // gradient value 1 at 24. The floats are little-endian: 3.0 is 0x40400000, stored as 00 00 40
    // 40.
    ASSERT_EQ(f.size(), 187u);
    // The two matrices interleave value by value: gradient 0, bitmap 0, gradient 1...
    EXPECT_EQ(Bytes(f.begin() + 20, f.begin() + 24), (Bytes{0x00, 0x00, 0x40, 0x40})); // bitmap 0 = 3.0
    EXPECT_EQ(Bytes(f.begin() + 24, f.begin() + 28), (Bytes{0x00, 0x00, 0x00, 0x40})); // gradient 1 = 2.0

    CFillStyleTable fills;
    fills.AddSolidFill(0x00FF00, 40);
    ExpectRoundTrip(fills);
    // A line table is stored newest first and reloads in that order.
    CLineStyleTable lines;
    lines.AddLineStyle(2, 0x0000FF, 100);
    lines.AddLineStyle(3, 0x00FF00, 100);
    const Bytes l = StoreBytes(lines);
    // A four-byte count comes first, then 12 bytes for each style, which makes 40. The newest
    // line, id 3, therefore fills bytes 4 to 15.
    ASSERT_EQ(l.size(), 4u + 3 * 12u);
    EXPECT_EQ(Bytes(l.begin() + 4, l.begin() + 16), StoreBytes(*lines.GetLineStyle(3)));
    const auto loaded = LoadBytes<CLineStyleTable>(l);
    EXPECT_EQ(Ids(*loaded), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(StoreBytes(*loaded), l);
    // Numbering and order both carry on after a load: 4 is the smallest id not in the file, and
    // the new style goes in front of the loaded ones.
    EXPECT_EQ(loaded->AddLineStyle(4, 0, 100), 4);
    EXPECT_EQ(Ids(*loaded), (std::vector<int32_t>{4, 3, 2, 1}));
    // A stored empty table loads empty: the default style goes too.
    Bytes empty{0, 0, 0, 0};
    EXPECT_TRUE(LoadBytes<CFillStyleTable>(empty)->GetStyles().empty());
    EXPECT_TRUE(LoadBytes<CLineStyleTable>(empty)->GetStyles().empty());
}

namespace {

CFillStyle Gradient(int32_t type, std::initializer_list<std::pair<int32_t, uint32_t>> stops) {
    CFillStyle s;
    s.m_type = type;
    for (auto [ratio, colour] : stops) {
        // Both writes must reach the same slot, so the count goes up only with the second. The
        // list must not hold more stops than m_stops has room for.
        s.m_gradient.m_stops[s.m_gradient.m_stopCount].m_ratio = ratio;
        s.m_gradient.m_stops[s.m_gradient.m_stopCount++].m_colour = colour;
    }
    return s;
}

} // namespace

TEST(StyleTables, EqualityLooksAtWhatEachKindOfFillUses) {
    CLineStyle line, other;
    other.m_id = 7;
    EXPECT_TRUE(line.IsEqual(other)); // ids play no part
    other.m_width = 1.01f;
    EXPECT_FALSE(line.IsEqual(other));

    auto solid = [](uint32_t colour) {
        CFillStyle s;
        s.m_type = FillType::Solid;
        s.m_colour = colour;
        return s;
    };
    // The sign of ref tells tiled from stretched. IsEqual looks at the sign and not at the number,
    // so images 3 and 8 count as equal here; telling pictures apart is left to the table's
    // searches.
    auto bitmap = [](int32_t ref, float m0) {
        CFillStyle s;
        s.m_type = FillType::Bitmap;
        s.m_bitmapRef = ref;
        s.m_matrices.Edit().m_bitmapMatrix[0] = m0;
        return s;
    };
    CFillStyle linear = Gradient(FillType::LinearGradient, {{0, 1}, {255, 2}});
    CFillStyle otherMode = linear, otherMatrix = linear, unusedStop = linear;
    otherMode.m_gradient.m_modeB = 1;
    otherMatrix.m_matrices.Edit().m_gradientMatrix[5] = 0.5f;
    unusedStop.m_gradient.m_stops[9].m_colour = 3; // beyond the count
    CFillStyle radial = linear;
    radial.m_type = FillType::RadialGradient;
    // Type 9 is no known kind, so no other field is known to matter: the two are equal although
    // their colours differ.
    CFillStyle unknownA, unknownB;
    unknownA.m_type = unknownB.m_type = 9;
    unknownB.m_colour = 1;
    struct Case {
        const char* what;
        CFillStyle a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same colour", solid(0x64112233), solid(0x64112233), true},
        {"other alpha", solid(0x64112233), solid(0x63112233), false},
        {"solid against gradient", solid(1), linear, false},
        {"same gradient", linear, linear, true},
        {"mode byte", linear, otherMode, false},
        {"gradient matrix", linear, otherMatrix, false},
        {"stop beyond the count", linear, unusedStop, true},
        {"linear against radial", linear, radial, false},
        {"other image, same sign", bitmap(3, 1), bitmap(8, 1), true},
        {"stretched against tiled", bitmap(3, 1), bitmap(-3, 1), false},
        {"no image against stretched", bitmap(0, 1), bitmap(3, 1), false},
        {"bitmap matrix", bitmap(3, 1), bitmap(3, 2), false},
        {"unknown kind", unknownA, unknownB, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal);
        // Equality has to hold in both directions; a comparison that read the type or stop count
        // of one side only could pass the first check and fail this one.
        EXPECT_EQ(c.b.IsEqual(c.a), c.equal);
    }
}

TEST(StyleTables, ColourRampsBlendEachByteBetweenStops) {
    // Byte 0 is red, byte 2 is blue and byte 3 is the alpha.
    auto byteOf = [](uint32_t word, int c) { return static_cast<int>((word >> (8 * c)) & 0xFF); };
    {
        // Red to blue over 256 entries: each byte moves linearly, truncated.
        CFillStyle s = Gradient(FillType::LinearGradient, {{0, 0x640000FF}, {255, 0x64FF0000}});
        // The filler is no colour the ramp should hold, so an entry left unwritten shows up in the
        // checks.
        std::vector<uint32_t> ramp(256, 0xDEADBEEF);
        s.BuildColourRamp(ramp.data(), 256);
        EXPECT_EQ(ramp[0], 0x640000FFu);
        EXPECT_EQ(ramp[255], 0x64FF0000u);
        for (int e = 1; e < 255; ++e) {
            SCOPED_TRACE(e);
            EXPECT_NEAR(byteOf(ramp[e], 0), 255 - e, 1);
            EXPECT_NEAR(byteOf(ramp[e], 2), e, 1);
            EXPECT_EQ(byteOf(ramp[e], 3), 100);
        }
        // Blue rises by exactly 1 for each entry here; a step worked out a hair too small would be
        // truncated to 0 at this entry.
        EXPECT_EQ(byteOf(ramp[1], 2), 1);
    }
    {
        // One stop at 128: its colour on both sides of its position.
        CFillStyle s = Gradient(FillType::RadialGradient, {{128, 0x64123456}});
        std::vector<uint32_t> ramp(256, 0);
        s.BuildColourRamp(ramp.data(), 256);
        EXPECT_EQ(std::count(ramp.begin(), ramp.end(), 0x64123456u), 256);
    }
    {
        // Three stops, the first and last inside: flat ends, blends between.
        CFillStyle s = Gradient(FillType::LinearGradient, {{51, 0x00000000}, {102, 0x000000FF}, {204, 0x00000000}});
        std::vector<uint32_t> ramp(11, 0xDEADBEEF);
        // A ratio r lands on entry r * 10 / 255, so 51, 102 and 204 give 2, 4 and 8. Entry 3 is
        // halfway up, 127.5 cut to 0x7F; entries 5 to 7 come down by quarters: 191.25, 127.5 and
        // 63.75, cut to 0xBF, 0x7F and 0x3F.
        s.BuildColourRamp(ramp.data(), 11); // positions 2, 4, 8
        EXPECT_EQ(ramp, (std::vector<uint32_t>{0, 0, 0, 0x7F, 0xFF, 0xBF, 0x7F, 0x3F, 0, 0, 0}));
    }
    {
        // Ratios from a damaged file stay inside the ramp; stops out of order blend nothing between them.
        CFillStyle s = Gradient(FillType::LinearGradient, {{-500, 1}, {9000, 2}, {100, 3}});
        std::vector<uint32_t> ramp(4, 0);
        // The values written here are not checked, as the next ramp replaces them. That one comes
        // from a style without stops, which fills all four entries with its plain colour.
        s.BuildColourRamp(ramp.data(), 4);
        CFillStyle empty;
        empty.m_colour = 0x64ABCDEF;
        empty.BuildColourRamp(ramp.data(), 4);
        EXPECT_EQ(ramp, std::vector<uint32_t>(4, 0x64ABCDEFu));
    }
}

TEST(StyleTables, StylesLikeAnotherAreFoundOrAdded) {
    CLineStyleTable lines;
    CLineStyle wide;
    wide.m_width = 3.1f;
    wide.m_colour = 0x32010203;
    EXPECT_EQ(lines.FindLineStyleLike(nullptr), 0);
    int32_t added = lines.FindLineStyleLike(&wide);
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(lines.GetLineStyle(added)->IsEqual(wide));
    // In quarter pixels 3.1 is 12.4 and 3.2 is 12.8, both cut to 12, so the search gives back id 2
    // and adds nothing.
    wide.m_width = 3.2f; // the same in quarter pixels
    EXPECT_EQ(lines.FindLineStyleLike(&wide), added);
    EXPECT_EQ(lines.m_lastId, added);
    // The add form does not search: an equal style exists under id 2, and a new one is still made.
    // The solid fill below shows the same, found as 1 but added as 2.
    EXPECT_EQ(lines.AddLineStyleLike(wide), 3);

    CFillStyleTable fills;
    CFillStyle blue;
    blue.m_type = FillType::Solid;
    blue.m_colour = 0x64FF0000;
    EXPECT_EQ(fills.FindFillStyleLike(&blue, nullptr, nullptr), 1);
    EXPECT_EQ(fills.AddSolidFillLike(blue), 2);
    CFillStyle ramp = Gradient(FillType::RadialGradient, {{0, 5}, {255, 6}});
    int32_t gradient = fills.FindFillStyleLike(&ramp, nullptr, nullptr);
    EXPECT_EQ(gradient, 3);
    EXPECT_EQ(fills.GetFillStyle(gradient)->m_colour, 0x64FFFFFFu);
    EXPECT_EQ(fills.FindFillStyleLike(&ramp, nullptr, nullptr), gradient);
    CFillStyle unknown;
    EXPECT_EQ(fills.FindFillStyleLike(&unknown, nullptr, nullptr), 0);
    EXPECT_EQ(fills.FindFillStyleLike(nullptr, nullptr, nullptr), 0);

    // The parallel-array form makes the same gradient.
    const int32_t colours[] = {5, 6}, ratios[] = {0, 255};
    int32_t same = fills.AddGradientFill(FillType::RadialGradient, 2, colours, ratios);
    EXPECT_TRUE(fills.GetFillStyle(same)->IsEqual(*fills.GetFillStyle(gradient)));
}

TEST_F(MovieTest, BitmapFillsLikeAnotherFindTheSamePictureOrBringACopy) {
    CFillStyle tiled;
    tiled.m_type = FillType::Bitmap;
    // This number means nothing in the receiving movie, so the picture itself is handed over with
    // the style and compared with the images already there.
    tiled.m_bitmapRef = -9; // the other movie's id
    auto picture = NewBitmapElementFromImage(quarnel::Image(4, 4, 0xFF00FF00));
    ASSERT_TRUE(picture);
    picture->m_name = "photo";
    int32_t id = movie->m_fillStyles.FindFillStyleLike(&tiled, picture.get(), movie.get());
    ASSERT_EQ(movie->m_images.size(), 1u);
    EXPECT_EQ(movie->m_images[0]->m_name, "photo");
    // The movie holds a copy of its own; the caller keeps the picture it passed and can use it for
    // the next search.
    EXPECT_NE(movie->m_images[0].get(), picture.get());
    EXPECT_EQ(movie->m_fillStyles.GetFillStyle(id)->m_bitmapRef, movie->m_images[0]->m_id);
    // The same picture again finds that style; another picture brings its own.
    EXPECT_EQ(movie->m_fillStyles.FindFillStyleLike(&tiled, picture.get(), movie.get()), id);
    auto other = NewBitmapElementFromImage(quarnel::Image(4, 4, 0xFFFF0000));
    EXPECT_NE(movie->m_fillStyles.FindFillStyleLike(&tiled, other.get(), movie.get()), id);
    EXPECT_EQ(movie->m_images.size(), 2u);

    // With no current movie and a null movie argument there is nowhere to keep the image, so the
    // call gives 0 and the table is left with just its default fill.
    GetEditorState().SetMovie(nullptr);
    CFillStyleTable loose;
    EXPECT_EQ(loose.AddBitmapFillForImage(std::make_unique<CBitmapElement>(), nullptr), 0);
    EXPECT_EQ(loose.GetStyles().size(), 1u);
}
