/*
 * Shows the current movie's images as a grid of small cells and turns mouse positions into image
 * indices. The free functions hold the cell arithmetic, and the window adds selection, scrolling
 * and drawing. Thumbnails go into an off-screen bitmap that starts at the first row; a paint
 * redraws the frames there and copies the part that begins at the first visible row. The
 * thumbnails themselves are redrawn only when the reload flag is set or the client size has
 * changed, so a method that changes the images must set that flag, while a new selection needs
 * just a repaint.
 */
#include "editor/shell/image_grid_ctrl.h"

#include "editor/stage/operations/library_ops.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <cstdio>

namespace ImageGrid {

// Whole cells only: 100 × 60 pixels give 2 columns and 2 rows. A width below 35 gives 0 columns,
// which the callers raise to 1.
Layout ComputeLayout(int clientWidth, int clientHeight) {
    return {clientWidth / kCellWidth, clientHeight / kCellHeight};
}

// At least one column, or the division would fail. Image 7 in 3 columns is in column 1 of row 2,
// at (35, 50).
wxRect CellRect(int n, int columns) {
    columns = std::max(columns, 1);
    return wxRect(kCellWidth * (n % columns), kCellHeight * (n / columns), kCellWidth, kCellHeight);
}

// The offset of 3 leaves room for the frame lines at the left and top; 3 + 32 and 3 + 22 end
// exactly at the cell's size.
wxRect ThumbnailRect(int n, int columns) {
    const wxRect cell = CellRect(n, columns);
    return wxRect(cell.x + 3, cell.y + 3, 32, 22);
}

// On a shared edge the lower index wins: x = 35 in the first row is still cell 0. With 3 columns
// and first visible row 2, a hit on cell 1 gives image 4. Once scrolled, the result can reach
// imageCount or more, so OnLeftDown compares it again.
int HitTest(const wxPoint& point, int imageCount, int columns, int firstVisibleRow, int selected) {
    for (int n = 0; n < imageCount; ++n) {
        const wxRect cell = CellRect(n, columns);
        // Edges included: the cell spans x to x + 35 and y to y + 25.
        if (point.x >= cell.x && point.x <= cell.x + kCellWidth && point.y >= cell.y && point.y <= cell.y + kCellHeight)
            return n + (firstVisibleRow - 1) * std::max(columns, 1);
    }
    return selected;
}

// With 3 selected, deleting 1 or 3 gives 2, and deleting 5 leaves 3. Index 0 stays 0 when image 0
// goes, and -1 (no selection) stays -1.
int SelectionAfterDelete(int selected, int deletedIndex) {
    if (selected > deletedIndex || (selected == deletedIndex && selected != 0))
        return selected - 1;
    return selected;
}

// The name is joined outside the fixed buffer, so its length does not matter. 2560 bytes read as
// "2.5 kb".
std::string TooltipText(const std::string& name, int width, int height, int bitsPerPixel, uint64_t dataSize) {
    char details[160];
    std::snprintf(details, sizeof details, "\nDimensions: %d x %d\nDepth: %d bpp\nSize: %.1f kb", width, height,
                  bitsPerPixel, static_cast<double>(dataSize) / 1024.0);
    return name + details;
}

} // namespace ImageGrid

namespace {

// An element without pixels gives an invalid image, which the caller tests with IsOk and leaves
// blank. The scaling stretches to 32 × 22 without keeping the proportions.
wxImage ThumbnailOf(const CBitmapElement& element) {
    const quarnel::Image* image = element.GetImage();
    if (!image || image->IsEmpty())
        return wxImage();
    wxImage picture(image->Width(), image->Height());
    // The alpha channel must exist before SetAlpha can write to it.
    picture.InitAlpha();
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            // Alpha is in the top byte, then red, green and blue: 0x80FF0000 is red at alpha 128.
            const uint32_t argb = image->Pixel(x, y);
            picture.SetRGB(x, y, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            picture.SetAlpha(x, y, argb >> 24);
        }
    return picture.Scale(32, 22, wxIMAGE_QUALITY_HIGH);
}

} // namespace

