#pragma once

#include "platform/pixel_buffer.h"

#include <cstdint>
#include <vector>

// One colour stop of the stroke and fill pane's gradient: its id (1-based), position along the bar (0 to
// 255), alpha percent and colour (COLORREF, red in the low byte).
struct ColorStop {
    int32_t id = 0;
    int32_t position = 0;
    int32_t alpha = 100;
    uint32_t colour = 0;
    bool operator==(const ColorStop&) const = default;
};

inline constexpr int kMaxColorStops = 15;

// A stable sort by position: among equal positions the earlier stop comes first.
std::vector<ColorStop> SortColorStops(const ColorStop* stops, int count);

// A colour and an alpha table for a run of a entries along the stops (the strip's column and ring tables).
struct GradientTable {
    std::vector<uint32_t> colours;
    std::vector<double> alphas;
};
GradientTable BuildGradientTable(const std::vector<ColorStop>& sorted, int length);

// The drawing of the gradient strip without a window: the pane's colour being edited (nothing, a solid, a
// linear or a radial gradient) with its alpha over a white ground ruled with a grey grid, into a client-sized
// picture. The 16-bit path keeps 5-6-5 pixels, as a 16-bit display's bitmap would.
class CGradientStripCore {
public:
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetColor(uint32_t colour) { m_colour = colour; }
    void SetAlpha(int alpha) { m_alpha = alpha; }
    int GetAlpha() const { return m_alpha; }
    // The client size; the inner rectangle becomes (0, 0, width - 2, height - 2) and the drawn area sits at
    // (1, 1) inside the frame.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    int InnerWidth() const { return m_innerWidth; }
    int InnerHeight() const { return m_innerHeight; }
    // Sorts the stops (at most 15 taken) and rebuilds the tables when they differ from the held ones; true
    // when they did.
    bool SetStops(const ColorStop* stops, int count);
    const std::vector<ColorStop>& Stops() const { return m_stops; }
    const GradientTable& Columns() const { return m_columns; }
    const GradientTable& Rings() const { return m_rings; }
    // The colour the bar shows at an inner column (clamped to the table); the solid colour without one.
    uint32_t ColumnColor(int column) const;

    // Paints the strip for a display of that depth (32, else 16) with the background colour shown by mode 0
    // and around the frame. A depth change drops the surfaces first. The picture: client-sized.
    const quarnel::PixelBuffer& Paint(int depth, uint32_t paneBackground);
    // The 16-bit surface of the last 16-bit paint (5-6-5, red in the top bits), client-sized.
    const std::vector<uint16_t>& Surface16() const { return m_surface16; }
    int Depth() const { return m_depth; }
    // How often the surfaces were made (they are kept between paints of one depth).
    int SurfaceBuilds() const { return m_surfaceBuilds; }

private:
    void EnsureSurfaces(int depth);
    int RingIndex(int i, int j, int w, int h) const;
    void DrawRadial(uint32_t* out32, uint16_t* out16, int w, int h) const;

    int m_mode = 1;
    uint32_t m_colour = 0;
    int m_alpha = 100;
    int m_clientWidth = 122, m_clientHeight = 20;
    int m_innerWidth = 120, m_innerHeight = 18;
    std::vector<ColorStop> m_stops;
    GradientTable m_columns, m_rings;
    int m_depth = 32;
    bool m_haveSurfaces = false;
    int m_surfaceBuilds = 0;
    std::vector<uint32_t> m_surface32, m_background32;
    std::vector<uint16_t> m_surface16, m_background16;
    quarnel::PixelBuffer m_window;
};

// COLORREF to an opaque pixel of the platform buffer, and back.
inline uint32_t PixelFromColorRef(uint32_t c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline uint32_t ColorRefFromPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// COLORREF to 5-6-5 and back (channels widened by shifting left).
inline uint16_t Pixel565FromColorRef(uint32_t c) {
    return uint16_t(((c & 0xFF) >> 3) << 11 | (((c >> 8) & 0xFF) >> 2) << 5 | ((c >> 16) & 0xFF) >> 3);
}
inline uint32_t ColorRefFrom565(uint16_t p) {
    return ((p >> 11) & 0x1F) << 3 | (((p >> 5) & 0x3F) << 2) << 8 | ((p & 0x1F) << 3) << 16;
}
