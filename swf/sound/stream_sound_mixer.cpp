/*
 * Turns the stream sounds of a timeline into one MP3 stream, cut into a block per movie frame.
 * Each sound decodes its own MP3 frames, resamples them to 44100 Hz, applies its envelope and
 * queues the result; the mixer pulls up to 1152 samples at a time from each queue, sums them and
 * feeds one encoder. For each block EncodeBlock must run first and WriteBlockBody once after it:
 * the first fills the block and gives its size, the second writes it and advances the counters
 * both work from. Samples encoded past a block's end show up as the next block's seek samples.
 */
#include "swf/sound/stream_sound_mixer.h"

#include "platform/progress_job.h"
#include "swf/model/movie_property.h"
#include "swf/model/sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMixRate = 44100;

int16_t Saturate(int32_t v) {
    return int16_t(std::clamp<int32_t>(v, -32768, 32767));
}

// A LAME instance for 44100 Hz stereo input at a constant bit rate; null when LAME refuses the settings.
lame_global_flags* MakeEncoder(int outputRate, int channels, int kbps) {
    lame_global_flags* lame = lame_init();
    if (!lame)
        return nullptr;
    // The input is 44100 Hz with two channels whatever the output is, because the sounds are
    // resampled before the mix; LAME itself converts to the output rate and to mono.
    lame_set_in_samplerate(lame, kMixRate);
    lame_set_out_samplerate(lame, outputRate);
    lame_set_num_channels(lame, 2);
    lame_set_quality(lame, 2);
    lame_set_mode(lame, channels == 1 ? MONO : STEREO);
    lame_set_brate(lame, kbps);
    lame_set_VBR_min_bitrate_kbps(lame, kbps);
    lame_set_scale(lame, 1.0f);
    lame_set_VBR(lame, vbr_off);
    // A tag frame would add a frame without sound to the stream, which the block sample counts do
    // not include.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return nullptr;
    }
    return lame;
}

} // namespace

// --- one stream sound

CMp3DecodeStream::CMp3DecodeStream() = default;

CMp3DecodeStream::~CMp3DecodeStream() {
    if (m_decoder)
        hip_decode_exit(m_decoder);
}

bool CMp3DecodeStream::InitDecoder(const SWFMovieData::CSound& sound, const SWFMovieData::SoundInfo* info,
                                   int32_t endFrame) {
    if (sound.m_data.empty())
        return false;
    OpenBuffer(sound.m_data.data(), int64_t(sound.m_data.size()));
    if (!Found() || CurrentHeader().m_layer != 3)
        return false;
    // Without sound info the data plays once at its own level.
    m_loopsLeft = info ? info->loopCount : 0;
    if (info)
        m_envelope = info->envelope;
    m_produced = 0;
    m_decoder = hip_decode_init();
    if (!m_decoder)
        return false;
    hip_set_errorf(m_decoder, nullptr);
    hip_set_debugf(m_decoder, nullptr);
    hip_set_msgf(m_decoder, nullptr);
    Seek(int64_t(FirstFramePosition()));
    m_endFrame = endFrame;
    m_finished = false;
    m_left.clear();
    m_right.clear();
    m_readPosition = 0;
    m_phase = 0;
    return true;
}

