#include "model/shape_element.h"

#include "model/current_movie.h"
#include "model/movie_model.h"

std::unique_ptr<CShapeElement> CShapeElement::Clone() const {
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
    for (int k = 0; k < 4; ++k)
        copy->m_matrix[k] = m_matrix[k];
    copy->m_bitmapScaleX = m_bitmapScaleX;
    copy->m_bitmapScaleY = m_bitmapScaleY;
    copy->m_name = m_name;
    copy->m_linkage = m_linkage;
    copy->m_compoundMark = m_compoundMark;
    copy->m_regions.reserve(m_regions.size());
    for (const auto& r : m_regions)
        copy->m_regions.push_back(r.Clone());
    return copy;
}

bool CShapeElement::IsSameShape(const CShapeElement& other) const {
    auto same = [](const CPoint2D& a, const CPoint2D& b) { return a.x == b.x && a.y == b.y; };
    return m_left == other.m_left && m_top == other.m_top && m_right == other.m_right && m_bottom == other.m_bottom &&
           same(m_centre, other.m_centre) && same(m_fill.m_fillCentre, other.m_fill.m_fillCentre) &&
           same(m_fill.m_fillXHandle, other.m_fill.m_fillXHandle) &&
           same(m_fill.m_fillYHandle, other.m_fill.m_fillYHandle) && m_fill.m_fillScale == other.m_fill.m_fillScale &&
           m_fill.m_fillRotation == other.m_fill.m_fillRotation && SameRegionChains(m_regions, other.m_regions);
}

bool CShapeElement::UsesBitmap(int32_t imageId, const CMovieModel* movie) const {
    if (!movie)
        movie = GetCurrentMovie();
    if (!movie || m_fillStyleId == 0)
        return false;
    const CFillStyle* style = movie->m_fillStyles.GetFillStyle(m_fillStyleId);
    return style && style->UsesBitmap(imageId);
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
    for (double& v : m_matrix)
        ar.Field(v);
    ar.Field(m_bitmapScaleX);
    ar.Field(m_bitmapScaleY);
    ar.Field(m_name);
    ar.Field(m_compoundMark);
    m_linkage.Serialize(ar, schema);
    m_fill.SerializeCornersAndRadials(ar);
    SerializeChain(ar, schema, m_regions);
    if (ar.IsLoading())
        m_flattened = false;
}
