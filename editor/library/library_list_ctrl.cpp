/*
 * Shows the core's rows as a scrolled tree and turns mouse, wheel, key and timer events into
 * selection, folder toggles and drags. Painting and box hits take a row's place from PlaceOf, and
 * RowAt inverts the vertical part, so all of them depend on m_firstRow and m_xOffset. A drag
 * starts as a press recorded in OnLeftDown, becomes real in OnMotion, is helped along by the
 * one-shot timer, and ends in OnLeftUp or OnCaptureLost. Opening or closing a folder can rebuild
 * the rows, so handlers look a row up again afterwards and then call RowsChanged to bring the
 * scroll position back in range.
 */
#include "editor/library/library_list_ctrl.h"

#include "editor/library/library_core.h"
#include "editor/library/library_strings.h"
#include "editor/panels/controls/pixel_bitmap.h"
#include "editor/shell/command_menu.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "platform/pixel_format.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/headerctrl.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// m_widths starts with the same four numbers and is what the rows are laid out by. The header is
// not asked for its widths at start, so a change here needs the same change there.
constexpr int kColumnWidths[] = {150, 100, 100, 100};
constexpr int kColumnTexts[] = {LibraryStrings::kSymbolColumn, LibraryStrings::kTypeColumn,
                                LibraryStrings::kLinkageColumn, LibraryStrings::kClassColumn};
// Applied on both sides of a text in columns 1 to 3, so a column of 12 pixels or less shows no
// text.
constexpr int kTextMargin = 6;
constexpr int kEdgeBand = library_drawing::kIconSize;

// Packs red into the lowest byte: red 255, green 128, blue 0 becomes 0x0080FF. The painting code
// unpacks in the same order.
uint32_t Word(const wxColour& c) {
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
}

// The menu of the list (268) with the entries of the selected row's kind removed.
wxMenu* ContextMenu(const CLibraryCore& core) {
    using C = CLibraryCore;
    auto* menu = new wxMenu;
    auto* type = new wxMenu;
    AppendCommand(*type, C::kTypeMovieClip, "&Movie Clip", wxITEM_CHECK);
    AppendCommand(*type, C::kTypeButton, "&Button", wxITEM_CHECK);
    AppendCommand(*type, C::kTypeGraphic, "&Graphic", wxITEM_CHECK);
    // An id of 0 stands for a separator and -1 for the place of the Type submenu. Neither is
    // looked up in the removed list, so the submenu is there for each kind of row.
    const std::pair<int, const char*> kEntries[] = {
        {C::kNewSymbol, "&New Symbol..."},
        {C::kNewFolder, "Ne&w Folder"},
        {0, nullptr},
        {C::kCopy, "&Copy"},
        {C::kPaste, "&Paste"},
        {C::kDelete, "&Delete"},
        {C::kDuplicate, "D&uplicate"},
        {C::kRename, "&Rename..."},
        {0, nullptr},
        {C::kImport, "Imp&ort..."},
        {C::kExport, "E&xport..."},
        {0, nullptr},
        {-1, "&Type"},
        {C::kFindFirstInstance, "&Find First Instance"},
        {C::kViewAllInstances, "&View All Instances..."},
        {C::kFindFirstSoundFrame, "&Find First KeyFrame Using This Sound..."},
        {C::kViewAllSoundFrames, "&View All KeyFrame Using This Sound..."},
        {C::kFindFirstImageGraphic, "&Find First Shape Filled With This Image..."},
        {C::kViewAllImageGraphics, "&View All Shape Filled With This Image..."},
        {0, nullptr},
        {C::kEditSymbol, "&Edit Symbol..."},
        {C::kLinkage, "&Linkage..."},
        {C::kProperties, "Propert&ies..."},
    };
    const std::vector<int> removed = core.RemovedMenuEntries();
    for (const auto& [id, text] : kEntries) {
        if (id == 0)
            menu->AppendSeparator();
        else if (id == -1)
            menu->AppendSubMenu(type, text);
        else if (std::find(removed.begin(), removed.end(), id) == removed.end())
            AppendCommand(*menu, id, text);
    }
    // GetMenuItems does not descend into submenus, so the Type menu has to be walked on its own.
    // The caller frees only the outer menu, which owns the submenu once it is appended.
    for (wxMenu* m : {menu, type})
        for (wxMenuItem* item : m->GetMenuItems())
            if (!item->IsSeparator() && !item->IsSubMenu()) {
                item->Enable(core.IsCommandEnabled(ResourceIdOf(*item)));
                if (item->IsCheckable())
                    item->Check(core.IsCommandChecked(ResourceIdOf(*item)));
            }
    return menu;
}

} // namespace

