#pragma once

#include <wx/bitmap.h>

// The effect wizard's own pictures.
namespace GlintcraftPictures {

// The tree's two 16 x 16 images side by side: 0 an effect, 1 a category; white is transparent.
wxBitmap TreeImages();
inline constexpr int kEffectImage = 0;
inline constexpr int kCategoryImage = 1;

// The slider picture beside the border width: normal, under the mouse, disabled (12 x 20 each).
wxBitmap SliderNormal();
wxBitmap SliderHot();
wxBitmap SliderDisabled();

} // namespace GlintcraftPictures
