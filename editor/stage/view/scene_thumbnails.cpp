/*
 * Draws the current movie's scenes into small bitmap files and keeps a table of them by movie
 * number and scene id; it also writes the gallery's preview pictures. WriteSceneThumbnail draws
 * whichever timeline is current, so UpdateSceneThumbnails makes each other scene current for a
 * moment and lends it a view if it has none. The table owns its files: replacing or deleting an
 * entry, or destroying the registry, removes them from disk. Previews take a separate path from
 * RenderItemToBitmap to SaveResourcePreview and share only the bitmap writer and the name
 * cleaning.
 */
#include "editor/stage/view/scene_thumbnails.h"

#include "editor/document/path_utils.h"

#include "editor/stage/operations/redraw.h"
#include "editor/stage/view/stage_renderer.h"
#include "editor/stage/view/stage_view_state.h"
#include "model/current_movie.h"
#include "model/draw_target.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/item_render.h"
#include "model/layer.h"
#include "model/frame.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "model/timeline.h"
#include "platform/draw_context.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Writes the low byte first, as the bitmap format wants, whatever the byte order of the machine.
// The buffer must already reach past at + 1.
void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

// The error code is dropped: a file that is already gone is no failure, and the destructor can
// call this without a file system error being thrown.
void RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Makes a timeline the movie's current one (pointer and id) for as long as this lives.
class CurrentTimelineSwap {
public:
    CurrentTimelineSwap(CMovieModel& movie, CTimeline* timeline)
        : m_movie(movie), m_previous(movie.GetCurrentTimelineRef()), m_previousId(movie.m_currentTimelineId) {
        movie.SetCurrentTimelineRef(timeline);
    }
    ~CurrentTimelineSwap() {
        m_movie.SetCurrentTimelineRef(m_previous);
        // The id is put back last, so the saved value stands whatever setting the pointer does to
        // it.
        m_movie.m_currentTimelineId = m_previousId;
    }
    CurrentTimelineSwap(const CurrentTimelineSwap&) = delete;
    CurrentTimelineSwap& operator=(const CurrentTimelineSwap&) = delete;

private:
    CMovieModel& m_movie;
    CTimeline* m_previous;
    int32_t m_previousId;
};

// A scene never shown has no view of its own yet: it is drawn at the given zoom with its stage where it
// will first be shown, and keeps no view afterwards.
class ViewForDrawing {
public:
    ViewForDrawing(CTimeline& scene, const CMovieModel& movie, double zoom) : m_scene(scene) {
        if (scene.m_viewSet)
            return;
        // Only a scene without a view borrows one; for the others the destructor has nothing to
        // undo.
        m_borrowed = true;
        m_saved = scene.GetViewTransform();
        const CPoint2D corner = CentredStageCorner(movie);
        ViewTransform view;
        view.originX = view.scrollX = corner.x;
        view.originY = view.scrollY = corner.y;
        // A zoom of zero or less would leave nothing to draw, so 1 is used.
        view.zoom = zoom > 0.0 ? zoom : 1.0;
        view.border = 0;
        scene.SetView(view);
    }
    ~ViewForDrawing() {
        if (!m_borrowed)
            return;
        m_scene.SetView(m_saved);
        // Cleared after SetView, so the scene still counts as never shown and gets its real first
        // view later.
        m_scene.m_viewSet = false;
    }
    ViewForDrawing(const ViewForDrawing&) = delete;
    ViewForDrawing& operator=(const ViewForDrawing&) = delete;

private:
    CTimeline& m_scene;
    ViewTransform m_saved;
    bool m_borrowed = false;
};

