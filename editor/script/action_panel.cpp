/*
 * Edits the scripts attached to the selected object, one event at a time. LoadSelectionScript
 * splits the object's single script into m_table, with code per event key, and m_kept; the editor
 * shows the entry of the selected row. Changes travel back through StoreEventScripts, which
 * rebuilds the whole script from both and writes it to the object. A series of stores forms one
 * run, and EndEditRun turns it into one history step, so it has to be called before another object
 * or event is shown.
 */
#include "editor/script/action_panel.h"

#include "compiler/infs_mgr.h"
#include "editor/document/untitled_doc.h"
#include "editor/script/action_menu.h"
#include "editor/script/script_check.h"
#include "editor/script/script_strings.h"
#include "editor/script/script_text_routines.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/registered_messages.h"
#include "editor/shell/shared_dialogs.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>

using CommandIds::Cmd;

const int CActionPanel::kStopCommand = Cmd(33356);
const int CActionPanel::kGoToSceneCommand = Cmd(33357);
const int CActionPanel::kOpenUrlCommand = Cmd(33358);

namespace {

wxString Text(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// A picture drawn in a square of `size` units on green, the colour the image lists leave out.
wxBitmap DrawIcon(int width, int height, const std::function<void(wxGraphicsContext&)>& paint) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 0, 255, 0);
    {
        // The context writes its drawing back into the image when it is destroyed, so this inner
        // scope has to close before the bitmap is made from the image.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        // Smoothed edges would mix with the green background; such pixels no longer equal the mask
        // colour and would stay visible as a fringe.
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        paint(*gc);
    }
    return wxBitmap(image);
}

const wxColour kInk(40, 40, 48);
const wxColour kBlue(46, 104, 184);
const wxColour kGreenTick(30, 120, 50);

// Icon 0: a page with lines (the event has code); icon 1: an empty page.
wxBitmap EventIcon(bool withCode) {
    return DrawIcon(16, 16, [withCode](wxGraphicsContext& gc) {
        gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(kInk)));
        gc.SetBrush(wxBrush(*wxWHITE));
        gc.DrawRectangle(3, 1, 10, 13);
        if (withCode) {
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(kBlue).Width(2)));
            for (double y : {4.5, 7.5, 10.5})
                gc.StrokeLine(5, y, 11, y);
        }
    });
}

wxBitmap ButtonIcon(int which) {
    return DrawIcon(20, 19, [which](wxGraphicsContext& gc) {
        if (which == 0) { // Action Wizard: a wand with a spark
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(kInk).Width(2)));
            gc.StrokeLine(4, 16, 13, 7);
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(kBlue).Width(1.5)));
            gc.StrokeLine(15, 1, 15, 8);
            gc.StrokeLine(11.5, 4.5, 18.5, 4.5);
        } else if (which == 1) { // Auto Complete Word: a list after a full stop
            gc.SetBrush(wxBrush(kInk));
            gc.SetPen(*wxTRANSPARENT_PEN);
            gc.DrawRectangle(2, 13, 3, 3);
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(kBlue).Width(2)));
            for (double y : {4.0, 9.0, 14.0})
                gc.StrokeLine(8, y, 18, y);
        } else { // Check syntax: a tick
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(kGreenTick).Width(2.5)));
            wxGraphicsPath path = gc.CreatePath();
            path.MoveToPoint(3, 10);
            path.AddLineToPoint(8, 15);
            path.AddLineToPoint(17, 3);
            gc.StrokePath(path);
        }
    });
}

// The open movie document that holds the movie, or null.
CUntitledDoc* DocumentOf(const CMovieModel* movie) {
    // The movie is matched by address and not read, so EndEditRun can ask about a movie whose
    // document has since closed. Documents of other kinds fail the cast and are passed over.
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !movie)
        return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector())
        if (auto* untitled = dynamic_cast<CUntitledDoc*>(doc); untitled && untitled->GetMovie() == movie)
            return untitled;
    return nullptr;
}

} // namespace

