/*
 * Runs the modal dialog that edits, replaces and saves the shapes, texts and sounds of the current
 * movie. The dialog holds a notebook with a page for each of the three kinds that has entries; a
 * page fills its list from the notebook's Lists() and sends replacements, text edits and sound
 * removals to its Session(). A shape can be replaced by an element of another kind, so the
 * notebook then rebuilds its tabs from the updated lists. Sub-dialogs, messages and gallery access
 * go through a replaceable seams object. Once the dialog closes, the session must be committed or
 * reverted while the dialog still exists.
 */
#include "editor/library/advanced_dlg.h"

#include "editor/document/builder/build_job.h"
#include "editor/library/play_sound_dlg.h"
#include "editor/shell/help_topics.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cctype>

namespace {

namespace S = ContentReplacementStrings;

constexpr int kPlayerId = 1266;
constexpr int kSaveButton = 2160;

IContentReplacementSeams& DefaultSeams() {
    static IContentReplacementSeams seams;
    return seams;
}
// Null means that the default seams are in use. The pointer is not owned here, so whoever installs
// an object has to keep it alive until another one, or null, is set.
IContentReplacementSeams* g_seams = nullptr;

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// ---- Seams ----

int IContentReplacementSeams::RunEditShape(wxWindow*, IShapeEditPage&, int32_t) {
    // Cancel as the default answer sends OnEditShape down its restore path, so without an override
    // the listed shape is put back.
    return wxID_CANCEL;
}

bool IContentReplacementSeams::RunEditText(wxWindow*, CTextElement&, EditTextResult&) {
    // False makes OnEditText return before the session or the preview is touched.
    return false;
}

void IContentReplacementSeams::SaveElementToGallery(const CInstance&, const std::string&, const std::string&, bool) {}

// False ends the loop in RedrawTextInstances at the first use of the text.
bool IContentReplacementSeams::RenderTextElement(CInstance&, CTextElement&, double, double) {
    return false;
}

// A cancelled dialog gives an empty string, which the callers take as no choice and leave the
// element as it is.
std::string IContentReplacementSeams::ChooseOpenFile(wxWindow* parent, const std::string& title,
                                                     const std::string& filter) {
    wxFileDialog dialog(parent, title, "", "", filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath().ToStdString() : std::string();
}

void IContentReplacementSeams::ShowMessage(wxWindow* parent, const std::string& text) {
    wxMessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_WARNING, parent);
}

// ReplaceSoundWith passes this runner on to the session, so an override decides how the import job
// is run.
ProgressJobRunner IContentReplacementSeams::SoundImportRunner() {
    return RunProgressJob;
}

IContentReplacementSeams& GetContentReplacementSeams() {
    return g_seams ? *g_seams : DefaultSeams();
}

// Returns the earlier pointer, possibly null, so that a caller can put it back afterwards; passing
// null returns to the default seams.
IContentReplacementSeams* SetContentReplacementSeams(IContentReplacementSeams* seams) {
    IContentReplacementSeams* previous = g_seams;
    g_seams = seams;
    return previous;
}

// ---- The pages ----

CContentPage::CContentPage(CEditCpxTabCtrl& tabs, int kind, const char* listLabel, int listId, bool preview)
    : wxPanel(&tabs), m_tabs(tabs), m_kind(kind) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, listLabel), 0, wxBOTTOM, 2);
    m_list = new wxListBox(this, listId, wxDefaultPosition, wxSize(150, 200), 0, nullptr, wxLB_SINGLE | wxLB_SORT);
    left->Add(m_list, 1, wxEXPAND);
    m_body->Add(left, 0, wxEXPAND | wxALL, 6);
    if (preview) {
        auto* right = new wxBoxSizer(wxVERTICAL);
        right->Add(new wxStaticText(this, wxID_ANY, "&Preview:"), 0, wxBOTTOM, 2);
        // If the player can't be created, a 200 pixel spacer takes its place, so the page keeps
        // its height and the list still works.
        if (m_player.Create("", "", 0, wxRect(0, 0, 220, 200), this, kPlayerId))
            m_playerWindow = m_player.GetWindow();
        if (m_playerWindow) {
            m_playerWindow->SetMinSize(wxSize(220, 200));
            right->Add(m_playerWindow, 1, wxEXPAND);
        } else {
            right->AddSpacer(200);
        }
        m_body->Add(right, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 6);
    }
    top->Add(m_body, 1, wxEXPAND);
    m_buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);
    // Keys pressed in a page never close the dialog.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        // The hook event climbs from the focused control through its parents. Not skipping Enter
        // and Escape stops them here, before the dialog can turn them into OK or Cancel; the other
        // keys must be skipped or the controls would not receive them.
        const int key = event.GetKeyCode();
        if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE)
            event.Skip();
    });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowPreview(SelectedId(), false); });
    // The category menu is popped up with the page as its owner, so its commands arrive here.
    // SaveAsResource in the notebook checks the id against the category range, which lets
    // unrelated menu commands pass without effect.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        SaveAsResource(event.GetId());
        event.Skip();
    });
}

