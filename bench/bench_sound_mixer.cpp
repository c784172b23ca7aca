// The stream sound mixer over a sound whose MP3 frames are followed by bytes that hold no frame (the
// zeros, tags or junk an imported file may carry behind its audio), for junk of several sizes: the sound
// decoded alone, as one node of the mix, and a timeline's blocks mixed and encoded. The sound loops, so
// that each run passes over the junk several times. The time beyond the clean sound must grow in step
// with the junk: the figure per MB stays flat.
#include "bench/bench_timing.h"
#include "swf/model/movie_property.h"
#include "swf/model/sound.h"
#include "swf/sound/mp3_encoder.h"
#include "swf/sound/stream_sound_mixer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 0.25;
constexpr uint16_t kLoops = 8;
constexpr int kFrames = 26; // a little more than the two seconds the loops play at 12 frames a second

// Collects what the encoder hands on.
class Collect : public CFilterBase {
public:
    using CFilterBase::CFilterBase;
    int Process(PcmBlock& block) override {
        const auto* p = static_cast<const uint8_t*>(block.m_data);
        bytes.insert(bytes.end(), p, p + block.m_length);
        return 1;
    }
    int Flush() override { return 1; }
    std::vector<uint8_t> bytes;
};

// A 440 Hz stereo tone as 96 kbit/s MP3.
std::vector<uint8_t> ToneMp3() {
    std::vector<int16_t> pcm(size_t(kRate * kSeconds) * 2);
    for (size_t i = 0; i < pcm.size() / 2; ++i)
        pcm[2 * i] = pcm[2 * i + 1] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / kRate));
    std::atomic<int> ok{1};
    CMP3Encoder encoder(&ok);
    Collect sink(&ok);
    encoder.SetNext(&sink);
    encoder.Init(2, kRate, kRate, 96, 0);
    PcmBlock block;
    block.m_data = pcm.data();
    block.m_length = uint32_t(pcm.size() * 2);
    encoder.Process(block);
    encoder.Flush();
    return sink.bytes;
}

struct Sound : SWFMovieData::CSound {};

SWFMovieData::SoundInfo Looped() {
    SWFMovieData::SoundInfo info;
    info.sync = SWFMovieData::SoundInfo::kStream;
    info.loopCount = kLoops;
    return info;
}

// Mixes and encodes every block of the timeline; the bytes of the blocks.
size_t MixTimeline(const SWFMovieData::CSound& sound) {
    SWFMovieData::CMovieProperty property;
    property.m_frameRate = 12;
    bool started = false;
    CStreamSoundMixer mixer(property, kFrames, started);
    const SWFMovieData::SoundInfo info = Looped();
    if (!started || !mixer.AddSound(sound, &info, kFrames))
        return 0;
    size_t bytes = 0;
    std::vector<uint8_t> body;
    for (int k = 0; k < kFrames && mixer.DropFinished(k); ++k) {
        body.resize(mixer.EncodeBlock());
        mixer.WriteBlockBody(body.data());
        bytes += body.size();
    }
    return bytes;
}

// Decodes the sound alone, as one node of the mix: the part the junk reaches.
int DecodeAll(const SWFMovieData::CSound& sound) {
    CMp3DecodeStream stream;
    const SWFMovieData::SoundInfo info = Looped();
    if (!stream.InitDecoder(sound, &info, kFrames))
        return 0;
    int chunks = 0;
    for (int answer; (answer = stream.DecodeNext()) != 0;)
        if (answer > 0) {
            stream.Consume(CMp3DecodeStream::kChunk);
            ++chunks;
        }
    return chunks;
}

} // namespace

int main() {
    const std::vector<uint8_t> tone = ToneMp3();
    Sound clean;
    clean.m_data = tone;
    constexpr int kRuns = 15;
    DecodeAll(clean); // warms the caches and the allocator up
    MixTimeline(clean);
    const double decodeBase = bench::MedianMs(kRuns, [&] { DecodeAll(clean); });
    const double mixBase = bench::MedianMs(kRuns, [&] { MixTimeline(clean); });
    std::printf("a %.2f s MP3 tone (%zu bytes) played %d times, without junk: decoded in %.2f ms; %d frames "
                "mixed and encoded in %.1f ms\n",
                kSeconds, tone.size(), kLoops, decodeBase, kFrames, mixBase);
    std::printf("%12s %12s %12s %18s %12s %12s\n", "junk bytes", "junk passed", "decode ms", "beyond clean, ms/MB",
                "mix ms", "beyond clean");
    for (size_t junk : {size_t(10) << 10, size_t(30) << 10, size_t(100) << 10, size_t(300) << 10, size_t(1) << 20}) {
        Sound sound;
        sound.m_data = tone;
        sound.m_data.resize(tone.size() + junk, 0);
        const double passed = double(junk) * kLoops / (1 << 20); // MB of junk each run passes over
        const double decode = bench::MedianMs(kRuns, [&] { DecodeAll(sound); });
        const double mix = bench::MedianMs(kRuns, [&] { MixTimeline(sound); });
        std::printf("%12zu %9.2f MB %12.2f %18.2f %12.1f %12.1f\n", junk, passed, decode,
                    (decode - decodeBase) / passed, mix, mix - mixBase);
    }
    return 0;
}
