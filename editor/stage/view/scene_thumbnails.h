#pragma once

#include "editor/stage/view/resource_file_info.h"
#include "platform/pixel_buffer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class CMovieModel;

// The stage's pictures of its scenes for the scene pane: after a render the current scene, drawn at the
// current zoom (at most 100 %: a thumbnail is a small picture) on a bitmap of the stage's size at that
// zoom, is written into a BMP file in the temporary folder and recorded
// under its movie and scene. The stage owns the files: a replaced entry deletes its old file, and the
// registry deletes every file it recorded when it goes.

// One recorded thumbnail: the scene's name when it was recorded (or its later new name) and the file.
struct SceneThumbnail {
    std::string sceneName;
    std::string path;
};
// Movie registry number → scene id → thumbnail.
using SceneThumbnailMap = std::map<int32_t, std::map<int32_t, SceneThumbnail>>;

// The picture as a 24-bit BMP file without palette: the 14-byte file header, the 40-byte information
// header (sizes, resolutions and colour counts zero) and the rows bottom-up, padded to 4 bytes. Empty for
// an empty picture or one too large for the format.
std::vector<uint8_t> EncodeBitmapFile(const quarnel::PixelBuffer& pixels);
// Writes the file, replacing one that exists; false when the picture is empty or the file cannot be
// written.
bool WriteBitmapFile(const quarnel::PixelBuffer& pixels, const std::filesystem::path& path);
// A file-name part made of a movie, scene or item name: '/', '\\' and control characters become '_' and
// a name of dots only is replaced, so the name never leaves its folder.
std::string SafeNamePart(const std::string& name);

class SceneThumbnails {
public:
    SceneThumbnails() = default;
    // Deletes every recorded file.
    ~SceneThumbnails();
    SceneThumbnails(const SceneThumbnails&) = delete;
    SceneThumbnails& operator=(const SceneThumbnails&) = delete;

    // The thumbnails a render writes with the current movie and timeline: for operations 8 to 11 every
    // other scene first (for 11 only the scenes never built), then the current one. True when the
    // operation is spent (the other scenes were written), so the stage clears it.
    bool UpdateSceneThumbnails(int editOperation);
    // Writes the current scene's thumbnail when the operation asks for one (or before the first); true when
    // a file was written.
    bool WriteSceneThumbnail(int editOperation);
    void RecordSceneThumbnail(const CMovieModel& movie, int32_t sceneId, const std::string& path);
    SceneThumbnailMap GetThumbnailMap() const { return m_thumbnails; }
    // In the current movie's map.
    void RenameSceneThumbnail(int32_t sceneId, const std::string& newName);
    int CopySceneThumbnail(int32_t sourceSceneId, int32_t newSceneId, const std::string& newSceneName);
    void DeleteSceneThumbnail(int32_t sceneId);

    bool ThumbnailMade() const { return m_thumbnailMade; }
    // Where the files go; the program's temporary folder when empty.
    void SetFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

private:
    std::map<int32_t, SceneThumbnail>* CurrentMovieMap();

    SceneThumbnailMap m_thumbnails;
    bool m_thumbnailMade = false;
    std::filesystem::path m_folder;
};

// The resource gallery's folder and the cache of its preview pictures.
std::filesystem::path GalleryRoot();
std::filesystem::path PreviewRoot();

// Loads the gallery file into a movie of its own, draws its item on a picture of the item's size filled
// with the background byte in every byte, and saves the preview; 1 when a preview was made, else 0.
int RenderItemToBitmap(ResourceFileInfo& info, uint8_t background);
int RenderItemToBitmap(ResourceFileInfo& info, uint8_t background, const std::filesystem::path& galleryRoot,
                       const std::filesystem::path& previewRoot);
// Writes the picture under the preview root in the sub-folder that mirrors the file's folder under the
// gallery root (created when missing), named by the file's base name + ".bmp"; stores the path. 0 for a
// file outside the gallery root or a write that failed.
int SaveResourcePreview(const quarnel::PixelBuffer& pixels, ResourceFileInfo& info);
// The same with both roots given (tests, and the gallery when it lies elsewhere).
int SaveResourcePreview(const quarnel::PixelBuffer& pixels, ResourceFileInfo& info,
                        const std::filesystem::path& galleryRoot, const std::filesystem::path& previewRoot);
