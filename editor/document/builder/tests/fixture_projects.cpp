/*
 * Makes small movies for tests through the model's own operations, and saves them as project
 * files. Styles, shapes, pictures, texts and sounds are added to the movie first and handed back
 * as ids, which are then placed in frames of a scene or symbol. Placing does not refresh the
 * layer, so content that should fill a span needs a refresh afterwards, which setting a tween also
 * does. The fixture's movie is the editor's current one from construction to destruction, when the
 * previous movie is put back. Helpers that cannot make their item mostly throw, which ends the
 * test at the cause.
 */
#include "editor/document/builder/tests/fixture_projects.h"

#include "editor/document/project_header.h"
#include "editor/stage/text/text_layout.h"
#include "model/editor_state.h"
#include "model/stage_corner.h"
#include "model/text_element.h"
#include "platform/archive.h"
#include "platform/image.h"
#include "swf/sound/sound_impl.h"
#include "swf/sound/wave_file_writer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace build_fixtures {

namespace {

// Model coordinates of a symbol's own (0, 0), the same for x and y; it is added whenever something
// is placed in a symbol.
constexpr double kSymbolOrigin = kSymbolRegistration;

// The control point lies on the end point, which makes the curve a straight line. The direction
// flag here is only a guess from y, and RectShape sets it again for each side.
CPathPoint LineTo(double x, double y) {
    CPathPoint p;
    p.m_end = p.m_control = CPoint2D(x, y);
    p.m_axisAligned = 1;
    p.m_notHorizontal = y == 0 ? 1 : 0;
    return p;
}

} // namespace

// The corner is worked out from the movie, so the stage size has to be final before anything is
// placed.
double StageToModelX(const CMovieModel& movie, double x) {
    return CentredStageCorner(movie).x + x;
}

double StageToModelY(const CMovieModel& movie, double y) {
    return CentredStageCorner(movie).y + y;
}

// The current movie is remembered in the initializer list, before the body replaces it.
FixtureMovie::FixtureMovie(int width, int height, uint32_t background, float frameRate)
    : m_movie(std::make_unique<CMovieModel>()), m_previousMovie(GetEditorState().GetMovie()) {
    m_movie->m_stageWidth = width;
    m_movie->m_stageHeight = height;
    m_movie->m_background = int32_t(background);
    m_movie->m_frameRate = frameRate;
    // Set before the scene is created, since model operations may consult the current movie.
    GetEditorState().SetMovie(m_movie.get());
    m_movie->CreateScene("");
}

FixtureMovie::~FixtureMovie() {
    // Puts the earlier movie back only if this one is still current; a movie set by someone else
    // since then is left alone. This runs before m_movie is freed, so the editor state does not
    // keep a pointer to it.
    if (GetEditorState().GetMovie() == m_movie.get())
        GetEditorState().SetMovie(m_previousMovie);
}

CTimeline* FixtureMovie::AddScene(const std::string& name) {
    return m_movie->CreateScene(name);
}

CLayer* FixtureMovie::AddLayer(CTimeline* timeline, LayerKind kind, const std::string& name) {
    // Position 1 is the top of the list, so each new layer covers those made before it.
    CLayer* layer = timeline->CreateLayer(name, 1, false);
    if (!layer)
        throw std::runtime_error("no layer");
    layer->m_kind = kind;
    return layer;
}

int32_t FixtureMovie::SolidFill(uint32_t rgb, uint8_t alphaPercent) {
    return m_movie->m_fillStyles.AddSolidFill(rgb, alphaPercent);
}

int32_t FixtureMovie::GradientFill(int32_t type, uint32_t fromRgb, uint32_t toRgb) {
    CGradientStop stops[2];
    stops[0].m_ratio = 0;
    stops[0].m_colour = MakeColourWord(fromRgb, 100);
    stops[1].m_ratio = 255;
    stops[1].m_colour = MakeColourWord(toRgb, 100);
    return m_movie->m_fillStyles.AddGradientFillFromStops(type, 2, stops);
}

int32_t FixtureMovie::LineStyle(float width, uint32_t rgb, uint8_t alphaPercent) {
    return m_movie->m_lineStyles.AddLineStyle(width, rgb, alphaPercent);
}

