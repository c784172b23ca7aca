/*
 * Keeps the editor's shared state: registered movies, two clipboards, tool settings, and the
 * current stroke and fill. Tool setters store a value here and copy it to the current movie, whose
 * copy wins when GetToolSettings reads it back. Stroke and fill setters store first, then have the
 * current timeline restyle its selection and, if asked, record an undo step. Movies are plain
 * pointers and are not deleted here, so an owner must unregister or replace a movie before
 * deleting it.
 */
#include "model/editor_state.h"

#include "model/current_movie.h"
#include "model/item_transfer.h"
#include "model/movie_model.h"

#include <algorithm>

namespace {

// Stores the value and tells whether it changed.
template <typename T> bool Store(T& field, T value) {
    const bool changed = !(field == value);
    field = value;
    return changed;
}

// The current timeline of the current movie, when it has a selection to apply styles to.
CTimeline* SelectionTimeline() {
    // Null both for no timeline and for an empty selection, so callers then restyle nothing and
    // record no undo step.
    CTimeline* timeline = GetCurrentTimeline();
    return timeline && !timeline->m_selection.empty() ? timeline : nullptr;
}

} // namespace

CEditorState::CEditorState() : m_pointBuffer(kPointBufferSize) {}

// Stays in this source file because the header only declares the clipboard types, and deleting
// them needs their full definitions.
CEditorState::~CEditorState() {
    Clear();
}

// The point buffer stays: the drawing tools use it at any time, and a buffer freed here would leave them
// writing into nothing.
void CEditorState::Clear() {
    m_stageClipboard.reset();
    m_libraryClipboard.reset();
    // The movies stay alive, as their documents own them. m_movieCounter keeps its value too, so
    // numbering goes on from there.
    m_currentMovie = nullptr;
    m_movies.clear();
}

// ---- Registry ----

CMovieModel* CEditorState::RegisterMovie(CMovieModel* movie) {
    if (!movie)
        return nullptr;
    // The counter starts at 0 and is raised first, so the first movie gets number 1. Register a
    // movie once: a second call would list it twice, while UnregisterMovie takes out one entry.
    movie->m_registryNumber = ++m_movieCounter;
    m_currentMovie = movie;
    m_movies.insert(m_movies.begin(), movie);
    return movie;
}

CMovieModel* CEditorState::RegisterNewMovie(CMovieModel* movie) {
    if (!RegisterMovie(movie))
        return nullptr;
    // The movie is already current while its scene is made. If no scene comes back, the edit path
    // is left alone and the snapshot is still pushed.
    if (CTimeline* scene = movie->CreateScene(""))
        movie->SetEditPath({scene});
    movie->PushSnapshot("");
    return movie;
}

bool CEditorState::UnregisterMovie(CMovieModel* movie) {
    auto it = std::find(m_movies.begin(), m_movies.end(), movie);
    if (it == m_movies.end())
        return false;
    m_movies.erase(it);
    if (m_currentMovie == movie)
        m_currentMovie = nullptr;
    return true;
}

bool CEditorState::ReplaceMovie(CMovieModel* oldMovie, CMovieModel* replacement, bool deleteOld) {
    auto it = std::find(m_movies.begin(), m_movies.end(), oldMovie);
    if (it == m_movies.end() || !replacement)
        return false;
    *it = replacement;
    // The old movie's number is read here, so that movie must still exist. Without deleteOld the
    // replacement keeps its own number and the current movie stays as it was.
    if (deleteOld) {
        replacement->m_registryNumber = oldMovie->m_registryNumber;
        if (m_currentMovie == oldMovie)
            m_currentMovie = replacement;
    }
    return true;
}

std::vector<CMovieModel*> CEditorState::GetRegisteredMovies() const {
    return m_movies;
}

// ---- Clipboards ----

void CEditorState::ClearStageClipboard() {
    m_stageClipboard.reset();
}

void CEditorState::SetStageClipboard(std::unique_ptr<CStageClipboard> clipboard) {
    m_stageClipboard = std::move(clipboard);
}

void CEditorState::ClearLibraryClipboard() {
    m_libraryClipboard.reset();
}

void CEditorState::SetLibraryClipboard(std::unique_ptr<CIdCollector> bundle) {
    m_libraryClipboard = std::move(bundle);
}

// ---- Tools ----

void CEditorState::SetTool(int32_t tool, int32_t subTool) {
    m_tool = tool;
    m_subTool = subTool;
    // Slots 0 to 5 of m_toolOptions hold tool, sub-tool, draw-as mode, corner radius, polygon
    // sides and star points; the setters below and GetToolSettings must agree on them.
    if (m_currentMovie) {
        m_currentMovie->m_toolOptions[0] = tool;
        m_currentMovie->m_toolOptions[1] = subTool;
    }
}

