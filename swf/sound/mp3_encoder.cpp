/*
 * Two stages of an output chain: the encoder turns 16-bit PCM into MP3 through LAME and hands the
 * bytes to the next stage, and the writer puts what it receives into a file. Init must succeed
 * before the encoder produces anything, and Flush must follow the last Process, because LAME holds
 * back samples until then. A failure in either stage clears the shared flag and so stops both.
 */
#include "swf/sound/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>

CMP3Encoder::CMP3Encoder(std::atomic<int>* ok) : CFilterBase(ok), m_output(kOutputBufferSize) {
    m_lame = lame_init();
    if (!m_lame)
        Fail();
}

CMP3Encoder::~CMP3Encoder() {
    if (m_lame)
        lame_close(m_lame);
}

int CMP3Encoder::Init(int inputChannels, int inputRate, int outputRate, int bitRate, int mode, int, int, int) {
    if (!m_lame || inputChannels < 1 || inputChannels > 2 || inputRate <= 0)
        return -1;
    lame_set_in_samplerate(m_lame, inputRate);
    lame_set_out_samplerate(m_lame, outputRate);
    lame_set_num_channels(m_lame, 2);
    lame_set_quality(m_lame, 2);
    lame_set_mode(m_lame, mode == 3 ? MONO : STEREO);
    lame_set_brate(m_lame, bitRate);
    lame_set_VBR_min_bitrate_kbps(m_lame, bitRate);
    lame_set_VBR_mean_bitrate_kbps(m_lame, bitRate);
    lame_set_VBR(m_lame, vbr_off);
    lame_set_compression_ratio(m_lame, 0);
    lame_set_scale(m_lame, 1.0f);
    lame_set_bWriteVbrTag(m_lame, 0);
    if (lame_init_params(m_lame) < 0)
        return -1;
    // Set only once LAME has accepted the settings; until then the zero channel count makes
    // Process skip the block.
    m_inputChannels = inputChannels;
    m_inputRate = inputRate;
    return 0;
}

void CMP3Encoder::Pass(int bytes, int32_t time) {
    m_lastResult = bytes;
    if (bytes < 0) {
        Fail();
        return;
    }
    // Zero bytes is normal: LAME gathers input until it can complete a frame.
    if (bytes > 0 && m_next) {
        PcmBlock out{m_output.data(), uint32_t(bytes), time};
        m_next->Process(out);
    }
}

int CMP3Encoder::Process(PcmBlock& block) {
    if (!Ok())
        return 0;
    if (m_inputChannels == 0 || !block.m_data)
        return 1;
    const auto* pcm = static_cast<const short*>(block.m_data);
    // A trailing part of a sample frame is dropped; 4608 stereo bytes make 1152 frames.
    const uint32_t frames = block.m_length / (2 * uint32_t(m_inputChannels));
    m_time = block.m_time;
    // The flag is tested for each piece, because the next stage can clear it within Pass.
    for (uint32_t done = 0; done < frames && Ok();) {
        const int n = int(std::min(kMaxFramesPerCall, frames - done));
        const short* piece = pcm + size_t(done) * size_t(m_inputChannels);
        int bytes;
        if (m_inputChannels == 2)
            bytes = lame_encode_buffer_interleaved(m_lame, const_cast<short*>(piece), n, m_output.data(),
                                                   int(m_output.size()));
        else
            bytes = lame_encode_buffer(m_lame, piece, piece, n, m_output.data(), int(m_output.size()));
        // Whole milliseconds: 1152 frames at 44100 Hz add 26.
        block.m_time += int32_t(int64_t(n) * 1000 / m_inputRate);
        Pass(bytes, block.m_time);
        done += uint32_t(n);
    }
    m_time = block.m_time;
    return 1;
}

int CMP3Encoder::Flush() {
    if (!Ok() || !m_lame)
        return 0;
    Pass(lame_encode_flush(m_lame, m_output.data(), int(m_output.size())), m_time);
    if (!Ok())
        return 0;
    // Read after the flush, so that the final padded frame counts.
    return lame_get_frameNum(m_lame) * lame_get_framesize(m_lame);
}

int CMP3Encoder::GetEncoderDelay() const {
    return m_lame ? lame_get_encoder_delay(m_lame) : 0;
}

CMP3Writer::CMP3Writer(std::atomic<int>* ok, const std::filesystem::path& path) : CFilterBase(ok) {
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        Fail();
}

CMP3Writer::~CMP3Writer() {
    if (m_file)
        std::fclose(m_file);
}

int CMP3Writer::Process(PcmBlock& block) {
    if (!Ok() || !m_file)
        return 0;
    if (block.m_length && std::fwrite(block.m_data, 1, block.m_length, m_file) != block.m_length)
        Fail();
    return 1;
}

int CMP3Writer::Flush() {
    if (!Ok() || !m_file)
        return 0;
    // Forces buffered bytes out now, so that a full disk shows while the flag can still report it.
    if (std::fflush(m_file) != 0) {
        Fail();
        return 0;
    }
    return 1;
}
