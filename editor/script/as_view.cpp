/*
 * Shows a script document in a text editor and carries out the editing commands on it. OnCreate
 * makes the frame, CreateEditCtrl sets up the control, and SetFileText loads the document's text
 * into it; GetText hands it out again. The control offers a command to RunCommand first and falls
 * back on its own handling when that answers false. The document's modified mark follows the
 * control's save point through OnSavePoint, while OnModified keeps the names of the undo and redo
 * steps. m_edit can be null, as it is once OnClose has taken the window down, so methods test it
 * before use.
 */
#include "editor/script/as_view.h"

#include "editor/script/script_file.h"

#include "compiler/infs_mgr.h"
#include "editor/script/as_edit.h"
#include "editor/script/script_check.h"
#include "editor/script/script_compile_unit.h"
#include "editor/script/script_doc.h"
#include "editor/script/script_format.h"
#include "editor/script/script_frame.h"
#include "editor/script/script_strings.h"
#include "editor/script/script_text_routines.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/option_settings.h"
#include "platform/message_sink.h"

#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

using CommandIds::Cmd;

wxIMPLEMENT_DYNAMIC_CLASS(CASView, wxView);

const int CASView::kGoTo = Cmd(32908);
const int CASView::kSelectAll = Cmd(57642);
// RunCommand and IsCommandEnabled treat this id and kSelectAll alike.
const int CASView::kSelectAllKey = Cmd(32910);
const int CASView::kUpperCase = Cmd(32918);
const int CASView::kLowerCase = Cmd(32919);
const int CASView::kCollapseAll = Cmd(32921);
const int CASView::kExpandAll = Cmd(32932);
const int CASView::kBlockComment = Cmd(32939);
const int CASView::kLineComment = Cmd(32940);
const int CASView::kRemoveComment = Cmd(32941);
const int CASView::kHelp = Cmd(32944);
const int CASView::kHiddenCharacters = Cmd(33059);
const int CASView::kLineNumbers = Cmd(33060);
const int CASView::kAutoFormat = Cmd(33128);
const int CASView::kCheckSyntax = Cmd(33129);

namespace {

// The fold margin: the selection margin is off in a script view.
constexpr int kFoldMargin = 2;

// "Auto Format" refuses a script the compiler does not accept.
constexpr std::string_view kCannotFormat =
    "This script contains syntax errors, so it cannot be Auto Formatted. Fix the errors and try again."; // 154

// The formatter only reads tokens: a statement that ends at a line end without a semicolon runs into the
// next one, and the script would no longer compile.
constexpr std::string_view kFormatWouldBreak =
    "Auto Format would join statements that end without a semicolon, so the script was left as it was. End "
    "each statement with a semicolon and try again.";

void Message(std::string_view text, quarnel::MessageKind kind = quarnel::MessageKind::Info) {
    quarnel::ShowMessage(std::string(text), kind);
}

// Copies by length, so a zero byte inside the text does not cut it short.
std::string Raw(const wxCharBuffer& buffer) {
    return std::string(buffer.data(), buffer.length());
}

// The editing control of a script view: the view's commands and menu over the editor's own.
class CScriptEditCtrl : public CASEdit {
public:
    CScriptEditCtrl(wxWindow* parent, CASView& view) : CASEdit(parent, wxID_ANY), m_view(&view) {}

