/*
 * Tears a movie down in a fixed order instead of leaving it to the reverse order of the members.
 */
#include "swf/model/movie.h"

namespace SWFMovieData {

namespace {
template <class T> void PopAll(std::vector<std::unique_ptr<T>>& list) {
    while (!list.empty())
        list.pop_back();
}
} // namespace

CMovie::~CMovie() {
    const RecordArena::Retiring retiring;
    m_property.reset();
    PopAll(m_scenes);
    PopAll(m_unknownTags);
    PopAll(m_elementContexts);
    PopAll(m_frameContexts);
    PopAll(m_supersededSymbols);
    m_rawFile = nullptr;
    m_rawLength = 0;
    m_jpegTables.reset();
    m_abcTag.reset();
    // The tags released above point into these bytes, so the bytes go after them.
    m_fileBytes.reset();
    m_recordArena.Close();
}

} // namespace SWFMovieData

extern "C" void DeleteMovie(SWFMovieData::CMovie* movie) {
    delete movie;
}