// The player's view goes before the preview files it may be showing. Removal uses an error code,
// so a file that can't be deleted doesn't throw out of the destructor.
CContentPage::~CContentPage() {
    m_player.DestroyView();
    std::error_code ignored;
    for (const auto& [id, path] : m_previewFiles)
        std::filesystem::remove(path, ignored);
}

wxButton* CContentPage::AddButton(int id, const char* label) {
    auto* button = new wxButton(this, id, label);
    m_buttons->Add(button, 0, wxRIGHT, 6);
    return button;
}

// Derived constructors call this last. Their own buttons then stand before the Save button, and
// Names() and ShowPreview() reach the derived page, which they would not do from the base
// constructor.
void CContentPage::FinishLayout() {
    m_save = AddButton(kSaveButton, "&Save as resource");
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveButton(); });
    FillList(Names());
    if (m_list->GetCount() > 0) {
        m_list->SetSelection(0);
        ShowPreview(SelectedId(), false);
    }
    SetSaveButtonState();
}

// The element id is stored in the row's client data as a pointer-sized integer, not as a real
// pointer. Without a selection the result is 0, and callers treat ids below 1 as nothing selected.
int32_t CContentPage::SelectedId() const {
    const int row = m_list->GetSelection();
    return row == wxNOT_FOUND ? 0 : int32_t(reinterpret_cast<intptr_t>(m_list->GetClientData(unsigned(row))));
}

// The list box sorts by name while the map is ordered by id, so row numbers and map positions
// differ. Storing the id with the row keeps the two together, also when two elements share a name.
void CContentPage::FillList(const std::map<int32_t, std::string>& names) {
    for (const auto& [id, name] : names)
        m_list->Append(name, reinterpret_cast<void*>(intptr_t(id)));
}

// Reads the names afresh and selects the first row. With an empty list SelectedId() is 0, which
// the shape and text previews ignore.
void CContentPage::Reload() {
    m_list->Clear();
    FillList(Names());
    if (m_list->GetCount() > 0)
        m_list->SetSelection(0);
    ShowPreview(SelectedId(), false);
}

// Builds into a new file first and replaces the cached one only when the build returns 1. If no
// file can be created, the cache stays as it was and the earlier preview can still be shown. If
// the build fails, the entry is dropped, so the next ShowPreview for this id tries again.
void CContentPage::BuildPreview(int32_t id, CMovieModel& movie, const CInstance& instance) {
    std::filesystem::path path;
    try {
        path = CreatePreviewFile();
    } catch (const std::filesystem::filesystem_error&) {
        return;
    }
    if (BuildSymbolPreviewSwf(&movie, &instance, path.string()) == 1) {
        std::error_code ignored;
        if (auto it = m_previewFiles.find(id); it != m_previewFiles.end())
            std::filesystem::remove(it->second, ignored);
        m_previewFiles[id] = path;
    } else {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        m_previewFiles.erase(id);
    }
}

// Without a gallery the button keeps its present state; with one it is enabled when there is at
// least one user category to save into.
void CContentPage::SetSaveButtonState() {
    IContentReplacementSeams& seams = GetContentReplacementSeams();
    if (seams.HasGallery())
        m_save->Enable(!seams.ListUserCategories().empty());
}

