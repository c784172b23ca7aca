/*
 * Builds the scene page of the properties pane and links its name box to the rename rules in
 * m_core. Enter and loss of focus both end in OnNameCommitted, which reads the box through the
 * control interface. For thumbnails the core calls back into this class, which passes the request
 * to the active stage view if there is one.
 */
#include "editor/panels/scene_properties_pane.h"

#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/windows/wx_draw_view.h"

#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

using namespace ScenePropertiesPane;

namespace {

CDrawView* Stage() {
    // Null when the active stage is absent or is not a CDrawView; both callers test for it.
    return dynamic_cast<CDrawView*>(GetActiveViews().stage);
}

} // namespace

CProperties4::CProperties4(wxWindow* parent) : CPropertyPaneWindow(parent, PanelDialogs::kSceneProperties) {
    SetName("CProperties4");
    wxWindow* w = Body();
    auto* name = new wxTextCtrl(w, kName, wxEmptyString, wxDefaultPosition, wxSize(160, -1), wxTE_PROCESS_ENTER);
    Keep(kName, name);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(new wxStaticLine(w, 2185, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(AddLabel(kCaption, "Scene"), 0, wxALL, 6);
    outer->Add(new wxStaticLine(w, 1084, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(Row(AddLabel(wxID_ANY, "&Name:"), name), 0, wxALL, 6);
    outer->AddStretchSpacer();
    outer->Add(new wxStaticLine(w, 2186, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    SetSizer(outer);
    // Enter renames and goes no further.
    name->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            m_core.OnNameCommitted();
        else
            event.Skip();
    });
    // Skip lets the text control finish its own focus handling after the commit.
    name->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_core.OnNameCommitted();
        event.Skip();
    });
    m_core.ShowSceneName();
}

SceneThumbnailMap CProperties4::GetThumbnailMap() const {
    CDrawView* stage = Stage();
    // Without a stage the map is empty, so the core's thumbnail check finds no clash and the
    // movie's own scene list decides.
    return stage ? stage->GetThumbnailMap() : SceneThumbnailMap{};
}

void CProperties4::RenameSceneThumbnail(int32_t sceneId, const std::string& name) {
    if (CDrawView* stage = Stage())
        stage->RenameSceneThumbnail(sceneId, name);
}
