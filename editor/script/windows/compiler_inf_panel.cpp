/*
 * Shows compiler messages as rows above a summary line. Messages reach the panel's ShowMessages
 * either directly or from a build: the report target queues an event to the application, and
 * OnReport picks it up on the main thread. The list control keeps two parallel stores, the records
 * in its CCompilerInfList and the visible wxDataView rows, and uses one row number for both, so
 * rows have to be added and removed in both together. Commands from the context menu come back to
 * the list control, except that clearing is passed up to the panel, which also owns the summary.
 */
#include "editor/script/windows/compiler_inf_panel.h"

#include "editor/script/script_strings.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/registered_messages.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int kInset = 3;

struct ColumnInfo {
    std::string_view caption;
    int width;
    int command;
};
// The position in this table is also the record's column number and the position of the wxDataView
// column. The loops below run to CCompilerInfRecord::kColumnCount, so a new column needs an entry
// here at the same index.
constexpr ColumnInfo kColumns[] = {
    {ScriptStrings::kLocationColumn, 200, CommandIds::kCompilerLocationColumn},
    {ScriptStrings::kDescriptionColumn, 200, CommandIds::kCompilerDescriptionColumn},
    {ScriptStrings::kSourceColumn, 280, CommandIds::kCompilerSourceColumn},
};

wxString Wx(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

} // namespace

// ---- The list ----

CCompilerInfReportCtr::CCompilerInfReportCtr(wxWindow* parent)
    : wxDataViewListCtrl(parent, kControlId, wxDefaultPosition, wxDefaultSize, wxDV_MULTIPLE | wxDV_ROW_LINES) {
    // Columns are resizable but not sortable, so a header click cannot reorder the rows and a row
    // number keeps matching its record.
    for (const ColumnInfo& column : kColumns)
        AppendTextColumn(Wx(column.caption), wxDATAVIEW_CELL_INERT, column.width, wxALIGN_LEFT,
                         wxDATAVIEW_COL_RESIZABLE);
    Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& event) { GoToMessage(ItemToRow(event.GetItem())); });
    Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [this](wxDataViewEvent&) {
        SetFocus();
        ShowContextMenu(wxGetMousePosition());
    });
    Bind(wxEVT_MENU, &CCompilerInfReportCtr::OnCommand, this);
    // Rows dragged out carry their text under the list's own format.
    const wxDataFormat rowsFormat(Wx(ScriptStrings::kCompilerRowsFormat));
    EnableDragSource(rowsFormat);
    Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, [this, rowsFormat](wxDataViewEvent& event) {
        std::vector<size_t> rows = GetSelectedRows();
        const int dragged = ItemToRow(event.GetItem());
        // Dragging a row outside the selection carries that row alone: with rows 1 and 2 selected,
        // a drag that starts on row 5 carries only row 5.
        if (dragged >= 0 && std::find(rows.begin(), rows.end(), static_cast<size_t>(dragged)) == rows.end())
            rows = {static_cast<size_t>(dragged)};
        const std::string text = m_list.CopyText(rows, ShownColumns());
        auto* data = new wxCustomDataObject(rowsFormat);
        data->SetData(text.size(), text.data());
        event.SetDataObject(data);
    });
}

int CCompilerInfReportCtr::ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit) {
    // The count is taken before the records are added, so that only the new ones become visible
    // rows: with 3 rows present and 2 added, AddRows starts at 3 and appends 3 and 4.
    const size_t from = m_list.GetRowCount();
    const int added = m_list.ShowMessages(messages, std::move(unit));
    AddRows(from);
    return added;
}

void CCompilerInfReportCtr::AddRows(size_t from) {
    for (size_t row = from; row < m_list.GetRowCount(); ++row) {
        const CCompilerInfRecord& record = m_list.GetRow(row);
        wxVector<wxVariant> values;
        for (int column = 0; column < CCompilerInfRecord::kColumnCount; ++column)
            values.push_back(wxVariant(Wx(record.GetText(column))));
        AppendItem(values);
    }
}

// Empties both stores but leaves the panel's summary text as it was; CCompilerInfPanel::Clear
// blanks that too.
void CCompilerInfReportCtr::RemoveAllMessages() {
    DeleteAllItems();
    m_list.RemoveAllMessages();
}

