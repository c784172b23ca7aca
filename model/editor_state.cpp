#include "model/editor_state.h"

#include "model/movie_model.h"

#include <algorithm>

CEditorState::CEditorState() : m_pointBuffer(kPointBufferSize) {}

CEditorState::~CEditorState() {
    Clear();
}

void CEditorState::Clear() {
    m_movies.clear();
    m_currentMovie = nullptr;
}

void CEditorState::RegisterMovie(CMovieModel* movie) {
    if (!movie)
        return;
    movie->m_registryNumber = ++m_movieCounter;
    m_currentMovie = movie;
    m_movies.insert(m_movies.begin(), movie);
}

CMovieModel* CEditorState::RegisterNewMovie(CMovieModel* movie) {
    RegisterMovie(movie);
    if (!movie)
        return nullptr;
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

void CEditorState::SetTool(int32_t tool, int32_t subTool) {
    m_tool = tool;
    m_subTool = subTool;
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

CEditorState& GetEditorState() {
    static CEditorState state;
    return state;
}
