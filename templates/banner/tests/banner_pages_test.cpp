/*
 * Checks the wizard pages that collect a banner's background, texts and link, and the step that
 * copies them into BannerSettings. A page is given its starting values, then its Next or Finish
 * takes the typed strings, and ApplyWizardResult moves the accepted values on and remembers a new
 * URL in the URL file. The pages are plain objects here: a recording message sink stands in for
 * the dialogs, and where a page asks a question the answer is queued beforehand.
 */
#include "templates/banner/banner_pages.h"
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quarnel::MessageAnswer;

namespace {

// A plug-in folder holding a style folder with its background, and a picture beside the style.
class BannerPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Style());
        // One letter is enough content: the page checks that the file exists and does not decode
        // it.
        quarnel::WriteFileAtomically(Style() / "back.jpg", "x");
        quarnel::WriteFileAtomically(Style() / "other.png", "x");
        quarnel::WriteFileAtomically(m_root.Path() / "shared.gif", "x");
        // The name, the full path and the 468 × 60 size are the starting point of the fixture's
        // tests, both for finding the picture and for keeping the ratio.
        page.Start("back.jpg", (Style() / "back.jpg").string(), 468, 60);
    }
    fs::path Style() const { return m_root.Path() / "Style"; }

    quarnel::ScopedTempFolder m_root{"bannerpages"};
    quarnel::RecordingMessageSink m_messages;
    BannerBackgroundPage page;
};

} // namespace

TEST_F(BannerPagesTest, TheBackgroundTextResolvesBesideTheStyleAndSizesStayInRange) {
    // Relative names start from the style's folder, with either kind of slash, and surrounding
    // spaces are dropped. The last two rows name folders that do exist, so a folder does not pass
    // as a picture.
    const struct {
        std::string text;
        std::string path; // expected, empty: refused with "does not exist"
    } cases[] = {
        {"back.jpg", (Style() / "back.jpg").string()}, // the starting name: the style's own picture
        {"  back.jpg ", (Style() / "back.jpg").string()},
        {"./other.png", (Style() / "other.png").string()},
        {".\\other.png", (Style() / "other.png").string()},
        {"../shared.gif", (m_root.Path() / "shared.gif").string()},
        {"..\\shared.gif", (m_root.Path() / "shared.gif").string()},
        {(Style() / "other.png").string(), (Style() / "other.png").string()},
        {"missing.png", ""},
        {".", ""},
        {"..", ""},
    };
    for (const auto& c : cases) {
        m_messages.Clear();
        // The same page serves all the rows, so a passing row must replace the path left by the
        // one before.
        const bool passed = page.Next(c.text, "468", "60");
        EXPECT_EQ(passed, !c.path.empty()) << c.text;
        if (passed) {
            EXPECT_EQ(page.path, c.path) << c.text;
        } else {
            ASSERT_EQ(m_messages.Texts().size(), 1u) << c.text;
            EXPECT_NE(m_messages.Texts()[0].find("does not exist"), std::string::npos);
        }
    }

    // Both ends of the range 10 to 2000 are allowed: 10 and 2000 pass, 9 and 2001 do not. An empty
    // field counts as out of range, and letters after a number are ignored.
    const struct {
        const char* width;
        const char* height;
        bool passes;
    } sizes[] = {{"10", "2000", true}, {"9", "60", false}, {"468", "2001", false}, {"", "60", false},
                 {"300px", "60", true}};
    for (const auto& s : sizes) {
        m_messages.Clear();
        EXPECT_EQ(page.Next("back.jpg", s.width, s.height), s.passes) << s.width << " " << s.height;
        if (!s.passes) {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{BannerStrings::kSizeRange});
        }
    }
    // Comes from the last row, where "300px" was read as 300.
    EXPECT_EQ(page.width, 300);
}

