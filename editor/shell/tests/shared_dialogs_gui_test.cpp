// The shared dialogs and controls under Xvfb, driven by simulated input: the colour palette popup, the
// Convert to Symbol, Embed Font, Select Folder and missing-fonts dialogs, and the instances list.
#include "editor/document/font_substituter.h"
#include "editor/library/usage_lists.h"
#include "editor/panels/controls/font_combo.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/convert_to_symbol_pane.h"
#include "editor/shell/missing_fonts_dialog.h"
#include "editor/shell/embed_font_pane.h"
#include "editor/shell/image_grid_ctrl.h"
#include "editor/shell/registered_messages.h"
#include "editor/shell/shared_dialogs.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/bitmap_element.h"
#include "model/editor_state.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "platform/image.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <wx/gauge.h>

#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The byte order matters when reading the checks: red is in the lowest byte, so Rgb(10, 200, 30)
// is 0x1EC80A as a number and "#0AC81E" as text.
uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

// Takes screen coordinates, so callers convert from a window's own first. The yields after both
// moves let the window handle them before the caller checks what hovering did.
void MoveTo(const wxPoint& screenPoint) {
    wxUIActionSimulator simulator;
    // Two steps, so that the window under the pointer sees a move inside it.
    simulator.MouseMove(screenPoint + wxPoint(1, 1));
    guitest::Yield(40);
    simulator.MouseMove(screenPoint);
    guitest::Yield(80);
}

// A window of the program in a known colour, and the colours the palette tells it.
class PaletteOwner : public wxFrame {
public:
    // Placed at the origin without a border, 400 by 300, so that the point (200, 150) lies on its
    // coloured panel and clear of the popup opened at x = 500. The panel is the frame's only
    // child, and wx stretches such a child over the whole client area.
    PaletteOwner() : wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(400, 300), wxBORDER_NONE) {
        auto* panel = new wxPanel(this);
        panel->SetBackgroundColour(wxColour(10, 200, 30));
        // The chosen colour travels in the event's extra long, not in its integer.
        Bind(EVT_COLOR_PALATTE_VALUE_CHANGED,
             [this](wxCommandEvent& event) { m_delivered.push_back(static_cast<uint32_t>(event.GetExtraLong())); });
        Show();
    }
    std::vector<uint32_t> m_delivered;
};

// Takes the place of a pane that the palette calls directly, as opposed to the owner window, which
// is told by an event.
class RecordingTarget : public IColorPaletteTarget {
public:
    void ApplyPaletteColor(uint32_t colour) override { m_colours.push_back(colour); }
    void ApplyNoColor() override { ++m_noColour; }
    std::vector<uint32_t> m_colours;
    int m_noColour = 0;
};

