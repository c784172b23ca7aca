// Movies written by BuildSWF, played in the real player: the picture at chosen frames and pixels.
#include "demo_movie.h"
#include "swf/swf_file_writer.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace swftest;
using quarnel::player::Color;
using quarnel::player::PlayAll;
using quarnel::player::PlayRequest;
using quarnel::player::PlayResult;

struct Expect {
    int x, y;
    Color color;
    const char* what;
};

void CheckPixels(const PlayResult& result, std::initializer_list<Expect> expects, int tolerance = 12) {
    ASSERT_TRUE(result.Played()) << result.error;
    for (const Expect& e : expects) {
        const Color c = result.screenshot.At(e.x, e.y);
        EXPECT_NEAR(c.r, e.color.r, tolerance) << e.what << " at " << e.x << "," << e.y;
        EXPECT_NEAR(c.g, e.color.g, tolerance) << e.what << " at " << e.x << "," << e.y;
        EXPECT_NEAR(c.b, e.color.b, tolerance) << e.what << " at " << e.x << "," << e.y;
    }
}

// Pixels darker than mid grey inside a box.
int DarkPixels(const PlayResult& result, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = result.screenshot.At(x, y);
            if (c.r < 110 && c.g < 110 && c.b < 110)
                ++n;
        }
    return n;
}

const Color kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

TEST(MoviesInThePlayer, TheDemoMovieShowsItsFramesMaskAndSprite) {
    TempDir dir;
    DemoMovie demo;
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("demo.swf").c_str(), nullptr, 0), 1);
    // The player keeps a timeline that has a stream sound in step with the sound's playing, and a
    // headless browser plays none: the movie stays at its first frame. The later frames are checked
    // in the same movie without its stream.
    demo.scene->m_layers.back()->frames.back()->sound.reset();
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("silent.swf").c_str(), nullptr, 0), 1);
    std::vector<PlayRequest> requests;
    for (const auto& [file, frames] : {std::pair{"demo.swf", 1}, {"silent.swf", 2}, {"silent.swf", 5},
                                       {"silent.swf", 9}}) {
        PlayRequest r;
        r.swf = dir.File(file);
        r.frames = frames;
        requests.push_back(r);
    }
    const std::vector<PlayResult> results = PlayAll(requests, 4);
    ASSERT_EQ(results.size(), 4u);
    ASSERT_EQ(results[0].screenshot.width, 400);
    const Color halfRed{128, 0, 0, 255};
    // Frame 1: the red square at the left, the masked square cut at the mask's edge, the sprite in its
    // first frame with its red halved.
    CheckPixels(results[0], {{40, 40, kRed, "red square"},
                             {120, 40, kWhite, "where the square goes later"},
                             {175, 200, kYellow, "masked square inside the mask"},
                             {225, 200, kWhite, "masked square outside the mask"},
                             {320, 70, halfRed, "sprite, first frame, red halved"}});
    EXPECT_TRUE(results[0].problems.empty()) << results[0].problems.front();
    // Frame 2: the sprite in its second frame (blue, untouched by the transform).
    CheckPixels(results[1], {{40, 40, kRed, "red square"}, {320, 70, kBlue, "sprite, second frame"}});
    // Frame 5: the square moved; the sprite back at its first frame.
    CheckPixels(results[2], {{40, 40, kWhite, "where the square was"},
                             {120, 40, kRed, "red square moved"},
                             {175, 200, kYellow, "masked square"},
                             {320, 70, halfRed, "sprite, first frame"}});
    // Frame 9: swapped for the blue square.
    CheckPixels(results[3], {{120, 40, kBlue, "blue square"}, {225, 200, kWhite, "mask still clips"}});
}

// A shape filling a w x h px box at the origin with one fill.
int AddFilledShape(TestMovie& t, const FillStyleRecord& fill, int w, int h) {
    const int index = t.AddRectangle(0, w * 20, h * 20);
    static_cast<CShape&>(t.At(index)).m_fillStyles[0] = fill;
    return index;
}

int AddPictureShape(TestMovie& t, std::unique_ptr<CPicture> picture, int size) {
    const int bitmap = t.Add(std::move(picture));
    FillStyleRecord fill;
    fill.type = FillStyleRecord::kClippedBitmap;
    fill.bitmap = uint16_t(bitmap);
    fill.matrix.scaleX = fill.matrix.scaleY = 20; // one bitmap pixel to the stage pixel
    return AddFilledShape(t, fill, size, size);
}

