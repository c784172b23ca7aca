#pragma once

#include "platform/pixel_buffer.h"

#include <cstdint>
#include <vector>

// The colour picker's pictures and its search for a colour, made apart from any window so that tests can check
// them.
namespace Spectrum {

inline constexpr int kSquareWidth = 88;
inline constexpr int kSquareHeight = 87;
inline constexpr float kHueStep = 1536.0f / 87.0f;
inline constexpr uint32_t kMarkerColour = 0xDCDCDC;

// The hues the picker offers, red round to red again, as the model stores colours.
std::vector<uint32_t> BuildHueTable(float step);
// The square of one hue: column x, row y at index y + height * x.
std::vector<uint32_t> BuildPalette(uint32_t hue, int width = kSquareWidth, int height = kSquareHeight);

struct Cell {
    int hue = 0, x = 0, y = 0;
};
// The first cell (over hues, columns, rows) with the smallest largest channel difference.
Cell FindNearestColor(const std::vector<std::vector<uint32_t>>& palettes, int width, int height, uint32_t colour);

} // namespace Spectrum

class CColorSpectrumCore {
public:
    // The image area is the client area.
    void SetSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The image stays the caller's (column by column).
    void SetPalette(uint32_t hue, const std::vector<uint32_t>* image) {
        m_hue = hue;
        m_image = image;
    }
    void SetChosenPoint(int x, int y) { m_chosenX = x, m_chosenY = y; }
    int ChosenX() const { return m_chosenX; }
    int ChosenY() const { return m_chosenY; }

    // The image with the marker at the chosen point.
    const quarnel::PixelBuffer& Paint();
    const quarnel::PixelBuffer& Picture() const { return m_picture; }

    // The marker drag on the painted picture: the cross is XOR-drawn, so each move erases the last one.
    void BeginMarkerDrag(int x, int y);
    void SetMarker(int x, int y);
    void MoveMarker();
    // Erases the dragged cross, makes the point the chosen one and paints again.
    void EndMarkerDrag(int x, int y);
    bool IsDragging() const { return m_dragging; }

    // The pixels of the cross about (x, y), clipped to the area: each arm two pixels thick and five long,
    // two pixels off the centre.
    static std::vector<std::pair<int, int>> CrossPixels(int x, int y, int width, int height);

private:
    void DrawCross(int x, int y, bool xorMode);

    int m_width = 84, m_height = 84;
    uint32_t m_hue = 0;
    const std::vector<uint32_t>* m_image = nullptr;
    int m_chosenX = 0, m_chosenY = 0;
    bool m_dragging = false;
    int m_currentX = 0, m_currentY = 0, m_previousX = 0, m_previousY = 0;
    quarnel::PixelBuffer m_picture;
};
