#pragma once

#include "platform/image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The photo list of the album's and the slide show's photo pages, without a window: the items in list order
// (file name, thumbnail, state bits, full path), the thumbnails, moving, deleting and dropping items, and each
// photo's information text. CPhotoListCtrl draws it and turns the user's input into these operations.

namespace PhotoListStrings {
inline constexpr char kNotAPicture[] = "Failed to open this file as a picture!";
// The file-error message: the file's path and the system's reason.
inline constexpr char kCannotOpenFile[] = "Cannot open the file %s: %s.";
} // namespace PhotoListStrings

// Item states, as a list view keeps them.
namespace PhotoItemState {
inline constexpr uint32_t kFocused = 1;
inline constexpr uint32_t kSelected = 2;
inline constexpr uint32_t kCut = 4;
inline constexpr uint32_t kDropHighlighted = 8;
} // namespace PhotoItemState

struct PhotoItem {
    std::string text; // the file name
    int image = -1;   // index into the thumbnails
    uint32_t state = 0;
    std::unique_ptr<std::string> path; // the full path; moves with its item
};

// Where a photo of w by h pixels lies in a cell: its longer side scaled to the cell (by the reciprocal of the
// longer side first, truncated), centred and rounded down.
struct ThumbnailPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ThumbnailPlacement&) const = default;
};
ThumbnailPlacement PlaceThumbnail(int photoWidth, int photoHeight, int cellWidth, int cellHeight);

// The photo drawn into an opaque white cell as PlaceThumbnail puts it (the photo itself, over white, when it
// already has the cell's size).
quarnel::Image MakeThumbnail(const quarnel::Image& photo, int cellWidth, int cellHeight);

// "Name : %s\nDimension : %d X %d\nDepth : %dbpp\nFrames : %d\nSize : %.2fKB" for a photo file: the name after
// the last '/', the size, bits per pixel and frames from the file's headers (0 each when it is no readable
// picture), and its length in kilobytes (0.00 when it cannot be opened, after the file-error message).
std::string PhotoInformation(const std::string& path, const std::string& caption);

class CPhotoListModel {
public:
    static constexpr int kCellWidth = 96;
    static constexpr int kCellHeight = 96;

    // The caption of the list's message boxes ("Album Wizard", ...).
    explicit CPhotoListModel(std::string caption) : m_caption(std::move(caption)) {}

    // Adds the photo at the index (-1 or beyond the end: at the end); returns the index used, also when the
    // photo could not be read ("Failed to open this file as a picture!") and nothing was added.
    int InsertPhoto(const std::string& path, int index);
    // Each path at the end, in order; returns 0.
    int InsertPhotos(const std::vector<std::string>& paths);
    // Adds an item for a photo already made into its thumbnail; returns its index.
    int InsertItem(const std::string& path, quarnel::Image thumbnail, int index);

    // Appends every item's full path, in list order (nothing is cleared first).
    void CollectPaths(std::vector<std::string>& paths) const;
    // The photo's information text; empty when the item has no path.
    std::string GetPhotoInfo(int item) const;

    // Moves one item by delta places, keeping its state; the items it passes lose their drop highlight.
    // 1 when moved or when delta is 0, 0 when the index or its target lies outside the list.
    int MoveItem(int index, int delta);
    // Moves each distinct index (neighbouring duplicates dropped), nearest the direction of travel first;
    // an item whose target lies outside stays. Returns the number of distinct indices, 0 for none.
    int MoveItems(std::vector<int> indices, int delta);
    int MoveSelectedUp();
    int MoveSelectedDown();
    // Deletes the items, last first; where a selected item went, the item now in its place (or the new last
    // one) is selected. Returns the number of distinct indices.
    int DeleteItems(std::vector<int> indices);
    int DeleteSelected();

    // A drag of the selection, started on an item: the selected indices are kept until the drop.
    void BeginDrag(int item);
    // The pointer left the list during the drag: the drag item loses its drop highlight and is forgotten.
    void LeaveDuringDrag();
    // The button went up over the item (-1: over no item, nothing moves).
    void EndDrag(int item);
    // The kept items moved together, in their order, to the item: those above it end at its place, those
    // below follow. Nothing when it is the drag item.
    void DropSelectionAt(int target);
    bool IsDragging() const { return m_dragging; }
    int GetDragItem() const { return m_dragItem; }

    int Count() const { return int(m_items.size()); }
    const PhotoItem& Item(int index) const { return m_items.at(size_t(index)); }
    bool HasState(int index, uint32_t bits) const { return (Item(index).state & bits) == bits; }
    void SetState(int index, uint32_t bits, bool on);
    // Each item: the bits set or cleared.
    void SetStateAll(uint32_t bits, bool on);
    std::vector<int> SelectedIndices() const;
    int FocusedIndex() const;
    // The item focused and the only one selected.
    void SelectOnly(int index);

    int ThumbnailCount() const { return int(m_thumbnails.size()); }
    const quarnel::Image& Thumbnail(int image) const { return m_thumbnails.at(size_t(image)); }

    // Told when an item should be scrolled into view (wholly when the flag is set).
    std::function<void(int index, bool whole)> onEnsureVisible;

private:
    void EnsureVisible(int index, bool whole) const;

    std::string m_caption;
    std::vector<PhotoItem> m_items;
    std::vector<quarnel::Image> m_thumbnails; // never shrinks: a deleted item's image stays
    bool m_dragging = false;
    int m_dragItem = -1;
    std::vector<int> m_dragSelection;
};