// Gathers whole frames, so a chunk can exceed 1152 samples per channel. A cancelled job answers
// false even with samples gathered, which DecodeNext takes for the end of the sound.
bool CMp3DecodeStream::DecodeChunk() {
    m_decodedLeft.clear();
    m_decodedRight.clear();
    std::vector<uint8_t> frame;
    short pcmLeft[kChunk], pcmRight[kChunk];
    while (m_decodedLeft.size() < size_t(kChunk)) {
        if (Position() + 4 > Limit()) {
            // Counts of 0 and 1 both play once; a count of 3 rewinds at 3 and at 2, then ends at
            // 1, which makes three passes.
            if (m_loopsLeft <= 1)
                return !m_decodedLeft.empty();
            Seek(int64_t(FirstFramePosition()));
            --m_loopsLeft;
            continue;
        }
        if (m_job && m_job->IsCancelled())
            return false; // the frame writer raises the cancel once the mixer is gone
        // Bytes that hold no frame (trailing junk, a tag inside the data) are passed over once: the scan
        // resumes one byte behind the sync it tried, never where it began.
        const uint64_t frameStart = NextSync(Position());
        if (frameStart >= Limit()) {
            Seek(int64_t(Limit()));
            continue;
        }
        Seek(int64_t(frameStart));
        Mp3FrameHeader header;
        // Resample applies one rate to the whole chunk, so a frame with another rate or channel
        // count must not get into it.
        if (!ReadFrameHeader(header, 4) || header.Channels() != Channels() || header.m_sampleRate != SampleRate()) {
            // Not a frame of this stream.
            Seek(int64_t(frameStart) + 1);
            continue;
        }
        Seek(int64_t(frameStart));
        frame.resize(header.m_frameSize);
        const uint64_t got = ReadBytes(frame.data(), header.m_frameSize);
        // Moves on by at least one byte, so that a read that yields nothing cannot hold the loop
        // at this position.
        Seek(int64_t(frameStart + std::max<uint64_t>(got, 1)));
        const int samples = hip_decode1(m_decoder, frame.data(), size_t(got), pcmLeft, pcmRight);
        // The decoder can answer 0 while it still waits for data, or a negative value on an error;
        // such a frame adds no samples.
        if (samples <= 0 || samples > kChunk || uint32_t(samples) != header.m_samplesPerFrame)
            continue;
        m_decodedLeft.insert(m_decodedLeft.end(), pcmLeft, pcmLeft + samples);
        const short* right = Channels() == 1 ? pcmLeft : pcmRight;
        m_decodedRight.insert(m_decodedRight.end(), right, right + samples);
    }
    return true;
}

uint64_t CMp3DecodeStream::NextSync(uint64_t from) const {
    const uint8_t* data = Data();
    for (uint64_t p = from; p + 4 <= Limit(); ++p)
        if (data[p] == 0xFF && (data[p + 1] & 0xE0) == 0xE0)
            return p;
    return Limit();
}

void CMp3DecodeStream::Append(int16_t left, int16_t right) {
    if (m_envelope.empty()) {
        m_left.push_back(left);
        m_right.push_back(right);
        ++m_produced;
        return;
    }
    // Levels at this sample's time: the first point's before it, the last point's after it, linear
    // between the two points around it; a pair at one position takes the later point's levels.
    const auto& points = m_envelope;
    // The count runs on through the loops, so the envelope spans the whole playback and does not
    // restart with each pass.
    const uint32_t t = m_produced++;
    double leftLevel, rightLevel;
    if (t <= points.front().position) {
        leftLevel = points.front().leftLevel;
        rightLevel = points.front().rightLevel;
    } else if (t >= points.back().position) {
        leftLevel = points.back().leftLevel;
        rightLevel = points.back().rightLevel;
    } else {
        size_t lo = 0, hi = points.size() - 1;
        // Keeps points[lo].position <= t < points[hi].position, which needs positions in ascending
        // order. With points at 0, 1000, 1000 and 2000, t = 1000 moves lo to 1 and then 2, so the
        // later of the pair applies.
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (t < points[mid].position)
                hi = mid;
            else
                lo = mid;
        }
        const auto& a = points[lo];
        const auto& b = points[hi];
        if (b.position == a.position) {
            leftLevel = b.leftLevel;
            rightLevel = b.rightLevel;
        } else {
            const double f = double(t - a.position) / double(b.position - a.position);
            leftLevel = a.leftLevel + (double(b.leftLevel) - a.leftLevel) * f;
            rightLevel = a.rightLevel + (double(b.rightLevel) - a.rightLevel) * f;
        }
    }
    // Level 32768 leaves the sample as it is: 1000 at level 16384 becomes 500. Negative levels
    // count as silence.
    m_left.push_back(Saturate(int32_t(std::trunc(left * std::max(0.0, leftLevel) / 32768))));
    m_right.push_back(Saturate(int32_t(std::trunc(right * std::max(0.0, rightLevel) / 32768))));
}

