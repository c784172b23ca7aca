/*
 * Checks the rules for editing a list of class folders without opening a window: a free function
 * decides which text may be an entry, and the list model is driven through calls that begin or end
 * an edit and that select, move or delete items. An edit opens with BeginNew or BeginEdit and
 * closes with EndEdit, whose result names the item concerned and says whether its text was
 * refused. Every test builds its own model, so no state passes between them.
 */
#include "editor/shell/class_path_list_model.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string>;

TEST(ClassPathEntry, AcceptsFolderNamesAndRefusesWhatAPathMayNotHold) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"C:\\Flash\\Classes", true}, // the drive's colon is allowed
        {"c:", true},
        {"/home/me/classes", true}, // "/" separates folders here
        {"./lib", true},
        {"  lib  ", true}, // checked trimmed
        {"Classes:Old", false},
        {"a|b", false},
        {"a*", false},
        {"what?", false},
        {"\"quoted\"", false},
        {"<x>", false},
        {"C:a:b", false}, // only the drive's colon
        {"1:x", false},   // a drive is a letter
        {"   ", false},   // blanks only
        {"\t", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidClassPathEntry(c.text), c.valid) << '"' << c.text << '"';
}

TEST(ClassPathListModel, ANewItemIsAddedWithItsTextAsTypedOrDroppedWhenEmpty) {
    CClassPathListModel list({"."});
    EXPECT_EQ(list.BeginNew(), 1);
    EXPECT_TRUE(list.IsAddingNew());
    EXPECT_EQ(list.Entries(), (Entries{".", ""}));
    auto end = list.EndEdit(" lib ");
    EXPECT_FALSE(end.invalid);
    EXPECT_EQ(end.item, 1);
    EXPECT_EQ(list.Entries(), (Entries{".", " lib "})); // untrimmed, as the edit gave it
    EXPECT_EQ(list.Selection(), 1);
    EXPECT_FALSE(list.IsEditing());

    // An empty new item is taken out again and reported as item -1, so the list is back to the two
    // entries it had before BeginNew.
    list.BeginNew();
    end = list.EndEdit("");
    EXPECT_FALSE(end.invalid);
    EXPECT_EQ(end.item, -1);
    EXPECT_EQ(list.Entries(), (Entries{".", " lib "}));
    EXPECT_FALSE(list.IsEditing());
}

TEST(ClassPathListModel, AnInvalidNameStaysAndEditingReopensOnIt) {
    struct Case {
        bool adding;
        const char* text;
        Entries entries;
        int item;
    };
    // The first two rows append after ".", so the refused text lands at index 1; the third
    // replaces "." itself and the list stays one entry long.
    const Case cases[] = {
        {true, "a|b", {".", "a|b"}, 1},
        {true, "   ", {".", "   "}, 1},
        {false, "Classes:Old", {"Classes:Old"}, 0},
    };
    for (const Case& c : cases) {
        CClassPathListModel list({"."});
        if (c.adding)
            list.BeginNew();
        else
            ASSERT_TRUE(list.BeginEdit(0));
        const auto end = list.EndEdit(c.text);
        EXPECT_TRUE(end.invalid) << c.text;
        EXPECT_EQ(end.item, c.item) << c.text;
        EXPECT_EQ(list.Entries(), c.entries) << c.text;
        EXPECT_TRUE(list.IsEditing()) << c.text;
        EXPECT_FALSE(list.IsAddingNew()) << c.text; // the reopened edit is of an existing item
        EXPECT_EQ(list.EditingIndex(), c.item) << c.text;
    }
}

TEST(ClassPathListModel, AnExistingItemEditedToEmptyKeepsAnEmptyEntry) {
    CClassPathListModel list({"a", "b"});
    ASSERT_TRUE(list.BeginEdit(1));
    const auto end = list.EndEdit("");
    EXPECT_FALSE(end.invalid);
    EXPECT_EQ(list.Entries(), (Entries{"a", ""}));
    // Two items are in the list, so index 2 is one past the end and no edit opens.
    EXPECT_FALSE(list.BeginEdit(2));
}

TEST(ClassPathListModel, TheButtonBarMovesAndDeletesTheSelectedItem) {
    CClassPathListModel list({"a", "b", "c"});
    list.Select(0);
    list.MoveSelectedUp(); // already first
    list.MoveSelectedDown();
    EXPECT_EQ(list.Entries(), (Entries{"b", "a", "c"}));
    EXPECT_EQ(list.Selection(), 1);
    // Item 2 of b, a, c is "c". Deleting it leaves two items, so the selection falls back from 2
    // to 1, the new last one.
    list.Select(2);
    list.MoveSelectedDown(); // already last
    list.DeleteSelected();
    EXPECT_EQ(list.Entries(), (Entries{"b", "a"}));
    EXPECT_EQ(list.Selection(), 1);
    list.DeleteSelected();
    list.DeleteSelected();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.Selection(), -1);
    list.DeleteSelected();
}

} // namespace