    wxMenu* CreateContextMenu() override { return m_view ? m_view->CreateContextMenu() : CASEdit::CreateContextMenu(); }
    // The view gets the command first; whatever it declines, such as kGoTo, goes on to the editor.
    bool RunCommand(int id) override { return (m_view && m_view->RunCommand(id)) || CASEdit::RunCommand(id); }
    // The view is gone before its frame (which the framework deletes later).
    void Detach() { m_view = nullptr; }

private:
    // Not owned. OnClose clears it through Detach, after which the control works alone until the
    // frame is deleted.
    CASView* m_view;
};

// A row and a column (bytes from the row's start) of the control.
struct RowColumn {
    int row;
    int column;
};

// A row and column survive insertions in the rows above, while a plain position does not. Position
// 25 in a row that starts at 20 gives column 5; PositionOf turns the pair back into a position in
// the text as it is then.
RowColumn At(const wxStyledTextCtrl& edit, int position) {
    const int row = edit.LineFromPosition(position);
    return {row, position - edit.PositionFromLine(row)};
}

int PositionOf(const wxStyledTextCtrl& edit, RowColumn at) {
    return edit.PositionFromLine(at.row) + at.column;
}

// Inserts text at a position in the control's bytes.
void InsertAt(wxStyledTextCtrl& edit, int position, const char* text) {
    edit.InsertText(position, text);
}

// The ranges of a column selection, one per row, top to bottom.
std::vector<std::pair<int, int>> ColumnRanges(const wxStyledTextCtrl& edit) {
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < edit.GetSelections(); ++i)
        ranges.emplace_back(edit.GetSelectionNStart(i), edit.GetSelectionNEnd(i));
    // Sorting by start puts the top row first whichever way the user dragged, so front and back
    // are the first and last rows.
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

bool IsColumnMode(const wxStyledTextCtrl& edit) {
    return edit.SelectionIsRectangle();
}

// Sets a column selection from the top-left to the bottom-right corner.
void SetColumnSelection(wxStyledTextCtrl& edit, int anchor, int caret) {
    edit.SetRectangularSelectionAnchor(anchor);
    edit.SetRectangularSelectionCaret(caret);
}

} // namespace

// ---- Creation ----

bool CASView::OnCreate(wxDocument* doc, long) {
    CMainFrame* parent = CMainFrame::Get();
    if (!parent)
        return true; // a document without windows (tests) holds its text itself
    auto* frame = new CScriptFrame(doc, this, parent);
    SetFrame(frame);
    frame->Show();
    // A new frame is the active one: its activation came while it was being made.
    frame->OnChildActivate();
    if (auto* script = dynamic_cast<CScriptDoc*>(doc))
        if (!script->GetText().empty())
            SetFileText(script->GetText());
    return true;
}

bool CASView::OnClose(bool deleteWindow) {
    // The base class tries to close the document, which may be refused; nothing has been taken
    // down at that point.
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (deleteWindow && GetFrame()) {
        // The control outlives the view until the frame is deleted. Its handlers point at this
        // view, so the ones bound in CreateEditCtrl are unbound here; one left over would run on a
        // destroyed object.
        if (auto* edit = dynamic_cast<CScriptEditCtrl*>(m_edit)) {
            edit->Detach();
            edit->Unbind(wxEVT_STC_MODIFIED, &CASView::OnModified, this);
            edit->Unbind(wxEVT_STC_MARGINCLICK, &CASView::OnMarginClick, this);
            edit->Unbind(wxEVT_STC_SAVEPOINTREACHED, &CASView::OnSavePoint, this);
            edit->Unbind(wxEVT_STC_SAVEPOINTLEFT, &CASView::OnSavePoint, this);
        }
        m_edit = nullptr;
        if (auto* frame = dynamic_cast<CScriptFrame*>(GetFrame()))
            frame->DetachView();
        GetFrame()->Destroy();
        // Destroy may defer the deletion, so the pointer is dropped at once and the view cannot
        // reach the frame any more.
        SetFrame(nullptr);
    }
    return true;
}