// A scene drawn at a smaller zoom than its view's for as long as this lives: its display items placed by
// the smaller view (and its masks made again from them), then by its own view again.
class ZoomForDrawing {
public:
    ZoomForDrawing(CTimeline& scene, double zoom) : m_scene(scene), m_saved(scene.GetViewTransform()) {
        // The zoom is only ever lowered; an equal or larger one leaves the scene and its display
        // list untouched.
        if (zoom >= m_saved.zoom)
            return;
        m_scaled = true;
        ViewTransform view = m_saved;
        view.zoom = zoom;
        Apply(view);
    }
    ~ZoomForDrawing() {
        if (m_scaled)
            Apply(m_saved);
    }
    ZoomForDrawing(const ZoomForDrawing&) = delete;
    ZoomForDrawing& operator=(const ZoomForDrawing&) = delete;

private:
    void Apply(const ViewTransform& view) {
        // The flag is carried across SetView, so drawing a thumbnail does not change whether the
        // scene has a view of its own.
        const bool set = m_scene.m_viewSet;
        m_scene.SetView(view);
        m_scene.m_viewSet = set;
        // The items hold positions made with the former view and must be placed again; an empty
        // list has none to place.
        if (!m_scene.GetDisplayList().empty())
            m_scene.MakeDisplayList();
    }

    CTimeline& m_scene;
    ViewTransform m_saved;
    bool m_scaled = false;
};

// The file's folder relative to the root, or nothing when it does not lie inside the root.
bool RelativeFolder(const fs::path& folder, const fs::path& root, fs::path& relative) {
    // Compares the paths as text, without asking the disk, so symbolic links are not followed.
    // Going component by component keeps "/res/ab" from passing as a folder inside "/res/a".
    const fs::path f = folder.lexically_normal(), r = root.lexically_normal();
    auto fi = f.begin(), ri = r.begin();
    for (; ri != r.end(); ++ri, ++fi) {
        if (ri->empty() && std::next(ri) == r.end())
            break; // a root written with a trailing '/'
        if (fi == f.end() || *fi != *ri)
            return false;
    }
    relative.clear();
    // What remains after the root is the answer: folder "/res/a/b" under root "/res" gives "a/b",
    // and the root itself gives an empty path with true.
    for (; fi != f.end(); ++fi) {
        if (fi->empty())
            continue;
        // After normalising, ".." can remain only at the front of a relative path; joined to
        // another root it would lead out of it.
        if (*fi == "..")
            return false;
        relative /= *fi;
    }
    return true;
}

} // namespace

// Builds an uncompressed 24-bit bitmap file in memory. An empty result means there were no pixels
// or the file would be too large for its 32-bit size field.
std::vector<uint8_t> EncodeBitmapFile(const quarnel::PixelBuffer& pixels) {
    if (pixels.IsEmpty())
        return {};
    const uint64_t width = uint64_t(pixels.Width()), height = uint64_t(pixels.Height());
    // Rows are padded to a multiple of 4 bytes. A width of 5 gives (120 + 31) / 32 * 4 = 16: 15
    // bytes of colour and 1 of padding.
    const uint64_t row = (24 * width + 31) / 32 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start there.
    const uint64_t total = 54 + row * height;
    if (total > UINT32_MAX)
        return {};
    // Filled with zeros, so the row padding and the header fields not set below need no writing.
    std::vector<uint8_t> out(size_t(total), 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, uint32_t(total));
    PutU32(out, 10, 54);
    PutU32(out, 14, 40);
    PutU32(out, 18, uint32_t(width));
    PutU32(out, 22, uint32_t(height));
    PutU16(out, 26, 1);
    PutU16(out, 28, 24);
    // Compression, image size, both resolutions and both colour counts stay zero.
    for (uint64_t y = 0; y < height; ++y) {
        // A positive height in the header means the bottom row comes first, so file row 0 takes
        // the picture's last row.
        const uint32_t* src = pixels.Row(int(height - 1 - y));
        uint8_t* dst = out.data() + 54 + row * y;
        for (uint64_t x = 0; x < width; ++x) {
            // The screen's bitmap has no alpha: the colour as it shows over black.
            const uint32_t p = src[x];
            // The low byte of a pixel is blue, and the file wants blue, green, red.
            dst[3 * x] = uint8_t(p);
            dst[3 * x + 1] = uint8_t(p >> 8);
            dst[3 * x + 2] = uint8_t(p >> 16);
        }
    }
    return out;
}

