/*
 * Turns places and graphic ids into text rows and shows them in list dialogs where selecting a row
 * leads to the place or library item. The row builders keep one row for each input entry, and each
 * list item carries its index, which the handlers use to get back to the entry. What a selection
 * or a replace command does goes through a replaceable actions object, with a default that talks
 * to the main frame and to a registered runner. The panes' constructors first fill the list, then
 * call FinishLayout to add the bottom row and fix the size.
 */
#include "editor/library/usage_lists.h"

#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Passed as the kind both when finding a graphic's library item and when selecting it, so the two
// have to agree.
constexpr int kGraphicKind = 8;

// The function-local static is built on first use, so a runner can be registered even from another
// file's static initialiser.
ReplaceSymbolRunner& Runner() {
    static ReplaceSymbolRunner runner;
    return runner;
}

class DefaultUsageListActions : public IUsageListActions {
public:
    void GoToLocation(const CElementLocation& place) override {
        GoToElementLocation(place.m_timelineKind, place.m_timelineId, place.m_layerId, place.m_frameNumber,
                            place.m_instanceId);
    }
    // Does nothing when the main frame has no library panel to offer.
    void SelectLibraryItem(int32_t kindIndex, int32_t itemId) override {
        if (auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary))
            library->SelectItem(kindIndex, itemId);
    }
    // True means that a runner was registered and called, not that it replaced anything. Without a
    // runner the places are left alone and the result is false.
    bool ReplaceSymbol(CMovieModel& movie, const std::vector<CElementLocation>& places) override {
        if (!Runner())
            return false;
        Runner()(movie, places);
        return true;
    }
};

DefaultUsageListActions g_defaultActions;
// Null stands for the default actions. The pointer isn't owned, so an object set here has to
// outlive its use.
IUsageListActions* g_actions = nullptr;

// Model texts are read as UTF-8, whatever the current locale.
wxString Text(const std::string& text) {
    return wxString::FromUTF8(text);
}

// Appends rows to an empty list. Each row needs at least one cell, because the first creates the
// item and the others are set on it as further columns.
void FillRows(wxListCtrl& list, const std::vector<std::vector<std::string>>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item = list.InsertItem(static_cast<long>(i), Text(rows[i][0]));
        for (size_t c = 1; c < rows[i].size(); ++c)
            list.SetItem(item, static_cast<int>(c), Text(rows[i][c]));
        // The item keeps its index into the caller's rows. Handlers look entries up by this
        // number, so the pane's vector must keep the order its rows were built in.
        list.SetItemData(item, static_cast<long>(i));
    }
}

} // namespace

// Cells come in the order of the dialogs' columns: timeline, layer, frame and, if asked for,
// instance. A place whose timeline or layer can't be found gets an empty cell rather than being
// skipped, since a skipped row would shift the index of those after it.
std::vector<std::vector<std::string>> PlaceRows(const std::vector<CElementLocation>& places, bool withInstance) {
    std::vector<std::vector<std::string>> rows;
    for (const CElementLocation& place : places) {
        const CTimeline* timeline = place.GetTimeline();
        const CLayer* layer = place.GetLayer();
        std::vector<std::string> row = {timeline ? timeline->m_name : std::string(),
                                        layer ? layer->m_name : std::string(), std::to_string(place.m_frameNumber)};
        if (withInstance)
            row.push_back(std::to_string(place.m_instanceId));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> GraphicRows(const std::vector<int32_t>& graphicIds, const CMovieModel& movie) {
    std::vector<std::string> rows;
    for (const int32_t id : graphicIds) {
        const CInstance* item = movie.FindLibraryItemOf(kGraphicKind, id);
        // An id without a library item still takes its slot, so entry n here belongs to id n.
        rows.push_back(item ? item->m_libraryName : std::string());
    }
    return rows;
}

IUsageListActions& GetUsageListActions() {
    return g_actions ? *g_actions : g_defaultActions;
}

// Returns what was set before, null if it was the default, so that a caller can put it back
// afterwards. Passing null returns to the default actions.
IUsageListActions* SetUsageListActions(IUsageListActions* actions) {
    IUsageListActions* previous = g_actions;
    g_actions = actions;
    return previous;
}

// An empty runner takes the registration away, and HasReplaceSymbolRunner is false again.
void SetReplaceSymbolRunner(ReplaceSymbolRunner runner) {
    Runner() = std::move(runner);
}

bool HasReplaceSymbolRunner() {
    return static_cast<bool>(Runner());
}

// ---- The dialogs ----

CUsageListDialog::CUsageListDialog(wxWindow* parent, const wxString& caption, const wxString& label, long listStyle,
                                   const std::vector<std::pair<wxString, int>>& columns)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALL, 8);
    // The caller's style is added to the report style and decides the selection: wxLC_SINGLE_SEL
    // allows one row, 0 allows several.
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(340, 220),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | listStyle);
    for (const auto& [title, width] : columns)
        m_list->AppendColumn(title, wxLIST_FORMAT_LEFT, width);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    SetSizer(sizer);
    // The handler runs only when a row is selected, after construction, so OnRowClick reaches the
    // finished pane's version and not the base's.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnRowClick(event.GetIndex()); });
}

// Comes last in a pane's constructor, as it sizes the dialog around what is already there. A
// lowerLeft control must already exist as a child of this dialog; with null the close button
// stands alone at the right.
void CUsageListDialog::FinishLayout(wxWindow* lowerLeft, const wxString& closeText) {
    // The list grows with the dialog; the buttons keep to their corners.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (lowerLeft)
        row->Add(lowerLeft, 0);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_OK, closeText), 0);
    GetSizer()->Add(row, 0, wxEXPAND | wxALL, 8);
    // The single button serves as both the affirmative and the escape id, so Escape and the
    // window's close box end the dialog just as the button does.
    SetAffirmativeId(wxID_OK);
    SetEscapeId(wxID_OK);
    // Fits the dialog to its contents and makes that its smallest size, so the buttons can't be
    // squeezed out.
    GetSizer()->SetSizeHints(this);
}

