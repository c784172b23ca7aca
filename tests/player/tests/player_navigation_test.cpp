// The pages a movie asks the browser to open are recorded, in order, with their target window and method,
// and none is opened: the movie plays on after each.
#include "tests/player/player_harness.h"

#include "swf_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace swf_bytes;
using quarnel::player::Navigation;
using quarnel::player::Play;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;
using ::testing::ElementsAre;

// getURL with the URL and target on the stack; the method sends the movie's variables (1 GET, 2 POST).
Bytes GetUrl2(const std::string& url, const std::string& target, std::uint8_t method) {
    return Concat({PushString(url), PushString(target), Record(0x9A, {method})});
}

Bytes SetString(const std::string& name, const std::string& value) {
    return Concat({PushString(name), PushString(value), SetVariable()});
}

class PlayerNavigation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quarnel-navigation-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
};

TEST_F(PlayerNavigation, EveryPageAskedForIsRecordedInOrderAndTheMoviePlaysOn) {
    // The player opens these pages by three different ways (the page's location for no target, a new window
    // for a named one, a form for the variables): all of them land in one list, in the movie's order.
    const Bytes first = Concat({
        GetUrl("http://a.example/none", ""),
        GetUrl("http://a.example/self", "_self"),
        GetUrl("http://a.example/blank?q=1", "_blank"),
        GetUrl("http://a.example/top", "_top"),
        GetUrl("http://a.example/parent", "_parent"),
        GetUrl("http://a.example/frame", "side"),
        TraceText("frame 1"),
    });
    const Bytes second = Concat({
        SetString("v", "1 2&3"),
        GetUrl2("http://a.example/get?old=0", "_blank", 1),
        GetUrl2("http://a.example/post", "", 2),
        GetUrl("page.html", ""),
        TraceText("frame 2"),
    });
    PlayRequest request;
    request.swf = m_dir / "navigate.swf";
    Write(request.swf, Movie(6, 100, 100, 12, 3,
                             {DoAction(first), ShowFrame(), DoAction(second), ShowFrame(),
                              DoAction(TraceText("frame 3")), ShowFrame()}));
    request.frames = 3;
    request.screenshot = false;
    const PlayResult result = Play(request);

    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_THAT(result.traces, ElementsAre("frame 1", "frame 2", "frame 3"));
    ASSERT_EQ(result.navigations.size(), 9u);
    const Navigation expected[] = {
        {"http://a.example/none", "", "GET"},
        {"http://a.example/self", "_self", "GET"},
        {"http://a.example/blank?q=1", "_blank", "GET"},
        {"http://a.example/top", "_top", "GET"},
        {"http://a.example/parent", "_parent", "GET"},
        {"http://a.example/frame", "side", "GET"},
    };
    for (size_t n = 0; n < std::size(expected); ++n)
        EXPECT_EQ(result.navigations[n], expected[n]) << n;
    // A GET with the variables: they join the URL's own in the query, as a browser sends a form.
    const Navigation& get = result.navigations[6];
    EXPECT_EQ(get.target, "_blank");
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.url.rfind("http://a.example/get?old=0&", 0), 0u) << get.url;
    EXPECT_NE(get.url.find("&v=1+2%263"), std::string::npos) << get.url;
    EXPECT_EQ(result.navigations[7], (Navigation{"http://a.example/post", "", "POST"}));
    // A relative URL is resolved against the movie's page.
    const Navigation& relative = result.navigations[8];
    EXPECT_EQ(relative.target, "");
    EXPECT_TRUE(relative.url.starts_with("http://127.0.0.1:")) << relative.url;
    EXPECT_TRUE(relative.url.ends_with("/page.html")) << relative.url;
}

} // namespace