// One popup is opened again and again, and the two recorders are compared after each closing.
// Their counts carry over from step to step, so a later "size 1" means that nothing was added
// since.
TEST(ColorPaletteGui, HoverClickSampleEnterAndEscape) {
    // Top-level windows in wx are ended with Destroy, which deletes them later from the event
    // loop, so the frame is made with new and not on the stack.
    auto* owner = new PaletteOwner;
    guitest::Yield(150);
    RecordingTarget pane;
    // The text pane is registered from the start, although the first opening is for the grid: the
    // grid's colour must go to the owner and leave this pane untouched.
    SetColorPaletteTarget(kColorTargetText, &pane);
    auto* popup = new CColorPalatteDLG(owner);
    popup->Open(kColorTargetGrid, 0, wxPoint(500, 100), Rgb(1, 2, 3));
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsShownOnScreen(); }));
    guitest::Yield(150);
    EXPECT_EQ(popup->GetPosition(), wxPoint(500, 100));

    // Hovering cell (5, 7) shows its colour; the click delivers it to the parent.
    const auto& cell = ColorPalette::CellAt(5, 7);
    // Seven pixels in from the left and top is the middle of a 14-pixel cell. The cell's edge
    // would not do, since hovering needs a point inside it.
    MoveTo(popup->ClientToScreen(wxPoint(cell.left + 7, cell.top + 7)));
    EXPECT_EQ(popup->GetHexEdit()->GetValue(), "#996633");
    guitest::SaveScreenshot(popup, "hover-996633");
    guitest::ClickAt(popup->ClientToScreen(wxPoint(cell.left + 7, cell.top + 7)));
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    EXPECT_EQ(owner->m_delivered, std::vector<uint32_t>{Rgb(153, 102, 51)});
    EXPECT_EQ(popup->GetColor(), Rgb(153, 102, 51));

    // Off the popup, over the program's own window, the preview samples that window; Enter delivers it,
    // here to the text pane called directly.
    popup->Open(kColorTargetText, 0, wxPoint(500, 100), Rgb(1, 2, 3));
    guitest::Yield(150);
    // The preview must turn into the panel's own colour, 10, 200, 30, which reads "#0AC81E" in the
    // hex field.
    MoveTo(wxPoint(200, 150));
    EXPECT_EQ(popup->GetHexEdit()->GetValue(), "#0AC81E");
    EXPECT_EQ(popup->GetPendingColor(), Rgb(10, 200, 30));
    guitest::SaveScreenshot(popup, "sampled");
    guitest::PressKey(WXK_RETURN);
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    // The text pane has the colour by direct call, and the owner's list, checked further down,
    // stays at the single colour from the grid.
    EXPECT_EQ(pane.m_colours, std::vector<uint32_t>{Rgb(10, 200, 30)});

    // Escape delivers nothing; the No Colour button shows only when asked for.
    popup->Open(kColorTargetText, 1, wxPoint(500, 100), Rgb(1, 2, 3));
    guitest::Yield(150);
    MoveTo(popup->ClientToScreen(wxPoint(cell.left + 7, cell.top + 7)));
    guitest::SaveScreenshot(popup, "with-no-colour");
    // Typed hex digits: "#" only first, letters beyond F refused; missing digits are leading zeros.
    popup->GetHexEdit()->Clear();
    // Typed keys go to the window under the pointer, so the pointer is put on the hex field before
    // typing.
    MoveTo(popup->GetHexEdit()->GetScreenRect().GetPosition() + wxPoint(20, 8));
    // Of the five characters three stay: the leading "#" and the two Fs. The second "#" is not
    // first any more, and g is no hex digit. "#FF" then fills the lowest digits of the written
    // form, which are blue.
    guitest::TypeText("#F#gF");
    EXPECT_TRUE(guitest::WaitFor([&] { return popup->GetHexEdit()->GetValue() == "#FF"; }));
    EXPECT_EQ(popup->GetPendingColor(), Rgb(0, 0, 255));
    guitest::PressKey(WXK_ESCAPE);
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    EXPECT_EQ(pane.m_colours.size(), 1u);
    EXPECT_EQ(owner->m_delivered.size(), 1u);

    // The stroke and fill pane's No Colour button turns its stroke or fill off.
    RecordingTarget shape;
    // Registered by address only, so the entry is cleared again below, before the local recorder
    // goes.
    SetColorPaletteTarget(kColorTargetShape, &shape);
    popup->Open(kColorTargetShape, 1, wxPoint(500, 100), 0);
    guitest::Yield(150);
    // The button's rectangle is in the popup's client coordinates, and 8 pixels in from its corner
    // is enough to hit it.
    guitest::ClickAt(popup->ClientToScreen(popup->GetNoColorButtonRect().GetPosition() + wxPoint(8, 8)));
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    EXPECT_EQ(shape.m_noColour, 1);
    EXPECT_TRUE(shape.m_colours.empty());
    SetColorPaletteTarget(kColorTargetShape, nullptr);

    // A click off the popup only closes it.
    popup->Open(kColorTargetGrid, 0, wxPoint(500, 100), 0);
    guitest::Yield(150);
    guitest::ClickAt(wxPoint(200, 150));
    EXPECT_TRUE(guitest::WaitFor([&] { return !popup->IsShown(); }));
    // Still the one colour from the first step: closing by a click elsewhere must not deliver the
    // colour under the pointer.
    EXPECT_EQ(owner->m_delivered.size(), 1u);

    bool destroyedTold = false;
    owner->Bind(EVT_COLOR_PALETTE_DESTROYED, [&](wxCommandEvent&) { destroyedTold = true; });
    // The pane registered at the top is a local as well, so the palette must forget it before the
    // test returns.
    SetColorPaletteTarget(kColorTargetText, nullptr);
    owner->Destroy();
    guitest::Yield(50);
    (void)destroyedTold; // the main window hears it; here the owner is no application main window
}

// The stage as the Convert to Symbol dialog sees it, recording each operation.
class RecordingConvertOps : public IConvertToSymbolOps {
public:
    // The shape refers to kind 1, which is no symbol, so it cannot be converted itself. The placed
    // instance has numbers that occur nowhere else, 3, 1 and 77, so the later SetSelection call
    // can be traced back to it.
    RecordingConvertOps() {
        m_shape.m_refs.emplace_back(1, 5);
        m_placed.m_layerId = 3;
        m_placed.m_frameNumber = 1;
        m_placed.m_instanceId = 77;
    }
    int SelectionCount() override { return 2; }
    CInstance* FirstSelectedInstance() override { return &m_shape; }
    // Reports that the selection has no single place. The wrapping path tested with this class
    // does not go on to SelectElementsOfLayers.
    bool SelectionPlace(int32_t&, int32_t&, std::vector<int32_t>&) override { return false; }
    std::string NewSymbolName() override { return "Symbol 4"; }
    // The one name already taken in the library; the check for duplicate names is tested against
    // it.
    std::vector<std::string> LibraryItemNames() override { return {"Symbol 1"}; }
    bool GetCurrentViewTransform(View& view) override {
        m_calls.push_back("GetCurrentViewTransform");
        // The zoom of 2.0 is the value to look for in the later SetStageView call, where
        // std::to_string writes it with six decimals.
        view = {1, 2, 3, 4, 2.0, 1};
        return true;
    }
    // Returns the new library item's id and, through x and y, the point where it belongs. The
    // values 9, 120 and 80 must come back unchanged in PlaceElementInCurrentFrame, which shows
    // that the dialog passes them on.
    int32_t GroupSelection(int kind, const std::string& name, double& x, double& y) override {
        m_calls.push_back("GroupSelection " + std::to_string(kind) + " " + name);
        x = 120;
        y = 80;
        return 9;
    }
    CInstance* PlaceElementInCurrentFrame(int32_t itemId, double x, double y) override {
        m_calls.push_back("PlaceElementInCurrentFrame " + std::to_string(itemId) + " " + std::to_string(int(x)) + " " +
                          std::to_string(int(y)));
        return &m_placed;
    }
    void DeleteSelectedElements() override { m_calls.push_back("DeleteSelectedElements"); }
    void RedrawTimeline() override { m_calls.push_back("RedrawTimeline"); }
    void SetSelection(int32_t layer, int32_t frame, int32_t id) override {
        m_calls.push_back("SetSelection " + std::to_string(layer) + " " + std::to_string(frame) + " " +
                          std::to_string(id));
    }
    void SetStageView(const View& view) override { m_calls.push_back("SetStageView " + std::to_string(view.zoom)); }
    // Recorded without its arguments, since the two-shape test expects no such call; the derived
    // class below adds them.
    void ConvertSelectionToSymbol(int, const std::string&) override { m_calls.push_back("ConvertSelectionToSymbol"); }
    void SelectElementsOfLayers(int32_t, int32_t, const std::vector<int32_t>&) override {
        m_calls.push_back("SelectElementsOfLayers");
    }
    void RedrawStage() override { m_calls.push_back("RedrawStage"); }
    void RefreshMovieExplorer() override { m_calls.push_back("RefreshMovieExplorer"); }
    void RefreshLibraryPanel() override { m_calls.push_back("RefreshLibraryPanel"); }
    void AddUndoStep(int step) override { m_calls.push_back("AddUndoStep " + std::to_string(step)); }

