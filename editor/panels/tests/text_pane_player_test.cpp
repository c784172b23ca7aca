// A dynamic text given a variable and a link, and an HTML text given a URL on two of its characters,
// through the text pane's rules with the text engine editing in place, saved, built with quarnel-tool and
// played in the real player: both show their glyphs, and the SWF read back carries the variable and the URL.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/panels/tests/text_pane_fakes.h"
#include "model/editor_state.h"
#include "model/timeline.h"
#include "platform/tests/temp_folder.h"
#include "swf/model/movie.h"
#include "swf/model/text_field.h"
#include "swf/swf_file_reader.h"
#include "tests/player/picture_match.h"
#include "tests/player/player_harness.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using namespace text_pane_test;

// Full blocks fill their cell, so a text of blocks shows ink wherever a glyph stands.
constexpr const char* kBlock = "\u2588";

// Returns the library id of a text of four blocks at size 30, set to the given type. The type is
// set through a text editor attached to the element, not by writing the field, so the text gets
// whatever else the editor changes along with it.
int32_t BlockText(FixtureMovie& f, int32_t type) {
    auto text = std::make_unique<CTextElement>();
    text->SetPlainText(std::string(kBlock) + kBlock + kBlock + kBlock, kSans, 30, 0, 0, 200, 0);
    // In the plain format the editor gives new text.
    for (const auto& run : text->m_runs)
        run->m_fontWeight = 400, run->m_italic = 0;
    text->m_fontName = kSans;
    text->m_fontSize = 30;
    text->m_fontWeight = 400;
    // One embedded character is enough, because the whole text is made of that one block.
    text->m_embeddedChars = kBlock;
    {
        // The braces end the editor before the element is moved into the movie's library, so no
        // editor is still attached when ownership passes on.
        CTextEditor editor(*text);
        editor.Attach(text.get(), nullptr);
        editor.SetTextType(type);
    }
    return f.Movie().AddLibraryObject(std::move(text));
}

// Replaces the whole selection with this one instance. The frame number is fixed at 1, so it only
// suits instances placed on frame 1, as both texts here are.
void Select(CTimeline& scene, const CInstance& placed) {
    CSelectionItem entry;
    entry.m_layerId = placed.m_layerId;
    entry.m_frameNumber = 1;
    entry.m_instanceId = placed.m_instanceId;
    entry.m_primary = true;
    scene.m_selection = {entry};
}

// The middle of a run's glyph on the stage.
std::pair<int, int> GlyphMiddle(const CTextRun& run, double x, double y) {
    // The bounds start inside out, so the first point replaces all four. For a run without points
    // they cancel out, since 1e9 and -1e9 add up to 0, and the result is the run's own origin.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const CPoint2D& p : run.m_pathPoints) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // Three offsets add up: the instance's place on the stage, the run's place in the text and the
    // glyph's middle in the run. With x 20, a run at 30 and points from 0 to 30 this gives 20 + 30
    // + 15 = 65.
    return {int(x + run.m_x + (left + right) / 2), int(y + run.m_y + (top + bottom) / 2)};
}