TEST_F(BannerPagesTest, AnEmptyBackgroundAsksAndOkGoesOnWithoutOne) {
    // Queued before Next, which asks its question while it runs.
    m_messages.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(page.Next("  ", "468", "60"));
    // Cancel brings a second message asking for a file name and keeps the user on the page; Ok,
    // tried next, passes with an empty path.
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{BannerStrings::kNoBackground, BannerStrings::kInputFileName}));
    m_messages.Clear();
    m_messages.QueueAnswer(MessageAnswer::Ok);
    EXPECT_TRUE(page.Next("", "468", "60"));
    EXPECT_TRUE(page.path.empty());

    BannerSettings settings;
    BannerLinkPage link;
    // The text page pointers may be null because the page count is 0.
    ApplyWizardResult(settings, page, {nullptr, nullptr, nullptr}, 0, link);
    EXPECT_FALSE(settings.backgroundFlag);
}

TEST_F(BannerPagesTest, KeepingTheRatioFollowsTheStartingSize) {
    // The flag says which side is given: true for the width. Here 234 * 60 / 468 = 30, and below a
    // height of 120 gives 120 * 468 / 60 = 936.
    EXPECT_EQ(page.OtherSize(234, true), 30);
    // The ratio alone would give 0; the result is held at 1 at least.
    EXPECT_EQ(page.OtherSize(0, true), 1);
    EXPECT_EQ(page.OtherSize(120, false), 936);
    BannerBackgroundPage unsized;
    unsized.Start("back.jpg", "", 0, 0);
    EXPECT_EQ(unsized.OtherSize(100, true), 0); // no starting size: nothing to keep in proportion
}

TEST(BannerTextPage, TheChecksOfNextInOrder) {
    quarnel::RecordingMessageSink messages;
    BannerTextPage page;
    page.limit = 10;
    // editAfter is what the field shows after Next. Leading spaces are removed but still refuse
    // the page once, so " Sale" passes only when Next is called again with "Sale". A text that is
    // too long stays as typed.
    const struct {
        std::string typed;
        bool passes;
        std::string message;
        std::string editAfter;
    } cases[] = {
        {"", false, BannerStrings::kNoText, ""},
        {"   ", false, BannerStrings::kOnlySpaces, ""},
        {" Sale", false, BannerStrings::kSpacesIgnored, "Sale"},
        {"Sale", true, "", "Sale"},
        {"1234567890", true, "", "1234567890"},
        {"12345678901", false, "The characters of text can not input more than 10 characters!", "12345678901"},
        {"123456789\xC3\xA9", false, "The characters of text can not input more than 10 characters!",
         "123456789\xC3\xA9"},                        // é counts two
        {"12345678\xC3\xA9", true, "", "12345678\xC3\xA9"}, // ten exactly
    };
    for (const auto& c : cases) {
        messages.Clear();
        // Next changes the string it is given, so it works on a copy and the table keeps the typed
        // text.
        std::string edit = c.typed;
        EXPECT_EQ(page.Next(edit), c.passes) << c.typed;
        EXPECT_EQ(edit, c.editAfter) << c.typed;
        EXPECT_EQ(messages.Texts(), c.message.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.message})
            << c.typed;
    }
}

TEST(BannerWizard, TextPagesFollowTheStylesTextCount) {
    // Only one to three texts get pages. A style with more gets none at all, not the first three,
    // and a negative count is treated like none.
    const std::pair<int, int> counts[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 0}, {-1, 0}};
    for (const auto& [texts, pages] : counts)
        EXPECT_EQ(TextPageCount(texts), pages) << texts;
    for (int id : {1, 4, 6, 17, 18, 24, 25})
        EXPECT_TRUE(ShowsBackgroundChoice(id)) << id;
    for (int id : {0, 2, 3, 5, 26})
        EXPECT_FALSE(ShowsBackgroundChoice(id)) << id;
}

