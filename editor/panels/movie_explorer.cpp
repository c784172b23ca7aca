/*
 * Shows the movie as a filtered, searchable tree and opens the item the user selects. Rebuild
 * turns the node list of the explorer's core into tree items, and one node index links that list,
 * the stored tree item ids and the data attached to each item. The filter pop-up writes its flags
 * into the explorer, and each write rebuilds the tree. Saving the open items has to come before a
 * rebuild and restoring them after it. Find works by selecting a tree item, so it takes the same
 * route to opening as a click.
 */
#include "editor/panels/movie_explorer.h"

#include "editor/panels/controls/pixel_bitmap.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/main_frame_tables.h"
#include "model/current_movie.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// The tree's pictures, drawn in code: 0 scene, 1 group, 2 button, 3 movie clip, 4 layer, 5 frame,
// 6 graphic, 7 text.
wxBitmap TreeIcon(int image) {
    return DrawnBitmap(16, 16, *wxWHITE, [image](wxDC& dc) {
        static const wxColour colours[] = {{60, 120, 200}, {120, 120, 120}, {220, 140, 40}, {60, 160, 80},
                                           {90, 90, 160},  {200, 60, 60},   {150, 80, 170}, {40, 40, 40}};
        dc.SetPen(wxPen(wxColour(40, 40, 40)));
        // The picture number indexes the colour table unchecked, so it must lie between 0 and 7.
        dc.SetBrush(wxBrush(colours[image]));
        switch (image) {
        case 1: // a group: two boxes
            dc.DrawRectangle(2, 2, 8, 8);
            dc.DrawRectangle(6, 6, 8, 8);
            break;
        case 2:
            dc.DrawRoundedRectangle(1, 4, 14, 8, 3);
            break;
        case 3:
            dc.DrawCircle(8, 8, 6);
            break;
        case 4: // a layer: a flat sheet
            dc.DrawRectangle(1, 5, 14, 6);
            break;
        case 5:
            dc.DrawRectangle(5, 2, 6, 12);
            break;
        case 7:
            dc.SetFont(wxFontInfo(10).Bold());
            dc.SetTextForeground(colours[7]);
            dc.DrawText("T", 4, 1);
            break;
        // Scene (0) and graphic (6) share this plain box and differ only in colour.
        default:
            dc.DrawRectangle(2, 2, 12, 12);
            break;
        }
    });
}

wxBitmap ButtonIcon(bool filter) {
    // The button face colour as background lets the icon blend into its borderless button.
    return DrawnBitmap(16, 16, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), [filter](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(40, 40, 40), 2));
        if (filter) {
            const wxPoint funnel[] = {{2, 3}, {14, 3}, {9, 9}, {9, 14}, {7, 14}, {7, 9}};
            dc.SetBrush(wxBrush(wxColour(90, 130, 200)));
            dc.DrawPolygon(6, funnel);
        } else {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawCircle(6, 6, 4);
            dc.DrawLine(9, 9, 14, 14);
        }
    });
}

// In the order of the explorer's flags, like the box ids: entry i labels the box that sets flag i.
// Reordering one list alone would make boxes switch the wrong flag.
constexpr const char* kBoxTexts[kExplorerFlagCount] = {
    "Show Layers",   "Show Frames", "Show Movie Clips",  "Show Buttons",    "Show Effects",
    "Show Graphics", "Show Text",   "Show ActionScript", "Show ShapeGroup",
};

// Attached to a tree item to lead from a selection back to its node. The tree control owns it and
// deletes it with the item.
class ExplorerItemData : public wxTreeItemData {
public:
    explicit ExplorerItemData(int node) : m_node(node) {}
    int m_node;
};

} // namespace

// ---- CMovieFilter ----

CMovieFilter::CMovieFilter(CMovieexplorer& explorer, wxWindow* parent)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE), m_explorer(explorer) {
    auto* panel = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int flag = 0; flag < kExplorerFlagCount; ++flag) {
        auto* box = new wxCheckBox(panel, kBoxIds[static_cast<size_t>(flag)], kBoxTexts[flag]);
        // The boxes start from the explorer's present flags, so a pop-up made anew still shows the
        // filter in force.
        box->SetValue(explorer.GetFilterFlags()[static_cast<size_t>(flag)] != 0);
        // The flag is captured by value, so each box keeps reporting its own index after the loop
        // has moved on.
        box->Bind(wxEVT_CHECKBOX, [this, flag](wxCommandEvent&) { OnShowOption(flag); });
        column->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 4);
        m_boxes[static_cast<size_t>(flag)] = box;
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* all = new wxButton(panel, kAll, "All");
    auto* none = new wxButton(panel, kNone, "None");
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAll(); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNone(); });
    buttons->Add(all, 0, wxRIGHT, 4);
    buttons->Add(none);
    column->Add(buttons, 0, wxALL, 4);
    panel->SetSizerAndFit(column);
    // The pop-up has no sizer of its own, so it takes its size from the fitted panel.
    SetClientSize(panel->GetSize());
}

