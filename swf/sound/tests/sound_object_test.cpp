/*
 * Tests the sound object: its creation, its buffer, cloning, saving to a file, conversion to a
 * wanted MP3 format, cancelling, and the waveform peak records. The tests set the public fields
 * directly to describe a sound and then call one operation on it. The recorded capacity is a
 * number kept apart from the real size of m_data, and several tests pin how the two move. A
 * progress job is only attached by pointer; the sound consults it in CheckCancel.
 */
#include "swf/sound/sound_impl.h"
#include "swf/sound/tests/sound_test_util.h"

#include "platform/progress_job.h"

#include <gtest/gtest.h>

namespace {

using soundtest::Bytes;

TEST(SoundObjectTest, FactoryMakesAnEmptySound) {
    CSoundImpl* sound = CreateSoundIns();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetKind(), 4);
    EXPECT_FALSE(sound->IsExported());
    EXPECT_EQ(sound->GetDataLength(), 0u);
    EXPECT_EQ(sound->GetCapacity(), 0u);
    EXPECT_EQ(sound->m_formatCode, 0);
    EXPECT_EQ(sound->m_sampleCount, 0u);
    EXPECT_EQ(sound->GetProgress(), nullptr);
    EXPECT_EQ(sound->GetWaveData(), nullptr);
    DeleteSoundIns(sound);
    // DeleteSoundIns must accept null as well.
    DeleteSoundIns(nullptr);
}

TEST(SoundObjectTest, AppendedStreamDataGrowsTheRecordedCapacity) {
    CSoundImpl sound;
    const Bytes ten(10, 7);
    EXPECT_EQ(sound.AppendData(ten.data(), 10, 576), 1);
    EXPECT_EQ(sound.GetCapacity(), 65551u); // 10 x 1.5 + 65536
    EXPECT_EQ(sound.GetDataLength(), 10u);
    EXPECT_EQ(sound.m_sampleCount, 576u);
    // 65551 - 10 = 65541 bytes; filling the capacity exactly must not make it grow.
    const Bytes more(65541, 1); // exactly fills the capacity
    EXPECT_EQ(sound.AppendData(more.data(), uint32_t(more.size()), 1), 1);
    EXPECT_EQ(sound.GetCapacity(), 65551u);
    EXPECT_EQ(sound.AppendData(ten.data(), 1, 0), 1);
    // One byte too many triggers growth from the new length: 65552 * 1.5 + 65536 = 163864.
    EXPECT_EQ(sound.GetCapacity(), uint32_t(65552 * 1.5 + 65536));
    EXPECT_EQ(sound.GetDataLength(), 65552u);
    EXPECT_EQ(sound.GetData()[0], 7);
    // The first and last bytes are both 7 with a run of 1 between them, so growing has kept the
    // old data and appended in order.
    EXPECT_EQ(sound.GetData()[65551], 7);
}

TEST(SoundObjectTest, AllocateReplacesTheBufferAndKeepsTheCapacity) {
    CSoundImpl sound;
    sound.m_data = {1, 2, 3};
    sound.SetCapacity(99);
    ASSERT_TRUE(sound.Allocate(5));
    // The old bytes 1, 2, 3 are gone: the new buffer is all zero, not a resized one.
    EXPECT_EQ(sound.m_data, Bytes(5, 0));
    EXPECT_EQ(sound.GetCapacity(), 99u);
    ASSERT_TRUE(sound.Allocate(0));
    EXPECT_EQ(sound.GetDataLength(), 0u);
}

TEST(SoundObjectTest, CloneCopiesFieldsAndDataButNoJob) {
    CProgressJob job(0, 100);
    CSoundImpl sound;
    sound.m_formatCode = 2;
    sound.m_rateCode = 3;
    sound.m_is16Bit = 1;
    sound.m_isStereo = 1;
    sound.m_sampleCount = 44100;
    sound.m_seekSamples = -12;
    sound.m_data = {9, 8, 7};
    sound.SetCapacity(1000);
    sound.m_rate = 44100;
    sound.m_bitRate = 128000;
    sound.SetProgress(&job);
    std::unique_ptr<CSoundImpl> copy = sound.Clone();
    EXPECT_EQ(copy->m_formatCode, 2);
    EXPECT_EQ(copy->m_rateCode, 3);
    EXPECT_EQ(copy->m_is16Bit, 1);
    EXPECT_EQ(copy->m_isStereo, 1);
    EXPECT_EQ(copy->m_sampleCount, 44100u);
    EXPECT_EQ(copy->m_seekSamples, -12);
    EXPECT_EQ(copy->GetCapacity(), 1000u);
    EXPECT_EQ(copy->m_rate, 44100);
    EXPECT_EQ(copy->m_bitRate, 128000);
    EXPECT_EQ(copy->GetProgress(), nullptr);
    EXPECT_EQ(copy->GetDefinition(), nullptr);
    // Changing the source afterwards shows that the clone holds its own data.
    sound.m_data[0] = 0;
    EXPECT_EQ(copy->m_data, (Bytes{9, 8, 7}));
}