bool WriteBitmapFile(const quarnel::PixelBuffer& pixels, const fs::path& path) {
    const std::vector<uint8_t> bytes = EncodeBitmapFile(pixels);
    if (bytes.empty())
        return false;
    // A failing write throws; it is turned into false so that callers can carry on without a
    // picture.
    try {
        quarnel::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Makes a movie, scene or file name usable as part of a single file name: separators and control
// characters become underscores, so "a/b" gives "a_b". An empty name stays empty.
std::string SafeNamePart(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    // A name made of dots alone could mean a folder, so ".." becomes "__".
    if (!out.empty() && std::all_of(out.begin(), out.end(), [](char c) { return c == '.'; }))
        out.assign(out.size(), '_');
    return out;
}

// ---- The registry ----

SceneThumbnails::~SceneThumbnails() {
    // The thumbnails last no longer than the registry that lists them.
    for (const auto& [movie, scenes] : m_thumbnails)
        for (const auto& [scene, thumbnail] : scenes)
            RemoveFile(thumbnail.path);
}

// Looks up without creating: null means no current movie or nothing recorded for it yet. The
// pointer leads into m_thumbnails.
std::map<int32_t, SceneThumbnail>* SceneThumbnails::CurrentMovieMap() {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return nullptr;
    auto found = m_thumbnails.find(movie->m_registryNumber);
    return found == m_thumbnails.end() ? nullptr : &found->second;
}

// The result tells whether the operation concerned all scenes, not whether a picture was written.
bool SceneThumbnails::UpdateSceneThumbnails(int editOperation) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* current = GetCurrentTimeline();
    if (!movie || !current)
        return false;
    // Relies on the order of the operation constants: everything from kEditMovieProperties to
    // kEditFrameResized counts.
    const bool allScenes = editOperation >= kEditMovieProperties && editOperation <= kEditFrameResized;
    if (allScenes) {
        const double zoom = current->GetViewTransform().zoom;
        for (const auto& owned : movie->m_scenes) {
            CTimeline* scene = owned.get();
            if (scene == current)
                continue;
            const bool neverBuilt = scene->GetDisplayList().empty();
            // After a frame resize, the other scenes are drawn only if they have no display list
            // yet.
            if (!neverBuilt && editOperation == kEditFrameResized)
                continue;
            // The swap is declared before the view and so ends after it: the scene gets its own
            // view back while it is still the current one.
            CurrentTimelineSwap swap(*movie, scene);
            ViewForDrawing view(*scene, *movie, zoom);
            if (neverBuilt) {
                // Built after the view has been borrowed, so that the items are placed by the view
                // they are drawn with.
                scene->BuildDisplay(1, false, movie, false);
                scene->MakeDisplayList();
            }
            WriteSceneThumbnail(editOperation);
        }
    }
    // The current scene comes last, so by the time the panel refreshes, the other scenes' new
    // files are recorded too.
    if (WriteSceneThumbnail(editOperation))
        RefreshScenePanel();
    return allScenes;
}

bool SceneThumbnails::WriteSceneThumbnail(int editOperation) {
    // These operations draw each time; any other one gets through only while m_thumbnailMade is
    // still false.
    const bool asked = editOperation == kEditNone || editOperation == kEditSceneAdded ||
                       editOperation == kEditSceneDuplicated ||
                       (editOperation >= kEditMovieProperties && editOperation <= kEditStyleApplied);
    if (!asked && m_thumbnailMade)
        return false;
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = GetCurrentTimeline();
    if (!movie || !timeline)
        return false;
    // Set before the drawing, so an attempt that fails further down counts as made.
    m_thumbnailMade = true;

    // A thumbnail is a small picture: zoomed in, the scene is drawn at the stage's own size.
    const double zoom = std::min(timeline->GetViewTransform().zoom, 1.0);
    // A 550 by 400 stage at zoom 0.5 gives 275 by 200; fractions are cut off. The test below is
    // written with a negation so that a size that is not a number is refused too.
    const double w = std::trunc(double(movie->m_stageWidth) * zoom);
    const double h = std::trunc(double(movie->m_stageHeight) * zoom);
    // A tiny zoom or an empty stage leaves no picture to write.
    if (!(w >= 1.0 && h >= 1.0) || w > quarnel::PixelBuffer::kMaxSide || h > quarnel::PixelBuffer::kMaxSide)
        return false;
    quarnel::PixelBuffer picture(int(w), int(h), PixelOfColorref(uint32_t(movie->m_background) & 0xFFFFFF));
    {
        // Lives in a block of its own, so the scene is back at its own zoom before the file is
        // written. The drawing context is declared later and is gone before that happens.
        ZoomForDrawing scaled(*timeline, zoom);
        quarnel::DrawContext dc(picture);
        DrawTimelineFrame(*timeline, MakeSnapshotTarget(dc, picture));
    }

    fs::path folder = m_folder;
    // Without a folder of its own the registry uses the temporary folder; if that cannot be had,
    // there is no thumbnail.
    if (folder.empty()) {
        try {
            folder = quarnel::TempFolder();
        } catch (const std::exception&) {
            return false;
        }
    }
    const fs::path path =
        MakeUniqueFileName(folder, SafeNamePart(movie->m_name) + SafeNamePart(timeline->m_name), "bmp");
    if (!WriteBitmapFile(picture, path))
        return false;
    // Recorded only once the new file exists, so a failed write leaves the former entry and its
    // file in place.
    RecordSceneThumbnail(*movie, timeline->m_id, path.string());
    return true;
}

// Takes over the file at path. A new entry gets its name from the movie's current timeline id, or
// an empty one if no timeline has that id; an existing entry keeps its name and changes only its
// path.
void SceneThumbnails::RecordSceneThumbnail(const CMovieModel& movie, int32_t sceneId, const std::string& path) {
    auto& scenes = m_thumbnails[movie.m_registryNumber];
    auto found = scenes.find(sceneId);
    if (found == scenes.end()) {
        const CTimeline* current = movie.FindTimeline(movie.m_currentTimelineId);
        scenes.emplace(sceneId, SceneThumbnail{current ? current->m_name : std::string(), path});
        return;
    }
    // With an equal path the file already holds the new picture, and removing it would lose that.
    if (found->second.path != path)
        RemoveFile(found->second.path);
    found->second.path = path;
}

void SceneThumbnails::RenameSceneThumbnail(int32_t sceneId, const std::string& newName) {
    // Changes only the recorded name; the file on disk keeps the name it was written under. A
    // scene without an entry is passed over.
    if (auto* scenes = CurrentMovieMap())
        if (auto found = scenes->find(sceneId); found != scenes->end())
            found->second.sceneName = newName;
}

// Gives a new scene a copy of another one's picture without drawing it. Returns 1 when the copy is
// recorded, and 0 without a current movie, a recorded source, a free name or a successful copy.
int SceneThumbnails::CopySceneThumbnail(int32_t sourceSceneId, int32_t newSceneId, const std::string& newSceneName) {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    auto& scenes = m_thumbnails[movie->m_registryNumber];
    auto source = scenes.find(sourceSceneId);
    if (source == scenes.end())
        return 0;
    const fs::path folder = fs::path(source->second.path).parent_path();
    const std::string base = SafeNamePart(movie->m_name) + SafeNamePart(newSceneName);
    fs::path target;
    std::error_code ec;
    // The first try has no number: "IntroScene.bmp", then "IntroScene0.bmp", "IntroScene1.bmp" and
    // so on up to 32766.
    for (int n = -1; n < 32767 && target.empty(); ++n) {
        fs::path candidate = folder / (base + (n < 0 ? std::string() : std::to_string(n)) + ".bmp");
        // The link itself is examined, not its target, so a link that leads nowhere still counts
        // as a taken name.
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            target = std::move(candidate);
    }
    if (target.empty())
        return 0;
    // The copy comes before any change to the table, so a failure leaves the entries as they were.
    if (!fs::copy_file(source->second.path, target, fs::copy_options::overwrite_existing, ec) || ec)
        return 0;
    auto& entry = scenes[newSceneId];
    // The new id may already have a thumbnail; its file is removed before the entry that names it
    // is overwritten.
    if (!entry.path.empty() && entry.path != target.string())
        RemoveFile(entry.path);
    entry = SceneThumbnail{newSceneName, target.string()};
    return 1;
}

void SceneThumbnails::DeleteSceneThumbnail(int32_t sceneId) {
    auto* scenes = CurrentMovieMap();
    if (!scenes)
        return;
    auto found = scenes->find(sceneId);
    if (found == scenes->end())
        return;
    RemoveFile(found->second.path);
    scenes->erase(found);
}

// ---- Gallery previews ----

fs::path GalleryRoot() {
    return quarnel::DataFolder() / "My Resources";
}

fs::path PreviewRoot() {
    return quarnel::CacheFolder() / "Component Image";
}

int SaveResourcePreview(const quarnel::PixelBuffer& pixels, ResourceFileInfo& info) {
    return SaveResourcePreview(pixels, info, GalleryRoot(), PreviewRoot());
}

// Repeats the gallery's folder layout below the preview root: "Sounds/bell.wav" in the gallery
// gives "Sounds/bell.bmp" there. A location outside the gallery root gives 0 and no file.
int SaveResourcePreview(const quarnel::PixelBuffer& pixels, ResourceFileInfo& info, const fs::path& galleryRoot,
                        const fs::path& previewRoot) {
    fs::path relative;
    if (!RelativeFolder(info.location, galleryRoot, relative))
        return 0;
    const fs::path folder = relative.empty() ? previewRoot : previewRoot / relative;
    std::error_code ec;
    // The error is not looked at, because the directory test after it decides, whether the folder
    // is new or was there before.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return 0;
    std::string base = fs::path(info.name).stem().string();
    // The path depends only on the location and the name without its extension, so saving again
    // replaces the earlier preview.
    const fs::path path = folder / (SafeNamePart(base) + ".bmp");
    if (!WriteBitmapFile(pixels, path))
        return 0;
    // Set only after a successful write; on failure the info keeps its former preview path.
    info.previewPath = path.string();
    return 1;
}

int RenderItemToBitmap(ResourceFileInfo& info, uint8_t background) {
    return RenderItemToBitmap(info, background, GalleryRoot(), PreviewRoot());
}

int RenderItemToBitmap(ResourceFileInfo& info, uint8_t background, const fs::path& galleryRoot,
                       const fs::path& previewRoot) {
    // The name is the gallery's own listing; one that names a folder outside its own is refused.
    if (info.name.empty() || info.name.find('/') != std::string::npos || info.name == "." || info.name == "..")
        return 0;
    const fs::path file = fs::path(info.location) / info.name;
    // Widened to unsigned 32 bits before shifting, since 255 << 24 does not fit a signed int. The
    // byte fills all four places: 0x80 gives 0x80808080.
    const uint32_t b = background;
    const quarnel::PixelBuffer picture = RenderFileItem(file.string(), b << 24 | b << 16 | b << 8 | b, info.width, info.height);
    if (picture.IsEmpty())
        return 0;
    return SaveResourcePreview(picture, info, galleryRoot, previewRoot);
}