TEST(MoviesInThePlayer, DefinitionTagsShowAsTheyShould) {
    TempDir dir;
    TestMovie t;
    CMovieProperty& p = t.Property();
    p.m_width = 400 * 20;
    p.m_height = 300 * 20;
    CMovieClip& scene = t.AddScene();
    const auto place = [&](int index, float x, float y, int32_t frames = 5) -> FrameRecord& {
        FrameRecord& f = AddFrame(AddLayer(scene, frames), 1);
        AddPlacement(f, index, Translation(x * 20, y * 20));
        return f;
    };

    // A linear gradient from red to blue over 100 px.
    FillStyleRecord gradient;
    gradient.type = FillStyleRecord::kLinearGradient;
    gradient.gradient.stops = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 255}};
    gradient.matrix.scaleX = gradient.matrix.scaleY = 2000.0f / 32768;
    gradient.matrix.translateX = 1000;
    gradient.matrix.translateY = 400;
    place(AddFilledShape(t, gradient, 100, 40), 10, 10);

    // A JPEG picture with alpha: green at half opacity.
    auto jpeg = std::make_unique<CPicture>();
    jpeg->m_compression = CPicture::kJpeg;
    jpeg->m_hasAlpha = true;
    jpeg->m_image = std::make_unique<PictureBitmap>();
    jpeg->m_image->format = PictureBitmap::kArgb32;
    jpeg->m_image->width = jpeg->m_image->height = 40;
    jpeg->m_image->stride = 160;
    for (int i = 0; i < 40 * 40; ++i)
        jpeg->m_image->pixels.insert(jpeg->m_image->pixels.end(), {0, 255, 0, 128});
    place(AddPictureShape(t, std::move(jpeg), 40), 130, 10);

    // A colour-mapped lossless picture whose one palette entry is dark red at half opacity.
    auto indexed = std::make_unique<CPicture>();
    indexed->m_compression = CPicture::kLossless;
    indexed->m_hasAlpha = true;
    indexed->m_image = std::make_unique<PictureBitmap>();
    indexed->m_image->format = PictureBitmap::kIndexed8;
    indexed->m_image->width = indexed->m_image->height = 40;
    indexed->m_image->stride = 40;
    indexed->m_image->pixels.assign(40 * 40, 0);
    indexed->m_image->palette = {0x80800000};
    place(AddPictureShape(t, std::move(indexed), 40), 190, 10);

    // A morph from a red to a blue square, tweened over frames 1 to 5: halfway at frame 3.
    auto morph = std::make_unique<CMorphShape>();
    morph->m_startShape = std::make_unique<CShape>();
    morph->m_endShape = std::make_unique<CShape>();
    const int redIndex = t.AddRectangle(0xFF0000FF, 800, 800), blueIndex = t.AddRectangle(0x0000FFFF, 800, 800);
    const auto copy = [&](int from, CShape& to) {
        const auto& s = static_cast<const CShape&>(t.At(from));
        to.m_fillStyles = s.m_fillStyles;
        to.m_styleSets = s.m_styleSets;
        to.m_points = s.m_points;
    };
    copy(redIndex, *morph->m_startShape);
    copy(blueIndex, *morph->m_endShape);
    const int morphIndex = t.Add(std::move(morph));
    LayerRecord& tween = AddLayer(scene, 5);
    AddPlacement(AddFrame(tween, 1, FrameRecord::kShapeTween), morphIndex, Translation(250 * 20, 10 * 20));
    AddPlacement(AddFrame(tween, 5), morphIndex, Translation(250 * 20, 10 * 20));

    // A button whose every state is a green square.
    const int green = t.AddRectangle(0x00FF00FF, 800, 800);
    auto button = std::make_unique<CBtn>();
    ButtonRecord record;
    record.stateFlags = ButtonRecord::kUp | ButtonRecord::kOver | ButtonRecord::kDown | ButtonRecord::kHitTest;
    record.characterId = uint16_t(green);
    record.depth = 1;
    button->m_records.push_back(record);
    place(t.Add(std::move(button)), 320, 10);

    // A static text "Hello" and an edit text with a border, in black.
    auto text = std::make_unique<CTextField>();
    text->m_textKind = CTextField::kStatic;
    text->m_bounds = {0, 4000, 0, 1000};
    TextParagraph paragraph;
    TextRun run;
    run.fontName = "DejaVu Sans";
    run.height = 600;
    run.text = "Hello";
    run.glyphCount = 5;
    paragraph.runs.push_back(run);
    text->m_paragraphs.push_back(paragraph);
    place(t.Add(std::move(text)), 10, 100);
    auto edit = std::make_unique<CTextField>();
    edit->m_textKind = CTextField::kEdit;
    edit->m_bounds = {0, 2000, 0, 600};
    edit->m_fontName = "DejaVu Sans";
    edit->m_fontHeight = 400;
    edit->m_initialText = "Edit";
    edit->m_border = 1;
    edit->m_embeddedChars = "Edit";
    place(t.Add(std::move(edit)), 250, 100);

    ASSERT_EQ(BuildSWF(t.movie.get(), dir.File("tags.swf").c_str(), nullptr, 0), 1);
    PlayRequest request;
    request.swf = dir.File("tags.swf");
    request.frames = 3;
    const std::vector<PlayResult> results = PlayAll({request}, 1);
    ASSERT_EQ(results.size(), 1u);
    const PlayResult& r = results[0];
    CheckPixels(r, {{13, 30, {245, 0, 10, 255}, "gradient, red end"},
                    {107, 30, {10, 0, 245, 255}, "gradient, blue end"},
                    {60, 30, {128, 0, 127, 255}, "gradient, middle"},
                    {150, 30, {127, 255, 127, 255}, "green JPEG at half opacity on white"},
                    {210, 30, {191, 127, 127, 255}, "palette entry at half opacity on white"},
                    {270, 30, {128, 0, 128, 255}, "morph halfway"},
                    {340, 30, {0, 255, 0, 255}, "button"},
                    {5, 200, kWhite, "background"}},
                20);
    EXPECT_GT(DarkPixels(r, 10, 100, 120, 140), 40) << "Hello";
    EXPECT_GT(DarkPixels(r, 250, 100, 350, 130), 40) << "edit text with border";
}

} // namespace
