/*
 * Runs the navigator builder without its wizard, on a style folder that each test writes for
 * itself. The fixture writes the style list, Config.xml and an exported button symbol; the builder
 * then reads the style, takes the rows and the layout and builds a movie, in that order, and the
 * tests look into that movie. Covered are the parsing of the style, stage size and button places,
 * scripts, labels and a symbol that does not import, and at the end the making of the history
 * file. The editor state is global, so it is cleared around each test.
 */
#include "templates/navigator/navigator_builder.h"
#include "templates/navigator/navigator_history.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

namespace {

// Joins the first character of each single-byte run and leaves out the others, so it gives the
// whole text only where a run holds one character, as the plain ASCII labels here do.
std::string TextOf(const CTextElement& text) {
    std::string chars;
    for (const auto& run : text.m_runs)
        if (run->m_charKind == RunCharKind::SingleByte)
            chars += char(run->m_char[0]);
    return chars;
}

// A plug-in folder whose Templatename.xml gives template 3 the folder "Blue", where the test writes
// Config.xml, beside a button symbol whose states hold `texts` bold red text elements in a 80 × 20 box.
class NavigatorTest : public ::testing::Test {
protected:
    // The editor state outlives a test, so it is emptied before and after; a movie left in it
    // would reach the next one.
    void SetUp() override { GetEditorState().Clear(); }
    void TearDown() override { GetEditorState().Clear(); }

    fs::path Plugin() const { return m_root.Path() / "Navigator"; }
    fs::path Style() const { return Plugin() / "Blue"; }

    // Writes everything ReadTemplate and the import need. The shape and the text boxes are centred
    // on the symbol's origin, 100 × 30 from -50, -15 and 80 × 20 from -40, -10. Several texts lie
    // exactly on top of each other.
    void WriteStyle(const std::string& config, int texts = 1) {
        fs::create_directories(Style());
        // The two entries differ only in the case of one letter, and no folder \"Other\" exists,
        // so a lookup that ignored case could end at a missing style.
        quarnel::WriteFileAtomically(Plugin() / "Templatename.xml",
                                     "<TEMPLATE><nstyle3>Other</nstyle3><nStyle3>Blue</nStyle3></TEMPLATE>");
        quarnel::WriteFileAtomically(Style() / "Config.xml", "<template>" + config + "</template>");
        FixtureMovie source(100, 100);
        CTimeline* button = source.Symbol(TimelineKind::Button, "button");
        CFrame* up = FixtureMovie::Layer(button)->GetFrame(1);
        source.Place(button, up, ElementKind::Shape, source.RectShape(100, 30, source.SolidFill(Rgb(0, 0, 255))), -50,
                     -15);
        for (int k = 0; k < texts; ++k) {
            const int32_t text = source.Text(0, "Old", 12, Rgb(255, 0, 0), 80, 20);
            // The weight is set on the text added just before, so that a test can see whether it
            // survives the change of label.
            source.Movie().m_texts.back()->m_runs.front()->m_fontWeight = 700;
            source.Place(button, up, ElementKind::Text, text, -40, -10);
        }
        EXPECT_EQ(source.Movie().ExportItemToFile((Style() / "button.qnc").string(), ElementKind::Button, button->m_id),
                  1);
        // Building the symbol must leave nothing behind: the builder under test starts from an
        // empty editor state.
        GetEditorState().Clear();
    }
    // The arguments are button width and height, the gaps across and down, then the left, right,
    // top and bottom margins. Frame rate 24, ten characters and the font are the same for each
    // style made here.
    static std::string Sizes(int bw, int bh, int xd, int yd, int l, int r, int t, int b) {
        auto key = [](const char* name, int value) {
            return "<" + std::string(name) + ">" + std::to_string(value) + "</" + name + ">";
        };
        return "<filename>button.qnc</filename><FrameRate>24</FrameRate>" + key("ButtonWidth", bw) +
               key("ButtonHeight", bh) + key("XDistance", xd) + key("YDistance", yd) + key("LeftMargin", l) +
               key("RightMargin", r) + key("TopMargin", t) + key("BottomMargin", b) +
               "<NumCharacters>10</NumCharacters><TextFont>DejaVu Sans</TextFont>";
    }
    // The style read, the buttons built; the builder keeps the movie.
    std::unique_ptr<CNavigatorBuilder> Build(const std::vector<NavigatorButton>& buttons, int32_t layout,
                                             uint8_t editorFlag = 1) {
        // Uses EXPECT because a function that returns a value cannot use ASSERT; a failed step is
        // reported and the run goes on. The caller must hold on to the returned builder while it
        // uses the movie.
        auto builder = std::make_unique<CNavigatorBuilder>();
        builder->SetEditorFlag(editorFlag);
        EXPECT_EQ(builder->ReadTemplate(3, Plugin()), 1);
        builder->SetButtons(buttons, layout);
        // The build returns the very movie the builder owns, not a copy.
        EXPECT_EQ(builder->BuildFromButtons(), builder->GetMovie());
        return builder;
    }
    // The button instance of each layer, in layer order.
    static std::vector<CInstance*> Buttons(CMovieModel& movie) {
        // A layer without an instance adds nothing, so the result can be shorter than the list of
        // layers.
        std::vector<CInstance*> instances;
        for (const auto& layer : movie.m_scenes.front()->m_layers) {
            CFrame* frame = layer->GetFrame(1);
            for (const auto& instance : frame->m_instances)
                instances.push_back(instance.get());
        }
        return instances;
    }
    // Row k is labelled Bk and its link ends in /k, so a label or a script found in the movie
    // tells which row it came from.
    static std::vector<NavigatorButton> Rows(int n) {
        std::vector<NavigatorButton> rows;
        for (int k = 1; k <= n; ++k)
            rows.push_back({"B" + std::to_string(k), "http://a.example/" + std::to_string(k), "_self"});
        return rows;
    }