int32_t FixtureMovie::RectShape(double width, double height, int32_t fillId, int32_t lineId) {
    auto shape = std::make_unique<CShapeElement>();
    // y grows downwards, so the top is negative: 40 × 20 gives −20, −10, 20, 10.
    const double l = -width / 2, t = -height / 2, r = width / 2, b = height / 2;
    shape->m_left = l;
    shape->m_top = t;
    shape->m_right = r;
    shape->m_bottom = b;
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    FillGeometry& g = shape->m_fill;
    g.m_fillCentre = CPoint2D(0, 0);
    // The handles sit in the middle of the right and top edges, which makes a gradient reach
    // exactly to the box.
    g.m_fillXHandle = CPoint2D(r, 0);
    g.m_fillYHandle = CPoint2D(0, t);
    // Corners run clockwise from the top left, and both arrays must keep the same order.
    g.m_cornerX = {l, r, r, l};
    g.m_cornerY = {t, t, b, b};
    const CFillStyle* style = m_movie->m_fillStyles.GetFillStyle(fillId);
    if (style && style->m_type == FillType::RadialGradient) {
        std::array<double, 16> xs, ys;
        // Sixteen points on the ellipse inscribed in the box, beginning at the right edge: k = 0
        // is (r, 0) and k = 4 is (0, b).
        for (size_t k = 0; k < 16; ++k) {
            const double angle = 2 * std::numbers::pi * double(k) / 16;
            xs[k] = r * std::cos(angle);
            ys[k] = b * std::sin(angle);
        }
        g.m_radial.Assign(xs, ys);
    }
    CFillRegion region;
    region.m_start = CPoint2D(l, t);
    region.m_closed = 1;
    // Four sides from the top left corner back to it, so the outline really ends where it starts.
    region.m_points = {LineTo(r, t), LineTo(r, b), LineTo(l, b), LineTo(l, t)};
    // Points 1 and 3 end the right and left sides, the vertical ones; 0 and 2 end the top and
    // bottom.
    region.m_points[1].m_notHorizontal = region.m_points[3].m_notHorizontal = 1;
    region.m_points[0].m_notHorizontal = region.m_points[2].m_notHorizontal = 0;
    shape->m_regions.push_back(std::move(region));
    // Has to follow the push, as it works on the regions the shape holds.
    shape->RecomputeRegionPoints();
    return m_movie->AddShape(std::move(shape));
}

int32_t FixtureMovie::Picture(int width, int height, uint32_t leftArgb, uint32_t rightArgb) {
    quarnel::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, x < width / 2 ? leftArgb : rightArgb);
    auto element = NewBitmapElementFromImage(image);
    if (!element)
        throw std::runtime_error("picture not encoded");
    element->m_name = "picture";
    element->InitFromImageFormat();
    return m_movie->AddImage(std::move(element));
}

int32_t FixtureMovie::PictureShape(int32_t pictureId) {
    // The id must come from Picture on the same movie, because the image is used at once for its
    // size.
    const CBitmapElement* image = m_movie->FindImage(pictureId);
    CShapeElement* shape = NewShapeFromBitmapOfSize(pictureId, image->GetWidth(), image->GetHeight(), *m_movie);
    shape->RecomputeRegionPoints();
    return shape->m_id;
}

int32_t FixtureMovie::Text(int32_t type, const std::string& chars, int32_t size, uint32_t rgb, int32_t width,
                           int32_t height, const std::string& font) {
    auto text = std::make_unique<CTextElement>();
    text->m_textType = type;
    // The runs must exist before the loop below, which changes each one's style and then builds
    // its glyphs from it.
    text->RebuildRuns(chars, font, size);
    // New runs are italic: the glyphs are built again upright, and laid out with their own advances.
    for (auto& run : text->m_runs) {
        run->m_italic = 0;
        run->m_fontWeight = 400;
        run->m_colour = int32_t(rgb);
        run->m_wholeText = uint8_t(type); // as the editor gives typed characters the text's type
        run->BuildGlyphs();
    }
    text->LayoutRuns(0, 0, width, height);
    // Laid out again as the editor lays texts out, when the text engine is installed (tests that draw
    // texts as the stage shows them install it).
    LayoutTextLines(*text);
    // The text keeps its own copy of font, size and colour, so these repeat what the runs were
    // given.
    text->m_fontName = font;
    text->m_fontWeight = 400;
    text->m_fontSize = size;
    text->m_colour = int32_t(rgb);
    text->m_alignment = 1;
    text->m_option1 = text->m_option2 = text->m_option3 = 0;
    text->m_lineType = 0;
    text->m_embeddedChars = chars;
    return m_movie->AddLibraryObject(std::move(text));
}

