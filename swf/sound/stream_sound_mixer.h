#pragma once

#include "swf/model/timeline_records.h"
#include "swf/sound/mp3_stream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

struct lame_global_struct;
struct hip_global_struct;
class CProgressJob;

namespace SWFMovieData {
class CMovieProperty;
class CSound;
} // namespace SWFMovieData

// One stream sound in the mix: its MP3 frames decoded, brought to 44100 Hz stereo, enveloped and
// looped, handed out 1152 samples at a time.
class CMp3DecodeStream : public CMp3Stream {
public:
    static constexpr int kChunk = 1152;

    CMp3DecodeStream();
    ~CMp3DecodeStream();
    CMp3DecodeStream(const CMp3DecodeStream&) = delete;
    CMp3DecodeStream& operator=(const CMp3DecodeStream&) = delete;

    // False when the sound has no data or its first frame is not MPEG Layer III.
    bool InitDecoder(const SWFMovieData::CSound& sound, const SWFMovieData::SoundInfo* info, int32_t endFrame);
    // Positive when a whole chunk waits (the samples waiting, or 1 when they waited already), 0 when the
    // sound has ended, -1 when the last source chunk did not make a whole one yet (ask again).
    int DecodeNext();

    int32_t EndFrame() const { return m_endFrame; }
    bool Finished() const { return m_finished; }
    void SetFinished() { m_finished = true; }
    // The output at 44100 Hz: samples [ReadPosition(), Available()) wait to be mixed.
    int Available() const { return int(m_left.size()); }
    int ReadPosition() const { return m_readPosition; }
    void Consume(int n) { m_readPosition = std::min(Available(), m_readPosition + n); }
    const int16_t* Left() const { return m_left.data(); }
    const int16_t* Right() const { return m_right.data(); }
    // The build's job (not owned): a cancelled job ends the decoding at the next frame, so that the
    // frame writer can raise the cancel without waiting for a long sound.
    void SetProgress(CProgressJob* job) { m_job = job; }

private:
    // Decodes frames until at least one chunk per channel is buffered; false when the data (and the
    // loops) have ended before any sample.
    bool DecodeChunk();
    // The decoded chunk at 44100 Hz, enveloped, behind the output waiting.
    void Resample();
    void Append(int16_t left, int16_t right);
    // The position of the next frame sync at or after `from` whose header bytes lie within the limit;
    // the limit when there is none.
    uint64_t NextSync(uint64_t from) const;

    CProgressJob* m_job = nullptr;
    int32_t m_endFrame = 0;
    hip_global_struct* m_decoder = nullptr;
    std::vector<int16_t> m_decodedLeft;
    std::vector<int16_t> m_decodedRight;
    // Linear interpolation across chunks: the source position of the next output sample, counted from
    // the previous chunk's last sample.
    double m_phase = 0;
    int16_t m_lastLeft = 0;
    int16_t m_lastRight = 0;
    std::vector<SWFMovieData::SoundEnvelopePoint> m_envelope;
    uint16_t m_loopsLeft = 0;
    uint32_t m_produced = 0; // output samples made so far: the envelope's time
    std::vector<int16_t> m_left;
    std::vector<int16_t> m_right;
    int m_readPosition = 0;
    bool m_finished = false;
};

// The stream sound of one timeline: every stream sound that plays in a frame is decoded, mixed and
// encoded again as one MP3 stream with the movie's sound settings, one SoundStreamBlock per frame.
class CStreamSoundMixer {
public:
    static constexpr int kMixStep = 1152;

    // `success` tells whether the encoder started; without it the timeline has no stream sound.
    CStreamSoundMixer(const SWFMovieData::CMovieProperty& property, int32_t totalFrames, bool& success);
    ~CStreamSoundMixer();
    CStreamSoundMixer(const CStreamSoundMixer&) = delete;
    CStreamSoundMixer& operator=(const CStreamSoundMixer&) = delete;

    // Joins the sound to the mix until frame min(end, total frames); false when it cannot be decoded.
    bool AddSound(const SWFMovieData::CSound& sound, const SWFMovieData::SoundInfo* info, int32_t endFrame);
    // Drops the sounds whose end frame is at or before frame k (from 0); whether any remain.
    bool DropFinished(int32_t frame);
    // Mixes and encodes the next block; the body length of its SoundStreamBlock (MP3 bytes + 4).
    uint32_t EncodeBlock();
    // The block body: UI16 sample count, SI16 seek samples, the MP3 bytes.
    void WriteBlockBody(uint8_t* destination);
    // One mixing step of 1152 samples into the block; 1152.
    int MixStep();
    // The build's job (not owned), handed to every sound that joins; may be null.
    void SetProgress(CProgressJob* job) { m_job = job; }

    int32_t Rate() const { return m_rate; }
    int32_t Channels() const { return m_channels; }
    int32_t FramesPerSecond() const { return m_framesPerSecond; }
    int32_t SamplesPerMp3Frame() const { return m_samplesPerMp3Frame; }
    int32_t BlockCount() const { return m_blockCount; }
    size_t SoundCount() const { return m_sounds.size(); }

private:
    bool InitEncoder();

    CProgressJob* m_job = nullptr;
    int32_t m_blockCount = 0;
    int32_t m_samplesPerMp3Frame = 1152;
    uint16_t m_blockSampleCount = 0;
    int64_t m_emittedSamples = 0;
    std::vector<std::unique_ptr<CMp3DecodeStream>> m_sounds; // newest first
    int16_t m_mixLeft[kMixStep] = {};
    int16_t m_mixRight[kMixStep] = {};
    lame_global_struct* m_encoder = nullptr;
    std::vector<unsigned char> m_encoded; // the encoder's output of one step
    std::vector<uint8_t> m_block;
    int32_t m_framesPerSecond = 12;
    int32_t m_rate = 44100;
    int32_t m_bitRate = 96000;
    int32_t m_channels = 2;
    int32_t m_totalFrames = 0;
};
