/*
 * Sets up a Scintilla control for ActionScript from an ini file and runs its editing commands.
 * Shortcut keys, the context menu and menu events all end in RunCommand, which says whether it
 * knew the id. Changes of the text go straight to a parent that implements IASEditParent, except
 * while SetScriptText loads a script. The find and replace dialog is shared through file-level
 * variables: it works on the editor that last asked for it, and an editor that goes away takes
 * itself out.
 */
#include "editor/script/windows/as_edit.h"

#include "editor/script/script_strings.h"
#include "editor/script/script_text_routines.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/help_topics.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/option_settings.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <wx/clipbrd.h>
#include <wx/fdrepdlg.h>
#include <wx/menu.h>
#include <wx/numdlg.h>

#include <algorithm>
#include <sstream>

using CommandIds::Cmd;

const int CASEdit::kCut = Cmd(57635);
const int CASEdit::kCopy = Cmd(57634);
const int CASEdit::kPaste = Cmd(57637);
const int CASEdit::kDelete = Cmd(57632);
const int CASEdit::kFind = Cmd(57636);
const int CASEdit::kReplace = Cmd(57641);
const int CASEdit::kUndo = Cmd(57643);
const int CASEdit::kRedo = Cmd(57644);
const int CASEdit::kLowerCase = Cmd(32919);
const int CASEdit::kUpperCase = Cmd(32918);
const int CASEdit::kGoTo = Cmd(32908);
const int CASEdit::kSelectAll = Cmd(32910);
const int CASEdit::kAutoComplete = Cmd(33360);
const int CASEdit::kHelp = Cmd(32944);

