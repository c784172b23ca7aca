// Shapes and their styles from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

#include "model/movie_model.h"
#include "swf/model/shape.h"

// Placeholder bodies until the shape conversion lands: the graphic symbol exists (so that placements
// of the shape resolve) but holds nothing.
void CSwfImporter::BuildShapeSymbol(const SWFMovieData::CShape&, int32_t id, int step) {
    CTimeline* timeline = m_movie.CreateTimeline(TimelineKind::Graphic, "");
    if (timeline) {
        timeline->m_id = id;
        timeline->m_name = "Symbol " + std::to_string(id);
        timeline->m_originX = timeline->m_originY = 2000.0;
        timeline->m_currentFrame = 1;
    }
    StepTo(JobPosition() + step);
}

std::vector<std::unique_ptr<CShapeElement>> CSwfImporter::BuildShapeGroup(const SWFMovieData::CShape& shape,
                                                                          size_t& index) {
    index = shape.m_points.size();
    return {};
}

std::vector<std::unique_ptr<CShapeElement>> CSwfImporter::GroupOutlines(ImportOutlines&, ImportOutlines&) {
    return {};
}

void CSwfImporter::JoinOutlines(ImportOutlines&) {}

bool CSwfImporter::JoinPiece(ImportOutline&, ImportOutline&) {
    return false;
}

void CSwfImporter::NestHoles(ImportOutlines&) {}

bool CSwfImporter::IsPointInOutline(const ImportOutline&, int, int) {
    return false;
}

void CSwfImporter::AppendHoles(ImportOutline&, ImportOutlines&) {}

int32_t CSwfImporter::ConvertLineStyle(const SWFMovieData::CShape&, int) {
    return 0;
}

int32_t CSwfImporter::ConvertFillStyle(CShapeElement&, const SWFMovieData::CShape&, int) {
    return 0;
}
