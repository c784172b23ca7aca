/*
 * Shows the current movie's scenes as a scrolling column of thumbnails and turns mouse, button and
 * menu actions into scene edits. The list widget knows only items and indexes; it reports clicks,
 * drops and tip requests through callbacks that the pane fills in. The pane hands them to
 * ScenePaneCore, which does the edit and calls back through the host methods here to reach the
 * stage and other panels. The pane then copies the core's order, names and selection into the
 * list, so an index must mean the same scene in both.
 */
#include "editor/panels/scene_pane.h"

#include "editor/library/editor_helpers.h"
#include "editor/library/rename_dlg.h"
#include "editor/panels/controls/pixel_bitmap.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/command_menu.h"
#include "editor/shell/editing_services.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/bmpbuttn.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>

namespace {

const wxColour kListColour(210, 235, 252);
constexpr int kLabelGap = 5;
constexpr int kRightMargin = 30;
// A press becomes a drag only beyond this many pixels on either axis: 4 is still a click, 5 is a
// drag.
constexpr int kDragStart = 4;

// The picture of the file on a thumbnail of tw × th in the list colour, drawn centred; null when unreadable.
wxBitmap ThumbnailBitmap(const std::string& path, int tw, int th) {
    const std::unique_ptr<quarnel::Image> image = LoadImageFile(path);
    // A file that loads but has no pixels counts as unreadable too, which also keeps zero sizes
    // away from the scaling below.
    if (!image || image->Width() <= 0 || image->Height() <= 0)
        return wxNullBitmap;
    wxImage picture(image->Width(), image->Height());
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            const quarnel::Rgba c = image->PixelRgba(x, y);
            // Only the colour is copied; the alpha value is dropped, so transparent pixels show
            // their stored colour.
            picture.SetRGB(x, y, c.r, c.g, c.b);
        }
    // A picture already of the wanted size skips the scaling and the border.
    if (image->Width() == tw && image->Height() == th)
        return wxBitmap(picture);
    const ThumbnailSize drawn = ThumbnailDrawnSize(image->Width(), image->Height(), tw, th);
    picture.Rescale(drawn.width, drawn.height, wxIMAGE_QUALITY_BILINEAR);
    wxImage thumbnail(tw, th);
    thumbnail.SetRGB(wxRect(0, 0, tw, th), kListColour.Red(), kListColour.Green(), kListColour.Blue());
    // The rest of the thumbnail keeps the list colour as a border. A 400 × 100 picture on a 120 ×
    // 120 thumbnail is drawn 120 × 30 and pasted at (0, 45).
    thumbnail.Paste(picture, (tw - drawn.width) / 2, (th - drawn.height) / 2);
    return wxBitmap(thumbnail);
}

// The Add (a plus) and Delete (a cross) buttons' pictures.
wxBitmap ButtonPicture(bool add) {
    return DrawnBitmap(16, 16, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), [add](wxDC& dc) {
        dc.SetPen(wxPen(add ? wxColour(30, 120, 40) : wxColour(180, 30, 30), 2));
        if (add) {
            dc.DrawLine(8, 3, 8, 13);
            dc.DrawLine(3, 8, 13, 8);
        } else {
            dc.DrawLine(4, 4, 12, 12);
            dc.DrawLine(12, 4, 4, 12);
        }
    });
}

} // namespace

// ---- CListCtrlEx ----

CListCtrlEx::CListCtrlEx(wxWindow* parent, wxWindowID id, int thumbnailWidth, int thumbnailHeight)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_SIMPLE),
      m_thumbWidth(thumbnailWidth > 0 ? thumbnailWidth : 120),
      m_thumbHeight(thumbnailHeight > 0 ? thumbnailHeight : 120) {
    // OnPaint uses wxAutoBufferedPaintDC, which requires this background style; OnPaint therefore
    // has to clear the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(kListColour);
    // Scrolling is vertical only, in steps of 10 pixels. EnsureVisible has to convert its pixel
    // positions to these steps.
    SetScrollRate(0, 10);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    Bind(wxEVT_PAINT, &CListCtrlEx::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CListCtrlEx::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CListCtrlEx::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CListCtrlEx::OnDoubleClick, this);
    Bind(wxEVT_MOTION, &CListCtrlEx::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CListCtrlEx::OnCaptureLost, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Items are centred on the client width, so a resize moves all of them and a partial
        // repaint would not do.
        Refresh();
        event.Skip();
    });
}

