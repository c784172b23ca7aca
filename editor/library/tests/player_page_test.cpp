// What the player view's scheme serves and what its page reports.
#include "editor/library/player_page.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

using namespace player_page;
using Kind = Request::Kind;

// The first path segment picks the kind: "ruffle" gives a player file, "v" with a number a view.
// Under a view, "index.html" is its page and "m" with a number its movie folder, so
// "v3/m7/red%20movie.swf" reads as view 3, load 7, file "red movie.swf". Dot segments are refused
// after decoding as well, which is why "%2E%2E" fares no better than "..".
TEST(PlayerPage, AddressesNameOnlyThePlayersFilesTheViewsPageAndItsCurrentMoviesFolder) {
    struct Case {
        std::string uri;
        // When this is false the fields after it are not compared; the address must simply give no
        // request.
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
        // The movie's folder holds further folders.
        {"qpreview://local/v3/m7/sub%2Fphoto.jpg", true, Kind::MovieFile, 3, 7, "sub/photo.jpg"},
        {"qpreview://local/v3/m7/sub/deeper/photo.jpg", true, Kind::MovieFile, 3, 7, "sub/deeper/photo.jpg"},
        // Nothing outside the folders it serves.
        {"qpreview://local/v3/m7/..", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/%2E%2E/secret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/sub/../../secret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/sub//secret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/sub/./secret", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/m7/", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/v3/secret.jpg", false, Kind::MovieFile, 0, 0, ""},
        {"qpreview://local/ruffle/sub/ruffle.js", false, Kind::PlayerFile, 0, 0, ""},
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
        // Fatal on a mismatch, because the lines below dereference the request.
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
    // Names with characters that mean something in an address. In "100%.swf" the percent sign must
    // itself be escaped, or "%.s" would be read as a broken escape and the address refused.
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

// A movie is served the regular files inside its folder, by their real paths: links are followed only as far
// as they stay inside.
TEST(PlayerPage, AMovieIsServedOnlyTheRegularFilesInsideItsFolder) {
    namespace fs = std::filesystem;
    TempFolderForTest root;
    const fs::path folder = root.Path() / "movie";
    fs::create_directories(folder / "photos");
    fs::create_directories(root.Path() / "elsewhere");
    // The content does not matter: the checks compare paths and read no file.
    const auto write = [](const fs::path& file) { std::ofstream(file) << "x"; };
    write(folder / "photo.jpg");
    write(folder / "photos" / "one.jpg");
    write(root.Path() / "secret.txt");
    write(root.Path() / "elsewhere" / "two.jpg");
    fs::create_symlink("photo.jpg", folder / "inside.jpg");
    // The target is resolved from the link's own folder, so it reaches the existing secret.txt.
    // The refusal below therefore comes from where the file lies, not from its being missing.
    fs::create_symlink("../secret.txt", folder / "outside.txt");
    // A linked folder: "away/two.jpg" holds no "..", so only resolving the link shows that it
    // leads out.
    fs::create_symlink(root.Path() / "elsewhere", folder / "away");
    // Here the movie's folder is itself reached through a link, which is allowed; the file is
    // still reported under the real folder.
    fs::create_symlink(folder, root.Path() / "linked movie");
    // A named pipe exists inside the folder but is no regular file; opening one to read can block
    // until a writer comes.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

    struct Case {
        fs::path folder;
        std::string relative;
        std::optional<fs::path> served;
    };
    // Expected paths start from the resolved folder, since the temporary folder may itself lie
    // behind a link.
    const fs::path real = fs::canonical(folder);
    const Case cases[] = {
        {folder, "photo.jpg", real / "photo.jpg"},
        {folder, "photos/one.jpg", real / "photos" / "one.jpg"},
        {folder, "inside.jpg", real / "photo.jpg"},
        {root.Path() / "linked movie", "photo.jpg", real / "photo.jpg"},
        {folder, "outside.txt", std::nullopt},
        {folder, "away/two.jpg", std::nullopt},
        {folder, "../secret.txt", std::nullopt},
        {folder, "photos", std::nullopt},
        {folder, "pipe", std::nullopt},
        {folder, "missing.jpg", std::nullopt},
        {folder, "", std::nullopt},
        {root.Path() / "no folder", "photo.jpg", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovieFolderFile(c.folder, c.relative), c.served) << c.folder << " " << c.relative;
}

// Fields are split at spaces first and decoded afterwards, so the "%20" in "a%20b" becomes a space
// within one field instead of starting another.
TEST(PlayerPage, MessagesSplitIntoDecodedFields) {
    EXPECT_EQ(DecodeMessage("ready"), std::vector<std::string>{"ready"});
    EXPECT_EQ(DecodeMessage("fscommand allowscale false"),
              (std::vector<std::string>{"fscommand", "allowscale", "false"}));
    // A trailing space still yields a third, empty field, so a command without arguments keeps its
    // shape.
    EXPECT_EQ(DecodeMessage("fscommand trace "), (std::vector<std::string>{"fscommand", "trace", ""}));
    EXPECT_EQ(DecodeMessage("trace a%20b%25%0Ac"), (std::vector<std::string>{"trace", "a b%\nc"}));
    EXPECT_TRUE(DecodeMessage("").empty());
    // One bad escape, whether not hexadecimal or cut short, empties the whole message and not just
    // its own field.
    EXPECT_TRUE(DecodeMessage("trace %G1").empty());
    EXPECT_TRUE(DecodeMessage("trace %4").empty());
}

TEST(PlayerPage, TextsInScriptsStayTexts) {
    EXPECT_EQ(QuoteForScript("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(QuoteForScript("</script>\n"), "\"\\u003c/script\\u003e\\u000a\"");
    EXPECT_EQ(LoadScript("qpreview://local/v1/m1/a.swf", 0x336699, true),
              "quarnel.load(\"qpreview://local/v1/m1/a.swf\", \"#336699\");");
    // With the last argument false the colour is passed as null, not as "#000000", so a colour
    // value of 0 is not mistaken for black.
    EXPECT_EQ(LoadScript("x", 0, false), "quarnel.load(\"x\", null);");
}

} // namespace
