/*
 * Checks how CBannerBuilder reads a style folder and turns it into a movie. The fixture writes a
 * plug-in folder to a temporary place, with symbols exported from a throwaway movie. Most tests
 * then follow one path: write Config.xml, call LoadTemplate, change fields of m_settings, call
 * BuildMovie and inspect the layers, instances, texts or shapes of GetMovie. The order matters,
 * because LoadTemplate fills the settings that a test then overrides and BuildMovie works from.
 * The editor state outlives a single test, so the fixture clears it before and after. The list
 * parsers and URL file functions are static and need no loaded style.
 */
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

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
#include "platform/image.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

namespace {

// Binary mode keeps line ends as they are on disk, so the result can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A plug-in folder with one style (template 1, folder "Style") whose Config.xml the test writes, a square
// symbol, a text symbol and a 40 × 30 background picture.
class BannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        fs::create_directories(Style());
        // Both ids lead to the same folder, so Load() with its default id 1 and the check of id 0
        // read the same style.
        quarnel::WriteFileAtomically(Plugin() / "Banner.xml",
                                     "<TEMPLATE><nStyle1>Style</nStyle1><nStyle0>Style</nStyle0></TEMPLATE>");
        {
            // The inner scope ends the source movie before the editor state is cleared again
            // below; the tests need only the exported files, not this movie.
            FixtureMovie source(100, 100);
            const int32_t square = source.RectShape(20, 20, source.SolidFill(Rgb(255, 0, 0)));
            // The second argument goes with the kind of item: 1 here for a shape, 4 below for a
            // movie clip.
            EXPECT_EQ(source.Movie().ExportItemToFile((Style() / "square.qnc").string(), 1, square), 1);
            CTimeline* clip = source.Symbol(TimelineKind::MovieClip, "caption");
            const int32_t text = source.Text(0, "Old", 20, Rgb(0, 0, 255), 200, 30);
            source.Place(clip, clip->m_layers.at(0)->GetFrame(1), 7, text, 0, 0);
            CTextRun& run = *source.Movie().m_texts.back()->m_runs.front();
            // Set on the run after the text is made, so the exported caption carries a weight that
            // the text replacement test can recognise as kept.
            run.m_fontWeight = 700;
            EXPECT_EQ(source.Movie().ExportItemToFile((Style() / "caption.qnc").string(), 4, clip->m_id), 1);
        }
        // The uneven 40 × 30 size lets the stretch and tile tests tell the horizontal from the
        // vertical calculation.
        quarnel::SavePng(quarnel::Image(40, 30, 0xFF00FF00), Style() / "back.png");
        GetEditorState().Clear();
    }
    void TearDown() override { GetEditorState().Clear(); }

    fs::path Plugin() const { return m_root.Path() / "Banner"; }
    fs::path Style() const { return Plugin() / "Style"; }
    // Supplies the root element, so the body holds only its children. Each call replaces the
    // previous Config.xml; a builder loaded earlier has to be loaded again to see the change.
    void WriteConfig(const std::string& body) {
        quarnel::WriteFileAtomically(Style() / "Config.xml", "<template>" + body + "</template>");
    }
    // A 468 × 60 style with one text, the given symbols and, with an action, a script.
    static std::string Config(const std::string& symbols, bool action, int frames = 3) {
        // There is no TextList here: tests that need one append it to the returned string. The %s
        // in the action is filled in by the build, with true or false from editorFlag.
        return "<File><backimage>back.png</backimage></File>"
               "<Movie><Height>60</Height><Width>468</Width><FrameRate>24</FrameRate></Movie>"
               "<Frame><FrameNumOfFirstLayer>" +
               std::to_string(frames) +
               "</FrameNumOfFirstLayer></Frame>"
               "<SymbolList>" +
               symbols + "</SymbolList>" + (action ? "<Action>var editing = %s;</Action>" : "");
    }
    // The extra markup lands inside the symbol's element, after its name. Symbol(1, "square.qnc")
    // gives <Symbol1><Name>square.qnc</Name></Symbol1>.
    static std::string Symbol(int n, const std::string& name, const std::string& extra = "") {
        const std::string tag = "Symbol" + std::to_string(n);
        return "<" + tag + "><Name>" + name + "</Name>" + extra + "</" + tag + ">";
    }
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A failed load is reported, but the test goes on with the builder.
    std::unique_ptr<CBannerBuilder> Load(int id = 1) {
        auto builder = std::make_unique<CBannerBuilder>();
        EXPECT_EQ(builder->LoadTemplate(id, Plugin()), 1);
        return builder;
    }
    // Names come in stored order, which runs from the top layer down.
    static std::vector<std::string> LayerNames(CMovieModel& movie) {
        std::vector<std::string> names;
        for (const auto& layer : movie.m_scenes.front()->m_layers)
            names.push_back(layer->m_name);
        return names;
    }
    // Gives null both for a missing first frame and for one without instances, so callers assert
    // on it before use. The frame keeps ownership of the instance.
    static CInstance* FirstInstance(CLayer* layer) {
        CFrame* frame = layer->GetFrame(1);
        return frame && !frame->m_instances.empty() ? frame->m_instances.front().get() : nullptr;
    }

    quarnel::ScopedTempFolder m_root{"banner"};
    quarnel::RecordingMessageSink m_messages;
};

} // namespace