CActionPanel::CActionPanel(wxWindow* parent) : CResizePane(parent, PanelDialogs::kActions) {
    m_actionMenu = GetActionMenu();

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, 2154, Text(ScriptStrings::kEvents)), 0, wxBOTTOM, 2);
    m_list = new CEventListBox(this, kEventList);
    m_list->SetMinSize(wxSize(120, -1));
    left->Add(m_list, 1, wxEXPAND);
    m_clearAll = new wxButton(this, kClearAllButton, Text(ScriptStrings::kClearAll));
    left->Add(m_clearAll, 0, wxTOP | wxEXPAND, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_wizard = new wxBitmapButton(this, kActionWizardButton, wxNullBitmap);
    m_autoComplete = new wxBitmapButton(this, kAutoCompleteButton, wxNullBitmap);
    m_check = new wxBitmapButton(this, kCheckSyntaxButton, wxNullBitmap);
    for (wxBitmapButton* button : {m_wizard, m_autoComplete, m_check})
        buttons->Add(button, 0, wxRIGHT, 2);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(buttons, 0, wxBOTTOM, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto strip = [this](int id) {
        auto* s = new wxWindow(this, id, wxDefaultPosition, wxSize(2, -1));
        s->SetMinSize(wxSize(2, -1));
        return s;
    };
    row->Add(strip(2181), 0, wxEXPAND);
    row->Add(left, 0, wxEXPAND | wxALL, 2);
    row->Add(right, 1, wxEXPAND | wxTOP | wxBOTTOM | wxLEFT, 2);
    row->AddSpacer(4);
    row->Add(strip(2182), 0, wxEXPAND);

    // Runs before m_edit exists, which works because it touches only the list, the icons and
    // m_table.
    InitEventList();
    m_edit = new CASEdit(this, kEditor);
    right->Add(m_edit, 1, wxEXPAND);
    SetSizer(row);
    LoadButtonIcons();
    m_wizard->SetToolTip(Text(ScriptStrings::kActionWizard));
    m_autoComplete->SetToolTip(Text(ScriptStrings::kAutoCompleteWord));
    m_check->SetToolTip(Text(ScriptStrings::kCheckSyntax));

    Bind(EVT_ACTION_CONTEXT_CHANGED, &CActionPanel::OnContextChanged, this);
    m_list->Bind(wxEVT_LISTBOX, &CActionPanel::OnEventSelected, this);
    m_wizard->Bind(wxEVT_BUTTON, &CActionPanel::OnActionWizard, this);
    m_autoComplete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_edit->ShowAutoCompleteList(); });
    m_check->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheckSyntax(); });
    m_clearAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearAll(); });
    for (int id : {kStopCommand, kGoToSceneCommand, kOpenUrlCommand})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& event) { RunSnippetCommand(event.GetId()); }, id);
    // Leaving the editor closes the run, so typing after coming back becomes a separate history
    // step. Skip lets the control do its own focus handling as well.
    m_edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        EndEditRun();
        event.Skip();
    });
    LoadSelectionScript();
}

CActionPanel::~CActionPanel() {
    // A run still open when the panel goes would otherwise lose its history step.
    EndEditRun();
}

// Clearing the icons and rows first lets this run again without doubling them. A row's key, not
// its label, ties it to its entry in m_table.
void CActionPanel::InitEventList() {
    m_eventIcons.RemoveAll();
    m_eventIcons.Add(EventIcon(true), wxColour(0, 255, 0));
    m_eventIcons.Add(EventIcon(false), wxColour(0, 255, 0));
    m_list->SetImageList(&m_eventIcons);
    m_list->ClearRows();
    for (const EventRow& row : kEventRows) {
        const int index = m_list->AddRow(std::string(row.label));
        m_list->SetItemString(index, std::string(row.key));
        // Indexing inserts an empty entry, so an event without code is in the table before a
        // script is parsed.
        m_table[std::string(row.key)];
    }
    m_list->SetSelection(0);
}

