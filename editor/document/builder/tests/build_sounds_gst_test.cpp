// Library sounds in the build: converted once per build in the format their export mode asks for, and
// started by frames through sound records.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/sound_impl.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;

TEST(BuildSounds, FramesShareOneConvertedSoundAndGetOneRecordEach) {
    TempFolderForTest folder;
    FixtureMovie fixture;
    CMovieModel& movie = fixture.Movie();
    // The converted sound is expected to follow these movie settings: 22050 Hz, 48 kbit/s, mono.
    movie.m_soundSampleRate = 22050;
    movie.m_soundBitRate = 48;
    movie.m_soundStereo = 0;
    const int32_t sound = fixture.Sound(folder.Path(), 0.3, 22050);
    CLayer* layer = FixtureMovie::Layer(fixture.Scene());
    fixture.Keyframe(layer, 1)->m_sound.Set(sound, CFrameSound::Event, 2, CFrameSound::NoEffect);
    fixture.Keyframe(layer, 3)->m_sound.Set(sound, CFrameSound::Start, 1, CFrameSound::NoEffect);
    // A frame naming a sound the movie does not have gets no record.
    fixture.Keyframe(layer, 5)->m_sound.Set(999, CFrameSound::Event, 1, CFrameSound::NoEffect);

    CMovieBuilder builder(&movie, nullptr);
    builder.BuildMovie();
    const auto& symbols = builder.GetResult()->m_property->m_symbols;
    // Two frames use the sound but there is one symbol, so the second use found the first
    // conversion. The unknown sound 999 adds no symbol either.
    ASSERT_EQ(symbols.size(), 1u);
    const auto& converted = dynamic_cast<const SWFMovieData::CSound&>(*symbols[0]);
    EXPECT_EQ(converted.m_formatCode, 2) << "MP3";
    EXPECT_EQ(converted.m_rate, 22050);
    EXPECT_EQ(converted.m_isStereo, 0);
    // The movie holds kilobits and the converted sound holds bits: 48 becomes 48000.
    EXPECT_EQ(converted.m_bitRate, 48000);
    EXPECT_FALSE(converted.m_data.empty());

    const auto& frames = builder.GetResult()->m_scenes.at(0)->m_layers.at(0)->frames;
    // Only keyframes have records here, so indexes 0, 1 and 2 stand for frames 1, 3 and 5.
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_TRUE(frames[0]->sound && frames[1]->sound);
    EXPECT_EQ(frames[0]->sound->soundIndex, 1);
    EXPECT_EQ(frames[0]->sound->noMultiple, 0);
    EXPECT_EQ(frames[0]->sound->loopCount, 2);
    EXPECT_EQ(frames[1]->sound->soundIndex, 1);
    // Start differs from Event in this flag: Event gave 0 above, Start gives 1.
    EXPECT_EQ(frames[1]->sound->noMultiple, 1);
    EXPECT_FALSE(frames[2]->sound);
}

TEST(BuildSounds, TheExportModeChoosesTheFormat) {
    TempFolderForTest folder;
    struct Row {
        int32_t mode;
        int rate, channels, bitRate; // expected
    };
    // The bit rates 64, 32 and 112 all differ, so a row that used the wrong settings fails on the
    // bit rate even where the sample rates agree.
    const Row rows[] = {
        {SourceQuality, 11025, 1, 64}, // the source's rate and channels, the element's bit rate
        {CustomQuality, 22050, 1, 32}, // the element's own format
        {PublishSettings, 44100, 2, 112},
    };
    for (const Row& row : rows) {
        // A new movie for each row keeps a sound converted for one mode from being found again for
        // the next.
        FixtureMovie fixture;
        CMovieModel& movie = fixture.Movie();
        movie.m_soundSampleRate = 44100;
        movie.m_soundBitRate = 112;
        movie.m_soundStereo = 1;
        const int32_t id = fixture.Sound(folder.Path(), 0.2, 11025);
        CSoundElement* element = movie.FindSound(id);
        element->SetExportMode(row.mode);
        // SoundFormat takes rate, bit rate, channels, while Row lists rate, channels, bit rate.
        // The custom format {22050, 32, 1} is thus the row {22050, 1, 32}.
        element->SetFormat(row.mode == CustomQuality ? SoundFormat{22050, 32, 1} : SoundFormat{44100, 64, 2});
        CMovieBuilder builder(&movie, nullptr);
        builder.BuildMovie();
        const int symbol = builder.SymbolIdForSound(id);
        const auto& converted = dynamic_cast<const SWFMovieData::CSound&>(
            *builder.GetResult()->m_property->m_symbols.at(size_t(symbol - 1)));
        EXPECT_EQ(converted.m_rate, row.rate) << row.mode;
        // The stereo flag is 0 or 1, so adding one gives the channel count.
        EXPECT_EQ(converted.m_isStereo + 1, row.channels) << row.mode;
        EXPECT_EQ(converted.m_bitRate, row.bitRate * 1000) << row.mode;
        EXPECT_FALSE(converted.m_data.empty()) << row.mode;
    }
}

} // namespace