TEST(BannerLinkPage, AKnownUrlOrItsPrefixIsNotStoredAgainAndANewOneIs) {
    quarnel::ScopedTempFolder root("bannerlink");
    quarnel::RecordingMessageSink messages;
    const fs::path file = root.Path() / BannerStrings::kUrlFile;
    // StoreUrl is called without EnsureUrlFile, so it must create the missing file itself.
    ASSERT_TRUE(CBannerBuilder::StoreUrl(file, "http://b.example/page"));
    ASSERT_TRUE(CBannerBuilder::StoreUrl(file, "http://A.example/"));

    BannerLinkPage link;
    link.urlFilePath = file.string();
    link.Start();
    // The page sorts its list: the URL stored second comes first here, while the file keeps the
    // order of storing.
    EXPECT_EQ(link.list, (std::vector<std::string>{"http://A.example/", "http://b.example/page"}));
    EXPECT_EQ(link.target, "_self");

    const struct {
        const char* typed;
        // An entry matches when it begins with the typed text, in any case of letters. The empty
        // text begins both entries, and the second is the expected answer.
        int index;
    } finds[] = {{"http://b.example", 1}, {"HTTP://a", 0}, {"http://c", -1}, {"", 1}};
    for (const auto& f : finds)
        EXPECT_EQ(BannerLinkPage::FindListEntry(link.list, f.typed), f.index) << f.typed;
    EXPECT_EQ(BannerLinkPage::FindListEntry({}, "x"), -1);

    BannerSettings settings;
    // The page reads its list through its own path, while storing goes by the path in the
    // settings, so both have to name the same file.
    settings.urlFilePath = file;
    BannerBackgroundPage background;
    background.Start("back.jpg", "/style/back.jpg", 468, 60);
    // A prefix of a remembered URL counts as known.
    link.Finish(" http://b.example ", "_blank");
    ApplyWizardResult(settings, background, {nullptr, nullptr, nullptr}, 0, link);
    EXPECT_EQ(settings.url, "http://b.example");
    EXPECT_EQ(settings.target, "_blank");
    EXPECT_TRUE(settings.urlFlag);
    // Still the two URLs stored at the start.
    EXPECT_EQ(CBannerBuilder::ReadUrls(file).size(), 2u);
    // A new one is appended.
    link.Finish("http://new.example/", "_top");
    ApplyWizardResult(settings, background, {nullptr, nullptr, nullptr}, 0, link);
    EXPECT_EQ(CBannerBuilder::ReadUrls(file).back(), "http://new.example/");
    // No URL: no link and nothing stored.
    BannerLinkPage empty;
    empty.Finish("  ", "_self");
    ApplyWizardResult(settings, background, {nullptr, nullptr, nullptr}, 0, empty);
    // The flag was true from the two runs before, so this shows that an empty URL switches it off.
    EXPECT_FALSE(settings.urlFlag);
    EXPECT_EQ(CBannerBuilder::ReadUrls(file).size(), 3u);
}

TEST(BannerWizard, FinishCopiesTheTrimmedTextsOfTheShownPages) {
    quarnel::RecordingMessageSink messages;
    BannerSettings settings;
    settings.textCount = 3;
    // The third entry starts out filled, so that the check for an empty one below proves it was
    // cleared.
    settings.texts = {"one", "two", "three", "", ""};
    BannerBackgroundPage background;
    background.Start("back.jpg", "/style/back.jpg", 468, 60);
    background.position = "Tiled";
    BannerTextPage first, second, third;
    first.text = " First ";
    second.text = "Second";
    third.text = "Third";
    BannerLinkPage link;
    // Two pages shown: the third text is empty.
    ApplyWizardResult(settings, background, {&first, &second, &third}, 2, link);
    EXPECT_EQ(settings.texts[0], "First");
    // The trimmed text is written back to the page as well as to the settings.
    EXPECT_EQ(first.text, "First");
    EXPECT_EQ(settings.texts[1], "Second");
    EXPECT_EQ(settings.texts[2], "");
    EXPECT_EQ(settings.backgroundPosition, "Tiled");
    EXPECT_EQ(settings.backgroundPath, "/style/back.jpg");
    EXPECT_TRUE(settings.backgroundFlag);
    // No text pages (a style of four texts): its own texts stay.
    settings.texts = {"a", "b", "c", "d", ""};
    // A page count of 0 leaves the texts alone, whereas the count of 2 above cleared the entry
    // beyond the shown pages.
    ApplyWizardResult(settings, background, {&first, &second, &third}, 0, link);
    EXPECT_EQ(settings.texts[2], "c");
}
