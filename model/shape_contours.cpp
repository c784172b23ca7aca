// The display items of a shape: one contour per fill region, with its styles resolved and its fill frame
// placed.
#include "model/contour.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "model/shape_element.h"

#include <cmath>

namespace {

void SetEmptyFill(CFillStyle& fill) {
    fill = CFillStyle();
    fill.m_type = FillType::None;
    fill.m_colour = 0x64000000;
}

// Turns and scales the offsets about the fill centre (scale in ten-thousandths, rotation in ten-thousandths
// of a radian).
void PlaceOffset(const FillGeometry& g, double ox, double oy, double& x, double& y) {
    double px = ox, py = oy;
    if (g.m_fillRotation != 0) {
        const double r = g.m_fillRotation / 10000.0;
        const double tx = px * std::cos(r) - py * std::sin(r);
        py = px * std::sin(r) + py * std::cos(r);
        px = tx;
    }
    if (g.m_fillScale != 10000) {
        const double s = g.m_fillScale / 10000.0;
        px *= s;
        py *= s;
    }
    x = g.m_fillCentre.x + px;
    y = g.m_fillCentre.y + py;
}

StagePoint ToStage(const CPoint2D& p) {
    return {p.x, p.y};
}

} // namespace

CContour* CShapeElement::BuildContours(std::vector<std::unique_ptr<CContour>>& out, int32_t& strokeWidth,
                                       const CMovieModel* movie) {
    if (!m_flattened)
        RecomputeRegionPoints();
    if (!movie)
        movie = GetCurrentMovie();
    const CFillStyleTable* fills = movie ? &movie->m_fillStyles : nullptr;
    const CLineStyleTable* lines = movie ? &movie->m_lineStyles : nullptr;
    const size_t firstIndex = out.size();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const double shapeWidth = std::fabs(m_right - m_left), shapeHeight = std::fabs(m_bottom - m_top);

    for (const CFillRegion& region : m_regions) {
        auto contour = std::make_unique<CContour>();
        CContour& c = *contour;
        c.m_kind = CContour::kShapeRegion;
        c.m_stage.start = ToStage(region.m_start);
        c.m_sideFill0 = region.m_sideFill0;
        c.m_sideFill1 = region.m_sideFill1;
        c.m_closed = region.m_closed;
        c.m_stroked = region.m_stroked;
        c.m_lineStyleRef = region.m_lineStyleRef;
        c.m_fillStyleRef = region.m_fillStyleRef;
        c.m_groupMark = m_compoundMark;

        if (region.m_fillStyleRef < 0) {
            c.m_fillStyle = region.m_ownFillStyle;
        } else {
            const int32_t id = region.m_fillStyleRef == 0 ? m_fillStyleId : region.m_fillStyleRef;
            const CFillStyle* style = fills && id != 0 ? fills->GetFillStyle(id) : nullptr;
            if (style)
                c.m_fillStyle = *style;
            else
                SetEmptyFill(c.m_fillStyle);
            if (region.m_fillStyleRef == 0)
                c.m_fillStyleRef = id;
        }
        if (region.m_lineStyleRef < 0) {
            c.m_lineStyle = region.m_ownLineStyle;
        } else {
            const int32_t id = region.m_lineStyleRef == 0 ? m_lineStyleId : region.m_lineStyleRef;
            const CLineStyle* style = lines && id != 0 ? lines->GetLineStyle(id) : nullptr;
            if (style) {
                c.m_lineStyle = *style;
            } else {
                c.m_lineStyle = CLineStyle();
                c.m_lineStyle.m_width = 1.0f;
                c.m_lineStyle.m_colour = 0;
            }
            if (region.m_lineStyleRef == 0)
                c.m_lineStyleRef = id;
        }

        const int32_t type = c.m_fillStyle.m_type;
        if (type == FillType::LinearGradient || type == FillType::RadialGradient) {
            const FillGeometry& g = region.m_ownFillFrame ? region.m_fill : m_fill;
            c.m_stage.fillCentre = ToStage(g.m_fillCentre);
            c.m_stage.fillXHandle = ToStage(g.m_fillXHandle);
            if (type == FillType::RadialGradient)
                c.m_stage.fillYHandle = ToStage(g.m_fillYHandle);
            for (size_t k = 0; k < 4; ++k)
                PlaceOffset(g, g.m_cornerX[k], g.m_cornerY[k], c.m_stage.cornerX[k], c.m_stage.cornerY[k]);
            if (type == FillType::RadialGradient)
                for (size_t k = 0; k < 16; ++k)
                    PlaceOffset(g, g.m_radialX[k], g.m_radialY[k], c.m_stage.radialX[k], c.m_stage.radialY[k]);
        } else if (type == FillType::Bitmap) {
            CPoint2D centre;
            double ox[4], oy[4];
            if (region.m_ownFillFrame) {
                centre = region.m_fill.m_fillCentre;
                for (size_t k = 0; k < 4; ++k) {
                    ox[k] = region.m_fill.m_cornerX[k];
                    oy[k] = region.m_fill.m_cornerY[k];
                }
            } else {
                centre = m_fill.m_fillCentre;
                double w = shapeWidth, h = shapeHeight;
                int imageWidth = 0, imageHeight = 0;
                if (c.m_fillStyle.m_bitmapRef < 0 &&
                    GetMovieImageSize(c.m_fillStyle.m_bitmapRef, imageWidth, imageHeight, movie)) {
                    w = imageWidth;
                    h = imageHeight;
                }
                const double cornersX[4] = {-w / 2, w / 2, w / 2, -w / 2};
                const double cornersY[4] = {-h / 2, -h / 2, h / 2, h / 2};
                std::copy(cornersX, cornersX + 4, ox);
                std::copy(cornersY, cornersY + 4, oy);
            }
            for (size_t k = 0; k < 4; ++k) {
                double x = ox[k], y = oy[k];
                if (m_bitmapScaleX != 1.0)
                    x *= m_bitmapScaleX;
                if (m_bitmapScaleY != 1.0)
                    y *= m_bitmapScaleY;
                if (m_bitmapMatrixFlag)
                    RotatePoint(x, y, m_matrix[0], m_matrix[1], m_matrix[2], m_matrix[3]);
                c.m_stage.cornerX[k] = x + centre.x;
                c.m_stage.cornerY[k] = y + centre.y;
            }
            c.m_stage.fillCentre = ToStage(centre);
        }

        CPoint2D previous = region.m_start;
        for (const CPathPoint& point : region.m_points) {
            if (point.IsMove()) {
                previous = point.m_end;
                continue;
            }
            CEdge edge;
            edge.m_straight = point.m_straight;
            edge.m_axisAligned = point.m_axisAligned;
            edge.m_notHorizontal = point.m_notHorizontal;
            edge.m_stage.control = ToStage(point.m_control);
            edge.m_stage.start = ToStage(previous);
            edge.m_stage.end = ToStage(point.m_end);
            edge.m_stage.polyline.reserve(point.m_polyline.size());
            for (const CPoint2D& p : point.m_polyline) {
                edge.m_stage.polyline.push_back(ToStage(p));
                bool extreme = false;
                if (p.x < minX) {
                    minX = p.x;
                    extreme = true;
                }
                if (p.x > maxX) {
                    maxX = p.x;
                    extreme = true;
                }
                if (p.y < minY) {
                    minY = p.y;
                    extreme = true;
                }
                if (p.y > maxY) {
                    maxY = p.y;
                    extreme = true;
                }
                if (extreme)
                    strokeWidth = c.m_lineStyle.m_width < 1.0f
                                      ? 1
                                      : ViewTransform::TruncToInt(std::round(double(c.m_lineStyle.m_width)));
            }
            edge.m_sourcePoint = &point;
            edge.m_sourceRegion = &region;
            edge.m_sourceShape = this;
            c.m_edges.push_back(std::move(edge));
            previous = point.m_end;
        }
        out.push_back(std::move(contour));
    }
    if (minX > maxX) {
        m_left = m_top = m_right = m_bottom = 0.0;
    } else {
        m_left = minX;
        m_top = minY;
        m_right = maxX;
        m_bottom = maxY;
    }
    return out.size() > firstIndex ? out[firstIndex].get() : nullptr;
}
