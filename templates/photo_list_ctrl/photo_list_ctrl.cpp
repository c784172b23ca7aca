/*
 * Lays the photos out as a grid of equal cells whose column count is worked out from the client
 * width on each call, so no item position is stored. ItemRect turns an index into window pixels
 * and HitTest goes the other way; painting, scrolling, clicks and drops rest on these two. A left
 * press is remembered in m_pressed and m_pressPoint, then becomes either a drag, once the pointer
 * has moved far enough, or a click at the release. Handlers change m_model first and repaint
 * afterwards; a change in the number of items also needs ItemsChanged, which resets the scroll
 * range.
 */
#include "templates/photo_list_ctrl/photo_list_ctrl.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>

namespace {

// Cell layout in pixels: the thumbnail with a margin around it, then one line of its name.
constexpr int kMargin = 8;
constexpr int kGap = 4;
constexpr int kTextHeight = 18;
// 96 + 2 * 8 = 112 pixels from one column to the next; the row pitch below is 96 + 4 + 18 + 2 * 8
// = 134.
constexpr int kPitchX = CPhotoListModel::kCellWidth + 2 * kMargin;
constexpr int kPitchY = CPhotoListModel::kCellHeight + kGap + kTextHeight + 2 * kMargin;

// Alpha is dropped, so a pixel shows its plain colour however transparent it is. The image's
// buffer holds three bytes a pixel, row after row, which is why one running pointer matches the
// two loops.
wxBitmap ToBitmap(const quarnel::Image& image) {
    wxImage out(image.Width(), image.Height());
    unsigned char* rgb = out.GetData();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Pixels are 0xAARRGGBB: 0xFF2040E0 is written as 0x20, 0x40, 0xE0.
            const uint32_t p = image.Pixel(x, y);
            *rgb++ = (p >> 16) & 0xFF;
            *rgb++ = (p >> 8) & 0xFF;
            *rgb++ = p & 0xFF;
        }
    return wxBitmap(out);
}

// A 32 × 32 cursor from a picture of characters: '#' black, '.' white, anything else transparent.
wxCursor CursorFrom(const std::vector<const char*>& rows, int hotX, int hotY) {
    wxImage image(32, 32);
    // The alpha channel must exist before SetAlpha is called below.
    image.InitAlpha();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Missing rows and the part beyond a short row's end read as blanks, so the pictures
            // need no padding to 32.
            const char c = y < int(rows.size()) && x < int(std::strlen(rows[size_t(y)])) ? rows[size_t(y)][x] : ' ';
            const unsigned char v = c == '#' ? 0 : 255;
            image.SetRGB(x, y, v, v, v);
            image.SetAlpha(x, y, c == '#' || c == '.' ? 255 : 0);
        }
    // The cursor takes its hot spot from these image options, so they have to be set before it is
    // constructed.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return wxCursor(image);
}

} // namespace

// The hot spot is the arrow's tip, the top left pixel.
wxCursor MakePhotoDragCursor() {
    return CursorFrom({"#",
                       "##",
                       "#.#",
                       "#..#",
                       "#...#",
                       "#....#",
                       "#.....#",
                       "#......#",
                       "#.......#",
                       "#........#",
                       "#.....#####",
                       "#..#..#",
                       "#.# #..#",
                       "##  #..#",
                       "#    #..#    ###########",
                       "     #..#    #.........#",
                       "      ##     #.#######.#",
                       "             #.#.....#.#",
                       "             #.#..#..#.#",
                       "             #.#.###.#.#",
                       "             #.#######.#",
                       "             #.........#",
                       "             ###########"},
                      0, 0);
}

// The hot spot lies inside the ring, near its middle, not at a corner.
wxCursor MakePhotoNoDropCursor() {
    return CursorFrom({"          ######",
                       "        ##......##",
                       "       #..######..#",
                       "      #.##      ##.#",
                       "     #.#  #      #.#",
                       "    #.#    #      #.#",
                       "    #.#     #     #.#",
                       "   #.#       #     #.#",
                       "   #.#        #    #.#",
                       "   #.#         #   #.#",
                       "   #.#          #  #.#",
                       "    #.#          # #.#",
                       "    #.#           #.#",
                       "     #.#         #.#",
                       "      #.##      ##.#",
                       "       #..######..#",
                       "        ##......##",
                       "          ######"},
                      11, 9);
}