    quarnel::ScopedTempFolder m_root{"navigator"};
    quarnel::RecordingMessageSink m_messages;
};

} // namespace

// Each value is read as far as its leading whole number goes: 12.5 gives 12, \" 24fps\" gives 24,
// -7 keeps its sign and \"none\" gives 0. None of these is reported as an error.
TEST_F(NavigatorTest, TheStyleIsFoundByItsExactNameAndItsKeysReadAsLeadingNumbers) {
    WriteStyle("<filename>button.qnc</filename><ZoomRate>12.5</ZoomRate><FrameRate> 24fps</FrameRate>"
               "<ButtonHeight>-7</ButtonHeight><ButtonWidth>none</ButtonWidth><Extra><XDistance>9</XDistance></Extra>"
               "<NumCharacters>10</NumCharacters><TextFont>DejaVu Sans</TextFont>");
    CNavigatorBuilder builder;
    ASSERT_EQ(builder.ReadTemplate(3, Plugin()), 1);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(builder.m_symbolFile, Style() / "button.qnc");
    EXPECT_EQ(builder.m_zoomRate, 12.0);
    EXPECT_EQ(builder.m_frameRate, 24.0);
    EXPECT_EQ(builder.m_buttonHeight, -7);
    EXPECT_EQ(builder.m_buttonWidth, 0);
    // Only a direct child counts; missing keys read 0.
    EXPECT_EQ(builder.m_xDistance, 0);
    EXPECT_EQ(builder.m_bottomMargin, 0);
    EXPECT_EQ(builder.m_maxTextLength, 10);
    EXPECT_EQ(builder.m_textFont, "DejaVu Sans");
}

