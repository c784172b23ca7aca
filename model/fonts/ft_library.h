#pragma once

#include "platform/object_registry.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// A face opened through the library, kept open until the library goes.
struct FaceCacheEntry {
    FT_Face face = nullptr;
    int32_t faceIndex = 0;
    std::string path;
};

// The FreeType library handle with every face opened so far. FreeType faces are not thread-safe and the
// build's worker thread may read glyphs while the interface thread measures text, so every use of the
// library or of a face it opened holds Lock(). The lock is recursive: reading a glyph may select the
// default font, which opens another face.
class CFTLibrary : public CSingleton {
public:
    CFTLibrary(); // FT_Init_FreeType; the handle stays null when that fails
    ~CFTLibrary() override;
    CFTLibrary(const CFTLibrary&) = delete;
    CFTLibrary& operator=(const CFTLibrary&) = delete;

    std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_lock); }

    FT_Library GetLibrary() const { return m_library; }

    // The cached face of that file (exact path: file names are case-sensitive here) and index, or null.
    // The caller holds Lock().
    FT_Face FindFace(const std::string& path, int32_t faceIndex) const;
    // The cached face, else the face opened now and cached; null when FreeType cannot open it.
    // The caller holds Lock().
    FT_Face OpenFace(const std::string& path, int32_t faceIndex);

    size_t CachedFaceCount() const;

private:
    std::vector<FaceCacheEntry> m_faceCache;
    FT_Library m_library = nullptr;
    mutable std::recursive_mutex m_lock;
};
