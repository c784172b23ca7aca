/*
 * Joins a column of category buttons, a folder tree and a file list to one gallery object, whose
 * index maps category paths to file records. A category path is made by joining the tree items'
 * texts with slashes, and that string is the key for lookups in the index. Clicks change the open
 * category or the current item, ask the gallery to refill the list, and update the Delete button.
 * The pane holds its position in three places: m_open for the open button, m_current for the tree
 * item, and m_selectedRow for the row that the menu commands act on. Code that rebuilds the tree
 * must set m_current again, since old item ids do not outlive it.
 */
#include "editor/library/resource_dlg.h"

#include "editor/document/path_utils.h"
#include "editor/library/image_list_ctr.h"
#include "editor/library/library_panel.h"
#include "editor/library/preview_conversion.h"
#include "editor/library/rename_dlg.h"
#include "editor/library/resource_property.h"
#include "editor/library/splitter_bar.h"
#include "editor/shell/command_menu.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/shared_dialogs.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/view/scene_thumbnails.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/statline.h>
#include <wx/wupdlock.h>

namespace fs = std::filesystem;

namespace {

// The import dialog's filter (string 144) and title (145).
constexpr char kImportFilter[] =
    "All Formats |*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png;*.mp3;*.wav;*.qnc|Image Files "
    "(*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|Sound Files (*.mp3;*.wav)|*.mp3;*.wav|"
    "Movie Component Files(*.qnc)|*.qnc";
constexpr char kImportTitle[] = "Import";

// Null when there is no active stage or when it is some other kind of view, so callers test the
// result before using it.
CDrawView* ActiveStage() {
    return dynamic_cast<CDrawView*>(GetActiveViews().stage);
}

} // namespace