TEST_F(NavigatorTest, StyleFilesThatCannotBeReadEndTheRunWithOneMessage) {
    // Written once for the folder and the button symbol; each case below replaces the two XML
    // files.
    WriteStyle(Sizes(100, 30, 0, 0, 0, 0, 0, 0));
    const struct {
        const char* what;
        std::string styles;
        std::string config; // empty: the good one
        int id;
        int result;
        size_t messages;
    } cases[] = {
        {"no entry for the id", "<template><nStyle3>Blue</nStyle3></template>", "", 4, 0, 1},
        {"a broken style list", "<template><nStyle3>Blue</nStyle3>", "", 3, 0, 1},
        {"a broken Config.xml", "<template><nStyle3>Blue</nStyle3></template>", "<template>", 3, 0, 1},
        {"a style outside the folder", "<template><nStyle3>../Blue</nStyle3></template>", "", 3, 0, 1},
        // Another root names no style: Config.xml is looked for beside the list, and is not there.
        {"another root", "<styles><nStyle3>Blue</nStyle3></styles>", "", 3, 0, 1},
        // Config.xml under another root is read as nothing.
        {"another config root", "<template><nStyle3>Blue</nStyle3></template>",
         "<config><ButtonWidth>5</ButtonWidth></config>", 3, 1, 0},
    };
    // A new builder for each case, so that values read in one cannot hide a failure in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quarnel::WriteFileAtomically(Plugin() / "Templatename.xml", c.styles);
        quarnel::WriteFileAtomically(Style() / "Config.xml",
                                     c.config.empty() ? "<template>" + Sizes(100, 30, 0, 0, 0, 0, 0, 0) + "</template>"
                                                      : c.config);
        m_messages.Clear();
        CNavigatorBuilder builder;
        EXPECT_EQ(builder.ReadTemplate(c.id, Plugin()), c.result);
        EXPECT_EQ(m_messages.Texts().size(), c.messages);
        // The good Config.xml says 100, so 0 shows that a failed read takes over no width. In the
        // last case the read succeeds, but a foreign root yields no keys and the width is 0 as
        // well.
        EXPECT_EQ(builder.m_buttonWidth, 0);
        for (const auto& message : m_messages.Messages())
            EXPECT_EQ(message.caption, "Navigator Wizard");
    }
}

