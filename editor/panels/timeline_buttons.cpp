/*
 * Lays five buttons in a strip and routes their presses: three go on as commands to the layer
 * view, one opens a file chooser and imports a sound, and one shows a menu of effects. The effect
 * path has two halves joined by the catalogue held in m_core. A press loads the catalogue and
 * builds the popup from it; the chosen item's event then arrives at OnEffectChoice, which has the
 * id decoded against that same catalogue. Loading must therefore come before building the menu,
 * and an item event that finds no catalogue is dropped.
 */
#include "editor/panels/timeline_buttons.h"

#include "editor/frames/movie_frame.h"
#include "editor/library/string_table.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"

#include <wx/button.h>
#include <wx/menu.h>

namespace {

constexpr int kImportSoundTitle = 132;

// The layer list's Remove, Move Up and Move Down.
constexpr int kLayerRemove = 33340;
constexpr int kLayerMoveUp = 33341;
constexpr int kLayerMoveDown = 33342;

} // namespace

CTMBTNDlg::CTMBTNDlg(wxWindow* parent, std::filesystem::path programFolder)
    : CResizePane(parent, 444), m_core(std::move(programFolder)) {
    // Dialog 444 is 335 by 14 dialog units; its buttons 50 by 14 at these x positions.
    static constexpr struct {
        int id;
        const char* text;
        int x;
    } kButtons[] = {
        {kAddEffects, "Add &Effects", 0}, {kAddSounds, "Add &Sounds", 54}, {kRemove, "&Remove", 108},
        {kMoveUp, "Move &Up", 230},       {kMoveDown, "Move &Down", 285},
    };
    // Dialog units follow the window's font, so strip and buttons are converted alike and keep
    // their proportions. Move Down starts at 285 and is 50 wide, which ends it exactly at the
    // strip's width of 335.
    SetClientSize(ConvertDialogToPixels(wxSize(335, 14)));
    const wxSize buttonSize = ConvertDialogToPixels(wxSize(50, 14));
    for (const auto& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.text, ConvertDialogToPixels(wxPoint(b.x, 0)), buttonSize);
        // Key events do not propagate to parent windows in wxWidgets, so the handler is bound to
        // each button as well as to the pane itself. With the pane alone, a focused button would
        // handle its own keys.
        button->Bind(wxEVT_KEY_DOWN, &CTMBTNDlg::OnKeyDown, this);
        const bool right = b.id == kMoveUp || b.id == kMoveDown;
        AddAnchor(button, right ? kAnchorTopRight : kAnchorTopLeft, right ? kAnchorTopRight : kAnchorTopLeft);
    }
    Bind(wxEVT_KEY_DOWN, &CTMBTNDlg::OnKeyDown, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddEffects(); }, kAddEffects);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddSounds(); }, kAddSounds);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Forward(kLayerRemove); }, kRemove);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Forward(kLayerMoveUp); }, kMoveUp);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Forward(kLayerMoveDown); }, kMoveDown);
    // The menu's items: every id from the first effect on while a catalogue is kept.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { OnEffectChoice(event.GetId()); }, kFirstEffectItem,
        kFirstEffectItem + 0x7FFF);
    // Add Sounds alone starts enabled. The others wait for EnableMask, or for EnableAddEffects and
    // UpdateRemoveButton in the case of Add Effects and Remove.
    for (int id : {kMoveUp, kMoveDown, kAddEffects, kRemove})
        Button(id)->Disable();
}