// The order matters: the child windows come first, then the gallery scans its folders, then one
// button is made for each name it found. The first layout and tree follow when all of these exist.
CResourceDlg::CResourceDlg(wxWindow* parent, CResourceGallery::Folders folders)
    : wxPanel(parent, PanelDialogs::kResourceGallery), m_gallery(std::move(folders)) {
    SetBackgroundColour(*wxWHITE);
    m_line = new wxStaticLine(this, kLine, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL);
    m_myResources = new wxButton(this, kMyResources, wxString::FromUTF8(GalleryStrings::kUserRoot));
    m_tree = new wxTreeCtrl(this, kTree, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE | wxTR_SINGLE);
    // Every item shows the folder picture.
    auto* folderImages = new wxImageList(16, 16, true, 1);
    folderImages->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
    m_tree->AssignImageList(folderImages);
    m_splitter = new CSplitterBar(this, kSplitter, wxDefaultPosition, wxSize(-1, m_splitterHeight));
    m_list = new CImageListCtr(this, kList);
    m_add = new wxButton(this, kAdd, "&Add");
    m_delete = new wxButton(this, kDelete, "&Delete");
    m_load = new wxButton(this, kLoadResource, "&Load Resource...");
    // The rows are as tall as the button font needs, but at least 20 pixels; this replaces the
    // default given to the member.
    m_rowHeight = std::max(m_myResources->GetBestSize().y, 20);

    m_list->soundIcons[0] = GetShellIconBitmap("mp3");
    m_list->soundIcons[1] = GetShellIconBitmap("wav");
    // Gives the drop area in screen coordinates, shrunk by the ruler size at its edges. Without a
    // stage the rectangle is empty, so no point lies in it.
    m_list->stageDropRect = [] {
        CDrawView* stage = ActiveStage();
        if (!stage)
            return wxRect();
        wxRect rect(stage->ClientToScreen(wxPoint(0, 0)), stage->GetClientSize());
        rect.Deflate(stage->State().RulerSize());
        return rect;
    };
    // A drop passes the point in the stage's own coordinates to the import, whereas OnAddToScene
    // passes none.
    m_list->dropOnStage = [](const std::string& path, wxPoint screen) {
        CDrawView* stage = ActiveStage();
        auto* library = CMainFrame::PanelOf<CLibrary>(PanelDialogs::kLibrary);
        RefreshLibraryPanel();
        if (!stage || !library)
            return;
        const wxPoint at = stage->ScreenToClient(screen);
        library->Import().ImportFile(path, 1, &at.x, &at.y);
    };
    // The category is looked up when the tip is wanted, not when the callback is set, so the
    // callback stays right after the user opens another category.
    m_list->tipRecord = [this](const std::string& path) { return m_gallery.FindFileInfo(CurrentCategory(), path); };
    m_list->pictureMeasured = [this](const std::string& path, int width, int height) {
        const std::string category = CurrentCategory();
        ResourceFileInfo info = m_gallery.FindFileInfo(category, path);
        if (info.kind < 0)
            return;
        info.width = width;
        info.height = height;
        // Storing replaces an existing record and never adds one, so a size that arrives after its
        // file has left the category is dropped.
        m_gallery.StoreFileInfo(category, path, info);
    };

    // This must run before the buttons are made, as it fills the list of built-in names read just
    // below.
    m_gallery.Initialise();
    const std::vector<std::string>& names = m_gallery.BuiltinNames();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* button = new wxButton(this, wxID_ANY, wxString::FromUTF8(names[i]));
        button->SetFont(m_myResources->GetFont());
        // The buttons keep the order of the built-in names; OpenCategory relies on it when it
        // turns a category number into a name.
        m_buttons.push_back(button);
    }
    // The buttons act on the press.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->Bind(wxEVT_LEFT_DOWN, [this, i](wxMouseEvent&) { OpenCategory(int(i) + 1); });
    // My Resources has the number after the last built-in one: with three built-in categories they
    // are 1 to 3 and it is 4.
    m_myResources->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { OpenMyResources(); });
    m_add->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { AddCategory(); });
    m_delete->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { DeleteCategory(); });
    m_load->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ImportFiles(); });
    // Only a mouse press on a tree item shows its files; the keyboard moves the selection alone.
    m_tree->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        int flags = 0;
        const wxTreeItemId item = m_tree->HitTest(event.GetPosition(), flags);
        if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEM))
            PressTreeItem(item);
        // Passing the press on leaves the tree control its own work, such as taking the focus and
        // opening branches.
        event.Skip();
    });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& event) {
        // The menu's commands carry no row, so it is remembered here for the handlers that run
        // when an entry is picked.
        m_selectedRow = event.GetIndex();
        if (m_selectedRow < 0)
            return;
        m_list->SetItemState(m_selectedRow, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxMenu menu;
        AppendCommand(menu, kAddToScene, "&Add to Scene");
        AppendCommand(menu, kDeleteFile, "&Delete");
        AppendCommand(menu, kRenameFile, "&Rename...");
        AppendCommand(menu, kExplore, "&Explore");
        AppendCommand(menu, kProperties, "&Properties...");
        PopupMenu(&menu);
    });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        m_selectedRow = event.GetIndex();
        // A double-click or Enter on a row takes the same path as the menu's first command.
        OnAddToScene();
    });
    // One binding covers the whole span of command ids; OnCommand tells them apart and ignores
    // those it has no case for.
    Bind(wxEVT_MENU, &CResourceDlg::OnCommand, this, CommandIds::Cmd(kAddToScene), CommandIds::Cmd(kProperties));
    Bind(EVT_SPLITTER_BAR_MOVED, &CResourceDlg::OnSplitterMoved, this);
    Bind(wxEVT_SIZE, &CResourceDlg::OnSize, this);
    // Escape and Enter never close the pane.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN)
            event.Skip();
    });

    // The bar keeps its hover colour until the pointer moves over another of the pane's windows.
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_tree), m_list->Body()})
        w->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (m_splitter->IsHot() && !m_splitter->IsDragging())
                m_splitter->DrawNormal();
            event.Skip();
        });
    // The bar reports its moves to its owner; OnSplitterMoved turns them into new heights.
    m_splitter->SetOwner(this);
    m_splitter->SetStyle(0, 304);
    m_open = 1; // the first built-in category, or "My Resources" when there is none
    Layout();
    // The tree's root must bear the name of the category that m_open stands for. The list stays
    // empty at this point, as nothing here asks for files.
    ResetTree(m_buttons.empty() ? m_gallery.GetRootFolder() : m_gallery.BuiltinNames().front());
    // The root is the current item now, and a root can't be deleted.
    m_delete->Disable();
}

CResourceDlg::~CResourceDlg() = default;

// Gives the four fixed buttons by id and null for anything else. The built-in category buttons
// have no fixed id and are reached through CategoryButtons().
wxButton* CResourceDlg::GetButton(int id) const {
    switch (id) {
    case kMyResources: return m_myResources;
    case kAdd: return m_add;
    case kDelete: return m_delete;
    case kLoadResource: return m_load;
    default: return nullptr;
    }
}

