// Drawn shapes into the SWF library's shapes: one fill and one stroke per shape, each region a sub-path
// list under its own style set.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/swf_mapping/style_mapping.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"
#include "swf/tags/shape_tags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int32_t Twips(double pixels) {
    return ToSwfTwipsWithin(pixels, -kMaxSwfTwips, kMaxSwfTwips, "a shape's point or stroke");
}

const CFillStyle* FindFill(const CMovieModel& movie, const CSymbolBundle* bundle, int32_t id) {
    const CFillStyle* style = movie.m_fillStyles.GetFillStyle(id);
    return style || !bundle ? style : bundle->FindFillStyle(id);
}

const CLineStyle* FindLine(const CMovieModel& movie, const CSymbolBundle* bundle, int32_t id) {
    const CLineStyle* style = movie.m_lineStyles.GetLineStyle(id);
    return style || !bundle ? style : bundle->FindLineStyle(id);
}

} // namespace

int CMovieBuilder::SymbolIdForShape(int32_t id, bool create, CSymbolBundle* bundle) {
    if (int found = FindSymbol(ElementKind::Shape, id))
        return found;
    if (!create)
        return 0;
    CShapeElement* shape = m_movie->FindShape(id);
    const bool movieShape = shape != nullptr; // a bundle's shapes are not the movie's to release
    if (!shape && bundle)
        shape = bundle->FindShape(id);
    if (!shape)
        return 0;
    // Encoded at once: the movie holds every shape until it is written, and the encoded form is the
    // smaller.
    std::unique_ptr<SWFMovieData::CShape> built = BuildShape(shape, bundle);
    PackShape(*built);
    if (m_options.releaseBuiltShapes && movieShape)
        std::vector<CFillRegion>().swap(shape->m_regions);
    const int swfId = AppendSymbol(std::move(built));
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
    // Room for every record at once (a region's start, a curve's control and end, its closing edge): the
    // built movie holds the points of every shape until it is written.
    size_t records = 0;
    for (const CFillRegion& region : shape->m_regions) {
        records += 2;
        for (const CPathPoint& point : region.m_points)
            records += point.m_straight == 0 ? 2 : 1;
    }
    out->m_points.reserve(records);
    for (const CFillRegion& region : shape->m_regions) {
        if (!fillDone && shape->m_fillStyleId != 0) {
            fillDone = true;
            if (const CFillStyle* style = FindFill(*m_movie, bundle, shape->m_fillStyleId)) {
                FillStyleRecord record = ConvertFillStyle(*style, *shape);
                if (record.type == FillStyleRecord::kLinearGradient || record.type == FillStyleRecord::kRadialGradient)
                    record.matrix = ToSwfGradientMatrix(record.type, *shape);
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
        ApplyLinkage(*out, *item->m_linkage);
    // An imported shape keeps the bounds its file declared, which scripts measure it by, while its
    // outline has not grown or shrunk beyond them by more than its stroke (then it was edited since).
    if (!shape->m_declaredBounds.StoresDefaults()) {
        const DeclaredBounds& d = shape->m_declaredBounds;
        BoundsRecord box;
        out->ComputeBounds(box, true);
        int32_t stroke = 0;
        for (const auto& line : out->m_lineStyles)
            stroke = std::max<int32_t>(stroke, line.width);
        const int64_t slack = stroke + 20;
        const auto near = [slack](int64_t a, int64_t b) { return std::llabs(a - b) <= slack; };
        if (near(d.xMin, box.xMin) && near(d.xMax, box.xMax) && near(d.yMin, box.yMin) && near(d.yMax, box.yMax))
            out->m_bounds = BoundsRecord{d.xMin, d.xMax, d.yMin, d.yMax};
    }
    return out;
}

SWFMovieData::FillStyleRecord CMovieBuilder::ConvertFillStyle(const CFillStyle& style, const CShapeElement& shape) {
    if (style.m_type != FillType::Bitmap)
        return ToSwfFill(style, shape, 0, 0, 0);
    const int32_t imageId = style.m_bitmapRef < 0 ? -style.m_bitmapRef : style.m_bitmapRef;
    const uint16_t bitmap = uint16_t(SymbolIdForPicture(imageId, true));
    const CBitmapElement* image = m_movie->FindImage(imageId);
    return ToSwfFill(style, shape, bitmap, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0);
}

SWFMovieData::LineStyleRecord CMovieBuilder::ConvertLineStyle(const CLineStyle& style) {
    return ToSwfLineStyle(style);
}
