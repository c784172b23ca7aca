/*
 * Checks how CSystemFontList groups font faces into families, orders them, finds them by name and
 * derives a language code. Two tests read the process-wide objects and need the DejaVu fonts
 * installed; the others pass InstalledFace records straight to the constructor or call the static
 * language function. The paths in those records name no real files, which works because building a
 * list does not open them.
 */
#include "model/fonts/system_font_list.h"

#include "model/fonts/font_objects.h"
#include "model/fonts/ft_library.h"
#include "model/fonts/glyph_outline.h"
#include "platform/object_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const CSystemFontList& list) {
    std::vector<std::string> names;
    for (const auto& f : list.GetFamilies())
        names.push_back(f.name);
    return names;
}

std::vector<std::string> Paths(const FontFamilyEntry& family) {
    std::vector<std::string> paths;
    for (const auto& s : family.styles)
        paths.push_back(s.path);
    return paths;
}

TEST(SystemFontList, ListsTheInstalledDejaVuFamiliesWithTheirRegularAndBoldFiles) {
    const CSystemFontList& list = *GetSystemFontList();
    EXPECT_EQ(GetSystemFontList(), &list) << "built once and kept";
    struct Case {
        const char* family;
        const char* regularFile;
        const char* boldFile;
    };
    const Case cases[] = {
        {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Mono", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"},
        {"DejaVu Serif", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"},
    };
    for (const Case& c : cases) {
        const FontFamilyEntry* family = list.FindFamily(c.family);
        ASSERT_NE(family, nullptr) << c.family << " is missing; is fonts-dejavu-core installed?";
        EXPECT_EQ(family->name, c.family);
        ASSERT_FALSE(family->styles.empty());
        // The regular face comes first: it is what a request for a style the family lacks falls back to.
        EXPECT_EQ(std::filesystem::path(family->styles[0].path).filename(), c.regularFile) << c.family;
        EXPECT_EQ(family->styles[0].style, 0) << c.family;
        bool boldFound = false;
        for (const auto& s : family->styles) {
            EXPECT_TRUE(std::filesystem::is_regular_file(s.path)) << s.path;
            // Faces listed from the system come with a known index; -1 would mean it still has to
            // be found by name.
            EXPECT_GE(s.faceIndex, 0) << s.path;
            // The bold face is looked up by file name because its place after the regular face
            // depends on what else the family has installed.
            if (std::filesystem::path(s.path).filename() == c.boldFile) {
                EXPECT_EQ(s.style, kFontStyleBold) << s.path;
                boldFound = true;
            }
        }
        EXPECT_TRUE(boldFound) << c.family;
        EXPECT_TRUE(family->CoversLanguage("en")) << c.family;
        EXPECT_FALSE(family->CoversLanguage("ja")) << c.family;
        EXPECT_EQ(family->charsetClass, 1) << c.family;
        EXPECT_EQ(list.GetLanguageCode(c.family), 1) << c.family;
    }
    EXPECT_FALSE(list.GetDefaultFont().empty());
    // The default font is kept only when it is listed, so its name must lead back to a family.
    EXPECT_NE(list.FindFamily(list.GetDefaultFont()), nullptr);
}

TEST(SystemFontList, TheProcessWideObjectsAreRegisteredUnderTheirClassNames) {
    // The SWF library finds the editor's list by this name, so a wrong name would build a second list.
    CSystemFontList* list = GetSystemFontList();
    CFTLibrary* library = GetFontLibrary();
    // Compares pointers, so this shows that the registry hands out the very object the accessor
    // returned and not an equal one.
    EXPECT_EQ(ObjectRegistry::Find("CSystemFontList"), list);
    EXPECT_EQ(ObjectRegistry::Find("CFTLibrary"), library);
    EXPECT_NE(library->GetLibrary(), nullptr);
}

TEST(SystemFontList, FindsFamiliesIgnoringCaseAndAnswersNullForOthers) {
    const CSystemFontList list({{{"DejaVu Sans"}, "/f/sans.ttf", 0, 0, 400, 100, {"en"}},
                                {{"Ωmega Ünicode"}, "/f/omega.ttf", 0, 0, 400, 100, {"el"}}},
                               "");
    struct Case {
        const char* asked;
        const char* found; // null: not listed
    };
    // Case is ignored beyond ASCII too, as the Greek and accented letters show. The whole name has
    // to match: neither the shorter "DejaVu" nor the longer "DejaVu Sans Mono" finds "DejaVu
    // Sans".
    const Case cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},
        {"dejavu sans", "DejaVu Sans"},
        {"DEJAVU SANS", "DejaVu Sans"},
        {"ωMEGA üNICODE", "Ωmega Ünicode"},
        {"DejaVu", nullptr},
        {"DejaVu Sans Mono", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const FontFamilyEntry* family = list.FindFamily(c.asked);
        if (!c.found) {
            EXPECT_EQ(family, nullptr) << c.asked;
            // An unlisted family answers 0, the same code as a listed family of another script, so
            // the code alone does not tell whether a family exists.
            EXPECT_EQ(list.GetLanguageCode(c.asked), 0) << c.asked;
        } else {
            ASSERT_NE(family, nullptr) << c.asked;
            EXPECT_EQ(family->name, c.found);
        }
    }
    EXPECT_EQ(list.GetLanguageCode("dejavu sans"), 1);
}