// Collects the measured button widths and the stored heights, lets ComputeGalleryLayout work out
// each rectangle, then moves the windows there. It returns false and does nothing while the My
// Resources button doesn't exist yet.
bool CResourceDlg::Layout() {
    if (!m_myResources)
        return false;
    const wxSize client = GetClientSize();
    GalleryLayoutInput in;
    in.client = {0, 0, client.x, client.y};
    in.marginX = m_marginX;
    in.marginY = m_marginY;
    in.rowHeight = m_rowHeight;
    in.splitterHeight = m_splitterHeight;
    in.treeHeight = m_treeHeight;
    in.listHeight = m_listHeight;
    in.builtinCount = int(m_buttons.size());
    in.openIndex = m_open;
    in.addWidth = m_add->GetBestSize().x;
    in.deleteWidth = m_delete->GetBestSize().x;
    in.loadWidth = m_load->GetBestSize().x;
    const GalleryLayout out = ComputeGalleryLayout(in);
    // The ratio lives on in the heights; a pane sized to nothing keeps the last one.
    if (out.treeHeight + out.listHeight > 0) {
        m_treeHeight = out.treeHeight;
        m_listHeight = out.listHeight;
    }
    // A height below 0 is raised to 0, because wxWidgets reads -1 as "default" and not as a size.
    const auto place = [](wxWindow* w, const GalleryRect& r) { w->SetSize(r.x, r.y, r.width, std::max(r.height, 0)); };
    place(m_line, out.line);
    for (size_t j = 0; j < m_buttons.size(); ++j)
        place(m_buttons[j], out.buttons[j]);
    // The computed rows are the built-in buttons in order plus one more at the end, which belongs
    // to My Resources.
    place(m_myResources, out.buttons.back());
    place(m_tree, out.tree);
    place(m_splitter, out.splitter);
    place(m_list, out.list);
    for (wxButton* b : {m_add, m_delete, m_load})
        b->Show(out.actionButtons);
    if (out.actionButtons) {
        place(m_add, out.addButton);
        place(m_delete, out.deleteButton);
        place(m_load, out.loadButton);
    }
    // The bar may travel this far up and down from where it now stands, so the limits have to be
    // renewed with each layout.
    m_splitter->SetRange(out.splitterUp, out.splitterDown);
    Refresh();
    return true;
}

void CResourceDlg::OnSize(wxSizeEvent& event) {
    event.Skip();
    Layout();
}

// The event's number is the distance moved, positive when downwards: the tree gains what the list
// loses. With heights 120 and 240, a move of 30 gives 150 and 210. Neither falls below 0, and
// Layout then fits both to the room there is.
void CResourceDlg::OnSplitterMoved(wxCommandEvent& event) {
    if (event.GetId() != kSplitter)
        return;
    const int d = event.GetInt();
    m_treeHeight = std::max(0, m_treeHeight + d);
    m_listHeight = std::max(0, m_listHeight - d);
    Layout();
}