void CActionPanel::LoadButtonIcons() {
    m_buttonIcons.RemoveAll();
    for (int which : {0, 1, 2})
        m_buttonIcons.Add(ButtonIcon(which), wxColour(0, 255, 0));
    m_wizard->SetBitmap(m_buttonIcons.GetBitmap(0));
    m_autoComplete->SetBitmap(m_buttonIcons.GetBitmap(1));
    m_check->SetBitmap(m_buttonIcons.GetBitmap(2));
}

std::string CActionPanel::SelectedKey() const {
    return m_list->GetItemString(m_list->GetSelection());
}

// Moves only the highlight; callers that want the row's code in the editor call ShowEventScript
// themselves.
void CActionPanel::SelectRow(int row) {
    m_list->SetSelection(row);
    m_list->Refresh();
}

void CActionPanel::OnContextChanged(wxCommandEvent&) {
    LoadSelectionScript();
}

void CActionPanel::LoadSelectionScript() {
    // Closes the run of the object shown until now; without this, later stores in the same movie
    // would join it and two objects' edits would share one history step.
    EndEditRun();
    // Only the code is emptied; the keys stay, so the table still has an entry for each event row.
    for (auto& [key, code] : m_table)
        code.clear();
    m_kept.clear();
    // What the editor showed belongs to the object before: it goes whatever is found now.
    ShowEventScript({});
    m_list->Refresh();
    // The timeline's action target is left as it is: showing a script must not change the movie (an undo
    // back to the opened movie would not be the opened movie any more).
    const EditedObject object = FindEditedObject();
    if (!object)
        return;
    const std::string script = TrimScriptText(*object.instance->m_instanceScript);
    if (script.empty())
        return;
    ParseEventScripts(script);
    // Picks the first event with code in the order of the table, which need not be the order of
    // the rows. If only the event on row 3 has code, the empty entries are skipped and row 3 is
    // selected and shown. Should the key match no row, row 0 is highlighted.
    for (const auto& [key, code] : m_table) {
        if (code.empty())
            continue;
        for (int row = 0; row < static_cast<int>(m_list->GetItemCount()); ++row)
            if (quarnel::EqualsNoCase(m_list->GetItemString(row), key)) {
                SelectRow(row);
                ShowEventScript(code);
                return;
            }
        break;
    }
    SelectRow(0);
}

// The global function of the same name does the splitting. It fills m_table and m_kept together,
// and BuildEventScript later needs both from the same script.
void CActionPanel::ParseEventScripts(const std::string& script) {
    ::ParseEventScripts(script, m_table, m_kept);
    m_list->Refresh();
}

void CActionPanel::ShowEventScript(const std::string& code) {
    m_edit->SetScriptText(code);
}

void CActionPanel::OnEventSelected(wxCommandEvent&) {
    // Ends the run so that edits to two events become two history steps. The code of the event
    // just left needs no saving here, since StoreEventScripts has put it into m_table.
    EndEditRun();
    const std::string key = SelectedKey();
    ShowEventScript(key.empty() ? std::string() : m_table[key]);
}

// Takes the editor's text into the table, rebuilds the whole script and writes it to the object.
// The run has to be opened before the write, because m_runStart must hold the script from before
// the first change. If an empty script gets two edits, m_runStart stays empty, m_runLast holds the
// second result, and EndEditRun records a single step.
void CActionPanel::StoreEventScripts() {
    const EditedObject object = FindEditedObject();
    if (!object)
        return;
    const std::string key = SelectedKey();
    if (key.empty()) {
        quarnel::ShowMessage(std::string(ScriptStrings::kNoEventSelected), quarnel::MessageKind::Warning);
        return;
    }
    m_table[key] = TrimScriptText(m_edit->GetScriptText());
    const std::string script = BuildEventScript(m_table, m_kept);
    const std::string stored = *object.instance->m_instanceScript;
    // A run covers one movie. A store for another movie first closes the old run against its own
    // document and then starts afresh.
    if (!m_runActive || m_runMovie != object.movie) {
        EndEditRun();
        m_runActive = true;
        m_runMovie = object.movie;
        m_runStart = stored;
    }
    m_runLast = script;
    // Changes that trimming and rebuilding cancel out are not written, so they do not mark the
    // document modified.
    if (script != stored) {
        object.instance->m_instanceScript = script;
        if (CUntitledDoc* doc = DocumentOf(object.movie))
            doc->Modify(true);
    }
    m_list->Refresh();
    m_list->Update();
}

