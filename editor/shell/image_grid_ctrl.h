#pragma once

#include "editor/shell/command_ids.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <cstdint>
#include <string>

class CMovieModel;

// The rules of the image thumbnail grid without a window: 35 × 25 pixel cells, columns = width div 35.
namespace ImageGrid {
inline constexpr int kCellWidth = 35;
inline constexpr int kCellHeight = 25;
inline constexpr int kDeleteImageCommand = CommandIds::Cmd(33396);

struct Layout {
    int columns;
    int rows;
};
Layout ComputeLayout(int clientWidth, int clientHeight);
// The cell of image n in off-screen coordinates, and its 32 × 22 thumbnail.
wxRect CellRect(int n, int columns);
wxRect ThumbnailRect(int n, int columns);
// The image index under a view point: the first of the imageCount cells (in view coordinates, edges
// included) that holds it, plus the rows scrolled away; the selected index when none does.
int HitTest(const wxPoint& point, int imageCount, int columns, int firstVisibleRow, int selected);
// The selected index after the image at deletedIndex went: one back when it lay after it, or when it was
// that image and not the first.
int SelectionAfterDelete(int selected, int deletedIndex);
// String 232 (lines broken by \n) with the image's name, size, depth and data size in kb.
std::string TooltipText(const std::string& name, int width, int height, int bitsPerPixel, uint64_t dataSize);
} // namespace ImageGrid

// What the grid asks of the stroke and fill pane it sits in.
class IImageGridHost {
public:
    virtual ~IImageGridHost() = default;
    // The chosen image changed: the fill swatch is redrawn and the fill applied to the selection.
    virtual void RedrawFillSwatch() = 0;
    virtual void ApplyToSelection(int what) = 0;
};

// The thumbnail grid of the current movie's images in the stroke and fill pane's Bitmap fill: a click
// chooses the fill's image, hovering shows the image's details, the context menu deletes an image. The
// thumbnails are drawn into an off-screen bitmap ten client heights tall, rebuilt only after SetReload.
class CImageGridCtrl : public wxWindow {
public:
    CImageGridCtrl(wxWindow* parent, wxWindowID id, IImageGridHost* host, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    void SetReload(bool reload) { m_reload = reload; }
    void ComputeLayout();
    // After the image at that index was deleted: the selection follows, and the grid reloads at once.
    void OnImageDeleted(int index);
    // Selects the image with that id (repaints when the selection changed).
    void SelectImage(int32_t imageId);
    int HitTest(const wxPoint& point) const;

    int GetSelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int index) { m_selected = index; }
    // 1-based, set by the pane's scroll bar.
    void SetFirstVisibleRow(int row);
    int GetColumns() const { return m_columns; }
    int GetContextMenuIndex() const { return m_menuIndex; }
    // The tooltip text for a view point; empty over no image.
    std::string TooltipAt(const wxPoint& point) const;

    // The Delete Image command on the image of the last context menu.
    void OnDeleteImage();

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void RenderOffscreen(int highlighted);

    IImageGridHost* m_host;
    int m_columns = 1;
    int m_rows = 0;
    int m_selected = -1;
    bool m_reload = true;
    wxBitmap m_offscreen;
    int m_offscreenWidth = 0;
    int m_offscreenHeight = 0;
    int m_firstVisibleRow = 1;
    int m_menuIndex = -1;
    int m_highlight = -1; // drawn as chosen until the next repaint
};
