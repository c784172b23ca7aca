#pragma once

// The movie the round-trip and player tests write: shapes over several frames, a sprite, a mask, a
// label, frame actions, an event sound and a stream sound, on a white 400 x 300 stage at 12 fps.
//
//   layer 1: a red 40 px square at (20, 20) in frames 1-3, at (100, 20) in 4-7, swapped for a blue one
//            at (100, 20) in 8-12
//   layer 2: mask, a rectangle over the left half of the stage (x < 200)
//   layer 3: masked, a yellow 100 px square at (150, 150): only x 150-200 shows
//   layer 4: the sprite "spinner" at (300, 50) with a colour transform that halves its red: its two
//            frames show a red and a blue 40 px square
//   layer 5: label "start" at 1, an event sound at 2, frame actions at 3
//   layer 6: a stream sound over the whole timeline
#include "../sound/tests/sound_test_util.h"
#include "movie_fixtures.h"
#include "swf/sound/sound_impl.h"

namespace swftest {

struct DemoMovie {
    TestMovie t;
    int red = 0, blue = 0, mask = 0, yellow = 0, sprite = 0, eventSound = 0, streamSound = 0;
    CMovieClip* scene = nullptr;

    static constexpr float kPx = 20; // twips per pixel

    static std::unique_ptr<CSoundImpl> Tone(double seconds, double frequency) {
        auto sound = std::make_unique<CSoundImpl>();
        const std::vector<int16_t> pcm = soundtest::Tone(44100, 2, seconds, frequency, 6000);
        sound->m_data = soundtest::EncodeMp3(pcm, 44100, 2);
        sound->m_formatCode = 2;
        sound->m_rateCode = 3;
        sound->m_is16Bit = 1;
        sound->m_isStereo = 1;
        sound->m_sampleCount = uint32_t(pcm.size() / 2);
        return sound;
    }

    DemoMovie() {
        CMovieProperty& p = t.Property();
        p.m_width = 400 * 20;
        p.m_height = 300 * 20;
        p.m_frameRate = 12;
        p.m_background = 0x00FFFFFF;
        p.m_compress = 1;
        red = t.AddRectangle(0xFF0000FF, 800, 800);
        blue = t.AddRectangle(0x0000FFFF, 800, 800);
        mask = t.AddRectangle(0x00FF00FF, 4000, 6000);
        yellow = t.AddRectangle(0xFFFF00FF, 2000, 2000);
        eventSound = t.Add(Tone(0.3, 660));
        streamSound = t.Add(Tone(1.0, 440));

        CMovieClip& spinner = t.AddSprite(sprite);
        LayerRecord& spin = AddLayer(spinner, 2);
        AddPlacement(AddFrame(spin, 1), red);
        AddPlacement(AddFrame(spin, 2), blue);

        scene = &t.AddScene();
        LayerRecord& squares = AddLayer(*scene, 12);
        AddPlacement(AddFrame(squares, 1), red, Translation(20 * kPx, 20 * kPx));
        AddPlacement(AddFrame(squares, 4), red, Translation(100 * kPx, 20 * kPx));
        AddPlacement(AddFrame(squares, 8), blue, Translation(100 * kPx, 20 * kPx));

        AddPlacement(AddFrame(AddLayer(*scene, 12, 25), 1), mask);
        AddPlacement(AddFrame(AddLayer(*scene, 12, 9), 1), yellow, Translation(150 * kPx, 150 * kPx));

        PlaceRecord& instance =
            AddPlacement(AddFrame(AddLayer(*scene, 12), 1), sprite, Translation(300 * kPx, 50 * kPx), "spinner");
        ColorTransformRecord halfRed;
        halfRed.redMultiplier = 0.5f;
        instance.colorTransform = halfRed;

        LayerRecord& control = AddLayer(*scene, 12);
        AddFrame(control, 1).label = "start";
        FrameRecord& second = AddFrame(control, 2);
        second.sound = std::make_unique<SoundInfo>();
        second.sound->soundIndex = uint16_t(eventSound);
        // var _local1 = "x"
        const uint8_t actions[] = {0x96, 0x03, 0x00, 0x00, 'x', 0x00, 0x87, 0x01, 0x00, 0x01, 0x17, 0x00};
        AddFrame(control, 3).actions.Assign(actions, sizeof actions);

        FrameRecord& stream = AddFrame(AddLayer(*scene, 12), 1);
        stream.sound = std::make_unique<SoundInfo>();
        stream.sound->soundIndex = uint16_t(streamSound);
        stream.sound->sync = SoundInfo::kStream;
    }
};

// A shape filling a w x h px box at the origin with one fill.
inline int AddFilledShape(TestMovie& t, const FillStyleRecord& fill, int w, int h) {
    const int index = t.AddRectangle(0, w * 20, h * 20);
    static_cast<CShape&>(t.At(index)).m_fillStyles[0] = fill;
    return index;
}

inline int AddPictureShape(TestMovie& t, std::unique_ptr<CPicture> picture, int size) {
    const int bitmap = t.Add(std::move(picture));
    FillStyleRecord fill;
    fill.type = FillStyleRecord::kClippedBitmap;
    fill.bitmap = uint16_t(bitmap);
    fill.matrix.scaleX = fill.matrix.scaleY = 20; // one bitmap pixel to the stage pixel
    return AddFilledShape(t, fill, size, size);
}

// A movie of one each of the definition tags, 400 x 300 px, over 5 frames (positions in px):
//   (10, 10) a 100 x 40 linear gradient from red to blue; (130, 10) a green JPEG picture at half
//   opacity; (190, 10) a colour-mapped lossless picture of dark red at half opacity; (250, 10) a morph
//   from a red to a blue 40 px square, tweened over frames 1 to 5; (320, 10) a button of a green 40 px
//   square; (10, 100) a static text "Hello" 30 px high; (250, 100) an edit text "Edit" with a border.
struct TagsMovie {
    TestMovie t;
    TagsMovie();
};

inline TagsMovie::TagsMovie() {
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
}

} // namespace swftest