CViewFramesPane::CViewFramesPane(const std::vector<CElementLocation>& places, wxWindow* parent)
    : CUsageListDialog(parent, "View Frames", "Key frame(s) referencing this sound:", wxLC_SINGLE_SEL,
                       {{"Parent Symbol", 125}, {"Layer", 65}, {"Frame", 65}}),
      m_places(places) {
    FillRows(*m_list, PlaceRows(m_places, false));
    FinishLayout(nullptr, "Close");
}

void CViewFramesPane::OnRowClick(long row) {
    // A row outside the list is ignored, including -1 for no item. FillRows gave item n the number
    // n, so checking the row also covers the index read from the item.
    if (row >= 0 && static_cast<size_t>(row) < m_places.size())
        GetUsageListActions().GoToLocation(m_places[m_list->GetItemData(row)]);
}

CViewGraphicsPane::CViewGraphicsPane(const std::vector<int32_t>& graphicIds, CMovieModel& movie, wxWindow* parent)
    : CUsageListDialog(parent, "View Graphics", "Graphics referencing this image:", wxLC_SINGLE_SEL,
                       {{"Graphics", 200}}),
      m_ids(graphicIds), m_movie(movie) {
    std::vector<std::vector<std::string>> rows;
    // FillRows expects rows of cells, so each name is wrapped as a row with one cell.
    for (const std::string& name : GraphicRows(m_ids, m_movie))
        rows.push_back({name});
    FillRows(*m_list, rows);
    FinishLayout(nullptr, "Close");
}

void CViewGraphicsPane::OnRowClick(long row) {
    if (row < 0 || static_cast<size_t>(row) >= m_ids.size())
        return;
    int32_t itemId = 0;
    // The list holds graphic ids, but the library panel selects by item id, so the id is
    // translated first. If the movie has no such item, the selection leads nowhere.
    if (m_movie.GetLibraryItemId(kGraphicKind, m_ids[m_list->GetItemData(row)], itemId))
        GetUsageListActions().SelectLibraryItem(kGraphicKind, itemId);
}

CViewInstancesPane::CViewInstancesPane(const std::vector<CElementLocation>& places, CMovieModel& movie,
                                       wxWindow* parent)
    : CUsageListDialog(parent, "View Instances", "Instance(s) referencing this symbol:", 0,
                       {{"Parent Symbol", 125}, {"Layer", 65}, {"Frame", 65}, {"Instance", 65}}),
      m_places(places), m_movie(movie) {
    FillRows(*m_list, PlaceRows(m_places, true));
    // Made before FinishLayout, which places it in the lower left corner.
    auto* replace = new wxButton(this, 2083, "&Replace Symbol...");
    FinishLayout(replace, "&Close");
    replace->Bind(wxEVT_BUTTON, [this, replace](wxCommandEvent&) {
        // The point just below the button's lower left corner is taken from the button's
        // coordinates to the screen's and then to the dialog's, which PopupMenu expects.
        ShowReplaceMenu(ScreenToClient(replace->ClientToScreen(wxPoint(0, replace->GetSize().y))));
    });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        // A context menu asked for by keyboard carries no position, so the mouse's place is used.
        // Both are screen coordinates.
        const wxPoint at = event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
        ShowReplaceMenu(ScreenToClient(at));
    });
    // The menu is popped up on the dialog, so its commands arrive here and not at the list.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ReplaceSelected(); }, kReplaceSelected);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ReplaceAll(); }, kReplaceAll);
}

void CViewInstancesPane::OnRowClick(long row) {
    if (row >= 0 && static_cast<size_t>(row) < m_places.size())
        GetUsageListActions().GoToLocation(m_places[m_list->GetItemData(row)]);
}

// Gathers the selected places from top to bottom. The search starts before the first item with -1,
// goes on from each hit, and ends when it gets -1 back; with nothing selected the result is empty.
std::vector<CElementLocation> CViewInstancesPane::SelectedPlaces() const {
    std::vector<CElementLocation> places;
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        places.push_back(m_places[m_list->GetItemData(item)]);
    return places;
}

// The caller owns the returned menu. Its entries are enabled from the list's state at this moment,
// so it is built anew for each showing.
wxMenu* CViewInstancesPane::CreateReplaceMenu() const {
    auto* menu = new wxMenu;
    menu->Append(kReplaceSelected, "Replace Symbol of &Selected Instances...");
    menu->Append(kReplaceAll, "Replace Symbol of &All Instances...");
    menu->Enable(kReplaceSelected, m_list->GetSelectedItemCount() > 0);
    menu->Enable(kReplaceAll, !m_places.empty());
    return menu;
}

// PopupMenu returns once the menu is closed and doesn't take it over, so the unique_ptr can delete
// it at the end.
void CViewInstancesPane::ShowReplaceMenu(const wxPoint& clientPoint) {
    std::unique_ptr<wxMenu> menu(CreateReplaceMenu());
    PopupMenu(menu.get(), clientPoint);
}

void CViewInstancesPane::ReplaceSelected() {
    // Repeats the condition that enables the menu entry, so a command sent without the menu never
    // passes on an empty list.
    if (m_list->GetSelectedItemCount() > 0)
        GetUsageListActions().ReplaceSymbol(m_movie, SelectedPlaces());
}

void CViewInstancesPane::ReplaceAll() {
    // Passes every place the dialog was given, whatever is selected.
    if (!m_places.empty())
        GetUsageListActions().ReplaceSymbol(m_movie, m_places);
}
