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

        PlaceRecord& instance = AddPlacement(AddFrame(AddLayer(*scene, 12), 1), sprite,
                                             Translation(300 * kPx, 50 * kPx), "spinner");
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

} // namespace swftest