// wxWANTS_CHARS lets the arrow keys reach OnKeyDown instead of being used up for moving between
// controls.
CPhotoListCtrl::CPhotoListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                               const std::string& caption)
    : wxScrolledCanvas(parent, id, position, size, wxBORDER_THEME | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS),
      m_model(caption), m_dragCursor(MakePhotoDragCursor()), m_noDropCursor(MakePhotoNoDropCursor()) {
    // wxAutoBufferedPaintDC requires this style; OnPaint then has to fill the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // No horizontal scrolling; vertically one scroll unit is 16 pixels, the unit EnsureVisible
    // reads back.
    SetScrollRate(0, 16);
    m_model.onEnsureVisible = [this](int index, bool whole) { EnsureVisible(index, whole); };
    Bind(wxEVT_PAINT, &CPhotoListCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &CPhotoListCtrl::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CPhotoListCtrl::OnLeftDown, this);
    // The second press of a double click arrives as this event, not as a left-down. Without the
    // binding its release would find m_pressed already reset to -1.
    Bind(wxEVT_LEFT_DCLICK, &CPhotoListCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CPhotoListCtrl::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CPhotoListCtrl::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPhotoListCtrl::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CPhotoListCtrl::OnKeyDown, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        if (!m_model.IsDragging())
            UpdateTip(-1);
        event.Skip();
    });
    UpdateVirtualSize();
}

// The window stays frozen while the model adds the photos, and the scroll range is worked out once
// for the whole batch.
int CPhotoListCtrl::InsertPhotos(const std::vector<std::string>& paths) {
    Freeze();
    const int result = m_model.InsertPhotos(paths);
    Thaw();
    ItemsChanged();
    return result;
}

// m_bitmaps needs no clearing here: the model never removes a thumbnail, so the indices it is
// keyed by stay valid.
void CPhotoListCtrl::ItemsChanged() {
    UpdateVirtualSize();
    Refresh();
}

void CPhotoListCtrl::SetDragCursors(const wxCursor& drag, const wxCursor& noDrop) {
    m_dragCursor = drag;
    m_noDropCursor = noDrop;
}

// A column that fits only in part does not count: 500 pixels give 500 / 112 = 4. The minimum of 1
// keeps narrow windows from causing a division by zero in the callers.
int CPhotoListCtrl::Columns() const {
    return std::max(1, GetClientSize().x / kPitchX);
}

void CPhotoListCtrl::UpdateVirtualSize() {
    // Rounded up so that a part-filled last row counts: 9 items in 4 columns give (9 + 3) / 4 = 3
    // rows, 402 pixels high. An empty list gives 0.
    const int rows = (m_model.Count() + Columns() - 1) / Columns();
    SetVirtualSize(Columns() * kPitchX, rows * kPitchY);
}

// The result is in window coordinates, with scrolling taken off, and is 4 pixels smaller than the
// pitch on each side: 104 by 126. With 4 columns and no scrolling, item 5 lies in column 1, row 1,
// at (116, 138).
wxRect CPhotoListCtrl::ItemRect(int index) const {
    const int column = index % Columns(), row = index / Columns();
    const wxPoint topLeft = CalcScrolledPosition(wxPoint(column * kPitchX, row * kPitchY));
    return wxRect(topLeft.x + kMargin / 2, topLeft.y + kMargin / 2, kPitchX - kMargin, kPitchY - kMargin);
}

int CPhotoListCtrl::HitTest(const wxPoint& point) const {
    const wxPoint logical = CalcUnscrolledPosition(point);
    // Tested before dividing, because integer division rounds towards zero: -50 / 112 is 0 and
    // would pass for the first column.
    if (logical.x < 0 || logical.y < 0)
        return -1;
    const int column = logical.x / kPitchX, row = logical.y / kPitchY;
    // Right of the last column the formula below would name an item of the next row: with 4
    // columns, column 4 of row 0 gives index 4.
    if (column >= Columns())
        return -1;
    const int index = row * Columns() + column;
    // The 8-pixel strips between neighbouring cells belong to no item, so a click there counts as
    // one on empty space.
    if (index >= m_model.Count() || !ItemRect(index).Contains(point))
        return -1;
    return index;
}

// Without the whole flag, an item that shows even in part is left where it is.
void CPhotoListCtrl::EnsureVisible(int index, bool whole) {
    if (index < 0 || index >= m_model.Count())
        return;
    const wxRect item = ItemRect(index);
    const int height = GetClientSize().y;
    const bool fullyIn = item.GetTop() >= 0 && item.GetBottom() < height;
    const bool partlyIn = item.GetBottom() >= 0 && item.GetTop() < height;
    if (fullyIn || (!whole && partlyIn))
        return;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // Guards the division by the scroll unit below.
    if (unitY <= 0)
        return;
    const int logicalTop = CalcUnscrolledPosition(item.GetTopLeft()).y;
    const int top = item.GetTop() < 0 ? logicalTop : logicalTop + item.GetHeight() - height;
    // For an item below the view, rounding up to whole units keeps its lower edge inside. With a
    // height of 300 and an item at 406, top is 406 + 126 - 300 = 232, which becomes unit 15, or
    // 240 pixels. The -1 leaves the horizontal position alone.
    Scroll(-1, std::max(0, (top + unitY - 1) / unitY));
    Refresh();
}

