/*
 * Opens faces on demand and keeps each one cached until destruction, when they are closed before
 * the library that made them.
 */
#include "model/fonts/ft_library.h"

CFTLibrary::CFTLibrary() {
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
}

CFTLibrary::~CFTLibrary() {
    auto lock = Lock();
    for (auto it = m_faceCache.rbegin(); it != m_faceCache.rend(); ++it)
        FT_Done_Face(it->face);
    m_faceCache.clear();
    if (m_library)
        FT_Done_FreeType(m_library);
}

FT_Face CFTLibrary::FindFace(const std::string& path, int32_t faceIndex) const {
    for (const auto& e : m_faceCache) {
        if (e.faceIndex == faceIndex && e.path == path)
            return e.face;
    }
    return nullptr;
}

FT_Face CFTLibrary::OpenFace(const std::string& path, int32_t faceIndex) {
    if (FT_Face cached = FindFace(path, faceIndex))
        return cached;
    if (!m_library || faceIndex < 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, path.c_str(), faceIndex, &face) != 0 || !face)
        return nullptr;
    // Growth moves the entries but not the faces, so handles given out earlier stay valid. A
    // failed open leaves no entry and is tried again on the next call.
    m_faceCache.push_back({face, faceIndex, path});
    return face;
}

size_t CFTLibrary::CachedFaceCount() const {
    auto lock = Lock();
    return m_faceCache.size();
}