// wxAutoBufferedPaintDC in OnPaint requires the paint background style. The delete command is
// bound here because the context menu is popped up on this window.
CImageGridCtrl::CImageGridCtrl(wxWindow* parent, wxWindowID id, IImageGridHost* host, const wxPoint& pos,
                               const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_SIMPLE), m_host(host) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CImageGridCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CImageGridCtrl::OnLeftDown, this);
    Bind(wxEVT_RIGHT_UP, &CImageGridCtrl::OnRightUp, this);
    Bind(wxEVT_MOTION, &CImageGridCtrl::OnMotion, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDeleteImage(); }, ImageGrid::kDeleteImageCommand);
}

// m_columns never falls below 1, which the modulo in RenderOffscreen depends on.
void CImageGridCtrl::ComputeLayout() {
    const wxSize client = GetClientSize();
    const ImageGrid::Layout layout = ImageGrid::ComputeLayout(client.x, client.y);
    m_columns = std::max(layout.columns, 1);
    m_rows = layout.rows;
}

// No reload is needed: the off-screen bitmap already holds the lower rows, and OnPaint merely
// copies from another height.
void CImageGridCtrl::SetFirstVisibleRow(int row) {
    m_firstVisibleRow = std::max(row, 1);
    Refresh();
}

int CImageGridCtrl::HitTest(const wxPoint& point) const {
    const CMovieModel* movie = GetCurrentMovie();
    return ImageGrid::HitTest(point, movie ? movie->GetImageCount() : 0, m_columns, m_firstVisibleRow, m_selected);
}

// The images after the deleted one move up a cell, so all thumbnails are redrawn. Update paints
// immediately instead of waiting for the event loop.
void CImageGridCtrl::OnImageDeleted(int index) {
    m_selected = ImageGrid::SelectionAfterDelete(m_selected, index);
    m_reload = true;
    Refresh();
    Update();
}

// The host is not told, so a selection made this way does not apply a fill to the stage as a click
// does.
void CImageGridCtrl::SelectImage(int32_t imageId) {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    const int index = movie->GetImageIndex(imageId);
    if (index != m_selected) {
        m_selected = index;
        Refresh();
    }
}

// Brings the bitmap up to date: thumbnails on a reload, frames on each call, because the
// highlighted cell can change without a reload.
void CImageGridCtrl::RenderOffscreen(int highlighted) {
    const wxSize client = GetClientSize();
    if (!m_offscreen.IsOk() || client.x != m_offscreenWidth || client.y != m_offscreenHeight) {
        // Never zero, since a bitmap needs a real size. A client height of 200 gives 2000 pixels,
        // room for 80 rows.
        m_offscreenWidth = std::max(client.x, 1);
        m_offscreenHeight = std::max(client.y, 1);
        m_offscreen = wxBitmap(m_offscreenWidth, m_offscreenHeight * 10);
        m_reload = true;
    }
    const CMovieModel* movie = GetCurrentMovie();
    const int count = movie ? movie->GetImageCount() : 0;
    wxMemoryDC dc(m_offscreen);
    if (m_reload) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Has to come before the cells are placed, as the new width may hold another number of
        // columns.
        ComputeLayout();
        for (int n = 0; n < count; ++n) {
            const wxRect thumb = ImageGrid::ThumbnailRect(n, m_columns);
            if (thumb.y >= m_offscreen.GetHeight())
                break; // beyond ten client heights
            wxImage picture = ThumbnailOf(*movie->GetImageAt(n));
            if (picture.IsOk())
                dc.DrawBitmap(wxBitmap(picture), thumb.GetTopLeft(), true);
        }
        m_reload = false;
    }
    // The frame lines run at x + 1 and x + 36 and the thumbnail fills x + 3 to x + 34, so
    // redrawing frames does not touch the pictures.
    for (int n = 0; n < count; ++n) {
        const wxRect cell = ImageGrid::CellRect(n, m_columns);
        const int x = cell.x, y = cell.y;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        if (n == highlighted) {
            dc.SetPen(wxPen(wxColour(255, 0, 0)));
            dc.DrawRectangle(x + 1, y + 1, 36, 26);
        } else {
            // A cell's frame is its right and bottom edge, and the left or top edge at the grid's border.
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawRectangle(x + 1, y + 1, 36, 26); // clears an earlier red frame
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(x + 36, y + 1, x + 36, y + 27);
            dc.DrawLine(x + 36, y + 26, x, y + 26);
            if (n % m_columns == 0)
                dc.DrawLine(x + 1, y + 1, x + 1, y + 27);
            if (n < m_columns)
                dc.DrawLine(x + 1, y + 1, x + 37, y + 1);
        }
    }
}

