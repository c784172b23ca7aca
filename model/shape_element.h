#pragma once

#include "model/fill_region.h"
#include "model/linkage.h"
#include "model/on_demand.h"

#include <string>

class CBitmapElement;
class CContour;
class CMovieModel;

// How a bitmap fill is skewed (matrix a-d) and scaled over its shape; every other fill leaves the identity.
struct BitmapFrame {
    double m_matrix[4] = {1.0, 0.0, 0.0, 1.0};
    double m_scaleX = 1.0, m_scaleY = 1.0;

    // Every value bit for bit that of a new frame, so that it stores the same bytes.
    bool StoresDefaults() const;
};

// The bounds in twips that a SWF file declared for the shape an element was imported from.
struct DeclaredBounds {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool StoresDefaults() const { return xMin == 0 && xMax == 0 && yMin == 0 && yMax == 0; }
};

// A drawn shape: outlines filled and stroked with styles, and where its gradient or bitmap fill sits.
class CShapeElement : public CElement {
public:
    bool IsShape() const override { return true; }

    // Every stored field and a clone of each region; not flattened.
    std::unique_ptr<CShapeElement> Clone() const;
    // Same bounds, centre, fill centre and handles, fill scale and rotation, and the same outlines. Style ids,
    // corners, radial points, the bitmap matrix, name, linkage and mark play no part.
    bool IsSameShape(const CShapeElement& other) const;
    // The shape's own fill style is a bitmap fill of that image in the movie's table (false without a movie).
    bool UsesBitmap(int32_t imageId, const CMovieModel* movie) const;
    // A bitmap fill (in the current movie's table) gets its frame back around the shape: centred and as
    // large as the bounds when stretched, the image's own size when tiled; no matrix, no scale.
    void UpdateBitmapFillOrigin();
    // Flattens every point of every region from the point before it into the region's polylines; moves
    // start over without a segment.
    void RecomputeRegionPoints();
    // Appends one display item per fill region (styles from the movie's tables, null: the current movie's),
    // with its edges and fill frame in the shape's coordinates; the bounds become those of the outline
    // points (all 0 without points) and the stroke width, each time a point widens them, that region's
    // stroke width in whole pixels. Returns the first new contour, null without regions.
    CContour* BuildContours(std::vector<std::unique_ptr<CContour>>& out, int32_t& strokeWidth,
                            const CMovieModel* movie = nullptr);

    // id; bounds; fill and line style ids; centre; fill centre, x and y handles; fill scale and rotation;
    // bitmap matrix flag; matrix a-d and bitmap scale; name; compound mark; linkage; corners; radial points;
    // int32 region count; the regions; from schema 2 on (not in the older component formats) the declared
    // bounds, four int32. 165 bytes before the name.
    void Serialize(CArchive& ar, int schema) override;

    int32_t m_id = 0;
    // The byte fields beside the id, where they leave no padding.
    uint8_t m_bitmapMatrixFlag = 0;
    uint8_t m_compoundMark = 0;
    bool m_flattened = false; // every region's polylines are current
    double m_left = 0.0, m_top = 0.0, m_right = 0.0, m_bottom = 0.0;
    int32_t m_fillStyleId = 0; // 0: no fill
    int32_t m_lineStyleId = 0; // 0: no stroke
    CPoint2D m_centre;
    FillGeometry m_fill;
    // Made only for a bitmap fill that is skewed or scaled.
    OnDemand<BitmapFrame> m_bitmap;
    OnDemand<std::string> m_name; // made only for a name that is not empty
    OnDemand<CLinkage> m_linkage;
    std::vector<CFillRegion> m_regions;
    // The bounds the file of an imported shape declared, which players measure it by; all 0 for a drawn
    // shape, whose bounds the builder works out.
    DeclaredBounds m_declaredBounds;
};

// A rectangle filled with the image, stretched, centred on the origin, added to the movie with a new bitmap
// fill style; null without an image or a movie.
CShapeElement* NewShapeFromBitmap(const CBitmapElement* image, CMovieModel* movie);
// The same for an image id and its pixel size: the bounds are ±(size div 2), so an odd size loses a pixel.
CShapeElement* NewShapeFromBitmapOfSize(int32_t imageId, int width, int height, CMovieModel& movie);
