/*
 * Renders one scene frame off screen by borrowing the editor's state: the movie is made current
 * and the scene gets a temporary view, the frame is shown and drawn into an image, then the view
 * and the previous movie are put back.
 */
#include "model/scene_render.h"

#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "platform/draw_context.h"

#include <algorithm>

quarnel::PixelBuffer RenderSceneFrame(CMovieModel& movie, int sceneIndex, int frame, int threads) {
    if (sceneIndex < 0 || static_cast<size_t>(sceneIndex) >= movie.m_scenes.size())
        return {};
    CTimeline& scene = *movie.m_scenes[static_cast<size_t>(sceneIndex)];
    CEditorState& state = GetEditorState();
    CMovieModel* previous = state.GetMovie();
    state.SetMovie(&movie);
    movie.m_currentTimelineId = scene.m_id;

    const ViewTransform saved = scene.GetViewTransform();
    const bool savedSet = scene.m_viewSet;
    ViewTransform view = saved;
    const CPoint2D corner = StageCorner(scene, movie);
    view.originX = corner.x;
    view.originY = corner.y;
    // At 100 % with the stage at the view's top-left corner.
    view.zoom = 1.0;
    view.border = 0;
    view.scrollX = view.originX;
    view.scrollY = view.originY;
    scene.SetView(view);

    const int width = std::clamp<int>(movie.m_stageWidth, 0, quarnel::PixelBuffer::kMaxSide);
    const int height = std::clamp<int>(movie.m_stageHeight, 0, quarnel::PixelBuffer::kMaxSide);
    const uint32_t bg = static_cast<uint32_t>(movie.m_background);
    // Swaps the lowest and third bytes of the colour and makes it opaque: 0x00112233 becomes
    // 0xFF332211.
    quarnel::PixelBuffer image(width, height, 0xFF000000u | (bg & 0xFF) << 16 | (bg & 0xFF00) | (bg >> 16 & 0xFF));
    // Takes only a frame number, so the current movie and timeline have to be set before it.
    ShowFrame(frame, false, nullptr);
    {
        quarnel::DrawContext dc(image);
        const DrawTarget target = MakeSnapshotTarget(dc, image);
        if (threads > 1)
            DrawInTiles(scene, target, 0, threads);
        else
            scene.Draw(target, 0);
    }
    scene.SetView(saved);
    // Restored after SetView, so the flag ends as it was whatever that call does to it.
    scene.m_viewSet = savedSet;
    state.SetMovie(previous);
    return image;
}
