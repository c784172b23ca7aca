#pragma once

#include "swf/sound/mp3_frame_header.h"

#include <cstdint>

// Reads MPEG audio (in practice MP3) that lies whole in memory: finds the first audio frame behind an
// ID3v2 tag and an information frame (Xing, Info or VBRI), leaves an ID3v1 trailer out, parses frame
// headers and hands out raw bytes. The sound object copies frames with it; the stream mixer decodes
// through it.
//
// Positions are logical: the next byte not yet taken into the bit buffer, minus the whole bytes the
// buffer still holds.
class CMp3Stream {
public:
    // Binds the stream to a buffer (not owned; it must outlive the stream) and opens it; Found() tells
    // whether a first frame was accepted. No buffer or a length of 0 or less leaves it unopened.
    void OpenBuffer(const uint8_t* buffer, int64_t length);
    // Finds the first frame of the bound buffer and takes the stream's rate, bit rate and channels from
    // it; true when one was found.
    bool Open();

    // The next n bits (1 to 64), most significant first; 0 and nothing consumed when the buffer ends
    // first. A peek leaves them in place.
    uint64_t ReadBits(int n, bool peek = false);
    // Moves to a byte position clamped to [0, size]; empties the bit buffer; returns the position.
    uint64_t Seek(int64_t position);
    // Copies up to count bytes from the position, never past the limit; returns how many.
    uint64_t ReadBytes(uint8_t* destination, uint64_t count);
    // Scans at most maxBytes bytes for a frame sync and parses the header found there; true when it is
    // valid. The stream then stands behind the four header bytes.
    bool ReadFrameHeader(Mp3FrameHeader& header, int64_t maxBytes);
    // For a word just read: false (the stream unmoved) unless IsMp3HeaderWord holds; else parses the
    // header at its place.
    bool ParseHeaderWord(Mp3FrameHeader& header, uint32_t word);
    // For "ID3" and the major version just read: the tag size behind its 10-byte header (a footer
    // adds 10), or -1 for a header that is no ID3v2 tag (the stream back behind the word).
    int64_t ReadId3v2Size(uint32_t word);
    // For a Layer III frame at the position: passes over it when it is an information frame (true);
    // otherwise the stream stands behind its header (false).
    bool SkipInfoFrame(uint64_t frameStart);
    bool FindFirstFrame();

    uint64_t Position() const { return m_readPosition - uint64_t(m_bitCount / 8); }
    bool Found() const { return m_found; }
    const uint8_t* Data() const { return m_data; }
    uint64_t Size() const { return m_size; }
    uint64_t FirstFramePosition() const { return m_firstFramePosition; }
    uint64_t Limit() const { return m_limit; }
    const Mp3FrameHeader& CurrentHeader() const { return m_header; }
    int32_t SampleRate() const { return m_sampleRate; }
    int32_t Channels() const { return m_channels; }
    int32_t BitRate() const { return m_bitRate; }
    bool InfoFrameSeen() const { return m_infoFrameSeen; }

private:
    uint64_t Remaining() const { return m_limit > Position() ? m_limit - Position() : 0; }

    const uint8_t* m_data = nullptr;
    uint64_t m_size = 0;
    uint64_t m_readPosition = 0;
    unsigned __int128 m_bitBuffer = 0; // room for 64 bits and a partly used byte
    int m_bitCount = 0;
    uint64_t m_firstFramePosition = 0;
    uint64_t m_limit = 0;
    Mp3FrameHeader m_header;
    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    int32_t m_bitRate = 0;
    bool m_infoFrameSeen = false;
    bool m_found = false;
};
