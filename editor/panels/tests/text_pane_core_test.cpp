// The text pane's rules without its window, over a recording window and a stage whose in-place editor is
// the real text engine working on a text of the current movie: the enabling by type and Editable, one
// control reaching the edited runs as one attribute, the link rules, Max chars, the undo steps, what the
// display sets, Show Border, Embed Font, and undo and redo of the applied changes.
#include "editor/panels/text_pane_core.h"

#include "editor/panels/tests/text_pane_fakes.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "editor/stage/text/text_editor.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/timeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace TextPane;
using namespace text_pane_test;

// A run's format, to see which attribute an apply changed.
using RunFormat = std::tuple<int, int, int, int, int, int, int, int, int, int, int, std::string>;
// The order of the fields matters to the tests, which alter a format by index: 0 is the size, 1
// the weight, 2 the italic flag, 3 the colour, 4 the character position, 5 the character spacing
// held in m_runOption, 6 the alignment and 11 the font name. A field moved here would make them
// expect a change in the wrong attribute. The URL and its target are not in the tuple, so the link
// test reads the runs directly.
RunFormat FormatOf(const CTextRun& r) {
    return {r.m_fontSize, r.m_fontWeight, r.m_italic, r.m_colour, r.m_charPosition, r.m_runOption, r.m_alignment,
            r.m_indent, r.m_leftMargin, r.m_rightMargin, r.m_lineSpacing, r.GetFontName()};
}

// Places a text of ten runs on frame 1, selects it and makes the core the current text pane. A
// test then picks one of two states: ShowSelected leaves the text selected with no editor running,
// while EditInPlace gives the stage an editor with some runs selected. The core takes a different
// path for the two, which shows in the stage's log.
class TextPaneCoreTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        auto text = std::make_unique<CTextElement>();
        Retype(*text);
        // The movie takes over the text here, so the element is looked up again by the returned
        // id.
        const int32_t id = M().AddLibraryObject(std::move(text));
        instance = render_fixture::Place(M(), Scene().m_layers.front()->GetFrame(1), ElementKind::Text, id, 40, 40);
        element = FindMovieLibraryObject(id);
        CSelectionItem entry;
        entry.m_layerId = instance->m_layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = instance->m_instanceId;
        entry.m_primary = true;
        Scene().m_selection = {entry};
        // FakeTextWindow::SelectFont writes the font it finds into the core's controls, so the
        // window needs this pointer before a font can be asked of it.
        window.core = &core;
        core.Init(kSans);
        // The functions that show a format or options take no pane argument, so the core has to be
        // the current pane. TearDown puts the previous one back, so that no pointer to this
        // fixture's core outlives it.
        m_previousPane = SetTextPane(&core);
    }
    // Ten characters in the plain format the editor gives new text.
    static void Retype(CTextElement& text) {
        // This gives one run per character, so selections and expectations can be written as run
        // numbers: run 3 is the letter d.
        text.SetPlainText("abcdefghij", kSans, 20, 0, 0, 400, 0);
        for (const auto& run : text.m_runs) {
            run->m_fontWeight = 400;
            run->m_italic = 0;
        }
    }
    void TearDown() override {
        SetTextPane(m_previousPane);
        OpsTest::TearDown();
    }

    // What the stage does when the text is selected: the first run's format and the element's options
    // shown, then the pane enabled (its one apply).
    void ShowSelected() {
        // Enabling applies what the controls hold to the element, so the format and the options
        // have to be shown first. In the reverse order that apply would write back whatever the
        // controls held before. The indent, margins and spacings are not copied from the run.
        const CTextRun& first = *element->m_runs.front();
        TextFormat f;
        f.textType = element->m_textType;
        f.size = first.m_fontSize;
        f.fontName = first.GetFontName();
        f.weight = first.m_fontWeight;
        f.italic = first.m_italic;
        f.colour = first.m_colour;
        f.alignment = first.m_alignment;
        SetTextPaneFormat(f);
        TextPaneOptions o;
        o.selectable = element->m_option1;
        o.showBorder = element->m_option2;
        o.editable = element->m_option3;
        o.lineType = element->m_lineType;
        o.maxChars = element->m_maxChars;
        o.variableName = element->m_variableName;
        SetTextPaneOptions(o);
        core.EnableControls(true);
    }
    // The text edited in place with runs first to end - 1 selected, the pane showing them and enabled.
    void EditInPlace(size_t first, size_t end) {
        // The core asks the stage for the running editor, so it has to be in place before the pane
        // is enabled and applies.
        stage.editor = EditorOf(*element, instance);
        // The end is exclusive: EditInPlace(3, 6) selects runs 3, 4 and 5, the letters d, e and f.
        stage.editor->SetSelection(0, int32_t(first), 0, int32_t(end));
        stage.editor->ShowCaretFormat();
        // Just the line type comes from the element; the other options are shown with their
        // defaults.
        TextPaneOptions o;
        o.lineType = element->m_lineType;
        SetTextPaneOptions(o);
        core.EnableControls(true);
    }
    std::vector<RunFormat> Formats() const {
        std::vector<RunFormat> formats;
        for (const auto& run : element->m_runs)
            formats.push_back(FormatOf(*run));
        return formats;
    }
    // Compares whole log entries with the text FakeTextStage::AddUndoStep writes for step 254, so
    // a step of another number is not counted. Clearing the stage's log starts the count again.
    int UndoSteps() const { return int(std::count(stage.log.begin(), stage.log.end(), "undo 254")); }
    // Works through an editor of its own that ends with the call, so the stage still has no
    // running editor and its log gains no entry.
    void MakeType(int32_t type) {
        auto editor = EditorOf(*element, instance);
        editor->SetTextType(type);
    }

    // The order of these three members matters: the core is built from the window and the stage,
    // so both must be constructed before it and destroyed after it.
    FakeTextWindow window;
    FakeTextStage stage;
    CProperties3Core core{window, stage};
    CInstance* instance = nullptr;
    CTextElement* element = nullptr;