void CMovieFilter::PlaceNear(int x, int y) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxSize size = GetSize();
    const auto [left, top] = FilterPopupPosition(x, y, size.x, size.y, screen.width, screen.height);
    Move(left, top);
}

void CMovieFilter::OnShowOption(int flag) {
    m_explorer.SetFilterFlag(flag, m_boxes[static_cast<size_t>(flag)]->GetValue() ? 1 : 0);
}

void CMovieFilter::SetAll(bool checked) {
    for (int flag = 0; flag < kExplorerFlagCount; ++flag) {
        // SetValue on a check box sends no event, so OnShowOption does not run and the explorer
        // has to be told separately. Each of those calls rebuilds the tree.
        m_boxes[static_cast<size_t>(flag)]->SetValue(checked);
        m_explorer.SetFilterFlag(flag, checked ? 1 : 0);
    }
}

void CMovieFilter::OnAll() {
    SetAll(true);
}

void CMovieFilter::OnNone() {
    SetAll(false);
}

// ---- CMovieexplorer ----

CMovieexplorer::CMovieexplorer(wxWindow* parent) : CResizePane(parent, PanelDialogs::kMovieExplorer) {
    m_filterButton =
        new wxBitmapButton(this, kFilterButton, ButtonIcon(true), wxDefaultPosition, wxSize(26, 24), wxBORDER_NONE);
    m_findButton =
        new wxBitmapButton(this, kFindButton, ButtonIcon(false), wxDefaultPosition, wxSize(26, 24), wxBORDER_NONE);
    m_filterButton->SetToolTip(wxString::FromUTF8(std::string(PanelStrings::Text(PanelStrings::kFilterTip))));
    m_findButton->SetToolTip(wxString::FromUTF8(std::string(PanelStrings::Text(PanelStrings::kFindTip))));
    m_edit = new wxTextCtrl(this, kSearchEdit, "");
    m_tree = new wxTreeCtrl(this, kTree, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    // Pictures are added in number order, so a node's image number is also its index in the image
    // list.
    for (int image = 0; image < 8; ++image)
        m_images.Add(TreeIcon(image));
    // SetImageList leaves ownership with the caller, which is why the list is a member of the
    // pane.
    m_tree->SetImageList(&m_images);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_filterButton, 0, wxRIGHT, 2);
    top->Add(m_edit, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    top->Add(m_findButton);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 2);
    column->Add(m_tree, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    SetSizer(column);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnFilter(); }, kFilterButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnFind(); }, kFindButton);
    // Enter in the search edit finds, before the pane keeps Enter to the focused control.
    m_edit->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Enter is consumed here; other keys are skipped so that typing still reaches the edit.
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            OnFind();
        else
            event.Skip();
    });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CMovieexplorer::OnSelChanged, this);
}

CMovieexplorer::~CMovieexplorer() {
    if (m_filter)
        m_filter->Destroy();
}

// An index outside the current tree, including the -1 for no node, gives an invalid item id
// instead of reading past the vector.
wxTreeItemId CMovieexplorer::TreeItem(int node) const {
    return node >= 0 && node < static_cast<int>(m_treeItems.size()) ? m_treeItems[static_cast<size_t>(node)]
                                                                    : wxTreeItemId();
}

