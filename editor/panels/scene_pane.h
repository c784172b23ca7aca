#pragma once

#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/scene_pane_core.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <functional>
#include <string>
#include <vector>

class CDrawView;
class wxBitmapButton;
class wxStaticText;

// The scene pane's list: one centred column of thumbnails with their names on the list colour, one item
// always selected (the current one), items dragged to a new place, and a tip for the item under the
// pointer. What a click, a double click and a drop mean is the owner's.
class CListCtrlEx : public wxScrolledWindow {
public:
    static constexpr int kLabelHeight = 18; // the name under a thumbnail
    static constexpr int kItemGap = 21;

    CListCtrlEx(wxWindow* parent, wxWindowID id, int thumbnailWidth = 0, int thumbnailHeight = 0);

    void SetThumbnailSize(int width, int height);
    int ThumbnailWidth() const { return m_thumbWidth; }
    int ThumbnailHeight() const { return m_thumbHeight; }
    void SetCurrentItem(int index);
    int GetCurrentItem() const { return m_current; }

    // The picture of the file as a thumbnail at the end (or at that index), its text the file's name and
    // its data the given number; the index, or -1 when the file could not be read.
    int AddImageItem(const std::string& path, int data = 0);
    int InsertImageItem(const std::string& path, int index, int data = 0);
    void SetItemText(int index, const std::string& text);
    std::string GetItemText(int index) const;
    int GetItemData(int index) const;
    const wxBitmap& GetItemBitmap(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    void DeleteAllItems();
    // The items put in the order of their data (items whose data the list misses go).
    void ArrangeBy(const std::vector<int>& data);

    // Where item i lies in the list's own (unscrolled) coordinates, and the item at a window point (-1).
    wxRect GetItemRect(int index) const;
    int HitTest(const wxPoint& windowPoint) const;
    void EnsureVisible(int index);
    bool IsDragging() const { return m_dragging; }

    std::function<void(int)> onClick;
    std::function<void(int)> onDoubleClick;
    std::function<void(const std::vector<int>& dragged, int dragItem, int target)> onDrop;
    std::function<std::string(int)> tipOf;

private:
    struct Item {
        std::string text;
        std::string path;
        wxBitmap bitmap;
        int data = 0;
    };

    void UpdateVirtualSize();
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    std::vector<Item> m_items;
    int m_current = 0;
    int m_thumbWidth = 120, m_thumbHeight = 120;
    bool m_dragging = false;
    int m_dragItem = -1;
    int m_pressItem = -1;
    wxPoint m_pressPoint;
    std::vector<int> m_dragged;
    int m_tipItem = -1;
};

// The scene pane (dialog 183): "&Scene:", the Add and Delete buttons, the list of scene thumbnails and its
// context menu 393. Enter and Escape reach the focused control only, as in every docked pane.
class CScene : public CResizePane,
               public IScenePanel,
               public IScenePane,
               public IPanelControls,
               private IScenePaneHost {
public:
    static constexpr int kAddButton = 1123, kDeleteButton = 1125, kList = 2041, kLabel = 2121;
    static constexpr int kMenuInsert = 33217, kMenuRemove = 33218, kMenuDuplicate = 33219, kMenuRename = 33220;

    explicit CScene(wxWindow* parent);

    // IScenePane, IScenePanel, IPanelControls.
    void RefreshList() override;
    void UpdateButtons() override;
    void OnAddScene() override;
    void ClearSceneList() override;
    int EnableControls(int enable) override;

    void OnRemoveScene();
    void OnDuplicateScene();
    void OnRenameScene();
    // Lays the list out for the current movie's stage size; false when nothing was laid out.
    bool LayoutList();

    CListCtrlEx* GetList() const { return m_list; }
    wxBitmapButton* GetAddButton() const { return m_add; }
    wxBitmapButton* GetDeleteButton() const { return m_delete; }
    ScenePaneCore& Core() { return m_core; }

    // Tests answer the rename dialog (null: the real dialog).
    static inline std::function<bool(const std::string& oldName, std::string& newName)> s_renameAnswer;

private:
    // IScenePaneHost.
    bool HasStage() const override;
    SceneThumbnailMap GetThumbnailMap() const override;
    void RenameSceneThumbnail(int32_t sceneId, const std::string& name) override;
    void CopySceneThumbnail(int32_t sourceId, int32_t newId, const std::string& name) override;
    void DeleteSceneThumbnail(int32_t sceneId) override;
    void BeginEditOperation(int kind) override;
    void EndEditOperation() override;
    bool AskSceneName(const std::string& oldName, std::string& newName) override;
    void ShowSceneName() override;
    void SyncTimelineToSelection() override;

    static CDrawView* Stage();
    // The list shows the core's items in its order, the current one selected.
    void ShowCoreItems();
    void OnContextMenu(wxContextMenuEvent& event);

    ScenePaneCore m_core{*this};
    wxStaticText* m_label = nullptr;
    wxBitmapButton* m_add = nullptr;
    wxBitmapButton* m_delete = nullptr;
    CListCtrlEx* m_list = nullptr;
    bool m_enabled = true;
};
