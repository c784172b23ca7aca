// Pictures, sounds and buttons from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

void CSwfImporter::BuildImage(const SWFMovieData::CPicture&, int32_t, int step) {
    StepTo(JobPosition() + step);
}

void CSwfImporter::BuildSound(SWFMovieData::CSound&, int32_t, int step) {
    StepTo(JobPosition() + step);
}

void CSwfImporter::BuildButton(const SWFMovieData::CBtn&, int32_t, int step) {
    StepTo(JobMinimum() + step);
}
