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

// A contour of the region, its own references and marks, without styles, frame or edges yet.
std::unique_ptr<CContour> NewRegionContour(const CFillRegion& region, uint8_t groupMark) {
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
    c.m_groupMark = groupMark;
    return contour;
}

// The region's fill and stroke: its own (a negative reference), or the style of the table it names (0: the
// shape's); a missing fill is empty, a missing stroke 1 pixel wide and transparent. A region that takes the
// shape's style names it in the contour.
void ResolveStyles(const CShapeElement& shape, const CFillRegion& region, const CMovieModel* movie, CContour& c) {
    const CFillStyleTable* fills = movie ? &movie->m_fillStyles : nullptr;
    const CLineStyleTable* lines = movie ? &movie->m_lineStyles : nullptr;
    if (region.m_fillStyleRef < 0) {
        c.m_fillStyle = *region.m_ownFillStyle;
    } else {
        const int32_t id = region.m_fillStyleRef == 0 ? shape.m_fillStyleId : region.m_fillStyleRef;
        const CFillStyle* style = fills && id != 0 ? fills->GetFillStyle(id) : nullptr;
        if (style)
            c.m_fillStyle = *style;
        else
            SetEmptyFill(c.m_fillStyle);
        if (region.m_fillStyleRef == 0)
            c.m_fillStyleRef = id;
    }
    if (region.m_lineStyleRef < 0) {
        c.m_lineStyle = *region.m_ownLineStyle;
    } else {
        const int32_t id = region.m_lineStyleRef == 0 ? shape.m_lineStyleId : region.m_lineStyleRef;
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
}

// A gradient's frame: centre and handles, the corners (and for a radial gradient the ellipse) turned and
// scaled about the centre.
void PlaceGradientFrame(const FillGeometry& g, int32_t type, CContour& c) {
    c.m_stage.fillCentre = ToStage(g.m_fillCentre);
    c.m_stage.fillXHandle = ToStage(g.m_fillXHandle);
    if (type == FillType::RadialGradient)
        c.m_stage.fillYHandle = ToStage(g.m_fillYHandle);
    for (size_t k = 0; k < 4; ++k)
        PlaceOffset(g, g.m_cornerX[k], g.m_cornerY[k], c.m_stage.cornerX[k], c.m_stage.cornerY[k]);
    if (type == FillType::RadialGradient)
        for (size_t k = 0; k < 16; ++k)
            PlaceOffset(g, g.m_radial.X(k), g.m_radial.Y(k), c.m_stage.radialX[k], c.m_stage.radialY[k]);
}

// A bitmap's frame: the region's own corners, else the shape's box (a tiled image's own size when the movie
// has it) about the fill centre; scaled, then skewed by the bitmap matrix.
void PlaceBitmapFrame(const CShapeElement& shape, const CFillRegion& region, const CMovieModel* movie, CContour& c) {
    CPoint2D centre;
    double ox[4], oy[4];
    if (region.m_ownFillFrame) {
        centre = region.m_fill->m_fillCentre;
        for (size_t k = 0; k < 4; ++k) {
            ox[k] = region.m_fill->m_cornerX[k];
            oy[k] = region.m_fill->m_cornerY[k];
        }
    } else {
        centre = shape.m_fill.m_fillCentre;
        double w = std::fabs(shape.m_right - shape.m_left), h = std::fabs(shape.m_bottom - shape.m_top);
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
        const BitmapFrame& frame = *shape.m_bitmap;
        if (frame.m_scaleX != 1.0)
            x *= frame.m_scaleX;
        if (frame.m_scaleY != 1.0)
            y *= frame.m_scaleY;
        if (shape.m_bitmapMatrixFlag)
            RotatePoint(x, y, frame.m_matrix[0], frame.m_matrix[1], frame.m_matrix[2], frame.m_matrix[3]);
        c.m_stage.cornerX[k] = x + centre.x;
        c.m_stage.cornerY[k] = y + centre.y;
    }
    c.m_stage.fillCentre = ToStage(centre);
}

// The bounds of the outline points met so far.
struct PointBounds {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;

    // True when the point widens them.
    bool Extend(const CPoint2D& p) {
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
        return extreme;
    }
};

// One edge per drawn point of the region (a move only starts over), with its flattened points; each point
// that widens the bounds makes the region's stroke width the stroke width.
void AddEdges(const CShapeElement& shape, const CFillRegion& region, CContour& c, PointBounds& bounds,
              int32_t& strokeWidth) {
    CPoint2D previous = region.m_start;
    static const std::vector<CPoint2D> kNoPolyline;
    for (size_t k = 0; k < region.m_points.size(); ++k) {
        const CPathPoint& point = region.m_points[k];
        if (point.IsMove()) {
            previous = point.m_end;
            continue;
        }
        // The region's polylines match its points once the shape is flattened.
        const std::vector<CPoint2D>& polyline = k < region.m_polylines->size() ? (*region.m_polylines)[k] : kNoPolyline;
        CEdge edge;
        edge.m_straight = point.m_straight;
        edge.m_axisAligned = point.m_axisAligned;
        edge.m_notHorizontal = point.m_notHorizontal;
        edge.m_stage.control = ToStage(point.m_control);
        edge.m_stage.start = ToStage(previous);
        edge.m_stage.end = ToStage(point.m_end);
        edge.m_stage.polyline.reserve(polyline.size());
        for (const CPoint2D& p : polyline) {
            edge.m_stage.polyline.push_back(ToStage(p));
            if (bounds.Extend(p))
                strokeWidth = c.m_lineStyle.m_width < 1.0f
                                  ? 1
                                  : ViewTransform::TruncToInt(std::round(double(c.m_lineStyle.m_width)));
        }
        edge.m_sourcePoint = &point;
        edge.m_sourceRegion = &region;
        edge.m_sourceShape = &shape;
        c.m_edges.push_back(std::move(edge));
        previous = point.m_end;
    }
}

} // namespace

CContour* CShapeElement::BuildContours(std::vector<std::unique_ptr<CContour>>& out, int32_t& strokeWidth,
                                       const CMovieModel* movie) {
    if (!m_flattened)
        RecomputeRegionPoints();
    // The stage draws the current movie's shapes.
    if (!movie)
        movie = GetCurrentMovie();
    const size_t firstIndex = out.size();
    PointBounds bounds;
    for (const CFillRegion& region : m_regions) {
        std::unique_ptr<CContour> contour = NewRegionContour(region, m_compoundMark);
        ResolveStyles(*this, region, movie, *contour);
        const int32_t type = contour->m_fillStyle.m_type;
        if (type == FillType::LinearGradient || type == FillType::RadialGradient)
            PlaceGradientFrame(region.m_ownFillFrame ? *region.m_fill : m_fill, type, *contour);
        else if (type == FillType::Bitmap)
            PlaceBitmapFrame(*this, region, movie, *contour);
        AddEdges(*this, region, *contour, bounds, strokeWidth);
        out.push_back(std::move(contour));
    }
    if (bounds.minX > bounds.maxX) {
        m_left = m_top = m_right = m_bottom = 0.0;
    } else {
        m_left = bounds.minX;
        m_top = bounds.minY;
        m_right = bounds.maxX;
        m_bottom = bounds.maxY;
    }
    return out.size() > firstIndex ? out[firstIndex].get() : nullptr;
}
