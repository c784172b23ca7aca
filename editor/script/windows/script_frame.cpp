/*
 * Builds the tab frame of a script document: menus, a button bar, the editing control made by the
 * view, and the keyboard shortcuts. Menu and key commands go to the control's RunCommand, while
 * the bar's buttons and the toolbar's undo and redo call the view; the enabled and checked states
 * are asked of the view. Frame and bar each hold a plain pointer to the view and test it before
 * use. DetachView clears both pointers, after which the commands do nothing and the undo and redo
 * lists are empty.
 */
#include "editor/script/windows/script_frame.h"

#include "editor/script/windows/action_menu_popup.h"
#include "editor/script/windows/as_edit.h"
#include "editor/script/windows/as_view.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/shell_menus.h"

#include <wx/bmpbuttn.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <memory>

using namespace CommandIds;

namespace {

// The button is 2 pixels wider than its picture and exactly as high.
constexpr int kButtonWidth = 22;
constexpr int kButtonHeight = 19;
constexpr int kImageWidth = 20;

struct BarButton {
    int id;
    const char* caption;
    // Picks the drawing in ButtonImage and is independent of the button's place in the bar: the
    // third button, 1250, uses picture 1.
    int image;
};

// Template 289's buttons in their order; the captions become tool tips.
constexpr BarButton kButtons[] = {
    {1242, "Add a new item to the script", 0},
    {1246, "Auto Complete Word", 2},
    {1250, "Auto Format", 1},
    {1252, "Collapse All", 3},
    {1253, "Expand All", 4},
    {1251, "Line Comment", 6},
    {1247, "Block Comment", 5},
    {1248, "Remove Comment", 7},
    {1249, "Check syntax", 8},
};

// The nine pictures of the bar (20 by 19), drawn: a plus, formatted lines, a word, a box with a minus and
// one with a plus, "/*", "//", a crossed "//" and a check mark.
wxBitmap ButtonImage(int image) {
    wxImage picture(kImageWidth, kButtonHeight);
    picture.InitAlpha();
    // InitAlpha leaves the picture opaque; clearing the alpha makes everything that is not drawn
    // transparent.
    std::fill_n(picture.GetAlpha(), kImageWidth * kButtonHeight, 0);
    {
        // The context writes its drawing back into the image when it is destroyed, so this inner
        // scope has to end before the image is turned into a bitmap.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(picture));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        const wxColour ink(40, 40, 48), blue(46, 104, 184), green(52, 140, 72), red(196, 48, 40);
        const auto line = [&](double x1, double y1, double x2, double y2, const wxColour& colour, double width) {
            gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(colour).Width(width)));
            gc->StrokeLine(x1, y1, x2, y2);
        };
        const auto text = [&](const char* label, const wxColour& colour) {
            gc->SetFont(wxFontInfo(8).Family(wxFONTFAMILY_TELETYPE).Bold(), colour);
            double w = 0, h = 0;
            gc->GetTextExtent(label, &w, &h);
            // Centred by the measured size, because the width of the font differs between systems.
            gc->DrawText(label, (kImageWidth - w) / 2, (kButtonHeight - h) / 2);
        };
        const auto box = [&](bool plus) {
            gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(ink).Width(1)));
            gc->SetBrush(*wxWHITE_BRUSH);
            gc->DrawRectangle(5.5, 5, 9, 9);
            line(7.5, 9.5, 12.5, 9.5, ink, 1.2);
            if (plus)
                line(10, 7, 10, 12, ink, 1.2);
        };
        switch (image) {
        case 0:
            line(10, 4, 10, 15, green, 2.5);
            line(4.5, 9.5, 15.5, 9.5, green, 2.5);
            break;
        case 1:
            // Four lines at y 4.5, 8, 11.5 and 15; the odd ones start at x 7 instead of 3, which
            // gives the look of indented code.
            for (int row = 0; row < 4; ++row)
                line(3 + (row % 2) * 4, 4.5 + row * 3.5, 17, 4.5 + row * 3.5, blue, 1.5);
            break;
        case 2:
            text("ab", blue);
            break;
        case 3:
        case 4:
            // Picture 3 is the box with only the minus; 4 adds the upright stroke that makes it a
            // plus.
            box(image == 4);
            break;
        case 5:
            text("/*", green);
            break;
        case 6:
            text("//", green);
            break;
        case 7:
            text("//", green);
            line(4, 15, 16, 4, red, 1.5);
            break;
        // Picture 8, the check mark, and any number without a case of its own.
        default:
            line(4, 10, 8, 14, green, 2.2);
            line(8, 14, 16, 5, green, 2.2);
            break;
        }
    }
    return wxBitmap(picture);
}