CLibraryListCtrl::CLibraryListCtrl(wxWindow* parent, CLibraryCore& core)
    : wxWindow(parent, kId, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME | wxTAB_TRAVERSAL | wxWANTS_CHARS),
      m_core(core), m_timer(this, kScrollTimer) {
    // Reordering is switched off because widths, titles and texts are all matched to a column by
    // its fixed index.
    m_header = new wxHeaderCtrlSimple(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxHD_DEFAULT_STYLE & ~wxHD_ALLOW_REORDER);
    for (int k = 0; k < 4; ++k)
        m_header->AppendColumn(wxHeaderColumnSimple(
            wxString::FromUTF8(std::string(LibraryStrings::Text(kColumnTexts[k]))), kColumnWidths[k], wxALIGN_LEFT));
    m_body = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    // The paint handler covers the whole body itself, so the system must not erase it first; that
    // would flicker.
    m_body->SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxClientDC measure(m_body);
    measure.SetFont(m_body->GetFont());
    wxFontMetrics metrics = measure.GetFontMetrics();
    // The row height follows the font, with 4 pixels of air: a height of 16 without leading gives
    // rows of 20.
    m_rowHeight = metrics.height + metrics.externalLeading + 4;

    m_body->Bind(wxEVT_PAINT, &CLibraryListCtrl::OnBodyPaint, this);
    m_body->Bind(wxEVT_LEFT_DOWN, &CLibraryListCtrl::OnLeftDown, this);
    m_body->Bind(wxEVT_LEFT_UP, &CLibraryListCtrl::OnLeftUp, this);
    m_body->Bind(wxEVT_MOTION, &CLibraryListCtrl::OnMotion, this);
    m_body->Bind(wxEVT_LEFT_DCLICK, &CLibraryListCtrl::OnDoubleClick, this);
    m_body->Bind(wxEVT_RIGHT_UP, &CLibraryListCtrl::OnRightUp, this);
    m_body->Bind(wxEVT_KEY_DOWN, &CLibraryListCtrl::OnKey, this);
    m_body->Bind(wxEVT_MOUSEWHEEL, &CLibraryListCtrl::OnWheel, this);
    m_body->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CLibraryListCtrl::OnCaptureLost, this);
    // The menu opens from the right button's release. Swallowing this event keeps it from
    // travelling up to a parent window, which could answer the same click.
    m_body->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    m_header->Bind(wxEVT_HEADER_RESIZING, &CLibraryListCtrl::OnHeaderResize, this);
    m_header->Bind(wxEVT_HEADER_END_RESIZE, &CLibraryListCtrl::OnHeaderResize, this);
    Bind(wxEVT_SIZE, &CLibraryListCtrl::OnSize, this);
    Bind(wxEVT_TIMER, &CLibraryListCtrl::OnTimer, this, kScrollTimer);
    // The commands of the context menu go to the panel's rules.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        // Skipping a command that the core does not take lets it travel on to other handlers.
        if (!m_core.RunCommand(ResourceIdOf(event)))
            event.Skip();
    });
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

// An index outside 0 to 3 counts as a column of no width, so sums over columns need no check of
// their own.
int CLibraryListCtrl::ColumnWidth(int column) const {
    return column >= 0 && column < 4 ? m_widths[column] : 0;
}

void CLibraryListCtrl::OnHeaderResize(wxHeaderCtrlEvent& event) {
    // The header keeps the new width itself; the rows follow.
    event.Skip();
    if (event.GetColumn() >= 0 && event.GetColumn() < 4)
        m_widths[event.GetColumn()] = event.GetWidth();
    // Deferred until the header has finished with the event, since PlaceChildren resizes the
    // header itself.
    CallAfter([this] {
        PlaceChildren();
        m_body->Refresh();
    });
}