TEST(SoundObjectTest, SaveAsCodes) {
    soundtest::ScratchFolder folder;
    CSoundImpl sound;
    // -1 stands for a sound without data, -2 for a format that can't be saved, -3 for a file that
    // can't be created, and 1 for success.
    EXPECT_EQ(sound.SaveAs(folder / "a.mp3"), -1);
    sound.m_data = {1, 2, 3, 4};
    sound.m_formatCode = 6;
    EXPECT_EQ(sound.SaveAs(folder / "a.snd"), -2);
    sound.m_formatCode = 2;
    EXPECT_EQ(sound.SaveAs(folder / "no/folder/a.mp3"), -3);
    // ADPCM takes a different path, being decoded to WAV, but must report the same code for a bad
    // folder.
    sound.m_formatCode = 1;
    EXPECT_EQ(sound.SaveAs(folder / "no/folder/a.wav"), -3);
    // Anything but ADPCM is written as it is held.
    for (uint8_t code : {0, 2, 3}) {
        sound.m_formatCode = code;
        EXPECT_EQ(sound.SaveAs(folder / "a.bin"), 1);
        EXPECT_EQ(soundtest::ReadFile(folder / "a.bin"), sound.m_data);
    }
}

TEST(SoundObjectTest, AdpcmDataShorterThanItsSampleCountEndsWithTheLastWholePacket) {
    soundtest::ScratchFolder folder;
    CSoundImpl sound;
    sound.m_formatCode = 1;
    sound.m_rateCode = 1;
    sound.m_sampleCount = 4096 * 1000; // far more than the data holds
    sound.m_data = soundtest::ReadFile(std::string(QUARNEL_TEST_DATA_DIR) + "/adpcm_mono_4bit.swfsound");
    ASSERT_EQ(sound.SaveAs(folder / "a.wav"), 1);
    // 46 bytes of WAV header and 4096 samples of 16 bits, 8238 bytes in all: decoding ends where
    // the data does, whatever the sample count claims.
    EXPECT_EQ(soundtest::ReadFile(folder / "a.wav").size(), 46u + 4096 * 2);
}

// An MP3 of the wanted rate, bit rate and channels is copied frame for frame, without a temporary file.
TEST(SoundObjectTest, ConvertToCopiesFramesOfTheWantedFormat) {
    // Set up before the conversion, so that a temporary file made there would show up in Files()
    // below.
    soundtest::TempDirScope temp;
    // Encoded without an information frame, so the stream is audio frames only and can be compared
    // whole with the target's data.
    const Bytes frames = soundtest::EncodeMp3(soundtest::Tone(44100, 2, 0.5), 44100, 2, {96});
    // The same frames between a 60-byte ID3v2 tag and a 128-byte trailer, both of which the
    // conversion has to drop.
    const Bytes file = [&] {
        Bytes b = soundtest::Id3v2(50);
        b.insert(b.end(), frames.begin(), frames.end());
        const Bytes trailer = soundtest::Id3v1();
        b.insert(b.end(), trailer.begin(), trailer.end());
        return b;
    }();
    CSoundImpl source;
    source.m_data = file;
    source.m_formatCode = 2;
    source.m_rateCode = 3;
    source.m_is16Bit = 1;
    source.m_isStereo = 1;
    source.m_rate = 44100;
    source.m_bitRate = 96000;
    source.m_sampleCount = 22050;
    CSoundImpl target;
    ASSERT_TRUE(source.ConvertTo(target, SoundFormat{44100, 96, 2}));
    EXPECT_EQ(target.m_data, frames);
    // The capacity is the exact size here, without the extra room AppendData adds.
    EXPECT_EQ(target.GetCapacity(), frames.size());
    // Taken over from the source, not counted: 22050 is no multiple of the 1152 samples in a
    // frame.
    EXPECT_EQ(target.m_sampleCount, 22050u);
    EXPECT_EQ(target.m_formatCode, 2);
    EXPECT_EQ(target.m_rateCode, 3);
    EXPECT_EQ(target.m_isStereo, 1);
    EXPECT_EQ(target.m_bitRate, 96000);
    EXPECT_TRUE(temp.Files().empty());

    // Data without a frame: no copy, and the target keeps its new description without data.
    source.m_data = Bytes(3000, 0x11);
    CSoundImpl empty;
    EXPECT_FALSE(source.ConvertTo(empty, SoundFormat{44100, 96, 2}));
    EXPECT_EQ(empty.m_formatCode, 2);
    EXPECT_TRUE(empty.m_data.empty());
}

TEST(SoundObjectTest, CheckCancelThrowsForACancelledJob) {
    CSoundImpl sound;
    // Without a job there is nothing to cancel, and the call returns; so it does for a job not yet
    // cancelled.
    sound.CheckCancel();
    CProgressJob job(0, 10);
    sound.SetProgress(&job);
    sound.CheckCancel();
    job.RequestCancel();
    EXPECT_THROW(sound.CheckCancel(), CWorkCancel);
    // Once the exception has been thrown, the job counts as ended.
    EXPECT_TRUE(job.HasEnded());
}

TEST(SoundObjectTest, WaveDataRecords) {
    // A count of 0 gives a real, empty record; only the negative count below yields null.
    WaveData* empty = BuildWaveData(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_count, 0);
    DeleteWaveData(empty);
    WaveData* data = BuildWaveData(5);
    ASSERT_NE(data, nullptr);
    for (const auto& peaks : data->m_peaks)
        EXPECT_EQ(peaks.size(), 5u);
    EXPECT_EQ(data->m_channels, 0);
    DeleteWaveData(data);
    EXPECT_EQ(BuildWaveData(-1), nullptr);
    // The step grows with the rate so that a second keeps about the same number of points: 11025 /
    // 4 and 44100 / 16 both give 2756. 48000 Hz shares the step of 16 and gets 3000.
    EXPECT_EQ(WaveData::SamplesPerPointForRate(11025), 4);
    EXPECT_EQ(WaveData::SamplesPerPointForRate(22050), 8);
    EXPECT_EQ(WaveData::SamplesPerPointForRate(44100), 16);
    EXPECT_EQ(WaveData::SamplesPerPointForRate(48000), 16);
}

} // namespace
