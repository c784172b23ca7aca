#pragma once

// Small movies made through the model's own operations, for the builder's tests (and the tests of texts,
// buttons, scripts and the import, which reuse them): a movie with its scene, rectangles with solid and
// gradient fills, symbols, keyframes, tweens, pictures and sounds, and the project file they save to.
#include "model/movie_model.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace build_fixtures {

// Colours as the model keeps them: red in the low byte; alpha percent on top.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// A movie of the stage size with one scene ("Scene 1"), the current movie of the editor state while the
// fixture lives (some model operations consult it).
class FixtureMovie {
public:
    explicit FixtureMovie(int width = 100, int height = 100, uint32_t background = Rgb(255, 255, 255),
                          float frameRate = 12.0f);
    ~FixtureMovie();
    FixtureMovie(const FixtureMovie&) = delete;
    FixtureMovie& operator=(const FixtureMovie&) = delete;

    CMovieModel& Movie() { return *m_movie; }
    CTimeline* Scene(size_t index = 0) { return m_movie->m_scenes.at(index).get(); }
    CTimeline* AddScene(const std::string& name = "");
    // The timeline's first layer (the top of the editor's list).
    static CLayer* Layer(CTimeline* timeline, size_t index = 0) { return timeline->m_layers.at(index).get(); }
    // A new layer at the top of the list, of the kind; its frames as the timeline's others.
    CLayer* AddLayer(CTimeline* timeline, LayerKind kind = LayerKind::Normal, const std::string& name = "");

    // Styles.
    int32_t SolidFill(uint32_t rgb, uint8_t alphaPercent = 100);
    // Two stops, ratio 0 and 255.
    int32_t GradientFill(int32_t type, uint32_t fromRgb, uint32_t toRgb);
    int32_t LineStyle(float width, uint32_t rgb, uint8_t alphaPercent = 100);

    // A rectangle of the size centred on its origin, filled and stroked (0: none). A gradient is centred
    // on the origin and reaches the box's edges.
    int32_t RectShape(double width, double height, int32_t fillId, int32_t lineId = 0);
    // A picture of the size: its left half one colour, its right half the other (0xAARRGGBB, opaque).
    int32_t Picture(int width, int height, uint32_t leftArgb, uint32_t rightArgb);
    // A stretched bitmap-filled rectangle of the picture, its size.
    int32_t PictureShape(int32_t pictureId);
    // A text of the type (TextType) in the font at the size and colour, regular, in a box of the size at
    // (0, 0): a field without border or selection whose glyphs are embedded.
    int32_t Text(int32_t type, const std::string& text, int32_t size, uint32_t rgb, int32_t width, int32_t height,
                 const std::string& font = "DejaVu Sans");
    // A mono 16-bit WAV of a sine tone loaded into a library sound (exported at the publish settings).
    int32_t Sound(const std::filesystem::path& folder, double seconds = 0.5, int rate = 22050);

    // A symbol timeline of the kind with its library item; one layer, one keyframe.
    CTimeline* Symbol(TimelineKind kind, const std::string& name = "");

    // Frames. The layer gets frames up to n (spans refilled); frame n becomes a keyframe (empty) when it
    // is not one.
    CFrame* Keyframe(CLayer* layer, int n);
    // Extends the layer to n frames.
    static void Extend(CLayer* layer, int n);
    // Refills the spans after the keyframes changed (instances placed, tweens set).
    static void Refresh(CLayer* layer);
    // The keyframe's span becomes a motion tween towards the next keyframe; spans refilled.
    static void Tween(CLayer* layer, int keyframe);

    // Places the element in a frame of the timeline at a point: a scene's stage coordinates, a symbol's
    // own (its origin is 0, 0). The instance is the frame's new head (drawn on top).
    CInstance* Place(CTimeline* timeline, CFrame* frame, int32_t kindIndex, int32_t elementId, double x, double y);

    // The project file, as the document saves it.
    void Save(const std::filesystem::path& path) const;

private:
    std::unique_ptr<CMovieModel> m_movie;
    CMovieModel* m_previousMovie;
};

// The working-area point of a stage point of a scene that was never shown (the stage centred).
double StageToModelX(const CMovieModel& movie, double x);
double StageToModelY(const CMovieModel& movie, double y);

} // namespace build_fixtures
