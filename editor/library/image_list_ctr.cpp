/*
 * Fills an icon list with thumbnails and lets its rows be dragged onto the stage. A picture found
 * in the cache gets its cell at once; otherwise AddPictureItem inserts a white cell, notes it in
 * m_waiting and gives the loader a job, whose result returns through CallAfter to OnThumbnail in
 * the list's own thread. m_round tells results for the present rows from those asked for before
 * ClearItems. A drag runs from OnBeginDrag through OnMotion to FinishDrag while the body window
 * holds the mouse. Each row owns a heap string with its path, released by FreeItemData.
 */
#include "editor/library/image_list_ctr.h"

#include "editor/library/editor_helpers.h"
#include "platform/image.h"
#include "platform/text.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/image.h>

#include <filesystem>

namespace {

// An opaque cell as the image list takes it.
wxBitmap CellBitmap(const quarnel::Image& cell) {
    // wxImage stores three bytes a pixel in the order red, green, blue, so the top byte of each
    // cell pixel is dropped and the cell must already be opaque.
    wxImage image(cell.Width(), cell.Height(), false);
    unsigned char* rgb = image.GetData();
    for (uint32_t px : cell.Pixels()) {
        *rgb++ = uint8_t(px >> 16);
        *rgb++ = uint8_t(px >> 8);
        *rgb++ = uint8_t(px);
    }
    return wxBitmap(image);
}

} // namespace

CImageListCtr::CImageListCtr(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE),
      m_tipTimer(this) {
    // SetImageList leaves the ownership with the caller: m_images is a member, and the destructor
    // takes it off the list before it goes.
    SetImageList(&m_images, wxIMAGE_LIST_NORMAL);
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_LIST_BEGIN_DRAG, &CImageListCtr::OnBeginDrag, this);
    Bind(wxEVT_LIST_DELETE_ITEM, &CImageListCtr::OnDeleteItem, this);
    // The mouse reaches the list's body window, not the list itself.
    Body()->Bind(wxEVT_MOTION, &CImageListCtr::OnMotion, this);
    Body()->Bind(wxEVT_LEFT_UP, &CImageListCtr::OnLeftUp, this);
    Body()->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CImageListCtr::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &CImageListCtr::OnTipTimer, this);
}

wxWindow* CImageListCtr::Body() const {
    // An icon view has no header: its one child is the body.
    const wxWindowList& children = GetChildren();
    // Without a child the list stands in for its own body, so callers never get null.
    return children.empty() ? const_cast<CImageListCtr*>(this) : children.front();
}

CImageListCtr::~CImageListCtr() {
    // The workers end first: none delivers to a list that is going.
    m_loader.reset();
    HideDragImage();
    // The list control knows nothing of the strings behind the item data, so they are freed row by
    // row while the rows still exist.
    for (long row = 0; row < GetItemCount(); ++row)
        FreeItemData(row);
    SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
}

// Setting the data to 0 after the delete lets this run twice for one row: the second time it
// deletes a null pointer, and GetItemPath gives an empty string.
void CImageListCtr::FreeItemData(long row) {
    delete reinterpret_cast<std::string*>(GetItemData(row));
    SetItemPtrData(row, 0);
}

void CImageListCtr::OnDeleteItem(wxListEvent& event) {
    FreeItemData(event.GetIndex());
    event.Skip();
}

void CImageListCtr::ClearItems() {
    // Thumbnails still to come for the rows going are not wanted any more.
    if (m_loader)
        m_round = m_loader->Restart();
    // Results already posted to this thread find neither their round nor their id any more, so
    // OnThumbnail drops them.
    m_waiting.clear();
    ShowWaiting(false);
    for (long row = 0; row < GetItemCount(); ++row)
        FreeItemData(row);
    wxListCtrl::DeleteAllItems();
    // The images go after the rows, since rows refer to them by index.
    m_images.RemoveAll();
}