TEST_F(NavigatorTest, TheStageFitsTheButtonsAndTheirPlacesFollowTheListOrder) {
    // The stage is the buttons, the gaps between them and the margins: three in a row take 3 × 100
    // + 2 × 10 + 20 + 20 = 360. The places lie around 2000, shifted by half the difference of the
    // margins: with 20 left and 30 right, one button sits at 2000 - 5 = 1995. Two in a column with
    // margins 10 and 20 are centred on 1995 and stand 35 apart, at 1977.5 and 2012.5.
    const struct {
        const char* what;
        int n;
        int32_t layout;
        int bw, bh, xd, yd, l, r, t, b;
        int width, height;
        std::vector<std::pair<double, double>> places; // in list order
    } cases[] = {
        {"one button in a row", 1, 0, 100, 30, 10, 5, 20, 30, 10, 20, 150, 60, {{1995, 1995}}},
        {"one button in a column", 1, 1, 100, 30, 10, 5, 20, 30, 10, 20, 150, 60, {{1995, 1995}}},
        {"three in a row", 3, 0, 100, 30, 10, 5, 20, 20, 0, 0, 360, 30, {{1890, 2000}, {2000, 2000}, {2110, 2000}}},
        {"two in a column", 2, 1, 100, 30, 10, 5, 0, 0, 10, 20, 100, 95, {{2000, 1977.5}, {2000, 2012.5}}},
        // An odd difference of the margins halves toward zero.
        {"odd margins", 2, 0, 50, 20, 0, 0, 0, 3, 0, -3, 103, 17, {{1974, 2001}, {2024, 2001}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The style is written anew for each case, and the builder reads it from the files.
        WriteStyle(Sizes(c.bw, c.bh, c.xd, c.yd, c.l, c.r, c.t, c.b));
        auto builder = Build(Rows(c.n), c.layout);
        CMovieModel& movie = *builder->GetMovie();
        EXPECT_EQ(movie.m_stageWidth, c.width);
        EXPECT_EQ(movie.m_stageHeight, c.height);
        EXPECT_EQ(movie.m_frameRate, 24.0f);
        ASSERT_EQ(movie.m_scenes.size(), 1u);
        const CTimeline& scene = *movie.m_scenes.front();
        EXPECT_EQ(scene.m_name, "MainScene");
        ASSERT_EQ(scene.m_layers.size(), size_t(c.n));
        const auto buttons = Buttons(movie);
        ASSERT_EQ(buttons.size(), size_t(c.n));
        for (int k = 0; k < c.n; ++k) {
            // Layer names count down while the list counts up: with three buttons the first is on
            // \"Layer 3\" and the last on \"Layer 1\".
            EXPECT_EQ(scene.m_layers[size_t(k)]->m_name, "Layer " + std::to_string(c.n - k));
            EXPECT_EQ(buttons[size_t(k)]->FirstKind(), ElementKind::Button);
            EXPECT_EQ(buttons[size_t(k)]->m_positionX, c.places[size_t(k)].first) << k;
            EXPECT_EQ(buttons[size_t(k)]->m_positionY, c.places[size_t(k)].second) << k;
            // The closing quote is part of the search, so /1 cannot match a longer number.
            EXPECT_NE(buttons[size_t(k)]->m_instanceScript->find("/" + std::to_string(k + 1) + "\""),
                      std::string::npos);
        }
        // One imported symbol per button, named as its library item.
        EXPECT_EQ(buttons.front()->m_libraryName, "button");
        // Instances may not share a symbol, because each label is written into the texts of the
        // button's own symbol.
        if (c.n > 1) {
            EXPECT_NE(buttons[0]->FirstElementId(), buttons[1]->FirstElementId());
        }
    }
}

TEST_F(NavigatorTest, ScriptsOpenTheTrimmedLinkAsAStringInEitherForm) {
    WriteStyle(Sizes(100, 30, 0, 0, 0, 0, 0, 0));
    // Blanks and tabs are cut from both ends of the link and the target. The editor flag picks the
    // form of the script: 1 gives it on one line, 0 spreads it over several with a tab before the
    // call.
    const struct {
        uint8_t editorFlag;
        std::string link, target, script;
    } cases[] = {
        {1, "  http://a.example/x ", " _blank", "on(release){_root.getURL(\"http://a.example/x\", \"_blank\");}"},
        {0, "\thttp://a.example/x", "_top ", "on(release)\n{\n\t_root.getURL(\"http://a.example/x\", \"_top\");\n}"},
        // A quote or backslash in a typed link stays inside the string.
        {1, "a\"); stop(); (\"\\", "", "on(release){_root.getURL(\"a\\\"); stop(); (\\\"\\\\\", \"\");}"},
    };
    for (const auto& c : cases) {
        auto builder = Build({{"Go", c.link, c.target}}, 0, c.editorFlag);
        const auto buttons = Buttons(*builder->GetMovie());
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(*buttons.front()->m_instanceScript, c.script);
    }
}

// The style's symbol holds two texts, so three buttons give six, stored button after button.
TEST_F(NavigatorTest, EachButtonsTextElementsCarryItsLabelCentredInTheFirstBox) {
    WriteStyle(Sizes(100, 30, 0, 0, 0, 0, 0, 0), 2);
    auto builder = Build(Rows(3), 0);
    CMovieModel& movie = *builder->GetMovie();
    ASSERT_EQ(movie.m_texts.size(), 6u);
    EXPECT_EQ(builder->m_textsPerButton, 2);
    for (size_t k = 0; k < movie.m_texts.size(); ++k) {
        SCOPED_TRACE(k);
        const CTextElement& text = *movie.m_texts[k];
        // Texts 0 and 1 belong to B1, 2 and 3 to B2, 4 and 5 to B3, hence k / 2 + 1.
        EXPECT_EQ(TextOf(text), "B" + std::to_string(k / 2 + 1));
        // Position and width come from the first text's box, so the labels of one button stay on
        // top of each other however long they are.
        EXPECT_EQ(text.m_left, movie.m_texts.front()->m_left);
        EXPECT_EQ(text.m_right - text.m_left, 80);
        ASSERT_FALSE(text.m_runs.empty());
        for (const auto& run : text.m_runs) {
            // Alignment is set to centred, while weight and colour are those the symbol's text had
            // before it was relabelled.
            EXPECT_EQ(run->m_alignment, 2);
            EXPECT_EQ(run->m_fontWeight, 700);
            EXPECT_EQ(run->m_colour, int32_t(Rgb(255, 0, 0)));
            EXPECT_EQ(run->GetFontName(), "DejaVu Sans");
        }
    }
}

// Calls the labelling step alone, without a build, on a movie filled by hand with one text for
// each of two buttons.
TEST_F(NavigatorTest, ATextWithoutRunsIsSkippedAndTheOthersAreLabelled) {
    WriteStyle(Sizes(100, 30, 0, 0, 0, 0, 0, 0));
    CNavigatorBuilder builder;
    ASSERT_EQ(builder.ReadTemplate(3, Plugin()), 1);
    builder.SetButtons(Rows(2), 0);
    CMovieModel& movie = *builder.GetMovie();
    for (int k = 0; k < 2; ++k)
        movie.AddLibraryObject(std::make_unique<CTextElement>());
    // Only the second text gets runs; the first stays empty and has no style that a label could
    // take over.
    movie.m_texts.back()->SetPlainText("Old", "DejaVu Sans", 12, 0, 0, 50, 20);
    builder.SetButtonTexts(builder.m_texts);
    EXPECT_TRUE(movie.m_texts.front()->m_runs.empty());
    // The label goes by the text's place in the movie: the skipped first text still uses up B1,
    // and the second becomes B2.
    EXPECT_EQ(TextOf(*movie.m_texts.back()), "B2");
}

TEST_F(NavigatorTest, ASymbolThatDoesNotImportLeavesNoEmptyButtons) {
    WriteStyle(Sizes(100, 30, 0, 0, 0, 0, 0, 0));
    // Config.xml still names the file, so the style reads well and the failure comes only at the
    // import.
    fs::remove(Style() / "button.qnc");
    auto builder = Build(Rows(3), 1);
    CMovieModel& movie = *builder->GetMovie();
    // The layers are made all the same, one for each row, but none of them gets an instance.
    EXPECT_EQ(movie.m_scenes.front()->m_layers.size(), 3u);
    EXPECT_TRUE(Buttons(movie).empty());
    // The import says why, once.
    EXPECT_EQ(m_messages.Texts().size(), 1u);
}

TEST_F(NavigatorTest, TheHistoryFileIsMadeOnceAndNeverRewritten) {
    const fs::path folder = m_root.Path() / "config" / "Navigator";
    // Neither this folder nor its parent exists yet, so both have to be made along with the file.
    EXPECT_EQ(EnsureHistoryFile(folder), 1);
    const std::string made = quarnel::ReadWholeFile(folder / "History.xml");
    EXPECT_EQ(made, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DropList>\r\n<Texts>\r\n</Texts>\r\n<Links>\r\n"
                    "</Links>\r\n</DropList>");
    // An empty file and a cut-off one are kept byte for byte: a file that exists is left alone,
    // whatever it holds.
    for (const char* kept : {"", "<DropList><Texts>"}) {
        quarnel::WriteFileAtomically(folder / "History.xml", kept);
        EXPECT_EQ(EnsureHistoryFile(folder), 1);
        EXPECT_EQ(quarnel::ReadWholeFile(folder / "History.xml"), kept);
    }
    // A folder that cannot be made is not reported.
    quarnel::WriteFileAtomically(m_root.Path() / "file", "x");
    // A plain file stands where the parent folder would be, so the folder cannot be made; the
    // result is 1 all the same.
    EXPECT_EQ(EnsureHistoryFile(m_root.Path() / "file" / "sub"), 1);
    EXPECT_TRUE(m_messages.Texts().empty());
}