// Bitmaps already in the list keep their old size. Set the size first and then load the items
// again, as RefreshList does.
void CListCtrlEx::SetThumbnailSize(int width, int height) {
    m_thumbWidth = std::max(1, width);
    m_thumbHeight = std::max(1, height);
}

void CListCtrlEx::SetCurrentItem(int index) {
    m_current = index;
    Refresh();
}

int CListCtrlEx::AddImageItem(const std::string& path, int data) {
    Freeze();
    const int index = InsertImageItem(path, -1, data);
    Thaw();
    return index;
}

int CListCtrlEx::InsertImageItem(const std::string& path, int index, int data) {
    wxBitmap bitmap = ThumbnailBitmap(path, m_thumbWidth, m_thumbHeight);
    // Nothing is inserted for an unreadable file. The -1 lets RefreshList tell the core to leave
    // the scene out as well, which keeps both lists in step.
    if (!bitmap.IsOk())
        return -1;
    // Any index out of range means the end; AddImageItem relies on this by passing -1.
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    const std::string name = std::filesystem::path(path).filename().string();
    m_items.insert(m_items.begin() + index, Item{name, path, bitmap, data});
    UpdateVirtualSize();
    Refresh();
    return index;
}

void CListCtrlEx::SetItemText(int index, const std::string& text) {
    if (index >= 0 && index < GetItemCount()) {
        m_items[static_cast<size_t>(index)].text = text;
        Refresh();
    }
}

std::string CListCtrlEx::GetItemText(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].text : std::string();
}

int CListCtrlEx::GetItemData(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].data : 0;
}

// The reference points into the item vector, so it holds only until items are added, removed or
// rearranged. A bad index gives the global wxNullBitmap.
const wxBitmap& CListCtrlEx::GetItemBitmap(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].bitmap : wxNullBitmap;
}

void CListCtrlEx::DeleteAllItems() {
    m_items.clear();
    m_current = 0;
    // Forgetting the hovered item makes the next mouse move over an item ask for its tip again,
    // even at the same index.
    m_tipItem = -1;
    UpdateVirtualSize();
    Refresh();
}

// Builds the new order by copying the items found, so bitmaps are reused and no file is read
// again. Items with data 7, 8, 9 and the order {9, 7} leave 9, 7. The selection index is not
// adjusted; ShowCoreItems sets it afterwards.
void CListCtrlEx::ArrangeBy(const std::vector<int>& data) {
    std::vector<Item> arranged;
    for (int d : data) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [d](const Item& i) { return i.data == d; });
        if (it != m_items.end())
            arranged.push_back(*it);
    }
    m_items = std::move(arranged);
    UpdateVirtualSize();
    Refresh();
}

// In a client width of 200 with 120 × 120 thumbnails, x is 85 - 60 - 1 = 24. Each item is 120 + 18
// = 138 high and the next starts 138 + 21 = 159 lower, so item 1 has y = 161.
wxRect CListCtrlEx::GetItemRect(int index) const {
    const int width = GetClientSize().x;
    int x = (width - kRightMargin) / 2 - m_thumbWidth / 2 - 1;
    // In a pane too narrow for centring the thumbnail starts at the left edge, so its right side
    // is cut off rather than its left.
    if (x < 1)
        x = 0;
    const int height = m_thumbHeight + kLabelHeight;
    return {x, 2 + index * (height + kItemGap), m_thumbWidth, height};
}