    CInstance m_shape;
    CInstance m_placed;
    std::vector<std::string> m_calls;
};

// The recorded calls form one list, so their order is checked as well as their presence. The view
// is read first and restored near the end, and the undo step comes last, after the stage and the
// panels were refreshed.
TEST(ConvertToSymbolGui, TwoShapesAreWrappedInAMovieClipInTheOperationsOrder) {
    RecordingConvertOps ops;
    CConvertToSymbolPane dialog(nullptr, &ops);
    const int result = guitest::RunModal(dialog, [&] {
        // With two shapes selected the dialog opens on movie clip and wrap, and converting the
        // item itself is not on offer.
        EXPECT_TRUE(dialog.GetMovieClipButton()->GetValue());
        EXPECT_FALSE(dialog.GetConvertItselfButton()->IsEnabled());
        EXPECT_TRUE(dialog.GetWrapButton()->GetValue());
        EXPECT_EQ(dialog.GetNameEdit()->GetValue(), "Symbol 4");
        guitest::SaveScreenshot(&dialog, "two-shapes");
        // Choosing Button keeps the wrap: two items never convert themselves.
        guitest::Click(dialog.GetButtonButton());
        EXPECT_TRUE(dialog.GetButtonButton()->GetValue());
        EXPECT_FALSE(dialog.GetConvertItselfButton()->IsEnabled());
        guitest::Click(dialog.GetMovieClipButton());
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // The old elements must be deleted while they are still the selection. Selecting the placed
    // instance first would make DeleteSelectedElements remove the new symbol's instance instead.
    // The 4 in GroupSelection is the chosen movie clip kind.
    const std::vector<std::string> expected = {
        "GetCurrentViewTransform",
        "GroupSelection 4 Symbol 4",
        "PlaceElementInCurrentFrame 9 120 80",
        "DeleteSelectedElements",
        "RedrawTimeline",
        "SetSelection 3 1 77",
        "SetStageView 2.000000",
        "RedrawStage",
        "RefreshMovieExplorer",
        "RefreshLibraryPanel",
        "AddUndoStep 191",
    };
    EXPECT_EQ(ops.m_calls, expected);
}

// One graphic instance selected: converting it itself is offered until Graphics is chosen; the name
// must be new to the library (case aside), and an empty one asks first.
class OneGraphicOps : public RecordingConvertOps {
public:
    // Only the kind of the existing reference changes, which turns the base class's shape into a
    // graphic instance.
    OneGraphicOps() { m_shape.m_refs.front().m_kindIndex = kConvertGraphic; }
    int SelectionCount() override { return 1; }
    // Unlike the base class, this one reports a place: layer 3, frame 1, element 5. After a
    // conversion the dialog selects the elements there again through SelectElementsOfLayers.
    bool SelectionPlace(int32_t& layer, int32_t& frame, std::vector<int32_t>& ids) override {
        layer = 3;
        frame = 1;
        ids = {5};
        return true;
    }
    // Records the kind and the name as well, so the test sees both the chosen button kind and the
    // trimmed name.
    void ConvertSelectionToSymbol(int kind, const std::string& name) override {
        m_calls.push_back("ConvertSelectionToSymbol " + std::to_string(kind) + " " + name);
    }
};

TEST(ConvertToSymbolGui, OneGraphicConvertsItselfAndNamesAreChecked) {
    OneGraphicOps ops;
    quarnel::RecordingMessageSink messages;
    // Answers are used up in the order they are queued: Ok goes to the message about the taken
    // name, Cancel to the question about the empty one. Swapping the refused names below would
    // need these swapped too.
    messages.QueueAnswer(quarnel::MessageAnswer::Ok);
    messages.QueueAnswer(quarnel::MessageAnswer::Cancel); // to the empty name's question
    CConvertToSymbolPane dialog(nullptr, &ops);
    const int result = guitest::RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.GetConvertItselfButton()->IsEnabled());
        EXPECT_TRUE(dialog.GetConvertItselfButton()->GetValue());
        guitest::Click(dialog.GetButtonButton());
        EXPECT_TRUE(dialog.GetConvertItselfButton()->IsEnabled());
        EXPECT_TRUE(dialog.GetConvertItselfButton()->GetValue());
        // Choosing the kind the instance already has switches converting it off and moves the mark
        // to the wrap.
        guitest::Click(dialog.GetGraphicButton());
        EXPECT_FALSE(dialog.GetConvertItselfButton()->IsEnabled());
        EXPECT_TRUE(dialog.GetWrapButton()->GetValue());
        guitest::Click(dialog.GetButtonButton());
        EXPECT_TRUE(dialog.GetConvertItselfButton()->IsEnabled());
        // Choosing Graphics had moved the mark to the wrap, so converting the item itself is set
        // again for the rest of the test.
        dialog.GetConvertItselfButton()->SetValue(true);

        // Blanks at both ends and the case are ignored in the comparison, so this equals "Symbol
        // 1" in the library. The message quotes the name trimmed but in the case it was typed.
        dialog.GetNameEdit()->SetValue("  symbol 1 ");
        EXPECT_FALSE(dialog.Accept());
        // Blanks alone count as an empty name. The queued Cancel declines the default name, so
        // Accept returns false and the dialog stays open.
        dialog.GetNameEdit()->SetValue("   ");
        EXPECT_FALSE(dialog.Accept());
        // A refused name must stop the dialog before it has touched the document at all.
        EXPECT_TRUE(ops.m_calls.empty());
        dialog.GetNameEdit()->SetValue(" Door ");
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"The name \"symbol 1\" is already taken. Please use a different name.",
                                        "There is no name.Would you like to use the default name?"}));
    // The 3 is the button kind, and the name has lost its blanks. This path converts in place, so
    // nothing is grouped, placed or deleted.
    const std::vector<std::string> expected = {"ConvertSelectionToSymbol 3 Door",
                                               "SelectElementsOfLayers",
                                               "RedrawStage",
                                               "RefreshMovieExplorer",
                                               "RefreshLibraryPanel",
                                               "AddUndoStep 191"};
    EXPECT_EQ(ops.m_calls, expected);
}