// The view the frame's commands go to while it has its control.
CASEdit* EditOf(CASView* view) {
    // Null both without a view and while the view has no control, so callers need to test only
    // this one pointer.
    return view ? view->GetEditCtrl() : nullptr;
}

// The part of the text after a tab is the shortcut, which wxWidgets shows beside the caption and
// also registers as a key.
wxMenuItem* Add(wxMenu* menu, int id, const char* text, const char* prompt, wxItemKind kind = wxITEM_NORMAL) {
    return menu->Append(id, wxString::FromUTF8(text), wxString::FromUTF8(prompt), kind);
}

wxMenu* EditMenu() {
    auto* menu = new wxMenu;
    Add(menu, CASEdit::kUndo, "&Undo\tCtrl+Z", "Undo the last action");
    Add(menu, CASEdit::kRedo, "&Redo\tCtrl+Y", "Redo the previously undone action");
    menu->AppendSeparator();
    Add(menu, CASEdit::kCut, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard");
    Add(menu, CASEdit::kCopy, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard");
    Add(menu, CASEdit::kPaste, "&Paste\tCtrl+V", "Insert Clipboard contents");
    menu->AppendSeparator();
    Add(menu, CASEdit::kFind, "&Find...\tCtrl+F", "Find the specified text");
    Add(menu, CASEdit::kReplace, "R&eplace...\tCtrl+H", "Replace specific text with different text");
    Add(menu, CASView::kGoTo, "&Go To...\tCtrl+G", "Move to the specified line");
    Add(menu, CASView::kSelectAll, "Select A&ll\tCtrl+A", "Select the entire script");
    return menu;
}

wxMenu* ScriptMenu() {
    auto* menu = new wxMenu;
    Add(menu, CASView::kUpperCase, "Make Selection &Uppercase\tCtrl+Shift+U", "Make the selection upper case");
    Add(menu, CASView::kLowerCase, "Make Selection &Lowercase\tCtrl+U", "Make the selection lower case");
    menu->AppendSeparator();
    Add(menu, CASView::kCollapseAll, "&Collapse All", "Collapse every block of the script");
    Add(menu, CASView::kExpandAll, "&Expand All", "Expand every block of the script");
    menu->AppendSeparator();
    Add(menu, CASView::kBlockComment, "Apply /* */ C&omment", "Put the selection into a block comment");
    Add(menu, CASView::kLineComment, "Apply // Co&mment", "Comment out the selected lines");
    Add(menu, CASView::kRemoveComment, "&Remove Comment", "Remove the comment markers");
    menu->AppendSeparator();
    Add(menu, CASView::kAutoFormat, "&Auto Format", "Lay out the whole script");
    Add(menu, CASView::kCheckSyntax, "&Check Syntax", "Check the script for syntax errors");
    menu->AppendSeparator();
    // The two check items start unmarked here; the frame's update handler sets their marks from
    // the view's IsCommandChecked.
    Add(menu, CASView::kHiddenCharacters, "Hidden &Characters ", "Show or hide spaces, tabs and line ends",
        wxITEM_CHECK);
    Add(menu, CASView::kLineNumbers, "&Line Numbers", "Show or hide the line numbers", wxITEM_CHECK);
    menu->AppendSeparator();
    Add(menu, CASView::kHelp, "View &Help", "Open the ActionScript help");
    return menu;
}

// Every command the frame hands to its view's control.
const std::vector<int>& ViewCommands() {
    // BindCommands walks this list, so an id left out gets neither a handler nor an enabled state
    // from the frame. CASView::kSelectAllKey has no menu item in the menus above; it is what
    // Ctrl+A sends through the accelerator table.
    static const std::vector<int> ids = {
        CASEdit::kCut,         CASEdit::kCopy,          CASEdit::kPaste,        CASEdit::kDelete,
        CASEdit::kFind,        CASEdit::kReplace,       CASEdit::kUndo,         CASEdit::kRedo,
        CASView::kGoTo,        CASView::kSelectAll,     CASView::kSelectAllKey, CASView::kUpperCase,
        CASView::kLowerCase,   CASView::kCollapseAll,   CASView::kExpandAll,    CASView::kBlockComment,
        CASView::kLineComment, CASView::kRemoveComment, CASView::kHelp,         CASView::kHiddenCharacters,
        CASView::kLineNumbers, CASView::kAutoFormat,    CASView::kCheckSyntax,
    };
    return ids;
}

} // namespace

// ---- Button bar ----

CScriptBar::CScriptBar(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 27)) {
    int x = 2;
    for (const BarButton& entry : kButtons) {
        auto* button = new wxBitmapButton(this, entry.id, ButtonImage(entry.image), wxPoint(x, 4),
                                          wxSize(kButtonWidth, kButtonHeight), wxBORDER_NONE);
        button->SetToolTip(wxString::FromUTF8(entry.caption));
        m_toolTips[entry.id] = entry.caption;
        m_buttons[entry.id] = button;
        x += kButtonWidth;
    }
    // Nine buttons from x 2 in steps of 22 end at 200, so the smallest size is 202 by 27, the
    // height also given to the base class.
    SetMinSize(wxSize(x + 2, kButtonHeight + 8));
    Bind(wxEVT_BUTTON, &CScriptBar::OnButton, this);
}