// The header is moved as a whole window, while the body stays put and its rows subtract m_xOffset
// when drawn. With columns totalling 450 in a client width of 300, the offset may run from 0 to
// 150, and at 150 the header sits at -150 with a width of 450.
void CLibraryListCtrl::PlaceChildren() {
    const wxSize size = GetClientSize();
    const int headerHeight = m_header->GetBestSize().y;
    int total = 0;
    for (int k = 0; k < 4; ++k)
        total += ColumnWidth(k);
    m_xOffset = std::clamp(m_xOffset, 0, std::max(0, total - size.x));
    // The second width matters when the columns are narrower than the window: the header still
    // reaches the right edge.
    m_header->SetSize(-m_xOffset, 0, std::max(total, size.x + m_xOffset), headerHeight);
    m_body->SetSize(0, headerHeight, size.x, std::max(0, size.y - headerHeight));
}

void CLibraryListCtrl::OnSize(wxSizeEvent&) {
    PlaceChildren();
    m_body->Refresh();
}

// Must follow a change to the row list, as the old first row may now lie past the end. With 50
// rows and room for 10, the first row is held to at most 40; when all rows fit, it returns to 0.
void CLibraryListCtrl::RowsChanged() {
    const int count = m_core.Rows().GetCount();
    // Counts whole rows only. The floor of 1 keeps the arithmetic usable while the body is lower
    // than one row.
    const int fit = std::max(1, m_body->GetClientSize().y / m_rowHeight);
    m_firstRow = std::clamp(m_firstRow, 0, std::max(0, count - fit));
    if (m_dropRow >= count)
        m_dropRow = -1;
    m_body->Refresh();
}

// Takes no account of whether the row is in view: a row above the first one gets a negative top.
// The drag image relies on this for selected rows that are scrolled away.
library_drawing::RowPlace CLibraryListCtrl::PlaceOf(int index) const {
    library_drawing::RowPlace place;
    place.left = -m_xOffset;
    place.top = (index - m_firstRow) * m_rowHeight;
    place.height = m_rowHeight;
    place.column0 = ColumnWidth(0);
    return place;
}

wxPoint CLibraryListCtrl::RowOrigin(int index) const {
    if (index < 0 || index >= m_core.Rows().GetCount())
        return {-1, -1};
    const library_drawing::RowPlace place = PlaceOf(index);
    return {place.left, place.top};
}

int CLibraryListCtrl::RowAt(const wxPoint& p) const {
    // During a drag the captured mouse reports points outside the body. They must be refused
    // before the division, which rounds toward zero and would turn a y of -5 into the first row.
    if (p.y < 0 || p.x < 0 || p.x >= m_body->GetClientSize().x || p.y >= m_body->GetClientSize().y)
        return -1;
    const int index = m_firstRow + p.y / m_rowHeight;
    return index < m_core.Rows().GetCount() ? index : -1;
}