// Writes down what the grid asks of its host, in order, so the test can see one choice cause one
// pair of calls.
class RecordingGridHost : public IImageGridHost {
public:
    void RedrawFillSwatch() override { m_calls.push_back("RedrawFillSwatch"); }
    void ApplyToSelection(int what) override { m_calls.push_back("ApplyToSelection " + std::to_string(what)); }
    std::vector<std::string> m_calls;
};

TEST(ImageGridGui, AClickChoosesAThumbnailOnce) {
    CMovieModel movie;
    for (int i = 0; i < 10; ++i) {
        // The shift binds tighter than the or, so i * 25 lands in the third byte below an opaque
        // alpha. The largest value, 9 * 25 = 225, still fits into that byte, and every picture
        // gets its own colour.
        auto image = NewBitmapElementFromImage(quarnel::Image(16, 8, 0xFF000000u | uint32_t(i * 25) << 16));
        image->m_name = "picture " + std::to_string(i);
        movie.AddImage(std::move(image));
    }
    // The editor state is shared by the whole process and now points to a local movie, so it is
    // set back to null before this test ends.
    GetEditorState().SetMovie(&movie);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(200, 150));
    RecordingGridHost host;
    auto* panel = new wxPanel(frame);
    auto* grid = new CImageGridCtrl(panel, wxID_ANY, &host, wxPoint(10, 10), wxSize(140, 100));
    // Fixes the client area itself, without any border, because the cells are worked out from it:
    // 140 / 4 = 35 wide and 100 / 4 = 25 high.
    grid->SetClientSize(140, 100);
    frame->Show();
    guitest::Yield(200);
    EXPECT_EQ(grid->GetColumns(), 4);

    // Image 5 sits in row 1, column 1.
    guitest::ClickAt(grid->ClientToScreen(wxPoint(52, 37)));
    // The point (52, 37) lies in column 52 / 35 = 1 and row 37 / 25 = 1, hence image 1 * 4 + 1 =
    // 5.
    EXPECT_TRUE(guitest::WaitFor([&] { return grid->GetSelectedIndex() == 5; }));
    EXPECT_EQ(host.m_calls, (std::vector<std::string>{"RedrawFillSwatch", "ApplyToSelection 1"}));
    guitest::SaveScreenshot(grid, "image-5-chosen");
    // The chosen image again, or below the last one: nothing.
    guitest::ClickAt(grid->ClientToScreen(wxPoint(52, 37)));
    guitest::ClickAt(grid->ClientToScreen(wxPoint(120, 62)));
    // The point (120, 62) is column 3 of row 2, which would be image 11 of only 10. The yield
    // gives an unwanted reaction to either click time to show up before the checks.
    guitest::Yield(50);
    EXPECT_EQ(grid->GetSelectedIndex(), 5);
    EXPECT_EQ(host.m_calls.size(), 2u);
    // Only the first 31 characters are compared: 10 for the name and 19 for the dimensions with
    // their line ends, then two letters of the depth line. The depth and size values that follow
    // are left out.
    EXPECT_EQ(grid->TooltipAt(wxPoint(52, 37)).substr(0, 31), "picture 5\nDimensions: 16 x 8\nDe");
    // Image 2 comes before the chosen image 5, so the same picture is now number 4.
    grid->OnImageDeleted(2);
    EXPECT_EQ(grid->GetSelectedIndex(), 4);
    GetEditorState().SetMovie(nullptr);
    // Destroy only schedules the deletion. The yield lets it happen while the host and the movie
    // that the grid was given still exist.
    frame->Destroy();
    guitest::Yield(30);
}

