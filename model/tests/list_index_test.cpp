#include "model/list_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct Item {
    int key;
};

std::optional<int> KeyOf(const Item& item) {
    if (item.key < 0)
        return std::nullopt;
    return item.key;
}

using List = std::vector<std::unique_ptr<Item>>;
using Index = CListIndex<Item, int, &KeyOf>;

List Make(std::initializer_list<int> keys) {
    List list;
    for (int k : keys)
        list.push_back(std::make_unique<Item>(Item{k}));
    return list;
}

// What a walk over the list answers: the first element with the key.
size_t Walk(const List& list, int key) {
    for (size_t k = 0; k < list.size(); ++k)
        if (KeyOf(*list[k]) == key)
            return k;
    return Index::npos;
}

// Each change of the list made behind the index's back; after it the index answers as a walk would. (A key
// given in place is the owner's to announce: the next test.)
TEST(ListIndex, FollowsItsListThroughEachKindOfChange) {
    struct Case {
        const char* name;
        void (*change)(List&);
    };
    const Case cases[] = {
        {"appended", [](List& l) { l.push_back(std::make_unique<Item>(Item{7})); }},
        {"put at the front", [](List& l) { l.insert(l.begin(), std::make_unique<Item>(Item{2})); }},
        {"inserted in the middle", [](List& l) { l.insert(l.begin() + 2, std::make_unique<Item>(Item{8})); }},
        {"erased in the middle", [](List& l) { l.erase(l.begin() + 1); }},
        {"middle swapped", [](List& l) { std::swap(l[1], l[2]); }},
        {"reversed", [](List& l) { std::reverse(l.begin(), l.end()); }},
        {"key taken from the first of two", [](List& l) { l[1]->key = -1; }},
        {"key taken from the front", [](List& l) { l[0]->key = -1; }},
        {"emptied", [](List& l) { l.clear(); }},
        {"emptied and refilled", [](List& l) { l = Make({5, 6}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list = Make({1, 2, 3, 2, 4});
        Index index;
        for (int key : {1, 2, 3, 4})
            ASSERT_EQ(index.Find(list, key), Walk(list, key));
        c.change(list);
        for (int key = 0; key <= 9; ++key)
            EXPECT_EQ(index.Find(list, key), Walk(list, key)) << "key " << key;
    }
}

// Elements appended and given their key before the next look-up are found; a key given in place to an
// element already taken in is found once the owner says so.
TEST(ListIndex, KeysGivenInPlaceAreFoundAfterForget) {
    List list = Make({1, 2});
    Index index;
    EXPECT_EQ(index.FindElement(list, 5), nullptr);
    list.push_back(std::make_unique<Item>(Item{0}));
    list.back()->key = 5;
    EXPECT_EQ(index.FindElement(list, 5), list.back().get());

    list[0]->key = 6;
    index.Forget();
    EXPECT_EQ(index.Find(list, 6), 0u);
    EXPECT_EQ(index.Find(list, 1), Index::npos);
}

} // namespace
