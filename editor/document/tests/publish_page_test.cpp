// The published page and the names Publish and Export choose.
#include "editor/document/publish_page.h"

#include "platform/file_io.h"
#include "platform/settings.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Checks the text and files of publishing: the HTML page made for a movie, the script holding a
// local copy of the movie, the copying of the player's files, and the names derived from a
// project, a chosen file or a title. The page and name tests compare returned strings, one against
// a golden file under this folder and the others by searching for fragments. The tests that touch
// the disk work in a temporary folder of their own, so none depends on another having run.
const std::filesystem::path kData = std::filesystem::path(QUARNEL_SOURCE_DIR) / "editor/document/tests/data";

TEST(PublishPage, TheIntroPageMatchesItsGoldenFileByteForByte) {
    // Red 0x99 in the low byte, then green 0x66 and blue 0x33.
    const std::string page = WriteHtmlPage("/home/ann/intro.swf", 550, 400, 0x336699,
                                           {"https://download.example.org", "https://www.example.org"});
    EXPECT_EQ(page, quarnel::ReadWholeFile(kData / "publish_intro.html"));
    // The page ends with its last tag and no line break, so a golden file saved with a final
    // newline would fail the comparison above.
    EXPECT_EQ(page.back(), '>');
}

TEST(PublishPage, NamesAreEscapedAndServersComeFromTheSettings) {
    TempFolderForTest root;
    // Settings are looked up in the empty temporary folder from here on; without this the default
    // below would depend on the user's own configuration, and the write would change it.
    ScopedEnv config("XDG_CONFIG_HOME", root.Path().string());
    const PublishServers defaults = ReadPublishServers();
    EXPECT_EQ(defaults.download, "https://ruffle.rs");
    ASSERT_TRUE(quarnel::Settings().WriteProfileString("Links", "Player Download Server", "http://mirror.test"));
    // One name exercises two encodings: HTML escaping where it is text or an id, percent-encoding
    // where it is an address. The last argument is the address of the player's folder, which is
    // only HTML-escaped.
    const std::string page = WriteHtmlPage("/tmp/a\"b<c>&d.swf", 10, 20, 0, ReadPublishServers(), "/p\"q");
    EXPECT_NE(page.find("codebase=\"http://mirror.test/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0\""),
              std::string::npos);
    EXPECT_NE(page.find("<title>a&quot;b&lt;c&gt;&amp;d</title>"), std::string::npos);
    EXPECT_NE(page.find("id=\"a&quot;b&lt;c&gt;&amp;d.swf\""), std::string::npos);
    EXPECT_NE(page.find("name=\"a&quot;b&lt;c&gt;&amp;d\""), std::string::npos);
    // The movie's address is the file's name, encoded.
    EXPECT_NE(page.find("value=\"a%22b%3Cc%3E%26d.swf\""), std::string::npos);
    EXPECT_NE(page.find("src=\"a%22b%3Cc%3E%26d.swf\""), std::string::npos);
    EXPECT_NE(page.find("<script src=\"/p&quot;q/ruffle.js\"></script>"), std::string::npos);
    // A bare quote from either name would end its attribute early, so the raw forms must appear
    // nowhere in the page.
    EXPECT_EQ(page.find("a\"b"), std::string::npos);
    EXPECT_EQ(page.find("p\"q"), std::string::npos);
    // Colour 0 must still be written with all six digits.
    EXPECT_NE(page.find("bgcolor=\"#000000\""), std::string::npos);
}

TEST(PublishPage, TheMoviesAddressIsItsFileNameNeverAFragmentQueryOrScheme) {
    struct Case {
        std::string swf, address;
    };
    // Unencoded, '#' would start a fragment, '?' a query, and "javascript:" would be read as a
    // scheme. '%' is itself encoded, so "100%" becomes "100%25". The last name is UTF-8, encoded
    // byte by byte: é is C3 A9 and gives "%C3%A9".
    const Case cases[] = {
        {"/w/intro.swf", "intro.swf"},
        {"/w/my movie.swf", "my%20movie.swf"},
        {"/w/a#b.swf", "a%23b.swf"},
        {"/w/what?.swf", "what%3F.swf"},
        {"/w/javascript:x.swf", "javascript%3Ax.swf"},
        {"/w/100%.swf", "100%25.swf"},
        {"/w/\xC3\xA9t\xC3\xA9.swf", "%C3%A9t%C3%A9.swf"},
    };
    for (const Case& c : cases) {
        const std::string page = WriteHtmlPage(c.swf, 1, 1, 0, {"a", "b"});
        // The address stands in two places, the param and the embed, and both must carry the same
        // encoding.
        EXPECT_NE(page.find("<param name=\"movie\" value=\"" + c.address + "\" />"), std::string::npos) << c.swf;
        EXPECT_NE(page.find("<embed src=\"" + c.address + "\" "), std::string::npos) << c.swf;
    }
}