void CActionPanel::EndEditRun() {
    if (!m_runActive)
        return;
    m_runActive = false;
    // Text typed and then taken out again leaves both strings equal, and no step is recorded.
    if (m_runLast == m_runStart)
        return;
    // The store marked the document modified already; a save since then holds the change, so the step
    // leaves the mark as it is.
    if (CUntitledDoc* doc = DocumentOf(m_runMovie)) {
        const bool modified = doc->IsModified();
        doc->RecordHistory(kEditActionsStep);
        doc->Modify(modified);
    }
}

std::unique_ptr<wxMenu> CActionPanel::CreateActionWizardMenu() const {
    auto menu = std::make_unique<wxMenu>();
    const bool selected = !SelectedKey().empty();
    menu->Append(kStopCommand, Text(ScriptStrings::kStopCommand))->Enable(selected);
    menu->Append(kGoToSceneCommand, Text(ScriptStrings::kGoToSceneCommand))->Enable(selected);
    menu->Append(kOpenUrlCommand, Text(ScriptStrings::kOpenUrlCommand))->Enable(selected);
    return menu;
}

void CActionPanel::OnActionWizard(wxCommandEvent&) {
    std::unique_ptr<wxMenu> menu = CreateActionWizardMenu();
    // The menu opens at the button's lower left corner. For a button at (126, 4) that is 24 high,
    // this is (126, 28) in the panel's coordinates.
    const wxPoint corner = m_wizard->GetPosition() + wxSize(0, m_wizard->GetSize().y);
    // An observer takes the place of the popup: it gets the menu and the corner in screen
    // coordinates. The menu lives only until this method returns.
    if (const CMainFrame::PopupObserver& observer = CMainFrame::GetPopupObserver()) {
        observer(*menu, ClientToScreen(corner));
        return;
    }
    // Waits until the menu closes; wxID_NONE stands for a menu dismissed without a choice.
    const int id = GetPopupMenuSelectionFromUser(*menu, corner);
    if (id != wxID_NONE)
        RunSnippetCommand(id);
}

void CActionPanel::RunSnippetCommand(int id) {
    // Repeats the menu's own condition, since a command can also come in as a menu event.
    if (SelectedKey().empty())
        return;
    std::string snippet;
    if (id == kStopCommand) {
        snippet = StopSnippet();
    } else if (id == kGoToSceneCommand) {
        CGotoSceneDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
        snippet = GoToSceneSnippet(dialog.GetSceneName());
    } else if (id == kOpenUrlCommand) {
        COpenURLDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
        snippet = OpenUrlSnippet(dialog.GetURL(), dialog.GetTargetWindow());
    } else {
        return;
    }
    m_edit->InsertText(snippet); // the editor hands the change on to StoreEventScripts
    m_edit->SetFocus();
}

// Empties the selected event only; the code of the other events stays in m_table and goes back
// into the rebuilt script.
void CActionPanel::OnClearAll() {
    m_edit->ClearAll();
    StoreEventScripts();
}

void CActionPanel::OnCheckSyntax() {
    const std::string text = m_edit->GetScriptText();
    if (text.empty()) {
        quarnel::ShowMessage(std::string(ScriptStrings::kNothingToCheck));
        return;
    }
    const std::optional<bool> clean = CheckEventScript(text);
    if (!clean)
        return;
    quarnel::ShowMessage(std::string(*clean ? ScriptStrings::kScriptHasNoErrors : ScriptStrings::kScriptHasErrors),
                         *clean ? quarnel::MessageKind::Info : quarnel::MessageKind::Warning);
}

