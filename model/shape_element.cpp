/*
 * Copies, compares and stores drawn shapes, and builds rectangles filled with a bitmap. The points
 * of a region are the data; RecomputeRegionPoints derives the polylines from them and sets
 * m_flattened, which a clone and a loaded shape have false until it runs. Fill style ids have a
 * meaning only in a movie's table, so some methods take the movie and UpdateBitmapFillOrigin asks
 * the current one. Serialize goes through one list of fields for storing and loading alike, so the
 * order of its lines is the file format.
 */
#include "model/shape_element.h"

#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/movie_model.h"

#include <cmath>
#include <type_traits>

bool BitmapFrame::StoresDefaults() const {
    static_assert(std::is_trivially_copyable_v<BitmapFrame> && sizeof(BitmapFrame) == 6 * sizeof(double),
                  "a frame without padding compares bit for bit as a whole");
    // The comparison is by bits, not by value: a frame with -0.0 where the default has 0.0 does
    // not count as default, since its bytes differ.
    static const BitmapFrame defaults;
    return SameBits(*this, defaults);
}

std::unique_ptr<CShapeElement> CShapeElement::Clone() const {
    // The fields are copied one by one, so a member added to the class must be added here too, or
    // a clone silently gets its default.
    auto copy = std::make_unique<CShapeElement>();
    copy->m_id = m_id;
    copy->m_left = m_left;
    copy->m_top = m_top;
    copy->m_right = m_right;
    copy->m_bottom = m_bottom;
    copy->m_fillStyleId = m_fillStyleId;
    copy->m_lineStyleId = m_lineStyleId;
    copy->m_centre = m_centre;
    copy->m_fill = m_fill;
    copy->m_bitmapMatrixFlag = m_bitmapMatrixFlag;
    copy->m_bitmap = m_bitmap;
    copy->m_name = m_name;
    copy->m_linkage = m_linkage;
    copy->m_compoundMark = m_compoundMark;
    copy->m_declaredBounds = m_declaredBounds;
    copy->m_regions.reserve(m_regions.size());
    for (const auto& r : m_regions)
        copy->m_regions.push_back(r.Clone());
    return copy;
}

bool CShapeElement::IsSameShape(const CShapeElement& other) const {
    // Exact, with no tolerance: 10.0 and 10.0000001 make different shapes, while 0.0 and -0.0 are
    // equal here, unlike in StoresDefaults.
    auto same = [](const CPoint2D& a, const CPoint2D& b) { return a.x == b.x && a.y == b.y; };
    return m_left == other.m_left && m_top == other.m_top && m_right == other.m_right && m_bottom == other.m_bottom &&
           same(m_centre, other.m_centre) && same(m_fill.m_fillCentre, other.m_fill.m_fillCentre) &&
           same(m_fill.m_fillXHandle, other.m_fill.m_fillXHandle) &&
           same(m_fill.m_fillYHandle, other.m_fill.m_fillYHandle) && m_fill.m_fillScale == other.m_fill.m_fillScale &&
           m_fill.m_fillRotation == other.m_fill.m_fillRotation && SameRegionChains(m_regions, other.m_regions);
}

bool CShapeElement::UsesBitmap(int32_t imageId, const CMovieModel* movie) const {
    // Id 0 means no fill, so it is answered without a search. An id the table does not know gives
    // false below.
    if (!movie || m_fillStyleId == 0)
        return false;
    const CFillStyle* style = movie->m_fillStyles.GetFillStyle(m_fillStyleId);
    return style && style->UsesBitmap(imageId);
}

void CShapeElement::UpdateBitmapFillOrigin() {
    const CFillStyle* style = GetMovieFillStyle(m_fillStyleId);
    if (!style || style->m_type != FillType::Bitmap)
        return;
    const double w = std::fabs(m_right - m_left), h = std::fabs(m_bottom - m_top);
    double dx = 0.0, dy = 0.0;
    // A negative image reference marks a tiled fill. The sign is kept when the reference is passed
    // on for the size.
    const bool tiled = style->m_bitmapRef < 0;
    int imageWidth = 0, imageHeight = 0;
    if (tiled && GetMovieImageSize(style->m_bitmapRef, imageWidth, imageHeight)) {
        // The change from the shape's size to the image's; the top left corner stays at (-w/2,
        // -h/2) and only the right and bottom sides move. A shape 100 wide with an image 40 wide
        // gives dx = -60, so the frame runs from -50 to -10. When no size is found both stay 0 and
        // the frame equals the bounds.
        dx = imageWidth - w;
        dy = imageHeight - h;
    }
    m_fill.m_fillCentre = CPoint2D(0.0, 0.0);
    m_fill.m_cornerX = {-w / 2, w / 2 + dx, w / 2 + dx, -w / 2};
    m_fill.m_cornerY = {-h / 2, -h / 2, h / 2 + dy, h / 2 + dy};
    // The corners go top left, top right, bottom right, bottom left, so 0 and 1 span the width and
    // 0 and 2 the height. In the example above the centre is (-10 + -50) / 2 = -30; a stretched
    // frame keeps (0, 0).
    if (tiled)
        m_fill.m_fillCentre =
            CPoint2D((m_fill.m_cornerX[1] + m_fill.m_cornerX[0]) / 2, (m_fill.m_cornerY[2] + m_fill.m_cornerY[0]) / 2);
    m_bitmapMatrixFlag = 0;
    m_bitmap.Reset();
}