namespace {

// The one find and replace dialog of the program, and the editor it searches.
wxFindReplaceData g_findData(wxFR_DOWN);
// The dialog keeps a pointer to g_findData, which therefore has to outlive it. This pointer is
// reset when the dialog is closed or destroyed, so a later ShowFindReplace builds a new one.
wxFindReplaceDialog* g_findDialog = nullptr;
bool g_findReplaceMode = false;
CASEdit* g_findTarget = nullptr;

// Splits at whitespace; runs of blanks give no empty words, and an empty list gives no words.
std::vector<std::string> Words(const std::string& list) {
    std::vector<std::string> words;
    std::istringstream in(list);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

wxColour IniColour(const quarnel::IniFile& ini, const std::string& section, const std::string& key,
                   const wxColour& def) {
    // Text that wxColour cannot parse, such as an empty value, falls back to the default given.
    const wxColour colour(wxString::FromUTF8(ini.GetString(section, key)));
    return colour.IsOk() ? colour : def;
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

// Searches the target's text for the dialog's string from the selection on; true when found (selected).
bool FindNext(CASEdit& edit, const wxFindReplaceData& data) {
    const wxString what = data.GetFindString();
    if (what.empty())
        return false;
    int flags = 0;
    if (data.GetFlags() & wxFR_MATCHCASE)
        flags |= wxSTC_FIND_MATCHCASE;
    if (data.GetFlags() & wxFR_WHOLEWORD)
        flags |= wxSTC_FIND_WHOLEWORD;
    const bool down = data.GetFlags() & wxFR_DOWN;
    int end = 0;
    // The search starts at the far edge of the selection, so the match selected now is not found
    // again: with "ab ab" and 0 to 2 selected, searching down starts at 2 and finds 3. Searching
    // up passes an end before the start, which makes Scintilla search backwards. There is no
    // wrap-around; a miss only rings the bell.
    const int found = down ? edit.FindText(edit.GetSelectionEnd(), edit.GetLength(), what, flags, &end)
                           : edit.FindText(edit.GetSelectionStart(), 0, what, flags, &end);
    if (found < 0) {
        wxBell();
        return false;
    }
    // The selected match is also the state for the next step: the next search goes on from it and
    // Replace compares it with the search string.
    edit.SetSelection(found, end);
    edit.EnsureCaretVisible();
    return true;
}

bool SelectionMatches(CASEdit& edit, const wxFindReplaceData& data) {
    const wxString selected = edit.GetSelectedText();
    const wxString what = data.GetFindString();
    return !what.empty() && (data.GetFlags() & wxFR_MATCHCASE ? selected == what : selected.IsSameAs(what, false));
}

void ReplaceAll(CASEdit& edit, const wxFindReplaceData& data) {
    const wxString what = data.GetFindString();
    // An empty search string has to stop here, since the loop below ends only when a search fails.
    if (what.empty())
        return;
    int flags = 0;
    if (data.GetFlags() & wxFR_MATCHCASE)
        flags |= wxSTC_FIND_MATCHCASE;
    if (data.GetFlags() & wxFR_WHOLEWORD)
        flags |= wxSTC_FIND_WHOLEWORD;
    // Groups the replacements so that a single Undo takes them all back.
    edit.BeginUndoAction();
    int from = 0;
    for (;;) {
        int end = 0;
        const int found = edit.FindText(from, edit.GetLength(), what, flags, &end);
        if (found < 0)
            break;
        edit.SetTargetStart(found);
        edit.SetTargetEnd(end);
        // Goes on behind the inserted text, so a replacement that contains the search string is
        // not searched again. Replacing "a" with "aa" in "aba" finds 0, goes on at 2, finds 3 and
        // goes on at 5, the new end. The length is read anew in each round because the text
        // changes size.
        from = found + edit.ReplaceTarget(data.GetReplaceString());
    }
    edit.EndUndoAction();
}

void OnFindEvent(wxFindDialogEvent& event) {
    if (event.GetEventType() == wxEVT_FIND_CLOSE) {
        if (g_findDialog)
            g_findDialog->Destroy();
        // Cleared at once, because the destruction of a top-level window may be delayed.
        g_findDialog = nullptr;
        return;
    }
    // The dialog can outlive the editor it searched; its buttons then do nothing until another
    // editor asks for it.
    if (!g_findTarget)
        return;
    const wxFindReplaceData& data = g_findData;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
        FindNext(*g_findTarget, data);
    } else if (type == wxEVT_FIND_REPLACE) {
        // Replace changes the selection only if it is a match. Otherwise the first press just
        // finds one, and the next press replaces it and moves on.
        if (SelectionMatches(*g_findTarget, data))
            g_findTarget->ReplaceSelection(data.GetReplaceString());
        FindNext(*g_findTarget, data);
    } else if (type == wxEVT_FIND_REPLACE_ALL) {
        ReplaceAll(*g_findTarget, data);
    }
}

struct Accelerator {
    int keyCode;
    int modifiers;
    int command;
};

} // namespace

CASEdit::CASEdit(wxWindow* parent, wxWindowID id)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL) {
    // Turns off Scintilla's own popup, since OnContextMenu shows the one made here.
    UsePopUp(wxSTC_POPUP_NEVER);
    SetUseHorizontalScrollBar(true);
    SetUseVerticalScrollBar(true);
    SetMarginType(1, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(1, 12); // the selection margin
    SetMarginSensitive(1, true);
    // Has to run before ShowLineNumbers, which uses the margin width read from the file.
    ApplyConfiguration();
    ShowLineNumbers(GetShowLineNumber() != 0);
    SetAutoCompleteTags(GetAutoListMembers() != 0);

    Bind(wxEVT_STC_MODIFIED, &CASEdit::OnModified, this);
    Bind(wxEVT_STC_CHARADDED, &CASEdit::OnCharAdded, this);
    Bind(wxEVT_KEY_DOWN, &CASEdit::OnKeyDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CASEdit::OnContextMenu, this);
    Bind(wxEVT_MENU, &CASEdit::OnMenu, this);
}

CASEdit::~CASEdit() {
    if (g_findTarget == this)
        g_findTarget = nullptr;
}

// The ActionScript scheme is the one whose extensions hold the buffer's ".AS"; its words and colours, and
// the editing settings, come from the file. A missing file leaves the control plain.
void CASEdit::ApplyConfiguration() {
    const quarnel::IniFile ini(quarnel::ProgramFolder() / ScriptStrings::kEditConfigFolder /
                               ScriptStrings::kSyntaxEditFile);
    const std::string extension = ".AS";
    std::string scheme;
    // Each key is a scheme name and its value the list of extensions. The loop does not stop at a
    // match, so if several schemes list the extension the last one wins.
    for (const std::string& name : ini.Keys("Schemes"))
        for (const std::string& ext : Words(ini.GetString("Schemes", name)))
            if (quarnel::EqualsNoCase(ext, extension))
                scheme = name;

    SetTabWidth(ini.GetInt("Edit", "TabSize", 4));
    SetUseTabs(ini.GetInt("Edit", "UseTabs", 1) != 0);
    m_lineNumberWidth = ini.GetInt("Edit", "LineNumberWidth", 40);
    wxFont font(wxFontInfo(ini.GetInt("Edit", "FontSize", 10))
                    .Family(wxFONTFAMILY_TELETYPE)
                    .FaceName(wxString::FromUTF8(ini.GetString("Edit", "FontFace"))));
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    // Without a scheme only the font and tab settings apply, and m_members stays as it was.
    if (scheme.empty()) {
        StyleClearAll();
        return;
    }
    const wxColour background = IniColour(ini, scheme, "Color.Background", *wxWHITE);
    StyleSetForeground(wxSTC_STYLE_DEFAULT, IniColour(ini, scheme, "Color.Default", *wxBLACK));
    StyleSetBackground(wxSTC_STYLE_DEFAULT, background);
    // Copies the default style to all the others, so it must come after the default font and
    // colours and before the single styles below, which it would overwrite.
    StyleClearAll();
    SetLexer(wxSTC_LEX_CPP);
    // Word set 0 is drawn in the style wxSTC_C_WORD and set 1 in wxSTC_C_WORD2, both coloured
    // below.
    SetKeyWords(0, wxString::FromUTF8(ini.GetString(scheme, "Keywords")));
    SetKeyWords(1, wxString::FromUTF8(ini.GetString(scheme, "Functions")));
    const wxColour comment = IniColour(ini, scheme, "Color.Comment", *wxBLACK);
    for (int style : {wxSTC_C_COMMENT, wxSTC_C_COMMENTLINE, wxSTC_C_COMMENTDOC, wxSTC_C_COMMENTLINEDOC})
        StyleSetForeground(style, comment);
    const wxColour string = IniColour(ini, scheme, "Color.String", *wxBLACK);
    for (int style : {wxSTC_C_STRING, wxSTC_C_CHARACTER, wxSTC_C_STRINGEOL})
        StyleSetForeground(style, string);
    StyleSetForeground(wxSTC_C_WORD, IniColour(ini, scheme, "Color.Keyword", *wxBLACK));
    StyleSetBold(wxSTC_C_WORD, true);
    StyleSetForeground(wxSTC_C_WORD2, IniColour(ini, scheme, "Color.Function", *wxBLACK));
    StyleSetForeground(wxSTC_C_NUMBER, IniColour(ini, scheme, "Color.Number", *wxBLACK));
    StyleSetForeground(wxSTC_C_OPERATOR, IniColour(ini, scheme, "Color.Operator", *wxBLACK));
    StyleSetForeground(wxSTC_STYLE_LINENUMBER, IniColour(ini, scheme, "Color.LineNumbers", *wxBLACK));
    m_members = Words(ini.GetString(scheme, "Members"));
    // Scintilla expects its completion list in sorted order, and std::unique drops only
    // neighbouring duplicates, so the sort comes first.
    std::sort(m_members.begin(), m_members.end());
    m_members.erase(std::unique(m_members.begin(), m_members.end()), m_members.end());
}

bool CASEdit::SetAutoCompleteTags(bool flag) {
    m_autoList = flag;
    // Stop characters close an open list when typed. '~' is taken out of them, so typing it does
    // not.
    std::string stops = AutoCompleteCloseTags();
    stops.erase(std::remove(stops.begin(), stops.end(), '~'), stops.end());
    AutoCompStops(wxString::FromUTF8(stops));
    return true;
}

void CASEdit::ShowAutoCompleteList() {
    SetFocus();
    const int caret = GetCurrentPos();
    const int line = LineFromPosition(caret);
    const std::string lineText = Utf8(GetLine(line));
    // Positions in the control count bytes, so the line is taken as UTF-8 to make the column fit
    // it; an accented letter may count as 2.
    const std::string word = WordBeforeColumn(lineText, caret - PositionFromLine(line));
    std::string list;
    for (const std::string& member : m_members)
        list += (list.empty() ? "" : " ") + member;
    Refresh();
    // The length tells the control how much of the entry is already typed: for the word "getByte"
    // it is 7, and the list opens at the first member beginning so. The members are joined by
    // blanks, the control's default separator. With no members nothing is shown.
    if (!list.empty())
        AutoCompShow(static_cast<int>(word.size()), wxString::FromUTF8(list));
}

void CASEdit::InsertText(const std::string& text) {
    // Overwrites the selection, or inserts at the caret when there is none. The change raises
    // OnModified, so the parent stores it.
    ReplaceSelection(wxString::FromUTF8(text));
}

void CASEdit::ShowFindReplace(bool replace) {
    // Without a selection the word at the caret is selected and searched for. Off a word both
    // positions are the caret and the selection stays empty.
    if (GetSelectionStart() == GetSelectionEnd()) {
        const int caret = GetCurrentPos();
        SetSelection(WordStartPosition(caret, true), WordEndPosition(caret, true));
    }
    const std::string text = FindTextFromSelection(Utf8(GetSelectedText()));
    // With nothing usable selected, the string of the last search stays in the dialog.
    if (!text.empty())
        g_findData.SetFindString(wxString::FromUTF8(text));
    // The mode is fixed when the dialog is created, so changing between Find and Replace needs a
    // new one.
    if (g_findDialog && g_findReplaceMode != replace) {
        g_findDialog->Destroy();
        g_findDialog = nullptr;
    }
    if (!g_findDialog) {
        g_findDialog = new wxFindReplaceDialog(wxGetTopLevelParent(this), &g_findData,
                                               replace ? "Replace" : "Find", replace ? wxFR_REPLACEDIALOG : 0);
        g_findReplaceMode = replace;
        g_findDialog->Bind(wxEVT_FIND, &OnFindEvent);
        g_findDialog->Bind(wxEVT_FIND_NEXT, &OnFindEvent);
        g_findDialog->Bind(wxEVT_FIND_REPLACE, &OnFindEvent);
        g_findDialog->Bind(wxEVT_FIND_REPLACE_ALL, &OnFindEvent);
        g_findDialog->Bind(wxEVT_FIND_CLOSE, &OnFindEvent);
        // The dialog can also go down with its parent window. The comparison matters because a
        // replaced dialog may be destroyed late, when the pointer already holds its successor.
        g_findDialog->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == g_findDialog)
                g_findDialog = nullptr;
            event.Skip();
        });
    }
    // Set on every call, so a dialog that is already open turns to this editor.
    g_findTarget = this;
    g_findDialog->Show();
    g_findDialog->Raise();
}

