// Drawn shapes into the SWF library's shapes: one fill and one stroke per shape, each region a sub-path
// list under its own style set.
#include "editor/document/builder/movie_builder.h"

#include "model/movie_model.h"
#include "model/symbol_bundle.h"

#include <algorithm>
#include <cmath>

namespace {

// 5 / 4096: a gradient vector of 819.2 pixels (half the SWF gradient square) gives scale 1.
constexpr double kLinearScale = 0.001220703125;
// Radius in pixels times scale in ten-thousandths to the gradient square's scale.
constexpr double kRadialScale = 1.0 / 8192000;
// Ten-thousandths of a radian to degrees.
constexpr double kAngleToDegrees = 0.005729577951308232;

int32_t Twips(double pixels) {
    return int32_t(std::trunc(pixels * 20));
}

uint8_t AlphaByte(uint32_t colour) {
    return uint8_t((colour >> 24 & 0xFF) * 255 / 100);
}

template <typename Record> void SetColour(Record& record, uint32_t colour) {
    record.red = uint8_t(colour & 0xFF);
    record.green = uint8_t(colour >> 8 & 0xFF);
    record.blue = uint8_t(colour >> 16 & 0xFF);
    record.alpha = AlphaByte(colour);
}

const CFillStyle* FindFill(const CMovieModel& movie, const CSymbolBundle* bundle, int32_t id) {
    const CFillStyle* style = movie.m_fillStyles.GetFillStyle(id);
    return style || !bundle ? style : bundle->FindFillStyle(id);
}

const CLineStyle* FindLine(const CMovieModel& movie, const CSymbolBundle* bundle, int32_t id) {
    const CLineStyle* style = movie.m_lineStyles.GetLineStyle(id);
    return style || !bundle ? style : bundle->FindLineStyle(id);
}

void SetGradientMatrix(SWFMovieData::FillStyleRecord& record, const CShapeElement& shape) {
    const FillGeometry& g = shape.m_fill;
    MatrixRecord& m = record.matrix;
    if (record.type == SWFMovieData::FillStyleRecord::kLinearGradient) {
        const double kx = (g.m_fillXHandle.x - g.m_fillCentre.x) * kLinearScale;
        const double ky = (g.m_fillXHandle.y - g.m_fillCentre.y) * kLinearScale;
        m.scaleX = float(kx);
        m.rotateSkew1 = float(-ky);
        m.scaleY = float(kx);
        m.rotateSkew0 = float(ky);
        m.translateX = float(20 * g.m_fillCentre.x);
        m.translateY = float(20 * g.m_fillCentre.y);
        return;
    }
    // The radial extent is the ellipse of the fill frame (before its scale and rotation), or half the
    // shape's box when the frame has none.
    double rx = 0, ry = 0;
    for (size_t k = 0; k < g.m_radialX.size(); ++k) {
        rx = std::max(rx, std::fabs(g.m_radialX[k]));
        ry = std::max(ry, std::fabs(g.m_radialY[k]));
    }
    if (rx == 0 && ry == 0) {
        rx = std::fabs(shape.m_right - shape.m_left) / 2;
        ry = std::fabs(shape.m_bottom - shape.m_top) / 2;
    }
    const double theta = g.m_fillRotation * kAngleToDegrees;
    const double radians = theta * M_PI / 180;
    const double a = rx * g.m_fillScale * kRadialScale;
    const double b = ry * g.m_fillScale * kRadialScale;
    m.scaleX = float(a * std::cos(radians));
    m.rotateSkew0 = float(a * std::sin(radians));
    m.rotateSkew1 = float(-b * std::sin(radians));
    m.scaleY = float(b * std::cos(radians));
    m.translateX = float(Twips(g.m_fillCentre.x));
    m.translateY = float(Twips(g.m_fillCentre.y));
    m.rotationX = m.rotationY = float(theta);
    m.xScale = float(a);
    m.yScale = float(b);
}

} // namespace

int CMovieBuilder::SymbolIdForShape(int32_t id, bool create, CSymbolBundle* bundle) {
    if (int found = FindSymbol(ElementKind::Shape, id))
        return found;
    if (!create)
        return 0;
    CShapeElement* shape = m_movie->FindShape(id);
    if (!shape && bundle)
        shape = bundle->FindShape(id);
    if (!shape)
        return 0;
    const int swfId = AppendSymbol(BuildShape(shape, bundle));
    RecordSymbol(ElementKind::Shape, id, swfId);
    return swfId;
}