void CContentPage::OnSaveButton() {
    // A page of kind 3 opens the menu even without a selected row, but SaveAsResource checks the
    // selection again and then saves nothing.
    if (m_kind != 3 && m_list->GetSelection() == wxNOT_FOUND)
        return;
    const wxRect r = m_save->GetScreenRect();
    m_tabs.ShowResourceMenu(r.GetBottomRight(), m_kind);
}

void CContentPage::SaveAsResource(int commandId) {
    if (m_list->GetSelection() == wxNOT_FOUND)
        return;
    // Page kinds are not element kinds: 1 becomes Shape, 2 becomes Text and the sound page's 3
    // becomes 0.
    const int elementKind = m_kind == 1 ? ElementKind::Shape : m_kind == 2 ? ElementKind::Text : 0;
    m_tabs.SaveAsResource(elementKind, SelectedId(), commandId);
}

// Shape page.

CEditShapeDlg::CEditShapeDlg(CEditCpxTabCtrl& tabs) : CContentPage(tabs, 1, "Shape &List:", kList, true) {
    AddButton(kEdit, "&Edit Shape...")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditShape(); });
    AddButton(kReplace, "&Replace Shape...")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceShape(); });
    FinishLayout();
}

const std::map<int32_t, std::string>& CEditShapeDlg::Names() const {
    return m_tabs.Lists().m_shapeNames;
}

// Previews are cached by shape id; force rebuilds one after the shape has changed. The shape is
// wrapped in a temporary instance that isn't added to the movie. If no preview file results, the
// player is left showing what it had.
void CEditShapeDlg::ShowPreview(int32_t id, bool force) {
    CMovieModel* movie = GetCurrentMovie();
    const CShapeElement* shape = movie && id > 0 ? movie->FindShape(id) : nullptr;
    if (!shape)
        return;
    if (!m_previewFiles.count(id) || force) {
        CInstance instance;
        instance.m_refs.emplace_back(ElementKind::Shape, id);
        // The corners run left-top, right-top, right-bottom, left-bottom. A shape from 0 to 100
        // across and 0 to 50 down gives x values 0, 100, 100, 0 and y values 0, 0, 50, 50.
        const double xs[4] = {shape->m_left, shape->m_right, shape->m_right, shape->m_left};
        const double ys[4] = {shape->m_top, shape->m_top, shape->m_bottom, shape->m_bottom};
        InstanceBox& box = instance.m_box.Edit();
        std::copy(std::begin(xs), std::end(xs), box.m_cornerX);
        std::copy(std::begin(ys), std::end(ys), box.m_cornerY);
        BuildPreview(id, *movie, instance);
    }
    if (auto it = m_previewFiles.find(id); it != m_previewFiles.end()) {
        m_player.Stop();
        m_player.SetMovie(it->second.string());
    }
}

void CEditShapeDlg::OnEditShape() {
    const int32_t id = SelectedId();
    ContentLists& lists = m_tabs.Lists();
    // Editing needs the shape's entries in both the line and the fill lists, so a shape missing
    // from either can't be opened.
    if (id < 1 || !lists.m_lineIds.count(id) || !lists.m_fillIds.count(id))
        return;
    CMovieModel* movie = GetCurrentMovie();
    CShapeElement* shape = movie ? movie->FindShape(id) : nullptr;
    if (!shape)
        return;
    IContentReplacementSeams& seams = GetContentReplacementSeams();
    if (seams.RunEditShape(this, *this, id) != wxID_OK) {
        // The shape as it was listed, so that earlier confirmed edits in this dialog go too.
        shape = movie->FindShape(id);
        if (shape && RestoreListedShape(*movie, *shape, lists)) {
            RefreshChangedCharacters({id});
            ShowPreview(id, true);
        }
    }
    // Runs after both outcomes, so the link is cleared whether the edit was confirmed or
    // cancelled.
    seams.ClearEditShapeLink();
}

void CEditShapeDlg::OnReplaceShape() {
    if (m_list->GetSelection() == wxNOT_FOUND)
        return;
    const std::string path =
        GetContentReplacementSeams().ChooseOpenFile(this, std::string(S::kReplaceShapeTitle), std::string(S::kComponentFilter));
    if (!path.empty())
        ReplaceShapeWith(path);
}