void CEditorState::SetDrawAsMode(int32_t mode) {
    m_drawAsMode = mode;
    if (m_currentMovie)
        m_currentMovie->m_toolOptions[2] = mode;
}

void CEditorState::SetLockCurrentTool(int32_t flag) {
    m_lockCurrentTool = flag;
    if (m_currentMovie)
        m_currentMovie->m_lockCurrentTool = flag != 0;
}

void CEditorState::SetRectangleCornerRadius(int32_t radius) {
    m_cornerRadius = radius;
    if (m_currentMovie)
        m_currentMovie->m_toolOptions[3] = radius;
}

int32_t CEditorState::SetPolygonSides(int32_t sides) {
    m_polygonSides = sides;
    if (m_currentMovie)
        m_currentMovie->m_toolOptions[4] = sides;
    return sides;
}

int32_t CEditorState::SetStarPoints(int32_t points) {
    m_starPoints = points;
    if (m_currentMovie)
        m_currentMovie->m_toolOptions[5] = points;
    return points;
}

void CEditorState::GetToolSettings(int32_t& tool, int32_t& subTool, int32_t& cornerRadius, int32_t& polygonSides,
                                   int32_t& starPoints) const {
    if (m_currentMovie) {
        const int32_t* o = m_currentMovie->m_toolOptions;
        tool = o[0];
        subTool = o[1];
        cornerRadius = o[3];
        polygonSides = o[4];
        starPoints = o[5];
        return;
    }
    tool = m_tool;
    subTool = m_subTool;
    cornerRadius = m_cornerRadius;
    polygonSides = m_polygonSides;
    starPoints = m_starPoints;
}

// ---- Current stroke ----

void CEditorState::ApplyStroke(bool undo) {
    if (CTimeline* timeline = SelectionTimeline()) {
        timeline->ApplyStrokeToSelection();
        if (undo)
            AddUndoStep(kStrokeUndoStep);
    }
}

bool CEditorState::SetStroke(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo) {
    bool changed = Store(m_strokeOn, on);
    if (on != 0) {
        // Each Store runs whatever changed already holds, since |= does not stop early as ||
        // would. With the stroke off, a new width, colour or alpha is dropped.
        changed |= Store(m_strokeWidth, width);
        changed |= Store(m_strokeColour, colour);
        changed |= Store(m_strokeAlpha, alpha);
    }
    ApplyStroke(undo);
    return changed;
}

bool CEditorState::SetStrokeWidth(float width, bool undo) {
    // The stored values passed back compare equal, so the result tells of the width alone.
    return SetStroke(m_strokeOn, width, m_strokeColour, m_strokeAlpha, undo);
}

bool CEditorState::SetStrokeColour(uint32_t colour, bool undo) {
    return SetStroke(m_strokeOn, m_strokeWidth, colour, m_strokeAlpha, undo);
}

bool CEditorState::SetStrokeAlpha(uint8_t alpha, bool undo) {
    return SetStroke(m_strokeOn, m_strokeWidth, m_strokeColour, alpha, undo);
}

void CEditorState::ReapplyStroke() {
    ApplyStroke(false);
}

// ---- Current fill ----

void CEditorState::ApplyFill(bool undo) {
    if (CTimeline* timeline = SelectionTimeline()) {
        timeline->ApplyFillToSelection();
        if (undo)
            AddUndoStep(kFillUndoStep);
    }
}

bool CEditorState::SetFill(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                           const int32_t* colours, int32_t bitmapRef, bool undo) {
    bool changed = Store(m_fillKind, kind);
    switch (kind) {
    case FillType::None:
        // Returns before the alpha is stored, so the alpha passed with kind None is ignored.
        ApplyFill(undo);
        return changed;
    case FillType::Solid:
        changed |= Store(m_fillColour, colour);
        break;
    case FillType::LinearGradient:
    case FillType::RadialGradient: {
        // A missing array gives 0 stops, and a count of 40 is cut to 32, the size of m_stops.
        // Entries from n on keep their old values.
        const int32_t n = ratios && colours ? std::clamp(count, 0, kMaxStops) : 0;
        changed |= Store(m_stopCount, n);
        for (int32_t k = 0; k < n; ++k) {
            changed |= Store(m_stops[k].m_ratio, ratios[k]);
            changed |= Store(m_stops[k].m_colour, static_cast<uint32_t>(colours[k]));
        }
        break;
    }
    case FillType::Bitmap:
        changed |= Store(m_bitmapRef, bitmapRef);
        break;
    default:
        break;
    }
    changed |= Store(m_fillAlpha, alpha);
    ApplyFill(undo);
    return changed;
}

bool CEditorState::SetFillAlpha(uint8_t alpha, bool undo) {
    m_fillAlpha = alpha;
    ApplyFill(undo);
    return true;
}

CEditorState& GetEditorState() {
    // Built at the first call, and just once even if several threads make that call together;
    // destroyed at program exit.
    static CEditorState state;
    return state;
}
