// ActionScript classes and class registrations from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

bool CSwfImporter::IsClassClip(const SWFMovieData::CSymbol*) {
    return false;
}

std::string CSwfImporter::ClassNameOf(const SWFMovieData::CMovieClip&) {
    return {};
}

int CSwfImporter::ApplyClassRegistration(CInstance&, CTimeline&) {
    return 0;
}

bool CSwfImporter::HasClassClips() const {
    return false;
}

int CSwfImporter::SaveClassFiles() {
    return 0;
}

bool CSwfImporter::SaveClassFile(const SWFMovieData::CSymbol*) {
    return false;
}

std::string CSwfImporter::ClassFilePath(const std::string&) {
    return {};
}

bool CSwfImporter::WriteClassFile(const std::string&, const std::string&) {
    return false;
}
