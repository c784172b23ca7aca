// Menus of every shipped look, three buttons in a row and in a column, built from the program folder's
// styles, written by the movie builder and played in the real player: the stage fits the buttons, each
// button shows its Up state and its label centred where the builder placed it, and a click on the second
// opens its link in its target. The editor keeps the scene of a navigator's template type, so the menus
// play as built.
#include "templates/navigator/navigator_builder.h"

#include "editor/document/builder/movie_builder.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quarnel::player::Color;
using quarnel::player::Navigation;
using quarnel::player::PointerEvent;

struct Look {
    int id;
    const char* name;
    Color up, label;
};

// The looks' colours as the generator draws them.
const Look kLooks[] = {
    {1, "Ocean", {40, 90, 170}, {255, 255, 255}},
    {2, "Slate", {70, 70, 80}, {250, 250, 250}},
    {3, "Meadow", {90, 170, 70}, {255, 250, 200}},
};

const std::vector<NavigatorButton> kRows = {{"Home", "http://a.example/home", "_self"},
                                            {"News", "http://b.example/news", "_blank"},
                                            {"Mail", "http://c.example/mail", "_top"}};

struct CurrentMovieScope {
    CMovieModel* saved = GetEditorState().GetMovie();
    ~CurrentMovieScope() { GetEditorState().SetMovie(saved); }
};

bool Near(Color c, Color want, int tolerance) {
    return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
           std::abs(c.b - want.b) < tolerance;
}

// One built menu: its stage and, per button in list order, its rectangle in stage pixels and the ink
// width of its label as the model's glyph outlines give it.
struct Built {
    int width = 0, height = 0;
    struct Button {
        double cx, cy, w, h;
        double inkWidth;
    };
    std::vector<Button> buttons;
};

double InkWidth(const CTextElement& text) {
    double left = 1e9, right = -1e9;
    for (const auto& run : text.m_runs)
        for (const CPoint2D& p : run->m_pathPoints) {
            left = std::min(left, run->m_x + p.x);
            right = std::max(right, run->m_x + p.x);
        }
    return right - left;
}

TEST(NavigatorInThePlayer, EveryLookShowsItsLabelledButtonsAtTheirPlacesAndTheSecondOpensItsLink) {
    TempFolderForTest root;
    std::vector<quarnel::player::PlayRequest> requests;
    std::vector<Built> built;
    std::vector<std::string> names;
    for (const Look& look : kLooks)
        for (const int32_t layout : {CNavigatorBuilder::kHorizontal, CNavigatorBuilder::kVertical}) {
            const std::string name = std::string(look.name) + (layout ? "-column" : "-row");
            SCOPED_TRACE(name);
            CurrentMovieScope scope;
            quarnel::RecordingMessageSink messages;
            std::unique_ptr<CMovieModel> movie;
            Built menu;
            {
                CNavigatorBuilder builder;
                builder.SetEditorFlag(1);
                ASSERT_EQ(builder.ReadTemplate(look.id, fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Navigator"), 1);
                builder.SetButtons(kRows, layout);
                ASSERT_NE(builder.BuildFromButtons(), nullptr);
                movie = builder.TakeCreatedMovie();
                menu.width = movie->m_stageWidth;
                menu.height = movie->m_stageHeight;
                const auto& layers = movie->m_scenes.front()->m_layers;
                ASSERT_EQ(layers.size(), kRows.size());
                const size_t perButton = movie->m_texts.size() / kRows.size();
                ASSERT_GE(perButton, 1u);
                for (size_t k = 0; k < layers.size(); ++k) {
                    const CFrame* frame = layers[k]->GetFrame(1);
                    ASSERT_EQ(frame->m_instances.size(), 1u);
                    const CInstance& button = *frame->m_instances.front();
                    menu.buttons.push_back({button.m_positionX - 2000 + menu.width / 2.0,
                                            button.m_positionY - 2000 + menu.height / 2.0,
                                            double(builder.m_buttonWidth), double(builder.m_buttonHeight),
                                            InkWidth(*movie->m_texts[(k + 1) * perButton - 1])});
                }
            }
            EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
            const fs::path swf = root.Path() / (name + ".swf");
            CMovieBuilder builder(movie.get());
            ASSERT_TRUE(builder.BuildMovie());
            ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
            quarnel::player::PlayRequest play;
            play.swf = swf;
            play.frames = 4;
            const Built::Button& second = menu.buttons[1];
            // Clicked, then the pointer leaves, so that every button shows its Up state at the end.
            play.events = {{PointerEvent::Kind::Click, second.cx, second.cy, 1},
                           {PointerEvent::Kind::Move, 0, 0, 2}};
            requests.push_back(play);
            built.push_back(menu);
            names.push_back(name);
        }
    const auto results = quarnel::player::PlayAll(requests, 3);
    ASSERT_EQ(results.size(), built.size());
    for (size_t n = 0; n < results.size(); ++n) {
        SCOPED_TRACE(names[n]);
        const Look& look = kLooks[n / 2];
        const auto& result = results[n];
        ASSERT_TRUE(result.Played()) << result.error;
        EXPECT_EQ(result.stageWidth, built[n].width);
        EXPECT_EQ(result.stageHeight, built[n].height);
        for (size_t k = 0; k < built[n].buttons.size(); ++k) {
            SCOPED_TRACE("button " + std::to_string(k + 1));
            const Built::Button& b = built[n].buttons[k];
            // The button's ground just inside its left edge.
            const Color ground = result.screenshot.At(int(b.cx - b.w / 2 + 3), int(b.cy - b.h / 2 + 3));
            EXPECT_TRUE(Near(ground, look.up, 30)) << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
            // The label's ink inside the button: centred on its point, as wide as its own glyphs.
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            for (int y = int(b.cy - b.h / 2); y < int(b.cy + b.h / 2); ++y)
                for (int x = int(b.cx - b.w / 2); x < int(b.cx + b.w / 2); ++x)
                    if (Near(result.screenshot.At(x, y), look.label, 50)) {
                        left = std::min(left, double(x));
                        right = std::max(right, x + 1.0);
                        top = std::min(top, double(y));
                        bottom = std::max(bottom, y + 1.0);
                    }
            ASSERT_LT(left, right) << "no label";
            EXPECT_NEAR((left + right) / 2, b.cx, 3);
            EXPECT_NEAR((top + bottom) / 2, b.cy, 6);
            EXPECT_NEAR(right - left, b.inkWidth, 3);
        }
        EXPECT_EQ(result.navigations, (std::vector<Navigation>{{kRows[1].link, kRows[1].target, "GET"}}));
        for (const std::string& line : result.traces)
            EXPECT_EQ(line.rfind("Warning", 0), std::string::npos) << line;
    }
}

} // namespace
