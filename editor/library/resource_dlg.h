#pragma once

#include "editor/library/resource_files.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/stage_commands.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include <memory>
#include <string>
#include <vector>

class CImageListCtr;
class CSplitterBar;

// The resource gallery pane (434): a column of category buttons (the built-in categories, then "My
// Resources") opening as an accordion onto the open category's tree and its thumbnail list. Pictures,
// sounds and components go into the movie by a double-click (at the stage's centre) or a drag (at the
// drop point); "My Resources" takes new categories and imported files.
class CResourceDlg : public wxPanel,
                     public IResourceGalleryPanel,
                     public IResourceGallery,
                     public IPanelControls {
public:
    enum ControlId {
        kTree = 1237,
        kList = 2041,
        kMyResources = 2105,
        kSplitter = 2104,
        kAdd = 2176,
        kDelete = 2177,
        kLoadResource = 2178,
        kLine = 2180,
    };
    enum Command { kAddToScene = 33282, kDeleteFile = 33283, kRenameFile = 33285, kExplore = 33286, kProperties = 33288 };

    CResourceDlg(wxWindow* parent, CResourceGallery::Folders folders = CResourceGallery::DefaultFolders());
    ~CResourceDlg() override;

    // IResourceGalleryPanel
    void LoadResources() override;
    void ShowFolder() override { ShowFolder(wxTreeItemId()); }
    // IResourceGallery
    std::string GetBaseFolder() const override { return m_gallery.GetFolders().userBase.string(); }
    std::string GetRootFolder() const override { return m_gallery.GetRootFolder(); }
    std::vector<std::string> ListFolderFiles() const override { return m_gallery.ListUserCategories(); }
    void AddFile(const std::string& path, const std::string& category) override;
    // IPanelControls
    int EnableControls(int enable) override;

    // The category of the item (the tree's selection when none) shown in the list.
    void ShowFolder(wxTreeItemId item);
    void OpenCategory(int k); // 1 .. n built-in, n + 1 "My Resources"
    void OpenMyResources() { OpenCategory(int(m_buttons.size()) + 1); }
    // The accordion of category rows over the present client size.
    bool Layout() override;
    // A mouse press on a tree item, as the tree's own click.
    void PressTreeItem(wxTreeItemId item);

    void AddCategory();
    void DeleteCategory();
    void ImportFiles();
    void ImportFiles(const std::vector<std::string>& paths);
    void OnAddToScene();
    void OnDeleteFile();
    void OnRenameFile();
    void RenameFile(const std::string& newName, const std::string& oldPath);
    void OnExplore();
    void OnProperties();
    void SetSelectedRow(long row) { m_selectedRow = row; }

    CResourceGallery& Gallery() { return m_gallery; }
    wxTreeCtrl* GetTree() const { return m_tree; }
    CImageListCtr* GetList() const { return m_list; }
    CSplitterBar* GetSplitter() const { return m_splitter; }
    wxButton* GetButton(int id) const;
    const std::vector<wxButton*>& CategoryButtons() const { return m_buttons; }
    int GetOpenIndex() const { return m_open; }
    std::string GetTreePath(wxTreeItemId item) const;
    std::string CurrentCategory() const;
    int GetTreeHeight() const { return m_treeHeight; }
    int GetListHeight() const { return m_listHeight; }

private:
    void ResetTree(const std::string& name);
    wxTreeItemId FindChildItem(wxTreeItemId parent, const std::string& text) const;
    std::string TreeCategory() const; // of the tree's selection, else its root
    void UpdateDeleteButton(wxTreeItemId item);
    void OnSize(wxSizeEvent& event);
    void OnSplitterMoved(wxCommandEvent& event);
    void OnCommand(wxCommandEvent& event);
    bool RenderPreview(ResourceFileInfo& info) const;
    void ShowCategoryFiles(const std::string& category);
    void RunConversion(GalleryIndex& table, const std::string& folder, int count);

    CResourceGallery m_gallery;
    int m_marginX = 4, m_marginY = 4, m_rowHeight = 24, m_splitterHeight = 5, m_treeHeight = 120,
        m_listHeight = 240;
    std::vector<wxButton*> m_buttons;
    wxButton* m_myResources = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_load = nullptr;
    wxWindow* m_line = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    CSplitterBar* m_splitter = nullptr;
    CImageListCtr* m_list = nullptr;
    int m_open = 1;
    wxTreeItemId m_current;
    long m_selectedRow = -1;
};

// Installs the gallery's maker in the panel registry.
void InstallResourceGallery();
