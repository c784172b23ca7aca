/*
 * Works out how much room an instance takes up, choosing the way by the kind of its first
 * reference. Shapes use the corners stored in the instance, symbols call the function again for
 * the instances in their first frame, and texts use the edges of their box. Only a size comes
 * back, so the symbol branch adds each child's position itself. Other kinds and elements that are
 * not found measure 0 by 0.
 */
#include "model/instance_extent.h"

#include "model/movie_model.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

void MeasureInstanceExtent(const CMovieModel& movie, const CInstance& instance, double& width, double& height,
                           int maxDepth, int depth) {
    width = height = 0.0;
    switch (instance.FirstKind()) {
    case ElementKind::Shape: {
        const auto [minX, maxX] =
            std::minmax_element(std::begin(instance.m_box->m_cornerX), std::end(instance.m_box->m_cornerX));
        const auto [minY, maxY] =
            std::minmax_element(std::begin(instance.m_box->m_cornerY), std::end(instance.m_box->m_cornerY));
        width = *maxX - *minX;
        height = *maxY - *minY;
        // An instance that was never shown has no corners yet: its shape's box, scaled.
        if (width == 0.0 && height == 0.0)
            if (const CShapeElement* shape = movie.FindShape(instance.FirstElementId())) {
                // The absolute value keeps a mirrored shape positive: 40 units at scale -0.5 give
                // 20. Rotate/skew is not counted in this fallback.
                width = std::fabs((shape->m_right - shape->m_left) * instance.m_scaleX);
                height = std::fabs((shape->m_bottom - shape->m_top) * instance.m_scaleY);
            }
        break;
    }
    case ElementKind::Group:
    case ElementKind::Button:
    case ElementKind::MovieClip:
    case ElementKind::Graphic: {
        const CTimeline* symbol = movie.FindTimeline(instance.FirstElementId());
        if (!symbol || depth >= maxDepth)
            break;
        // Starts inside out, so a symbol without instances in frame 1 fails the test after the
        // loops.
        double left = std::numeric_limits<double>::max(), top = left;
        double right = std::numeric_limits<double>::lowest(), bottom = right;
        for (const auto& layer : symbol->m_layers) {
            const CFrame* frame = layer->GetFrame(1);
            if (!frame)
                continue;
            for (const auto& child : frame->m_instances) {
                double w = 0.0, h = 0.0;
                MeasureInstanceExtent(movie, *child, w, h, maxDepth, depth + 1);
                // A child at x = 100 that is 30 wide covers 85 to 115. A nested symbol beyond
                // maxDepth measures 0 and so counts as a point at its position.
                left = std::min(left, child->m_positionX - w / 2);
                right = std::max(right, child->m_positionX + w / 2);
                top = std::min(top, child->m_positionY - h / 2);
                bottom = std::max(bottom, child->m_positionY + h / 2);
            }
        }
        // A symbol that shows nothing in frame 1 measures nothing.
        if (right >= left && bottom >= top) {
            width = right - left;
            height = bottom - top;
        }
        break;
    }
    case ElementKind::Text:
        if (const CTextElement* text = movie.FindLibraryObject(instance.FirstElementId())) {
            width = text->m_right;
            height = text->m_bottom;
        }
        break;
    default:
        break;
    }
}