wxBitmapButton* CScriptBar::GetButton(int id) const {
    // Searched with find, so asking for an unknown id gives null and leaves the map unchanged.
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

std::string CScriptBar::GetToolTipText(int id) const {
    const auto found = m_toolTips.find(id);
    return found == m_toolTips.end() ? std::string() : found->second;
}

void CScriptBar::OnButton(wxCommandEvent& event) {
    RunButton(event.GetId());
}

// Runs a button's command by its id, for a click or a direct call; unknown ids only move the
// focus.
void CScriptBar::RunButton(int id) {
    CASEdit* edit = EditOf(m_view);
    if (!edit)
        return;
    // The click has given the focus to the button. It goes back to the text first, so that the
    // command and the typing after it act on the control.
    edit->SetFocus();
    switch (id) {
    case 1242:
        // The menu opens at the lower left corner of the button, in the bar's coordinates, and the
        // chosen text goes straight on to InsertSnippet.
        if (wxBitmapButton* button = GetButton(id))
            InsertSnippet(ChooseActionSnippet(this, button->GetRect().GetBottomLeft()));
        break;
    case 1246:
        m_view->AutoCompleteWord();
        break;
    case 1250:
        // The document is marked as changed here only when formatting reports success, so a failed
        // run does not mark it.
        if (m_view->OnAutoFormat() && m_view->GetDocument())
            m_view->GetDocument()->Modify(true);
        break;
    case 1252:
        m_view->CollapseAll();
        break;
    case 1253:
        m_view->ExpandAll();
        break;
    case 1251:
        m_view->RunCommand(CASView::kLineComment);
        break;
    case 1247:
        m_view->RunCommand(CASView::kBlockComment);
        break;
    case 1248:
        m_view->RunCommand(CASView::kRemoveComment);
        break;
    case 1249:
        // Makes this the document manager's current view before the check starts.
        m_view->Activate(true);
        m_view->OnCheckSyntax();
        break;
    default:
        break;
    }
}

// An empty snippet changes nothing in the text but still returns the focus to the control.
void CScriptBar::InsertSnippet(const std::string& snippet) {
    if (!m_view)
        return;
    if (!snippet.empty())
        m_view->InsertSnippet(snippet);
    if (CASEdit* edit = EditOf(m_view))
        edit->SetFocus();
}

// ---- Frame ----

CScriptFrame::CScriptFrame(wxDocument* doc, CASView* view, wxAuiMDIParentFrame* parent)
    : CChildFrame(doc, view, parent, doc ? doc->GetUserReadableName() : wxString()), m_view(view) {
    // This call also fills in m_fileMenu, which the file history below needs, so it has to come
    // first.
    SetMenuBar(ShellMenus::CreateScriptMenuBar(EditMenu(), ScriptMenu(), &m_fileMenu));
    if (doc && doc->GetDocumentManager())
        m_history = doc->GetDocumentManager()->GetFileHistory();
    if (m_history) {
        // UseMenu registers the File menu with the document manager's history, so later changes of
        // the recent files reach it. AddFilesToMenu with a menu fills just this one and leaves
        // other registered menus alone.
        m_history->UseMenu(m_fileMenu);
        m_history->AddFilesToMenu(m_fileMenu);
    }
    m_bar = new CScriptBar(this);
    // The bar can take the view before the control exists, because it asks the view for the
    // control at each click.
    m_bar->SetView(view);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 0, wxEXPAND);
    // The view creates the control as a child of this frame and keeps the pointer; the frame
    // itself reaches it only through the view.
    sizer->Add(view->CreateEditCtrl(this), 1, wxEXPAND);
    SetSizer(sizer);
    SetAcceleratorTable(ScriptAccelerators());
    BindCommands();
}

CScriptFrame::~CScriptFrame() {
    // The history belongs to the document manager and outlives the frame; without this it would go
    // on updating a menu that is destroyed with the frame.
    if (m_history)
        m_history->RemoveMenu(m_fileMenu);
}