void CCompilerInfReportCtr::GoToMessage(int row) {
    // GetFocusedRow gives -1 when nothing has the focus, and the cast would turn that into a huge
    // index. The frame pointer is null once the frame has been destroyed or when none was
    // attached.
    if (row >= 0)
        m_list.GoToMessage(static_cast<size_t>(row), m_frame.get());
}

int CCompilerInfReportCtr::GetFocusedRow() const {
    const wxDataViewItem item = GetCurrentItem();
    return item.IsOk() ? ItemToRow(item) : -1;
}

std::vector<size_t> CCompilerInfReportCtr::GetSelectedRows() const {
    wxDataViewItemArray items;
    GetSelections(items);
    std::vector<size_t> rows;
    for (const wxDataViewItem& item : items)
        if (const int row = ItemToRow(item); row >= 0)
            rows.push_back(static_cast<size_t>(row));
    // The control does not promise an order for its selection, so the rows are sorted to make
    // copied and dragged text follow the list: 5 and 2 come out as 2, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CCompilerInfReportCtr::IsColumnShown(int column) const {
    const wxDataViewColumn* shown = GetColumn(static_cast<unsigned>(column));
    return shown && shown->IsShown();
}

void CCompilerInfReportCtr::ShowColumn(int column, bool show) {
    if (wxDataViewColumn* shown = GetColumn(static_cast<unsigned>(column)))
        shown->SetHidden(!show);
}

// Read afresh for each copy or drag, so the text is built from the columns visible at that moment.
CCompilerInfList::ShownColumns CCompilerInfReportCtr::ShownColumns() const {
    CCompilerInfList::ShownColumns shown{};
    for (int column = 0; column < CCompilerInfRecord::kColumnCount; ++column)
        shown[static_cast<size_t>(column)] = IsColumnShown(column);
    return shown;
}

void CCompilerInfReportCtr::CopySelectedRows() {
    const std::vector<size_t> rows = GetSelectedRows();
    if (rows.empty())
        return;
    wxClipboardLocker clipboard;
    // The locker opens the clipboard and closes it on leaving the scope. It offers only operator!,
    // hence the double negation. The clipboard takes ownership of the data object.
    if (!!clipboard)
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(m_list.CopyText(rows, ShownColumns()))));
}

std::unique_ptr<wxMenu> CCompilerInfReportCtr::CreateContextMenu() const {
    auto menu = std::make_unique<wxMenu>();
    const bool anyRow = GetItemCount() > 0;
    const bool anySelected = GetSelectedItemsCount() > 0;
    menu->Append(CommandIds::kCompilerGoToMessage, Wx(ScriptStrings::kGoToMessage))->Enable(anySelected);
    menu->Append(CommandIds::kCompilerSelectAll, Wx(ScriptStrings::kSelectAll))->Enable(anyRow);
    menu->Append(CommandIds::kCompilerCopy, Wx(ScriptStrings::kCopy))->Enable(anySelected);
    auto* columns = new wxMenu;
    for (int column = 0; column < CCompilerInfRecord::kColumnCount; ++column)
        columns->AppendCheckItem(kColumns[column].command, Wx(kColumns[column].caption))->Check(IsColumnShown(column));
    menu->AppendSubMenu(columns, Wx(ScriptStrings::kColumns));
    menu->AppendSeparator();
    menu->Append(CommandIds::kCompilerClear, Wx(ScriptStrings::kClear))->Enable(anyRow);
    return menu;
}

void CCompilerInfReportCtr::ShowContextMenu(const wxPoint& screenPoint) {
    std::unique_ptr<wxMenu> menu = CreateContextMenu();
    // An observer, when set, receives the menu instead of the screen. The menu is freed on return
    // either way, so an observer must not keep a reference to it. PopupMenu blocks until the menu
    // closes and wants client coordinates.
    if (const CMainFrame::PopupObserver& observer = CMainFrame::GetPopupObserver())
        observer(*menu, screenPoint);
    else
        PopupMenu(menu.get(), ScreenToClient(screenPoint));
}