TEST(BannerLists, TransformsAndColourTransformsSplitTheStyleFilesWay) {
    const struct {
        const char* text;
        std::array<double, 4> values;
    } transforms[] = {
        {"120,30", {120, 0, 0, 30}},     // after the first comma none is left: two zeros, the rest whole
        {"5", {0, 0, 0, 5}},             //
        {"10,20.5,1.5,2", {10, 20.5, 1.5, 2}},
        {" 7px,8,9,1e1", {7, 8, 9, 10}}, // anything after a number is left
    };
    for (const auto& c : transforms) {
        // The starting values differ from the expected ones, which shows that a short list
        // overwrites all four places with zeros or numbers instead of leaving defaults behind.
        std::array<double, 4> values{2000, 2000, 1, 1};
        CBannerBuilder::ParseTransform(c.text, values);
        EXPECT_EQ(values, c.values) << c.text;
    }
    std::array<int32_t, 9> colour{};
    CBannerBuilder::ParseColorTransform("256,50,60,70,80,-1,-2,-3,-4", colour);
    EXPECT_EQ(colour, (std::array<int32_t, 9>{256, 50, 60, 70, 80, -1, -2, -3, -4}));
    // The array still holds the nine values of the first call, so this also proves that the gaps
    // are cleared. The first number goes to the first place, the last number to the last, and the
    // seven between become 0.
    CBannerBuilder::ParseColorTransform("1,2", colour);
    EXPECT_EQ(colour, (std::array<int32_t, 9>{1, 0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST_F(BannerTest, TheStyleListAndConfigAreReadAsTheirNamesSay) {
    // The MOVIE block is spelt unlike the Movie of Config() and is still expected to be read, so
    // element names in Config.xml match without regard to case. The style list is stricter, as the
    // nstyle2 check below shows.
    WriteConfig("<TextList><Text1><TextString>Hello</TextString><Font>DejaVu Sans</Font><MaxNum>12</MaxNum></Text1>"
                "<Text3><TextString>skipped</TextString></Text3><Text3><TextString>Third</TextString></Text3>"
                "<Text4/><Text5/><Text6><TextString>sixth</TextString></Text6></TextList>"
                "<MOVIE><height>60</height><width>468</width><framerate>12.5</framerate></MOVIE><Other/>");
    auto builder = Load();
    const BannerSettings& s = builder->m_settings;
    // The folder name from the style list is joined to the plug-in folder, so the setting is a
    // full path.
    EXPECT_EQ(s.styleFolder, Style());
    EXPECT_EQ(s.width, 468);
    EXPECT_EQ(s.templateHeight, 60);
    EXPECT_FLOAT_EQ(s.frameRate, 12.5f);
    // Entries by position: Text3 in second place leaves entry 2 empty; only five entries exist.
    EXPECT_EQ(s.textCount, 5);
    EXPECT_EQ(s.texts[0], "Hello");
    EXPECT_EQ(s.fonts[0], "DejaVu Sans");
    EXPECT_EQ(s.textLimits[0], 12);
    EXPECT_EQ(s.texts[1], "");
    EXPECT_EQ(s.texts[2], "Third");
    // This entry has no MaxNum, which is kept apart from a limit of zero by its own constant.
    EXPECT_EQ(s.textLimits[2], BannerSettings::kNoLimit);
    EXPECT_TRUE(m_messages.Texts().empty());

    // Id 0 looks for nStyle0; an element spelt nstyle2 is not nStyle2.
    EXPECT_EQ(CBannerBuilder().LoadTemplate(0, Plugin()), 1);
    quarnel::WriteFileAtomically(Plugin() / "Banner.xml", "<template><nstyle2>Style</nstyle2></template>");
    // Drops what earlier loads may have recorded, so the comparison below sees the messages of
    // this one load.
    m_messages.Clear();
    EXPECT_EQ(CBannerBuilder().LoadTemplate(2, Plugin()), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{BannerStrings::kStyleListFailed});

    // A style folder that climbs out of the plug-in folder is refused.
    quarnel::WriteFileAtomically(Plugin() / "Banner.xml", "<template><nStyle1>../Style</nStyle1></template>");
    EXPECT_EQ(CBannerBuilder().LoadTemplate(1, Plugin()), 0);

    // A Config.xml with another root is read as empty.
    quarnel::WriteFileAtomically(Plugin() / "Banner.xml", "<template><nStyle1>Style</nStyle1></template>");
    quarnel::WriteFileAtomically(Style() / "Config.xml", "<style><Movie><Width>9</Width></Movie></style>");
    // Load() expects success here: a well-formed file with a foreign root is no load error. The
    // width stays 0, and a style without a design size is turned down later, by BuildMovie.
    auto empty = Load();
    EXPECT_EQ(empty->m_settings.width, 0);
    EXPECT_EQ(empty->SymbolCount(), 0);
    // A file that does not load says why.
    quarnel::WriteFileAtomically(Style() / "Config.xml", "<template>");
    m_messages.Clear();
    // The root element is never closed, so the XML cannot be parsed and the load itself fails,
    // unlike the foreign root above.
    EXPECT_EQ(CBannerBuilder().LoadTemplate(1, Plugin()), 0);
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("Config.xml"), std::string::npos);
}

TEST_F(BannerTest, TheUrlFileIsMadeAtTheFirstStoreAndItsListEndsAtAForeignNode) {
    const fs::path file = Plugin() / BannerStrings::kUrlFile;
    // Reading before the file exists gives an empty list and no failure.
    EXPECT_TRUE(CBannerBuilder::ReadUrls(file).empty());
    CBannerBuilder::EnsureUrlFile(file);
    EXPECT_EQ(ReadText(file), BannerStrings::kEmptyUrlList);
    ASSERT_TRUE(CBannerBuilder::StoreUrl(file, "http://a.example/"));
    // Quotes and the ampersand have meaning in XML, so this URL comes back unchanged only if it is
    // escaped on writing and unescaped on reading.
    ASSERT_TRUE(CBannerBuilder::StoreUrl(file, "http://b.example/?q=\"x\"&y"));
    EXPECT_EQ(CBannerBuilder::ReadUrls(file),
              (std::vector<std::string>{"http://a.example/", "http://b.example/?q=\"x\"&y"}));
    // ITEM is accepted in capitals. The comment node then ends the list, so "two" is not returned
    // although it is a proper item.
    quarnel::WriteFileAtomically(file, "<urllist><ITEM>one</ITEM><!-- note --><item>two</item></urllist>");
    EXPECT_EQ(CBannerBuilder::ReadUrls(file), std::vector<std::string>{"one"});
    quarnel::WriteFileAtomically(file, "<list><item>one</item></list>");
    // With a different root element there is no list to append to, and the store reports false.
    EXPECT_FALSE(CBannerBuilder::StoreUrl(file, "x"));
}

TEST_F(BannerTest, SymbolsArePlacedByTheBannerSizeAgainstTheStyles) {
    // The two symbols share a file and differ in their markup: the first has a transform and
    // colour switch 1, the second no transform and colour switch 256.
    WriteConfig(Config(Symbol(1, "square.qnc", "<TransForm>100,20,1.5,2</TransForm><NickName>sq</NickName>"
                                               "<ColorTransform>1,50,60,70,80,5,6,7,8</ColorTransform>") +
                           Symbol(2, "square.qnc", "<ColorTransform>256,50,60,70,80,5,6,7,8</ColorTransform>"),
                       false));
    const struct {
        int width, height;
    } sizes[] = {{468, 60}, {936, 120}};
    // The first size equals the design size, so both factors are 1 and only the offsets are
    // tested; the second doubles both sides.
    for (const auto& size : sizes) {
        auto builder = Load();
        builder->m_settings.width = size.width;
        builder->m_settings.height = size.height;
        builder->m_settings.backgroundPosition = "Center";
        ASSERT_EQ(builder->BuildMovie(), 1);
        CMovieModel& movie = *builder->GetMovie();
        const double sx = size.width / 468.0, sy = size.height / 60.0;
        CInstance* first = FirstInstance(movie.m_scenes.front()->m_layers.at(0).get());
        ASSERT_NE(first, nullptr);
        // The stage is centred on 2000,2000, so its left edge is 2000 minus half the width. For
        // 936 × 120 that gives x = 2000 - 468 + 100 * 2 = 1732 and y = 2000 - 60 + 20 * 2 = 1980,
        // with scales 3 and 4.
        EXPECT_DOUBLE_EQ(first->m_positionX, 2000 - size.width / 2.0 + 100 * sx);
        EXPECT_DOUBLE_EQ(first->m_positionY, 2000 - size.height / 2.0 + 20 * sy);
        EXPECT_DOUBLE_EQ(first->m_scaleX, 1.5 * sx);
        EXPECT_DOUBLE_EQ(first->m_scaleY, 2 * sy);
        EXPECT_EQ(first->InstanceName(), "sq");
        EXPECT_EQ(first->m_colourOn, 1);
        // The style lists alpha before the colours: in 1,50,60,70,80,5,6,7,8 the 1 is the switch,
        // 50 multiplies alpha and 60, 70, 80 multiply red, green and blue. The 5 that follows is
        // the alpha offset checked below.
        EXPECT_EQ((std::array<int32_t, 4>{first->m_colour->m_redMultiply, first->m_colour->m_greenMultiply,
                                          first->m_colour->m_blueMultiply, first->m_colour->m_alphaMultiply}),
                  (std::array<int32_t, 4>{60, 70, 80, 50}));
        EXPECT_EQ(first->m_colour->m_alphaAdd, 5);
        // Without TransForm the symbol sits 2000 template pixels right of and below the stage's corner; a
        // colour switch of 256 is off.
        CInstance* second = FirstInstance(movie.m_scenes.front()->m_layers.at(1).get());
        ASSERT_NE(second, nullptr);
        // At 468 wide this is 2000 - 234 + 2000 = 3766, at 936 wide 2000 - 468 + 4000 = 5532: the
        // default offset is scaled like a written one.
        EXPECT_DOUBLE_EQ(second->m_positionX, 2000 - size.width / 2.0 + 2000 * sx);
        EXPECT_EQ(second->m_colourOn, 0);
        // The background clip takes the banner's scale.
        CInstance* back = FirstInstance(movie.m_scenes.front()->m_layers.at(2).get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_libraryName, "back_image");
        EXPECT_DOUBLE_EQ(back->m_scaleX, sx);
        // No link was set, so the background carries no release handler.
        EXPECT_TRUE(back->m_instanceScript->empty());
        EXPECT_EQ(movie.m_name, "MainMovie");
        EXPECT_EQ(movie.m_scenes.front()->m_name, "MainScene");
        EXPECT_EQ(movie.m_stageWidth, size.width);
    }
}

TEST_F(BannerTest, LayersTopDownWithTheirNamesFramesAndScripts) {
    const std::string four = Symbol(1, "square.qnc") + Symbol(2, "square.qnc") + Symbol(3, "square.qnc") +
                             Symbol(4, "square.qnc");
    // The layer count is four symbols, plus one for the script, plus one for the background: 6
    // with both, 5 with either alone.
    const struct {
        bool action, background, editor;
        int frames;
        size_t layers;
    } cases[] = {
        {true, true, true, 3, 6},
        {true, false, false, 1, 5},
        {false, true, false, 0, 5},
    };
    for (const auto& c : cases) {
        WriteConfig(Config(four, c.action, c.frames));
        auto builder = Load();
        builder->m_settings.backgroundFlag = c.background;
        builder->m_settings.editorFlag = c.editor;
        builder->m_settings.backgroundPosition = "Stretch";
        // Half as large again as the style's 468 × 60.
        builder->m_settings.width = 702;
        builder->m_settings.height = 90;
        ASSERT_EQ(builder->BuildMovie(), 1);
        CMovieModel& movie = *builder->GetMovie();
        const auto& layers = movie.m_scenes.front()->m_layers;
        ASSERT_EQ(layers.size(), c.layers);
        std::vector<std::string> expected;
        // Numbers count from the bottom while the vector starts at the top, so the expected names
        // run down to 1. The unsigned counter stops at 0 without wrapping.
        for (size_t n = c.layers; n >= 1; --n)
            expected.push_back("Layer " + std::to_string(n));
        EXPECT_EQ(LayerNames(movie), expected);
        if (c.action) {
            // The script gets a layer of its own at the top. It keeps a single frame even when the
            // style asks for three, because that number belongs to the first symbol layer.
            EXPECT_EQ(layers.front()->GetFrame(1)->m_script,
                      std::string("var editing = ") + (c.editor ? "true" : "false") + ";");
            EXPECT_EQ(layers.front()->GetFrameCount(), 1);
        }
        // The index steps over the script layer when there is one. A style asking for 0 frames
        // still gets 1, as the last case shows.
        EXPECT_EQ(layers.at(c.action ? 1 : 0)->GetFrameCount(), std::max(c.frames, 1));
        if (c.background) {
            // Stretched: the 40 × 30 picture fills the banner once, with the clip's scale and its own
            // together (the clip takes the banner's scale against the style's).
            CInstance* back = FirstInstance(layers.back().get());
            ASSERT_NE(back, nullptr);
            // The picture sits inside a library clip: the instance on the stage leads to the clip
            // by its element id, and the picture's own instance is in the clip's first layer.
            const CTimeline* clip = movie.FindTimelineOfKind(TimelineKind::MovieClip, back->FirstElementId());
            ASSERT_NE(clip, nullptr);
            CInstance* inner = FirstInstance(clip->m_layers.front().get());
            ASSERT_NE(inner, nullptr);
            // Only the product is fixed. Across it is 702 / 40 = 17.55, so with 1.5 on the clip
            // the inner scale is 11.7; down it is 90 / 30 = 3, made of 1.5 and 2.
            EXPECT_DOUBLE_EQ(back->m_scaleX * inner->m_scaleX, 702 / 40.0);
            EXPECT_DOUBLE_EQ(back->m_scaleY * inner->m_scaleY, 90 / 30.0);
        }
    }
}

TEST_F(BannerTest, MaskPairsAreNamedAfterTheLayersTheyCover) {
    WriteConfig(Config(Symbol(1, "square.qnc", "<LayerType>3</LayerType>") +
                           Symbol(2, "square.qnc", "<LayerType>4</LayerType>") + Symbol(3, "square.qnc"),
                       false));
    auto builder = Load();
    // Without a background the three symbols are the only layers, numbered 3, 2, 1 from the top.
    builder->m_settings.backgroundFlag = false;
    ASSERT_EQ(builder->BuildMovie(), 1);
    CMovieModel& movie = *builder->GetMovie();
    // The mask is layer 3 but bears the number of layer 2 below it; the masked layer bears the
    // mask's number and then its own, 3-2.
    EXPECT_EQ(LayerNames(movie), (std::vector<std::string>{"Mask Layer 2", "Masked Layer 3-2", "Layer 1"}));
    const auto& layers = movie.m_scenes.front()->m_layers;
    EXPECT_EQ(layers[0]->m_flags, 5u);
    EXPECT_EQ(layers[1]->m_flags, 5u);
    // The masked layer points to its mask by id, so the pair does not rest on the names.
    EXPECT_EQ(layers[1]->m_maskId, layers[0]->m_id);
    EXPECT_EQ(layers[2]->m_flags, CLayer::kNewLayerFlags);
}

TEST_F(BannerTest, TheLinkIsEscapedAndTextsReplacedInTheirFormat) {
    // The caption's own text is "Old". The list has one entry for this one text, as the build
    // fails when the symbols hold fewer texts than the style lists.
    WriteConfig(Config(Symbol(1, "caption.qnc"), false) +
                "<TextList><Text1><TextString>Default</TextString><Font>DejaVu Sans</Font></Text1></TextList>");
    auto builder = Load();
    // Has to follow Load(), which fills texts[0] with "Default".
    builder->m_settings.texts[0] = "New words";
    builder->m_settings.url = "http://x.example/\"a\\b";
    builder->m_settings.urlFlag = true;
    builder->m_settings.target = "_blank";
    ASSERT_EQ(builder->BuildMovie(), 1);
    CMovieModel& movie = *builder->GetMovie();
    CInstance* back = FirstInstance(movie.m_scenes.front()->m_layers.back().get());
    ASSERT_NE(back, nullptr);
    // The raw URL ends in a quote, a, a backslash and b. In the script string the quote and the
    // backslash each gain a backslash, without which the quote would close the string early.
    EXPECT_EQ(*back->m_instanceScript,
              "on(release) \n{\n\t_root.getURL(\"http://x.example/\\\"a\\\\b\",\"_blank\");\n}");
    ASSERT_EQ(movie.m_texts.size(), 1u);
    const CTextElement& text = *movie.m_texts.front();
    // One run for each character of "New words", the space included.
    ASSERT_EQ(text.m_runs.size(), 9u);
    // The glyphs are those of the kept format (upright and bold), not of the new runs' own.
    CTextElement upright;
    // Builds a reference with the same words, font and size. The loop then gives each of its runs
    // the kept weight and slant before BuildGlyphs, so that advances and outlines can be compared.
    upright.RebuildRuns("New words", "DejaVu Sans", 20);
    for (size_t k = 0; k < text.m_runs.size(); ++k) {
        const CTextRun& run = *text.m_runs[k];
        EXPECT_EQ(run.m_colour, int32_t(Rgb(0, 0, 255)));
        EXPECT_EQ(run.m_fontWeight, 700);
        EXPECT_EQ(run.m_italic, 0);
        EXPECT_EQ(run.m_fontSize, 20);
        CTextRun& want = *upright.m_runs[k];
        want.m_italic = 0;
        want.m_fontWeight = 700;
        ASSERT_TRUE(want.BuildGlyphs());
        EXPECT_EQ(run.m_advance, want.m_advance) << k;
        ASSERT_EQ(run.m_pathPoints.size(), want.m_pathPoints.size()) << k;
        for (size_t p = 0; p < want.m_pathPoints.size(); ++p)
            EXPECT_TRUE(run.m_pathPoints[p].IsSamePoint(want.m_pathPoints[p])) << k << " point " << p;
        if (k > 0) {
            // Each run starts where the one before it ends, so positions must be laid out from the
            // final bold advances.
            EXPECT_EQ(run.m_x, text.m_runs[k - 1]->m_x + text.m_runs[k - 1]->m_advance) << k;
        }
    }
}

TEST_F(BannerTest, BuildsThatCannotBeMadeFail) {
    // A style without its design size, a background that does not decode when stretched or tiled, fewer
    // texts in the symbols than the style lists, a symbol that does not import.
    quarnel::WriteFileAtomically(Style() / "broken.png", "not a picture");
    // The message column tells whether kBuildFailed is the last message. The case with too few
    // texts fails without it. In the broken.png cases the added File element follows the one
    // naming back.png and is expected to take effect.
    const struct {
        std::string config;
        std::string position;
        bool message;
    } cases[] = {
        {"<Movie><Width>0</Width><Height>60</Height></Movie><SymbolList/>", "Center", true},
        {Config(Symbol(1, "square.qnc"), false) + "<File><backimage>broken.png</backimage></File>", "Stretch", true},
        {Config(Symbol(1, "square.qnc"), false) + "<File><backimage>broken.png</backimage></File>", "Tiled", true},
        {Config(Symbol(1, "square.qnc"), false) + "<TextList><Text1/></TextList>", "Center", false},
        {Config(Symbol(1, "missing.qnc"), false), "Center", true},
    };
    for (const auto& c : cases) {
        WriteConfig(c.config);
        // Load() succeeds for each of these styles; the faults come out only in BuildMovie.
        auto builder = Load();
        builder->m_settings.backgroundPosition = c.position;
        m_messages.Clear();
        EXPECT_EQ(builder->BuildMovie(), 0) << c.config;
        const auto texts = m_messages.Texts();
        EXPECT_EQ(!texts.empty() && texts.back() == BannerStrings::kBuildFailed, c.message) << c.config;
    }
}

TEST_F(BannerTest, ATiledBackgroundRepeatsThePictureFromTheBannersCorner) {
    // With no symbols the background is the only source of shapes and images, so back() finds its
    // parts.
    WriteConfig(Config("", false));
    auto builder = Load();
    builder->m_settings.backgroundPosition = "Tiled";
    ASSERT_EQ(builder->BuildMovie(), 1);
    CMovieModel& movie = *builder->GetMovie();
    const CShapeElement& shape = *movie.m_shapes.back();
    // A fill refers to a bitmap by the negative of the image's id.
    EXPECT_EQ(movie.m_fillStyles.GetFillStyle(shape.m_fillStyleId)->m_bitmapRef, -movie.m_images.back()->m_id);
    EXPECT_DOUBLE_EQ(shape.m_right - shape.m_left, 468);
    // The picture's centre lies half its size in from the banner's top left corner, measured from
    // the banner's middle: 20 - 234 = -214 across and 15 - 30 = -15 down.
    EXPECT_DOUBLE_EQ(shape.m_fill.m_fillCentre.x, 20 - 234);
    EXPECT_DOUBLE_EQ(shape.m_fill.m_fillCentre.y, 15 - 30);
    EXPECT_EQ(movie.m_images.back()->m_name, "back.png");
}