wxAcceleratorTable CScriptFrame::ScriptAccelerators() {
    // Several keys may share an id, as Ctrl+C and Ctrl+Insert both copy. Modifiers have to match
    // exactly, which keeps Ctrl+U for lower case apart from Ctrl+Shift+U for upper case.
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_CTRL, 'C', CASEdit::kCopy},
        {wxACCEL_CTRL, WXK_INSERT, CASEdit::kCopy},
        {wxACCEL_CTRL, 'X', CASEdit::kCut},
        {wxACCEL_SHIFT, WXK_DELETE, CASEdit::kCut},
        {wxACCEL_CTRL, 'V', CASEdit::kPaste},
        {wxACCEL_SHIFT, WXK_INSERT, CASEdit::kPaste},
        {wxACCEL_CTRL, 'Z', CASEdit::kUndo},
        {wxACCEL_ALT, WXK_BACK, CASEdit::kUndo},
        {wxACCEL_CTRL, 'Y', CASEdit::kRedo},
        {wxACCEL_CTRL, 'F', CASEdit::kFind},
        {wxACCEL_CTRL, 'H', CASEdit::kReplace},
        {wxACCEL_CTRL, 'G', CASView::kGoTo},
        {wxACCEL_CTRL, 'A', CASView::kSelectAllKey},
        {wxACCEL_CTRL, 'U', CASView::kLowerCase},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'U', CASView::kUpperCase},
    };
    return wxAcceleratorTable(static_cast<int>(std::size(entries)), entries);
}

// To be called before the view goes away, since the frame and the bar hold plain pointers that do
// not notice its end.
void CScriptFrame::DetachView() {
    m_view = nullptr;
    m_bar->SetView(nullptr);
}

void CScriptFrame::OnChildActivate() {
    if (CMainFrame* main = CMainFrame::Get()) {
        // The compiler panel is enabled last, so that it ends up usable whatever the general call
        // did to it.
        main->EnablePanels(0);
        main->EnableCompilerPanel(1);
    }
}

std::vector<std::string> CScriptFrame::GetUndoTexts() const {
    return m_view ? m_view->GetUndoTexts() : std::vector<std::string>{};
}

std::vector<std::string> CScriptFrame::GetRedoTexts() const {
    return m_view ? m_view->GetRedoTexts() : std::vector<std::string>{};
}

void CScriptFrame::BindCommands() {
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // Skipped first so that the base classes still handle the activation; losing it needs no
        // work here.
        event.Skip();
        if (event.GetActive())
            OnChildActivate();
    });
    for (int id : ViewCommands()) {
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& event) {
                // Ids of CASView go to the control as well, through its virtual RunCommand. When
                // there is no control, or it answers false, the event is skipped and can travel on
                // to other handlers.
                if (CASEdit* edit = EditOf(m_view); !edit || !edit->RunCommand(event.GetId()))
                    event.Skip();
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) {
                event.Enable(m_view && m_view->IsCommandEnabled(event.GetId()));
                // No value means the command has no check state, and then Check is not called on
                // its item; without a view the command is simply disabled.
                if (const std::optional<bool> checked = m_view ? m_view->IsCommandChecked(event.GetId()) : std::nullopt)
                    event.Check(*checked);
            },
            id);
    }
    // The toolbar's Undo and Redo and their drop-down lists: the n-th entry goes n steps.
    const auto steps = [this](bool redo, int count) {
        if (m_view)
            redo ? m_view->RedoSteps(count) : m_view->UndoSteps(count);
    };
    // The id is passed separately because the toolbar's undo and redo have ids of their own, while
    // the view answers for those of CASEdit.
    const auto enable = [this](wxUpdateUIEvent& event, int id) {
        event.Enable(m_view && m_view->IsCommandEnabled(id));
    };
    Bind(
        wxEVT_MENU, [steps](wxCommandEvent&) { steps(false, 1); }, kUndo);
    Bind(
        wxEVT_MENU, [steps](wxCommandEvent&) { steps(true, 1); }, kRedo);
    Bind(
        wxEVT_UPDATE_UI, [enable](wxUpdateUIEvent& e) { enable(e, CASEdit::kUndo); }, kUndo);
    Bind(
        wxEVT_UPDATE_UI, [enable](wxUpdateUIEvent& e) { enable(e, CASEdit::kRedo); }, kRedo);
    // The place in the list gives the number of steps: the first entry undoes 1, and the id
    // kUndoListFirst + 2 undoes 3.
    Bind(
        wxEVT_MENU, [steps](wxCommandEvent& e) { steps(false, e.GetId() - kUndoListFirst + 1); }, kUndoListFirst,
        kUndoListLast);
    Bind(
        wxEVT_MENU, [steps](wxCommandEvent& e) { steps(true, e.GetId() - kRedoListFirst + 1); }, kRedoListFirst,
        kRedoListLast);
}