// Answers true for no errors, false after listing errors in the output, and nothing when the check
// could not be run. With no active child window, no selected event or no object, nothing is
// compiled and the answer is true.
std::optional<bool> CActionPanel::CheckEventScript(const std::string& text) {
    CMainFrame* main = CMainFrame::Get();
    wxWindow* active = main ? main->GetActiveChild() : nullptr;
    const std::string key = SelectedKey();
    if (!active || key.empty())
        return true;
    const EditedObject object = FindEditedObject();
    if (!object)
        return true;
    std::string documentPath;
    if (auto* frame = dynamic_cast<wxDocChildFrameAnyBase*>(active))
        if (wxDocument* doc = frame->GetDocument())
            documentPath = doc->GetFilename().utf8_string();
    InfsMgr messages;
    int found = 0;
    try {
        found = ::CheckEventScript(object, key, text, ActionPanelCheckSettings(*object.movie, documentPath), messages);
    } catch (const std::exception& error) {
        // The handler could not be handed to the compiler: that is no "no errors".
        quarnel::ShowMessage(error.what(), quarnel::MessageKind::Error);
        return std::nullopt;
    }
    if (found == 0)
        return true;
    ShowErrorsInOutput(messages);
    return false;
}

void CActionPanel::ShowErrorsInOutput(const InfsMgr& messages) {
    const std::string key = SelectedKey();
    CMainFrame* main = CMainFrame::Get();
    if (key.empty() || !main)
        return;
    main->ShowOutputText(EventErrorsOutputText(key, messages));
}

// A line of the object's whole script (as the compiler counts it): the event whose handler holds it is
// shown, with the caret on that line of its code.
void CActionPanel::GoToActionLine(int line, int column) {
    // Reloading first brings m_table in line with the script stored in the object, which the
    // lookup below reads.
    LoadSelectionScript();
    const EditedObject object = FindEditedObject();
    std::string key;
    int codeLine = line;
    if (object && FindEventLine(*object.instance->m_instanceScript, line, m_table, key, codeLine))
        for (int row = 0; row < static_cast<int>(m_list->GetItemCount()); ++row)
            if (m_list->GetItemString(row) == key) {
                SelectRow(row);
                ShowEventScript(m_table[key]);
                line = codeLine;
                break;
            }
    GoToLine(line, column);
}

void CActionPanel::GoToLine(int line, int column) {
    m_edit->GoToLine(line, column);
}

void CActionPanel::EnableAutoListMembers(int enable) {
    m_edit->SetAutoCompleteTags(enable != 0);
}

void CActionPanel::ShowLineNumbers(int show) {
    m_edit->ShowLineNumbers(show != 0);
}

// ---- Go to scene ----

CGotoSceneDlg::CGotoSceneDlg(wxWindow* parent) : wxDialog(parent, 458, Text(ScriptStrings::kGoToSceneTitle)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, Text(ScriptStrings::kSelectScene)), 0, wxALL, 8);
    m_scenes = new wxComboBox(this, 2045, wxEmptyString, wxDefaultPosition, wxSize(220, -1), 0, nullptr,
                              wxCB_READONLY | wxCB_SORT | wxCB_DROPDOWN);
    if (const CMovieModel* movie = GetCurrentMovie())
        for (const auto& scene : movie->m_scenes)
            if (!scene->m_name.empty())
                m_scenes->Append(wxString::FromUTF8(scene->m_name));
    // Selecting by code sends no event, so m_scene is set by hand here. The box sorts its entries:
    // with scenes Outro and Intro in the movie, Intro comes first and is preselected.
    if (m_scenes->GetCount() > 0) {
        m_scenes->SetSelection(0);
        m_scene = m_scenes->GetString(0).utf8_string();
    }
    sizer->Add(m_scenes, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    m_scenes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { m_scene = m_scenes->GetValue().utf8_string(); });
    m_scenes->SetFocus();
}

std::string CGotoSceneDlg::GetSceneName() const {
    return m_scene;
}
