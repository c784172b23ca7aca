// The text pane as the Properties page of the main frame under Xvfb, over a text of ten characters that the
// text engine edits in place (the stage's editing hooks stand in for the stage's own editor): a size typed
// with Enter reaches the selected runs with one undo step, Bold makes them bold, a selected text takes the
// size on every run, a size beyond the box's range is refused, a colour picked in the palette colours the
// text, and the pane's look for Static and for HTML with Editable on. The program's application comes from
// the folder's timeline window test.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/panels/controls/color_button.h"
#include "editor/control_kit/number_edit.h"
#include "editor/panels/text_pane.h"
#include "editor/shell/color_palette.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/text_editing_hooks.h"
#include "editor/stage/text/text_editor.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/timeline.h"
#include "platform/message_sink.h"

#include <wx/choice.h>
#include <wx/uiaction.h>

namespace {

using namespace TextPane;

// Drives the real pane in the real frame with simulated mouse and keyboard input. Start has to run
// first in a test, since it opens the program, places and selects the text, and finds the pane.
// The fixture owns the in-place editor, and the hooks hand it to the code that asks for one.
class TextPaneGuiTest : public AppTest {
protected:
    // As a member this is registered before Start opens the frame, so the frame's stage view can
    // be made from it.
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(1280, 900);
        guitest::Yield(100);
        CMovieModel& movie = *GetCurrentMovie();
        CTimeline* scene = GetCurrentTimeline();
        auto text = std::make_unique<CTextElement>();
        text->SetPlainText("abcdefghij", "DejaVu Sans", 20, 0, 0, 400, 0);
        // In the plain format the editor gives new text.
        for (const auto& run : text->m_runs)
            run->m_fontWeight = 400, run->m_italic = 0;
        const int32_t id = movie.AddLibraryObject(std::move(text));
        element = FindMovieLibraryObject(id);
        instance = render_fixture::Place(movie, scene->m_layers.front()->GetFrame(1), ElementKind::Text, id, 60, 60);
        CSelectionItem entry;
        entry.m_layerId = instance->m_layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = instance->m_instanceId;
        entry.m_primary = true;
        scene->m_selection = {entry};
        // The hooks do for the program what FakeTextStage does for the core: the first returns the
        // running editor, the second begins one on a placed text and the third ends it. They
        // capture the fixture, so TearDown has to take them out again.
        m_previousHooks = SetTextEditingHooks({
            [this] { return editor.get(); },
            [this](CInstance& placed) {
                editor = NewEditor(placed);
                return editor.get();
            },
            [this] { editor.reset(); },
            {},
        });
        Frame().ShowPropertiesPages(4, 1);
        // The simulated clicks need the pane really on the screen, so the area that holds it is
        // kept open and given time to lay itself out.
        Frame().GetBottomArea()->SetAutoHidden(false);
        Frame().GetBottomArea()->Expand();
        guitest::Yield(150);
        pane = FindTextPropertiesPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->IsShownOnScreen());
    }
    // The hooks go first because they point at this fixture. The editor goes next, while the movie
    // with the text it is attached to still exists.
    void TearDown() override {
        SetTextEditingHooks(std::move(m_previousHooks));
        editor.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<CTextEditor> NewEditor(CInstance& placed) {
        CTextElement* text = FindMovieLibraryObject(placed.FirstElementId());
        auto e = std::make_unique<CTextEditor>(*text);
        e->Attach(text, &placed);
        e->SetBox(text->m_left, text->m_top, text->m_right, text->m_bottom);
        e->LayoutLines();
        return e;
    }
    // Needs an open document, which Start provides by opening the program.
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    // Selecting the old text first makes the typing replace it; otherwise 24 would be added to the
    // 20 already there. Enter is what makes the pane apply the number.
    void TypeInto(CNumberEdit* edit, const std::string& text) {
        guitest::Click(edit);
        edit->SelectAll();
        guitest::TypeText(text);
        guitest::PressKey(WXK_RETURN);
        guitest::Yield(50);
    }
    std::vector<int> Sizes() const {
        std::vector<int> sizes;
        for (const auto& run : element->m_runs)
            sizes.push_back(run->m_fontSize);
        return sizes;
    }

    CTextElement* element = nullptr;
    CInstance* instance = nullptr;
    CProperties3* pane = nullptr;
    std::unique_ptr<CTextEditor> editor;

private:
    TextEditingHooks m_previousHooks;
};

