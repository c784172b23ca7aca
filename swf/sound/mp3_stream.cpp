/*
 * Finds where the audio begins in an MPEG stream held in memory and reads bits, bytes and frame
 * headers from it. OpenBuffer binds the data and calls Open, which sets the limit, runs
 * FindFirstFrame and copies the stream's settings from the header found. The reading methods share
 * one position and one bit buffer, so a helper that looks ahead has to seek back or leave the
 * stream where its caller expects it. Bit reads and seeks reach to the end of the buffer, while
 * ReadBytes and the frame search stop at m_limit.
 */
#include "swf/sound/mp3_stream.h"

namespace {

constexpr uint64_t kFirstFrameWindow = 65536;
// Tags are compared as numbers, first character in the highest byte, just as ReadBits delivers
// them.
constexpr uint32_t kXing = 0x58696E67; // "Xing"
constexpr uint32_t kInfo = 0x496E666F; // "Info"
constexpr uint32_t kVbri = 0x56425249; // "VBRI"
constexpr uint32_t kId3 = 0x494433;    // "ID3"
constexpr uint32_t kTag = 0x544147;    // "TAG"

} // namespace

// A refused buffer leaves an earlier binding in place; Found() alone turns false.
void CMp3Stream::OpenBuffer(const uint8_t* buffer, int64_t length) {
    m_found = false;
    if (!buffer || length <= 0)
        return;
    m_data = buffer;
    m_size = uint64_t(length);
    m_limit = m_size;
    m_firstFramePosition = 0;
    m_found = Open();
}

bool CMp3Stream::Open() {
    if (!m_data || m_size == 0)
        return false;
    m_firstFramePosition = 0;
    m_limit = m_size;
    // An ID3v1 trailer: the last 128 bytes begin with "TAG".
    if (m_size > 128) {
        // With 1000 bytes and "TAG" at 872 the limit becomes 872, so the trailer is neither copied
        // as audio nor counted as part of the last frame.
        const uint8_t* t = m_data + m_size - 128;
        if ((uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2]) == kTag)
            m_limit = m_size - 128;
    }
    Seek(0);
    // FindFirstFrame skips an information frame while this is false, so it must be cleared for
    // each new search.
    m_infoFrameSeen = false;
    if (!FindFirstFrame())
        return false;
    m_sampleRate = m_header.m_sampleRate;
    m_bitRate = m_header.m_bitRate;
    m_channels = m_header.Channels();
    // FindFirstFrame leaves the stream at the start of the accepted frame, not behind its header.
    m_firstFramePosition = Position();
    return true;
}

uint64_t CMp3Stream::ReadBits(int n, bool peek) {
    if (n < 1 || n > 64)
        return 0;
    // Whole bytes are appended at the low end until n bits are there. If the data ends first, the
    // bytes already loaded stay buffered, and Position() does not change because it subtracts
    // them.
    while (m_bitCount < n) {
        if (m_readPosition >= m_size)
            return 0;
        m_bitBuffer = m_bitBuffer << 8 | m_data[m_readPosition++];
        m_bitCount += 8;
    }
    const unsigned __int128 mask = (unsigned __int128)(~uint64_t(0)) >> (64 - n);
    // The oldest bits are the highest of the m_bitCount valid ones. Taking 11 bits from FF FB
    // shifts right by 16 - 11 = 5 and gives 0x7FF, leaving 5 bits.
    const uint64_t value = uint64_t(m_bitBuffer >> (m_bitCount - n) & mask);
    if (!peek) {
        m_bitCount -= n;
        // Clears the bits just taken, so that nothing stands above the m_bitCount valid ones.
        m_bitBuffer &= m_bitCount ? ((unsigned __int128)1 << m_bitCount) - 1 : 0;
    }
    return value;
}

uint64_t CMp3Stream::Seek(int64_t position) {
    if (position < 0)
        position = 0;
    m_readPosition = uint64_t(position) > m_size ? m_size : uint64_t(position);
    m_bitBuffer = 0;
    m_bitCount = 0;
    return m_readPosition;
}

uint64_t CMp3Stream::ReadBytes(uint8_t* destination, uint64_t count) {
    // Seeking to the current position drops a partly used byte: with 5 bits left, 5 / 8 is 0 and
    // copying starts at the next whole byte.
    const uint64_t at = Seek(int64_t(Position()));
    const uint64_t available = m_limit > at ? m_limit - at : 0;
    const uint64_t n = count < available ? count : available;
    for (uint64_t i = 0; i < n; ++i)
        destination[i] = m_data[at + i];
    Seek(int64_t(at + n));
    return n;
}

bool CMp3Stream::ReadFrameHeader(Mp3FrameHeader& header, int64_t maxBytes) {
    header = {};
    // A header needs four bytes, so a maxBytes of 4 allows a single try at the current position.
    while (maxBytes > 3) {
        if (ReadBits(11, true) != 0x7FF) {
            ReadBits(8);
            --maxBytes;
            continue;
        }
        const uint32_t word = uint32_t(ReadBits(32));
        // The first sync decides: if its word is invalid the scan does not go on. A header cut off
        // by the end of the data reads as 0 and fails here too.
        return header.Decode(word);
    }
    return false;
}

bool CMp3Stream::ParseHeaderWord(Mp3FrameHeader& header, uint32_t word) {
    if (!IsMp3HeaderWord(word))
        return false;
    // The word must be the last 32 bits read, from a byte boundary, or stepping back four bytes
    // misses its start.
    Seek(int64_t(Position()) - 4);
    return ReadFrameHeader(header, 4);
}