TEST(SystemFontList, AFaceJoinsEveryFamilyItNamesAndFamiliesHoldTheirBestFacesFirst) {
    // Listed in a scrambled order, with the condensed face also carrying a family name of its own.
    const std::vector<InstalledFace> faces = {
        {{"Test Sans"}, "/f/bold.ttf", 0, kFontStyleBold, 700, 100, {"en"}},
        {{"Test Sans", "Test Sans Condensed"}, "/f/cond.ttf", 0, 0, 400, 75, {"en", "fr"}},
        {{"Test Sans"}, "/f/light.ttf", 0, 0, 200, 100, {"en"}},
        {{"Test Sans"}, "/f/italic.ttf", 0, kFontStyleItalic, 400, 100, {"en"}},
        {{"Test Sans"}, "/f/regular.ttf", 0, 0, 400, 100, {"de", "en"}},
        {{"Test Sans"}, "/f/regular.ttf", 0, 0, 400, 100, {"de", "en"}},      // the same face seen twice
        {{"test sans"}, "/f/black.ttf", 0, kFontStyleBold, 900, 100, {"en"}}, // another spelling of the name
        {{"alpha"}, "/f/collection.ttc", 2, 0, 400, 100, {"ja", "en"}},
        {{""}, "/f/nameless.ttf", 0, 0, 400, 100, {"en"}},
        {{"No Path"}, "", 0, 0, 400, 100, {"en"}},
    };
    const CSystemFontList list(faces, "TEST SANS");

    // Sorted ignoring case, since in plain byte order "Test Sans" would come before "alpha". The
    // face spelled "test sans" joins the family under the spelling met first. The faces with an
    // empty family name or an empty path add no family.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "Test Sans", "Test Sans Condensed"}));
    const FontFamilyEntry* sans = list.FindFamily("Test Sans");
    ASSERT_NE(sans, nullptr);
    // Style bits decide first: regular, then bold, then italic. Within equal bits width counts
    // before weight, so the light face (width 100, weight 200) precedes the condensed one (width
    // 75, weight 400). Among the bold faces 700 is nearer to normal than 900. The regular face
    // given twice is held once.
    EXPECT_EQ(Paths(*sans), (std::vector<std::string>{"/f/regular.ttf", "/f/light.ttf", "/f/cond.ttf", "/f/bold.ttf",
                                                      "/f/black.ttf", "/f/italic.ttf"}));
    // The union over the family's faces: "fr" comes from the condensed face alone and "de" from
    // the regular one.
    EXPECT_EQ(sans->languages, (std::vector<std::string>{"de", "en", "fr"}));
    EXPECT_EQ(Paths(*list.FindFamily("Test Sans Condensed")), std::vector<std::string>{"/f/cond.ttf"});
    const FontFamilyEntry* alpha = list.FindFamily("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->styles[0].faceIndex, 2);
    // Japanese decides the class although the face covers English as well.
    EXPECT_EQ(alpha->charsetClass, 2);
    // The name is kept in the list's spelling, not as it was asked for.
    EXPECT_EQ(list.GetDefaultFont(), "Test Sans");

    // A default family that is not listed is dropped rather than stored as a name that leads
    // nowhere.
    EXPECT_EQ(CSystemFontList(faces, "Missing Family").GetDefaultFont(), "");
}

TEST(SystemFontList, LongFamilyNamesAreHeldAsTheFontNameFieldHoldsThem) {
    // 30 ASCII bytes and a two-byte character: the cut falls before the character, not inside it.
    const std::string longName = "Quite Long Family Name For Tes\xC3\xA9t Purposes";
    const CSystemFontList list({{{longName}, "/f/long.ttf", 0, 0, 400, 100, {"en"}}}, "");
    // The count is asserted first because the next line reads element 0.
    ASSERT_EQ(list.GetFamilies().size(), 1u);
    EXPECT_EQ(list.GetFamilies()[0].name, "Quite Long Family Name For Tes");
    // A run stores the cut name, the toolkit's font list gives the full one: both find the family.
    EXPECT_NE(list.FindFamily(longName), nullptr);
    EXPECT_NE(list.FindFamily("quite long family name for tes"), nullptr);
}

TEST(SystemFontList, LanguageCodeComesFromTheLanguagesCovered) {
    struct Case {
        std::vector<std::string> languages;
        uint8_t code;
    };
    // Latin is the answer only when no East Asian language is covered, since those fonts list "en"
    // as well. Japanese wins over Korean and Chinese when several are present, and "zh-hk" counts
    // as Traditional Chinese like "zh-tw". Arabic and Persian, or no language, give 0.
    const Case cases[] = {
        {{"de", "en", "fr"}, 1},    {{"en", "ja"}, 2},    {{"en", "ko"}, 3},
        {{"en", "zh-cn"}, 4},       {{"en", "zh-tw"}, 5}, {{"zh-hk"}, 5},
        {{"ja", "ko", "zh-cn"}, 2}, {{"ar", "fa"}, 0},    {{}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSystemFontList::CharsetClassFromLanguages(c.languages), c.code)
            << testing::PrintToString(c.languages);
    }
}

} // namespace
