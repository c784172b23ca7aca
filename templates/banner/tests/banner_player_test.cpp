// Banners of every shipped style, answered as the wizard answers them (new texts, a size, a background
// position, a URL and target), built, written by the movie builder and played in the real player: the
// stage has the chosen size, each new text shows where the model laid it out, and a click on the
// background asks the browser for the URL in the target window. The editor does not merge banners (their
// template type keeps its scene), so they play as built.
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_pages.h"

#include "editor/document/builder/movie_builder.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quarnel::player::Color;
using quarnel::player::Navigation;
using quarnel::player::PointerEvent;

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    void Take(double x, double y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool Empty() const { return right < left; }
};

// One text of a style as its generator drew it: the clip's point in template pixels, the box centred on
// it, the colour, and whether its lines are centred in the box (the new text too).
struct StyleText {
    double x, y;
    int w, h;
    Color colour;
    bool centred = false;
};

struct StyleCase {
    int id;
    const char* name;
    int templateW, templateH;
    int width, height;    // the size chosen
    const char* position; // the background's
    std::vector<std::string> texts;
    std::vector<StyleText> drawn;
    double clickX, clickY; // template pixels on the background only
    Color background;      // the picture's colour there
    std::string url, target;
    std::string expectedUrl; // as the browser resolves it
};

const StyleCase kStyles[] = {
    {1, "Sunrise", 468, 60, 702, 90, "Stretch", {"Big Deals"}, {{270, 30, 340, 34, {255, 224, 64}}}, 455, 20,
     {48, 112, 192}, "http://www.example.com/spring?from=banner", "_blank",
     "http://www.example.com/spring?from=banner"},
    {2, "Ribbon", 468, 60, 728, 90, "Center", {"Autumn", "Warm coats, low prices", "Go"},
     {{130, 22, 220, 26, {255, 255, 255}}, {130, 43, 220, 16, {255, 230, 160}}, {390, 30, 90, 20, {60, 20, 10}, true}},
     290, 30, {128, 16, 32}, "http://shop.example/?q=\"new\"&a=1", "_self", "http://shop.example/?q=%22new%22&a=1"},
    {4, "Panel", 300, 250, 360, 300, "Tiled", {"Lake Days", "Only this week"},
     {{150, 95, 250, 32, {255, 255, 255}}, {150, 150, 250, 22, {255, 240, 120}}}, 150, 40, {64, 136, 72},
     "http://travel.example/weekend", "_top", "http://travel.example/weekend"},
};

// Leaves the editor's current movie as the test found it.
struct CurrentMovieScope {
    CMovieModel* saved = GetEditorState().GetMovie();
    ~CurrentMovieScope() { GetEditorState().SetMovie(saved); }
};

// The ink of the model's text i (its glyph outlines), in stage pixels, for a text placed centred on the
// template point and scaled with the banner. The model lays a line out from the box's left; a centred one
// the player moves by half of what the line leaves of the box, less its left gutter of 3 pixels.
Box ModelInk(const CMovieModel& movie, size_t i, const StyleText& drawn, double sx, double sy) {
    Box box;
    const CTextElement& text = *movie.m_texts.at(i);
    double shift = 0;
    if (drawn.centred && !text.m_runs.empty()) {
        const double width = text.m_runs.back()->m_x + text.m_runs.back()->m_advance - text.m_runs.front()->m_x;
        shift = (drawn.w - width) / 2 - 3;
    }
    for (const auto& run : text.m_runs)
        for (const CPoint2D& p : run->m_pathPoints)
            box.Take((drawn.x - drawn.w / 2.0 + shift + run->m_x + p.x) * sx,
                     (drawn.y - drawn.h / 2.0 + run->m_y + p.y) * sy);
    return box;
}

bool Near(Color c, Color want, int tolerance = 60) {
    return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
           std::abs(c.b - want.b) < tolerance;
}

// The pixels of about the colour inside a region of the screenshot, as a box of pixel edges.
Box InkInPlayer(const quarnel::player::Image& image, const Box& region, Color want) {
    Box box;
    for (int y = std::max(int(region.top), 0); y < std::min(int(region.bottom), image.height); ++y)
        for (int x = std::max(int(region.left), 0); x < std::min(int(region.right), image.width); ++x)
            if (Near(image.At(x, y), want)) {
                box.Take(x, y);
                box.Take(x + 1, y + 1);
            }
    return box;
}

