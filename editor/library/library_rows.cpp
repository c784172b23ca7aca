/*
 * Holds the library as a tree of owned rows and derives from it the flat list of rows on show.
 * Inserting, opening and closing change the tree and mark that list stale; Renumber rebuilds it
 * when a reader such as Shown, GetRow or FindRow next asks. A folder's open state lives both in
 * its row and in the model folder, so a root row inserted later can take it up again. The shown
 * list and the focus are raw pointers into the tree and are valid only as long as the rows they
 * name.
 */
#include "editor/library/library_rows.h"

#include "model/library_folder.h"

#include <algorithm>

LibraryItemKey CLibraryRow::Key() const {
    // A row without an item gives the default key, kind 0 and id 0.
    if (!m_item)
        return {};
    return {m_item->GetElementKind(), m_item->GetObjectId()};
}

bool CLibraryRow::IsInside(const CLibraryRow* ancestor) const {
    // The climb starts at the parent, which is why a row is not inside itself. A null ancestor
    // gives false, because the loop ends before it could compare null.
    for (const CLibraryRow* p = m_parent; p; p = p->m_parent)
        if (p == ancestor)
            return true;
    return false;
}

bool CLibraryRow::HasLaterSibling(const std::vector<std::unique_ptr<CLibraryRow>>& topRows) const {
    // topRows matters only for a row without a parent, whose siblings the list owns.
    const auto& siblings = m_parent ? m_parent->m_children : topRows;
    return !siblings.empty() && siblings.back().get() != this;
}

bool CLibraryRow::SubtreeHoldsOnlyFolders() const {
    // Uses its own stack rather than recursion, so deep nesting costs heap and not call stack. The
    // starting row is not tested, only those below it, and the first one that is no folder ends
    // the search.
    std::vector<const CLibraryRow*> open{this};
    while (!open.empty()) {
        const CLibraryRow* row = open.back();
        open.pop_back();
        for (const auto& child : row->m_children) {
            if (!child->IsFolder())
                return false;
            open.push_back(child.get());
        }
    }
    return true;
}

void SetFolderClosed(const CLibraryRow& row, int closed) {
    if (!row.IsFolder())
        return;
    // The row observes the folder; the list is the one that keeps its open state in step.
    auto* folder = const_cast<CLibraryFolder*>(row.m_item->GetFolder());
    if (!folder)
        return;
    // Both flags change together. InsertRootRow reads m_firstValue back, which carries the state
    // over a rebuild.
    folder->m_firstValue = closed;
    folder->m_secondValue = closed;
}

namespace {

// Leaves the row's address in the model folder. It needs m_item in place, so the insert methods
// call it after moving the item in.
void RecordRow(CLibraryRow* row) {
    if (!row->IsFolder())
        return;
    if (auto* folder = const_cast<CLibraryFolder*>(row->m_item->GetFolder()))
        folder->m_panelHandle = row;
}

// Pre-order, with a stack of its own: the tree may be as deep as the folders nest.
template <typename Visit>
void Walk(const std::vector<std::unique_ptr<CLibraryRow>>& rows, bool shownOnly, Visit visit) {
    using Level = std::pair<const std::vector<std::unique_ptr<CLibraryRow>>*, size_t>;
    std::vector<Level> open{{&rows, 0}};
    while (!open.empty()) {
        Level& level = open.back();
        if (level.second == level.first->size()) {
            open.pop_back();
            continue;
        }
        // The position advances before the visit and before emplace_back, which may move the
        // stack's storage and leave the level reference dangling. Nothing may use level after that
        // push.
        CLibraryRow* row = (*level.first)[level.second++].get();
        visit(row);
        // A closed row is itself visited; with shownOnly set, only its children are left out.
        if ((!shownOnly || !row->m_closed) && !row->m_children.empty())
            open.emplace_back(&row->m_children, 0);
    }
}

} // namespace

CLibraryRow* CLibraryRowList::InsertRootRow(std::unique_ptr<CLibraryItem> item) {
    auto row = std::make_unique<CLibraryRow>();
    row->m_indent = 1;
    // The item must not be null here, and the state has to be read before the item is moved into
    // the row. A row that is no folder keeps the default of 1, closed.
    if (item->GetRowKind() == CLibraryItem::kFolder && item->GetFolder())
        row->m_closed = item->GetFolder()->m_firstValue != 0 ? 1 : 0;
    row->m_item = std::move(item);
    CLibraryRow* raw = row.get();
    m_topRows.push_back(std::move(row));
    RecordRow(raw);
    m_stale = true;
    return raw;
}

CLibraryRow* CLibraryRowList::InsertChildRow(CLibraryRow* parent, std::unique_ptr<CLibraryItem> item, int closed) {
    // Without a parent the closed argument is dropped, and the root row takes its state from the
    // folder.
    if (!parent)
        return InsertRootRow(std::move(item));
    auto row = std::make_unique<CLibraryRow>();
    row->m_closed = closed;
    // Root rows have indent 1, so a child of a root row gets 2 and its own children 3.
    row->m_indent = parent->m_indent + 1;
    row->m_parent = parent;
    row->m_item = std::move(item);
    CLibraryRow* raw = row.get();
    parent->m_children.push_back(std::move(row));
    RecordRow(raw);
    m_stale = true;
    return raw;
}

