/*
 * Keeps an ordered list of photos with their thumbnails, and carries out inserting, moving,
 * deleting, selecting and drag and drop on it. A photo file is decoded, fitted onto a white cell
 * and stored in m_thumbnails, and its item refers to that picture by index, so reordering items
 * leaves the pictures alone. Selection, focus and drop highlight are bits inside each item and
 * travel with it when it moves. A drag runs from BeginDrag, which records the selection, to
 * EndDrag, which gathers those items at the target through MoveItem. Failures to read a file are
 * shown as messages, not thrown.
 */
#include "templates/photo_list/photo_list_model.h"

#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Only a forward slash separates folders. A path without one is returned whole, and one ending in
// a slash gives an empty name.
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sorted, each index once.
std::vector<int> Distinct(std::vector<int> indices, bool descending) {
    std::sort(indices.begin(), indices.end());
    // unique drops only neighbouring equals, so the sort has to come first: {4, 1, 4} becomes {1,
    // 4}, or {4, 1} when descending.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (descending)
        std::reverse(indices.begin(), indices.end());
    return indices;
}

// One channel of a pixel's colour over white, straight alpha.
inline double OverWhite(uint32_t argb, int shift) {
    // Alpha 0 gives pure white, 255 the channel unchanged. Black at alpha 128 gives 255 - 128 =
    // 127.
    const double a = double(argb >> 24) / 255.0;
    return double((argb >> shift) & 0xFF) * a + 255.0 * (1.0 - a);
}

// The photo scaled into the rectangle of the cell: each cell pixel is the mean of a few bilinear samples
// spread over the part of the photo it covers, so that shrinking keeps fine detail from aliasing.
void DrawScaled(const quarnel::Image& photo, quarnel::Image& cell, const ThumbnailPlacement& at) {
    const int sw = photo.Width(), sh = photo.Height();
    // Photo pixels per cell pixel on each axis. The placement must have no zero side;
    // MakeThumbnail checks that before calling.
    const double fx = double(sw) / at.width, fy = double(sh) / at.height;
    // One sample per covered photo pixel, between 1 and 8 per axis. Shrinking 400 pixels to 100
    // takes 4 across; enlarging takes 1. The cap bounds the work for very large photos.
    const int nx = std::clamp(int(std::ceil(fx)), 1, 8), ny = std::clamp(int(std::ceil(fy)), 1, 8);
    auto sample = [&](double x, double y, int shift) {
        // Pixel centres lie at half coordinates, so 0.5 is taken off before interpolating. The
        // clamp repeats the edge pixels instead of reading outside the photo.
        x = std::clamp(x - 0.5, 0.0, double(sw - 1));
        y = std::clamp(y - 0.5, 0.0, double(sh - 1));
        const int x0 = int(x), y0 = int(y);
        const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
        const double tx = x - x0, ty = y - y0;
        const double top = OverWhite(photo.Pixel(x0, y0), shift) * (1 - tx) + OverWhite(photo.Pixel(x1, y0), shift) * tx;
        const double bottom =
            OverWhite(photo.Pixel(x0, y1), shift) * (1 - tx) + OverWhite(photo.Pixel(x1, y1), shift) * tx;
        return top * (1 - ty) + bottom * ty;
    };
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x) {
            uint32_t out = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                double sum = 0;
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i)
                        sum += sample((x + (i + 0.5) / nx) * fx, (y + (j + 0.5) / ny) * fy, shift);
                const int value = std::clamp(int(std::lround(sum / (nx * ny))), 0, 255);
                out |= uint32_t(value) << shift;
            }
            cell.SetPixel(at.x + x, at.y + y, out);
        }
}

std::string FormatInformation(const std::string& name, int width, int height, int depth, int frames, float sizeKB) {
    char size[64];
    // One byte is held back for the terminator, which to_chars does not write. Even the largest
    // float has 39 digits before the point, so it fits with two decimals.
    const auto written = std::to_chars(size, size + sizeof size - 1, sizeKB, std::chars_format::fixed, 2);
    *written.ptr = '\0';
    // The text's shape with the C locale's numbers, whatever the user's locale.
    return "Name : " + name + "\nDimension : " + std::to_string(width) + " X " + std::to_string(height) +
           "\nDepth : " + std::to_string(depth) + "bpp\nFrames : " + std::to_string(frames) + "\nSize : " + size +
           "KB";
}

} // namespace