TEST(PublishPage, TheLocalCopyOfAFileIsItsBytesInBase64) {
    struct Case {
        std::string bytes, base64;
    };
    // The lengths 0 to 4 cover each padding. "F" is 0x46, whose bits 010001 and 10 filled up to
    // 100000 are 17 and 32, "Rg", then "==". FB EF BE is four times 111110, or 62, which fixes '+'
    // for that value, and FF FF FF fixes '/' for 63. The zero byte needs the explicit length 4, or
    // the string would end before it.
    const Case cases[] = {
        {"", ""},
        {"F", "Rg=="},
        {"FW", "Rlc="},
        {"FWS", "RldT"},
        {std::string("\0\xFF\x80\x7F", 4), "AP+Afw=="},
        {std::string("\xFB\xEF\xBE", 3), "++++"},
        {std::string("\xFF\xFF\xFF", 3), "////"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalCopyScript(c.bytes), "QuarnelLocalFile(\"" + c.base64 + "\");\n") << c.base64;

    TempFolderForTest root;
    const std::filesystem::path movie = root.Path() / "a b.swf";
    quarnel::WriteFileAtomically(movie, "FWS");
    WriteLocalCopy(movie);
    // The script's name is the movie's whole name with ".js" added, not put in place of ".swf".
    EXPECT_EQ(quarnel::ReadWholeFile(root.Path() / "a b.swf.js"), "QuarnelLocalFile(\"RldT\");\n");
    EXPECT_THROW(WriteLocalCopy(root.Path() / "missing.swf"), quarnel::FileError);
}

TEST(PublishPage, ThePlayersFilesAreCopiedAndACopyUpToDateIsKept) {
    namespace fs = std::filesystem;
    TempFolderForTest root;
    const fs::path program = root.Path() / "Ruffle";
    // The subfolder is there to show that only the files directly in the program's folder are
    // copied.
    fs::create_directories(program / "sub");
    quarnel::WriteFileAtomically(program / "ruffle.js", "player");
    quarnel::WriteFileAtomically(program / "core.wasm", "module");
    const fs::path site = root.Path() / "site" / "ruffle";
    // Neither "site" nor "ruffle" exists yet, so the copy has to create the whole path.
    CopyPlayerFiles(program, site);
    EXPECT_EQ(quarnel::ReadWholeFile(site / "ruffle.js"), "player");
    EXPECT_EQ(quarnel::ReadWholeFile(site / "core.wasm"), "module");
    EXPECT_FALSE(fs::exists(site / "sub"));

    // A copy of the program's size and time stays; one that differs in either is made again.
    quarnel::WriteFileAtomically(site / "ruffle.js", "PLAYER");
    // "PLAYER" is as long as "player" and now has its time too, so it counts as up to date and
    // survives although its bytes differ.
    fs::last_write_time(site / "ruffle.js", fs::last_write_time(program / "ruffle.js"));
    // Also the same length as the program's file, but its time is left as written, so the time
    // alone must cause the new copy.
    quarnel::WriteFileAtomically(site / "core.wasm", "MODULE");
    quarnel::WriteFileAtomically(site / "own.txt", "the site's");
    CopyPlayerFiles(program, site);
    EXPECT_EQ(quarnel::ReadWholeFile(site / "ruffle.js"), "PLAYER");
    EXPECT_EQ(quarnel::ReadWholeFile(site / "core.wasm"), "module");
    EXPECT_EQ(quarnel::ReadWholeFile(site / "own.txt"), "the site's");
    // Eight bytes against six: the size alone is enough to have it copied again.
    quarnel::WriteFileAtomically(program / "ruffle.js", "player 2");
    CopyPlayerFiles(program, site);
    EXPECT_EQ(quarnel::ReadWholeFile(site / "ruffle.js"), "player 2");

    EXPECT_THROW(CopyPlayerFiles(root.Path() / "none", root.Path() / "out"), fs::filesystem_error);
}

TEST(PublishNames, AProjectPublishesBesideItselfAChoiceGetsHtmlAndSwf) {
    std::string swf, html;
    GetPublishFileNamesOfProject("/w/intro.qnp", swf, html);
    EXPECT_EQ(swf, "/w/intro.swf");
    EXPECT_EQ(html, "/w/intro.html");
    struct Case {
        std::string chosen, swf, html;
    };
    // An ending of .htm or .html in either case is kept as chosen, while another ending is
    // replaced. A dot in a folder's name is no extension: "/w.d/page" gains ".html" and keeps
    // "/w.d".
    const Case cases[] = {
        {"/w/page.txt", "/w/page.swf", "/w/page.html"},
        {"/w/page.HTM", "/w/page.swf", "/w/page.HTM"},
        {"/w/page.html", "/w/page.swf", "/w/page.html"},
        {"/w/page", "/w/page.swf", "/w/page.html"},
        {"/w.d/page", "/w.d/page.swf", "/w.d/page.html"},
    };
    for (const Case& c : cases) {
        GetPublishFileNamesOfChoice(c.chosen, swf, html);
        EXPECT_EQ(html, c.html) << c.chosen;
        EXPECT_EQ(swf, c.swf) << c.chosen;
    }
}

TEST(PublishNames, ExportOffersTheTitleLessItsProjectExtension) {
    // The extension goes only when the second argument is true, only in lower case, and only if a
    // name is left: ".qnp" stays whole.
    EXPECT_EQ(ExportDefaultName("intro.qnp", true), "intro");
    EXPECT_EQ(ExportDefaultName("intro.qnp", false), "intro.qnp");
    EXPECT_EQ(ExportDefaultName("Untitled1", false), "Untitled1");
    EXPECT_EQ(ExportDefaultName(".qnp", true), ".qnp");
    EXPECT_EQ(ExportDefaultName("a.QNP", true), "a.QNP");
    // A projector is a program of the system, without an extension.
    EXPECT_EQ(ProjectorNameOfMovie("/w/intro.swf"), "intro");
    EXPECT_EQ(ProjectorNameOfMovie("/w.d/intro"), "intro");
    // Only the last extension is dropped, so inner dots stay in the name.
    EXPECT_EQ(ProjectorNameOfMovie("/w/a.b.swf"), "a.b");
}

} // namespace