// Builds the tree from the index keys whose first part is the given name, ignoring case. Each
// further part becomes a child, reusing one that is already there, so "A/B/C" under the root "A"
// gives B with C below it, whether or not "A/B" came first.
void CResourceDlg::ResetTree(const std::string& name) {
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot(wxString::FromUTF8(name), 0);
    for (const auto& [path, files] : m_gallery.Index()) {
        const size_t slash = path.find('/');
        // A key without a slash is a root itself; it already has its item or belongs to another
        // category.
        if (slash == std::string::npos || !quarnel::EqualsNoCase(path.substr(0, slash), name))
            continue;
        wxTreeItemId at = root;
        size_t start = slash + 1;
        while (start <= path.size()) {
            const size_t end = path.find('/', start);
            const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            wxTreeItemId child = FindChildItem(at, part);
            if (!child.IsOk()) {
                child = m_tree->AppendItem(at, wxString::FromUTF8(part), 0);
                // Sorting after each insertion keeps the siblings in the control's text order.
                m_tree->SortChildren(at);
            }
            at = child;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    m_tree->Expand(root);
    // The former current item was deleted above, so the root takes its place.
    m_current = root;
}

// Looks at the direct children alone and ignores case. When none matches, the item returned is
// invalid, which callers test with IsOk().
wxTreeItemId CResourceDlg::FindChildItem(wxTreeItemId parent, const std::string& text) const {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = m_tree->GetFirstChild(parent, cookie); c.IsOk(); c = m_tree->GetNextChild(parent, cookie))
        if (quarnel::EqualsNoCase(m_tree->GetItemText(c).utf8_string(), text))
            return c;
    return {};
}

// Climbs from the item to the root and puts each text in front of what it has: for C below B below
// A it goes "C", "B/C", "A/B/C". An invalid item gives an empty path, which callers avoid by
// falling back to the root.
std::string CResourceDlg::GetTreePath(wxTreeItemId item) const {
    std::string path;
    for (; item.IsOk(); item = m_tree->GetItemParent(item)) {
        const std::string text = m_tree->GetItemText(item).utf8_string();
        path = path.empty() ? text : text + "/" + path;
    }
    return path;
}

// The category last made current by a click or a command. The arrow keys move the tree's selection
// without changing m_current, so this and TreeCategory can name different categories.
std::string CResourceDlg::CurrentCategory() const {
    return GetTreePath(m_current.IsOk() ? m_current : m_tree->GetRootItem());
}

// The tree's selection decides here, so it also follows the keyboard. Importing and renaming work
// on this category.
std::string CResourceDlg::TreeCategory() const {
    const wxTreeItemId selected = m_tree->GetSelection();
    return GetTreePath(selected.IsOk() ? selected : m_tree->GetRootItem());
}

// An invalid item means the tree's selection, or the root when nothing is selected. A path that
// the index doesn't know leaves the list as it was. m_current isn't changed here; callers set it
// themselves.
void CResourceDlg::ShowFolder(wxTreeItemId item) {
    if (!item.IsOk())
        item = m_tree->GetSelection();
    const std::string key = item.IsOk() ? GetTreePath(item) : GetTreePath(m_tree->GetRootItem());
    if (m_gallery.Index().count(key))
        ShowCategoryFiles(key);
}

void CResourceDlg::ShowCategoryFiles(const std::string& category) {
    // Every row at once, drawn once; the thumbnails follow as they are made.
    wxWindowUpdateLocker noRedraw(m_list);
    // Without a stage the gallery leaves the list empty. The callback is for components that have
    // no preview picture on disk yet.
    m_gallery.ShowFiles(category, *m_list, ActiveStage() != nullptr,
                        [this](ResourceFileInfo& info) { return RenderPreview(info); });
}

// Decides under which root the file lies before drawing it. The location is taken relative to the
// user's base folder: if its first part is the user's root folder the file is the user's own,
// while a built-in file elsewhere starts with ".." or gives an empty path. Only a result of 1
// counts as drawn.
bool CResourceDlg::RenderPreview(ResourceFileInfo& info) const {
    const CResourceGallery::Folders& f = m_gallery.GetFolders();
    const fs::path relative = fs::path(info.location).lexically_relative(f.userBase);
    const bool mine = !relative.empty() && relative.begin()->string() == m_gallery.GetRootFolder();
    const fs::path root = mine ? f.userBase : f.builtin;
    return RenderItemToBitmap(info, 255, root, f.preview) == 1;
}

// Switches the accordion to another category. Numbers out of range, and the category already open,
// are ignored. m_open has to be set before Layout, which reads it, and the tree must be rebuilt
// before ShowFolder, which takes its path from there.
void CResourceDlg::OpenCategory(int k) {
    const int n = int(m_buttons.size());
    if (k == m_open || k < 1 || k > n + 1)
        return;
    m_open = k;
    Layout();
    ResetTree(k == n + 1 ? m_gallery.GetRootFolder() : m_gallery.BuiltinNames()[size_t(k - 1)]);
    ShowFolder(wxTreeItemId());
    // The root is current after a switch, so for My Resources Delete is switched off just below;
    // for a built-in category Layout has hidden the button already.
    m_current = m_tree->GetRootItem();
    if (k == n + 1)
        m_delete->Disable();
}

// Delete is offered for an item that is neither the root nor named like a built-in category. The
// item's own text is compared, at whatever depth it lies. A hidden button is left alone.
void CResourceDlg::UpdateDeleteButton(wxTreeItemId item) {
    if (!m_delete->IsShown())
        return;
    m_delete->Enable(item.IsOk() && item != m_tree->GetRootItem() &&
                     !m_gallery.IsBuiltinName(m_tree->GetItemText(item).utf8_string()));
}

// Shows the files of a pressed item and makes it current. Pressing the current item again does
// nothing, which spares refilling the list.
void CResourceDlg::PressTreeItem(wxTreeItemId item) {
    if (!item.IsOk() || item == m_current)
        return;
    ShowFolder(item);
    m_current = item;
    UpdateDeleteButton(item);
    m_tree->SelectItem(item);
}

// Any value but 0 enables the pane. Delete ends up disabled either way, and the result is always
// 1.
int CResourceDlg::EnableControls(int enable) {
    const bool on = enable != 0;
    for (wxWindow* w : {static_cast<wxWindow*>(m_myResources), static_cast<wxWindow*>(m_add),
                        static_cast<wxWindow*>(m_load), static_cast<wxWindow*>(m_tree),
                        static_cast<wxWindow*>(m_splitter), static_cast<wxWindow*>(m_list)})
        w->Enable(on);
    for (wxButton* b : m_buttons)
        b->Enable(on);
    // Delete waits for a user category to be chosen.
    m_delete->Disable();
    return 1;
}

void CResourceDlg::AddCategory() {
    if (m_open != int(m_buttons.size()) + 1)
        return;
    CAddNewCategory dialog(this, m_gallery.GetFolders().userBase / m_gallery.GetRootFolder());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The gallery takes the name only if its folder already exists below the user's root; it makes
    // no folder and answers with an empty string otherwise.
    const std::string category = m_gallery.AddCategory(dialog.GetCategoryName());
    if (category.empty())
        return;
    // The new category goes directly below the root, whatever item was selected.
    const wxTreeItemId item =
        m_tree->AppendItem(m_tree->GetRootItem(), wxString::FromUTF8(dialog.GetCategoryName()), 0);
    m_tree->EnsureVisible(item);
    m_tree->SelectItem(item);
    m_current = item;
    // The list still holds the rows of the category shown before.
    m_list->ClearItems();
    m_delete->Enable();
}

// Asks first, then checks that the selection may be deleted. The gallery goes before the tree: the
// path is read from the tree item, and a refusal must leave that item in place.
void CResourceDlg::DeleteCategory() {
    if (quarnel::ShowMessage(GalleryStrings::kDeleteFolder, quarnel::MessageKind::Question,
                             quarnel::MessageButtons::YesNo) != quarnel::MessageAnswer::Yes)
        return;
    const wxTreeItemId item = m_tree->GetSelection();
    if (m_open != int(m_buttons.size()) + 1 || !item.IsOk() || item == m_tree->GetRootItem() ||
        m_gallery.IsBuiltinName(m_tree->GetItemText(item).utf8_string()))
        return;
    if (!m_gallery.DeleteCategory(GetTreePath(item)))
        return;
    m_tree->Delete(item);
    m_tree->SelectItem(m_tree->GetRootItem());
    // The deleted item may have been the current one, so the root replaces it before anything
    // reads m_current again.
    m_current = m_tree->GetRootItem();
    ShowFolder(m_current);
    m_delete->Disable();
}

void CResourceDlg::ImportFiles() {
    wxFileDialog dialog(this, kImportTitle, wxString(), wxString(), kImportFilter,
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& p : chosen)
        paths.push_back(p.utf8_string());
    ImportFiles(paths);
}

// Brings files into the category selected in the tree. The gallery copies them and calls back
// twice: to take out the row of a file about to be overwritten, and to make previews for
// components.
void CResourceDlg::ImportFiles(const std::vector<std::string>& paths) {
    const std::string category = TreeCategory();
    m_gallery.ImportFiles(
        category, paths,
        [this](const std::string& path) {
            if (const long row = m_list->FindPath(path); row >= 0)
                m_list->DeleteItem(row);
        },
        [this](GalleryIndex& table, const std::string& folder, int count) { RunConversion(table, folder, count); });
    // The list is refilled even when the import stopped halfway, so files copied before the stop
    // appear.
    if (m_gallery.Index().count(category))
        ShowCategoryFiles(category);
}

void CResourceDlg::RunConversion(GalleryIndex& table, const std::string& folder, int count) {
    RunPreviewConversion(table, folder, count, wxGetTopLevelParent(this));
}

// Makes the component previews anew but leaves the list alone; ShowFolder brings them into view.
void CResourceDlg::LoadResources() {
    m_gallery.LoadResources(
        [this](GalleryIndex& table, const std::string& folder, int count) { RunConversion(table, folder, count); });
}

void CResourceDlg::OnCommand(wxCommandEvent& event) {
    switch (ResourceIdOf(event)) {
    case kAddToScene: OnAddToScene(); break;
    case kDeleteFile: OnDeleteFile(); break;
    case kRenameFile: OnRenameFile(); break;
    case kExplore: OnExplore(); break;
    case kProperties: OnProperties(); break;
    default: break;
    }
}

// Puts the remembered row's file into the movie without naming a point. The kind and id that the
// import hands back aren't needed here.
void CResourceDlg::OnAddToScene() {
    if (m_selectedRow < 0)
        return;
    const std::string path = m_list->GetItemPath(m_selectedRow);
    if (path.empty()) {
        quarnel::ShowMessage(GalleryStrings::kFileNotFound, quarnel::MessageKind::Warning);
        return;
    }
    RefreshLibraryPanel();
    // The panel is looked up after the refresh, and without one nothing is imported.
    if (auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary)) {
        int kind = -1, id = -1;
        library->ImportFile(path, 1, kind, id);
    }
}