ThumbnailPlacement PlaceThumbnail(int w, int h, int cellWidth, int cellHeight) {
    ThumbnailPlacement at;
    if (w <= 0 || h <= 0)
        return at;
    // The longer side fills its side of the cell and the other shrinks by the same factor. A 256
    // by 128 photo in a 64 by 64 cell becomes 64 by 32, at x 0 and y 16. Fractions are cut off, so
    // a very narrow photo can end with a side of 0: 1024 by 1 in that cell gives a height of 0.
    const int longer = w > h ? w : h;
    at.width = int((1.0 / longer) * (double(cellWidth) * w));
    at.height = int((1.0 / longer) * (double(cellHeight) * h));
    at.x = (cellWidth - at.width) / 2;
    at.y = (cellHeight - at.height) / 2;
    return at;
}

quarnel::Image MakeThumbnail(const quarnel::Image& photo, int cellWidth, int cellHeight) {
    quarnel::Image cell(cellWidth, cellHeight, 0xFFFFFFFFu);
    if (photo.IsEmpty())
        return cell;
    // A photo of exactly the cell's size is only laid over white, without resampling. Placement
    // would shrink it in a cell that is not square: 80 by 60 in an 80 by 60 cell would come out as
    // 80 by 45.
    if (photo.Width() == cellWidth && photo.Height() == cellHeight) {
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x) {
                const uint32_t p = photo.Pixel(x, y);
                cell.SetPixel(x, y,
                              0xFF000000u | uint32_t(std::lround(OverWhite(p, 16))) << 16 |
                                  uint32_t(std::lround(OverWhite(p, 8))) << 8 | uint32_t(std::lround(OverWhite(p, 0))));
            }
        return cell;
    }
    const ThumbnailPlacement at = PlaceThumbnail(photo.Width(), photo.Height(), cellWidth, cellHeight);
    // A side cut to 0 would make DrawScaled divide by zero; such a photo leaves the cell white.
    if (at.width > 0 && at.height > 0)
        DrawScaled(photo, cell, at);
    return cell;
}

std::string PhotoInformation(const std::string& path, const std::string& caption) {
    float sizeKB = 0;
    std::string bytes;
    {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            std::error_code ec;
            const uint64_t size = std::filesystem::file_size(path, ec);
            sizeKB = ec ? 0.0f : float(size) / 1024.0f;
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        } else {
            // errno is read at once, before building the message can change it.
            const int error = errno;
            const std::string_view form = PhotoListStrings::kCannotOpenFile;
            // The form must hold two "%s", the first for the path and the second for the system's
            // reason. The text is joined from pieces, so a "%s" inside the path is not taken for a
            // placeholder.
            const size_t first = form.find("%s"), second = form.find("%s", first + 2);
            const std::string text = std::string(form.substr(0, first)) + path +
                                     std::string(form.substr(first + 2, second - first - 2)) + std::strerror(error) +
                                     std::string(form.substr(second + 2));
            quarnel::ShowMessage(text, quarnel::MessageKind::Error, quarnel::MessageButtons::Ok, caption);
        }
    }
    // This also runs after a failed open, with no bytes, so the caller gets the text of
    // information besides the error message.
    quarnel::ImageInfo info;
    try {
        info = quarnel::ReadImageInfo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const quarnel::ImageError&) {
        // Data that is not a readable picture is reported with zero frames, but still with its
        // name and file size.
        info = {};
        info.frameCount = 0;
    }
    return FormatInformation(NameOf(path), info.width, info.height, info.bitsPerPixel, info.frameCount, sizeKB);
}

// ---- the list

int CPhotoListModel::InsertPhoto(const std::string& path, int index) {
    // An index outside the list means the end; Count() itself is valid and also appends.
    if (index < 0 || index > Count())
        index = Count();
    quarnel::Image photo;
    try {
        photo = quarnel::DecodeImageFile(path, {false, {}}).First();
    } catch (const std::exception&) {
        // Of many files chosen at once, the message says which one failed.
        quarnel::ShowMessage(std::string(PhotoListStrings::kNotAPicture) + "\n" + path, quarnel::MessageKind::Info,
                             quarnel::MessageButtons::Ok, m_caption);
        // A failed photo adds nothing, yets the place it would have taken is returned, so the
        // result does not tell whether an item was inserted.
        return index;
    }
    return InsertItem(path, MakeThumbnail(photo, kCellWidth, kCellHeight), index);
}