// The range flags go in with the constructor and come out through GetRangeFlags after OK. The
// starting total is 26 + 11 = 37 for ranges 0 and 2.
TEST(EmbedFontGui, ChecksCountAndOkStoresTheFlags) {
    uint8_t flags[kEmbeddedRangeCount] = {};
    flags[0] = flags[2] = 1;
    CEmbedFontPane dialog("abc", flags, nullptr);
    const int result = guitest::RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetCountStatic()->GetLabel(), "37 characters were selected");
        EXPECT_TRUE(dialog.GetList()->IsItemChecked(0));
        EXPECT_TRUE(dialog.GetList()->IsItemChecked(2));
        EXPECT_EQ(dialog.GetEdit()->GetValue(), "abc");
        // Checking and unchecking BasicLatin leaves the total.
        dialog.GetList()->CheckItem(4, true);
        // Gives the list's check event time to arrive, since the total follows from that event.
        guitest::Yield(30);
        EXPECT_EQ(dialog.GetTotal(), 132);
        dialog.GetList()->CheckItem(4, false);
        dialog.GetList()->CheckItem(1, true);
        guitest::Yield(30);
        // BasicLatin is out again and Lowercase adds 26, so 37 + 26 = 63.
        EXPECT_EQ(dialog.GetCountStatic()->GetLabel(), "63 characters were selected");
        guitest::SaveScreenshot(&dialog, "embed-font");
        dialog.GetEdit()->SetValue("xyz");
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetAdditionalCharacters(), "xyz");
    EXPECT_EQ(dialog.GetRangeFlags()[0], 1);
    EXPECT_EQ(dialog.GetRangeFlags()[1], 1);
    EXPECT_EQ(dialog.GetRangeFlags()[4], 0);
    EXPECT_EQ(flags[1], 0); // the caller's array is not written
    // Index 1 follows from the checked ranges 0, 1 and 2: the names list holds only checked
    // ranges, in the order of the flags.
    EXPECT_EQ(dialog.GetRangeNames()[1], "Lowercase");
}

// Insert Used over a selected text on the stage.
class EmbedFontInsertUsedTest : public OpsTest {};