void CResourceDlg::OnDeleteFile() {
    // m_selectedRow isn't reset after a deletion. When row 4 of five was deleted it still says 4
    // while the count is 4, and this test stops a second deletion.
    if (m_selectedRow < 0 || m_selectedRow >= m_list->GetItemCount())
        return;
    // The path must be read before the row goes, as the row number means another file afterwards.
    const std::string path = m_list->GetItemPath(m_selectedRow);
    m_list->DeleteItem(m_selectedRow);
    m_gallery.DeleteFile(CurrentCategory(), path);
}

void CResourceDlg::OnRenameFile() {
    if (m_selectedRow < 0)
        return;
    const std::string path = m_list->GetItemPath(m_selectedRow);
    CRenameDlg dialog(0, GetFileNameOf(path), 0, nullptr);
    if (dialog.RunModal())
        RenameFile(dialog.GetNewName(), path);
}

// An empty answer means that the name was refused, unchanged or couldn't be applied, and the list
// stays as it is. After a success the whole list is refilled, because the files are ordered by
// path and the renamed one may belong elsewhere.
void CResourceDlg::RenameFile(const std::string& newName, const std::string& oldPath) {
    const std::string category = TreeCategory();
    if (m_gallery.RenameFile(category, newName, oldPath).empty())
        return;
    ShowCategoryFiles(category);
}