void CShapeElement::RecomputeRegionPoints() {
    for (auto& region : m_regions) {
        std::vector<std::vector<CPoint2D>>& polylines = region.m_polylines.Edit();
        polylines.clear();
        // One polyline per point, at the same index. A move keeps its empty one, so that the
        // indexes of both lists go on matching.
        polylines.resize(region.m_points.size());
        CPoint2D previous = region.m_start;
        for (size_t k = 0; k < region.m_points.size(); ++k) {
            const CPathPoint& point = region.m_points[k];
            if (!point.IsMove())
                polylines[k] = point.Flatten(previous.x, previous.y);
            // Moves set this too: the next segment starts where the move ended.
            previous = point.m_end;
        }
    }
    m_flattened = true;
}

void CShapeElement::Serialize(CArchive& ar, int schema) {
    ar.Field(m_id);
    ar.Field(m_left);
    ar.Field(m_top);
    ar.Field(m_right);
    ar.Field(m_bottom);
    ar.Field(m_fillStyleId);
    ar.Field(m_lineStyleId);
    ar.Field(m_centre.x);
    ar.Field(m_centre.y);
    ar.Field(m_fill.m_fillCentre.x);
    ar.Field(m_fill.m_fillCentre.y);
    ar.Field(m_fill.m_fillXHandle.x);
    ar.Field(m_fill.m_fillXHandle.y);
    ar.Field(m_fill.m_fillYHandle.x);
    ar.Field(m_fill.m_fillYHandle.y);
    ar.Field(m_fill.m_fillScale);
    ar.Field(m_fill.m_fillRotation);
    ar.Field(m_bitmapMatrixFlag);
    m_bitmap.Serialize(
        ar,
        [](CArchive& a, BitmapFrame& frame) {
            for (double& v : frame.m_matrix)
                a.Field(v);
            a.Field(frame.m_scaleX);
            a.Field(frame.m_scaleY);
        },
        [](const BitmapFrame& frame) { return frame.StoresDefaults(); });
    m_name.Serialize(
        ar, [](CArchive& a, std::string& name) { a.Field(name); },
        [](const std::string& name) { return name.empty(); });
    ar.Field(m_compoundMark);
    SerializeLinkage(ar, schema, m_linkage);
    m_fill.SerializeCornersAndRadials(ar);
    SerializeChain(ar, schema, m_regions, CFillRegion::kLeastStoredBytes);
    // The polylines belonged to the points held before loading.
    if (ar.IsLoading())
        m_flattened = false;
    // Cleared before the return below, so that an element loaded from a record without declared
    // bounds does not keep older ones.
    if (ar.IsLoading())
        m_declaredBounds = {};
    // The old-format flag counts only when loading; storing under schema 2 or later writes the
    // bounds whatever the flag says.
    if (schema < 2 || (ar.IsLoading() && GetOldFormatFlag()))
        return;
    // Both x values come before both y values, unlike the left, top, right, bottom order of the
    // shape's own bounds.
    for (int32_t* v : {&m_declaredBounds.xMin, &m_declaredBounds.xMax, &m_declaredBounds.yMin, &m_declaredBounds.yMax})
        ar.Field(*v);
}

CShapeElement* NewShapeFromBitmap(const CBitmapElement* image, CMovieModel* movie) {
    if (!image || !movie)
        return nullptr;
    int width = 0, height = 0;
    GetImageSize(*image, width, height);
    return NewShapeFromBitmapOfSize(image->m_id, width, height, *movie);
}

CShapeElement* NewShapeFromBitmapOfSize(int32_t imageId, int width, int height, CMovieModel& movie) {
    auto owned = std::make_unique<CShapeElement>();
    // Taken before the move: the movie owns the shape from the next line on, and the caller gets a
    // pointer it must not free.
    CShapeElement* shape = owned.get();
    movie.AddShape(std::move(owned));

    auto fill = std::make_unique<CFillStyle>();
    fill->m_type = FillType::Bitmap;
    fill->m_bitmapRef = imageId;
    shape->m_fillStyleId = movie.m_fillStyles.AddFillStyle(std::move(fill));
    shape->m_lineStyleId = 0;

    // Half the size (rounded down) on each side of the origin.
    const double left = -std::floor(width / 2.0), top = -std::floor(height / 2.0);
    const double right = std::floor(width / 2.0), bottom = std::floor(height / 2.0);
    shape->m_left = left;
    shape->m_top = top;
    shape->m_right = right;
    shape->m_bottom = bottom;
    // The x handle lies on the middle of the right edge, the y handle on the middle of the top
    // edge.
    shape->m_fill.m_fillXHandle = CPoint2D(right, 0.0);
    shape->m_fill.m_fillYHandle = CPoint2D(0.0, top);
    shape->m_fill.m_cornerX = {left, right, right, left};
    shape->m_fill.m_cornerY = {top, top, bottom, bottom};

    CFillRegion region;
    region.m_start = CPoint2D(left, top);
    region.m_closed = 1;
    // The ends of the four edges, from the top left start to the right, down, left and up. The
    // last one returns to the start, so the outline meets itself; the flag is 1 for the two
    // vertical edges.
    const struct {
        double x, y;
        uint8_t notHorizontal;
    } corners[] = {{right, top, 0}, {right, bottom, 1}, {left, bottom, 0}, {left, top, 1}};
    for (const auto& c : corners) {
        CPathPoint point;
        point.m_straight = 1;
        point.m_axisAligned = 1;
        point.m_notHorizontal = c.notHorizontal;
        point.m_end = point.m_control = CPoint2D(c.x, c.y);
        region.m_points.push_back(std::move(point));
    }
    shape->m_regions.push_back(std::move(region));
    return shape;
}