void CASEdit::ShowHelp() {
    OpenHelpTopic(ScriptStrings::kScriptHelpTopic);
}

void CASEdit::ShowLineNumbers(bool show) {
    SetMarginType(0, wxSTC_MARGIN_NUMBER);
    // Width 0 hides the margin, and AreLineNumbersShown reads the state back from that width.
    SetMarginWidth(0, show ? m_lineNumberWidth : 0);
}

bool CASEdit::AreLineNumbersShown() const {
    return GetMarginWidth(0) > 0;
}

void CASEdit::SetScriptText(const std::string& text) {
    // Loading raises the same modification events as typing. Without the flag the parent would be
    // told to store while the script is still being put in.
    m_quiet = true;
    SetText(wxString::FromUTF8(text));
    // Keeps Undo from going back to the script shown before.
    EmptyUndoBuffer();
    SetSavePoint();
    m_quiet = false;
}

std::string CASEdit::GetScriptText() const {
    return Utf8(GetText());
}

void CASEdit::GoToLine(int line, int column) {
    const int lineIndex = std::max(0, line - 1);
    GotoPos(std::min(PositionFromLine(lineIndex) + std::max(0, column), GetLineEndPosition(lineIndex)));
    SetFocus();
}

int CASEdit::AcceleratorCommand(int keyCode, int modifiers) {
    static const Accelerator kTable[] = {
        {'C', wxMOD_CONTROL, kCopy},          {WXK_INSERT, wxMOD_CONTROL, kCopy},
        {'X', wxMOD_CONTROL, kCut},           {WXK_DELETE, wxMOD_SHIFT, kCut},
        {'V', wxMOD_CONTROL, kPaste},         {WXK_INSERT, wxMOD_SHIFT, kPaste},
        {'F', wxMOD_CONTROL, kFind},          {'H', wxMOD_CONTROL, kReplace},
        {'Z', wxMOD_CONTROL, kUndo},          {WXK_BACK, wxMOD_ALT, kUndo},
        {'Y', wxMOD_CONTROL, kRedo},          {'U', wxMOD_CONTROL, kLowerCase},
        {'U', wxMOD_CONTROL | wxMOD_SHIFT, kUpperCase}, {'G', wxMOD_CONTROL, kGoTo},
        {'A', wxMOD_CONTROL, kSelectAll},
    };
    // Letters are listed in upper case, so 'u' (117) is looked up as 'U' (85).
    if (keyCode >= 'a' && keyCode <= 'z')
        keyCode -= 'a' - 'A';
    // Modifiers must match exactly, which keeps Ctrl+U and Ctrl+Shift+U apart. A result of 0 means
    // that the key has no command here.
    for (const Accelerator& a : kTable)
        if (a.keyCode == keyCode && a.modifiers == modifiers)
            return a.command;
    return 0;
}

