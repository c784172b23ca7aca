#pragma once

#include "editor/library/library_item.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// How the pane and its callers name a library item across rebuilds: the kind index (2 group, 3 button,
// 4 movie clip, 7 text, 8 graphic, 12 the camera kind for symbols; 5 sound, 6 picture, 64 folder) and the
// object id.
struct LibraryItemKey {
    int32_t kindIndex = 0;
    int32_t id = 0;
    bool operator==(const LibraryItemKey&) const = default;
};

// One node of the library tree.
class CLibraryRow {
public:
    bool HasChildren() const { return !m_children.empty() || m_childMark != -1; }
    bool IsFolder() const { return m_item && m_item->GetRowKind() == CLibraryItem::kFolder; }
    LibraryItemKey Key() const;
    // This row lies below the other one (not the row itself).
    bool IsInside(const CLibraryRow* ancestor) const;
    // A sibling follows this row under its parent (or at the top level).
    bool HasLaterSibling(const std::vector<std::unique_ptr<CLibraryRow>>& topRows) const;
    // Whether every row below holds a folder (true for a row without children).
    bool SubtreeHoldsOnlyFolders() const;

    std::vector<std::unique_ptr<CLibraryRow>> m_children;
    CLibraryRow* m_parent = nullptr;
    std::unique_ptr<CLibraryItem> m_item;
    int m_closed = 1;
    int m_listIndex = -1;
    int m_indent = 1;
    int m_childMark = -1;
    bool m_selected = false;
};

// The tree of the item list without its window: the rows, which of them are shown (the pre-order walk that
// skips the children of closed rows; the list holds exactly those), their selection, and opening and
// closing. A folder row mirrors its open state in its model folder's two closed flags.
class CLibraryRowList {
public:
    CLibraryRow* InsertRootRow(std::unique_ptr<CLibraryItem> item);
    CLibraryRow* InsertChildRow(CLibraryRow* parent, std::unique_ptr<CLibraryItem> item, int closed);
    void DeleteAllRows();

    int GetCount() const;
    // The shown row at a list index; null for none.
    CLibraryRow* GetRow(int index) const;
    const std::vector<CLibraryRow*>& Shown() const;
    const std::vector<std::unique_ptr<CLibraryRow>>& TopRows() const { return m_topRows; }
    // The row of an item anywhere in the tree (shown or not); null when none.
    CLibraryRow* FindRow(const LibraryItemKey& key) const;

    // Opening sets the flags (row and folder) to 0 and asks for a full rebuild; closing hides the shown
    // descendants in place, marking every open descendant with children closed too.
    void OpenRow(CLibraryRow* row);
    void CloseRow(CLibraryRow* row);
    void ToggleRow(CLibraryRow* row);
    // The row and every row with children below it open, then one rebuild.
    void OpenAll(CLibraryRow* row);
    // What opening asks for: the pane's full rebuild.
    std::function<void()> m_rebuild;

    // Selection, in list order.
    void ClearSelection();
    void SetSelected(CLibraryRow* row, bool selected);
    std::vector<CLibraryRow*> SelectedRows() const;
    CLibraryRow* FirstSelected() const;
    // The row that has the keyboard focus; null for none.
    CLibraryRow* m_focused = nullptr;
    int m_focusedColumn = 0;

private:
    void Renumber() const;

    std::vector<std::unique_ptr<CLibraryRow>> m_topRows;
    mutable std::vector<CLibraryRow*> m_shown;
    mutable bool m_stale = false;
};

// Marks the folder of a folder row open (0) or closed (1) in the model.
void SetFolderClosed(const CLibraryRow& row, int closed);
