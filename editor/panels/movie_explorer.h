#pragma once

#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/movie_explorer_core.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

#include <wx/imaglist.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/treectrl.h>

#include <array>
#include <vector>

class CMovieexplorer;
class wxBitmapButton;
class wxCheckBox;
class wxTextCtrl;

// The explorer's filter (dialog 231): a pop-up with the nine Show boxes and All and None; each change goes
// to the explorer at once, which rebuilds its tree. It goes away when it loses the activation and keeps its
// boxes for the next showing.
class CMovieFilter : public wxPopupTransientWindow {
public:
    static constexpr int kAll = 1195, kNone = 1196;
    // The boxes' ids in the order of the explorer's flags.
    static constexpr std::array<int, kExplorerFlagCount> kBoxIds = {1187, 1188, 1189, 1190, 1191,
                                                                    1192, 1193, 1194, 1197};

    CMovieFilter(CMovieexplorer& explorer, wxWindow* parent);

    // Right edge at x, top at y on the screen, kept on it (-1: the screen's corner).
    void PlaceNear(int x, int y);
    wxCheckBox* GetBox(int flag) const { return m_boxes[static_cast<size_t>(flag)]; }

    void OnShowOption(int flag);
    void OnAll();
    void OnNone();

private:
    void SetAll(bool checked);

    CMovieexplorer& m_explorer;
    std::array<wxCheckBox*, kExplorerFlagCount> m_boxes{};
};

// The movie explorer (dialog 185): Filter, the search edit and Find over the tree of the edited scene and
// every symbol. Selecting an item opens it for editing.
class CMovieexplorer : public CResizePane, public IMovieExplorer, public IPanelControls {
public:
    static constexpr int kFilterButton = 1134, kFindButton = 1135, kTree = 1136, kSearchEdit = 1137;

    explicit CMovieexplorer(wxWindow* parent);
    ~CMovieexplorer() override;

    // IMovieExplorer, IPanelControls.
    void SaveExpanded() override;
    void Rebuild() override;
    void RestoreExpanded() override;
    int EnableControls(int enable) override;

    void OnFind();
    void OnFilter();
    // The popup went: the next Filter makes a new one.
    void OnFilterClosed() { m_filter = nullptr; }
    // A filter choice, then the tree rebuilt (its open items not restored).
    void SetFilterFlag(int flag, int value);
    const ExplorerFlags& GetFilterFlags() const { return m_flags; }

    wxTreeCtrl* GetTree() const { return m_tree; }
    wxTextCtrl* GetSearchEdit() const { return m_edit; }
    CMovieFilter* GetFilter() const { return m_filter; }
    const MovieExplorerTree& GetItems() const { return m_items; }
    // The tree item of node i of GetItems().
    wxTreeItemId TreeItem(int node) const;
    // What selecting an item opens (tests record).
    void SetOpeners(ExplorerOpeners openers) { m_openers = std::move(openers); }

private:
    void OnSelChanged(wxTreeEvent& event);

    wxBitmapButton* m_filterButton = nullptr;
    wxBitmapButton* m_findButton = nullptr;
    wxTextCtrl* m_edit = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxImageList m_images{16, 16, true, 8};
    CMovieFilter* m_filter = nullptr;
    MovieExplorerTree m_items;
    ExplorerSearch m_search;
    ExplorerFlags m_flags{1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<ExplorerItemKey> m_saved;
    std::vector<wxTreeItemId> m_treeItems;
    ExplorerOpeners m_openers = DefaultExplorerOpeners();
    bool m_building = false;
};