void CLibraryListCtrl::OnBodyPaint(wxPaintEvent&) {
    wxPaintDC dc(m_body);
    const wxSize size = m_body->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The buffer is kept between paints and replaced only when the body's size has changed.
    if (m_image.Width() != size.x || m_image.Height() != size.y)
        m_image = quarnel::PixelBuffer(size.x, size.y);
    const uint32_t window = Word(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const uint32_t highlight = Word(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_image.FillRect({0, 0, size.x, size.y},
                     quarnel::PremultipliedFrom({uint8_t(window), uint8_t(window >> 8), uint8_t(window >> 16), 255}));
    const CLibraryRowList& rows = m_core.Rows();
    // The extra row covers one cut off at the bottom: 210 pixels with rows of 20 hold 10 whole
    // rows and half of an eleventh.
    const int last = std::min(rows.GetCount(), m_firstRow + size.y / m_rowHeight + 1);
    for (int index = m_firstRow; index < last; ++index) {
        const CLibraryRow* row = rows.GetRow(index);
        const library_drawing::RowPlace place = PlaceOf(index);
        const uint32_t ground = row->m_selected ? highlight : window;
        // The other columns' ground first; column 0 is drawn by the row itself.
        int x = place.left + place.column0;
        const int right = x + ColumnWidth(1) + ColumnWidth(2) + ColumnWidth(3);
        // The fill is cut to the buffer by hand. With the left edge at 100, the right at 400 and a
        // body 300 wide, it covers 100 to 300.
        if (right > x && x < size.x)
            m_image.FillRect(
                {std::max(0, x), std::max(0, place.top), std::min(right, size.x) - std::max(0, x),
                 std::min(place.height, size.y - std::max(0, place.top))},
                quarnel::PremultipliedFrom({uint8_t(ground), uint8_t(ground >> 8), uint8_t(ground >> 16), 255}));
        library_drawing::DrawRowGraphics(m_image, *row, rows.TopRows(), place, ground, index == m_dropRow);
    }
    // The finished pixels go to the screen before any text, because the texts are drawn straight
    // on the paint DC and would otherwise be covered.
    dc.DrawBitmap(PixelBufferBitmap(m_image), 0, 0);

    // The texts, each clipped to its column and shortened to fit it.
    dc.SetFont(m_body->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    auto width = [&](std::string_view text) { return dc.GetTextExtent(wxString::FromUTF8(std::string(text))).x; };
    for (int index = m_firstRow; index < last; ++index) {
        const CLibraryRow* row = rows.GetRow(index);
        const library_drawing::RowPlace place = PlaceOf(index);
        dc.SetTextForeground(
            wxSystemSettings::GetColour(row->m_selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
        // Leaves one icon cell for each indent level, one for the icon itself and a gap of 2.
        // ShowDragImage uses the same sum, so that the dragged names lie where the listed ones do.
        const int textLeft = place.left + (row->m_indent + 1) * library_drawing::kIconSize + 2;
        const int textRight = place.left + place.column0 - 2;
        const int textHeight = dc.GetCharHeight();
        const int textTop = place.top + (place.height - textHeight) / 2;
        if (textRight > textLeft) {
            wxDCClipper clip(dc, wxRect(textLeft, place.top, textRight - textLeft, place.height));
            const std::string text = library_drawing::ShortenText(row->m_item->m_text, textRight - textLeft, 0, width);
            dc.DrawText(wxString::FromUTF8(text), textLeft, textTop);
        }
        int columnLeft = place.left + place.column0;
        for (int column = 1; column < 4; ++column) {
            const int w = ColumnWidth(column);
            const auto& texts = row->m_item->m_subTexts;
            // An item may carry fewer than three sub texts; m_subTexts[0] belongs to column 1.
            // Columns scrolled out of view are skipped too, but columnLeft still advances past
            // them.
            if (size_t(column - 1) < texts.size() && w > 2 * kTextMargin && columnLeft < size.x && columnLeft + w > 0) {
                wxDCClipper clip(dc, wxRect(columnLeft + kTextMargin, place.top, w - 2 * kTextMargin, place.height));
                // The margin goes in twice, once off the width and once as the argument. A column
                // of 100 thus accepts a text of up to 88 pixels, exactly the width of the clip.
                const std::string text =
                    library_drawing::ShortenText(texts[size_t(column - 1)], w - kTextMargin, kTextMargin, width);
                dc.DrawText(wxString::FromUTF8(text), columnLeft + kTextMargin, textTop);
            }
            columnLeft += w;
        }
    }
}

// ---- Scrolling ----

void CLibraryListCtrl::ScrollTo(int firstRow, int xOffset) {
    const int count = m_core.Rows().GetCount();
    const int fit = std::max(1, m_body->GetClientSize().y / m_rowHeight);
    m_firstRow = std::clamp(firstRow, 0, std::max(0, count - fit));
    // Stored unchecked, because PlaceChildren clamps it right after. Callers may therefore pass
    // any row or offset.
    m_xOffset = xOffset;
    PlaceChildren();
    m_body->Refresh();
}

// Scrolls no further than needed. With rows 10 to 19 in view, asking for row 25 makes 16 the first
// row, so that 25 becomes the last whole one; a row already in view moves nothing.
void CLibraryListCtrl::EnsureVisible(int index) {
    const int fit = std::max(1, m_body->GetClientSize().y / m_rowHeight);
    if (index < m_firstRow)
        ScrollTo(index, m_xOffset);
    else if (index >= m_firstRow + fit)
        ScrollTo(index - fit + 1, m_xOffset);
}

void CLibraryListCtrl::OnWheel(wxMouseEvent& event) {
    m_body->SetFocus();
    // One notch, a rotation of 120 with a delta of 120, moves three rows, and a positive rotation
    // moves toward the top. The floor of 1 avoids dividing by a delta of zero.
    ScrollTo(m_firstRow - event.GetWheelRotation() / std::max(1, event.GetWheelDelta()) * 3, m_xOffset);
}

// ---- Mouse ----

void CLibraryListCtrl::SelectOnly(CLibraryRow* row) {
    CLibraryRowList& rows = m_core.Rows();
    rows.ClearSelection();
    rows.SetSelected(row, true);
    rows.m_focused = row;
    // Comes last, so that the core sees the new selection and focus together.
    m_core.OnSelectionChanged();
}

wxRect CLibraryListCtrl::StageDropRect() const {
    // The view is asked for each time and may be missing or of another type. The empty rectangle
    // returned then contains no point, so no drop can count as one on the stage.
    auto* stage = dynamic_cast<CDrawView*>(GetActiveViews().stage);
    if (!stage)
        return {};
    wxRect rect(stage->ClientToScreen(wxPoint(0, 0)), stage->GetClientSize());
    const int ruler = stage->State().RulerSize();
    // Deflate takes the ruler's size off all four sides: a view of 800 by 600 with a ruler of 20
    // leaves 760 by 560.
    rect.Deflate(ruler, ruler);
    return rect;
}

void CLibraryListCtrl::OnLeftDown(wxMouseEvent& event) {
    m_body->SetFocus();
    // Taken once per press and kept for the whole drag, where both the cursor and the release test
    // use it.
    m_stageRect = StageDropRect();
    const int index = RowAt(event.GetPosition());
    CLibraryRowList& rows = m_core.Rows();
    CLibraryRow* row = rows.GetRow(index);
    m_pressOnBox = false;
    if (!row) {
        rows.ClearSelection();
        m_body->Refresh();
        return;
    }
    // Tested before the selection keys, and it returns before m_pressed is set, so pressing a box
    // does not start a drag.
    if (library_drawing::IsOnBox(*row, PlaceOf(index), event.GetX(), event.GetY())) {
        // The box toggles without touching the selection.
        m_pressOnBox = true;
        rows.ToggleRow(row);
        RowsChanged();
        // The toggle may have rebuilt the rows, so the pointer from before is not used again; the
        // row now at this index is fetched instead.
        if (CLibraryRow* again = rows.GetRow(index))
            EnsureVisible(again->m_listIndex);
        return;
    }
    if (event.ControlDown()) {
        rows.SetSelected(row, !row->m_selected);
        rows.m_focused = row;
        // The focused row stays where it is and serves as the anchor. With focus on row 3, Shift
        // and a click on 7 selects 3 to 7, and a further one on 1 selects 1 to 3.
        m_core.OnSelectionChanged();
    } else if (event.ShiftDown() && rows.m_focused && rows.m_focused->m_listIndex >= 0) {
        const int from = std::min(rows.m_focused->m_listIndex, index),
                  to = std::max(rows.m_focused->m_listIndex, index);
        rows.ClearSelection();
        for (int k = from; k <= to; ++k)
            rows.SetSelected(rows.GetRow(k), true);
        m_core.OnSelectionChanged();
    } else if (!row->m_selected) {
        SelectOnly(row);
    } else {
        // A plain press on a selected row keeps the others selected; otherwise a group of rows
        // could not be dragged.
        rows.m_focused = row;
        m_core.OnSelectionChanged();
    }
    m_pressed = true;
    m_pressPoint = event.GetPosition();
    m_dragRow = index;
    m_body->Refresh();
}

// The direction is -1 near the top, 1 near the bottom and 0 between. Points above or below the
// body count as well, so a drag past the edge goes on scrolling, but only while x lies within the
// body's width.
bool CLibraryListCtrl::DragAtEdge(const wxPoint& p, int& direction) const {
    const int height = m_body->GetClientSize().y;
    direction = p.y < kEdgeBand ? -1 : p.y >= height - kEdgeBand ? 1 : 0;
    return direction != 0 && p.x >= 0 && p.x < m_body->GetClientSize().x;
}

void CLibraryListCtrl::OnMotion(wxMouseEvent& event) {
    if (!m_dragging) {
        if (!m_pressed || !event.LeftIsDown())
            return;
        const wxPoint d = event.GetPosition() - m_pressPoint;
        // Keeps a slightly shaky click from becoming a drag: a move of (3, 3) is ignored, one of
        // (4, 0) starts it.
        if (std::abs(d.x) < 4 && std::abs(d.y) < 4)
            return;
        CLibraryRow* row = m_core.Rows().GetRow(m_dragRow);
        if (!row)
            return;
        // The core learns of the drag first. Capture comes last and brings the body the motion and
        // release events from outside its window, including those over the drag image under the
        // pointer.
        m_core.BeginDrag(row);
        m_dragging = true;
        ShowDragImage();
        m_body->CaptureMouse();
    }
    // Each movement restarts the wait, so scrolling and opening a folder happen only once the
    // pointer has rested for 300 milliseconds.
    m_timer.Stop();
    const wxPoint p = event.GetPosition();
    const int drop = RowAt(p);
    if (drop != m_dropRow) {
        m_dropRow = drop;
        m_body->Refresh();
    }
    int direction = 0;
    const CLibraryRow* dropRow = m_core.Rows().GetRow(drop);
    if (DragAtEdge(p, direction) || (dropRow && dropRow->HasChildren() && dropRow->m_closed))
        m_timer.StartOnce(300);
    const wxPoint screen = m_body->ClientToScreen(p);
    MoveDragImage(screen);
    const bool overList = wxRect(ClientToScreen(wxPoint(0, 0)), GetClientSize()).Contains(screen);
    m_body->SetCursor(wxCursor(overList || m_stageRect.Contains(screen) ? wxCURSOR_HAND : wxCURSOR_NO_ENTRY));
}

void CLibraryListCtrl::OnTimer(wxTimerEvent&) {
    if (!m_dragging)
        return;
    if (!m_body->HasCapture()) {
        EndDrag();
        return;
    }
    // A timer event carries no position, so the pointer is read from the screen.
    const wxPoint p = m_body->ScreenToClient(wxGetMousePosition());
    int direction = 0;
    if (DragAtEdge(p, direction)) {
        const int before = m_firstRow;
        ScrollTo(m_firstRow + direction, m_xOffset);
        // Rearming only after a real move keeps the list scrolling under a resting pointer and
        // stops it at either end, where the code goes on to the row under the pointer.
        if (m_firstRow != before) {
            m_timer.StartOnce(300);
            return;
        }
    }
    m_dropRow = RowAt(p);
    CLibraryRow* dropRow = m_core.Rows().GetRow(m_dropRow);
    if (dropRow && dropRow->HasChildren() && dropRow->m_closed) {
        // The rebuild that opening makes leaves the drag going: the core keeps the dragged rows as keys.
        m_core.Rows().OpenRow(dropRow);
        RowsChanged();
    }
    m_body->Refresh();
}

// Clears only this control's side of the drag. OnLeftUp and OnCaptureLost tell the core themselves
// whether it was a drop or a cancellation.
void CLibraryListCtrl::EndDrag() {
    m_timer.Stop();
    HideDragImage();
    // After a lost capture there is nothing to release, and wxWidgets asserts on a release without
    // capture.
    if (m_body->HasCapture())
        m_body->ReleaseMouse();
    m_dragging = false;
    m_pressed = false;
    m_dropRow = -1;
    m_body->SetCursor(wxCursor(wxCURSOR_ARROW));
    m_body->Refresh();
}

// wxWidgets requires a window that captures the mouse to handle this event.
void CLibraryListCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (m_dragging) {
        m_core.CancelDrag();
        EndDrag();
    }
}

void CLibraryListCtrl::OnLeftUp(wxMouseEvent& event) {
    if (!m_dragging) {
        m_pressed = false;
        return;
    }
    const wxPoint p = event.GetPosition();
    const wxPoint screen = m_body->ClientToScreen(p);
    // Worked out from the release point before EndDrag resets the drag state; the row itself is
    // looked up only when the drop is made.
    const int dropIndex = RowAt(p);
    EndDrag();
    if (m_stageRect.Contains(screen)) {
        auto* stage = dynamic_cast<CDrawView*>(GetActiveViews().stage);
        // The rectangle dates from the press, so the stage is asked for again. If it has gone
        // since, the drag is cancelled; otherwise the drop point is given in the stage's own
        // client coordinates.
        const wxPoint at = stage ? stage->ScreenToClient(screen) : wxPoint();
        if (stage)
            m_core.DropOnStage(at.x, at.y);
        else
            m_core.CancelDrag();
        return;
    }
    const bool overBody = wxRect(m_body->GetClientSize()).Contains(p);
    if (!overBody) {
        m_core.CancelDrag();
        return;
    }
    wxBusyCursor wait;
    if (CLibraryRow* row = m_core.Rows().GetRow(dropIndex))
        m_core.DropOnRow(row);
    else
        m_core.DropOnEmptySpace();
}

void CLibraryListCtrl::OnDoubleClick(wxMouseEvent& event) {
    const int index = RowAt(event.GetPosition());
    CLibraryRow* row = m_core.Rows().GetRow(index);
    if (!row)
        return;
    // A press on the box already toggled the folder.
    const bool onBox = library_drawing::IsOnBox(*row, PlaceOf(index), event.GetX(), event.GetY());
    m_core.DoubleClick(row, onBox);
    // The double click may have changed the rows, so the row to show is taken from the selection
    // and not from the pointer used above.
    if (CLibraryRow* shown = m_core.Rows().FirstSelected())
        EnsureVisible(shown->m_listIndex);
    m_body->Refresh();
}

// A right click on a selected row or on empty space keeps the selection. The menu is built only
// after the selection is settled, since the core chooses its entries from it.
void CLibraryListCtrl::ShowContextMenu(const wxPoint& bodyPoint) {
    CLibraryRow* row = m_core.Rows().GetRow(RowAt(bodyPoint));
    if (row && !row->m_selected) {
        SelectOnly(row);
        m_body->Refresh();
    }
    std::unique_ptr<wxMenu> menu(ContextMenu(m_core));
    // PopupMenu wants a point relative to this window, hence the body's position is added. It
    // returns once the menu is closed, so the menu can be freed at the end of the method.
    PopupMenu(menu.get(), m_body->GetPosition() + bodyPoint);
}

void CLibraryListCtrl::OnRightUp(wxMouseEvent& event) {
    ShowContextMenu(event.GetPosition());
}

// ---- Drag image ----

void CLibraryListCtrl::ShowDragImage() {
    // The union of the selected rows' column 0, filled with pure green, each row's icon and name at its place;
    // the green is cut away.
    const CLibraryRowList& rows = m_core.Rows();
    // Rows 2 and 4 selected, 20 high and 150 wide, give an area of 150 by 60; the strip of row 3
    // stays green and so disappears.
    wxRect area;
    for (const CLibraryRow* row : rows.SelectedRows()) {
        const library_drawing::RowPlace place = PlaceOf(row->m_listIndex);
        const wxRect rect(place.left, place.top, place.column0, place.height);
        area = area.IsEmpty() ? rect : area.Union(rect);
    }
    if (area.IsEmpty())
        return;
    quarnel::PixelBuffer image(area.width, area.height);
    image.FillRect({0, 0, area.width, area.height}, quarnel::PremultipliedFrom({0, 255, 0, 255}));
    for (const CLibraryRow* row : rows.SelectedRows()) {
        const library_drawing::RowPlace place = PlaceOf(row->m_listIndex);
        library_drawing::DrawIcon(
            image, row->m_item->m_icon, place.left - area.x + row->m_indent * library_drawing::kIconSize,
            place.top - area.y + (place.height - library_drawing::kIconSize) / 2, false, area.width);
    }
    m_dragBitmap = PixelBufferBitmap(image);
    {
        wxMemoryDC dc(m_dragBitmap);
        dc.SetFont(m_body->GetFont());
        dc.SetTextForeground(*wxBLACK);
        for (const CLibraryRow* row : rows.SelectedRows()) {
            const library_drawing::RowPlace place = PlaceOf(row->m_listIndex);
            dc.DrawText(wxString::FromUTF8(row->m_item->m_text),
                        place.left - area.x + (row->m_indent + 1) * library_drawing::kIconSize + 2,
                        place.top - area.y + (place.height - dc.GetCharHeight()) / 2);
        }
    }
    // SetShape needs the wxFRAME_SHAPED style given here.
    m_dragImage = new wxPopupWindow(this, wxBORDER_NONE | wxFRAME_SHAPED);
    m_dragImage->SetSize(area.GetSize());
    m_dragImage->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(m_dragImage);
        dc.DrawBitmap(m_dragBitmap, 0, 0);
    });
    m_dragImage->SetShape(wxRegion(m_dragBitmap, *wxGREEN));
    m_dragImage->Show();
}

void CLibraryListCtrl::MoveDragImage(const wxPoint& screen) {
    // The offset puts the picture's corner 8 pixels up and left of the pointer, whichever row was
    // gripped.
    if (m_dragImage)
        m_dragImage->Move(screen - wxPoint(8, 8));
}

void CLibraryListCtrl::HideDragImage() {
    if (m_dragImage) {
        m_dragImage->Destroy();
        // With the pointer cleared, a later move or hide does nothing.
        m_dragImage = nullptr;
    }
}

// ---- Keys ----

void CLibraryListCtrl::OnKey(wxKeyEvent& event) {
    CLibraryRowList& rows = m_core.Rows();
    CLibraryRow* selected = rows.FirstSelected();
    switch (event.GetKeyCode()) {
    case WXK_NUMPAD_ADD:
    case WXK_NUMPAD_SUBTRACT:
    case WXK_NUMPAD_MULTIPLY: {
        if (!selected)
            return;
        wxBusyCursor wait;
        // The key outlasts the rebuild that opening or closing may cause; the pointer may not. The
        // row is found again by it below.
        const LibraryItemKey key = selected->Key();
        if (event.GetKeyCode() == WXK_NUMPAD_ADD)
            rows.OpenRow(selected);
        else if (event.GetKeyCode() == WXK_NUMPAD_SUBTRACT)
            rows.CloseRow(selected);
        else
            rows.OpenAll(selected);
        RowsChanged();
        if (CLibraryRow* row = rows.FindRow(key); row && row->m_listIndex >= 0)
            EnsureVisible(row->m_listIndex);
        return;
    }
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        m_core.DeleteKey();
        return;
    case WXK_LEFT:
    case WXK_RIGHT: {
        // Moves the focused column and scrolls just enough to show it. With widths of 150, 100,
        // 100 and 100 and a body 300 wide, column 3 spans 350 to 450, so the offset becomes 150.
        rows.m_focusedColumn = std::clamp(rows.m_focusedColumn + (event.GetKeyCode() == WXK_LEFT ? -1 : 1), 0, 3);
        int left = 0;
        for (int k = 0; k < rows.m_focusedColumn; ++k)
            left += ColumnWidth(k);
        const int width = m_body->GetClientSize().x;
        int offset = m_xOffset;
        if (left < offset)
            offset = left;
        else if (left + ColumnWidth(rows.m_focusedColumn) > offset + width)
            offset = left + ColumnWidth(rows.m_focusedColumn) - width;
        ScrollTo(m_firstRow, offset);
        return;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (selected)
            EnsureVisible(selected->m_listIndex);
        return;
    case WXK_UP:
    case WXK_DOWN: {
        // Without a shown focused row the start is -1, so that Down goes to row 0, and Up is
        // clamped to row 0 as well.
        const int from = rows.m_focused && rows.m_focused->m_listIndex >= 0 ? rows.m_focused->m_listIndex : -1;
        const int to = std::clamp(from + (event.GetKeyCode() == WXK_UP ? -1 : 1), 0, rows.GetCount() - 1);
        if (CLibraryRow* row = rows.GetRow(to)) {
            SelectOnly(row);
            EnsureVisible(to);
            m_body->Refresh();
        }
        return;
    }
    default:
        // Keys not handled here are passed on; the cases above consume theirs.
        event.Skip();
    }
}