// Does the replacement for a path already chosen. The new element may be of another kind, so the
// notebook, not this page, updates the lists. That can take this page out of the notebook, but it
// is hidden and not destroyed, so returning into it is valid.
void CEditShapeDlg::ReplaceShapeWith(const std::string& path) {
    const int32_t oldId = SelectedId();
    int32_t newKind = 0, newId = 0;
    if (oldId <= 0 || !m_tabs.Session().ReplaceShape(oldId, path, newKind, newId))
        return;
    m_tabs.OnShapeReplaced(oldId, newId, newKind);
}

void CEditShapeDlg::OnRefreshPreview() {
    ShowPreview(SelectedId(), true);
}

// Returns -1 for an id below 1 and 0 otherwise, whether or not the style was removed. A style
// found in the initial or the current fill lists is kept; for others the movie is asked to remove
// it if unused.
int CEditShapeDlg::OnFillStyleReleased(int32_t styleId) {
    if (styleId <= 0)
        return -1;
    const ContentLists& lists = m_tabs.Lists();
    if (!ContainsId(lists.m_initialFillIds, styleId) && !ContainsId(lists.m_fillIds, styleId))
        if (CMovieModel* movie = GetCurrentMovie())
            movie->RemoveFillStyleIfUnused(styleId);
    return 0;
}

// Follows the same rule as OnFillStyleReleased, checked against the initial and current line
// lists.
int CEditShapeDlg::OnLineStyleReleased(int32_t styleId) {
    if (styleId <= 0)
        return -1;
    const ContentLists& lists = m_tabs.Lists();
    if (!ContainsId(lists.m_initialLineIds, styleId) && !ContainsId(lists.m_lineIds, styleId))
        if (CMovieModel* movie = GetCurrentMovie())
            movie->RemoveLineStyleIfUnused(styleId);
    return 0;
}

// Text page.

CEditTextDlg::CEditTextDlg(CEditCpxTabCtrl& tabs) : CContentPage(tabs, 2, "&Text List:", kList, true) {
    AddButton(kEdit, "&Edit Text...")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditText(); });
    FinishLayout();
}

const std::map<int32_t, std::string>& CEditTextDlg::Names() const {
    return m_tabs.Lists().m_textNames;
}

// Unlike the shape page, this one previews the library item that holds the text instead of making
// up an instance. Without such an item it returns before the player is touched.
void CEditTextDlg::ShowPreview(int32_t id, bool force) {
    CMovieModel* movie = GetCurrentMovie();
    if (id <= 0 || !movie || !movie->FindLibraryObject(id))
        return;
    if (!m_previewFiles.count(id) || force) {
        const CInstance* item = movie->FindLibraryItemOf(ElementKind::Text, id);
        if (!item)
            return;
        BuildPreview(id, *movie, *item);
    }
    if (auto it = m_previewFiles.find(id); it != m_previewFiles.end()) {
        m_player.Stop();
        m_player.SetMovie(it->second.string());
    }
}

void CEditTextDlg::OnEditText() {
    const int32_t id = SelectedId();
    CMovieModel* movie = GetCurrentMovie();
    CTextElement* text = movie && id > 0 ? movie->FindLibraryObject(id) : nullptr;
    // A text without runs is not opened for editing.
    if (!text || text->m_runs.empty())
        return;
    EditTextResult edit;
    if (!GetContentReplacementSeams().RunEditText(this, *text, edit))
        return;
    // The session applies the edit first, since the rebuilt preview and the redrawn instances read
    // the changed text. The element must survive EditText, because the pointer is used again
    // below.
    m_tabs.Session().EditText(id, edit);
    ShowPreview(id, true);
    RedrawTextInstances(*text);
    RefreshChangedCharacters({id});
}

// m_textUses holds one entry for each use of a text, so equal_range finds the instances to redraw.
// The loop stops at the first one that can't be rendered, and without a current timeline nothing
// is redrawn because the origin is missing.
void CEditTextDlg::RedrawTextInstances(CTextElement& text) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    auto [first, last] = m_tabs.Lists().m_textUses.equal_range(text.m_id);
    for (auto it = first; it != last; ++it)
        if (!GetContentReplacementSeams().RenderTextElement(*it->second, text, timeline->m_originX,
                                                            timeline->m_originY))
            break;
}