// The loader and its threads start with the first picture asked for; a list of sounds alone never
// needs them.
GalleryThumbnailLoader& CImageListCtr::Loader() {
    if (!m_loader) {
        m_loader = std::make_unique<GalleryThumbnailLoader>(
            GalleryThumbnailCache(GalleryThumbnailCache::DefaultFolder()), kThumbWidth, kThumbHeight,
            [this](uint64_t round, size_t id, std::optional<GalleryThumbnail> thumbnail) {
                // From a worker: the list takes it in its own thread.
                CallAfter([this, round, id, thumbnail = std::move(thumbnail)]() mutable {
                    OnThumbnail(round, id, std::move(thumbnail));
                });
            });
        // The loader counts its rounds from 1 while m_round starts at 0, so without this the first
        // results would all be taken for old ones.
        m_round = m_loader->Round();
    }
    return *m_loader;
}

void CImageListCtr::OnThumbnail(uint64_t round, size_t id, std::optional<GalleryThumbnail> thumbnail) {
    // A result can have been waiting in the event queue when ClearItems began a new round.
    if (round != m_round)
        return;
    const auto it = m_waiting.find(id);
    if (it == m_waiting.end())
        return;
    const Waiting waiting = it->second;
    m_waiting.erase(it);
    // The row is looked up again by its path because rows removed meanwhile shift the indices of
    // those after them. The image index needs no such care: single images are never taken out of
    // m_images.
    const long row = FindPath(waiting.rowPath);
    if (row >= 0) {
        if (thumbnail) {
            m_images.Replace(waiting.image, CellBitmap(thumbnail->cell));
            RefreshItem(row);
            if (pictureMeasured)
                pictureMeasured(waiting.rowPath, thumbnail->width, thumbnail->height);
        } else {
            // Deleting the row raises the event that OnDeleteItem handles, which frees its path.
            // Its white cell stays in m_images so that the indices of the other rows keep their
            // meaning.
            DeleteItem(row);
        }
    }
    if (m_waiting.empty())
        ShowWaiting(false);
}

void CImageListCtr::ShowWaiting(bool waiting) {
    Body()->SetCursor(waiting ? wxCursor(wxCURSOR_ARROWWAIT) : wxNullCursor);
}

// The record gets the picture's own size, not the cell's. Without a picture nothing is inserted
// and the row count comes back, which is no valid row.
int CImageListCtr::AddImageItem(ResourceFileInfo& info, const wxImage& picture, const std::string& path) {
    if (!picture.IsOk())
        return GetItemCount();
    const int w = picture.GetWidth(), h = picture.GetHeight();
    info.width = w;
    info.height = h;
    wxBitmap cell;
    if (w == kThumbWidth && h == kThumbHeight) {
        cell = wxBitmap(picture);
    } else {
        const GalleryThumbPlacement p = PlaceGalleryThumbnail(w, h, kThumbWidth, kThumbHeight);
        cell = wxBitmap(kThumbWidth, kThumbHeight, 24);
        wxMemoryDC dc(cell);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // A very long, thin picture may have a side that shrinks to nothing; Scale needs at least
        // 1 pixel each way.
        const wxImage drawn = (p.width == w && p.height == h) ? picture
                                                               : picture.Scale(std::max(p.width, 1), std::max(p.height, 1),
                                                                               wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(drawn), p.x, p.y, true);
    }
    const int image = m_images.Add(cell);
    const long row = InsertItem(GetItemCount(), wxString::FromUTF8(info.name), image);
    // The row takes ownership of this string; FreeItemData is its only delete.
    SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(new std::string(path)));
    return int(row);
}

