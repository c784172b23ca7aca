// The album wizard's rules without its windows.
#include "templates/album/album_wizard_rules.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each row gives the five flags expected for one list size and selection. Moving up is refused as
// soon as index 0 is among the selected, and moving down as soon as the last index is, whatever
// else is selected: with 3 photos and {0, 2} chosen both are off. clearHighlights is expected only
// when there are photos and none is selected.
TEST(AlbumWizardRules, PhotoPageButtons) {
    struct Case {
        const char* name;
        int count;
        std::vector<int> selected;
        PhotoButtons buttons; // remove, selectAll, up, down, clearHighlights
    } cases[] = {
        {"empty list", 0, {}, {false, false, false, false, false}},
        {"nothing selected", 3, {}, {false, true, false, false, true}},
        {"the middle one", 3, {1}, {true, true, true, true, false}},
        {"the top one with others", 3, {0, 2}, {true, true, false, false, false}},
        {"the top one", 3, {0}, {true, true, false, true, false}},
        {"the bottom one", 3, {2}, {true, true, true, false, false}},
        {"the only one", 1, {0}, {true, true, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoListButtons(c.count, c.selected), c.buttons) << c.name;
}

TEST(AlbumWizardRules, PhotoCountAtNext) {
    // Both ends of the range are accepted, 1 and the limit itself, and std::nullopt means there is
    // nothing to report. The limit is an argument that also ends up in the message, which is why
    // 20 and 120 are both tried.
    EXPECT_EQ(CheckPhotoCount(0, 20), "There is no photo");
    EXPECT_EQ(CheckPhotoCount(1, 20), std::nullopt);
    EXPECT_EQ(CheckPhotoCount(20, 20), std::nullopt);
    EXPECT_EQ(CheckPhotoCount(21, 20), "The number of photos couldn't be greater than 20.");
    EXPECT_EQ(CheckPhotoCount(121, 120), "The number of photos couldn't be greater than 120.");
}

TEST(AlbumWizardRules, TheAdvancedPageLeavesAndComesBackBeforeANewPublishPage) {
    using P = AlbumPage;
    // One chain is used down to the second one below, so each expectation depends on the calls
    // before it. A new chain already holds the advanced page. ApplyShowAdvanced returns true only
    // in the step where that page is put back, not when it is removed or when nothing changes.
    AlbumPageChain chain;
    EXPECT_EQ(chain.Next(P::Photos), P::Advanced);
    // Next with the box clear: straight to the publish page, and back.
    EXPECT_FALSE(chain.ApplyShowAdvanced(false));
    EXPECT_EQ(chain.Pages(), (std::vector<P>{P::Photos, P::Publish}));
    EXPECT_EQ(chain.Next(P::Photos), P::Publish);
    EXPECT_EQ(chain.Previous(P::Publish), P::Photos);
    EXPECT_EQ(chain.Next(P::Publish), std::nullopt);
    EXPECT_EQ(chain.Previous(P::Photos), std::nullopt);
    // Again clear: nothing changes.
    EXPECT_FALSE(chain.ApplyShowAdvanced(false));
    EXPECT_EQ(chain.Pages(), (std::vector<P>{P::Photos, P::Publish}));
    // Checked later: the advanced page comes back, and the publish page after it is a new one.
    EXPECT_TRUE(chain.ApplyShowAdvanced(true));
    EXPECT_EQ(chain.Pages(), (std::vector<P>{P::Photos, P::Advanced, P::Publish}));
    EXPECT_EQ(chain.Next(P::Advanced), P::Publish);
    EXPECT_EQ(chain.Previous(P::Publish), P::Advanced);
    EXPECT_FALSE(chain.ApplyShowAdvanced(true));
    EXPECT_FALSE(chain.AdvancedRemoved());
    // Checked from the start: it never leaves.
    AlbumPageChain checked;
    EXPECT_FALSE(checked.ApplyShowAdvanced(true));
    EXPECT_EQ(checked.Pages(), (std::vector<P>{P::Photos, P::Advanced, P::Publish}));
}

TEST(AlbumWizardRules, TheDelayAtNextAndWhenItsBoxLosesTheFocus) {
    struct Case {
        const char* text;
        const char* message; // "" when accepted
        std::optional<int> spin;
    } cases[] = {
        {"3", "", 3},
        {"10", "", 10},
        {"  7", "", 7},
        {"2", "Be sure that the interval is between 3 and 10.", std::nullopt},
        {"11", "Be sure that the interval is between 3 and 10.", std::nullopt},
        {"12", "Be sure that the interval is between 3 and 10.", std::nullopt},
        {"-5", "Be sure that the interval is between 3 and 10.", std::nullopt},
        {"", "Please input a number.", std::nullopt},
        {"five", "Please input a number.", std::nullopt},
        {"5s", "Please input a number.", std::nullopt},
        {"99999999999", "Please input a number.", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DelayCheck check = CheckDelay(c.text);
        EXPECT_EQ(check.message, c.message);
        // The number is compared only for accepted texts, because a refused one has no delay to
        // check. std::atoi skips leading blanks too, so "  7" is expected to give 7.
        if (check.message.empty()) {
            EXPECT_EQ(check.delay, std::atoi(c.text));
        }
        // The same text goes through the check made when the box loses the focus. It must accept
        // exactly the texts that CheckDelay accepts and give nothing for the others.
        EXPECT_EQ(DelayForSpin(c.text), c.spin);
    }
    // The second argument decides whether a minus sign may be read: with false, "-5" is no number
    // at all.
    EXPECT_EQ(ReadDialogInt("-5", true), -5);
    EXPECT_EQ(ReadDialogInt("-5", false), std::nullopt);
}

TEST(AlbumWizardRules, ThePublishFolder) {
    EXPECT_EQ(DefaultPublishFolder("/home/u/Docs", "P"), "/home/u/Docs/P/Album");
    EXPECT_EQ(TrimFolder("  \t/srv/album \r\n"), "/srv/album");
    EXPECT_EQ(TrimFolder("   "), "");
    EXPECT_EQ(TrimFolder("/a b/c"), "/a b/c");

    TempFolderForTest t;
    // The parent "new" does not exist either, so accepting this folder has to create two levels.
    const std::string made = (t.Path() / "new" / "Album").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the cases use its path as a folder.
    std::ofstream(t.Path() / "file") << "x";
    struct Case {
        std::string folder;
        bool embedded;
        bool accepted;
    } cases[] = {
        {made, false, true},                           // created when missing
        {TrimFolder("  " + made + "  "), false, true}, // and found again
        {"relative/Album", false, false},
        {(t.Path() / "file").string(), false, false},
        {t.Path().string() + "//twice", false, false},
        {t.Path().string() + "/bad\x01name", false, false},
        {"relative/Album", true, true}, // embedded photos: the folder is neither checked nor made
        {"", true, true},
    };
    // The order of the cases matters: the first creates the folder that the second must then find
    // in place.
    for (const Case& c : cases)
        EXPECT_EQ(AcceptPublishFolder(c.folder, c.embedded), c.accepted) << c.folder << " " << c.embedded;
    EXPECT_TRUE(fs::is_directory(made));
    // A relative folder would have been made under the working directory, so its absence shows
    // that neither the refused case nor the embedded one created anything.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(AlbumWizardRules, TextsCutByCharactersAndFiltersForTheDialog) {
    EXPECT_EQ(CutToCharacters("abcdef", 4), "abcd");
    EXPECT_EQ(CutToCharacters("ab", 4), "ab");
    // The text has 4 characters in 6 bytes. Cutting it to 3 characters keeps 5 bytes, where a cut
    // by bytes would split the second "é".
    EXPECT_EQ(CutToCharacters("\xC3\xA9t\xC3\xA9s", 3), "\xC3\xA9t\xC3\xA9"); // "étés" to "été"
    EXPECT_EQ(CutToCharacters(std::string(300, 'x'), 250).size(), 250u);
    // Only the bars at the end are dropped; those between the parts stay.
    EXPECT_EQ(DialogFilter("A (*.a)|*.a|B|*.b||"), "A (*.a)|*.a|B|*.b");
}

} // namespace
