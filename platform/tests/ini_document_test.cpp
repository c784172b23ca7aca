/*
 * Checks how IniDocument reads, lists and edits INI text held in memory, with no file involved.
 * Parse turns a string into a document, the setters and removers change it in place, and Text
 * gives the string back, so most write checks compare whole texts and catch a stray change on
 * lines that should have stayed put. Lookups ignore case, while output keeps the spelling already
 * in the text.
 */
#include "platform/ini_document.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quarnel {

namespace {

// Two tests share this text and depend on its order and counts. Adding or moving a key in the
// first Option section changes the 14 keys and the index checked in EnumeratesSectionsAndKeys. The
// repeated version key and the second option header are there to lose against the earlier ones.
const char* const kSample = "; settings\n"
                            "top=before any section\n"
                            "[Option]\n"
                            "Default SWF Version=6\n"
                            "  Show Tips =  1  \n"
                            "Class Path=\".;/home/me/classes\"\n"
                            "Quote='single'\n"
                            "Odd=\"open\n"
                            "Empty=\n"
                            "NoValue\n"
                            "Hex=0x1F\n"
                            "Negative=-12\n"
                            "Junk=abc\n"
                            "Lead=42px\n"
                            "Big=4294967297\n"
                            "Ratio=0.25\n"
                            "default swf version=7\n"
                            "\n"
                            "[ Wizard ]\n"
                            "Auto Show Wizard At Startup=0\n"
                            "[option]\n"
                            "Later=ignored, the first section of a name wins\n";

} // namespace

TEST(IniDocument, ReadsWithTheWindowsProfileRules) {
    IniDocument doc = IniDocument::Parse(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected; // nullptr: missing
    };
    const Case strings[] = {
        {"OPTION", "default swf VERSION", "6"}, // names without case; the first key wins
        {"Option", "Show Tips", "1"},           // blanks around names and values dropped
        {"Option", "Class Path", ".;/home/me/classes"},
        {"Option", "Quote", "single"},
        {"Option", "Odd", "\"open"}, // quotes go only in pairs
        {"Option", "Empty", ""},
        {"Option", "NoValue", nullptr},
        {"Option", "Later", nullptr},
        {"Option", "Missing", nullptr},
        {"Wizard", "auto show wizard at startup", "0"},
        {"", "top", "before any section"},
        {"Nothing", "x", nullptr},
    };
    // Whole optionals are compared, so a missing value and an empty one stay distinct: Empty must
    // give an empty string, NoValue must give nullopt.
    for (const Case& c : strings) {
        auto v = doc.Find(c.section, c.key);
        if (c.expected)
            EXPECT_EQ(v, std::optional<std::string>(c.expected)) << c.section << "/" << c.key;
        else
            EXPECT_EQ(v, std::nullopt) << c.section << "/" << c.key;
    }
    EXPECT_EQ(doc.GetString("Option", "Missing", "dflt"), "dflt");
    // The fallback stands in for a missing value only; a key written with nothing after the equals
    // sign counts as present.
    EXPECT_EQ(doc.GetString("Option", "Empty", "dflt"), "");

    struct IntCase {
        const char* key;
        int expected;
    };
    // The fallback 99 shows which cases count as having no number. Empty falls back here although
    // GetString returns its empty text, while Junk has text without leading digits and gives 0.
    // Lead stops at the first non-digit and gives 42. Big is 2^32 + 1 and keeps only its low 32
    // bits, which gives 1.
    const IntCase ints[] = {{"Default SWF Version", 6}, {"Empty", 99}, {"NoValue", 99}, {"Missing", 99}, {"Hex", 31},
                            {"Negative", -12},          {"Junk", 0},   {"Lead", 42},    {"Big", 1}};
    for (const IntCase& c : ints)
        EXPECT_EQ(doc.GetInt("Option", c.key, 99), c.expected) << c.key;
    EXPECT_EQ(doc.GetDouble("Option", "Ratio", 9), 0.25);
    // As with GetInt, text that is not a number reads as 0 and not as the fallback 9.
    EXPECT_EQ(doc.GetDouble("Option", "Junk", 9), 0);
    EXPECT_EQ(doc.GetDouble("Option", "Missing", 9), 9);
}

TEST(IniDocument, EnumeratesSectionsAndKeys) {
    IniDocument doc = IniDocument::Parse(kSample);
    // Keys ahead of the first header add no unnamed section to the list, and the second option
    // header is not listed again.
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Option", "Wizard"}));
    EXPECT_EQ(doc.Keys("wizard"), (std::vector<std::string>{"Auto Show Wizard At Startup"}));
    EXPECT_EQ(doc.Keys("option").size(), 14u); // repeats too, as written
    EXPECT_EQ(doc.Keys("option")[1], "Show Tips");
    EXPECT_TRUE(doc.HasSection("WIZARD"));
    EXPECT_FALSE(doc.HasSection("Nothing"));
    // A line without an equals sign is still a key for HasKey and Keys, though Find reports no
    // value for it.
    EXPECT_TRUE(doc.HasKey("Option", "NoValue"));
}