wxMenu* CASEdit::CreateContextMenu() {
    // The caller owns the menu returned.
    auto* menu = new wxMenu;
    const bool selection = GetSelectionStart() != GetSelectionEnd();
    bool clipboardText = false;
    // If the clipboard cannot be opened, Paste stays disabled. It is closed again straight away
    // because other programs cannot use it while it is open.
    if (wxTheClipboard->Open()) {
        clipboardText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
    }
    menu->Append(kCut, "Cu&t\tCtrl+X")->Enable(selection);
    menu->Append(kCopy, "&Copy\tCtrl+C")->Enable(selection);
    menu->Append(kPaste, "&Paste\tCtrl+V")->Enable(clipboardText);
    menu->Append(kDelete, "&Delete\tDel")->Enable(selection);
    menu->AppendSeparator();
    menu->Append(kFind, "&Find...\tCtrl+F");
    menu->Append(kReplace, "R&eplace...\tCtrl+H");
    menu->AppendSeparator();
    menu->Append(kAutoComplete, "&Auto Complete");
    menu->AppendSeparator();
    menu->Append(kHelp, "View &Help");
    return menu;
}

bool CASEdit::RunCommand(int id) {
    if (id == kCut)
        Cut();
    else if (id == kCopy)
        Copy();
    else if (id == kPaste)
        Paste();
    else if (id == kDelete)
        Clear();
    else if (id == kFind)
        ShowFindReplace(false);
    else if (id == kReplace)
        ShowFindReplace(true);
    else if (id == kUndo)
        Undo();
    else if (id == kRedo)
        Redo();
    else if (id == kLowerCase)
        LowerCase();
    else if (id == kUpperCase)
        UpperCase();
    else if (id == kGoTo)
        GoToLineFromUser();
    else if (id == kSelectAll)
        SelectAll();
    else if (id == kAutoComplete)
        ShowAutoCompleteList();
    else if (id == kHelp)
        ShowHelp();
    else
        return false;
    // True means only that the id was known, even if the command had nothing to do; false lets
    // OnMenu pass the event on.
    return true;
}

