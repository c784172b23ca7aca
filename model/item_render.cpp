/*
 * Draws one importable file into a picture of its own size. The file is imported into a temporary
 * movie and its item placed in frame 1; showing that frame measures the instance, its corners give
 * the size and offset, and two draw passes fill the picture. The steps depend on each other in
 * that order, and a failure on the way returns an empty picture.
 */
#include "model/item_render.h"

#include "model/draw_target.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/draw_context.h"
#include "platform/image_codec.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Makes a movie the current one for as long as this lives.
class CurrentMovieScope {
public:
    // The former movie is read in the initializer, before the body replaces it, and the destructor
    // puts it back on whichever return is taken.
    explicit CurrentMovieScope(CMovieModel* movie) : m_previous(GetEditorState().GetMovie()) {
        GetEditorState().SetMovie(movie);
    }
    ~CurrentMovieScope() { GetEditorState().SetMovie(m_previous); }
    CurrentMovieScope(const CurrentMovieScope&) = delete;
    CurrentMovieScope& operator=(const CurrentMovieScope&) = delete;

private:
    CMovieModel* m_previous;
};

} // namespace

quarnel::PixelBuffer RenderFileItem(const std::string& file, uint32_t background, int32_t& width, int32_t& height) {
    width = height = 0;
    auto preview = std::make_unique<CMovieModel>();
    // Declared after the preview and so destroyed before it: the former movie is current again by
    // the time the preview is freed.
    CurrentMovieScope current(preview.get());
    CTimeline* scene = preview->CreateScene("");
    if (!scene)
        return {};
    preview->SetCurrentTimelineRef(scene);
    int32_t kind = 0, id = 0;
    if (preview->ImportFile(file, &kind, &id) != 1)
        return {};
    // A shape is placed itself; anything else through its library item.
    if (kind != 1) {
        const CInstance* item = preview->FindLibraryItemOf(kind, id);
        if (!item)
            return {};
        id = item->m_instanceId;
    }
    if (preview->PlaceItemInFirstFrame(kind, id) != 1)
        return {};

    // At 100 % with model points as view pixels.
    ViewTransform view;
    view.border = 0;
    scene->SetView(view);
    // Has to come before the corners are read, since an instance that was never shown has no
    // measured box and reads zeros.
    ShowFrame(1, true, preview.get());
    const CInstance* placed = nullptr;
    if (!scene->m_layers.empty())
        if (CFrame* frame = scene->m_layers.front()->GetFrame(1); frame && !frame->m_instances.empty())
            placed = frame->m_instances.front().get();
    if (!placed)
        return {};
    double minX = placed->m_box->m_cornerX[0], maxX = minX, minY = placed->m_box->m_cornerY[0], maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, placed->m_box->m_cornerX[k]), maxX = std::max(maxX, placed->m_box->m_cornerX[k]);
        minY = std::min(minY, placed->m_box->m_cornerY[k]), maxY = std::max(maxY, placed->m_box->m_cornerY[k]);
    }
    // The corners are relative to the position. Each edge is truncated by itself, so edges at 10.7
    // and 20.2 become 10 and 20, a width of 10.
    const int32_t left = ViewTransform::TruncToInt(placed->m_positionX + minX);
    const int32_t top = ViewTransform::TruncToInt(placed->m_positionY + minY);
    const int32_t right = ViewTransform::TruncToInt(placed->m_positionX + maxX);
    const int32_t bottom = ViewTransform::TruncToInt(placed->m_positionY + maxY);
    // Taken in 64 bits because the difference of two int32 edges may not fit: -2000000000 to
    // 2000000000 is 4000000000, which the clamp reports as INT32_MAX.
    const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
    width = int32_t(std::clamp<int64_t>(w, 0, INT32_MAX));
    height = int32_t(std::clamp<int64_t>(h, 0, INT32_MAX));
    // An empty item gives no picture, and none beyond what an image may hold.
    const quarnel::ImageLimits limits;
    if (w < 1 || h < 1 || w > limits.maxSide || h > limits.maxSide || w > quarnel::PixelBuffer::kMaxSide ||
        h > quarnel::PixelBuffer::kMaxSide || uint64_t(w) * uint64_t(h) > limits.maxFramePixels)
        return {};
    quarnel::PixelBuffer picture(int(w), int(h), background);
    {
        // The inner block ends the draw context, which refers to the picture, before the picture
        // is returned.
        quarnel::DrawContext dc(picture);
        DrawTarget target;
        target.kind = DrawTargetKind::MoviePreview;
        target.dc = &dc;
        target.pixels = &picture;
        target.movie = preview.get();
        target.offsetX = left;
        target.offsetY = top;
        // The layers, then the effect layers over them.
        scene->Draw(target, 0);
        scene->Draw(target, 1);
    }
    return picture;
}