void CMp3DecodeStream::Resample() {
    const int rate = SampleRate();
    const size_t n = m_decodedLeft.size();
    if (rate == kMixRate || rate <= 0) {
        for (size_t i = 0; i < n; ++i)
            Append(m_decodedLeft[i], m_decodedRight[i]);
        return;
    }
    // Position p counts from the previous chunk's last sample (p = 0) over this chunk's samples (1..n).
    const double step = double(rate) / kMixRate;
    const auto left = [&](size_t i) { return i == 0 ? double(m_lastLeft) : double(m_decodedLeft[i - 1]); };
    const auto right = [&](size_t i) { return i == 0 ? double(m_lastRight) : double(m_decodedRight[i - 1]); };
    // As m_phase stays below n, i + 1 is at most n and the interpolation never reads past the
    // chunk. At 22050 Hz the step is 0.5 and 1152 samples give 2304; at 48000 Hz they give about
    // 1058, less than a whole chunk, so DecodeNext answers -1.
    while (m_phase < double(n)) {
        const auto i = size_t(m_phase);
        const double f = m_phase - double(i);
        Append(Saturate(int32_t(std::lround(left(i) * (1 - f) + left(i + 1) * f))),
               Saturate(int32_t(std::lround(right(i) * (1 - f) + right(i + 1) * f))));
        m_phase += step;
    }
    // This chunk's last sample becomes position 0 of the next one; keeping the fraction avoids a
    // jump at the seam.
    m_phase -= double(n);
    if (n) {
        m_lastLeft = m_decodedLeft[n - 1];
        m_lastRight = m_decodedRight[n - 1];
    }
}

int CMp3DecodeStream::DecodeNext() {
    // Enough output waits from earlier, so nothing is decoded and the read position stays valid.
    if (Available() - m_readPosition >= kChunk)
        return 1;
    // What is left of the output moves to its front; a new chunk goes behind it.
    m_left.erase(m_left.begin(), m_left.begin() + m_readPosition);
    m_right.erase(m_right.begin(), m_right.begin() + m_readPosition);
    m_readPosition = 0;
    if (!DecodeChunk()) {
        if (m_left.empty())
            return 0;
        // The last samples of the sound, completed with silence.
        m_left.resize(kChunk, 0);
        m_right.resize(kChunk, 0);
        return Available();
    }
    Resample();
    return Available() >= kChunk ? Available() : -1;
}

// --- the mixer

CStreamSoundMixer::CStreamSoundMixer(const SWFMovieData::CMovieProperty& property, int32_t totalFrames, bool& success) {
    m_framesPerSecond = std::max(1, int32_t(property.m_frameRate));
    m_rate = property.m_soundRate;
    // Held in bits per second; InitEncoder divides it back to the kbps that LAME takes.
    m_bitRate = property.m_soundBitRate * 1000;
    m_channels = property.m_soundChannels == 1 ? 1 : 2;
    m_totalFrames = totalFrames;
    // Frames of MPEG-1 hold 1152 samples, of MPEG-2 576; below 22050 Hz one mixing step makes fewer
    // samples than a frame holds, and the stream counts what each step makes.
    m_samplesPerMp3Frame = m_rate >= 32000   ? 1152
                           : m_rate >= 22050 ? 576
                                             : int32_t(std::lround(double(kMixStep) * m_rate / kMixRate));
    success = InitEncoder();
}

CStreamSoundMixer::~CStreamSoundMixer() {
    m_sounds.clear();
    if (m_encoder)
        lame_close(m_encoder);
}

bool CStreamSoundMixer::InitEncoder() {
    if (m_encoder)
        lame_close(m_encoder);
    m_encoder = MakeEncoder(m_rate, m_channels, m_bitRate / 1000);
    return m_encoder != nullptr;
}