CASEdit* CASView::CreateEditCtrl(wxWindow* parent) {
    m_edit = new CScriptEditCtrl(parent, *this);
    m_edit->SetMarginWidth(1, 0); // no selection margin
    m_edit->SetUseHorizontalScrollBar(true);
    m_edit->SetUseVerticalScrollBar(true);
    // Blocks fold in a margin of their own.
    m_edit->SetProperty("fold", "1");
    // With compact folding off, blank rows after a block stay visible when it is collapsed.
    m_edit->SetProperty("fold.compact", "0");
    m_edit->SetMarginType(kFoldMargin, wxSTC_MARGIN_SYMBOL);
    m_edit->SetMarginMask(kFoldMargin, wxSTC_MASK_FOLDERS);
    m_edit->SetMarginWidth(kFoldMargin, 14);
    // Only a sensitive margin reports clicks, and OnMarginClick depends on them.
    m_edit->SetMarginSensitive(kFoldMargin, true);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, *wxWHITE, *wxBLACK);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, *wxWHITE, *wxBLACK);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE, *wxWHITE, *wxBLACK);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER, *wxWHITE, *wxBLACK);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED, *wxWHITE, *wxBLACK);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED, *wxWHITE, *wxBLACK);
    m_edit->MarkerDefine(wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER, *wxWHITE, *wxBLACK);
    // The control shows hidden rows when needed and updates folds as the text changes. The click
    // flag is left out, since OnMarginClick toggles the blocks.
    m_edit->SetAutomaticFold(wxSTC_AUTOMATICFOLD_SHOW | wxSTC_AUTOMATICFOLD_CHANGE);
    // OnModified decides from these flags: the insert and delete bits select text changes, the
    // user and undo bits tell where a change came from, and the start and last-step bits mark
    // where a step begins or ends.
    m_edit->SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT | wxSTC_PERFORMED_USER | wxSTC_PERFORMED_UNDO |
                            wxSTC_PERFORMED_REDO | wxSTC_MULTISTEPUNDOREDO | wxSTC_LASTSTEPINUNDOREDO |
                            wxSTC_STARTACTION | wxSTC_MOD_CHANGEFOLD);
    EnableAutoListMembers(GetAutoListMembers() != 0);
    // A handler added here needs its Unbind in OnClose.
    m_edit->Bind(wxEVT_STC_MODIFIED, &CASView::OnModified, this);
    m_edit->Bind(wxEVT_STC_MARGINCLICK, &CASView::OnMarginClick, this);
    m_edit->Bind(wxEVT_STC_SAVEPOINTREACHED, &CASView::OnSavePoint, this);
    m_edit->Bind(wxEVT_STC_SAVEPOINTLEFT, &CASView::OnSavePoint, this);
    return m_edit;
}

CScriptDoc* CASView::GetScriptDoc() const {
    return dynamic_cast<CScriptDoc*>(GetDocument());
}

void CASView::EnableAutoListMembers(bool on) {
    if (m_edit)
        m_edit->SetAutoCompleteTags(on);
}

// ---- Text ----

std::string CASView::GetText() const {
    // Raw bytes, the counterpart of SetFileText, so untouched text comes out byte for byte as it
    // went in.
    return m_edit ? Raw(m_edit->GetTextRaw()) : std::string();
}

// Raw bytes: a file without the mark keeps every byte, even one that is no UTF-8.
void CASView::SetFileText(const std::string& text) {
    if (!m_edit)
        return;
    // While this is set OnModified ignores the clearing and adding of text, so loading leaves no
    // named undo step.
    m_loading = true;
    m_edit->ClearAll();
    // A line typed or pasted ends as the file's lines end.
    const std::string_view ending = LineEndingOf(text);
    m_edit->SetEOLMode(ending == "\r\n" ? wxSTC_EOL_CRLF : ending == "\r" ? wxSTC_EOL_CR : wxSTC_EOL_LF);
    m_edit->AddTextRaw(text.data(), static_cast<int>(text.size()));
    // Undo must not reach back past the loading, so the history goes first. SetSavePoint then
    // declares this text unmodified, and the event it raises makes OnSavePoint clear the
    // document's mark.
    m_edit->EmptyUndoBuffer();
    m_edit->SetSavePoint();
    m_edit->GotoPos(0);
    m_loading = false;
    // The control's history is gone, so names kept for it would no longer match a step.
    m_undoTexts.clear();
    m_redoTexts.clear();
}

