// What the player view's scheme serves and what its page reports.
#include "editor/library/player_page.h"

#include <gtest/gtest.h>

namespace {

using namespace player_page;
using Kind = Request::Kind;

TEST(PlayerPage, AddressesNameOnlyThePlayersFilesTheViewsPageAndItsCurrentMoviesFolder) {
    struct Case {
        std::string uri;
        bool served;
        Kind kind;
        int view, load;
        std::string file;
    };
    const Case cases[] = {
        {"qpreview://local/ruffle/ruffle.js", true, Kind::PlayerFile, 0, 0, "ruffle.js"},
        {"qpreview://local/ruffle/core.ruffle.1.js?x=1", true, Kind::PlayerFile, 0, 0, "core.ruffle.1.js"},
        {"qpreview://local/v12/index.html", true, Kind::Page, 12, 0, ""},
        {"qpreview://local/v3/m7/~intro.swf", true, Kind::MovieFile, 3, 7, "~intro.swf"},
        {"qpreview://local/v3/m7/red%20movie.swf", true, Kind::MovieFile, 3, 7, "red movie.swf"},
        // Nothing outside the folders it serves.
        {"qpreview://local/v3/m7/..", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/%2E%2E/secret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/sub%2Fsecret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/sub/secret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/ruffle/../index.html", false, Kind::PlayerFile, 0, 0, ""},
        {"qpreview://local/ruffle/", false, Kind::PlayerFile, 0, 0, ""},
        {"qpreview://other/ruffle/ruffle.js", false, Kind::PlayerFile, 0, 0, ""},
        {"file:///etc/passwd", false, Kind::PlayerFile, 0, 0, ""},
        {"qpreview://local/vx/index.html", false, Kind::Page, 0, 0, ""},
        {"qpreview://local/v1/m/a.swf", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v1/m1/a%2", false, Kind::MovieFile, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const auto request = ParseRequest(c.uri);
        ASSERT_EQ(request.has_value(), c.served);
        if (!c.served)
            continue;
        EXPECT_EQ(request->kind, c.kind);
        EXPECT_EQ(request->view, c.view);
        EXPECT_EQ(request->load, c.load);
        EXPECT_EQ(request->file, c.file);
    }
}

TEST(PlayerPage, AMoviesAddressReadsBackAsItsFile) {
    for (const std::string name : {"~preview0.swf", "a b&c#d?.swf", "ÿ名.swf", "100%.swf"}) {
        const auto request = ParseRequest(MovieAddress(4, 2, name));
        ASSERT_TRUE(request) << name;
        EXPECT_EQ(request->kind, Kind::MovieFile);
        EXPECT_EQ(request->view, 4);
        EXPECT_EQ(request->load, 2);
        EXPECT_EQ(request->file, name);
    }
    EXPECT_EQ(ParseRequest(PageAddress(9))->kind, Kind::Page);
}

TEST(PlayerPage, MessagesSplitIntoDecodedFields) {
    EXPECT_EQ(DecodeMessage("ready"), std::vector<std::string>{"ready"});
    EXPECT_EQ(DecodeMessage("fscommand allowscale false"),
              (std::vector<std::string>{"fscommand", "allowscale", "false"}));
    EXPECT_EQ(DecodeMessage("fscommand trace "), (std::vector<std::string>{"fscommand", "trace", ""}));
    EXPECT_EQ(DecodeMessage("trace a%20b%25%0Ac"), (std::vector<std::string>{"trace", "a b%\nc"}));
    EXPECT_TRUE(DecodeMessage("").empty());
    EXPECT_TRUE(DecodeMessage("trace %G1").empty());
    EXPECT_TRUE(DecodeMessage("trace %4").empty());
}

TEST(PlayerPage, TextsInScriptsStayTexts) {
    EXPECT_EQ(QuoteForScript("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(QuoteForScript("</script>\n"), "\"\\u003c/script\\u003e\\u000a\"");
    EXPECT_EQ(LoadScript("qpreview://local/v1/m1/a.swf", 0x336699, true),
              "quarnel.load(\"qpreview://local/v1/m1/a.swf\", \"#336699\");");
    EXPECT_EQ(LoadScript("x", 0, false), "quarnel.load(\"x\", null);");
}

} // namespace