int CPhotoListModel::InsertPhotos(const std::vector<std::string>& paths) {
    // Each photo is appended, which keeps the order of the paths. One that cannot be decoded shows
    // its message and the rest still follow.
    for (const std::string& path : paths)
        InsertPhoto(path, -1);
    return 0;
}

int CPhotoListModel::InsertItem(const std::string& path, quarnel::Image thumbnail, int index) {
    if (index < 0 || index > Count())
        index = Count();
    // The picture is stored first so that its index is known for the item. That index is
    // independent of the list position: an item inserted at 0 after three earlier pictures has
    // image 3.
    m_thumbnails.push_back(std::move(thumbnail));
    PhotoItem item;
    item.text = NameOf(path);
    item.image = ThumbnailCount() - 1;
    item.path = std::make_unique<std::string>(path);
    m_items.insert(m_items.begin() + index, std::move(item));
    return index;
}

// Appends in list order and does not clear what the caller's vector already holds.
void CPhotoListModel::CollectPaths(std::vector<std::string>& paths) const {
    for (const PhotoItem& item : m_items)
        if (item.path)
            paths.push_back(*item.path);
}

std::string CPhotoListModel::GetPhotoInfo(int index) const {
    if (index < 0 || index >= Count() || !Item(index).path)
        return {};
    return PhotoInformation(*Item(index).path, m_caption);
}

int CPhotoListModel::MoveItem(int index, int delta) {
    // A move by nothing counts as done, and this is decided before the index is checked.
    if (delta == 0)
        return 1;
    const int target = index + delta;
    if (index < 0 || index >= Count() || target < 0 || target >= Count())
        return 0;
    // The item is lifted out, its neighbours shift by one towards the gap, nearest first so that
    // none is overwritten, and it lands on the target. In a, b, c, d, moving 3 by -2 puts c at 3,
    // b at 2 and d at 1: a, d, b, c. The shifted neighbours lose their drop highlight; the moved
    // item keeps its state.
    PhotoItem moved = std::move(m_items[size_t(index)]);
    if (delta < 0)
        for (int i = index - 1; i >= target; --i) {
            m_items[size_t(i + 1)] = std::move(m_items[size_t(i)]);
            m_items[size_t(i + 1)].state &= ~PhotoItemState::kDropHighlighted;
        }
    else
        for (int i = index + 1; i <= target; ++i) {
            m_items[size_t(i - 1)] = std::move(m_items[size_t(i)]);
            m_items[size_t(i - 1)].state &= ~PhotoItemState::kDropHighlighted;
        }
    m_items[size_t(target)] = std::move(moved);
    EnsureVisible(target, true);
    return 1;
}

int CPhotoListModel::MoveItems(std::vector<int> indices, int delta) {
    if (indices.empty())
        return 0;
    // Moving down starts with the highest index, otherwise a moved item would be picked up again.
    // In a, b, c, d, moving {1, 2} by 1 gives a, b, d, c and then a, d, b, c; lowest first would
    // move b twice.
    indices = Distinct(std::move(indices), delta >= 1);
    for (int index : indices)
        MoveItem(index, delta);
    // Counts the distinct indices asked for, including those MoveItem refused at the ends of the
    // list.
    return int(indices.size());
}

int CPhotoListModel::MoveSelectedUp() {
    return MoveItems(SelectedIndices(), -1);
}

int CPhotoListModel::MoveSelectedDown() {
    return MoveItems(SelectedIndices(), 1);
}

int CPhotoListModel::DeleteItems(std::vector<int> indices) {
    // Highest first, so that an erase does not shift the indices still to come.
    indices = Distinct(std::move(indices), true);
    for (int index : indices) {
        if (index < 0 || index >= Count())
            continue;
        // Read before the erase, because afterwards the index belongs to the next item. That item,
        // or the new last one, takes over the selection: deleting selected b and c from a, b, c
        // ends with a selected. The thumbnail stays in m_thumbnails, since removing it would shift
        // the image index of later pictures.
        const bool selected = HasState(index, PhotoItemState::kSelected);
        m_items.erase(m_items.begin() + index);
        if (selected && Count() > 0)
            SetState(std::min(index, Count() - 1), PhotoItemState::kSelected, true);
    }
    return int(indices.size());
}