// Sound page.

CEditSoundDlg::CEditSoundDlg(CEditCpxTabCtrl& tabs) : CContentPage(tabs, 3, "Sound &List:", kList, false) {
    AddButton(kPlay, "&Play Sound...")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlaySound(); });
    AddButton(kReplace, "&Replace Sound...")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceSound(); });
    AddButton(kRemove, "Re&move Sound")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveSound(); });
    FinishLayout();
}

const std::map<int32_t, std::string>& CEditSoundDlg::Names() const {
    return m_tabs.Lists().m_soundNames;
}

void CEditSoundDlg::OnPlaySound() {
    const int32_t id = SelectedId();
    if (id > 0)
        PlaySoundElement(FindSoundById(id));
}

void CEditSoundDlg::OnReplaceSound() {
    if (SelectedId() <= 0)
        return;
    const std::string path =
        GetContentReplacementSeams().ChooseOpenFile(this, std::string(S::kReplaceSoundTitle), std::string(S::kSoundFilter));
    if (!path.empty())
        ReplaceSoundWith(path);
}

void CEditSoundDlg::ReplaceSoundWith(const std::string& path) {
    const int32_t id = SelectedId();
    if (id <= 0)
        return;
    // Lower-casing lets "Door.WAV" pass as ".wav". A path without an extension gives an empty
    // string and ends in the message below.
    const std::string extension = LowerCase(std::filesystem::path(path).extension().string());
    if (extension != ".mp3" && extension != ".wav") {
        GetContentReplacementSeams().ShowMessage(this, std::string(S::kUnknownExtension));
        return;
    }
    CSoundElement* sound =
        m_tabs.Session().ReplaceSound(id, path, GetContentReplacementSeams().SoundImportRunner());
    // Null means the sound was not replaced, so the row must stay as it is.
    if (!sound)
        return;
    // The old row goes while it is still the selected one. Append returns the place the sorted
    // list gave the new name, which need not be the end, so selecting that value keeps the
    // replaced sound selected.
    m_list->Delete(unsigned(m_list->GetSelection()));
    m_list->SetSelection(m_list->Append(sound->m_name, reinterpret_cast<void*>(intptr_t(sound->m_id))));
}

void CEditSoundDlg::OnRemoveSound() {
    const int32_t id = SelectedId();
    if (id <= 0 || !m_tabs.Session().RemoveSound(id))
        return;
    m_list->Delete(unsigned(m_list->GetSelection()));
    // Removing the last sound takes the whole tab away. That is put off until this button's
    // handler has finished, so the page isn't pulled out of the notebook while it is still
    // handling its own click.
    if (m_list->GetCount() == 0)
        m_tabs.CallAfter([tabs = &m_tabs] { tabs->OnSoundTabEmpty(); });
    else
        m_list->SetSelection(0);
}

// ---- The tab control ----

CEditCpxTabCtrl::CEditCpxTabCtrl(wxWindow* parent)
    : wxNotebook(parent, CAdvancedDlg::kTabs, wxDefaultPosition, wxSize(480, 330)) {
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        // Page-change events travel up from child windows, so a notebook inside a page could send
        // one here too; those are passed on without touching these tabs.
        if (event.GetEventObject() == this)
            OnSelChange();
        event.Skip();
    });
}

std::vector<std::string> CEditCpxTabCtrl::TabCaptions() const {
    std::vector<std::string> captions;
    for (size_t k = 0; k < GetPageCount(); ++k)
        captions.push_back(GetPageText(k).ToStdString());
    return captions;
}

// The index is clamped to the page count, because a position past the end is not valid for
// InsertPage. With one page, index 2 becomes 1 and the tab is appended.
void CEditCpxTabCtrl::InsertTab(wxWindow* page, size_t index, std::string_view caption) {
    InsertPage(std::min(index, GetPageCount()), page, wxString(std::string(caption)));
}

