/*
 * Checks how effect settings and effect entries are stored, copied and compared. The stored bytes
 * are the reference: fixed offsets pin the layout, and loading followed by storing again must give
 * the same bytes. Owned gradients and shapes must be cloned, so a copy must not share a pointer
 * with its source.
 */
#include "model/effect_entry.h"

#include "model_test_util.h"

TEST(EffectInf, StoresEightyNineBytesWithoutGradientInItsOwnOrder) {
    CEffectInf inf(2, 7);
    inf.m_pieceOrder = 3;
    inf.m_breakApart = false;
    Bytes bytes = StoreBytes(inf);
    ASSERT_EQ(bytes.size(), 89u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{2, 0, 0, 0, 7, 0, 0, 0}));
    // Piece order and loop come before break apart.
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(bytes[16], 1);                                               // loop
    EXPECT_EQ(bytes[21], 0);                                               // break apart
    EXPECT_EQ(bytes[40], 0);                                               // no gradient
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{181, 0, 0, 0})); // skew y angle unset

    inf.m_fillGradient = std::make_unique<CGradient>();
    inf.m_fillGradient->m_stopCount = 2;
    inf.m_fillGradient->m_stops[1].m_ratio = 255;
    // Setting the gradient adds 123 bytes to the fixed 89, giving 212 in all.
    EXPECT_EQ(StoreBytes(inf).size(), 89u + 123u);
    ExpectRoundTrip(inf);
}

TEST(EffectInf, CopiesAndComparesTheGradientDeeply) {
    CEffectInf a(1, 3);
    a.m_fillGradient = std::make_unique<CGradient>();
    a.m_fillGradient->m_stopCount = 1;
    CEffectInf b = a;
    ASSERT_TRUE(b.m_fillGradient);
    EXPECT_NE(b.m_fillGradient.get(), a.m_fillGradient.get());
    EXPECT_TRUE(a.IsEqual(b));
    b.m_fillGradient->m_stops[0].m_colour = 5;
    EXPECT_FALSE(a.IsEqual(b));
    b.m_fillGradient.reset();
    EXPECT_FALSE(a.IsEqual(b));
    // Assignment has to drop the target's own gradient too; a would otherwise keep its one stop
    // and differ from b.
    a = b;
    EXPECT_FALSE(a.m_fillGradient);
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(EffectEntry, EntriesOwningShapesAreNeverEqualEvenWhenCloned) {
    EffectEntry plain;
    plain.m_startFrame = 2;
    plain.m_name = "Fly";
    EffectEntry copy = plain;
    EXPECT_TRUE(plain.IsEqual(copy));

    plain.m_shape = std::make_unique<CShapeElement>();
    EffectEntry withShape = plain;
    ASSERT_TRUE(withShape.m_shape);
    EXPECT_NE(withShape.m_shape.get(), plain.m_shape.get());
    EXPECT_FALSE(plain.IsEqual(withShape));

    Bytes bytes = StoreBytes(withShape);
    auto loaded = LoadBytes<EffectEntry>(bytes);
    EXPECT_TRUE(loaded->m_shape);
    // IsEqual is false between entries that own shapes, so the reloaded entry is compared by its
    // bytes.
    EXPECT_EQ(StoreBytes(*loaded), bytes);
}
