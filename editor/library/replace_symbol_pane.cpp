/*
 * Lets the user pick another library symbol for a set of placed instances, with a player showing
 * the selected one. ReplaceSymbolCandidates supplies the rows; selecting a row builds its preview
 * file once and plays it, and Replace points the instances at the row's element before redrawing
 * the stage and adding an undo step. The rows and the preview paths are parallel vectors, as are
 * the instances and their locations, so each pair has to keep the same order and length.
 */
#include "editor/library/replace_symbol_pane.h"

#include "editor/document/builder/build_job.h"
#include "editor/library/usage_lists.h"
#include "editor/library/content_replacement.h"
#include "editor/library/library_preview.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

namespace S = ContentReplacementStrings;
constexpr int kPlayerId = 1266;

// The timelines that hold the instances.
std::vector<const CTimeline*> HoldingTimelines(const std::vector<CElementLocation>& locations) {
    // Two instances in one timeline list it twice, which only repeats a test in the search below.
    std::vector<const CTimeline*> holders;
    for (const CElementLocation& location : locations)
        if (const CTimeline* timeline = location.GetTimeline())
            holders.push_back(timeline);
    return holders;
}

} // namespace

// The returned pointers belong to the movie's library, so they are valid only while it keeps those
// items.
std::vector<CInstance*> ReplaceSymbolCandidates(CMovieModel& movie, const std::vector<CInstance*>& instances,
                                                const std::vector<CElementLocation>& locations) {
    const std::vector<const CTimeline*> holders = HoldingTimelines(locations);
    std::vector<CInstance*> rows;
    for (const auto& item : movie.m_libraryItems) {
        // An item that is the same element as even one of the instances is left out, also when the
        // other instances use different symbols.
        if (std::any_of(instances.begin(), instances.end(),
                        [&](const CInstance* instance) { return instance && item->IsSameElement(*instance); }))
            continue;
        const CTimeline* symbol = movie.FindTimeline(item->FirstElementId());
        const int32_t kind = item->FirstKind();
        // A symbol may not end up inside itself. If symbol A contains timeline B and an instance
        // in B is being replaced, A is left out, because B would then contain A and A would
        // contain B. Shapes, texts and items without a timeline pass without this test.
        const bool nests = symbol && kind != ElementKind::Shape && kind != ElementKind::Text &&
                           std::any_of(holders.begin(), holders.end(), [&](const CTimeline* holder) {
                               const int32_t holderKind = TimelineKindToIndex(holder->m_kind);
                               // The holder being the symbol itself is the direct case. A holder
                               // of kind index 0 is not searched for inside the symbol.
                               return holder == symbol ||
                                      (holderKind != 0 && symbol->ContainsTimeline(holderKind, holder->m_id, &movie));
                           });
        if (!nests)
            rows.push_back(item.get());
    }
    return rows;
}

void ReplaceSymbolOfInstances(const std::vector<CInstance*>& instances,
                              const std::vector<CElementLocation>& locations, int32_t kind, int32_t id,
                              const std::string& name) {
    for (CInstance* instance : instances) {
        if (!instance)
            continue;
        // Guarantees a first reference for the front() calls below. Only that one is changed;
        // further references of the instance stay as they are.
        if (instance->m_refs.empty())
            instance->m_refs.emplace_back(kind, id);
        instance->m_refs.front().m_kindIndex = kind;
        instance->m_refs.front().m_elementId = id;
        instance->m_libraryName = name;
    }
    // A second pass over the places, after the instances have their new element, so the refreshed
    // spans and contours are not worked out from the old one. A place without a layer or frame is
    // skipped.
    for (const CElementLocation& location : locations) {
        CLayer* layer = location.GetLayer();
        CFrame* frame = location.GetFrame();
        if (!layer || !frame)
            continue;
        frame->m_changed = 1;
        layer->RefreshSpans();
        frame->InvalidateContours();
    }
}