void CEditCpxTabCtrl::CreatePages() {
    // OnSelChange finds a page's kind by its caption, so this map has to be filled before the
    // first tab goes in, and a caption that differs from these constants would not be recognised.
    m_tabKinds = {{std::string(S::kShapeTab), 1}, {std::string(S::kTextTab), 2}, {std::string(S::kSoundTab), 3}};
    const ContentLists& lists = Lists();
    // Counts just the tabs really inserted: with texts and sounds but no shapes, Text gets 0 and
    // Sound gets 1.
    size_t index = 0;
    if (!lists.m_shapeNames.empty())
        InsertTab(m_shapePage = new CEditShapeDlg(*this), index++, S::kShapeTab);
    if (!lists.m_textNames.empty())
        InsertTab(m_textPage = new CEditTextDlg(*this), index++, S::kTextTab);
    if (!lists.m_soundNames.empty())
        InsertTab(m_soundPage = new CEditSoundDlg(*this), index++, S::kSoundTab);
    if (GetPageCount() > 0)
        SetSelection(0);
    OnSelChange();
}

void CEditCpxTabCtrl::OnSelChange() {
    const int selected = GetSelection();
    if (selected < 0)
        return;
    auto kind = m_tabKinds.find(GetPageText(size_t(selected)).ToStdString().substr(0, 100));
    if (kind == m_tabKinds.end())
        return;
    // A page taken out with RemovePage is still a child window of the notebook and could show
    // through. Pages that exist, have no tab and are not of the selected kind are therefore
    // hidden; the notebook itself handles those that have a tab.
    CContentPage* pages[3] = {m_shapePage, m_textPage, m_soundPage};
    for (int k = 0; k < 3; ++k)
        if (pages[k] && k + 1 != kind->second && FindPage(pages[k]) == wxNOT_FOUND)
            pages[k]->Hide();
}

void CEditCpxTabCtrl::OnSoundTabEmpty() {
    // The Sound tab itself, wherever it stands.
    if (m_soundPage && FindPage(m_soundPage) != wxNOT_FOUND)
        RemovePage(size_t(FindPage(m_soundPage)));
    if (m_soundPage)
        m_soundPage->Hide();
    if (GetPageCount() > 0)
        SetSelection(0);
    OnSelChange();
    // Zero tells OnShapeReplaced that the Sound tab is gone, so it can insert the kept page again
    // when a shape is replaced by a sound.
    Lists().m_shownSoundCount = 0;
}

// Brings the tabs in line after a replacement: it updates the lists, drops an empty Shape tab,
// adds Text or Sound tabs that are now needed, and reloads pages last, when the tabs are in place.
// If the lists refuse the change, the tabs are left alone.
void CEditCpxTabCtrl::OnShapeReplaced(int32_t oldId, int32_t newId, int32_t newKind) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !Lists().ApplyShapeReplaced(*movie, oldId, newId, newKind))
        return;
    ContentLists& lists = Lists();
    const bool shapesLeft = !lists.m_shapeNames.empty();
    if (!shapesLeft && m_shapePage && FindPage(m_shapePage) != wxNOT_FOUND) {
        RemovePage(size_t(FindPage(m_shapePage)));
        m_shapePage->Hide();
    }
    bool reloadTexts = false, reloadSounds = false;
    const int texts = int(lists.m_textNames.size());
    // A text count that differs from the shown one means the shape became a text. The page is
    // created on its first text, ahead of Sound and behind Shape if that tab remains.
    if (texts != 0 && texts != lists.m_shownTextCount) {
        lists.m_shownTextCount = texts;
        if (!m_textPage)
            InsertTab(m_textPage = new CEditTextDlg(*this), shapesLeft ? 1 : 0, S::kTextTab);
        reloadTexts = true;
    }
    const int sounds = int(lists.m_soundNames.size());
    if (sounds != 0 && sounds != lists.m_shownSoundCount) {
        const int previous = lists.m_shownSoundCount;
        lists.m_shownSoundCount = sounds;
        // Sound goes behind both other tabs, or behind one. If the last shape became a sound and
        // there are no texts, the index is 1 with no pages left, and InsertTab lowers it to 0.
        const size_t index = shapesLeft && m_textPage && !lists.m_textNames.empty() ? 2 : 1;
        if (!m_soundPage)
            InsertTab(m_soundPage = new CEditSoundDlg(*this), index, S::kSoundTab);
        else if (previous == 0 && FindPage(m_soundPage) == wxNOT_FOUND)
            InsertTab(m_soundPage, index, S::kSoundTab);
        reloadSounds = true;
    }
    if (GetPageCount() > 0)
        SetSelection(0);
    OnSelChange();
    // The shape list still has its rows from before the replacement, so it is reloaded whenever
    // shapes remain.
    if (shapesLeft && m_shapePage)
        m_shapePage->Reload();
    if (reloadTexts)
        m_textPage->Reload();
    if (reloadSounds)
        m_soundPage->Reload();
}