int CListCtrlEx::HitTest(const wxPoint& windowPoint) const {
    // Mouse positions are relative to the window, item rectangles to the whole scrolled column, so
    // the point is converted before comparing. The gaps between items hit nothing.
    const wxPoint p = CalcUnscrolledPosition(windowPoint);
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).Contains(p))
            return i;
    return -1;
}

void CListCtrlEx::EnsureVisible(int index) {
    if (index < 0 || index >= GetItemCount())
        return;
    int ppuX = 0, ppuY = 0;
    GetScrollPixelsPerUnit(&ppuX, &ppuY);
    const wxRect r = GetItemRect(index);
    const wxPoint top = CalcUnscrolledPosition(wxPoint(0, 0));
    const int visible = GetClientSize().y;
    // Scrolls only when the item is partly or wholly out of view, and then brings it near the top.
    // Item 1 at y = 161 gives 159 / 10 = 15 steps, or 150 pixels, which puts it 11 pixels below
    // the upper edge.
    if (ppuY > 0 && (r.y < top.y || r.GetBottom() > top.y + visible))
        Scroll(-1, std::max(0, r.y - 2) / ppuY);
}

// Has to follow every change in the number or order of items, or the scroll range no longer
// matches the column. The last item's lower edge plus one gap is the height; an empty list has
// none.
void CListCtrlEx::UpdateVirtualSize() {
    const int count = GetItemCount();
    SetVirtualSize(-1, count ? GetItemRect(count - 1).GetBottom() + kItemGap : 0);
}

void CListCtrlEx::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Shifts the drawing origin by the scroll position, so the rectangles from GetItemRect can be
    // used unchanged below.
    DoPrepareDC(dc);
    dc.SetBackground(wxBrush(kListColour));
    dc.Clear();
    dc.SetFont(GetFont());
    for (int i = 0; i < GetItemCount(); ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        const wxRect r = GetItemRect(i);
        const bool selected = i == m_current;
        dc.DrawBitmap(item.bitmap, r.x, r.y);
        // The frame lies one pixel outside the thumbnail and is drawn with a transparent brush,
        // which would otherwise paint over the picture.
        const wxRect frame(r.x - 1, r.y - 1, m_thumbWidth + 2, m_thumbHeight + 2);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : wxColour(150, 170, 190),
                        selected ? 2 : 1));
        dc.DrawRectangle(frame);
        const wxString text = wxString::FromUTF8(item.text);
        const wxSize extent = dc.GetTextExtent(text);
        // The band is the text width plus 2 pixels at each side, centred under the thumbnail. For
        // x = 24, width 120 and a text 40 wide it starts at 62 and is 44 wide, with the text at
        // 64.
        const wxRect band(r.x + (r.width - extent.x) / 2 - 2, r.y + m_thumbHeight + 2, extent.x + 4, extent.y);
        if (selected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(band);
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        } else {
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        }
        dc.DrawText(text, band.x + 2, band.y);
    }
}

void CListCtrlEx::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    // Only remembers where the press happened; OnMotion decides whether it becomes a drag and
    // OnLeftUp whether it was a click. A press between items stores -1, from which no drag can
    // start.
    m_pressItem = HitTest(event.GetPosition());
    m_pressPoint = event.GetPosition();
    event.Skip();
}