std::unique_ptr<SWFMovieData::CShape> CMovieBuilder::BuildShape(CShapeElement* shape, CSymbolBundle* bundle) {
    using SWFMovieData::FillStyleRecord;
    using SWFMovieData::ShapePoint;
    auto out = std::make_unique<SWFMovieData::CShape>();
    // The one fill and the one stroke of the shape, converted on first use.
    uint16_t fillIndex = 0, lineIndex = 0;
    bool fillDone = false, lineDone = false;
    for (const CFillRegion& region : shape->m_regions) {
        if (!fillDone && shape->m_fillStyleId != 0) {
            fillDone = true;
            if (const CFillStyle* style = FindFill(*m_movie, bundle, shape->m_fillStyleId)) {
                FillStyleRecord record = ConvertFillStyle(*style, *shape);
                if (record.type == FillStyleRecord::kLinearGradient || record.type == FillStyleRecord::kRadialGradient)
                    SetGradientMatrix(record, *shape);
                out->m_fillStyles.push_back(record);
                fillIndex = uint16_t(out->m_fillStyles.size());
            }
        }
        if (!lineDone && shape->m_lineStyleId != 0) {
            lineDone = true;
            const CLineStyle* style = FindLine(*m_movie, bundle, shape->m_lineStyleId);
            if (style && Twips(style->m_width) != 0) {
                out->m_lineStyles.push_back(ConvertLineStyle(*style));
                lineIndex = uint16_t(out->m_lineStyles.size());
            }
        }
        out->m_styleSets.push_back({lineIndex, 0, fillIndex});
        const uint16_t styleSet = uint16_t(out->m_styleSets.size());

        ShapePoint start{Twips(region.m_start.x), Twips(region.m_start.y), styleSet, ShapePoint::kMoveTo};
        out->m_points.push_back(start);
        ShapePoint subPathStart = start;
        for (const CPathPoint& point : region.m_points) {
            if (point.IsMove()) {
                subPathStart = {Twips(point.m_end.x), Twips(point.m_end.y), 0, ShapePoint::kMoveTo};
                out->m_points.push_back(subPathStart);
                continue;
            }
            if (point.m_straight == 0)
                out->m_points.push_back({Twips(point.m_control.x), Twips(point.m_control.y), 0, ShapePoint::kControl});
            out->m_points.push_back({Twips(point.m_end.x), Twips(point.m_end.y), 0, 0});
        }
        const ShapePoint& last = out->m_points.back();
        if (region.m_closed == 1 && (last.x != subPathStart.x || last.y != subPathStart.y))
            out->m_points.push_back({subPathStart.x, subPathStart.y, 0, 0});
    }
    if (const CInstance* item = m_movie->FindLibraryItemOf(ElementKind::Shape, shape->m_id))
        ApplyLinkage(*out, item->m_linkage);
    return out;
}

SWFMovieData::FillStyleRecord CMovieBuilder::ConvertFillStyle(const CFillStyle& style, const CShapeElement& shape) {
    using SWFMovieData::FillStyleRecord;
    FillStyleRecord record;
    record.matrix = MatrixRecord{};
    switch (style.m_type) {
    case FillType::Solid:
        record.type = FillStyleRecord::kSolid;
        SetColour(record, style.m_colour);
        break;
    case FillType::LinearGradient:
    case FillType::RadialGradient: {
        record.type = style.m_type == FillType::LinearGradient ? FillStyleRecord::kLinearGradient
                                                               : FillStyleRecord::kRadialGradient;
        record.gradient.spreadMode = style.m_gradient.m_modeA;
        record.gradient.interpolationMode = style.m_gradient.m_modeB;
        for (int i = 0; i < style.m_gradient.UsedStops(); ++i) {
            const CGradientStop& stop = style.m_gradient.m_stops[size_t(i)];
            GradientStop out;
            out.ratio = uint8_t(stop.m_ratio);
            SetColour(out, stop.m_colour);
            record.gradient.stops.push_back(out);
        }
        break;
    }
    case FillType::Bitmap: {
        const bool repeating = style.m_bitmapRef < 0;
        const int32_t imageId = repeating ? -style.m_bitmapRef : style.m_bitmapRef;
        record.type = repeating ? FillStyleRecord::kRepeatingBitmap : FillStyleRecord::kClippedBitmap;
        record.bitmap = uint16_t(SymbolIdForPicture(imageId, true));
        const CBitmapElement* image = m_movie->FindImage(imageId);
        const double w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() : 0;
        const double sx = shape.m_bitmapScaleX, sy = shape.m_bitmapScaleY;
        const double k0 = shape.m_bitmapMatrixFlag ? shape.m_matrix[1] : 0.0;
        const double k1 = shape.m_bitmapMatrixFlag ? shape.m_matrix[2] : 0.0;
        const double x0 = shape.m_fill.m_fillCentre.x, y0 = shape.m_fill.m_fillCentre.y;
        MatrixRecord& m = record.matrix;
        if (repeating) {
            m.scaleX = float(20 * sx);
            m.rotateSkew0 = float(20 * k0 * sx);
            m.rotateSkew1 = float(-20 * k1 * sy);
            m.scaleY = float(20 * sy);
            m.translateX = float(Twips(x0 - (w * sx - h * k1 * sy) / 2));
            m.translateY = float(Twips(y0 - (w * k0 * sx + h * sy) / 2));
        } else if (w > 0 && h > 0) {
            const double bw = shape.m_right - shape.m_left, bh = shape.m_bottom - shape.m_top;
            m.scaleX = float(20 * bw * sx / w);
            m.rotateSkew0 = float(20 * bw * k0 * sx / w);
            m.rotateSkew1 = float(-20 * bh * sy * k1 / h);
            m.scaleY = float(20 * bh * sy / h);
            m.translateX = float(Twips(x0 - (bw * sx - bh * sy * k1) / 2));
            m.translateY = float(Twips(y0 - (bw * sx * k0 + bh * sy) / 2));
        }
        break;
    }
    default:
        break;
    }
    return record;
}

SWFMovieData::LineStyleRecord CMovieBuilder::ConvertLineStyle(const CLineStyle& style) {
    SWFMovieData::LineStyleRecord record;
    record.width = uint16_t(Twips(style.m_width));
    SetColour(record, style.m_colour);
    return record;
}
