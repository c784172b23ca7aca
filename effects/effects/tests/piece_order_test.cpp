/*
 * Checks OrderPieces by giving pieces the ids 0 to n − 1, reordering the list and reading the ids
 * back. Fixed orders are compared with written-out sequences, while order 4 is checked only for
 * keeping the same pieces.
 */
#include "effects/effects/piece_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pieces told apart by their instance ids 0 .. n − 1.
InstanceList Pieces(int n) {
    InstanceList list;
    for (int k = 0; k < n; ++k) {
        list.push_back(std::make_unique<CInstance>());
        list.back()->m_instanceId = k;
    }
    return list;
}

std::vector<int> Ids(const InstanceList& list) {
    std::vector<int> ids;
    for (const auto& p : list)
        ids.push_back(p->m_instanceId);
    return ids;
}

TEST(OrderPieces, TakesTheOrderAsked) {
    // Order 2 alternates between the two ends. Order 3 starts at index n / 2 and works outwards,
    // to the right first for five pieces (2, 3, 1, 4, 0) but to the left first for four (2, 1, 3,
    // 0).
    const struct {
        int order, n;
        std::vector<int> expected;
    } cases[] = {
        {0, 4, {0, 1, 2, 3}},
        {1, 4, {3, 2, 1, 0}},
        {2, 5, {0, 4, 1, 3, 2}},
        {2, 4, {0, 3, 1, 2}},
        {3, 5, {2, 3, 1, 4, 0}},
        {3, 4, {2, 1, 3, 0}},
        {3, 6, {3, 2, 4, 1, 5, 0}},
        {7, 3, {0, 1, 2}},
        {-1, 3, {0, 1, 2}},
        {2, 1, {0}},
        {3, 2, {1, 0}},
    };
    for (const auto& c : cases) {
        InstanceList list = Pieces(c.n);
        OrderPieces(list, c.order);
        EXPECT_EQ(Ids(list), c.expected) << "order " << c.order << " of " << c.n;
    }
}

TEST(OrderPieces, RandomKeepsEveryPieceOnce) {
    for (int n : {1, 2, 7, 40}) {
        InstanceList list = Pieces(n);
        OrderPieces(list, 4);
        std::vector<int> ids = Ids(list);
        std::sort(ids.begin(), ids.end());
        // Sorting takes the shuffle out, so a lost or doubled piece shows as a difference.
        EXPECT_EQ(ids, Ids(Pieces(n)));
    }
    InstanceList none;
    OrderPieces(none, 4);
    EXPECT_TRUE(none.empty());
}

} // namespace