void CCompilerInfReportCtr::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    // The column commands are looked up in the table first; each one flips the column between
    // shown and hidden.
    for (int column = 0; column < CCompilerInfRecord::kColumnCount; ++column) {
        if (id == kColumns[column].command) {
            ShowColumn(column, !IsColumnShown(column));
            return;
        }
    }
    switch (id) {
    case CommandIds::kCompilerGoToMessage:
        // Several rows can be selected, so the focused one decides; without one, GoToMessage
        // ignores the -1.
        GoToMessage(GetFocusedRow());
        break;
    case CommandIds::kCompilerSelectAll:
        SelectAll();
        break;
    case CommandIds::kCompilerCopy:
        CopySelectedRows();
        break;
    case CommandIds::kCompilerClear: {
        // The panel clears itself on its list's notification.
        wxCommandEvent notify(wxEVT_MENU, CommandIds::kCompilerClear);
        // The panel compares the event object with its list before clearing. ProcessEvent runs the
        // handler at once, so the rows are already gone when this call returns.
        notify.SetEventObject(this);
        GetParent()->GetEventHandler()->ProcessEvent(notify);
        break;
    }
    default:
        event.Skip();
    }
}

// ---- The panel ----

CCompilerInfPanel::CCompilerInfPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    m_list = new CCompilerInfReportCtr(this);
    m_summary = new wxStaticText(this, kSummaryId, wxString());
    Bind(wxEVT_SIZE, &CCompilerInfPanel::OnSize, this);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            if (event.GetEventObject() == m_list)
                Clear();
        },
        CommandIds::kCompilerClear);
    // The binding is on the application because reports are queued there rather than to a panel.
    // The destructor has to undo it with the same method and object, or the application would call
    // into a destroyed panel.
    if (wxTheApp)
        wxTheApp->Bind(EVT_COMPILER_INF_REPORT, &CCompilerInfPanel::OnReport, this);
}

CCompilerInfPanel::~CCompilerInfPanel() {
    if (wxTheApp)
        wxTheApp->Unbind(EVT_COMPILER_INF_REPORT, &CCompilerInfPanel::OnReport, this);
}

void CCompilerInfPanel::Clear() {
    // Works on the records directly instead of through RemoveAllMessages, so that the counts and
    // kept units go as well as the rows.
    m_list->GetList().Clear();
    m_list->DeleteAllItems();
    m_summary->SetLabel(wxString());
}

void CCompilerInfPanel::AttachToActiveFrame() {
    CMainFrame* main = CMainFrame::Get();
    // With no main frame or no active child, null is attached, which drops the frame kept before.
    AttachToFrame(main ? main->GetActiveChild() : nullptr);
}

int CCompilerInfPanel::ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit) {
    const int added = m_list->ShowMessages(messages, std::move(unit));
    m_summary->SetLabel(wxString::FromUTF8(m_list->GetList().GetSummary()));
    // The new label can need another height, but the panel itself has not changed size and gets no
    // size event, so the layout is run by hand.
    wxSizeEvent size(GetSize());
    OnSize(size);
    return added;
}

std::string CCompilerInfPanel::GetSummaryText() const {
    return m_summary->GetLabel().utf8_string();
}

CompilerReportTarget CCompilerInfPanel::MakeReportTarget() {
    // Captures nothing, so it can outlive any panel. QueueEvent may be called from another thread
    // and takes over the event; the shared pointer in the payload keeps the messages alive until
    // it is handled.
    return [](int, std::shared_ptr<InfsMgr> messages) {
        if (!messages || !wxTheApp)
            return;
        auto* event = new wxThreadEvent(EVT_COMPILER_INF_REPORT);
        event->SetPayload(std::move(messages));
        wxTheApp->QueueEvent(event);
    };
}

void CCompilerInfPanel::OnReport(wxThreadEvent& event) {
    auto messages = event.GetPayload<std::shared_ptr<InfsMgr>>();
    // The pane is brought up only when rows were added, so a build without messages leaves the
    // layout alone.
    if (messages && ShowMessages(*messages) > 0)
        if (CMainFrame* main = CMainFrame::Get())
            main->ShowCompilerPane();
}

void CCompilerInfPanel::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // The summary keeps its line's height while it is empty.
    const int height = std::max(m_summary->GetBestSize().y, m_summary->GetCharHeight());
    // In a client area of 300 by 200 with a text height of 15, the summary sits at y 182 and is
    // 294 wide, while the list runs from y 3 for 176 pixels and ends 3 above it. The lower limit
    // of 0 covers panels smaller than their insets.
    m_summary->SetSize(kInset, std::max(0, size.y - kInset - height), std::max(0, size.x - 2 * kInset), height);
    m_list->SetSize(kInset, kInset, std::max(0, size.x - 2 * kInset), std::max(0, size.y - 3 * kInset - height));
    event.Skip();
}
