/*
 * Checks the stored form of an element reference: kind, id and a presence word, four bytes each,
 * then the owned shape if there is one. Loading and cloning must both bring the shape back.
 */
#include "model/element_ref.h"

#include "model_test_util.h"

TEST(ElementRef, StoresKindIdAndPresenceWord) {
    CElementRef ref(ElementKind::MovieClip, 12);
    EXPECT_EQ(StoreBytes(ref), (Bytes{4, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ElementRef, OwnedShapeFollowsThePresenceWordAndIsClonedDeeply) {
    CElementRef ref(ElementKind::EffectShape, 3);
    ref.m_shape = std::make_unique<CShapeElement>();
    ref.m_shape->m_id = 3;
    ref.m_shape->m_name = "piece";
    ref.m_shape->m_regions.emplace_back();
    Bytes bytes = StoreBytes(ref);
    // Stops here on a short result, since the slices below need more than 12 bytes.
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()), StoreBytes(*ref.m_shape));

    auto loaded = LoadBytes<CElementRef>(bytes);
    ASSERT_TRUE(loaded->m_shape);
    EXPECT_EQ(*loaded->m_shape->m_name, "piece");

    CElementRef copy = ref.Clone();
    ASSERT_TRUE(copy.m_shape);
    EXPECT_NE(copy.m_shape.get(), ref.m_shape.get());
    EXPECT_EQ(StoreBytes(copy), bytes);
}
