// The published page and the names Publish and Export choose.
#include "editor/document/publish_page.h"

#include "platform/file_io.h"
#include "platform/settings.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kData = std::filesystem::path(QUARNEL_SOURCE_DIR) / "editor/document/tests/data";

TEST(PublishPage, TheIntroPageMatchesItsGoldenFileByteForByte) {
    // Red 0x99 in the low byte, then green 0x66 and blue 0x33.
    const std::string page = WriteHtmlPage("/home/ann/intro.swf", 550, 400, 0x336699,
                                           {"https://download.example.org", "https://www.example.org"});
    EXPECT_EQ(page, quarnel::ReadWholeFile(kData / "publish_intro.html"));
    EXPECT_EQ(page.back(), '>');
}

TEST(PublishPage, NamesAreEscapedAndServersComeFromTheSettings) {
    TempFolderForTest root;
    ScopedEnv config("XDG_CONFIG_HOME", root.Path().string());
    const PublishServers defaults = ReadPublishServers();
    EXPECT_EQ(defaults.download, "https://ruffle.rs");
    ASSERT_TRUE(quarnel::Settings().WriteProfileString("Links", "Player Download Server", "http://mirror.test"));
    const std::string page = WriteHtmlPage("/tmp/a\"b<c>&d.swf", 10, 20, 0, ReadPublishServers());
    EXPECT_NE(page.find("codebase=\"http://mirror.test/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0\""),
              std::string::npos);
    EXPECT_NE(page.find("<title>a&quot;b&lt;c&gt;&amp;d</title>"), std::string::npos);
    EXPECT_NE(page.find("value=\"a&quot;b&lt;c&gt;&amp;d.swf\""), std::string::npos);
    EXPECT_EQ(page.find("a\"b"), std::string::npos);
    EXPECT_NE(page.find("bgcolor=\"#000000\""), std::string::npos);
}

TEST(PublishNames, AProjectPublishesBesideItselfAChoiceGetsHtmlAndSwf) {
    std::string swf, html;
    GetPublishFileNamesOfProject("/w/intro.qnp", swf, html);
    EXPECT_EQ(swf, "/w/intro.swf");
    EXPECT_EQ(html, "/w/intro.html");
    struct Case {
        std::string chosen, swf, html;
    };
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
    EXPECT_EQ(ExportDefaultName("intro.qnp", true), "intro");
    EXPECT_EQ(ExportDefaultName("intro.qnp", false), "intro.qnp");
    EXPECT_EQ(ExportDefaultName("Untitled1", false), "Untitled1");
    EXPECT_EQ(ExportDefaultName(".qnp", true), ".qnp");
    EXPECT_EQ(ExportDefaultName("a.QNP", true), "a.QNP");
}

} // namespace