void CListCtrlEx::OnMotion(wxMouseEvent& event) {
    const int hit = HitTest(event.GetPosition());
    if (m_dragging) {
        const bool over = GetClientRect().Contains(event.GetPosition());
        SetCursor(over ? wxCursor(wxCURSOR_HAND) : wxCursor(wxCURSOR_NO_ENTRY));
        // Leaving the list clears the drag item; OnLeftUp then falls back to the pressed item, so
        // coming back and releasing still works.
        if (!over)
            m_dragItem = -1;
        return;
    }
    if (event.LeftIsDown() && m_pressItem >= 0) {
        const wxPoint d = event.GetPosition() - m_pressPoint;
        if (std::abs(d.x) > kDragStart || std::abs(d.y) > kDragStart) {
            m_dragging = true;
            m_dragItem = m_pressItem;
            m_dragged = {m_pressItem};
            SetCursor(wxCursor(wxCURSOR_HAND));
            // With the mouse captured, moves and the release reach the list even when the pointer
            // is outside it. The capture has to be given back in OnLeftUp.
            CaptureMouse();
        }
        return;
    }
    // The tip is asked for only when the pointer reaches another item, not on each mouse move. An
    // empty tip removes the old one.
    if (hit != m_tipItem) {
        m_tipItem = hit;
        const std::string tip = hit >= 0 && tipOf ? tipOf(hit) : std::string();
        if (tip.empty())
            UnsetToolTip();
        else
            SetToolTip(wxString::FromUTF8(tip));
    }
}

void CListCtrlEx::OnLeftUp(wxMouseEvent& event) {
    const int hit = HitTest(event.GetPosition());
    if (m_dragging) {
        // The drag state is cleared before onDrop runs, because the owner rearranges the list from
        // that callback.
        m_dragging = false;
        // wxWidgets does not allow releasing a capture that the window does not hold, hence the
        // check.
        if (HasCapture())
            ReleaseMouse();
        SetCursor(wxNullCursor);
        const int dragItem = m_dragItem < 0 ? m_pressItem : m_dragItem;
        m_pressItem = -1;
        if (hit >= 0 && onDrop)
            onDrop(m_dragged, dragItem, hit);
        return;
    }
    m_pressItem = -1;
    // A click is reported on release, so a press that turned into a drag never selects a scene.
    if (hit >= 0 && onClick)
        onClick(hit);
    Refresh();
}

void CListCtrlEx::OnDoubleClick(wxMouseEvent& event) {
    const int hit = HitTest(event.GetPosition());
    if (hit >= 0 && onDoubleClick)
        onDoubleClick(hit);
}

// Another window can take the mouse away in mid-drag. wxWidgets requires a window that captures
// the mouse to handle this event; the drag is dropped without calling onDrop, and the capture is
// already gone.
void CListCtrlEx::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_dragging = false;
    m_pressItem = -1;
    SetCursor(wxNullCursor);
}

// ---- CScene ----

CScene::CScene(wxWindow* parent) : CResizePane(parent, PanelDialogs::kScene) {
    m_label = new wxStaticText(this, kLabel, "&Scene:");
    m_add = new wxBitmapButton(this, kAddButton, ButtonPicture(true), wxDefaultPosition, wxSize(26, 24), wxBORDER_NONE);
    m_delete =
        new wxBitmapButton(this, kDeleteButton, ButtonPicture(false), wxDefaultPosition, wxSize(26, 24), wxBORDER_NONE);
    m_add->SetToolTip(wxString::FromUTF8(std::string(PanelStrings::Text(PanelStrings::kAddSceneTip))));
    m_delete->SetToolTip(wxString::FromUTF8(std::string(PanelStrings::Text(PanelStrings::kDeleteSceneTip))));
    // Stays off until UpdateButtons has asked the core whether a scene can be removed.
    m_delete->Disable();
    m_list = new CListCtrlEx(this, kList);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_label, 0, wxALIGN_BOTTOM | wxLEFT, 4);
    top->AddStretchSpacer();
    top->Add(m_add, 0, wxRIGHT, 2);
    top->Add(m_delete, 0, wxRIGHT, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxTOP, 2);
    column->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
    // Adds a spacer 5 pixels high between the row of buttons and the list.
    column->Insert(1, 0, kLabelGap);
    SetSizer(column);

    m_list->onClick = [this](int index) {
        m_core.Click(index);
        // The selection is read back from the core rather than set to the clicked index, so the
        // list shows what the core settled on.
        m_list->SetCurrentItem(m_core.CurrentItem());
    };
    m_list->onDoubleClick = [this](int index) {
        // Rename works on the core's current item, so the item under the pointer has to become
        // current first.
        m_core.SetCurrentItem(index);
        OnRenameScene();
    };
    m_list->onDrop = [this](const std::vector<int>& dragged, int dragItem, int target) {
        // The list does not move items on its own; a drop the core refuses leaves it as it was.
        if (m_core.Drop(dragged, dragItem, target))
            ShowCoreItems();
    };
    m_list->tipOf = [this](int index) { return GetSceneTip(m_list->GetItemText(index)); };

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddScene(); }, kAddButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveScene(); }, kDeleteButton);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAddScene(); }, CommandIds::Cmd(kMenuInsert));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRemoveScene(); }, CommandIds::Cmd(kMenuRemove));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDuplicateScene(); }, CommandIds::Cmd(kMenuDuplicate));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRenameScene(); }, CommandIds::Cmd(kMenuRename));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_core.CanRemove()); }, CommandIds::Cmd(kMenuRemove));
    m_list->Bind(wxEVT_CONTEXT_MENU, &CScene::OnContextMenu, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Waits until the resize has been handled, since the thumbnail size is computed from the
        // pane's new width and the list's position. Without a stage the list is left alone.
        CallAfter([this] {
            if (Stage())
                RefreshList();
        });
    });
}