bool CImageListCtr::AddPictureItem(ResourceFileInfo& info, const std::string& path) {
    // The picture the cell shows (a component's preview) and the file the row stands for.
    std::string file = info.kind == 0 ? info.previewPath : path;
    if (file.empty())
        file = (std::filesystem::path(info.location) / info.name).string();
    // For kind 0 the two paths differ: with previewPath "/p/a.png", location "/lib" and name "a",
    // the thumbnail is made from "/p/a.png" but the row stands for "/lib/a", which is what a drop
    // or a tip gets.
    const std::string rowPath =
        info.kind == 0 || path.empty() ? (std::filesystem::path(info.location) / info.name).string() : path;
    GalleryThumbnailLoader& loader = Loader();
    // A kept thumbnail also brings the picture's size, so the record is complete at once.
    // Otherwise the size comes later through pictureMeasured.
    if (std::optional<GalleryThumbnail> kept = loader.Cache().Find(file, kThumbWidth, kThumbHeight)) {
        info.width = kept->width;
        info.height = kept->height;
        const int image = m_images.Add(CellBitmap(kept->cell));
        const long row = InsertItem(GetItemCount(), wxString::FromUTF8(info.name), image);
        SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(new std::string(rowPath)));
        return true;
    }
    // The white cell reserves an image index now, which OnThumbnail later fills with Replace
    // without touching the row's order.
    const int image = m_images.Add(CellBitmap(quarnel::Image(kThumbWidth, kThumbHeight, 0xFFFFFFFFu)));
    const long row = InsertItem(GetItemCount(), wxString::FromUTF8(info.name), image);
    SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(new std::string(rowPath)));
    const size_t id = m_nextId++;
    // m_waiting is used only in the list's own thread, here and in OnThumbnail, so it needs no
    // lock. The wait cursor stays until it is empty.
    m_waiting[id] = {rowPath, image};
    ShowWaiting(true);
    loader.Add(id, file);
    return true;
}

bool CImageListCtr::AddSoundItem(const ResourceFileInfo& info, const std::string& extension) {
    // The extension is compared without a dot and in any case; whatever is not "mp3" gets the
    // second icon.
    const wxBitmap& icon = soundIcons[quarnel::EqualsNoCase(extension, "mp3") ? 0 : 1];
    if (!icon.IsOk())
        return false;
    // AddImageItem writes the picture's size into its record, which here would be the icon's, so
    // it works on a copy.
    ResourceFileInfo copy = info;
    const int before = GetItemCount();
    AddImageItem(copy, icon.ConvertToImage(), (std::filesystem::path(info.location) / info.name).string());
    // The returned index cannot tell success, as a failure gives the row count; only a grown list
    // proves that a row was added.
    return GetItemCount() > before;
}

std::string CImageListCtr::GetItemPath(long row) const {
    if (row < 0 || row >= GetItemCount())
        return {};
    const auto* path = reinterpret_cast<const std::string*>(GetItemData(row));
    return path ? *path : std::string();
}

long CImageListCtr::FindPath(const std::string& path) const {
    for (long row = 0; row < GetItemCount(); ++row)
        if (quarnel::EqualsNoCase(GetItemPath(row), path))
            return row;
    return -1;
}

void CImageListCtr::OnBeginDrag(wxListEvent& event) {
    if (event.GetIndex() == -1)
        return;
    // The stage's rectangle is asked for once and holds for the whole drag.
    m_dropRect = stageDropRect ? stageDropRect() : wxRect();
    m_dragging = true;
    ShowDragImage(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0
                      ? GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)
                      : event.GetIndex());
    // With the mouse captured, motion and the button's release still reach the body when the
    // pointer is over the stage.
    if (!Body()->HasCapture())
        Body()->CaptureMouse();
}