// Keyed by thumbnail index, not list position, so a moved item keeps its bitmap. Each bitmap is
// converted when first painted.
const wxBitmap& CPhotoListCtrl::ThumbnailBitmap(int image) {
    auto found = m_bitmaps.find(image);
    if (found == m_bitmaps.end())
        found = m_bitmaps.emplace(image, ToBitmap(m_model.Thumbnail(image))).first;
    return found->second;
}

void CPhotoListCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    // The font must be set before Ellipsize measures the names with this dc.
    dc.SetFont(GetFont());
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const int height = GetClientSize().y;
    for (int i = 0; i < m_model.Count(); ++i) {
        const wxRect cell = ItemRect(i);
        // Rows outside the view are skipped, which also puts off making their bitmaps.
        if (cell.GetBottom() < 0 || cell.GetTop() >= height)
            continue;
        const PhotoItem& item = m_model.Item(i);
        // A drop highlight is drawn just like a selection.
        const bool marked = (item.state & (PhotoItemState::kSelected | PhotoItemState::kDropHighlighted)) != 0;
        const wxPoint picture(cell.x + (cell.width - CPhotoListModel::kCellWidth) / 2, cell.y + kMargin / 2);
        if (marked) {
            dc.SetPen(wxPen(highlight, 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(picture.x - 2, picture.y - 2, CPhotoListModel::kCellWidth + 4,
                             CPhotoListModel::kCellHeight + 4);
        }
        dc.DrawBitmap(ThumbnailBitmap(item.image), picture);
        const wxRect label(cell.x, picture.y + CPhotoListModel::kCellHeight + kGap, cell.width, kTextHeight);
        const wxString name = wxControl::Ellipsize(wxString::FromUTF8(item.text), dc, wxELLIPSIZE_END, label.width - 4);
        if (marked) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(highlight));
            dc.DrawRectangle(label);
        }
        dc.SetTextForeground(marked ? highlightText : text);
        dc.DrawLabel(name, label, wxALIGN_CENTRE);
        // Drawn last, since the filled label would cover the dotted frame.
        if ((item.state & PhotoItemState::kFocused) && HasFocus()) {
            dc.SetPen(wxPen(text, 1, wxPENSTYLE_DOT));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(label);
        }
    }
}

void CPhotoListCtrl::OnSize(wxSizeEvent& event) {
    // A new width can change the column count and so move every item, hence the full repaint.
    UpdateVirtualSize();
    Refresh();
    event.Skip();
}

void CPhotoListCtrl::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    const int item = HitTest(event.GetPosition());
    // This is -1 on empty space, and OnLeftUp passes it on to onClick as it is.
    m_pressed = item;
    m_pressPoint = event.GetPosition();
    m_selectOnUp = false;
    if (item < 0) {
        // With Ctrl or Shift held, a press on empty space leaves the selection alone.
        if (!event.ControlDown() && !event.ShiftDown())
            m_model.SetStateAll(PhotoItemState::kSelected, false);
    } else if (event.ControlDown()) {
        // Ctrl toggles just this item's selection. Focus is cleared everywhere first so that only
        // one item holds it.
        m_model.SetStateAll(PhotoItemState::kFocused, false);
        m_model.SetState(item, PhotoItemState::kSelected, !m_model.HasState(item, PhotoItemState::kSelected));
        m_model.SetState(item, PhotoItemState::kFocused, true);
        m_anchor = item;
    } else if (event.ShiftDown() && m_anchor >= 0 && m_anchor < m_model.Count()) {
        // The anchor stays put, so repeated Shift clicks stretch from the same item: with anchor
        // 5, a click on 2 selects 2 to 5 and a later one on 7 selects 5 to 7. An anchor beyond the
        // end of the list does not reach this branch.
        m_model.SetStateAll(PhotoItemState::kSelected | PhotoItemState::kFocused, false);
        for (int i = std::min(m_anchor, item); i <= std::max(m_anchor, item); ++i)
            m_model.SetState(i, PhotoItemState::kSelected, true);
        m_model.SetState(item, PhotoItemState::kFocused, true);
    } else if (m_model.HasState(item, PhotoItemState::kSelected)) {
        // The selection stays for a drag; a plain click selects the item alone at the button's release.
        m_selectOnUp = true;
        m_model.SetStateAll(PhotoItemState::kFocused, false);
        m_model.SetState(item, PhotoItemState::kFocused, true);
        m_anchor = item;
    } else {
        m_model.SelectOnly(item);
        m_anchor = item;
    }
    Refresh();
}

