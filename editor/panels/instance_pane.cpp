/*
 * Builds the instance pane's window and connects it to its core. Committed names and link clicks
 * go to m_core, while symbol names arrive from the editing operations through a setter registered
 * in the constructor and withdrawn in the destructor. Converting to a symbol and finding the
 * library are passed on to the stage and the main frame.
 */
#include "editor/panels/instance_pane.h"

#include "editor/library/library_panel.h"
#include "editor/control_kit/number_edit.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/stage_commands.h"

#include <wx/sizer.h>
#include <wx/statline.h>

using namespace InstancePane;

CProperties1::CProperties1(wxWindow* parent) : CPropertyPaneWindow(parent, PanelDialogs::kInstanceProperties) {
    SetName("CProperties1");
    wxWindow* w = Body();
    auto* name = new CNumberEdit(w, kName, wxDefaultPosition, wxSize(140, -1));
    name->SetFreeText("");
    // Every commit names the instance, the same name again included.
    name->SetNotifyOnChangeOnly(false);
    Keep(kName, name);

    auto* fields = new wxFlexGridSizer(2, 3, 6);
    fields->Add(AddLabel(1164, "Name:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(name);
    fields->Add(AddLabel(1165, "Instance of:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(AddLink(kSymbolLink, "Symbol 1"));
    fields->Add(AddLabel(1166, "Effect:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(AddLink(kEffectLink, "Click to add..."));
    // The effect row is created with the others but starts hidden, so it has its place in the
    // layout before it is needed.
    ShowControl(1166, false);
    ShowControl(kEffectLink, false);
    auto* links = new wxBoxSizer(wxVERTICAL);
    for (const auto& [id, text] : {std::pair{kConvertLink, "Convert to symbol..."}, std::pair{kReplaceLink, "Replace symbol..."},
                                   std::pair{kEditLink, "Edit symbol"}})
        links->Add(AddLink(id, text), 0, wxBOTTOM, 4);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(AddLabel(kKind, "Shape"), 0, wxALL, 6);
    outer->Add(new wxStaticLine(w, 1098, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(fields, 0, wxALL, 6);
    outer->Add(new wxStaticLine(w, 1097, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(links, 0, wxALL, 6);
    SetSizer(outer);
    // Command events travel up from child windows, so this one binding can hear other number edits
    // too; the id test lets only the name through.
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent& event) {
        if (event.GetId() == kName)
            m_core.OnNameCommitted();
    });
    // The function captures this pane, so it must not outlive it.
    SetInstanceOfLabelSetter([this](const std::string& symbol) { SetSymbolName(symbol); });
}

CProperties1::~CProperties1() {
    // An empty function replaces the one holding this pane, so a later symbol name cannot reach a
    // destroyed window.
    SetInstanceOfLabelSetter({});
}

void CProperties1::SetSymbolName(const std::string& name) {
    SetText(kSymbolLink, name);
    Refresh();
}

void CProperties1::OnLink(int id) {
    if (id == kSymbolLink)
        m_core.OnSymbolLink();
    else if (id == kConvertLink)
        m_core.OnConvertLink();
}

// Sends the stage the same menu command a user would choose. ProcessEvent handles it at once, so
// any handler has run when this returns. Without an active stage, or with one that is not a
// window, nothing happens.
void CProperties1::ConvertToSymbol() {
    if (auto* stage = dynamic_cast<wxWindow*>(GetActiveViews().stage)) {
        wxCommandEvent command(wxEVT_MENU, StageCommand::kConvertToSymbol);
        stage->GetEventHandler()->ProcessEvent(command);
    }
}

// Looked up on each call, so the pane holds no pointer to the library panel.
ILibraryPanel* CProperties1::GetLibrary() {
    return CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary);
}
