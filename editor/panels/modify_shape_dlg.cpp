/*
 * Shows the stroke and fill pane inside a modal dialog and binds it to a single shape while the
 * dialog runs. BorrowPane moves the main frame's pane into the only tab, or creates one when the
 * frame has none, and ReturnPane undoes that. ShowModal brackets the modal loop with the two, and
 * the borrowed flag makes repeated calls harmless. The former parent, rectangle and visibility are
 * remembered in between so that the pane can be docked as before.
 */
#include "editor/panels/modify_shape_dlg.h"

#include "editor/panels/stroke_fill_pane.h"

#include "editor/shell/help_topics.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/style_ops.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

constexpr int kHelp = 2156;
constexpr char kHelpTopic[] = "dialog/editshape.htm";

} // namespace

CModifyShapeDlg::CModifyShapeDlg(wxWindow* parent, const int32_t& shapeId, IEditShapePage* page)
    : wxDialog(parent, wxID_ANY, "Edit Shape"), m_shapeId(shapeId), m_page(page) {
    SetName("CModifyShapeDlg");
    m_tabs = new wxNotebook(this, 2016, wxDefaultPosition, wxSize(470, 300));
    // This empty page is the host for the pane; BorrowPane fetches it as page 0, so it has to
    // exist before that call.
    m_tabs->AddPage(new wxPanel(m_tabs), wxEmptyString);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, kHelp, "&Help"), 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_tabs, 1, wxEXPAND | wxALL, 6);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { OpenHelpTopic(kHelpTopic); }, kHelp);
}

// Covers a pane borrowed through BorrowPane without ShowModal. A docked pane left in the tab would
// be destroyed together with the dialog's child windows. After ShowModal this does nothing.
CModifyShapeDlg::~CModifyShapeDlg() {
    ReturnPane();
}

void CModifyShapeDlg::BorrowPane() {
    if (m_borrowed)
        return;
    wxWindow* page = m_tabs->GetPage(0);
    CMainFrame* frame = CMainFrame::Get();
    wxWindow* pane = frame ? frame->FindPanel(PanelDialogs::kStrokeFill) : nullptr;
    if (pane) {
        // Parent, rectangle and visibility must be read before Reparent, which changes the parent
        // they belong to.
        m_home = pane->GetParent();
        m_homeRect = pane->GetRect();
        m_homeShown = pane->IsShown();
        pane->Reparent(page);
    } else {
        pane = CreatePanel(PanelDialogs::kStrokeFill, page);
        // A null home tells ReturnPane to destroy the pane rather than dock it.
        m_home = nullptr;
    }
    m_pane = pane;
    // Must be set before place() runs below, since GetPane answers null until then and the pane
    // would not be sized.
    m_borrowed = true;
    auto* binding = dynamic_cast<CShape*>(pane);
    if (binding)
        binding->BindShape(m_shapeId, m_page);
    const CShapeElement* shape = FindShapeById(m_shapeId);
    if (shape && ShowStylesInShapePane(*shape)) {
        // The tab's client area, two pixels wider on the left and three on the right, at every size. No
        // sizer: the pane stays an item of the sizer it is docked in.
        const auto place = [this, page] {
            // The handler stays bound to the page after the pane has gone back, so it asks for the
            // pane each time and does nothing when none is held.
            if (wxWindow* borrowed = GetPane()) {
                const wxRect area = page->GetClientRect();
                // A client area of 400 by 250 at (0, 0) gives the pane x = -2 and width 405, so it
                // ends at 403.
                borrowed->SetSize(area.x - 2, area.y, area.width + 5, area.height);
            }
        };
        page->Bind(wxEVT_SIZE, [place](wxSizeEvent& event) {
            place();
            event.Skip();
        });
        place();
        pane->Show();
    } else {
        // No such shape, or no styles to show for it: the binding just made is cleared and the tab
        // stays empty, but the pane still counts as borrowed and is returned as usual.
        if (binding)
            binding->ResetShapeBinding();
        pane->Hide();
    }
}

void CModifyShapeDlg::ReturnPane() {
    if (!m_borrowed)
        return;
    // Cleared first, so that GetPane answers null from here on and a second call returns at once.
    m_borrowed = false;
    wxWindow* pane = m_pane.get();
    // The weak reference is null if the pane was destroyed in the meantime; then there is nothing
    // to dock.
    if (!pane)
        return;
    if (auto* binding = dynamic_cast<CShape*>(pane))
        binding->ResetShapeBinding();
    if (wxWindow* home = m_home.get()) {
        // Docked again where it was, as it was.
        pane->Reparent(home);
        pane->SetSize(m_homeRect);
        pane->Show(m_homeShown);
        home->Layout();
    } else {
        // Reached when the dialog made the pane itself, and also when the former parent no longer
        // exists.
        pane->Destroy();
    }
    m_pane = nullptr;
}

// The pane is docked again before the result reaches the caller, even if the dialog object lives
// on.
int CModifyShapeDlg::ShowModal() {
    BorrowPane();
    const int result = wxDialog::ShowModal();
    ReturnPane();
    return result;
}