private:
    ITextPane* m_previousPane = nullptr;
};

TEST_F(TextPaneCoreTest, ControlsFollowTheTypeAndTheEditableToggle) {
    const std::set<int> always = {kType,       kFont,       kSize,          kSizeSlider,  kColor,       kBold,
                                  kItalic,     kAlignLeft,  kAlignCenter,   kAlignRight,  kIndent,      kLeftMargin,
                                  kRightMargin, kLineSpacing, kIndentSlider, kLeftMarginSlider, kRightMarginSlider,
                                  kLineSpacingSlider};
    // Editable changes nothing for type 0. For types 1 and 2 it swaps kSelectable for kMaxChars,
    // and for type 2 it also takes away kUrl and kTarget.
    const struct {
        int type;
        bool editable;
        std::set<int> on; // of the controls that depend on them
    } cases[] = {
        {0, false, {kCharSpacing, kCharSpacingSlider, kCharPosition}},
        {0, true, {kCharSpacing, kCharSpacingSlider, kCharPosition}},
        {1, false, {kStyle, kVariable, kSelectable, kShowBorder, kEditable, kEmbedFont}},
        {1, true, {kStyle, kVariable, kShowBorder, kEditable, kEmbedFont, kMaxChars}},
        {2, false, {kStyle, kVariable, kSelectable, kShowBorder, kEditable, kEmbedFont, kUrl, kTarget}},
        {2, true, {kStyle, kVariable, kShowBorder, kEditable, kEmbedFont, kMaxChars}},
    };
    for (const auto& c : cases) {
        core.Controls().typeIndex = c.type;
        // The toggle keeps its state from the case before, so it is clicked just when it differs
        // from what this case wants.
        if (core.EditableToggle() != c.editable)
            core.OnEditable();
        core.OnTypeChanged();
        for (int id : kAllControls) {
            const bool expected = always.count(id) || c.on.count(id);
            // Reading the map creates a false entry for an id the core has not reported, so an
            // untouched control counts as disabled. Walking the full list finds a control wrongly
            // on as well as one wrongly off.
            EXPECT_EQ(window.enabled[id], expected) << "type " << c.type << " editable " << c.editable << " id " << id;
        }
        if (c.type != 0) {
            EXPECT_EQ(window.images[kSelectable], c.editable ? kSelectableGreyImage : 0);
        }
    }
    // Disabling the pane must also switch off the controls in the first set, which stayed on
    // through the six cases above.
    core.EnableControls(false);
    for (int id : kAllControls)
        EXPECT_FALSE(window.enabled[id]) << id;
}