int CPhotoListModel::DeleteSelected() {
    std::vector<int> selected = SelectedIndices();
    if (selected.empty())
        return 0;
    return DeleteItems(std::move(selected));
}

void CPhotoListModel::BeginDrag(int item) {
    m_dragging = true;
    m_dragItem = item;
    // The indices are recorded now and used at the drop, so the list must not be reordered during
    // the drag.
    m_dragSelection = SelectedIndices();
}

void CPhotoListModel::LeaveDuringDrag() {
    if (!m_dragging || m_dragItem == -1)
        return;
    if (m_dragItem < Count())
        SetState(m_dragItem, PhotoItemState::kDropHighlighted, false);
    // From here -1 means the pointer has left the list; the drop then clears the highlight on
    // every item instead of just one.
    m_dragItem = -1;
}

void CPhotoListModel::EndDrag(int item) {
    if (!m_dragging)
        return;
    m_dragging = false;
    // A drop outside the list ends the drag without moving anything.
    if (item >= 0 && item < Count())
        DropSelectionAt(item);
}

void CPhotoListModel::DropSelectionAt(int target) {
    if (target == m_dragItem)
        return;
    if (m_dragItem == -1)
        SetStateAll(PhotoItemState::kDropHighlighted, false);
    else if (m_dragItem < Count())
        SetState(m_dragItem, PhotoItemState::kDropHighlighted, false);
    std::vector<int> kept = Distinct(std::move(m_dragSelection), false);
    m_dragSelection.clear();
    if (kept.empty())
        return;
    // Items up to and including the target go into the first group, the rest into the second,
    // because they approach the target from opposite sides.
    const auto split = std::upper_bound(kept.begin(), kept.end(), target);
    const std::vector<int> before(kept.begin(), split), after(split, kept.end());
    // The first group is packed to end at the target, last item first, so the indices still
    // waiting stay valid. In a to f with {0, 1, 4} dropped on 2, b goes to 2 and a to 1, giving c,
    // a, b, d, e, f.
    for (int k = 0; k < int(before.size()); ++k) {
        const int index = before[before.size() - 1 - size_t(k)];
        MoveItem(index, (target - k) - index);
    }
    for (int i = 0; i < int(after.size()); ++i) {
        // The second group follows in ascending order, after the target if the first group took
        // it, otherwise on it. In the same example e goes to 3, giving c, a, b, e, d, f.
        const int place = before.empty() ? target + i : target + i + 1;
        MoveItem(after[size_t(i)], place - after[size_t(i)]);
    }
}

void CPhotoListModel::SetState(int index, uint32_t bits, bool on) {
    // An index outside the list throws here instead of touching other memory. Several bits can be
    // set or cleared in one call, and the others stay as they are.
    PhotoItem& item = m_items.at(size_t(index));
    item.state = on ? item.state | bits : item.state & ~bits;
}

void CPhotoListModel::SetStateAll(uint32_t bits, bool on) {
    for (int i = 0; i < Count(); ++i)
        SetState(i, bits, on);
}

std::vector<int> CPhotoListModel::SelectedIndices() const {
    std::vector<int> selected;
    for (int i = 0; i < Count(); ++i)
        if (HasState(i, PhotoItemState::kSelected))
            selected.push_back(i);
    return selected;
}

int CPhotoListModel::FocusedIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (HasState(i, PhotoItemState::kFocused))
            return i;
    return -1;
}

void CPhotoListModel::SelectOnly(int index) {
    // Cleared before the index is checked, so a call with -1 removes selection and focus
    // altogether.
    SetStateAll(PhotoItemState::kSelected | PhotoItemState::kFocused, false);
    if (index >= 0 && index < Count())
        SetState(index, PhotoItemState::kSelected | PhotoItemState::kFocused, true);
}

void CPhotoListModel::EnsureVisible(int index, bool whole) const {
    // The callback is optional; without a view attached the request is dropped.
    if (onEnsureVisible)
        onEnsureVisible(index, whole);
}
