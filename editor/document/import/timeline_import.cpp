// Timelines, layers, frames and placed instances from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

#include "model/movie_model.h"

void CSwfImporter::BuildScenes() {
    StepTo(JobMaximum());
}

CTimeline* CSwfImporter::BuildMovieClip(const SWFMovieData::CMovieClip&, int32_t, int step) {
    StepTo(JobPosition() + step);
    return nullptr;
}

int CSwfImporter::BuildLayers(const SWFMovieData::CMovieClip&, int) {
    return 0;
}

void CSwfImporter::BuildFrames(CLayer&, const SWFMovieData::LayerRecord&, int32_t, int) {}

std::unique_ptr<CInstance> CSwfImporter::CreateInstance(const SWFMovieData::FrameRecord&, int32_t, int32_t) {
    return nullptr;
}

void CSwfImporter::ApplyMatrix(CInstance&, const MatrixRecord*) {}

void CSwfImporter::ApplyColorTransform(CInstance&, const ColorTransformRecord&) {}