// The job is handed over here, so SetProgress has to come before the sounds are added. The decoder
// is tried before the encoder restarts, so an undecodable sound leaves the encoder alone.
bool CStreamSoundMixer::AddSound(const SWFMovieData::CSound& sound, const SWFMovieData::SoundInfo* info,
                                 int32_t endFrame) {
    auto node = std::make_unique<CMp3DecodeStream>();
    node->SetProgress(m_job);
    if (!node->InitDecoder(sound, info, std::min(m_totalFrames, endFrame)))
        return false;
    // A stream that resumes after silence starts a new encoding.
    if (m_sounds.empty() && !InitEncoder())
        return false;
    m_sounds.insert(m_sounds.begin(), std::move(node));
    return true;
}

bool CStreamSoundMixer::DropFinished(int32_t frame) {
    std::erase_if(m_sounds, [&](const auto& node) { return node->EndFrame() <= frame; });
    return !m_sounds.empty();
}

// Sums in 32 bits and saturates once at the end: 30000 + 30000 - 20000 gives 32767, where clamping
// after each sound would give 12767. With no sound playing, silence is encoded and the stream
// keeps its timing.
int CStreamSoundMixer::MixStep() {
    int32_t left[kMixStep] = {}, right[kMixStep] = {};
    for (auto& node : m_sounds) {
        if (node->Finished())
            continue;
        // Every source chunk adds samples, so asking again soon makes a whole chunk.
        int answer;
        while ((answer = node->DecodeNext()) < 0) {
        }
        if (answer == 0) {
            node->SetFinished();
            continue;
        }
        const int from = node->ReadPosition();
        const int n = std::min(kMixStep, node->Available() - from);
        for (int i = 0; i < n; ++i) {
            left[i] += node->Left()[from + i];
            right[i] += node->Right()[from + i];
        }
        node->Consume(kMixStep);
    }
    for (int i = 0; i < kMixStep; ++i) {
        m_mixLeft[i] = Saturate(left[i]);
        m_mixRight[i] = Saturate(right[i]);
    }
    if (m_encoder) {
        m_encoded.resize(147456);
        const int bytes =
            lame_encode_buffer(m_encoder, m_mixLeft, m_mixRight, kMixStep, m_encoded.data(), int(m_encoded.size()));
        // LAME holds samples back, so a step may yield no bytes and a later one more; a block's
        // bytes need not match its own samples exactly.
        if (bytes > 0)
            m_block.insert(m_block.end(), m_encoded.begin(), m_encoded.begin() + bytes);
    }
    return kMixStep;
}

uint32_t CStreamSoundMixer::EncodeBlock() {
    m_block.clear();
    // The target is counted from the start of the stream, so rounding does not add up. At 44100 Hz
    // and 12 frames per second it is 3675, then 7350: the first block takes four steps (4608
    // samples), the second three (8064 in all). At 60 frames per second the third block needs 2205
    // but 2304 are already out, so it takes no step and its body is 4 bytes.
    const auto target = int64_t(std::trunc(double(m_rate) / m_framesPerSecond * double(m_blockCount + 1)));
    m_blockSampleCount = 0;
    while (m_emittedSamples + m_blockSampleCount < target) {
        MixStep();
        m_blockSampleCount = uint16_t(m_blockSampleCount + m_samplesPerMp3Frame);
    }
    return uint32_t(m_block.size() + 4);
}

void CStreamSoundMixer::WriteBlockBody(uint8_t* destination) {
    // How far the samples already sent run past this block's start, taken before the counters
    // move: in the second block at 12 frames per second, 4608 - 3675 = 933.
    const int64_t seek = m_emittedSamples - int64_t(std::trunc(double(m_blockCount) * m_rate / m_framesPerSecond));
    const int16_t seekSamples = int16_t(std::clamp<int64_t>(seek, 0, 32767));
    // Both fields are written low byte first, as SWF stores them, whatever the byte order of the
    // machine.
    destination[0] = uint8_t(m_blockSampleCount);
    destination[1] = uint8_t(m_blockSampleCount >> 8);
    destination[2] = uint8_t(seekSamples);
    destination[3] = uint8_t(uint16_t(seekSamples) >> 8);
    if (!m_block.empty())
        std::memcpy(destination + 4, m_block.data(), m_block.size());
    ++m_blockCount;
    m_emittedSamples += m_blockSampleCount;
    m_block.clear();
}