void CASView::MarkSaved() {
    // The event raised by the save point clears the document's mark through OnSavePoint. Later
    // edits, or an undo back past this point, set it again.
    if (m_edit)
        m_edit->SetSavePoint();
}

void CASView::SetModified(bool modified) {
    if (wxDocument* doc = GetDocument())
        doc->Modify(modified);
}

void CASView::GoToLine(int line, int column) {
    if (m_edit)
        m_edit->GoToLine(line, column);
}

// A step begins with a change the user made that starts an action; the last step of an undo or redo moves
// a step from one list to the other.
void CASView::OnModified(wxStyledTextEvent& event) {
    event.Skip();
    const int type = event.GetModificationType();
    if (m_loading || !(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
        return;
    if (type & wxSTC_PERFORMED_USER) {
        // An empty list gets an entry even when the change lacks the start flag, so the step still
        // has a name. The redo names go too, as the control drops its redo steps on a new change.
        if (type & wxSTC_STARTACTION || m_undoTexts.empty()) {
            m_undoTexts.insert(m_undoTexts.begin(), type & wxSTC_MOD_INSERTTEXT ? "Typing" : "Delete");
            m_redoTexts.clear();
        }
    } else if (type & wxSTC_LASTSTEPINUNDOREDO) {
        // Both lists hold the newest step first. After typing and then deleting, m_undoTexts is
        // "Delete", "Typing"; one undo moves "Delete" to the front of m_redoTexts and leaves
        // "Typing" as the next one to undo.
        std::vector<std::string>& from = type & wxSTC_PERFORMED_UNDO ? m_undoTexts : m_redoTexts;
        std::vector<std::string>& to = type & wxSTC_PERFORMED_UNDO ? m_redoTexts : m_undoTexts;
        if (!from.empty()) {
            to.insert(to.begin(), from.front());
            from.erase(from.begin());
        }
    }
}

void CASView::OnSavePoint(wxStyledTextEvent& event) {
    // Undoing back to the saved text reaches the save point too, so the mark goes away without a
    // save.
    SetModified(event.GetEventType() == wxEVT_STC_SAVEPOINTLEFT);
}

void CASView::OnMarginClick(wxStyledTextEvent& event) {
    if (event.GetMargin() == kFoldMargin && m_edit)
        m_edit->ToggleFold(m_edit->LineFromPosition(event.GetPosition()));
}

// Stops early when the history runs out, so a count larger than the number of steps just undoes
// them all. The events sent by Undo let OnModified move the step names along.
void CASView::UndoSteps(int count) {
    for (int i = 0; i < count && m_edit && m_edit->CanUndo(); ++i)
        m_edit->Undo();
}

void CASView::RedoSteps(int count) {
    for (int i = 0; i < count && m_edit && m_edit->CanRedo(); ++i)
        m_edit->Redo();
}

// ---- Syntax check and Auto Format ----

std::optional<bool> CASView::RunCheck(const std::string& text) {
    // Empty text counts as having no errors, without a compile. Otherwise the result is true for
    // no errors, false when errors were found, and nothing when the script could not be handed
    // over.
    if (text.empty())
        return true;
    CMainFrame* main = CMainFrame::Get();
    if (main)
        main->PrepareCompilerPanel();
    const std::string path = GetDocument() ? GetDocument()->GetFilename().utf8_string() : std::string();
    // On the heap because ShowCompilerMessages takes it over when errors are found; in the other
    // outcomes it is freed here.
    auto unit = std::make_unique<CScriptCompileUnit>();
    InfsMgr messages;
    try {
        unit->SetFileScript(path, text);
    } catch (const std::exception& error) {
        // The compiler never saw the script: that is neither "no errors" nor "errors".
        Message(error.what(), quarnel::MessageKind::Error);
        return std::nullopt;
    }
    if (CheckUnitSyntax(*unit, ScriptViewCheckSettings(path), messages, 0) == 0)
        return true;
    // The panel keeps the unit: its rows lead back to this view.
    if (main)
        main->ShowCompilerMessages(messages, std::move(unit));
    return false;
}

bool CASView::CheckSyntax(const std::string& text) {
    return RunCheck(text).value_or(false);
}

bool CASView::OnCheckSyntax() {
    const std::string text = GetText();
    if (text.empty()) {
        Message(ScriptStrings::kNothingToCheck);
        return true;
    }
    const std::optional<bool> clean = RunCheck(text);
    if (!clean)
        return false;
    Message(*clean ? ScriptStrings::kScriptHasNoErrors : ScriptStrings::kScriptHasErrors,
            *clean ? quarnel::MessageKind::Info : quarnel::MessageKind::Warning);
    return *clean;
}

// Only a text that compiles both before and after formatting reaches the control. Two rows a = 1
// and b = 2 without semicolons can pass the first check; if formatting runs them together, the
// second check fails and the text stays as it was.
bool CASView::OnAutoFormat() {
    const std::string text = GetText();
    if (text.empty()) {
        Message(ScriptStrings::kNothingToCheck);
        return false;
    }
    const std::optional<bool> clean = RunCheck(text);
    if (!clean)
        return false;
    if (!*clean) {
        Message(kCannotFormat, quarnel::MessageKind::Warning);
        return false;
    }
    const std::string formatted = FormatScriptText(text);
    if (!CompilesQuietly(formatted)) {
        Message(kFormatWouldBreak, quarnel::MessageKind::Warning);
        return false;
    }
    const bool replaced = ReplaceText(formatted);
    SetModified(true);
    return replaced;
}

// The same check as RunCheck, but its messages stay in local variables, so a failed trial leaves
// the compiler panel alone. An exception counts as not compiling.
bool CASView::CompilesQuietly(const std::string& text) const {
    const std::string path = GetDocument() ? GetDocument()->GetFilename().utf8_string() : std::string();
    CScriptCompileUnit unit;
    InfsMgr messages;
    try {
        unit.SetFileScript(path, text);
    } catch (const std::exception&) {
        return false;
    }
    return CheckUnitSyntax(unit, ScriptViewCheckSettings(path), messages, 0) == 0;
}

bool CASView::FormatText(const std::string& text) {
    if (text.empty()) {
        Message(ScriptStrings::kNothingToCheck);
        return false;
    }
    return ReplaceText(FormatScriptText(text));
}

// One undo step: Ctrl+Z brings the text back as it was.
bool CASView::ReplaceText(const std::string& formatted) {
    if (!m_edit)
        return false;
    m_edit->BeginUndoAction();
    m_edit->SetTargetStart(0);
    m_edit->SetTargetEnd(m_edit->GetLength());
    m_edit->ReplaceTargetRaw(formatted.data(), static_cast<int>(formatted.size()));
    m_edit->EndUndoAction();
    return true;
}

// ---- Editing commands ----

void CASView::AutoCompleteWord() {
    if (m_edit)
        m_edit->ShowAutoCompleteList();
}

void CASView::InsertSnippet(const std::string& text) {
    if (!m_edit)
        return;
    m_edit->InsertText(text);
    SetModified(true);
}

void CASView::ApplyBlockComment() {
    if (!m_edit)
        return;
    wxStyledTextCtrl& edit = *m_edit;
    if (edit.GetSelectionEmpty()) {
        InsertAt(edit, edit.GetCurrentPos(), "/**/");
        edit.Refresh();
        return;
    }
    edit.BeginUndoAction();
    if (IsColumnMode(edit)) {
        const std::vector<std::pair<int, int>> ranges = ColumnRanges(edit);
        // The corners are kept as rows and columns, taken before anything is inserted, because
        // each insertion shifts the positions after it.
        const RowColumn first = At(edit, ranges.front().first);
        RowColumn last = At(edit, ranges.back().second);
        // From the bottom row up, and the end before the start on each, so no position moves before it is used.
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
            InsertAt(edit, range->second, "*/");
            InsertAt(edit, range->first, "/*");
        }
        // Both markers go into the last row ahead of the new right edge. A selection from column 3
        // to column 8 gets its opening marker at 3 and its closing marker behind the old column 8,
        // so it now ends at column 12.
        last.column += 4;
        SetColumnSelection(edit, PositionOf(edit, first), PositionOf(edit, last));
    } else {
        const int start = edit.GetSelectionStart();
        const int end = edit.GetSelectionEnd();
        // The end goes first, since inserting at the start would shift it by 2. A selection from
        // 10 to 15 ends up as 10 to 19, markers included.
        InsertAt(edit, end, "*/");
        InsertAt(edit, start, "/*");
        // Past "*/": 4 columns further on a one-row selection (where "/*" went into the row too), 2 on a longer
        // one; either way 4 bytes further into the text.
        edit.SetSelection(start, end + 4);
    }
    edit.EndUndoAction();
    edit.Refresh();
}

void CASView::ApplyLineComment() {
    if (!m_edit)
        return;
    wxStyledTextCtrl& edit = *m_edit;
    if (edit.GetSelectionEmpty()) {
        InsertAt(edit, edit.GetCurrentPos(), "//");
        edit.Refresh();
        return;
    }
    edit.BeginUndoAction();
    if (IsColumnMode(edit)) {
        const std::vector<std::pair<int, int>> ranges = ColumnRanges(edit);
        const RowColumn first = At(edit, ranges.front().first);
        RowColumn last = At(edit, ranges.back().second);
        for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
            InsertAt(edit, range->first, "//");
        // One marker per row, so the right edge moves by 2 and not by 4 as in ApplyBlockComment.
        last.column += 2;
        SetColumnSelection(edit, PositionOf(edit, first), PositionOf(edit, last));
    } else {
        const int start = edit.GetSelectionStart();
        const RowColumn first = At(edit, start);
        RowColumn last = At(edit, edit.GetSelectionEnd());
        // Rows below the first are marked at their start, the first row where the selection
        // begins. From column 4 of row 2 to column 0 of row 5, rows 5, 4 and 3 get the marker at
        // column 0 and row 2 at column 4; the selection then ends at column 2 of row 5. Working
        // upwards leaves start valid until the last insertion.
        for (int row = last.row; row > first.row; --row)
            InsertAt(edit, edit.PositionFromLine(row), "//");
        InsertAt(edit, start, "//");
        // The end row got its marker in front of the end (at its start, or with the start on one row).
        last.column += 2;
        edit.SetSelection(start, PositionOf(edit, last));
    }
    edit.EndUndoAction();
    edit.Refresh();
}

bool CASView::RemoveComment() {
    if (!m_edit)
        return false;
    wxStyledTextCtrl& edit = *m_edit;
    bool changed = false;
    if (!edit.GetSelectionEmpty()) {
        if (IsColumnMode(edit))
            return false;
        const std::string selected = Raw(edit.GetSelectedTextRaw());
        std::string result = selected;
        RemoveCommentMarkers(result);
        // Returning false for unchanged text keeps RunCommand from marking the document modified.
        if (result == selected)
            return false;
        const int start = edit.GetSelectionStart();
        edit.BeginUndoAction();
        edit.ReplaceSelectionRaw(result.c_str());
        edit.EndUndoAction();
        edit.SetSelection(start, start + static_cast<int>(result.size()));
        changed = true;
    } else {
        const int caret = edit.GetCurrentPos();
        const int row = edit.LineFromPosition(caret);
        const int rowStart = edit.PositionFromLine(row);
        const std::string line = Raw(edit.GetLineRaw(row));
        int lineComment = -1, blockStart = -1, blockEnd = -1;
        const bool hasLine = FindLineComment(line, lineComment);
        const bool hasBlock = FindBlockComment(line, blockStart, blockEnd);
        // What is deleted, last first, so that the earlier offsets stay right.
        std::vector<int> markers;
        // The marker that opens first wins. With a block at offset 0 and a line marker at 5, the
        // block's two markers go and the line marker stays; with the line marker at 0 and the
        // block at 5, only the line marker goes.
        if (hasBlock && (!hasLine || blockStart < lineComment))
            markers = {blockEnd, blockStart};
        else if (hasLine)
            markers = {lineComment};
        if (markers.empty())
            return false;
        int newCaret = caret;
        edit.BeginUndoAction();
        for (int offset : markers) {
            const int at = rowStart + offset;
            edit.DeleteRange(at, 2);
            // Keeps the caret on the same text. With markers at 12 and 4 in a row starting at 0
            // and the caret at 13, the first deletion finds it inside the marker and sets it to
            // 12; the second lies wholly before it and takes it to 10.
            if (newCaret >= at + 2)
                newCaret -= 2;
            else if (newCaret > at)
                newCaret = at;
        }
        edit.EndUndoAction();
        edit.GotoPos(newCaret);
        changed = true;
    }
    edit.Refresh();
    return changed;
}

void CASView::CollapseAll() {
    if (!m_edit || m_edit->GetLength() == 0)
        return;
    wxBusyCursor wait;
    m_edit->Colourise(0, -1); // the fold levels of every row
    // Only expanded block headers are contracted, so blocks already closed are left as they are.
    for (int row = 0; row < m_edit->GetLineCount(); ++row)
        if ((m_edit->GetFoldLevel(row) & wxSTC_FOLDLEVELHEADERFLAG) && m_edit->GetFoldExpanded(row))
            m_edit->FoldLine(row, wxSTC_FOLDACTION_CONTRACT);
    m_edit->GotoPos(m_edit->PositionFromLine(m_edit->GetCurrentLine()));
    m_edit->Refresh();
    m_edit->Update();
}

void CASView::ExpandAll() {
    if (!m_edit)
        return;
    // Fold levels come from the lexer, so the whole text is coloured before the blocks are opened.
    m_edit->Colourise(0, -1);
    m_edit->FoldAll(wxSTC_FOLDACTION_EXPAND);
}

// ---- The command table ----

bool CASView::RunCommand(int id) {
    // False means the command was not taken, and CScriptEditCtrl then offers it to the editor. A
    // command taken here answers true even if it changed nothing, as when Auto Format refuses a
    // script.
    if (!m_edit)
        return false;
    if (id == kSelectAll || id == kSelectAllKey) {
        m_edit->SelectAll();
    } else if (id == kUpperCase || id == kLowerCase) {
        // Comparing the selected text before and after keeps the document unmarked when the
        // letters were already in the wanted case.
        const std::string before = Raw(m_edit->GetSelectedTextRaw());
        id == kUpperCase ? m_edit->UpperCase() : m_edit->LowerCase();
        if (Raw(m_edit->GetSelectedTextRaw()) != before)
            SetModified(true);
    } else if (id == kCollapseAll) {
        CollapseAll();
    } else if (id == kExpandAll) {
        ExpandAll();
    } else if (id == kBlockComment) {
        ApplyBlockComment();
        SetModified(true);
    } else if (id == kLineComment) {
        ApplyLineComment();
        SetModified(true);
    } else if (id == kRemoveComment) {
        if (RemoveComment())
            SetModified(true);
    } else if (id == kHiddenCharacters) {
        // The white space setting alone decides the new state for both, so spaces and line ends
        // switch together.
        const bool show = m_edit->GetViewWhiteSpace() == wxSTC_WS_INVISIBLE;
        m_edit->SetViewWhiteSpace(show ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
        m_edit->SetViewEOL(show);
    } else if (id == kLineNumbers) {
        m_edit->ShowLineNumbers(!m_edit->AreLineNumbersShown());
    } else if (id == kAutoFormat) {
        OnAutoFormat();
    } else if (id == kCheckSyntax) {
        OnCheckSyntax();
    } else {
        return false; // go to, help and the clipboard are the editor's own
    }
    return true;
}

bool CASView::IsCommandEnabled(int id) const {
    if (!m_edit)
        return false;
    if (id == kSelectAll || id == kSelectAllKey || id == kCollapseAll || id == kExpandAll)
        return m_edit->GetLength() > 0;
    if (id == kUpperCase || id == kLowerCase)
        return !m_edit->GetSelectionEmpty();
    if (id == CASEdit::kUndo)
        return m_edit->CanUndo();
    if (id == CASEdit::kRedo)
        return m_edit->CanRedo();
    if (id == CASEdit::kCut || id == CASEdit::kCopy || id == CASEdit::kDelete)
        return !m_edit->GetSelectionEmpty();
    // Ids without a condition of their own count as enabled. Paste is among them, and
    // CreateContextMenu tests the clipboard for it instead.
    return true;
}

// An empty result means there is no on or off state to show, which CreateContextMenu turns into a
// plain entry instead of a check entry.
std::optional<bool> CASView::IsCommandChecked(int id) const {
    if (!m_edit)
        return std::nullopt;
    if (id == kHiddenCharacters)
        return m_edit->GetViewWhiteSpace() != wxSTC_WS_INVISIBLE;
    if (id == kLineNumbers)
        return m_edit->AreLineNumbersShown();
    return std::nullopt;
}

// The menu is built anew for each call, so its checks and greyed entries reflect the current
// state; the view does not keep the pointer.
wxMenu* CASView::CreateContextMenu() const {
    struct Item {
        int id;
        const char* text;
    };
    static const Item kItems[] = {
        {CASEdit::kUndo, "&Undo\tCtrl+Z"},
        {CASEdit::kRedo, "&Redo\tCtrl+Y"},
        {0, nullptr},
        {CASEdit::kCut, "Cu&t\tCtrl+X"},
        {CASEdit::kCopy, "&Copy\tCtrl+C"},
        {CASEdit::kPaste, "&Paste\tCtrl+V"},
        {CASEdit::kDelete, "&Delete\tDel"},
        {0, nullptr},
        {kSelectAll, "Select A&ll\tCtrl+A"},
        {CASEdit::kFind, "&Find...\tCtrl+F"},
        {CASEdit::kReplace, "R&eplace...\tCtrl+H"},
        {kGoTo, "&Go To...\tCtrl+G"},
        {0, nullptr},
        {kUpperCase, "Make Selection &Uppercase\tCtrl+Shift+U"},
        {kLowerCase, "Make Selection &Lowercase\tCtrl+U"},
        {0, nullptr},
        {kCollapseAll, "&Collapse All"},
        {kExpandAll, "&Expand All"},
        {0, nullptr},
        {kBlockComment, "Apply /* */ C&omment"},
        {kLineComment, "Apply // Co&mment"},
        {kRemoveComment, "&Remove Comment"},
        {0, nullptr},
        {kAutoFormat, "&Auto Format"},
        {kCheckSyntax, "&Check Syntax"},
        {0, nullptr},
        {kHiddenCharacters, "Hidden &Characters "},
        {kLineNumbers, "&Line Numbers"},
        {0, nullptr},
        {kHelp, "View &Help"},
    };
    auto* menu = new wxMenu;
    for (const Item& item : kItems) {
        if (!item.text) {
            menu->AppendSeparator();
            continue;
        }
        const std::optional<bool> checked = IsCommandChecked(item.id);
        wxMenuItem* entry = menu->Append(item.id, item.text, wxEmptyString, checked ? wxITEM_CHECK : wxITEM_NORMAL);
        if (checked)
            entry->Check(*checked);
        if (item.id == CASEdit::kPaste) {
            bool text = false;
            // A clipboard that cannot be opened leaves Paste greyed. It is closed straight after
            // the test, because other programs cannot use it while it is held open.
            if (wxTheClipboard->Open()) {
                text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
                wxTheClipboard->Close();
            }
            entry->Enable(text);
        } else {
            entry->Enable(IsCommandEnabled(item.id));
        }
    }
    return menu;
}
