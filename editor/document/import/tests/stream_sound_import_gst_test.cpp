// Stream sounds of every format SWF 4 and 5 movies carry, in small movies made byte by byte: imported,
// kept as library sounds, built again, and the rebuilt movie streams them. A format the import cannot
// keep is asked about. (Analysis and conversion decode with GStreamer, hence the label.)
#include "editor/document/import/swf_importer.h"
#include "editor/document/import/swf_rebuild.h"

#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/sound_impl.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_texts.h"
#include "tests/player/tests/swf_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace fs = std::filesystem;
using swf_bytes::Bytes;

namespace {

constexpr int kFrames = 12; // one second at 12 frames a second

struct StreamCase {
    const char* name;
    uint8_t format; // SWF SoundFormat: 0 native PCM, 1 ADPCM, 3 little-endian PCM, 6 Nellymoser
    int rate;
    bool is16Bit;
    bool stereo;
    uint16_t blockSamples; // samples per channel in each block, as the head announces them
    // The body of block k.
    std::function<Bytes(const StreamCase&, int k)> block;
};

uint8_t RateCode(int rate) {
    return rate == 5512 ? 0 : rate == 11025 ? 1 : rate == 22050 ? 2 : 3;
}

double ToneAt(const StreamCase& c, int k, int i) {
    const double t = double(k * c.blockSamples + i) / c.rate;
    return std::sin(2 * M_PI * 440 * t);
}

// Interleaved PCM of a 440 Hz tone at 3/8 of full scale: 16-bit little-endian or 8-bit unsigned.
Bytes PcmBlock(const StreamCase& c, int k) {
    Bytes out;
    for (int i = 0; i < c.blockSamples; ++i)
        for (int channel = 0; channel < (c.stereo ? 2 : 1); ++channel) {
            const double v = 0.375 * ToneAt(c, k, i);
            if (c.is16Bit)
                swf_bytes::U16(out, uint16_t(int16_t(std::lround(v * 32767))));
            else
                out.push_back(uint8_t(128 + std::lround(v * 127)));
        }
    return out;
}

// ADPCM of 4-bit (or 2-bit) codes written bit by bit: one packet per block, a loud square wave (runs of the
// largest step up, then down) that the decoder saturates. The last byte is padded with zero bits.
Bytes AdpcmBlock(const StreamCase& c, int, int codeBits) {
    std::vector<bool> bits;
    const auto put = [&](uint32_t value, int n) {
        for (int b = n - 1; b >= 0; --b)
            bits.push_back((value >> b) & 1);
    };
    const int channels = c.stereo ? 2 : 1;
    put(uint32_t(codeBits - 2), 2);
    for (int channel = 0; channel < channels; ++channel) {
        put(0, 16); // initial sample
        put(20, 6); // initial step index
    }
    const uint32_t up = (1u << (codeBits - 1)) - 1, down = (1u << codeBits) - 1;
    for (int i = 1; i < c.blockSamples; ++i)
        for (int channel = 0; channel < channels; ++channel)
            put((i / 16) % 2 ? down : up, codeBits);
    Bytes out((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[i / 8] |= uint8_t(0x80 >> (i % 8));
    return out;
}

// A movie of one stream: its head, then a block and a ShowFrame per frame.
Bytes StreamMovie(const StreamCase& c) {
    const uint8_t flags = uint8_t(c.format << 4 | RateCode(c.rate) << 2 | (c.is16Bit ? 2 : 0) | (c.stereo ? 1 : 0));
    Bytes head = {uint8_t(flags & 0x0F), flags};
    swf_bytes::U16(head, c.blockSamples);
    Bytes tags = swf_bytes::Tag(18, head);
    for (int k = 0; k < kFrames; ++k) {
        swf_bytes::Append(tags, swf_bytes::Tag(19, c.block(c, k)));
        swf_bytes::Append(tags, swf_bytes::ShowFrame());
    }
    return swf_bytes::Movie(5, 100, 100, 12, kFrames, {swf_bytes::SetBackgroundColor(255, 255, 255), tags});
}

// The sounds of a SWF file as the reader gives them.
std::vector<const CSoundImpl*> SoundsOf(const SWFMovieData::CMovie& movie) {
    std::vector<const CSoundImpl*> sounds;
    for (const auto& symbol : movie.m_property->m_symbols)
        if (const auto* sound = dynamic_cast<const CSoundImpl*>(symbol.get()))
            sounds.push_back(sound);
    return sounds;
}

int Peak(const CSoundImpl& sound) {
    int peak = 0;
    if (const WaveData* wave = sound.GetWaveData())
        for (const auto& points : wave->m_peaks)
            for (int16_t v : points)
                peak = std::max(peak, std::abs(int(v)));
    return peak;
}

} // namespace

TEST(StreamSoundImport, PcmAndAdpcmStreamsAreKeptAndRebuilt) {
    const auto adpcm4 = [](const StreamCase& c, int k) { return AdpcmBlock(c, k, 4); };
    const auto adpcm2 = [](const StreamCase& c, int k) { return AdpcmBlock(c, k, 2); };
    // 22050 / 12 is 1837.5: blocks of 1838 samples of 4-bit codes end in 4 bits of padding, and those of
    // 2-bit stereo codes in 4 bits, which the head's count tells from one more sample.
    const StreamCase cases[] = {
        {"16-bit mono PCM, native byte order", 0, 22050, true, false, 1838, PcmBlock},
        {"8-bit stereo PCM, little-endian", 3, 11025, false, true, 919, PcmBlock},
        {"4-bit mono ADPCM", 1, 22050, true, false, 1838, adpcm4},
        {"2-bit stereo ADPCM", 1, 11025, true, true, 919, adpcm2},
    };
    TempFolderForTest folder;
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        quarnel::RecordingMessageSink messages;
        const fs::path original = swf_bytes::Write(folder.Path() / "stream.swf", StreamMovie(c));

        // The import keeps the stream as a library sound of its samples, played by a stream frame.
        CMovieModel movie;
        movie.CreateScene("");
        CSwfImporter importer(movie, nullptr, original.string());
        ASSERT_EQ(importer.Parse(), 1);
        const std::vector<const CSoundImpl*> parsed = SoundsOf(*importer.GetSwfMovie());
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed[0]->m_formatCode, 0); // a WAV file of PCM
        EXPECT_EQ(parsed[0]->m_rate, c.rate);
        EXPECT_EQ(parsed[0]->m_isStereo, c.stereo ? 1 : 0);
        EXPECT_EQ(parsed[0]->m_sampleCount, uint32_t(kFrames * c.blockSamples));
        EXPECT_GT(Peak(*parsed[0]), c.format == 1 ? 30000 : c.is16Bit ? 11000 : 40);
        ASSERT_TRUE(importer.Build());
        ASSERT_EQ(movie.m_sounds.size(), 1u);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();

        // Built again, the movie streams the sound as MP3 for the whole second.
        const fs::path rebuilt = folder.Path() / "rebuilt.swf";
        std::string problem;
        ASSERT_EQ(RebuildSwfFile(original.string(), rebuilt.string(), problem), 1) << problem;
        SWFMovieData::CMovie* read = nullptr;
        ASSERT_EQ(ParseSWF(&read, rebuilt.c_str(), nullptr, 1), 1);
        SwfMoviePtr owned(read);
        const std::vector<const CSoundImpl*> streamed = SoundsOf(*owned);
        ASSERT_EQ(streamed.size(), 1u);
        EXPECT_EQ(streamed[0]->m_formatCode, 2);
        ASSERT_GT(streamed[0]->m_rate, 0);
        const double seconds = double(streamed[0]->m_sampleCount) / streamed[0]->m_rate;
        EXPECT_GT(seconds, 0.9);
        EXPECT_LT(seconds, 1.3);
        EXPECT_GT(Peak(*streamed[0]), c.format == 1 ? 20000 : 8000);
    }
}

// A stream of a format the import cannot keep is no longer dropped without a word: the question about
// unsupported content comes, and a no ends the import.
TEST(StreamSoundImport, AStreamThatCannotBeKeptIsAskedAbout) {
    const StreamCase nellymoser{
        "Nellymoser", 6, 22050, true, false, 1838, [](const StreamCase&, int) { return Bytes(64, 0x5A); }};
    TempFolderForTest folder;
    const fs::path original = swf_bytes::Write(folder.Path() / "stream.swf", StreamMovie(nellymoser));
    for (const auto answer : {quarnel::MessageAnswer::Ok, quarnel::MessageAnswer::Cancel}) {
        quarnel::RecordingMessageSink messages;
        messages.QueueAnswer(answer);
        SWFMovieData::CMovie* read = nullptr;
        const int result = ParseSWF(&read, original.c_str(), nullptr, 0);
        SwfMoviePtr owned(read);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kTextUnsupportedContent});
        EXPECT_EQ(result, answer == quarnel::MessageAnswer::Ok ? 1 : 0);
        EXPECT_TRUE(SoundsOf(*owned).empty());
    }
}