bool CEditCpxTabCtrl::LoadResourceCategories() {
    IContentReplacementSeams& seams = GetContentReplacementSeams();
    if (!seams.HasGallery())
        return false;
    // Read again for each menu. SaveAsResource later indexes this same vector, so it must stay
    // unchanged between showing the menu and handling its command.
    m_categories = seams.ListUserCategories();
    return !m_categories.empty();
}

void CEditCpxTabCtrl::ShowResourceMenu(const wxPoint& point, int pageKind) {
    if (!LoadResourceCategories())
        return;
    wxMenu menu;
    for (size_t k = 0; k < m_categories.size(); ++k)
        menu.Append(S::kFirstCategoryCommand + int(k), m_categories[k]);
    CContentPage* owners[3] = {m_shapePage, m_textPage, m_soundPage};
    wxWindow* owner = this;
    if (pageKind >= 1 && pageKind <= 3 && owners[pageKind - 1])
        owner = owners[pageKind - 1];
    // The page owns the menu, so the chosen command reaches the page's handler, which knows the
    // selected element. PopupMenu returns after the menu has closed, so a menu on the stack lives
    // long enough.
    owner->PopupMenu(&menu, owner->ScreenToClient(point));
}

void CEditCpxTabCtrl::SaveAsResource(int elementKind, int32_t elementId, int commandId) {
    if (elementKind == ElementKind::EffectShape || !GetActiveViews().stage)
        return;
    // The unsigned conversion covers both ends with one check: an id one below the first category
    // turns into a huge index and is refused like one past the end.
    const unsigned index = unsigned(commandId - S::kFirstCategoryCommand);
    if (index >= m_categories.size())
        return;
    CInstance instance;
    instance.m_refs.emplace_back(elementKind, elementId);
    std::string extension;
    // Shapes and texts are saved as instance 1 with the component extension; other kinds, such as
    // the sound page's 0, get instance id 0 and an empty extension.
    if (elementKind == ElementKind::Shape || elementKind == ElementKind::Text) {
        instance.m_instanceId = 1;
        extension = std::string(S::kComponentExtension);
    } else {
        instance.m_instanceId = 0;
    }
    GetContentReplacementSeams().SaveElementToGallery(instance, m_categories[index], extension, false);
}

// ---- The dialog and its command ----

CAdvancedDlg::CAdvancedDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(std::string(S::kCaption)), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tabs = new CEditCpxTabCtrl(this);
    top->Add(m_tabs, 1, wxEXPAND | wxALL, 7);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kHelp, "Help"));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, kHelp);
    // The pages must exist before SetSizerAndFit, or the dialog would be sized without their
    // contents.
    m_tabs->CreatePages();
    SetSizerAndFit(top);
}

void CAdvancedDlg::OnHelp() {
    OpenHelpTopic(S::kHelpTopic);
}

// Results other than OK revert the session, so closing the window counts as Cancel. The views are
// refreshed after the commit or revert, since refreshing earlier would show the state before it.
void FinishContentReplacement(CAdvancedDlg& dialog, int result) {
    ContentReplacementSession& session = dialog.Tabs().Session();
    if (result == wxID_OK)
        session.Commit();
    else
        session.Revert();
    // Shapes, texts and sounds throughout the movie may have changed: every view shows them as they now are.
    RefreshAllViews();
}

int RunContentReplacement(wxWindow* parent) {
    CAdvancedDlg dialog(parent);
    const int result = dialog.ShowModal();
    // The session is reached through the dialog, so this has to run before the dialog is destroyed
    // on return.
    FinishContentReplacement(dialog, result);
    return result;
}