int32_t FixtureMovie::Sound(const std::filesystem::path& folder, double seconds, int rate) {
    // The name is fixed: a second sound made in the same folder overwrites the first one's file.
    const std::filesystem::path path = folder / "tone.wav";
    CWaveFileWriter writer;
    if (!writer.Open(path, WaveFormatRecord::Pcm(1, rate, 16)))
        throw std::runtime_error("no WAV file");
    // 0.5 seconds at 22050 give 11025 samples, or 22050 bytes, which is the unit Write takes.
    const int count = int(seconds * rate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[size_t(i)] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440.0 * i / rate));
    writer.Write(samples.data(), samples.size() * sizeof(int16_t));
    // The file is closed, and the result checked, before it is read back below.
    if (!writer.Close())
        throw std::runtime_error("WAV file not written");

    auto element = std::make_unique<CSoundElement>();
    element->LoadFile(path.string());
    if (element->GetSound()->LoadFile(path, nullptr) != 1)
        throw std::runtime_error("WAV file not loaded");
    return m_movie->AddSound(std::move(element));
}

CTimeline* FixtureMovie::Symbol(TimelineKind kind, const std::string& name) {
    CTimeline* timeline = m_movie->CreateTimeline(kind, name);
    if (!timeline)
        throw std::runtime_error("no symbol");
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(TimelineKindToIndex(kind), timeline->m_id);
    // Taken from the timeline and not from the argument, which may be empty.
    item->m_libraryName = timeline->m_name;
    m_movie->AssignSymbolName(std::move(item));
    return timeline;
}

void FixtureMovie::Extend(CLayer* layer, int n) {
    // Only lengthens: a layer that already has n frames or more is left as it is.
    if (layer->GetFrameCount() < n)
        layer->AddFrame(n);
}

void FixtureMovie::Refresh(CLayer* layer) {
    // Keyframes are marked as changed first, then frames are numbered, and spans are refreshed
    // last from that state.
    for (auto& frame : layer->m_frames)
        if (frame->IsKeyframe())
            frame->m_changed = 1;
    layer->RenumberFrames();
    layer->RefreshSpans();
}

CFrame* FixtureMovie::Keyframe(CLayer* layer, int n) {
    // Extending first makes sure that frame n exists when it is fetched.
    Extend(layer, n);
    CFrame* frame = layer->GetFrame(n);
    // A frame inside a span may carry what its keyframe shows, so content, script and tween mark
    // are cleared. A frame that is already a keyframe keeps everything.
    if (!frame->IsKeyframe()) {
        frame->m_keyWord = 1;
        frame->m_instances.clear();
        frame->m_script.clear();
        frame->m_tweenMark = 0;
    }
    Refresh(layer);
    return frame;
}

void FixtureMovie::Tween(CLayer* layer, int keyframe) {
    // Place the content of both keyframes before calling this, so that the refresh sees both ends.
    layer->GetFrame(keyframe)->m_tweenMark = 1;
    Refresh(layer);
}

CInstance* FixtureMovie::Place(CTimeline* timeline, CFrame* frame, int32_t kindIndex, int32_t elementId, double x,
                               double y) {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(kindIndex, elementId);
    // The same x and y mean different model points: in a scene they count from the stage's corner,
    // in a symbol from its registration point.
    if (timeline->m_kind == TimelineKind::Scene) {
        instance->m_positionX = StageToModelX(*m_movie, x);
        instance->m_positionY = StageToModelY(*m_movie, y);
    } else {
        instance->m_positionX = kSymbolOrigin + x;
        instance->m_positionY = kSymbolOrigin + y;
    }
    // The frame takes ownership; the pointer returned lets a test go on to set scale or other
    // properties.
    CInstance* placed = frame->AddInstance(std::move(instance), *m_movie);
    frame->m_changed = 1;
    return placed;
}

void FixtureMovie::Save(const std::filesystem::path& path) const {
    quarnel::Archive ar(quarnel::Archive::Mode::Store, path);
    WriteProject(ar, *m_movie);
    ar.Close();
}

} // namespace build_fixtures
