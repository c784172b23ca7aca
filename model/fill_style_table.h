#pragma once

#include "model/fill_style.h"

#include <vector>

// The fill styles of a movie, oldest first. Never empty after construction.
class CFillStyleTable : public CModelObject {
public:
    CFillStyleTable(); // one style: id 1, solid blue at alpha 100

    const std::vector<std::unique_ptr<CFillStyle>>& GetStyles() const { return m_styles; }
    CFillStyle* GetFillStyle(int32_t id) const;
    // Takes the style, gives it the smallest free id and appends it; returns the id. -1 for no style. A full
    // table shows a message, leaves the style with the caller and returns 1.
    int32_t AddFillStyle(std::unique_ptr<CFillStyle>&& style);
    int32_t AddSolidFill(uint32_t rgb, uint8_t alphaPercent);
    int32_t AddBitmapFill(int32_t bitmapRef);
    // A gradient of that type, colour 0x64FFFFFF, with the first count stops (at most 15) copied.
    int32_t AddGradientFillFromStops(int32_t type, int count, const CGradientStop* stops);
    // The first style that looks the same (solid: colour word; gradients: count and the stops in use;
    // bitmap: the signed reference); added when none does. Type 0 or unknown types give 0. Remembers the
    // result as the last id.
    int32_t FindFillStyle(int32_t type, uint32_t rgb, uint8_t alphaPercent, int count, const CGradientStop* stops,
                          int32_t bitmapRef);
    // Ids below 1 are ignored.
    void RemoveFillStyle(int32_t id);
    void CopyFrom(const CFillStyleTable& other);

    // int32 count; then each style record in order. Loading replaces every style; the last id stays.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_lastId = 1;

private:
    std::vector<std::unique_ptr<CFillStyle>> m_styles;
};
