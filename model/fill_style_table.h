#pragma once

#include "model/fill_style.h"
#include "model/style_ids.h"

#include <vector>

class CBitmapElement;
class CMovieModel;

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
    // A solid fill with the colour word of the given style.
    int32_t AddSolidFillLike(const CFillStyle& style);
    int32_t AddBitmapFill(int32_t bitmapRef);
    // Adds the image to the movie (the one that owns this table) and a stretched bitmap fill of it; 0,
    // adding nothing, without a movie.
    int32_t AddBitmapFillForImage(std::unique_ptr<CBitmapElement> image, CMovieModel* movie);
    // A gradient of that type, colour 0x64FFFFFF, with the first count stops copied. More than 15 stops are
    // cut to the 15 a gradient holds.
    int32_t AddGradientFillFromStops(int32_t type, int count, const CGradientStop* stops);
    // The same from parallel arrays of colour words and ratios.
    int32_t AddGradientFill(int32_t type, int32_t count, const int32_t* colours, const int32_t* ratios);
    // The first style that looks the same (solid: colour word; gradients: count and the stops in use;
    // bitmap: the signed reference); added when none does. Type 0 or unknown types give 0. Remembers the
    // result as the last id.
    int32_t FindFillStyle(int32_t type, uint32_t rgb, uint8_t alphaPercent, int count, const CGradientStop* stops,
                          int32_t bitmapRef);
    // A style arriving from another movie: the same search, except that a bitmap fill matches a style whose
    // image in the movie (the one that owns this table) is the same picture as the given one (whatever the
    // sign of the reference); a missing one is added (a stretched bitmap fill together with a copy of the
    // image). Null or unknown types give 0.
    int32_t FindFillStyleLike(const CFillStyle* style, const CBitmapElement* image, CMovieModel* movie);
    // Ids below 1 are ignored.
    void RemoveFillStyle(int32_t id);
    void CopyFrom(const CFillStyleTable& other);

    // int32 count; then each style record in order. Loading replaces every style; the last id stays.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_lastId = 1;

private:
    std::vector<std::unique_ptr<CFillStyle>> m_styles;
    CStyleIds<CFillStyle> m_ids;
};