void CLibraryRowList::DeleteAllRows() {
    // The folders are not told: after an undo the rows may observe a movie that is gone, and the next
    // insertion records the new rows anyway.
    m_topRows.clear();
    // These pointers name rows that were just destroyed, so the list and the focus go with them.
    // An empty list matches an empty tree, hence nothing is stale.
    m_shown.clear();
    m_focused = nullptr;
    m_stale = false;
}

void CLibraryRowList::Renumber() const {
    if (!m_stale)
        return;
    m_stale = false;
    m_shown.clear();
    // Two passes: the first sets every row to -1 so that hidden rows keep no old index, the second
    // numbers the shown ones. With a closed folder A holding B, followed by C, A gets 0, C gets 1
    // and B stays at -1.
    Walk(m_topRows, false, [](CLibraryRow* row) { row->m_listIndex = -1; });
    Walk(m_topRows, true, [&](CLibraryRow* row) {
        row->m_listIndex = static_cast<int>(m_shown.size());
        m_shown.push_back(row);
    });
}

int CLibraryRowList::GetCount() const {
    return static_cast<int>(Shown().size());
}

CLibraryRow* CLibraryRowList::GetRow(int index) const {
    const auto& shown = Shown();
    return index >= 0 && index < static_cast<int>(shown.size()) ? shown[size_t(index)] : nullptr;
}

const std::vector<CLibraryRow*>& CLibraryRowList::Shown() const {
    Renumber();
    return m_shown;
}

CLibraryRow* CLibraryRowList::FindRow(const LibraryItemKey& key) const {
    // The search does not need the shown list, but the caller gets a row whose m_listIndex is up
    // to date.
    Renumber();
    CLibraryRow* found = nullptr;
    Walk(m_topRows, false, [&](CLibraryRow* row) {
        // Walk cannot stop early, so the test on found keeps the first match in pre-order.
        if (!found && row->Key() == key)
            found = row;
    });
    return found;
}

void CLibraryRowList::OpenRow(CLibraryRow* row) {
    if (!row || !row->HasChildren() || !row->m_closed)
        return;
    row->m_closed = 0;
    SetFolderClosed(*row, 0);
    // The stale mark is set before the callback so that the callback already sees the new state.
    // The row is not touched afterwards, since a rebuild may replace it.
    m_stale = true;
    if (m_rebuild)
        m_rebuild();
}

void CLibraryRowList::CloseRow(CLibraryRow* row) {
    if (!row || !row->HasChildren() || row->m_closed)
        return;
    // Rows about to be hidden lose their selection, so it does not reappear when the folder is
    // opened again.
    Walk(row->m_children, false, [](CLibraryRow* below) {
        below->m_selected = false;
        // Only in the rows: the model keeps the inner folders' state for the next opening.
        if (below->HasChildren())
            below->m_closed = 1;
    });
    // The focus must not stay on a hidden row, so it moves up to the row being closed.
    if (m_focused && m_focused->IsInside(row))
        m_focused = row;
    SetFolderClosed(*row, 1);
    row->m_closed = 1;
    m_stale = true;
}

void CLibraryRowList::ToggleRow(CLibraryRow* row) {
    // A null row falls through to CloseRow, which ignores it.
    if (row && row->m_closed)
        OpenRow(row);
    else
        CloseRow(row);
}

void CLibraryRowList::OpenAll(CLibraryRow* row) {
    if (!row)
        return;
    auto open = [](CLibraryRow* r) {
        if (r->HasChildren()) {
            r->m_closed = 0;
            SetFolderClosed(*r, 0);
        }
    };
    open(row);
    // Each folder's model flags are cleared too, and the rebuild is asked for once after the whole
    // walk rather than per row.
    Walk(row->m_children, false, open);
    m_stale = true;
    if (m_rebuild)
        m_rebuild();
}

void CLibraryRowList::ClearSelection() {
    // Covers hidden rows as well, since SetSelected can mark a row whether it is shown or not.
    Walk(m_topRows, false, [](CLibraryRow* row) { row->m_selected = false; });
}

void CLibraryRowList::SetSelected(CLibraryRow* row, bool selected) {
    if (row)
        row->m_selected = selected;
}

std::vector<CLibraryRow*> CLibraryRowList::SelectedRows() const {
    std::vector<CLibraryRow*> rows;
    // Going through the shown list gives list order and passes over selected rows that are hidden.
    for (CLibraryRow* row : Shown())
        if (row->m_selected)
            rows.push_back(row);
    return rows;
}

CLibraryRow* CLibraryRowList::FirstSelected() const {
    for (CLibraryRow* row : Shown())
        if (row->m_selected)
            return row;
    return nullptr;
}