void CImageListCtr::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (m_dragging) {
        // The drop rectangle is in screen coordinates, while HitTest below takes the position
        // within the body.
        const wxPoint screen = Body()->ClientToScreen(event.GetPosition());
        if (m_dragImage)
            m_dragImage->Move(screen);
        int flags = 0;
        const long row = HitTest(event.GetPosition(), flags);
        // The highlight is taken from the old row before the new one gets it; the range check
        // covers rows removed during the drag.
        if (m_dropTarget != row && m_dropTarget >= 0 && m_dropTarget < GetItemCount())
            SetItemState(m_dropTarget, 0, wxLIST_STATE_DROPHILITED);
        m_dropTarget = row;
        if (row >= 0)
            SetItemState(row, wxLIST_STATE_DROPHILITED, wxLIST_STATE_DROPHILITED);
        // This chooses the cursor only. FinishDrag decides on the drop by itself and is stricter
        // about the edges.
        const bool allowed = m_dropRect.Contains(screen) || GetScreenRect().Contains(screen);
        SetCursor(allowed ? wxCursor(wxCURSOR_HAND) : wxCursor(wxCURSOR_NO_ENTRY));
        return;
    }
    // GTK asks for no tips of its own: a short rest over a row shows its record.
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    // Movement within one row leaves the timer alone; entering another row starts the 400 ms
    // again.
    if (row != m_tipRow) {
        m_tipRow = row;
        Body()->UnsetToolTip();
        if (row >= 0)
            m_tipTimer.StartOnce(400);
    }
}

void CImageListCtr::OnTipTimer(wxTimerEvent&) {
    // The pointer may have left the rows, or the list been emptied, since the timer started.
    if (m_tipRow < 0 || m_tipRow >= GetItemCount() || !tipRecord)
        return;
    Body()->SetToolTip(wxString::FromUTF8(FormatInfoTip(tipRecord(GetItemPath(m_tipRow)))));
}

void CImageListCtr::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (m_dragging)
        FinishDrag(Body()->ClientToScreen(event.GetPosition()));
}

// The capture is already gone here, so the drag ends without ReleaseMouse and nothing is dropped.
void CImageListCtr::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_dragging = false;
    HideDragImage();
}

void CImageListCtr::ShowDragImage(long row) {
    HideDragImage();
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    if (!GetItem(item) || item.GetImage() < 0 || item.GetImage() >= m_images.GetImageCount())
        return;
    // The thumbnail on pure green, which is cut away.
    m_dragBitmap = wxBitmap(kThumbWidth + 8, kThumbHeight, 24);
    {
        // The block ends the DC's hold on the bitmap before the region and the paint handler use
        // it.
        wxMemoryDC dc(m_dragBitmap);
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        dc.DrawBitmap(m_images.GetBitmap(item.GetImage()), 0, 0, false);
    }
    m_dragImage = new wxPopupWindow(this, wxBORDER_NONE | wxFRAME_SHAPED);
    m_dragImage->SetSize(m_dragBitmap.GetSize());
    m_dragImage->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_dragImage);
        dc.DrawBitmap(m_dragBitmap, 0, 0);
    });
    // Every pure green pixel falls outside the shape: the 8 spare columns at the right, and any
    // such pixel in the thumbnail itself.
    m_dragImage->SetShape(wxRegion(m_dragBitmap, *wxGREEN));
    m_dragImage->Move(wxGetMousePosition());
    m_dragImage->Show();
}

void CImageListCtr::HideDragImage() {
    if (m_dragImage) {
        m_dragImage->Destroy();
        m_dragImage = nullptr;
    }
}

void CImageListCtr::FinishDrag(wxPoint screen) {
    // The mouse is released and the drag state cleared before the drop callback, which may run for
    // long or open windows of its own.
    if (Body()->HasCapture())
        Body()->ReleaseMouse();
    m_dragging = false;
    HideDragImage();
    SetCursor(wxNullCursor);
    if (m_dropTarget >= 0 && m_dropTarget < GetItemCount())
        SetItemState(m_dropTarget, 0, wxLIST_STATE_DROPHILITED);
    m_dropTarget = -1;
    // Strictly inside: the rectangle's own edges do not count.
    const wxRect r = m_dropRect;
    // With x 100 and width 50 the rectangle covers 100 to 149, and a drop counts from 101 to 148.
    const bool inside = screen.x > r.x && screen.y > r.y && screen.x < r.x + r.width - 1 && screen.y < r.y + r.height - 1;
    if (!inside || !dropOnStage)
        return;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        dropOnStage(GetItemPath(row), screen);
}