TEST(BannerInThePlayer, EveryStyleShowsItsNewTextsAtTheChosenSizeAndItsBackgroundOpensTheLink) {
    TempFolderForTest root;
    std::vector<quarnel::player::PlayRequest> requests;
    std::vector<std::vector<Box>> modelInk;
    for (const StyleCase& style : kStyles) {
        SCOPED_TRACE(style.name);
        CurrentMovieScope scope;
        quarnel::RecordingMessageSink messages;
        std::unique_ptr<CMovieModel> movie;
        {
            CBannerBuilder builder;
            ASSERT_EQ(builder.LoadTemplate(style.id, fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Banner"), 1);
            BannerSettings& settings = builder.m_settings;
            settings.urlFilePath = root.Path() / "BannerURL.xml";
            ASSERT_EQ(TextPageCount(settings.textCount), int(style.texts.size()));
            // The pages' answers, as Finish copies them back.
            BannerBackgroundPage background;
            background.Start(settings.backgroundFileName, settings.backgroundPath, settings.width, settings.height);
            ASSERT_TRUE(background.Next("back.jpg", std::to_string(style.width), std::to_string(style.height)));
            background.position = style.position;
            std::array<BannerTextPage, 3> pages;
            for (size_t k = 0; k < style.texts.size(); ++k) {
                pages[k].limit = settings.textLimits[k];
                std::string edit = style.texts[k];
                ASSERT_TRUE(pages[k].Next(edit)) << style.texts[k];
            }
            BannerLinkPage link;
            link.urlFilePath = settings.urlFilePath.string();
            link.Start();
            link.Finish(style.url, style.target);
            ApplyWizardResult(settings, background, {&pages[0], &pages[1], &pages[2]}, int(style.texts.size()), link);
            ASSERT_EQ(builder.BuildMovie(), 1);
            movie = builder.TakeCreatedMovie();
        }
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        const double sx = double(style.width) / style.templateW, sy = double(style.height) / style.templateH;
        std::vector<Box> ink;
        for (size_t k = 0; k < style.drawn.size(); ++k)
            ink.push_back(ModelInk(*movie, k, style.drawn[k], sx, sy));
        modelInk.push_back(ink);

        const fs::path swf = root.Path() / (std::string(style.name) + ".swf");
        CMovieBuilder builder(movie.get());
        ASSERT_TRUE(builder.BuildMovie());
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
        quarnel::player::PlayRequest play;
        play.swf = swf;
        play.frames = 4;
        PointerEvent click;
        click.kind = PointerEvent::Kind::Click;
        click.x = style.clickX * sx;
        click.y = style.clickY * sy;
        click.frame = 2;
        play.events = {click};
        requests.push_back(play);
    }
    const auto results = quarnel::player::PlayAll(requests, 3);
    ASSERT_EQ(results.size(), std::size(kStyles));
    for (size_t n = 0; n < results.size(); ++n) {
        const StyleCase& style = kStyles[n];
        SCOPED_TRACE(style.name);
        const auto& result = results[n];
        ASSERT_TRUE(result.Played()) << result.error;
        EXPECT_EQ(result.stageWidth, style.width);
        EXPECT_EQ(result.stageHeight, style.height);
        ASSERT_EQ(result.screenshot.width, style.width);
        for (size_t k = 0; k < style.drawn.size(); ++k) {
            SCOPED_TRACE("text " + std::to_string(k + 1));
            const Box& want = modelInk[n][k];
            ASSERT_FALSE(want.Empty());
            const Box region{want.left - 8, want.top - 8, want.right + 8, want.bottom + 8};
            const Box seen = InkInPlayer(result.screenshot, region, style.drawn[k].colour);
            ASSERT_FALSE(seen.Empty()) << "no text of its colour near " << want.left << "," << want.top;
            // The new text's own extent: a text of another length would end elsewhere. The player sets a
            // field's glyphs in by its gutter of 2 pixels, which the model's outlines leave out.
            const double sx = double(style.width) / style.templateW;
            EXPECT_NEAR(seen.left, want.left + 2 * sx, 4);
            EXPECT_NEAR(seen.right, want.right + 2 * sx, 4);
            EXPECT_NEAR(seen.top, want.top, 5);
            EXPECT_NEAR(seen.bottom, want.bottom, 5);
        }
        const Color back = result.screenshot.At(int(style.clickX * result.stageWidth / style.templateW),
                                                int(style.clickY * result.stageHeight / style.templateH));
        EXPECT_TRUE(Near(back, style.background, 40))
            << "the background shows " << int(back.r) << "," << int(back.g) << "," << int(back.b);
        EXPECT_EQ(result.navigations, (std::vector<Navigation>{{style.expectedUrl, style.target, "GET"}}));
        for (const std::string& line : result.traces)
            EXPECT_EQ(line.rfind("Warning", 0), std::string::npos) << line;
    }
}

// A stretched picture fills the banner once, whatever its own size and the banner's: the picture is four
// upright stripes with a darker top quarter, and each stripe's edges and the dark band's lie where the
// banner's width and height put them (a picture scaled about its middle shows its middle there at any
// scale, but not its quarters).
TEST(BannerInThePlayer, AStretchedPictureFillsTheBannerOnce) {
    TempFolderForTest root;
    const struct {
        int pictureW, pictureH, width, height;
    } cases[] = {{468, 60, 702, 60}, {468, 60, 702, 90}, {100, 40, 234, 30}};
    const Color stripes[] = {{224, 32, 32}, {32, 192, 32}, {32, 64, 224}, {224, 224, 32}};
    auto colour = [&](int stripe, bool dark) {
        const Color c = stripes[stripe];
        return dark ? Color{uint8_t(c.r / 2), uint8_t(c.g / 2), uint8_t(c.b / 2), 255} : c;
    };
    std::vector<quarnel::player::PlayRequest> requests;
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.pictureW) + "-" + std::to_string(c.width) + "x" +
                                 std::to_string(c.height);
        SCOPED_TRACE(name);
        quarnel::Image image(c.pictureW, c.pictureH);
        for (int y = 0; y < c.pictureH; ++y)
            for (int x = 0; x < c.pictureW; ++x) {
                const Color p = colour(x * 4 / c.pictureW, y < c.pictureH / 4);
                image.SetPixel(x, y, 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            }
        const fs::path picture = root.Path() / (name + ".png");
        quarnel::SavePng(image, picture);
        CurrentMovieScope scope;
        quarnel::RecordingMessageSink messages;
        std::unique_ptr<CMovieModel> movie;
        {
            CBannerBuilder builder;
            ASSERT_EQ(builder.LoadTemplate(1, fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Banner"), 1);
            BannerSettings& settings = builder.m_settings;
            settings.urlFilePath = root.Path() / "BannerURL.xml";
            BannerBackgroundPage background;
            background.Start(settings.backgroundFileName, settings.backgroundPath, settings.width, settings.height);
            ASSERT_TRUE(background.Next(picture.string(), std::to_string(c.width), std::to_string(c.height)));
            background.position = "Stretch";
            BannerTextPage text;
            text.limit = settings.textLimits[0];
            std::string edit = "Sale";
            ASSERT_TRUE(text.Next(edit));
            BannerLinkPage link;
            link.urlFilePath = settings.urlFilePath.string();
            link.Start();
            link.Finish("", "_self");
            ApplyWizardResult(settings, background, {&text, nullptr, nullptr}, 1, link);
            ASSERT_EQ(builder.BuildMovie(), 1);
            movie = builder.TakeCreatedMovie();
        }
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        const fs::path swf = root.Path() / (name + ".swf");
        CMovieBuilder builder(movie.get());
        ASSERT_TRUE(builder.BuildMovie());
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
        quarnel::player::PlayRequest play;
        play.swf = swf;
        play.frames = 2;
        requests.push_back(play);
    }
    const auto results = quarnel::player::PlayAll(requests, 3);
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t n = 0; n < results.size(); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(requests[n].swf.filename().string());
        ASSERT_TRUE(results[n].Played()) << results[n].error;
        const auto& shot = results[n].screenshot;
        ASSERT_EQ(shot.width, c.width);
        auto expect = [&](int x, int y, Color want) {
            const Color shown = shot.At(x, y);
            EXPECT_TRUE(Near(shown, want, 50)) << x << "," << y << " shows " << int(shown.r) << "," << int(shown.g)
                                               << "," << int(shown.b);
        };
        // The stripes' edges along the top row and the bottom row, clear of the sun and the title.
        for (const auto& [y, dark] : {std::pair{1, true}, std::pair{c.height - 2, false}}) {
            expect(1, y, colour(0, dark));
            for (int k = 1; k < 4; ++k) {
                expect(c.width * k / 4 - 4, y, colour(k - 1, dark));
                expect(c.width * k / 4 + 4, y, colour(k, dark));
            }
            expect(c.width - 2, y, colour(3, dark));
        }
        // The dark band's edge at the right end, where nothing lies over the picture.
        expect(c.width - 3, c.height / 4 - 3, colour(3, true));
        expect(c.width - 3, c.height / 4 + 3, colour(3, false));
    }
}

} // namespace