// A highlight set by the context menu takes the place of the selection for this paint. With first
// visible row 3 the copy starts at 50.
void CImageGridCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    RenderOffscreen(m_highlight >= 0 ? m_highlight : m_selected);
    wxMemoryDC source(m_offscreen);
    const wxSize client = GetClientSize();
    const int top = (m_firstVisibleRow - 1) * ImageGrid::kCellHeight;
    dc.Blit(0, 0, client.x, client.y, &source, 0, top);
}

void CImageGridCtrl::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    const CMovieModel* movie = GetCurrentMovie();
    const int n = HitTest(event.GetPosition());
    // A click outside the cells ends here too, as HitTest then returns the selected index.
    if (!movie || n >= movie->GetImageCount() || n == m_selected)
        return;
    // Set before the host is called, so that GetSelectedIndex already gives the new image there.
    m_selected = n;
    if (m_host) {
        m_host->RedrawFillSwatch();
        m_host->ApplyToSelection(1);
    }
    Refresh();
    Update();
}

// No menu opens over the selected image or outside the cells, where HitTest returns that same
// index.
void CImageGridCtrl::OnRightUp(wxMouseEvent& event) {
    const int n = HitTest(event.GetPosition());
    if (n != m_selected) {
        // Kept after the menu closes, because OnDeleteImage reads it.
        m_menuIndex = n;
        // n is drawn as chosen while its menu is open.
        m_highlight = n;
        // Update paints synchronously, so the highlight can be cleared right away; the picture
        // stays until the next repaint, which shows the selection again.
        Refresh();
        Update();
        m_highlight = -1;
        wxMenu menu;
        menu.Append(ImageGrid::kDeleteImageCommand, "&Delete Image");
        PopupMenu(&menu, event.GetPosition());
    }
    event.Skip();
}

void CImageGridCtrl::OnDeleteImage() {
    const int index = m_menuIndex;
    CMovieModel* movie = GetCurrentMovie();
    if (index < 0 || !movie)
        return;
    // The delete keeps an image a fill uses and says so ("Can not delete image"); else it tells the pane,
    // which calls OnImageDeleted.
    const int32_t id = movie->GetImageIdAt(index);
    DeleteLibraryItem(id, 6);
    Refresh();
}

// Walks real image indices from the first visible one and subtracts it for the cell: with 3
// columns and first visible row 2, image 4 is tested against cell 1. Thus it cannot run past the
// last image.
std::string CImageGridCtrl::TooltipAt(const wxPoint& point) const {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return {};
    const int first = (m_firstVisibleRow - 1) * m_columns;
    for (int n = first; n < movie->GetImageCount(); ++n) {
        const wxRect cell = ImageGrid::CellRect(n - first, m_columns);
        if (point.x >= cell.x && point.x <= cell.x + ImageGrid::kCellWidth && point.y >= cell.y &&
            point.y <= cell.y + ImageGrid::kCellHeight) {
            const CBitmapElement* image = movie->GetImageAt(n);
            const int depth = image->HasAlpha() ? 32 : 24;
            return ImageGrid::TooltipText(image->m_name, image->GetWidth(), image->GetHeight(), depth,
                                          image->GetImageDataSize());
        }
    }
    return {};
}

// The tip is set only when its text differs, so moving within one cell leaves it alone.
void CImageGridCtrl::OnMotion(wxMouseEvent& event) {
    const std::string tip = TooltipAt(event.GetPosition());
    if (tip.empty())
        UnsetToolTip();
    else if (GetToolTipText() != wxString::FromUTF8(tip))
        SetToolTip(wxString::FromUTF8(tip));
    event.Skip();
}