TEST(TextPaneInThePlayer, AVariableAndLinksSetThroughThePaneReachTheBuiltMovie) {
    if (!fs::exists(fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool"))
        GTEST_SKIP() << "quarnel-tool is not built";
    TempFolderForTest folder;
    const fs::path project = folder.Path() / "texts.qnp", swf = folder.Path() / "texts.swf";
    FixtureMovie f{400, 200};
    CTimeline* scene = f.Scene();
    CFrame* frame = FixtureMovie::Layer(scene)->GetFrame(1);
    // The two texts stand 90 pixels apart, so each ink check below can only meet its own text. The
    // positions are repeated where the ink points are computed and must change together with them.
    CInstance* dynamic = f.Place(scene, frame, ElementKind::Text, BlockText(f, TextType::Dynamic), 20, 20);
    CInstance* html = f.Place(scene, frame, ElementKind::Text, BlockText(f, TextType::Html), 20, 110);
    CTextElement& dynamicText = *f.Movie().FindLibraryObject(dynamic->FirstElementId());
    CTextElement& htmlText = *f.Movie().FindLibraryObject(html->FirstElementId());
    SetCurrentMovie(&f.Movie());

    FakeTextWindow window;
    FakeTextStage stage;
    CProperties3Core pane(window, stage);
    // The pane is constructed over the window, so the window can be told of its pane only
    // afterwards, and before Init.
    window.core = &pane;
    pane.Init(kSans);
    // The pane is a local of this test, so the one registered before is kept and put back once the
    // edits are done.
    ITextPane* previous = SetTextPane(&pane);
    // The stage shows the edited text's format and options, then enables the pane.
    const auto editInPlace = [&](CTextElement& text, CInstance& placed, int32_t first, int32_t end) {
        stage.editor = EditorOf(text, &placed);
        stage.editor->SetSelection(0, first, 0, end);
        stage.editor->ShowCaretFormat();
        TextPaneOptions options;
        // The options come from the text's current fields, so a second round of editing starts
        // from what the first one applied.
        options.selectable = text.m_option1;
        options.showBorder = text.m_option2;
        options.editable = text.m_option3;
        options.lineType = text.m_lineType;
        options.maxChars = text.m_maxChars;
        options.variableName = text.m_variableName;
        SetTextPaneOptions(options);
        pane.EnableControls(true);
    };

    // The dynamic text: its variable while selected, its link while edited.
    Select(*scene, *dynamic);
    editInPlace(dynamicText, *dynamic, 0, 1);
    // Without the editor the text is only selected, so this apply has to reach it through the
    // selection. The round above served to fill the pane's controls.
    stage.editor.reset();
    pane.Controls().variableName = "score";
    pane.ApplyToText();
    // This round covers all four characters. It also reloads the variable name from the text, and
    // the check below shows that the second apply keeps it.
    editInPlace(dynamicText, *dynamic, 0, 4);
    pane.Controls().url = "http://example.org/d";
    pane.Controls().targetIndex = 0;
    pane.ApplyToText();
    stage.editor.reset();
    EXPECT_EQ(dynamicText.m_variableName, "score");
    for (const auto& run : dynamicText.m_runs)
        EXPECT_EQ(run->m_url, "http://example.org/d");

    // The HTML text: a URL on its first two characters.
    Select(*scene, *html);
    // The end position is exclusive: 0 to 2 covers the characters 0 and 1.
    editInPlace(htmlText, *html, 0, 2);
    pane.Controls().url = "http://example.org/h";
    pane.Controls().targetIndex = 0;
    pane.ApplyToText();
    stage.editor.reset();
    SetTextPane(previous);
    // One run for each character is expected, so the link's edge lies between runs 1 and 2. The
    // size is asserted because the next lines index into the runs.
    ASSERT_EQ(htmlText.m_runs.size(), 4u);
    EXPECT_EQ(htmlText.m_runs[1]->m_url, "http://example.org/h");
    EXPECT_EQ(htmlText.m_runs[2]->m_url, "");

    // The sample points are taken from the edited model, so the player must draw the glyphs where
    // the editor laid them out.
    const std::pair<int, int> dynamicInk = GlyphMiddle(*dynamicText.m_runs[1], 20, 20);
    const std::pair<int, int> htmlInk = GlyphMiddle(*htmlText.m_runs[0], 20, 110);
    // The tool is a separate program that reads the project from disk, so the save has to come
    // before the build.
    f.Save(project);
    GetEditorState().SetMovie(nullptr);
    const quarnel::test::ToolRun run =
        quarnel::test::RunTool("build " + quarnel::test::Quoted(project) + " " + quarnel::test::Quoted(swf));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    SWFMovieData::CMovie* read = nullptr;
    ASSERT_EQ(ParseSWF(&read, swf.string().c_str(), nullptr, 1), 1);
    // Takes over the raw pointer the parser hands back. The pointers collected in fields point
    // into this movie and need it alive to the end of the test.
    std::unique_ptr<SWFMovieData::CMovie> owned(read);
    std::vector<const SWFMovieData::CTextField*> fields;
    for (const auto& symbol : read->m_property->m_symbols)
        if (symbol && symbol->GetKind() == SWFMovieData::kTextField)
            fields.push_back(static_cast<const SWFMovieData::CTextField*>(symbol.get()));
    ASSERT_EQ(fields.size(), 2u);
    // This result is only compared with the end, so a failed expectation may go on. The search for
    // the link below is asserted, because its result is dereferenced.
    const auto variable = std::find_if(fields.begin(), fields.end(), [](auto* t) { return t->m_variableName == "score"; });
    EXPECT_NE(variable, fields.end());
    const auto linked = std::find_if(fields.begin(), fields.end(), [](auto* t) {
        return t->m_initialText.find("href=\"http://example.org/h\"") != std::string::npos;
    });
    ASSERT_NE(linked, fields.end());
    // The second search starts one character after the first hit, so finding nothing means a
    // single href: the two linked runs were joined into one link.
    EXPECT_EQ((*linked)->m_initialText.find("href", (*linked)->m_initialText.find("href") + 1), std::string::npos)
        << "one link around the two characters: " << (*linked)->m_initialText;

    quarnel::player::PlayRequest request;
    request.swf = swf;
    const quarnel::player::PlayResult result = quarnel::player::Play(request);
    ASSERT_TRUE(result.Played()) << result.error;
    for (const auto& [what, at] : {std::pair{"dynamic", dynamicInk}, std::pair{"html", htmlInk}}) {
        const quarnel::player::Color ink = result.screenshot.At(at.first, at.second);
        EXPECT_TRUE(quarnel::player::NearColor(ink, {0, 0, 0, 255}, 60))
            << what << " at " << at.first << "," << at.second << ": " << int(ink.r) << "," << int(ink.g) << ","
            << int(ink.b);
    }
    // A point near the lower right corner, away from both texts, must stay white. Otherwise a
    // picture that is black all over would pass the ink checks.
    const quarnel::player::Color empty = result.screenshot.At(380, 190);
    EXPECT_TRUE(quarnel::player::NearColor(empty, {255, 255, 255, 255}, 4));
}

} // namespace