// Null when there is no active stage or it is not a CDrawView. It is looked up on each call and
// never kept, and the host methods below do nothing in that case.
CDrawView* CScene::Stage() {
    return dynamic_cast<CDrawView*>(GetActiveViews().stage);
}

bool CScene::HasStage() const {
    return Stage() != nullptr;
}

SceneThumbnailMap CScene::GetThumbnailMap() const {
    CDrawView* stage = Stage();
    return stage ? stage->GetThumbnailMap() : SceneThumbnailMap{};
}

void CScene::RenameSceneThumbnail(int32_t sceneId, const std::string& name) {
    if (CDrawView* stage = Stage())
        stage->RenameSceneThumbnail(sceneId, name);
}

void CScene::CopySceneThumbnail(int32_t sourceId, int32_t newId, const std::string& name) {
    if (CDrawView* stage = Stage())
        stage->CopySceneThumbnail(sourceId, newId, name);
}

void CScene::DeleteSceneThumbnail(int32_t sceneId) {
    if (CDrawView* stage = Stage())
        stage->DeleteSceneThumbnail(sceneId);
}

void CScene::BeginEditOperation(int kind) {
    if (CDrawView* stage = Stage())
        stage->BeginEditOperation(kind);
}

void CScene::EndEditOperation() {
    if (CDrawView* stage = Stage())
        stage->EndEditOperation();
}

bool CScene::AskSceneName(const std::string& oldName, std::string& newName) {
    if (s_renameAnswer)
        return s_renameAnswer(oldName, newName);
    CRenameDlg dialog(3, oldName, 0, this);
    dialog.SetMovie(GetCurrentMovie());
    // On cancel newName is left untouched and the core makes no change.
    if (!dialog.RunModal())
        return false;
    newName = dialog.GetNewName();
    return true;
}

void CScene::ShowSceneName() {
    if (auto* page = CMainFrame::PanelOf<IScenePropertiesPanel>(PanelDialogs::kSceneProperties))
        page->ShowSceneName();
}

void CScene::SyncTimelineToSelection() {
    GetEditingServices().SyncTimelineToSelection();
}

// Sets the thumbnail size even when it returns false for a movie without thumbnails. With a client
// width of 250 and the list at 3, the column is 210, and a 550 × 400 stage gets thumbnails of 209
// × 152.
bool CScene::LayoutList() {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    const int column = std::max(1, SceneColumnWidth(GetClientSize().x, m_list->GetPosition().x));
    const ThumbnailSize size = SceneThumbnailSize(movie->m_stageWidth, movie->m_stageHeight, column);
    m_list->SetThumbnailSize(size.width, size.height);
    const SceneThumbnailMap map = GetThumbnailMap();
    return map.count(movie->m_registryNumber) != 0;
}