TEST(IniDocument, WritesTouchOnlyTheirOwnLines) {
    const std::string text = "; Wizard settings\r\n"
                             "[Wizard]\r\n"
                             "  Auto Show Wizard At Startup = 1\r\n"
                             "; keep me\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "a=1\r\n";
    // The byte order mark must survive the edits and must not become part of the first line. The
    // CRLF endings show that added lines follow the text's own style.
    IniDocument doc = IniDocument::Parse("\xEF\xBB\xBF" + text);
    doc.SetInt("WIZARD", "auto show wizard at startup", 0); // the key keeps its spelling and indent
    doc.SetString("Wizard", "Added", "x");                  // after the section's last key
    doc.SetString("New", "k", "line\nbreak");               // a line break would start a new line
    // The rewritten line loses the blanks around its equals sign but keeps its indent. Added lands
    // before the comment, since the insertion point follows the last key and not the end of the
    // section. A new section goes to the end, set off by a blank line.
    EXPECT_EQ(doc.Text(), "\xEF\xBB\xBF"
                          "; Wizard settings\r\n"
                          "[Wizard]\r\n"
                          "  Auto Show Wizard At Startup=0\r\n"
                          "Added=x\r\n"
                          "; keep me\r\n"
                          "\r\n"
                          "[Other]\r\n"
                          "a=1\r\n"
                          "\r\n"
                          "[New]\r\n"
                          "k=line break\r\n");
    EXPECT_EQ(IniDocument::Parse(doc.Text()).GetInt("wizard", "Auto Show Wizard At Startup", 1), 0);

    EXPECT_TRUE(doc.RemoveKey("wizard", "ADDED"));
    // The first removal took the key away, so a second one finds nothing and reports false.
    EXPECT_FALSE(doc.RemoveKey("wizard", "Added"));
    EXPECT_TRUE(doc.RemoveSection("other"));
    EXPECT_FALSE(doc.HasSection("Other"));
    EXPECT_EQ(doc.GetString("New", "k"), "line break");
    EXPECT_EQ(doc.Text().find("a=1"), std::string::npos);
}

TEST(IniDocument, UntouchedTextComesBackByteForByte) {
    // These inputs have a missing final newline, lone carriage returns, mixed endings, a control
    // character and malformed headers. A parser that normalised any of them would change a user's
    // file on the next save.
    for (std::string text : {"", "[S]\na=1", "a\r\r\nb\n", "\xEF\xBB\xBF[S]\r\nx=1\n\r\n", "\x1A\n\r\r", "=\n[\n]"})
        EXPECT_EQ(IniDocument::Parse(text).Text(), text);
    IniDocument doc = IniDocument::Parse("[S]\na=1\r\nb=2");
    doc.SetString("S", "c", "3");
    doc.SetString("S", "a", "0");
    // Line endings are kept line by line: a stays on CRLF after its edit. The last line had no
    // ending, so it gains one before c is added; otherwise the two would run together as b=2c=3.
    EXPECT_EQ(doc.Text(), "[S]\na=0\r\nb=2\nc=3\n");
}

TEST(IniDocument, NewDocumentAndEmptySection) {
    IniDocument doc;
    doc.SetString("Option", "Class Path", ".");
    doc.SetInt("Option", "Show Line Number", 1);
    // The first section of an empty document gets no blank line ahead of it, and with no existing
    // ending to follow, lines end in a plain newline.
    EXPECT_EQ(doc.Text(), "[Option]\nClass Path=.\nShow Line Number=1\n");
    IniDocument empty = IniDocument::Parse("[Empty]\n[Next]\nx=1\n");
    empty.SetString("empty", "k", "v");
    // With no last key to follow, the new key goes directly below its header, ahead of the next
    // section.
    EXPECT_EQ(empty.Text(), "[Empty]\nk=v\n[Next]\nx=1\n");
}

TEST(IniDocument, RefusesNamesThatWouldBreakTheFile) {
    IniDocument doc;
    // Written out, these names would read back as something else: a=b would become key a with a
    // value starting at b, and ;x would become a comment. The empty section name is refused for
    // writing even though keys above the first header can be read with it.
    const std::pair<const char*, const char*> bad[] = {
        {"", "k"}, {"a]b", "k"}, {"a\nb", "k"}, {"S", ""}, {"S", "a=b"}, {"S", "[x"}, {"S", ";x"}, {"S", "a\rb"},
    };
    for (const auto& [section, key] : bad)
        EXPECT_THROW(doc.SetString(section, key, "v"), std::invalid_argument) << section << "/" << key;
    // A refusal must come before any change. For the pairs with the valid section S, a late check
    // would leave an empty [S] header behind.
    EXPECT_EQ(doc.Text(), "");
}

} // namespace quarnel
