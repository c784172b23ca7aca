/*
 * Gives template builders a movie to fill and the steps they share on it. The movie is the
 * caller's or a new one, which the builder makes current in the editor state. Symbol names are
 * copied from the library items, so synchronising them has to wait until the symbols and their
 * items exist.
 */
#include "templates/common/template_builder.h"

#include "model/bitmap_element.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <algorithm>

std::unique_ptr<CMovieModel> CreateNewMovie() {
    auto movie = std::make_unique<CMovieModel>();
    if (!movie->CreateScene(""))
        return nullptr;
    return movie;
}

CTemplateBuilder::CTemplateBuilder(CMovieModel* movie) : m_movie(movie) {
    // A movie passed in is neither owned nor made current here.
    if (m_movie)
        return;
    m_createdMovie = CreateNewMovie();
    m_movie = m_createdMovie.get();
    if (m_movie) {
        GetEditorState().SetMovie(m_movie);
        m_madeCurrent = m_movie;
    }
}

CTemplateBuilder::~CTemplateBuilder() {
    CEditorState& state = GetEditorState();
    // Clears the current movie only if it is still the one set by the constructor. Just the
    // pointers are compared, so this also works after the movie was taken and destroyed.
    if (m_madeCurrent && state.GetMovie() == m_madeCurrent)
        state.SetMovie(nullptr);
}

std::unique_ptr<CMovieModel> CTemplateBuilder::TakeCreatedMovie() {
    // Only ownership moves: m_movie still points at the movie, so the builder can work on it only
    // while the new owner keeps it.
    return std::move(m_createdMovie);
}

CShapeElement* CTemplateBuilder::AddBitmapShape(const CBitmapElement* picture, const ShapeBox* box) {
    if (!picture || !m_movie)
        return nullptr;
    // Half sizes: the pixel size div 2 (a 101-pixel picture gives 50), or the box's own.
    constexpr int32_t kLimit = (1 << 30) - 1;
    int32_t halfWidth = std::max(picture->GetWidth(), 0) / 2;
    int32_t halfHeight = std::max(picture->GetHeight(), 0) / 2;
    if (box) {
        // The limit keeps the doubled size within int32_t: 2 * (2^30 - 1) is 2147483646.
        halfWidth = std::clamp(box->halfWidth, -kLimit, kLimit);
        halfHeight = std::clamp(box->halfHeight, -kLimit, kLimit);
    }
    CShapeElement* shape = NewShapeFromBitmapOfSize(picture->m_id, 2 * halfWidth, 2 * halfHeight, *m_movie);
    if (shape && box)
        shape->m_lineStyleId = box->lineStyleId;
    return shape;
}

std::string CTemplateBuilder::GetLibraryItemName(int32_t elementId, int32_t kindIndex) const {
    // Shapes get an empty name without a lookup, so SyncSymbolNames leaves instances of them as
    // they are.
    if (kindIndex == ElementKind::Shape || !m_movie)
        return {};
    const CInstance* item = m_movie->FindLibraryItemOf(kindIndex, elementId);
    return item ? item->m_libraryName : std::string();
}

bool CTemplateBuilder::SyncSymbolNames(const std::vector<std::unique_ptr<CTimeline>>& timelines, int32_t kindIndex) {
    for (const auto& timeline : timelines) {
        std::string name = GetLibraryItemName(timeline->m_id, kindIndex);
        // A symbol without a library name ends the pass; the timelines before it keep their new
        // names.
        if (name.empty())
            return false;
        timeline->m_name = name;
        for (const auto& layer : timeline->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances) {
                    if (instance->m_refs.empty())
                        continue;
                    std::string shown = GetLibraryItemName(instance->FirstElementId(), instance->FirstKind());
                    if (!shown.empty())
                        instance->m_libraryName = shown;
                }
    }
    return true;
}

bool CTemplateBuilder::SyncAllSymbolNames() {
    if (!m_movie)
        return false;
    // The first kind that fails stops the chain, so a nameless movie clip leaves buttons and
    // graphics untouched.
    return SyncSymbolNames(m_movie->m_movieClips, ElementKind::MovieClip) &&
           SyncSymbolNames(m_movie->m_buttons, ElementKind::Button) &&
           SyncSymbolNames(m_movie->m_graphics, ElementKind::Graphic);
}