wxButton* CTMBTNDlg::Button(int id) const {
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void CTMBTNDlg::EnableMask(int mask) {
    const std::array<bool, 5> on = ButtonsForMask(mask);
    for (size_t k = 0; k < on.size(); ++k)
        if (wxButton* button = Button(kTimelineButtonIds[k]))
            button->Enable(on[k]);
}

void CTMBTNDlg::PostEnableMask(int mask) {
    // The mask is captured by value, so each queued call applies the mask it was posted with;
    // calls run in posting order and the last one stands.
    CallAfter([this, mask] { EnableMask(mask); });
}

void CTMBTNDlg::UpdateRemoveButton(bool enable) {
    Button(kRemove)->Enable(enable);
}

void CTMBTNDlg::EnableAddEffects() {
    CLayer *layer = nullptr, *beside = nullptr;
    Button(kAddEffects)->Enable(GetElementLayers(GetSelectionEntries(), layer, beside) && layer);
}

bool CTMBTNDlg::IsAddEffectsEnabled() const {
    return Button(kAddEffects)->IsEnabled();
}

void CTMBTNDlg::Forward(int command) {
    CUntitledFrame* frame = CUntitledFrame::Of(this);
    wxWindow* layers = frame ? frame->GetLayerView() : nullptr;
    if (!layers)
        return;
    wxCommandEvent event(wxEVT_MENU, CommandIds::Cmd(command));
    event.SetEventObject(layers);
    // Local processing offers the event to the layer view's own handlers without climbing to its
    // parents, so a command the view does not handle ends there.
    layers->ProcessWindowEventLocally(event);
}

void CTMBTNDlg::OnAddSounds() {
    FileChooserRequest request;
    request.title = LoadResourceString(kImportSoundTitle);
    request.filter = LoadResourceString(PanelStrings::kSoundFilter);
    const std::vector<std::string> paths = ChooseFilesToOpen(this, request);
    if (paths.empty())
        return;
    if (ILibraryPanel* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary)) {
        int kindIndex = -1, itemId = -1;
        // One file is imported, the first of the list, even if more were chosen. The two indices
        // are needed for the call and not read afterwards.
        library->ImportFile(paths.front(), 1, kindIndex, itemId);
    }
}

wxMenu* CTMBTNDlg::MakeEffectMenu() const {
    const EffectMenu menu = m_core.Menu();
    // AppendSubMenu hands each submenu to the popup, so deleting the popup frees the whole tree.
    auto* popup = new wxMenu;
    for (const EffectMenuCategory& category : menu.categories) {
        auto* submenu = new wxMenu;
        for (const EffectMenuItem& item : category.items)
            submenu->Append(item.id, wxString::FromUTF8(item.text));
        popup->AppendSubMenu(submenu, wxString::FromUTF8(category.name));
    }
    auto* paths = new wxMenu;
    for (const EffectMenuItem& item : menu.motionPaths)
        paths->Append(item.id, wxString::FromUTF8(item.text));
    popup->AppendSubMenu(paths, wxString::FromUTF8(LoadResourceString(PanelStrings::kMotionPath)));
    popup->AppendSeparator();
    popup->Append(menu.select.id, wxString::FromUTF8(menu.select.text));
    return popup;
}

void CTMBTNDlg::OnAddEffects() {
    if (!m_core.LoadCatalogue())
        return;
    std::unique_ptr<wxMenu> menu(MakeEffectMenu());
    const wxRect button = Button(kAddEffects)->GetRect();
    // PopupMenu returns once the menu is dismissed, so the unique_ptr keeps it alive while it is
    // shown. GetRect is relative to this pane, as are the coordinates PopupMenu takes.
    PopupMenu(menu.get(), button.GetBottomRight());
}

void CTMBTNDlg::OnEffectChoice(int commandId) {
    // The bound id range runs from 10000 to 42767 and so covers ids that are not menu items.
    // OnMenuChoice empties the catalogue when it accepts a choice, so a further event does nothing
    // until Add Effects is pressed again.
    if (!m_core.HasCatalogue())
        return;
    const EffectChoice choice = m_core.OnMenuChoice(commandId);
    // Effects and motion paths are already carried out inside OnMenuChoice; the wizard is the one
    // choice that needs the frame, so it is started here.
    if (choice.kind == EffectChoice::kWizard)
        if (CUntitledFrame* frame = CUntitledFrame::Of(this)) {
            // The stage's Add Effect command: the effect wizard.
            wxCommandEvent event(wxEVT_MENU, CommandIds::kInsertEffect);
            frame->GetEventHandler()->ProcessEvent(event);
        }
}

void CTMBTNDlg::OnKeyDown(wxKeyEvent& event) {
    // The keys stop here, so that none presses a button; Ctrl+Enter tests the movie of the active document
    // frame. The window's shortcuts (a key with Ctrl or Alt, a function key) go on to the frame's
    // accelerators and menus, which see a key before the bar where the focus is.
    const int key = event.GetKeyCode();
    // Tested before the general Ctrl rule below, which would pass the key on. The key is consumed
    // even when no document frame is active.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.ControlDown()) {
        if (CUntitledFrame* frame = CUntitledFrame::GetActive()) {
            wxCommandEvent test(wxEVT_MENU, CommandIds::kTestMovie);
            frame->GetEventHandler()->ProcessEvent(test);
        }
        return;
    }
    if (event.ControlDown() || event.AltDown() || (key >= WXK_F1 && key <= WXK_F24))
        event.Skip();
}