// The limits themselves are accepted and the next number outside is refused: the size slider opens
// for 8 and 96 but not for 7 or 97. The check needs no pane, so the test does without the fixture.
TEST(TextPaneSliders, APressOpensTheSliderOnlyForATextWithinItsRange) {
    const struct {
        int slider;
        const char* text;
        bool opens;
    } cases[] = {
        {kSizeSlider, "8", true},          {kSizeSlider, "96", true},          {kSizeSlider, "7", false},
        {kSizeSlider, "97", false},        {kCharSpacingSlider, "-60", true}, {kCharSpacingSlider, "61", false},
        {kIndentSlider, "-200", true},     {kIndentSlider, "-201", false},    {kLeftMarginSlider, "-1", false},
        {kRightMarginSlider, "200", true}, {kLineSpacingSlider, "-360", true}, {kLineSpacingSlider, "361", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliderAcceptsText(c.slider, c.text), c.opens) << c.slider << " " << c.text;
}

TEST_F(TextPaneCoreTest, OneControlChangedReachesTheSelectedRunsAsOneAttribute) {
    // Some rows store a value other than the one chosen: character position index 1 is stored as 2
    // and index 2 as 1, and alignment 3 is stored as 4. Alignment belongs to the paragraph, so
    // that row expects it on all ten runs although three are selected.
    const struct {
        const char* what;
        std::function<void(CProperties3Core&)> change;
        std::function<void(RunFormat&)> expect; // on runs 3 to 5
        bool wholeParagraph;
    } cases[] = {
        {"size 24", [](CProperties3Core& p) { p.Controls().size = 24, p.ApplyToText(); },
         [](RunFormat& f) { std::get<0>(f) = 24; }, false},
        {"bold", [](CProperties3Core& p) { p.OnBold(); }, [](RunFormat& f) { std::get<1>(f) = 700; }, false},
        {"italic", [](CProperties3Core& p) { p.OnItalic(); }, [](RunFormat& f) { std::get<2>(f) = 1; }, false},
        {"colour", [](CProperties3Core& p) { p.ApplyPaletteColor(0x0000FF); },
         [](RunFormat& f) { std::get<3>(f) = 0x0000FF; }, false},
        {"superscript", [](CProperties3Core& p) { p.Controls().charPositionIndex = 1, p.ApplyToText(); },
         [](RunFormat& f) { std::get<4>(f) = 2; }, false},
        {"subscript", [](CProperties3Core& p) { p.Controls().charPositionIndex = 2, p.ApplyToText(); },
         [](RunFormat& f) { std::get<4>(f) = 1; }, false},
        {"character spacing", [](CProperties3Core& p) { p.Controls().charSpacing = 5, p.ApplyToText(); },
         [](RunFormat& f) { std::get<5>(f) = 5; }, false},
        {"align right", [](CProperties3Core& p) { p.OnAlignment(3); }, [](RunFormat& f) { std::get<6>(f) = 4; },
         true},
        {"font", [](CProperties3Core& p) { p.Controls().fontName = "DejaVu Serif", p.ApplyToText(); },
         [](RunFormat& f) { std::get<11>(f) = "DejaVu Serif"; }, false},
    };
    for (const auto& c : cases) {
        // Back to the plain format, or a row would be judged against what an earlier row left on
        // the runs.
        Retype(*element);
        stage.log.clear();
        EditInPlace(3, 6);
        // Taken after EditInPlace because enabling the pane already applies once. From here the
        // row's own change is the one difference expected.
        std::vector<RunFormat> expected = Formats();
        for (size_t k = 0; k < expected.size(); ++k)
            if (c.wholeParagraph || (k >= 3 && k < 6))
                c.expect(expected[k]);
        // Set without an apply of its own, so it has to travel with whichever control the row
        // changes.
        core.Controls().variableName = "score";
        c.change(core);
        EXPECT_EQ(Formats(), expected) << c.what;
        EXPECT_EQ(stage.editor->m_variableName, "score") << c.what << ": the variable always";
        // The log was cleared before the pane was enabled, so a count of 1 also shows that the
        // enabling's own apply recorded nothing.
        EXPECT_EQ(UndoSteps(), 1) << c.what;
        // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a
        // huge number.
        ASSERT_GE(stage.log.size(), 2u);
        EXPECT_EQ(stage.log[stage.log.size() - 2], "FocusStage") << c.what << ": the stage takes the keys back";
    }
}

TEST_F(TextPaneCoreTest, AnEmptySizeForRunsOfDifferentSizesChangesNothing) {
    // Runs 3 to 5 now have the sizes 20, 33 and 20, so there is no common number to show: the
    // control holds no value and ShownValues gives -1. An apply must take that as "leave the sizes
    // alone", or the 33 would be lost.
    element->m_runs[4]->m_fontSize = 33;
    EditInPlace(3, 6);
    EXPECT_FALSE(core.Controls().size.has_value());
    EXPECT_EQ(core.ShownValues().size, -1);
    const std::vector<RunFormat> before = Formats();
    core.ApplyToText();
    EXPECT_EQ(Formats(), before);
}

TEST_F(TextPaneCoreTest, AUrlReachesTheSelectedRunsOfHtmlAndEveryRunOfDynamicText) {
    for (int32_t type : {TextType::Html, TextType::Dynamic}) {
        MakeType(type);
        // The first round leaves links on runs 3 to 5, which would otherwise still be there in the
        // second.
        for (const auto& run : element->m_runs)
            run->SetUrl("");
        EditInPlace(3, 6);
        // The link rule depends on the type, so the checks below mean nothing unless the pane has
        // taken it over from the text.
        ASSERT_EQ(core.Controls().typeIndex, type);
        core.Controls().url = "http://example.org/a";
        core.Controls().targetIndex = 2;
        core.ApplyToText();
        for (size_t k = 0; k < element->m_runs.size(); ++k) {
            // For Html, runs 3, 4 and 5 are linked and the other seven keep an empty URL and the
            // target -1. For Dynamic the selection plays no part and all ten are linked.
            const bool linked = type == TextType::Dynamic || (k >= 3 && k < 6);
            EXPECT_EQ(element->m_runs[k]->m_url, linked ? "http://example.org/a" : "") << type << " run " << k;
            EXPECT_EQ(element->m_runs[k]->m_target, linked ? 2 : -1) << type << " run " << k;
        }
        // Ends this editor before MakeType attaches another one to the same element in the next
        // round.
        stage.editor.reset();
    }
}

// The controls are filled by hand here, since ShowSelected would enable the pane and so use up the
// first apply. That first apply leaves the 20 out and the element stays at 0; the second stores
// the 30.
TEST_F(TextPaneCoreTest, MaxCharsOfASelectedTextWaitsForTheFirstApply) {
    MakeType(TextType::Dynamic);
    element->m_option3 = 1;
    element->m_maxChars = 0;
    // The pane shows no count yet: nothing has been applied since it was made.
    core.Controls().typeIndex = TextType::Dynamic;
    core.Controls().editable = true;
    core.ShowControls(TextPaneControl::Editable);
    core.Controls().maxChars = 20;
    core.ApplyToText();
    EXPECT_EQ(element->m_maxChars, 0);
    core.Controls().maxChars = 30;
    core.ApplyToText();
    EXPECT_EQ(element->m_maxChars, 30);
}

TEST_F(TextPaneCoreTest, TheFirstApplyAfterEnablingRecordsNoUndoStepAndEveryLaterOneDoes) {
    FakeDocument document(M());
    SetUndoHistory(&document);
    ShowSelected();
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(core.AppliedSinceEnabling());
    core.ApplyToText(); // nothing differs
    EXPECT_EQ(UndoSteps(), 1);
    // Enabling starts the rule afresh: its own apply goes unrecorded again, so the count stays at
    // 1 until the next apply.
    core.EnableControls(false);
    core.EnableControls(true);
    EXPECT_EQ(UndoSteps(), 1);
    core.ApplyToText();
    EXPECT_EQ(UndoSteps(), 2);
    // The document holds one snapshot before any step, so two recorded steps make three.
    EXPECT_EQ(document.m_snapshots.size(), 3u);
}

TEST_F(TextPaneCoreTest, TheShownBoldAndOptionsAreWhatAClickFlips) {
    // The weights and the option are set before ShowSelected, which copies them to the pane. The
    // clicks below then have to start from bold on and Editable on.
    for (const auto& run : element->m_runs)
        run->m_fontWeight = 700;
    MakeType(TextType::Html);
    element->m_option3 = 1;
    ShowSelected();
    EXPECT_TRUE(core.BoldToggle());
    EXPECT_TRUE(core.EditableToggle());
    // Editable on: the field is selectable anyway, the link belongs to what the user types.
    EXPECT_FALSE(window.enabled[kUrl]);
    EXPECT_FALSE(window.enabled[kTarget]);
    EXPECT_TRUE(window.enabled[kMaxChars]);
    EXPECT_FALSE(window.enabled[kSelectable]);
    EXPECT_EQ(window.images[kSelectable], kSelectableGreyImage);

    // Had the toggle not followed the shown weight, this click would switch bold on and leave the
    // runs at 700.
    core.OnBold();
    for (const auto& run : element->m_runs)
        EXPECT_EQ(run->m_fontWeight, 400);
    core.OnEditable();
    EXPECT_EQ(element->m_option3, 0);
    EXPECT_TRUE(window.enabled[kUrl]);
    EXPECT_FALSE(window.enabled[kMaxChars]);
}

TEST_F(TextPaneCoreTest, ASelectedTextTakesTheSizeOnEveryRunAndUndoRestoresIt) {
    FakeDocument document(M());
    SetUndoHistory(&document);
    ShowSelected();
    // The enabling's apply records nothing, so this second one puts the text as it now stands into
    // the history, as the state that undoing the size must bring back.
    core.ApplyToText();
    std::vector<RunFormat> expected = Formats();
    for (RunFormat& f : expected)
        std::get<0>(f) = 24;
    stage.log.clear();
    core.Controls().size = 24;
    core.ApplyToText();
    EXPECT_EQ(Formats(), expected);
    // With no editor running, the core begins one, changes the runs through it and commits it. The
    // undo step comes last, so its snapshot holds the committed size. Unlike an edit in place,
    // this path logs no FocusStage.
    EXPECT_EQ(stage.log, (std::vector<std::string>{"BeginTextEditing", "CommitTextEditor", "RedrawNow",
                                                    "ShowTextFormatInPane", "undo 254"}));
    EXPECT_EQ(stage.editor, nullptr);
    ExpectUndoAndRedoRestore(document, M(), "size");
}

TEST_F(TextPaneCoreTest, EveryApplyToASelectedTextUndoesAndRedoesByteForByte) {
    MakeType(TextType::Html);
    // Kept as ids because the pointers into the movie do not survive the reload that an undo
    // brings.
    const int32_t layerId = instance->m_layerId, instanceId = instance->m_instanceId;
    const int32_t textId = instance->FirstElementId();
    FakeDocument document(M());
    SetUndoHistory(&document);
    // A row has to change something the text does not already have, or the comparison of the two
    // snapshots below fails.
    const struct {
        const char* what;
        std::function<void(CProperties3Core&)> change;
    } changes[] = {
        {"size", [](CProperties3Core& p) { p.Controls().size = 31, p.ApplyToText(); }},
        {"bold", [](CProperties3Core& p) { p.OnBold(); }},
        {"italic", [](CProperties3Core& p) { p.OnItalic(); }},
        {"colour", [](CProperties3Core& p) { p.ApplyPaletteColor(0x00FF00); }},
        {"centred", [](CProperties3Core& p) { p.OnAlignment(2); }},
        {"indent", [](CProperties3Core& p) { p.Controls().indent = 8, p.ApplyToText(); }},
        {"line spacing", [](CProperties3Core& p) { p.Controls().lineSpacing = 4, p.ApplyToText(); }},
        {"font", [](CProperties3Core& p) { p.Controls().fontName = "DejaVu Serif", p.ApplyToText(); }},
        {"url", [](CProperties3Core& p) { p.Controls().url = "http://example.org", p.ApplyToText(); }},
        {"target", [](CProperties3Core& p) { p.Controls().targetIndex = 3, p.ApplyToText(); }},
        {"variable", [](CProperties3Core& p) { p.Controls().variableName = "v", p.ApplyToText(); }},
        {"style", [](CProperties3Core& p) { p.Controls().lineType = 0, p.ApplyToText(); }},
        {"selectable", [](CProperties3Core& p) { p.OnSelectable(); }},
        {"editable", [](CProperties3Core& p) { p.OnEditable(); }},
    };
    for (const auto& c : changes) {
        // Undo reloads the movie: the selection is made again by its ids and the pane shows the text.
        ShowFrame(1, false, nullptr);
        CSelectionItem entry;
        entry.m_layerId = layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = instanceId;
        entry.m_primary = true;
        GetCurrentTimeline()->m_selection = {entry};
        element = FindMovieLibraryObject(textId);
        ASSERT_NE(element, nullptr);
        ShowSelected();
        // Showing the frame marks outlines valid: bytes a loaded movie never has.
        for (const auto* list : M().AllTimelineLists())
            for (const auto& timeline : *list)
                timeline->InvalidateContours();
        // Counted after ShowSelected, whose apply adds no step, so the change must add exactly
        // one. The new snapshot is then at index steps and the state before it at steps - 1.
        const size_t steps = document.m_snapshots.size();
        c.change(core);
        ASSERT_EQ(document.m_snapshots.size(), steps + 1) << c.what;
        EXPECT_NE(document.m_snapshots[steps], document.m_snapshots[steps - 1]) << c.what << ": nothing changed";
        ExpectUndoAndRedoRestore(document, M(), c.what);
    }
}

TEST_F(TextPaneCoreTest, ShowBorderOfASelectedTextLaysItOutThroughAnEditorOfItsOwn) {
    MakeType(TextType::Dynamic);
    FakeDocument document(M());
    SetUndoHistory(&document);
    ShowSelected();
    stage.log.clear();
    // With no editor running, the border takes the same path as a size change: an editor is begun,
    // committed and followed by the undo step.
    core.OnShowBorder();
    EXPECT_EQ(element->m_option2, 1);
    EXPECT_EQ(stage.log, (std::vector<std::string>{"BeginTextEditing", "CommitTextEditor", "RedrawNow",
                                                    "ShowTextFormatInPane", "undo 254"}));
    ExpectUndoAndRedoRestore(document, M(), "show border");
}

TEST_F(TextPaneCoreTest, EmbedFontStoresTheDialogsChoiceOnOkOnly) {
    MakeType(TextType::Dynamic);
    element->m_embeddedChars = "xyz";
    element->m_embeddedRangeFlags[3] = 1;
    const Bytes before = StoredMovieBytes(M());
    // The dialog hands these back even when it is cancelled, so the unchanged bytes prove that the
    // core drops them.
    window.dialogChars = "0123";
    window.dialogFlags[0] = 1;
    window.dialogFlags[2] = 1;
    window.dialogOk = false;
    core.OnEmbedFont();
    ASSERT_TRUE(window.dialogGot.has_value());
    EXPECT_EQ(window.dialogGot->first, "xyz");
    EXPECT_EQ(window.dialogGot->second[3], 1);
    EXPECT_EQ(StoredMovieBytes(M()), before) << "Cancel";

    // A running editor is committed first.
    stage.editor = EditorOf(*element, instance);
    window.dialogOk = true;
    core.OnEmbedFont();
    // The log is not cleared in this test, so the front entry is the first one logged since it
    // began.
    EXPECT_EQ(stage.log.front(), "CommitTextEditor");
    EXPECT_EQ(element->m_embeddedChars, "0123");
    EXPECT_EQ(element->m_embeddedRangeFlags[0], 1);
    EXPECT_EQ(element->m_embeddedRangeFlags[2], 1);
    // The new flags replace the old ones and are not merged with them: range 3 was on before and
    // is now off.
    EXPECT_EQ(element->m_embeddedRangeFlags[3], 0);
    // The names follow from the flags: 0 and 2 are on, so the entries 0 and 2 of kEmbeddedRanges
    // are stored, in that order.
    EXPECT_EQ(element->m_embeddedRangeNames,
              (std::vector<std::string>{kEmbeddedRanges[0].name, kEmbeddedRanges[2].name}));
}

} // namespace
