// Loads a movie body from arbitrary bytes: the load either fails with an archive error or gives a movie
// that holds together, whose stored form loads back to the same bytes, and whose clone stores them too.
// Whatever loads is then shown: its first scene's frame 1 is built for drawing, drawn and hit-tested.
// The first byte chooses how the body is read: bit 0 the old-format flag, bits 1-2 the schema.
#include "model/geometry.h"
#include "model/tests/movie_fixture.h"
#include "platform/draw_context.h"

#include <cstdlib>

namespace {

// Elements whose record is empty (the sounds, until they store themselves) load any count the bytes left
// allow but store nothing, so a reload cannot meet the same count; such lists are left out of the
// comparison while their records are empty.
template <typename T> bool StoresNothing() {
    std::vector<uint8_t> bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    T().Serialize(ar, 0);
    ar.Close();
    return bytes.empty();
}

void DropEmptyRecords(CMovieModel& movie) {
    static const bool texts = StoresNothing<CTextElement>(), images = StoresNothing<CBitmapElement>(),
                      sounds = StoresNothing<CSoundElement>();
    if (texts)
        movie.m_texts.clear();
    if (images)
        movie.m_images.clear();
    if (sounds)
        movie.m_sounds.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool oldFormat = (data[0] & 1) != 0;
    const int schema = (data[0] >> 1) & 3;
    std::unique_ptr<CMovieModel> movie;
    SetOldFormatFlag(oldFormat);
    try {
        CArchive ar(std::span<const uint8_t>(data + 1, size - 1));
        movie = LoadMovieModel(ar, schema);
    } catch (const quarnel::ArchiveError&) {
    }
    SetOldFormatFlag(false);
    if (!movie)
        return 0;

    if (!movie_fixture::CheckMovieConsistency(*movie).empty())
        std::abort();
    DropEmptyRecords(*movie);
    movie->m_lockCurrentTool = false; // the one stored field a clone does not take over
    movie_fixture::Bytes stored = movie_fixture::StoreMovie(*movie);
    auto again = movie_fixture::LoadMovie(stored);
    if (movie_fixture::StoreMovie(*again) != stored)
        std::abort();
    if (movie_fixture::StoreMovie(*movie->Clone()) != stored)
        std::abort();

    if (!movie->m_scenes.empty()) {
        GetEditorState().SetMovie(movie.get());
        CTimeline& scene = *movie->m_scenes.front();
        movie->m_currentTimelineId = scene.m_id;
        ShowFrame(1, false, nullptr);
        quarnel::PixelBuffer buffer(64, 48, 0xFFFFFFFF);
        quarnel::DrawContext dc(buffer);
        scene.Draw(MakeStageViewTarget(dc, buffer), 2);
        scene.HitTestShown(20, 20);
        GetEditorState().SetMovie(nullptr);
    }
    return 0;
}