int64_t CMp3Stream::ReadId3v2Size(uint32_t word) {
    const uint64_t behind = Position();
    // Six bytes must follow: revision, flags and four size bytes.
    if (Remaining() < 6 || (word & 0xFF) == 0xFF)
        return -1;
    if (ReadBits(8) == 0xFF) { // revision
        Seek(int64_t(behind));
        return -1;
    }
    const uint64_t flags = ReadBits(8);
    int64_t size = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t b = ReadBits(8);
        if (b & 0x80) {
            Seek(int64_t(behind));
            return -1;
        }
        // Each size byte carries 7 bits: 00 00 02 01 gives 2 * 128 + 1 = 257.
        size = size << 7 | int64_t(b);
    }
    return (flags & 0x10) ? size + 10 : size;
}

bool CMp3Stream::SkipInfoFrame(uint64_t frameStart) {
    Seek(int64_t(frameStart));
    ReadFrameHeader(m_header, 512);
    // The place of a Xing or Info tag moves with version and channels, while the VBRI tag below is
    // looked for at a fixed 36 bytes.
    Seek(int64_t(frameStart + 4 + m_header.SideInfoSize()));
    const uint32_t tag = uint32_t(ReadBits(32));
    if (tag == kXing || tag == kInfo) {
        m_infoFrameSeen = true;
        if (ReadBits(32) & 1) // flags; bit 0: a frame count follows
            ReadBits(32);
    }
    Seek(int64_t(frameStart + 36));
    if (ReadBits(32) == kVbri) {
        m_infoFrameSeen = true;
        if (ReadBits(16) == 1) {
            ReadBits(64);
            ReadBits(32);
        }
    }
    // The flag doubles as this call's result, so it must be false on entry; FindFirstFrame checks
    // that before calling.
    if (m_infoFrameSeen) {
        Seek(int64_t(frameStart + m_header.m_frameSize));
        return true;
    }
    Seek(int64_t(frameStart + 4));
    return false;
}

bool CMp3Stream::FindFirstFrame() {
    Mp3FrameHeader scratch;
    // The first frame begins within 64 KiB of the start, or of the end of a leading ID3v2 tag (which
    // may well be larger, holding cover pictures).
    uint64_t windowStart = 0;
    // Each pass takes one candidate from the current position; a continue starts over from
    // wherever the stream was left.
    for (;;) {
        if (Remaining() < 5)
            return false;
        const uint64_t p = Position();
        const uint32_t w = uint32_t(ReadBits(32));
        if (p + 4 > windowStart + kFirstFrameWindow)
            return false;

        uint64_t candidateAt = p;
        uint32_t candidate = w;
        // Unlike IsMp3HeaderWord this lets a bit-rate index of 0 through; such a word is turned
        // away further down and the search moves on by one byte.
        const bool looksLikeHeader =
            (w & 0xFFE00000) == 0xFFE00000 && (w & 0x60000) != 0 && (w & 0xC00) != 0xC00 && (w & 0xF000) != 0xF000;
        if (!looksLikeHeader) {
            if ((w >> 8) == kId3) {
                const int64_t size = ReadId3v2Size(w);
                if (size >= 1) {
                    // The size leaves out the tag's own 10 header bytes: a tag at 0 with size 257
                    // ends at 267, and the 64 KiB window starts anew there.
                    Seek(int64_t(p + 10) + size);
                    windowStart = Position();
                }
                continue;
            }
            // Byte by byte from the next byte on (a frame may start right behind a few stray bytes).
            Seek(int64_t(p + 1));
            bool found = false;
            for (int step = 0; step < 65536; ++step) {
                if (Remaining() < 5)
                    return false;
                const uint64_t q = Position();
                const uint32_t wq = uint32_t(ReadBits(32));
                if (IsMp3HeaderWord(wq) && ParseHeaderWord(scratch, wq)) {
                    candidateAt = q;
                    candidate = wq;
                    found = true;
                    break;
                }
                Seek(int64_t(q + 1));
            }
            if (!found)
                return false;
        }

        // The stream stands behind the candidate's header.
        if (!m_infoFrameSeen && IsMp3HeaderWord(candidate) && scratch.Decode(candidate) && scratch.m_layer == 3 &&
            SkipInfoFrame(candidateAt)) {
            // The frame behind the information frame must still prove itself as a candidate in the
            // next pass.
            m_firstFramePosition = Position();
            continue;
        }
        if (IsMp3HeaderWord(candidate) && scratch.Decode(candidate)) {
            // A candidate counts when the frame it announces is followed by a frame of the same stream,
            // or ends exactly at the end of the data (a sound of a single frame).
            const uint64_t next = candidateAt + scratch.m_frameSize;
            if (next > m_limit)
                return false;
            if (next < m_limit) {
                Seek(int64_t(next));
                if (Remaining() < 5)
                    return false;
                const uint32_t wn = uint32_t(ReadBits(32));
                // The mask compares sync, version, layer and sample rate. Bit rate, padding and
                // channel mode may differ, so streams of variable bit rate pass.
                if (!IsMp3HeaderWord(wn) || ((wn ^ candidate) & 0xFFFE0C00) != 0) {
                    Seek(int64_t(next + 1));
                    continue;
                }
            }
        } else {
            Seek(int64_t(candidateAt + 1)); // free format is never accepted
            continue;
        }
        // The audio starts at the candidate itself.
        Seek(int64_t(candidateAt));
        if (!ReadFrameHeader(m_header, 4)) {
            Seek(int64_t(candidateAt + 4));
            continue;
        }
        m_firstFramePosition = candidateAt;
        m_found = true;
        // Open takes Position() as the first frame, so the header just read has to be given back.
        Seek(int64_t(candidateAt));
        return true;
    }
}