CReplaceSymbolPane::CReplaceSymbolPane(CMovieModel& movie, const std::vector<CElementLocation>& locations,
                                       wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(std::string(S::kReplaceSymbolCaption)), wxDefaultPosition,
               wxSize(540, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_movie(movie), m_locations(locations) {
    // Null instances are kept so that the indexes match the locations; the functions that use the
    // list skip them.
    for (const CElementLocation& location : locations)
        m_instances.push_back(location.GetInstance());
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(this, kList, wxDefaultPosition, wxSize(220, 200),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_list->InsertColumn(0, wxString(std::string(S::kSymbolColumn)), wxLIST_FORMAT_LEFT, 200);
    body->Add(m_list, 0, wxEXPAND | wxALL, 8);
    // The dialog still works without a player: a spacer takes its room and the list can be used as
    // before.
    if (m_player.Create("", "", 0, wxRect(0, 0, 260, 200), this, kPlayerId) && m_player.GetWindow())
        body->Add(m_player.GetWindow(), 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    else
        body->AddStretchSpacer();
    top->Add(body, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_replace = new wxButton(this, wxID_OK, "&Replace");
    m_cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
    buttons->Add(m_replace, 0, wxRIGHT, 6);
    buttons->Add(m_cancel);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(top);
    FillList(movie);
    // Nothing is selected yet; OnSelectionChanged enables the button when a row is.
    m_replace->Disable();
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplace(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // Closing the window takes the same path as Cancel, so the preview files are removed then too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

CReplaceSymbolPane::~CReplaceSymbolPane() {
    // Runs before the wxDialog base destroys its child windows, the player's among them.
    m_player.DestroyView();
}

bool CReplaceSymbolPane::RunModal() {
    return ShowModal() == wxID_OK;
}

void CReplaceSymbolPane::FillList(CMovieModel& movie) {
    m_list->DeleteAllItems();
    m_rows = ReplaceSymbolCandidates(movie, m_instances, m_locations);
    for (size_t k = 0; k < m_rows.size(); ++k)
        m_list->InsertItem(long(k), m_rows[k]->m_libraryName);
    // One empty path per row, meaning that no preview has been built for it yet.
    m_previewFiles.assign(m_rows.size(), std::string());
}

int CReplaceSymbolPane::SelectedRow() const {
    return int(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CReplaceSymbolPane::OnSelectionChanged() {
    wxBusyCursor wait;
    const int row = SelectedRow();
    if (row >= 0 && size_t(row) < m_rows.size()) {
        // A reference, so that a successful build is remembered and selecting the row again plays
        // the same file.
        std::string& slot = m_previewFiles[size_t(row)];
        std::string path = slot;
        if (slot.empty()) {
            // Stands unless the build succeeds. On failure the slot stays empty, so the next
            // selection of the row tries again.
            path = std::string(LibraryPreviewStrings::kNotAvailable);
            try {
                const std::filesystem::path file = CreatePreviewFile();
                if (BuildSymbolPreviewSwf(&m_movie, m_rows[size_t(row)], file.string()) == 1)
                    slot = path = file.string();
                else
                    std::filesystem::remove(file);
            } catch (const std::filesystem::filesystem_error&) {
            }
        }
        m_player.SetScaleMode(0);
        m_player.SetMovie(path);
        m_player.Play();
        m_shown = path;
    }
    // Outside the row test because a deselection also comes here, with row -1, and has to disable
    // the button.
    m_replace->Enable(row >= 0);
}

void CReplaceSymbolPane::OnReplace() {
    const int row = SelectedRow();
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    const CInstance* item = m_rows[size_t(row)];
    // The model changes first, so the contours, the redrawn stage and the undo step that follow
    // all see the new symbol.
    ReplaceInstances(item->FirstKind(), item->FirstElementId(), item->m_libraryName);
    InvalidateCurrentContours();
    RedrawStage(true);
    AddUndoStep(S::kReplaceSymbolStep);
    EndModal(wxID_OK);
}

void CReplaceSymbolPane::OnCancel() {
    // The player is moved off the preview before the files are deleted.
    m_player.SetMovie(std::string(LibraryPreviewStrings::kNotAvailable));
    m_player.Stop();
    std::error_code ignored;
    for (std::string& file : m_previewFiles)
        if (!file.empty()) {
            // The error code form keeps one file that cannot be removed from stopping the loop
            // with an exception.
            std::filesystem::remove(file, ignored);
            file.clear();
        }
    // EndModal is only valid while the dialog runs modally.
    if (IsModal())
        EndModal(wxID_CANCEL);
}

void CReplaceSymbolPane::ReplaceInstances(int32_t kind, int32_t id, const std::string& name) {
    ReplaceSymbolOfInstances(m_instances, m_locations, kind, id, name);
}

void InstallReplaceSymbolDialog() {
    SetReplaceSymbolRunner([](CMovieModel& movie, const std::vector<CElementLocation>& places) {
        CReplaceSymbolPane pane(movie, places, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        // The result is not needed: OnReplace has already applied the change when the dialog ends
        // with OK.
        pane.RunModal();
    });
}
