/*
 * Pins down how CConstantPool numbers, updates, copies and deduplicates its entries, and what
 * CActionNameList returns for action codes. Pool entries carry a key, a text, a value and a flag;
 * keys need not be unique, which several expectations here depend on. Lookups that find nothing
 * either return a default or leave the caller's output as it was.
 */
#include "decompiler/action_table.h"
#include "decompiler/constantpool.h"

#include <gtest/gtest.h>

#include <set>

using scriptlens::CActionNameList;
using scriptlens::CConstantPool;

namespace {
// Returns the keys in storage order, so a comparison checks numbering and order together.
std::vector<uint32_t> Keys(const CConstantPool& pool) {
    std::vector<uint32_t> keys;
    for (const auto& e : pool.Entries())
        keys.push_back(e.m_nindex);
    return keys;
}
} // namespace

TEST(ConstantPoolTest, AddNumbersFromOneAgainAfterClear) {
    CConstantPool pool;
    pool.Add("a");
    pool.Add("b");
    EXPECT_EQ(Keys(pool), (std::vector<uint32_t>{1, 2}));
    pool.Clear();
    EXPECT_TRUE(pool.IsEmpty());
    pool.Add("c");
    EXPECT_EQ(Keys(pool), (std::vector<uint32_t>{1}));
    EXPECT_EQ(pool.Count(), 1u);
}

TEST(ConstantPoolTest, SetAtUpdatesTheFirstEntryAndAppendsAnother) {
    CConstantPool pool;
    pool.SetAt(3, "x");
    ASSERT_EQ(pool.Entries().size(), 1u);
    EXPECT_EQ(pool.Count(), 1u);
    // Setting a key that exists does two things: the first entry with that key takes the new text,
    // and another entry is appended. Both then read "y", and the count rises to 2.
    pool.SetAt(3, "y");
    ASSERT_EQ(pool.Entries().size(), 2u);
    EXPECT_EQ(pool.Count(), 2u);
    for (const auto& e : pool.Entries()) {
        EXPECT_EQ(e.m_nindex, 3u);
        EXPECT_EQ(e.m_strtext, "y");
    }
    std::string out;
    pool.GetString(3, out);
    EXPECT_EQ(out, "y");

    pool.SetAtEx(3, "z", 0, 1);
    // The lookup by key gives the value just set, even with several entries under key 3.
    EXPECT_EQ(pool.GetValue(3), 0);
    EXPECT_EQ(pool.GetFlag("z"), 1);
}

TEST(ConstantPoolTest, LookupsOfMissingEntriesGiveTheDefaults) {
    CConstantPool pool;
    pool.AddEx("named", 7, 1);
    EXPECT_EQ(pool.GetValue(1), 7);
    // -1 marks a missing key for values, whereas a missing text has flag 0.
    EXPECT_EQ(pool.GetValue(2), -1);
    EXPECT_EQ(pool.GetFlag("named"), 1);
    EXPECT_EQ(pool.GetFlag("other"), 0);
    std::string out = "unchanged";
    pool.GetString(5, out);
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(pool.Contains("named"));
    EXPECT_FALSE(pool.Contains("Named"));
}

TEST(ConstantPoolTest, CopyFromRenumbersAndAssignmentKeepsKeys) {
    CConstantPool source;
    source.AppendAtEx(5, "five", 1, 1);
    source.AppendAt(9, "nine");
    CConstantPool copy;
    copy.Add("old");
    copy.CopyFrom(source);
    // The old entry is gone and keys 5 and 9 have become 1 and 2; value and flag travel with the
    // text, so "five" is now found under key 1.
    EXPECT_EQ(Keys(copy), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(copy.GetFlag("five"), 1);
    EXPECT_EQ(copy.GetValue(1), 1);
    const CConstantPool kept = source;
    EXPECT_EQ(Keys(kept), (std::vector<uint32_t>{5, 9}));
}

TEST(ConstantPoolTest, RemoveDuplicatesKeepsTheFirstOfEachText) {
    CConstantPool pool;
    for (const char* t : {"a", "b", "a", "a"})
        pool.Add(t);
    pool.RemoveDuplicates();
    ASSERT_EQ(pool.Entries().size(), 2u);
    EXPECT_EQ(pool.Entries()[0].m_strtext, "a");
    EXPECT_EQ(pool.Entries()[1].m_strtext, "b");
    // The survivors were added first and second, so these are also the keys they started with.
    EXPECT_EQ(Keys(pool), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(pool.Count(), 2u);
}

TEST(ActionNameListTest, NamesAsStoredAndUnknownCodesLeaveTheOutputAlone) {
    const CActionNameList names;
    struct Case {
        uint32_t code;
        // The spellings must match the stored table to the letter, including "ActonNot" and the
        // space after "ActionEnumerate".
        const char* name;
    } cases[] = {{0x96, "ActionPush"}, {0x12, "ActonNot"},         {0x46, "ActionEnumerate "},
                 {0x00, "End"},        {0x9F, "ActionGotoFrame2"}, {0x8E, "ActionDefineFunction2"}};
    for (const auto& c : cases) {
        // The preset text shows whether GetName wrote to the buffer at all.
        char out[32] = "untouched";
        names.GetName(c.code, out);
        EXPECT_STREQ(out, c.name) << c.code;
    }
    for (uint32_t unknown : {0x01u, 0x16u, 0x80u, 0x82u, 0x9Cu, 0xA0u, 0xFFu, 0x100u}) {
        char out[32] = "untouched";
        names.GetName(unknown, out);
        EXPECT_STREQ(out, "untouched") << unknown;
    }
}

TEST(ActionNameListTest, TheTableHoldsOneHundredDistinctCodes) {
    std::set<int> codes;
    for (const auto& e : scriptlens::ActionCodeTable())
        codes.insert(e.code);
    // The set drops repeats, so equal sizes of set and table prove that no code occurs twice.
    EXPECT_EQ(codes.size(), 100u);
    EXPECT_EQ(scriptlens::ActionCodeTable().size(), 100u);
}