void CResourceDlg::OnExplore() {
    if (m_selectedRow >= 0)
        ShowInExplorer(m_list->GetItemPath(m_selectedRow));
}

void CResourceDlg::OnProperties() {
    if (m_selectedRow < 0)
        return;
    const std::string path = m_list->GetItemPath(m_selectedRow);
    const std::string category = CurrentCategory();
    ResourceFileInfo info;
    // For a sound whose details aren't known yet this reads the file behind a progress job; if
    // that fails, no dialog opens.
    if (!m_gallery.PropertiesRecord(category, path, RunProgressJob, info))
        return;
    const std::string oldName = info.name;
    // The dialog edits the name in the record, so the old path is put together from the location
    // and the name kept beforehand. A change of case alone, such as "a.png" to "A.png", doesn't
    // count as a rename.
    if (ShowResourceProperty(info, this) && !quarnel::EqualsNoCase(info.name, oldName))
        RenameFile(info.name, (fs::path(info.location) / oldName).string());
}

// Lists a file under one of the user's first-level categories and selects its row. My Resources is
// opened if needed and the tree rebuilt from the index, so a category added there since is found.
// If the category is missing, it stops with no current item, and CurrentCategory falls back to the
// root.
void CResourceDlg::AddFile(const std::string& path, const std::string& category) {
    if (path.empty())
        return;
    const int mine = int(m_buttons.size()) + 1;
    if (m_open != mine) {
        m_open = mine;
        Layout();
    }
    ResetTree(m_gallery.GetRootFolder());
    m_current = wxTreeItemId();
    const wxTreeItemId item = FindChildItem(m_tree->GetRootItem(), category);
    if (!item.IsOk())
        return;
    m_tree->SelectItem(item);
    m_current = item;
    m_delete->Enable(!m_gallery.IsBuiltinName(category));
    // A file that was listed already also counts as a success, so the folder is shown then too.
    // The new record is empty until the list is filled.
    if (m_gallery.AddFile(path, category))
        ShowFolder(item);
    // The row is -1 when the list doesn't hold the file, which the commands take as no row.
    m_selectedRow = m_list->FindPath(path);
    if (m_selectedRow >= 0)
        m_list->SetItemState(m_selectedRow, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// The registry calls this maker when the pane is wanted; the document it is offered isn't used.
void InstallResourceGallery() {
    SetPanelFactory(PanelDialogs::kResourceGallery,
                    [](wxWindow* parent, wxDocument*) -> wxWindow* { return new CResourceDlg(parent); });
}