TEST_F(TextPaneGuiTest, ASizeAndBoldReachTheRunsEditedInPlaceAndASelectedTextTakesTheSizeOnEveryRun) {
    Start();
    editor = NewEditor(*instance);
    // Selects runs 3, 4 and 5; the end position is exclusive.
    editor->SetSelection(0, 3, 0, 6);
    editor->ShowCaretFormat();
    pane->EnableControls(1);
    guitest::Yield(50);
    EXPECT_EQ(pane->Edit(kSize)->GetValue(), "20");
    // Counted after the enabling, so that just the typed size and the Bold click add to it.
    const size_t steps = Doc().GetHistory().size();
    TypeInto(pane->Edit(kSize), "24");
    EXPECT_EQ(Sizes(), (std::vector<int>{20, 20, 20, 24, 24, 24, 20, 20, 20, 20}));
    EXPECT_EQ(Doc().GetHistory().size(), steps + 1);

    // The selection must have survived the typing in the size box, because Bold has to reach the
    // same three runs.
    guitest::Click(pane->Control(kBold));
    guitest::Yield(50);
    for (size_t k = 0; k < element->m_runs.size(); ++k)
        EXPECT_EQ(element->m_runs[k]->m_fontWeight, k >= 3 && k < 6 ? 700 : 400) << k;
    EXPECT_EQ(Doc().GetHistory().size(), steps + 2);

    // Editing ends; the selected text shows its first run's format and takes a new size everywhere.
    editor.reset();
    // A short-lived editor on the first run puts that run's format, size 20 and not bold, into the
    // pane. It is gone before the pane is enabled, so the pane then works on the selected text as
    // a whole.
    editor = NewEditor(*instance);
    editor->SetSelection(0, 0, 0, 1);
    editor->ShowCaretFormat();
    editor.reset();
    pane->EnableControls(1);
    // Read after the enabling, whose own apply may touch the weights, so the loop below judges the
    // size change alone.
    const std::vector<int> weights = [&] {
        std::vector<int> w;
        for (const auto& run : element->m_runs)
            w.push_back(run->m_fontWeight);
        return w;
    }();
    TypeInto(pane->Edit(kSize), "24");
    EXPECT_EQ(Sizes(), std::vector<int>(10, 24));
    for (size_t k = 0; k < element->m_runs.size(); ++k)
        EXPECT_EQ(element->m_runs[k]->m_fontWeight, weights[k]) << k;
    EXPECT_EQ(editor, nullptr) << "the temporary editor was committed";

    // Beyond the box's range: refused, nothing applied.
    const size_t before = Doc().GetHistory().size();
    // Has to exist before the number is typed, so that the refusal is recorded here and its text
    // can be compared.
    quarnel::RecordingMessageSink messages;
    // 200 is above the upper limit of 96, so the runs keep 24 and the history does not grow.
    TypeInto(pane->Edit(kSize), "200");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter a number between 8 and 96."});
    EXPECT_EQ(Sizes(), std::vector<int>(10, 24));
    EXPECT_EQ(Doc().GetHistory().size(), before);
}

TEST_F(TextPaneGuiTest, StaticAndEditableHtmlShowTheirControls) {
    Start();
    pane->EnableControls(1);
    guitest::Yield(50);
    EXPECT_TRUE(pane->Control(kCharSpacing)->IsEnabled());
    EXPECT_FALSE(pane->Control(kStyle)->IsEnabled());
    EXPECT_FALSE(pane->Control(kEmbedFont)->IsEnabled());
    guitest::SaveScreenshot(pane, "static");

    auto* type = static_cast<wxChoice*>(pane->Control(kType));
    type->SetSelection(TextType::Html);
    // In wxWidgets SetSelection sends no event, so the choice a user would make is built and sent
    // by hand.
    wxCommandEvent chosen(wxEVT_CHOICE, kType);
    chosen.SetInt(TextType::Html);
    chosen.SetEventObject(type);
    type->GetEventHandler()->ProcessEvent(chosen);
    guitest::Yield(50);
    // The choice reaches the element at once, without a separate apply from the test.
    EXPECT_EQ(element->m_textType, TextType::Html);
    EXPECT_TRUE(pane->Control(kUrl)->IsEnabled());
    guitest::Click(pane->Control(kEditable));
    guitest::Yield(50);
    EXPECT_EQ(element->m_option3, 1);
    // With Editable on, an HTML text loses its link controls and Selectable and gains Max chars.
    // Character spacing went off with the change from Static.
    EXPECT_FALSE(pane->Control(kUrl)->IsEnabled());
    EXPECT_FALSE(pane->Control(kTarget)->IsEnabled());
    EXPECT_TRUE(pane->Control(kMaxChars)->IsEnabled());
    EXPECT_FALSE(pane->Control(kSelectable)->IsEnabled());
    EXPECT_FALSE(pane->Control(kCharSpacing)->IsEnabled());
    guitest::SaveScreenshot(pane, "html-editable");
}

TEST_F(TextPaneGuiTest, APaletteColourBecomesTheSelectedTextsColour) {
    Start();
    pane->EnableControls(1);
    guitest::Click(pane->Control(kColor));
    CColorPalatteDLG* palette = CProperties3::GetPalette();
    ASSERT_NE(palette, nullptr);
    // The palette is a window of its own that opens some time after the click, so the test waits
    // for it before measuring or clicking.
    ASSERT_TRUE(guitest::WaitFor([&] { return palette->IsShownOnScreen(); }));
    guitest::Yield(150);
    // Opened at the colour button's lower right corner.
    const wxRect button = pane->Control(kColor)->GetScreenRect();
    EXPECT_NEAR(palette->GetScreenPosition().x, button.GetRight(), 2);
    const auto& cell = ColorPalette::CellAt(5, 7); // 0x996633
    // The 7 pixels lead from the cell's corner into the cell, away from its border.
    const wxPoint at = palette->ClientToScreen(wxPoint(cell.left + 7, cell.top + 7));
    // The pointer moves first and the events are let through, so the palette sees it over the cell
    // before the button goes down.
    wxUIActionSimulator().MouseMove(at);
    guitest::Yield(50);
    guitest::ClickAt(at);
    ASSERT_TRUE(guitest::WaitFor([&] { return !palette->IsShown(); }));
    guitest::Yield(50);
    // The stored colour has red in the lowest byte and blue in the third, so the cell's 0x996633,
    // red 99 and blue 33, is read back as 0x336699.
    EXPECT_EQ(static_cast<CMycolorButton*>(pane->Control(kColor))->GetColor(), 0x336699u);
    // No editor is running, so the colour goes to all ten runs and not to a selection.
    for (const auto& run : element->m_runs)
        EXPECT_EQ(run->m_colour, 0x336699);
}

} // namespace
