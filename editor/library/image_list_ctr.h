#pragma once

#include "editor/library/gallery_thumbnails.h"
#include "editor/library/resource_files.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

// The gallery's thumbnail list (2041): an icon view of 45 x 50 thumbnails with their names, each row
// carrying its file's full path. Rows dragged out of it and dropped strictly inside the stage are imported
// into the library at the drop point. Tips come from a hover timer. A picture's row shows at once, its
// thumbnail as it is made (kept in the user's cache, made on worker threads) with the wait cursor over the
// list meanwhile; a picture that does not decode leaves the list again.
class CImageListCtr : public wxListCtrl, public IGalleryThumbnails {
public:
    static constexpr int kThumbWidth = 45, kThumbHeight = 50;

    CImageListCtr(wxWindow* parent, wxWindowID id);
    ~CImageListCtr() override;

    // The picture as the next row; the row's index, or the row count when there is no picture.
    int AddImageItem(ResourceFileInfo& info, const wxImage& picture, const std::string& path);
    static std::string FormatInfoTip(const ResourceFileInfo& info) { return ::FormatInfoTip(info); }

    // IGalleryThumbnails
    void ClearItems() override;
    bool AddPictureItem(ResourceFileInfo& info, const std::string& path) override;
    bool AddSoundItem(const ResourceFileInfo& info, const std::string& extension) override;

    std::string GetItemPath(long row) const;
    // The row whose path is the given one (in any case), -1 when none.
    long FindPath(const std::string& path) const;

    // Set by the gallery: the stage's drop area in screen coordinates (empty without a stage), the import at
    // a point of the stage in its client coordinates, and the record a tip describes.
    std::function<wxRect()> stageDropRect;
    std::function<void(const std::string& path, wxPoint screen)> dropOnStage;
    std::function<ResourceFileInfo(const std::string& path)> tipRecord;
    // A picture's size, once its thumbnail came (the record's width and height).
    std::function<void(const std::string& path, int width, int height)> pictureMeasured;
    // Rows whose thumbnails are still to come.
    size_t PendingThumbnails() const { return m_waiting.size(); }
    // The two sound icons (empty bitmaps when the theme has none).
    wxBitmap soundIcons[2]; // ".mp3", ".wav"

    bool IsDragging() const { return m_dragging; }
    wxWindow* Body() const;
    // The end of a drag at a point of the screen: imports when the point lies strictly inside the stage.
    void FinishDrag(wxPoint screen);

private:
    void OnBeginDrag(wxListEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnDeleteItem(wxListEvent& event);
    void OnTipTimer(wxTimerEvent& event);
    void FreeItemData(long row);
    void ShowDragImage(long row);
    void HideDragImage();

    // The row's cell given its thumbnail, or the row gone when its picture did not decode.
    void OnThumbnail(uint64_t round, size_t id, std::optional<GalleryThumbnail> thumbnail);
    void ShowWaiting(bool waiting);
    GalleryThumbnailLoader& Loader();

    struct Waiting {
        std::string rowPath;
        int image;
    };
    std::unique_ptr<GalleryThumbnailLoader> m_loader;
    uint64_t m_round = 0;
    size_t m_nextId = 0;
    std::map<size_t, Waiting> m_waiting;
    wxImageList m_images{kThumbWidth, kThumbHeight, false};
    bool m_dragging = false;
    wxRect m_dropRect;
    long m_dropTarget = -1;
    wxPopupWindow* m_dragImage = nullptr; // the dragged thumbnail, under the pointer
    wxBitmap m_dragBitmap;
    wxTimer m_tipTimer;
    long m_tipRow = -1;
};
