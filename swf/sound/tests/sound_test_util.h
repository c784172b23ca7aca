#pragma once

#include "swf/sound/mp3_encoder.h"

#include <lame/lame.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// Fixtures the sound tests make for themselves: tones, WAV files, MP3 streams encoded with LAME, and
// an MP3 frame walker of their own to count what a file holds.
namespace soundtest {

using Bytes = std::vector<uint8_t>;

// Interleaved 16-bit samples of a sine tone (the same in every channel).
inline std::vector<int16_t> Tone(int rate, int channels, double seconds, double frequency = 440,
                                 double amplitude = 12000) {
    const size_t frames = size_t(rate * seconds);
    std::vector<int16_t> pcm(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * size_t(channels) + size_t(c)] =
                int16_t(amplitude * std::sin(2 * M_PI * frequency * double(i) / rate));
    return pcm;
}

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A canonical WAV file: RIFF, a 16-byte "fmt " chunk, the "data" chunk. The byte rate and block align
// follow from the PCM fields unless given.
inline Bytes Wav(const Bytes& samples, int rate, int channels, int bits, uint16_t formatTag = 1, int byteRate = -1,
                 int blockAlign = -1) {
    Bytes b = {'R', 'I', 'F', 'F'};
    Put32(b, uint32_t(36 + samples.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, formatTag);
    Put16(b, uint32_t(channels));
    Put32(b, uint32_t(rate));
    Put32(b, uint32_t(byteRate >= 0 ? byteRate : rate * channels * bits / 8));
    Put16(b, uint32_t(blockAlign >= 0 ? blockAlign : channels * bits / 8));
    Put16(b, uint32_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, uint32_t(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

inline Bytes Wav16(const std::vector<int16_t>& pcm, int rate, int channels) {
    Bytes samples(pcm.size() * 2);
    std::memcpy(samples.data(), pcm.data(), samples.size());
    return Wav(samples, rate, channels, 16);
}

struct Mp3Options {
    int bitRate = 128; // kbit/s
    bool vbr = false;
    bool infoFrame = false; // LAME's Xing (VBR) or Info (CBR) frame first
};

// Encodes interleaved PCM with LAME.
inline Bytes EncodeMp3(const std::vector<int16_t>& pcm, int rate, int channels, Mp3Options options = {}) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, options.bitRate);
    if (options.vbr)
        lame_set_VBR(lame, vbr_default);
    lame_set_bWriteVbrTag(lame, options.infoFrame ? 1 : 0);
    lame_init_params(lame);
    const int frames = int(pcm.size()) / channels;
    Bytes out(size_t(1.25 * frames + 7200) + 16384);
    int n = channels == 2 ? lame_encode_buffer_interleaved(lame, const_cast<short*>(pcm.data()), frames, out.data(),
                                                           int(out.size()))
                          : lame_encode_buffer(lame, pcm.data(), nullptr, frames, out.data(), int(out.size()));
    n += lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
    out.resize(size_t(n));
    if (options.infoFrame) {
        unsigned char tag[4096];
        const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
        std::memcpy(out.data(), tag, tagSize);
    }
    lame_close(lame);
    return out;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

// n MPEG audio frames of a header word (big-endian) and a size; with indexed, each body holds its frame's
// index (a delivered frame tells which it is), else zeros.
inline Bytes Frames(int n, uint32_t header, size_t size, bool indexed = false) {
    Bytes b;
    for (int i = 0; i < n; ++i) {
        Bytes f(size, indexed ? uint8_t(i % 200) : 0);
        for (int k = 0; k < 4; ++k)
            f[size_t(k)] = uint8_t(header >> (24 - 8 * k));
        b.insert(b.end(), f.begin(), f.end());
    }
    return b;
}

// An ID3v2.3 tag of the given body size (syncsafe size, no footer).
inline Bytes Id3v2(uint32_t bodySize) {
    Bytes b = {'I',
               'D',
               '3',
               3,
               0,
               0,
               uint8_t(bodySize >> 21 & 0x7F),
               uint8_t(bodySize >> 14 & 0x7F),
               uint8_t(bodySize >> 7 & 0x7F),
               uint8_t(bodySize & 0x7F)};
    b.resize(b.size() + bodySize, 0);
    return b;
}

inline Bytes Id3v1() {
    Bytes b(128, 0);
    std::memcpy(b.data(), "TAG", 3);
    return b;
}

// What an MPEG-1, MPEG-2 or MPEG-2.5 Layer III file holds, walked frame by frame from its first frame: the audio
// frames (an information frame left out) and the samples each decodes to.
struct FrameWalk {
    int frames = 0;
    int samplesPerFrame = 0;
    int rate = 0;
    int channels = 0;
    std::vector<int> bitRates; // kbit/s of every audio frame
};

inline FrameWalk WalkFrames(const Bytes& b) {
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    static const int kKbps1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kKbps2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    FrameWalk walk;
    size_t pos = 0, end = b.size();
    if (end >= 10 && std::memcmp(b.data(), "ID3", 3) == 0)
        pos = 10 + (size_t(b[6]) << 21 | size_t(b[7]) << 14 | size_t(b[8]) << 7 | b[9]);
    if (end > 128 && std::memcmp(b.data() + end - 128, "TAG", 3) == 0)
        end -= 128;
    bool first = true;
    while (pos + 4 <= end && b[pos] == 0xFF && (b[pos + 1] & 0xE0) == 0xE0) {
        const int version = b[pos + 1] >> 3 & 3;
        const bool mpeg1 = version == 3;
        const int rate = kRates[version][b[pos + 2] >> 2 & 3];
        const int kbps = (mpeg1 ? kKbps1 : kKbps2)[b[pos + 2] >> 4];
        const bool mono = (b[pos + 3] >> 6) == 3;
        if (rate == 0 || kbps == 0)
            break;
        const size_t length = size_t((mpeg1 ? 144 : 72) * kbps * 1000 / rate + (b[pos + 2] >> 1 & 1));
        const size_t tagAt = pos + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
        const bool info =
            first && tagAt + 4 <= end &&
            (std::memcmp(b.data() + tagAt, "Xing", 4) == 0 || std::memcmp(b.data() + tagAt, "Info", 4) == 0);
        if (!info) {
            ++walk.frames;
            walk.bitRates.push_back(kbps);
        }
        walk.samplesPerFrame = mpeg1 ? 1152 : 576;
        walk.rate = rate;
        walk.channels = mono ? 1 : 2;
        first = false;
        pos += length;
    }
    return walk;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        m_path = std::filesystem::temp_directory_path() /
                 ("quarnel-sound-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    static inline int s_counter = 0;
    std::filesystem::path m_path;
};

} // namespace soundtest

namespace soundtest {

// Points TMPDIR at a folder of its own while it lives, so that a test sees the temporary files the code
// makes (in <folder>/Quarnel-<uid>).
class TempDirScope {
public:
    TempDirScope() {
        const char* old = std::getenv("TMPDIR");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TMPDIR", m_folder.Path().c_str(), 1);
    }
    ~TempDirScope() {
        if (m_hadOld)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // The files in the program's temporary folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_folder.Path() / ("Quarnel-" + std::to_string(::geteuid())), error))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    ScratchFolder m_folder;
    bool m_hadOld = false;
    std::string m_old;
};

} // namespace soundtest

namespace soundtest {

// The end of an output chain that keeps what reaches it and the running times it was handed; it can
// take its time over each block.
class Recorder : public CFilterBase {
public:
    using CFilterBase::CFilterBase;
    int Process(PcmBlock& block) override {
        if (!Ok())
            return 0;
        const auto* p = static_cast<const uint8_t*>(block.m_data);
        m_bytes.insert(m_bytes.end(), p, p + block.m_length);
        m_times.push_back(block.m_time);
        if (m_delayMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMilliseconds));
        return 1;
    }
    int Flush() override { return Ok() ? 1 : 0; }

    Bytes m_bytes;
    std::vector<int32_t> m_times;
    int m_delayMilliseconds = 0;
};

} // namespace soundtest
