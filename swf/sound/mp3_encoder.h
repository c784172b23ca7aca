#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

struct lame_global_struct;

// A chunk on its way through an output chain: interleaved 16-bit PCM into the encoder, MP3 bytes out
// of it; the running time in milliseconds moves on with the audio consumed.
struct PcmBlock {
    const void* m_data = nullptr;
    uint32_t m_length = 0; // bytes
    int32_t m_time = 0;    // ms
};

// A stage of an output chain. The stages of one chain share an ok flag (owned by the caller): a stage
// that fails clears it, and every stage does nothing once it is clear.
class CFilterBase {
public:
    CFilterBase(std::atomic<int>* ok) : m_ok(ok) {}
    virtual ~CFilterBase() = default;
    CFilterBase(const CFilterBase&) = delete;
    CFilterBase& operator=(const CFilterBase&) = delete;

    // 1 when handled, 0 when the chain's ok flag is already clear.
    virtual int Process(PcmBlock& block) = 0;
    virtual int Flush() = 0;

    void SetNext(CFilterBase* next) { m_next = next; }
    CFilterBase* Next() const { return m_next; }

protected:
    bool Ok() const { return *m_ok != 0; }
    void Fail() { *m_ok = 0; }

    std::atomic<int>* m_ok;
    CFilterBase* m_next = nullptr;
};

// Encodes 16-bit PCM to MP3 with LAME at a constant bit rate and hands the bytes to the next stage.
class CMP3Encoder : public CFilterBase {
public:
    static constexpr uint32_t kOutputBufferSize = 147456;
    static constexpr uint32_t kMaxFramesPerCall = 1152;

    explicit CMP3Encoder(std::atomic<int>* ok);
    ~CMP3Encoder() override;

    // LAME takes two channels (a one-channel source gives the same samples as left and right), quality
    // 2, the channel mode (0 stereo, 3 mono), constant bit rate in kbit/s, scale 1.0 and no VBR tag.
    // 0, or -1 when LAME refuses the settings. The last three arguments are not used.
    int Init(int inputChannels, int inputRate, int outputRate, int bitRate, int mode, int = 0, int = 0, int = 0);
    // Encodes in pieces of at most 1152 sample frames; 1, or 0 when the ok flag is clear.
    int Process(PcmBlock& block) override;
    // Flushes LAME into the next stage: the samples the frames written hold (frames x samples per
    // frame, delay and padding included); 0 when the ok flag is clear.
    int Flush() override;
    // The encoder's start delay in samples (after Init).
    int GetEncoderDelay() const;

private:
    void Pass(int bytes, int32_t time);

    lame_global_struct* m_lame = nullptr;
    std::vector<unsigned char> m_output;
    int m_lastResult = 0;
    int32_t m_time = 0;
    int m_inputChannels = 0;
    int m_inputRate = 0;
};

// Writes what reaches it to a file opened (truncated) at construction.
class CMP3Writer : public CFilterBase {
public:
    CMP3Writer(std::atomic<int>* ok, const std::filesystem::path& path);
    ~CMP3Writer() override;

    // A short write (a full disk) clears the ok flag.
    int Process(PcmBlock& block) override;
    int Flush() override;

private:
    std::FILE* m_file = nullptr;
};