void CASEdit::GoToLineFromUser() {
    const long line = wxGetNumberFromUser("Line number:", "", "Go To Line", GetCurrentLine() + 1, 1,
                                          std::max(1, GetLineCount()), this);
    // Cancelling gives -1, which leaves the caret where it is.
    if (line > 0)
        GoToLine(static_cast<int>(line), 0);
}

void CASEdit::StoreInParent() {
    // Only the direct parent is asked; under any other kind of window the editor works without
    // storing.
    if (auto* parent = dynamic_cast<IASEditParent*>(GetParent()))
        parent->StoreEventScripts();
}

// Every change of the text reaches the parent at once, whatever made it (undo, redo, a replacement made
// through the dialog and the Delete key too), so none is lost when the selection moves on.
void CASEdit::OnModified(wxStyledTextEvent& event) {
    event.Skip();
    // Styling and folding raise this event too, so only inserted or deleted text counts. Scintilla
    // does not allow the text to be changed during this notification, so StoreEventScripts must
    // not write back into the control.
    if (!m_quiet && (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
        StoreInParent();
}

void CASEdit::OnCharAdded(wxStyledTextEvent& event) {
    event.Skip();
    // Sent for typed characters, so a pasted '.' opens no list.
    if (m_autoList && event.GetKey() == '.')
        ShowAutoCompleteList();
}

void CASEdit::OnKeyDown(wxKeyEvent& event) {
    // While the member list is open the shortcut table is left out, and keys other than F1 go on
    // to the control.
    if (!AutoCompActive())
        if (const int command = AcceleratorCommand(event.GetKeyCode(), event.GetModifiers())) {
            RunCommand(command);
            // Returning without Skip keeps the control's own key bindings from acting as well;
            // Ctrl+Z would otherwise undo twice.
            return;
        }
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == 0) {
        ShowHelp();
        return;
    }
    event.Skip();
}

void CASEdit::OnContextMenu(wxContextMenuEvent& event) {
    SetFocus();
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    wxPoint point = event.GetPosition();
    // A menu opened from the keyboard carries no position, so it is placed at the caret.
    if (point == wxDefaultPosition)
        point = ClientToScreen(PointFromPosition(GetCurrentPos()));
    if (const CMainFrame::PopupObserver& observer = CMainFrame::GetPopupObserver()) {
        // An observer takes the place of the popup. The menu is destroyed on return, so the
        // observer must not keep the reference.
        observer(*menu, point);
        return;
    }
    // The point is in screen coordinates while PopupMenu wants the window's own. The chosen
    // command then arrives in OnMenu.
    PopupMenu(menu.get(), ScreenToClient(point));
}

void CASEdit::OnMenu(wxCommandEvent& event) {
    if (!RunCommand(event.GetId()))
        event.Skip();
}