void CPhotoListCtrl::OnLeftUp(wxMouseEvent& event) {
    if (m_model.IsDragging()) {
        // A release that ends a drag is no click: onClick is not called.
        EndDrag(event.GetPosition(), true);
        return;
    }
    if (m_selectOnUp && m_pressed >= 0 && m_pressed < m_model.Count())
        m_model.SelectOnly(m_pressed);
    m_selectOnUp = false;
    // Copied before the reset because onClick reports the item that was pressed, not the one under
    // the pointer now. The callback comes last, when the press is fully dealt with.
    const int item = m_pressed;
    m_pressed = -1;
    Refresh();
    if (onClick)
        onClick(item, event.ControlDown() || event.ShiftDown() || event.AltDown());
}

void CPhotoListCtrl::OnMotion(wxMouseEvent& event) {
    if (m_model.IsDragging()) {
        const bool inside = GetClientRect().Contains(event.GetPosition());
        SetCursor(inside ? m_dragCursor : m_noDropCursor);
        // LeaveDuringDrag sets the drag item to -1, so this runs once per drag, and coming back
        // inside does not restore the item.
        if (!inside && m_model.GetDragItem() != -1) {
            m_model.LeaveDuringDrag();
            Refresh();
            Update();
        }
        return;
    }
    if (event.LeftIsDown() && m_pressed >= 0) {
        const wxPoint moved = event.GetPosition() - m_pressPoint;
        const int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, this);
        const int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this);
        // The floor of 2 also covers platforms where the metric is unknown and comes back as -1.
        // With a metric of 4, a move of 4 pixels is still a click and 5 starts the drag.
        if (std::abs(moved.x) > std::max(dx, 2) || std::abs(moved.y) > std::max(dy, 2))
            BeginDrag(m_pressed);
        return;
    }
    UpdateTip(HitTest(event.GetPosition()));
    event.Skip();
}

// Clearing m_selectOnUp keeps the whole selection for the drag. The capture is needed for motion
// and the release to arrive while the pointer is outside the window.
void CPhotoListCtrl::BeginDrag(int item) {
    m_selectOnUp = false;
    UpdateTip(-1);
    m_model.BeginDrag(item);
    if (!HasCapture())
        CaptureMouse();
    SetCursor(m_dragCursor);
}

// Without a drop, or with the pointer over no item, the model gets -1: the drag ends and nothing
// moves. ReleaseMouse may only be called while the capture is held, hence the test.
void CPhotoListCtrl::EndDrag(const wxPoint& point, bool drop) {
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxNullCursor);
    m_model.EndDrag(drop ? HitTest(point) : -1);
    m_pressed = -1;
    Refresh();
}

// The system has taken the mouse away, so no release will follow; the drag is given up without a
// drop.
void CPhotoListCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (m_model.IsDragging())
        EndDrag(wxPoint(-1, -1), false);
}

void CPhotoListCtrl::UpdateTip(int item) {
    // Motion events come in quick succession; this way onInfoTip is asked once on entering an
    // item, not at every movement.
    if (item == m_tipItem)
        return;
    m_tipItem = item;
    if (item < 0 || !onInfoTip)
        UnsetToolTip();
    else
        SetToolTip(wxString::FromUTF8(onInfoTip(item)));
}

void CPhotoListCtrl::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    int step = 0;
    switch (key) {
    case WXK_LEFT:
        step = -1;
        break;
    case WXK_RIGHT:
        step = 1;
        break;
    case WXK_UP:
        step = -Columns();
        break;
    case WXK_DOWN:
        step = Columns();
        break;
    default:
        event.Skip();
        return;
    }
    // When onArrowKey returns false, the key is used up and the selection stays as it was.
    if (onArrowKey && !onArrowKey())
        return;
    if (m_model.Count() == 0)
        return;
    int focus = m_model.FocusedIndex();
    if (focus < 0) {
        const std::vector<int> selected = m_model.SelectedIndices();
        // Without a focused item the step starts from the first selected one, or else from item 0,
        // so Right then selects item 1.
        focus = selected.empty() ? 0 : selected.front();
    }
    // Steps count in list order: Right at a row's end goes on to the next row, and with 4 columns
    // Down takes item 5 to 9. A target outside the list leaves everything unchanged, without
    // wrapping round.
    const int target = focus + step;
    if (target < 0 || target >= m_model.Count())
        return;
    m_model.SelectOnly(target);
    m_anchor = target;
    EnsureVisible(target, true);
    Refresh();
}