void CScene::RefreshList() {
    // LayoutList has to run before items are added, because each picture is scaled to the current
    // thumbnail size as it is loaded.
    if (!Stage() || !LayoutList()) {
        // No stage, movie or thumbnails of it: nothing to show (never another movie's scenes).
        m_core.Clear();
        m_list->DeleteAllItems();
        m_list->Hide();
        UpdateButtons();
        return;
    }
    m_list->DeleteAllItems();
    const bool shown = m_core.Refresh([this](const SceneItem& item) {
        // The scene id goes in as the item's data, by which ShowCoreItems later puts the list in
        // order. The text starts as the file name and is replaced by the scene name.
        const int index = m_list->AddImageItem(item.path, item.sceneId);
        if (index >= 0)
            m_list->SetItemText(index, item.name);
        // False makes the core skip a scene whose picture could not be loaded, so the indexes of
        // both lists stay equal.
        return index >= 0;
    });
    m_list->Show(shown);
    m_list->SetCurrentItem(m_core.CurrentItem());
    m_list->EnsureVisible(m_core.CurrentItem());
    UpdateButtons();
    Layout();
    Refresh();
}

// Used after a drop, removal or rename: no item is new, so the loaded bitmaps are reordered
// instead of read again. Names are set by position, which is right only once ArrangeBy has given
// the list the core's order.
void CScene::ShowCoreItems() {
    std::vector<int> ids;
    for (const SceneItem& item : m_core.Items())
        ids.push_back(item.sceneId);
    m_list->ArrangeBy(ids);
    for (size_t k = 0; k < m_core.Items().size(); ++k)
        m_list->SetItemText(static_cast<int>(k), m_core.Items()[k].name);
    m_list->SetCurrentItem(m_core.CurrentItem());
    m_list->EnsureVisible(m_core.CurrentItem());
}

void CScene::UpdateButtons() {
    // Both conditions count, so a disabled pane keeps Delete off however many scenes there are.
    m_delete->Enable(m_enabled && m_core.CanRemove());
}

void CScene::OnAddScene() {
    // No list item is added here or on duplicating; the pane adds items only in RefreshList, from
    // the thumbnail records.
    m_core.Add();
    UpdateButtons();
    Refresh();
}

void CScene::OnRemoveScene() {
    if (!m_core.Remove())
        return;
    ShowCoreItems();
    UpdateButtons();
    Refresh();
}

void CScene::OnDuplicateScene() {
    if (!m_core.Duplicate().empty())
        UpdateButtons();
}

void CScene::OnRenameScene() {
    if (m_core.Rename())
        ShowCoreItems();
}

void CScene::ClearSceneList() {
    m_core.Clear();
    m_list->DeleteAllItems();
    UpdateButtons();
}

int CScene::EnableControls(int enable) {
    m_enabled = enable != 0;
    m_list->Enable(m_enabled);
    m_add->Enable(m_enabled);
    UpdateButtons();
    return 1;
}

void CScene::OnContextMenu(wxContextMenuEvent& event) {
    wxMenu menu;
    AppendCommand(menu, kMenuInsert, "&Insert Scene");
    AppendCommand(menu, kMenuRemove, "&Remove Scene")->Enable(m_core.CanRemove());
    AppendCommand(menu, kMenuDuplicate, "&Duplicate Scene");
    menu.AppendSeparator();
    AppendCommand(menu, kMenuRename, "Re&name Scene...");
    wxPoint at = event.GetPosition();
    // A menu opened from the keyboard has no position and appears near the pane's corner.
    // Otherwise the event gives screen coordinates, while PopupMenu expects those of the pane.
    at = at == wxDefaultPosition ? wxPoint(4, 4) : ScreenToClient(at);
    PopupMenu(&menu, at);
}