void CMovieexplorer::Rebuild() {
    Freeze();
    // Deleting and adding items can raise selection events. While this flag is set OnSelChanged
    // ignores them; otherwise a rebuild could open an item nobody chose.
    m_building = true;
    m_tree->DeleteAllItems();
    m_treeItems.clear();
    m_items.Build(GetCurrentMovie(), m_flags);
    const wxTreeItemId root = m_tree->AddRoot("");
    for (size_t k = 0; k < m_items.Nodes().size(); ++k) {
        const ExplorerNode& node = m_items.Nodes()[k];
        // A negative parent hangs the node under the hidden root. Any other parent must come
        // earlier in the list: a node with parent 0 looks up m_treeItems[0], which has to be
        // filled already.
        const wxTreeItemId parent = node.parent < 0 ? root : m_treeItems[static_cast<size_t>(node.parent)];
        m_treeItems.push_back(m_tree->AppendItem(parent, wxString::FromUTF8(node.text), node.image, node.image,
                                                 new ExplorerItemData(static_cast<int>(k))));
    }
    m_building = false;
    // Node numbers may now name other items, so the search must not carry on from its old
    // position.
    m_search.Forget();
    Thaw();
}

void CMovieexplorer::SaveExpanded() {
    // Copies the keys of the tree now on show and marks which are open. It has to run before
    // Rebuild replaces both the keys and the tree items.
    m_saved = m_items.Keys();
    // An item without children counts as closed. Both sizes bound the loop, so a key without a
    // tree item keeps the state it came with.
    for (size_t k = 0; k < m_saved.size() && k < m_treeItems.size(); ++k)
        m_saved[k].expanded = m_tree->ItemHasChildren(m_treeItems[k]) && m_tree->IsExpanded(m_treeItems[k]);
}

void CMovieexplorer::RestoreExpanded() {
    Freeze();
    // The new keys are compared with the saved ones, because node indexes from before the rebuild
    // need not name the same items. The result holds indexes into the new tree.
    for (int node : ItemsToExpand(m_items.Keys(), m_saved))
        m_tree->Expand(m_treeItems[static_cast<size_t>(node)]);
    Thaw();
}

int CMovieexplorer::EnableControls(int enable) {
    // The main frame enables the panels when a movie document becomes active and disables them when none
    // is: the tree then shows that movie (or nothing).
    SaveExpanded();
    // Runs between saving and restoring, and whatever the value of enable, so the tree is
    // refreshed on disabling too.
    Rebuild();
    RestoreExpanded();
    // The casts give the list one element type, which the braces could not deduce from three
    // different pointer types.
    for (wxWindow* control : {static_cast<wxWindow*>(m_filterButton), static_cast<wxWindow*>(m_findButton),
                              static_cast<wxWindow*>(m_edit), static_cast<wxWindow*>(m_tree)})
        control->Enable(enable != 0);
    return 1;
}

void CMovieexplorer::SetFilterFlag(int flag, int value) {
    // An unknown flag is ignored without a rebuild; a known one rebuilds the tree even if its
    // value stays the same.
    if (flag < 0 || flag >= kExplorerFlagCount)
        return;
    m_flags[static_cast<size_t>(flag)] = value;
    Rebuild();
}

void CMovieexplorer::OnFind() {
    int node = -1;
    // Without a match the selection and the focus stay as they are, and node is not used.
    if (m_search.Find(m_items, m_edit->GetValue().utf8_string(), node) != ExplorerSearch::Result::Found)
        return;
    m_tree->SetFocus();
    // Selecting raises the selection event, so a found item that was not yet selected is also
    // opened through OnSelChanged.
    m_tree->SelectItem(TreeItem(node));
    m_tree->EnsureVisible(TreeItem(node));
}

void CMovieexplorer::OnFilter() {
    // Made on first use and then shown again until it is destroyed.
    if (!m_filter) {
        m_filter = new CMovieFilter(*this, this);
        m_filter->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            // Destroy events travel up from child windows, so a vanishing check box arrives here
            // as well. Only the pop-up's own event may clear the pointer.
            if (event.GetEventObject() == m_filter)
                OnFilterClosed();
            event.Skip();
        });
    }
    // The pane's top left corner in screen coordinates becomes the pop-up's anchor, placing it
    // beside the pane rather than over the tree.
    const wxPoint origin = ClientToScreen(wxPoint(0, 0));
    m_filter->PlaceNear(origin.x, origin.y);
    m_filter->Popup();
}

void CMovieexplorer::OnSelChanged(wxTreeEvent& event) {
    if (m_building)
        return;
    auto* data = dynamic_cast<ExplorerItemData*>(m_tree->GetItemData(event.GetItem()));
    // Items without attached data are passed over, and the index is checked against the present
    // keys before it is used.
    if (!data || data->m_node < 0 || data->m_node >= static_cast<int>(m_items.Keys().size()))
        return;
    OpenExplorerItem(m_items.Keys()[static_cast<size_t>(data->m_node)], m_openers);
}