// Control 2033 collects the characters of the text selected on the stage, each one once and
// without the blank, and appends them to the field. It does not look at what the field already
// holds, so a second click adds "HeloWrd" again.
TEST_F(EmbedFontInsertUsedTest, TheSelectedTextsCharactersAreAppendedEachTime) {
    auto text = std::make_unique<CTextElement>();
    text->SetPlainText("Hello World", "DejaVu Sans", 18, 0, 0, 0, 0);
    const int32_t textId = M().AddLibraryObject(std::move(text));
    CInstance* placed = render_fixture::Place(M(), f.FirstFrame(), ElementKind::Text, textId, 2000, 2000);
    // The dialog is not told which text to read; it finds it through the editor's selection, so
    // the selection must be made before the click.
    ASSERT_NE(SetSelection(f.FirstLayer()->m_id, 1, &placed->m_instanceId, 1), nullptr);
    CEmbedFontPane dialog("x", nullptr, nullptr);
    const int result = guitest::RunModal(dialog, [&] {
        guitest::Click(dialog.FindWindow(2033));
        EXPECT_EQ(dialog.GetEdit()->GetValue(), "xHeloWrd");
        guitest::Click(dialog.FindWindow(2033));
        EXPECT_EQ(dialog.GetEdit()->GetValue(), "xHeloWrdHeloWrd");
        guitest::Click(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dialog.GetAdditionalCharacters(), ""); // Cancel stores nothing
}

// A row of the frames list takes the stage to its scene, layer and frame.
class FramesListTest : public OpsTest {};

// The list shows scene, layer and frame of each place. A click on a row has to change three things
// in the movie: the current scene, that scene's current layer and its current frame.
TEST_F(FramesListTest, ARowClickMakesItsPlaceCurrent) {
    CTimeline* second = M().CreateScene("Outro");
    ASSERT_NE(second, nullptr);
    CLayer* layer = second->CreateLayer("Music", 1, false);
    ASSERT_NE(layer, nullptr);
    layer->AddFrame(5);
    std::vector<CElementLocation> places(2);
    places[0].Set(&M(), &Scene(), f.FirstLayer(), f.FirstFrame(), nullptr);
    // This place is given no frame object, so its frame number is filled in by hand on the next
    // line, and that number is what the row shows and the click goes to.
    places[1].Set(&M(), second, layer, nullptr, nullptr);
    places[1].m_frameNumber = 4;
    CViewFramesPane dialog(places, nullptr);
    const int result = guitest::RunModal(dialog, [&] {
        wxListCtrl* list = dialog.GetList();
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(1, 0), "Outro");
        EXPECT_EQ(list->GetItemText(1, 1), "Music");
        EXPECT_EQ(list->GetItemText(1, 2), "4");
        wxRect row;
        list->GetItemRect(1, row);
        // The click lands 20 pixels from the left at half the row's height, which keeps it on the
        // row whatever the font's height is.
        guitest::ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
        EXPECT_TRUE(guitest::WaitFor([&] { return GetCurrentTimeline() == second; }));
        guitest::SaveScreenshot(&dialog, "frames");
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // The scene's own fields are checked, since the click must set the layer and the frame there
    // and not only bring the scene to the front.
    EXPECT_EQ(second->m_currentLayerId, layer->m_id);
    EXPECT_EQ(second->m_currentFrame, 4);
}

// The field starts with ".", the base itself. A relative entry is resolved against the base and
// the folder is created on OK, so it must exist on the disk and come back as a full path.
TEST(SelectFolderGui, ARelativeFolderIsMadeUnderTheBase) {
    TempFolderForTest base;
    CSelectFolderDialog dialog(base.Path().string(), nullptr);
    const int result = guitest::RunModal(dialog, [&] {
        EXPECT_EQ(dialog.GetEdit()->GetValue(), ".");
        // The click is needed to bring the pointer over the field, because typed keys go there,
        // but it also drops the selection. That is why everything is selected a second time before
        // typing.
        dialog.GetEdit()->SetFocus();
        dialog.GetEdit()->SelectAll();
        guitest::Click(dialog.GetEdit());
        dialog.GetEdit()->SelectAll();
        guitest::TypeText("scripts");
        // Simulated keys arrive one by one, so the test waits for the whole word before pressing
        // OK.
        EXPECT_TRUE(guitest::WaitFor([&] { return dialog.GetEdit()->GetValue() == "scripts"; }));
        guitest::SaveScreenshot(&dialog, "select-folder");
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(fs::is_directory(base.Path() / "scripts"));
    EXPECT_EQ(fs::path(dialog.GetFolder()), base.Path() / "scripts");
}

// Each missing font has a row with its substitute. A face picked in the combo goes to all selected
// rows at once, and OK writes the rows' faces back to the substituter's records.
TEST(MissingFontsGui, ThreeSelectedRowsTakeOneFamily) {
    CMovieModel movie;
    CFontSubstituter substituter(movie);
    for (const char* name : {"Gone Sans", "Lost Serif", "Old Mono"})
        substituter.GetRecords().push_back({name, ""});
    CDlgMissingFonts dialog(substituter, nullptr);
    std::string chosen;
    const int result = guitest::RunModal(dialog, [&] {
        wxListCtrl* list = dialog.GetList();
        ASSERT_EQ(list->GetItemCount(), 3);
        // The records have no substitute yet, so the rows show the dialog's default face.
        EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), dialog.GetDefaultFace());
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(0, header);
        EXPECT_EQ(header.GetText(), "Missing Font");
        ASSERT_GT(dialog.GetCombo()->GetCount(), 0u);
        for (long i = 0; i < 3; ++i)
            list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // A face other than the default one the rows show.
        unsigned pick = 0;
        // Stops at the last entry at the latest, so the index stays valid. If the default face
        // were the only one, the EXPECT_NE below would fail and print the number of faces.
        while (pick + 1 < dialog.GetCombo()->GetCount() &&
               dialog.GetCombo()->GetString(pick).utf8_string() == dialog.GetDefaultFace())
            ++pick;
        chosen = dialog.GetCombo()->GetString(pick).utf8_string();
        EXPECT_NE(chosen, dialog.GetDefaultFace()) << dialog.GetCombo()->GetCount() << " faces";
        dialog.GetCombo()->SetSelection(pick);
        // Setting the selection from code sends no event in wx, so the event a user's pick would
        // cause is built by hand and sent to the combo's handler.
        wxCommandEvent picked(wxEVT_COMBOBOX, dialog.GetCombo()->GetId());
        picked.SetEventObject(dialog.GetCombo());
        dialog.GetCombo()->GetEventHandler()->ProcessEvent(picked);
        guitest::Yield(30);
        for (long i = 0; i < 3; ++i)
            EXPECT_EQ(list->GetItemText(i, 1).utf8_string(), chosen);
        guitest::SaveScreenshot(&dialog, "missing-fonts");
        // System Default puts the default face back into the selected rows only.
        list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
        guitest::Click(dialog.FindWindow(2103));
        EXPECT_EQ(list->GetItemText(0, 1).utf8_string(), dialog.GetDefaultFace());
        // Row 1 was taken out of the selection, so it must keep the chosen face while rows 0 and 2
        // go back to the default.
        EXPECT_EQ(list->GetItemText(1, 1).utf8_string(), chosen);
        EXPECT_EQ(list->GetItemText(2, 1).utf8_string(), dialog.GetDefaultFace());
        // Clears the selection and builds it up again from row 1, so that all three rows are
        // selected for the second pick.
        for (long i : {0, 2})
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        for (long i : {0, 2})
            list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        dialog.GetCombo()->SetSelection(pick);
        // The same event object is sent again; it carries only the combo and its id, while the
        // face is set by the selection on the line before.
        dialog.GetCombo()->GetEventHandler()->ProcessEvent(picked);
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // Checked after the dialog has closed, because the records are what the rest of the program
    // reads.
    for (const MissingFontRecord& record : substituter.GetRecords())
        EXPECT_EQ(record.m_substitute, chosen) << record.m_fontName;
}

// The address comes back exactly as typed, with nothing put in front of a mailto scheme. The
// target is one of four fixed choices, where index 2 is "_parent".
TEST(OpenUrlGui, TheUrlEditHasTheFocusAndOkGivesBothValues) {
    COpenURLDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTargetCombo()->GetCount(), 4u);
    const int result = guitest::RunModal(dialog, [&] {
        // The focus is waited for and not read at once, as it reaches the field only after the
        // dialog is up.
        EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog.GetUrlEdit(); }));
        guitest::Click(dialog.GetUrlEdit()); // the keys go where the pointer is
        guitest::TypeText("mailto:ann@example.org");
        dialog.GetTargetCombo()->SetSelection(2);
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetURL(), "mailto:ann@example.org");
    EXPECT_EQ(dialog.GetTargetWindow(), "_parent");
}

TEST(ThirdPartyGui, TheBoxShowsTheLicenceTextOfTheProcess) {
    CThirdPartyInfDlg dialog(nullptr);
    // Compared before the dialog runs, so the text must be filled in by the constructor.
    EXPECT_EQ(dialog.GetLicenseEdit()->GetValue().utf8_string(), LoadLicenseText());
    const int result = guitest::RunModal(dialog, [&] {
        guitest::SaveScreenshot(&dialog, "components");
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
}

class RecordingUsageActions : public IUsageListActions {
public:
    // Installs itself for the whole process and keeps the former receiver, which the destructor
    // puts back. It has to be declared before the dialog, so that it is still in place while the
    // dialog lives.
    RecordingUsageActions() { m_previous = SetUsageListActions(this); }
    ~RecordingUsageActions() override { SetUsageListActions(m_previous); }
    void GoToLocation(const CElementLocation& place) override { m_went.push_back(place.m_instanceId); }
    void SelectLibraryItem(int32_t kind, int32_t item) override { m_selected.emplace_back(kind, item); }
    // Keeps only the instance ids, in the order they were passed, and reports success.
    bool ReplaceSymbol(CMovieModel&, const std::vector<CElementLocation>& places) override {
        for (const CElementLocation& place : places)
            m_replaced.push_back(place.m_instanceId);
        return true;
    }
    std::vector<int32_t> m_went;
    std::vector<int32_t> m_replaced;
    std::vector<std::pair<int32_t, int32_t>> m_selected;
    IUsageListActions* m_previous;
};

// Walks from no selection to two selected rows and checks after each step what the replace menu
// allows. The places have ids 10, 11 and 12, so the ids recorded at the end tell which rows were
// used.
TEST(UsageListsGui, TwoOfThreeInstancesGoToReplaceSymbol) {
    RecordingUsageActions actions;
    CMovieModel movie;
    std::vector<CElementLocation> places(3);
    for (int i = 0; i < 3; ++i) {
        places[i].m_movie = &movie;
        places[i].m_frameNumber = i + 1;
        places[i].m_instanceId = 10 + i;
    }
    CViewInstancesPane dialog(places, movie, nullptr);
    const int result = guitest::RunModal(dialog, [&] {
        wxListCtrl* list = dialog.GetList();
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetItemText(1, 3), "11");
        {
            // The caller owns the menu that CreateReplaceMenu returns, hence the unique_ptr. With
            // no row selected only replacing all is possible.
            std::unique_ptr<wxMenu> menu(dialog.CreateReplaceMenu());
            EXPECT_FALSE(menu->IsEnabled(CViewInstancesPane::kReplaceSelected));
            EXPECT_TRUE(menu->IsEnabled(CViewInstancesPane::kReplaceAll));
        }
        // A click on a row goes there; Ctrl adds the third row.
        wxRect row;
        list->GetItemRect(0, row);
        guitest::ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
        EXPECT_TRUE(guitest::WaitFor([&] { return actions.m_went == std::vector<int32_t>{10}; }));
        list->GetItemRect(2, row);
        wxUIActionSimulator simulator;
        // Control is held across the click so that the third row joins the first instead of
        // replacing it. It must be released again, or it would change the meaning of later clicks.
        simulator.KeyDown(WXK_CONTROL);
        guitest::ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
        simulator.KeyUp(WXK_CONTROL);
        guitest::Yield(50);
        EXPECT_EQ(list->GetSelectedItemCount(), 2);
        {
            std::unique_ptr<wxMenu> menu(dialog.CreateReplaceMenu());
            EXPECT_TRUE(menu->IsEnabled(CViewInstancesPane::kReplaceSelected));
        }
        guitest::SaveScreenshot(&dialog, "two-selected");
        // The command is sent straight to the dialog, because an open popup menu would run a loop
        // of its own and hold up the test.
        wxCommandEvent command(wxEVT_MENU, CViewInstancesPane::kReplaceSelected);
        dialog.GetEventHandler()->ProcessEvent(command);
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // Rows 0 and 2 were selected, and row 1 with id 11 must not be among them.
    EXPECT_EQ(actions.m_replaced, (std::vector<int32_t>{10, 12}));
}

// Cancel is a request, not an end: the click clears the running flag, and the dialog stays modal
// until the worker posts its cancel event. The worker here delays that event until the test allows
// it, which makes the time between the two observable.
TEST(PreviewProgressGui, CancelWaitsForTheWorkersAnswer) {
    ConvertJob job;
    job.m_firstStep = 10;
    job.m_stepCount = 110;
    CCreatePreviewProgress dialog(nullptr, job);
    // Both flags are read and written from two threads, so they are atomic.
    std::atomic<bool> started{false};
    std::atomic<bool> answer{false};
    std::thread worker([&] {
        // Waits until the dialog has released the start signal. The worker uses the dialog's
        // pointer in the job only after that.
        job.m_start.acquire();
        started = true;
        wxThreadEvent progress(EVT_SET_PREVIEW_PROGRESS);
        progress.SetInt(60);
        progress.SetString("Button 1");
        // wxQueueEvent takes ownership of what it is given, and the event here is a local, so a
        // clone is queued. Posting is also the way a worker may reach a window, since windows
        // belong to the GUI thread.
        wxQueueEvent(job.m_dialog.load(), progress.Clone());
        while (job.m_running && !answer)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The first loop ends as soon as the dialog clears the running flag; this one holds the
        // answer back until the test has seen the dialog still open.
        while (!answer)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wxQueueEvent(job.m_dialog.load(), new wxThreadEvent(EVT_CANCEL_CREATE_PREVIEW));
    });
    const int result = guitest::RunModal(dialog, [&] {
        ASSERT_TRUE(guitest::WaitFor([&] { return started && dialog.GetStatus()->GetValue() == "Button 1"; }));
        // The bar starts at the job's first step: the posted 60 becomes 60 - 10 = 50, and the
        // range is 110 - 10 = 100.
        EXPECT_EQ(dialog.GetBar()->GetValue(), 50);
        EXPECT_EQ(dialog.GetBar()->GetRange(), 100);
        guitest::Click(dialog.FindWindow(wxID_CANCEL));
        EXPECT_TRUE(guitest::WaitFor([&] { return job.m_running == 0; }));
        // Gives the dialog time to close if it wrongly ended on the click alone.
        guitest::Yield(100);
        EXPECT_TRUE(dialog.IsModal()); // still open until the worker answers
        guitest::SaveScreenshot(&dialog, "cancelling");
        // Lets the worker post its answer, which ends the dialog. Without this line both the
        // worker and RunModal would go on waiting.
        answer = true;
    });
    // The thread uses the job and the flags by reference, so it must be over before these locals
    // go; destroying a thread that is still joinable would end the process.
    worker.join();
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST(AboutGui, BuildLineAndLegalNotice) {
    CAboutDlg about(nullptr);
    const CVersionInfo version;
    EXPECT_EQ(about.GetBuildLine(), "Build " + version.GetSpecialBuild());
    // The notice is UTF-8, and converting it explicitly keeps the comparison independent of the
    // locale.
    EXPECT_EQ(about.GetLegalLine(), wxString::FromUTF8(version.GetLegalNotice()));
    const int result = guitest::RunModal(about, [&] {
        guitest::SaveScreenshot(&about, "about");
        guitest::Click(about.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
}

// The dialog receives the ids of graphic timelines, but a row click must report the library item
// that refers to the timeline. The two ids are collected separately so that the test can tell them
// apart.
TEST(UsageListsGui, AGraphicsRowSelectsItsLibraryItem) {
    RecordingUsageActions actions;
    CMovieModel movie;
    std::vector<int32_t> ids;
    std::vector<int32_t> items;
    for (const char* name : {"Tree", "Rock"}) {
        CTimeline* graphic = movie.CreateTimeline(TimelineKind::Graphic, name);
        auto item = std::make_unique<CInstance>();
        // The reference of kind 8 to the timeline's id is what links the library item to its
        // graphic.
        item->m_refs.emplace_back(8, graphic->m_id);
        item->m_libraryName = name;
        ids.push_back(graphic->m_id);
        // The item's own id exists only once the movie has taken it over, so it is picked up from
        // the return value.
        items.push_back(movie.AssignSymbolName(std::move(item)));
    }
    CViewGraphicsPane dialog(ids, movie, nullptr);
    const int result = guitest::RunModal(dialog, [&] {
        wxListCtrl* list = dialog.GetList();
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(1), "Rock");
        wxRect row;
        list->GetItemRect(1, row);
        guitest::ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
        EXPECT_TRUE(guitest::WaitFor([&] { return !actions.m_selected.empty(); }));
        guitest::SaveScreenshot(&dialog, "graphics");
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // The second row, "Rock", must give kind 8 with the id of its library item, not with the
    // timeline's id.
    EXPECT_EQ(actions.m_selected, (std::vector<std::pair<int32_t, int32_t>>{{8, items[1]}}));
}

} // namespace
