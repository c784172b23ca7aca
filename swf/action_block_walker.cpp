/*
 * Locates the ActionScript byte ranges of a SWF movie without decoding them. Open unpacks the file
 * into m_data, steps over the variable-length header and hands the tag list to WalkTags, which
 * calls itself for the tags inside a sprite. Blocks are stored as offsets into m_data, so they
 * hold until the next Open replaces that buffer. Buttons and placements whose actions cannot be
 * reached are named in m_skipped, and the walk goes on behind them.
 */
#include "swf/action_block_walker.h"

#include "decompiler/scriptlens.h"
#include "swf/bit_stream.h"
#include "swf/record_codecs.h"
#include "swf/swf_file_bytes.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/button_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/sprite_tags.h"
#include "swf/tags/tag_catalogue.h"

#include <algorithm>
#include <memory>

namespace scriptlens {

namespace {

// Sprites inside sprites are invalid, but a hostile file may nest them: the walk stops there.
constexpr int kMaxNesting = 8;
// Little-endian: the bytes 34 12 give 0x1234. There is no bounds check, so callers test the record
// length first.
uint16_t U16At(const StreamBuffer& d, size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}

std::string Number(uint32_t n) {
    return std::to_string(n);
}

} // namespace

// Clears the results of an earlier call first, so a walker can be reused and a failed Open leaves
// no old blocks. True means that the header was read; a walk that stops early is not reported.
bool CActionBlockWalker::Open(const std::vector<uint8_t>& file) {
    m_data.reset();
    m_length = 0;
    m_blocks.clear();
    m_skipped.clear();
    m_error.clear();
    m_version = 0;
    m_firstTag = 0;
    SwfFileBytes read;
    if (ReadSwfFileBytes(BufferSource(file.data(), file.size()), read) != kSwfFileRead) {
        m_error = read.problem;
        return false;
    }
    m_data = std::move(read.bytes);
    m_length = read.length;
    m_version = m_data[3];
    // The frame size RECT: 5 bits of field width, four fields, then byte alignment.
    if (m_length < 9) {
        m_error = "the movie header is cut short";
        return false;
    }
    const size_t rectBits = 5 + 4 * size_t{static_cast<uint8_t>(m_data[8] >> 3)};
    // The last 4 bytes are FrameRate and FrameCount. With a field width of 15 the RECT takes 5 +
    // 60 = 65 bits, rounded up to 9 bytes, and the first tag starts at 8 + 9 + 4 = 21.
    const size_t tags = 8 + (rectBits + 7) / 8 + 4;
    if (tags > m_length) {
        m_error = "the movie header is cut short";
        return false;
    }
    m_firstTag = tags;
    WalkTags(tags, m_length, "main timeline", 0);
    return true;
}

void CActionBlockWalker::AddBlock(uint32_t kind, const std::string& timeline, uint32_t frame, std::string owner,
                                  size_t offset, size_t length) {
    ActionBlock block;
    block.kind = kind;
    block.timeline = timeline;
    block.frame = frame;
    block.owner = std::move(owner);
    block.offset = static_cast<uint32_t>(offset);
    block.length = static_cast<uint32_t>(length);
    m_blocks.push_back(std::move(block));
}

// start and end are absolute offsets into m_data. The frame counter is local, so a sprite counts
// its own frames from 1 and leaves the parent's count alone.
void CActionBlockWalker::WalkTags(size_t start, size_t end, const std::string& timeline, int nesting) {
    uint32_t frame = 1;
    size_t at = start;
    while (at < end) {
        TagRecord record;
        // The range passed is that of this timeline, not of the file, so a sprite's tags are
        // measured against the sprite's body.
        if (!ReadTagRecord(m_data.get() + start, end - start, at - start, record))
            return;
        const size_t body = static_cast<size_t>(record.Body() - m_data.get());
        const size_t next = body + record.length;
        switch (record.code) {
        case TagEnd::kCode:
            return;
        // ShowFrame closes a frame: actions before the first one belong to frame 1, those after it
        // to frame 2.
        case TagShowFrame::kCode:
            ++frame;
            break;
        case TagDoAction::kCode:
            AddBlock(kActionBlockFrame, timeline, frame, "DoAction", body, record.length);
            break;
        case TagDoInitAction::kCode:
            if (record.length >= 2)
                AddBlock(kActionBlockFrame, timeline, frame, "DoInitAction sprite " + Number(U16At(m_data, body)),
                         body + 2, record.length - 2);
            break;
        case TagDefineSprite::kCode:
            if (record.length >= 4 && nesting < kMaxNesting)
                WalkTags(body + 4, next, "sprite " + Number(U16At(m_data, body)), nesting + 1);
            break;
        // DefineButton2: ButtonId UI16, flags UI8, ActionOffset UI16 (from that field to the first
        // condition, 0 for none), records ..., then the BUTTONCONDACTIONs to the end of the body.
        case TagDefineButton2::kCode:
            // The offset counts from its own field at body + 3. With offset 12 in a body of 40
            // bytes, the conditions start at body + 15 and are 25 bytes long.
            if (record.length >= 5) {
                const uint16_t id = U16At(m_data, body);
                const uint16_t offset = U16At(m_data, body + 3);
                if (offset != 0 && offset <= record.length - 3)
                    AddBlock(kActionBlockButtonConditions, timeline, frame, "DefineButton2 " + Number(id),
                             body + 3 + offset, record.length - 3 - offset);
            }
            break;
        // DefineButton: ButtonId UI16, BUTTONRECORDs up to a zero flags byte, then the action records.
        // BUTTONRECORD: flags UI8, CharacterId UI16, PlaceDepth UI16, PlaceMatrix MATRIX.
        case TagDefineButton::kCode: {
            BitStream s(m_data.get() + body, record.length);
            const uint16_t id = static_cast<uint16_t>(s.ReadUI16());
            // A read past the end yields 0, so a body without the closing zero byte also ends this
            // loop; Failed() below tells the two apart.
            while (!s.Failed() && s.ReadUI8() != 0) {
                s.SkipBytes(4);
                MatrixRecord matrix;
                ReadMatrix(matrix, s);
                // The matrix is bit-packed, while the next record's flags start on a byte
                // boundary.
                s.AlignRead();
            }
            if (s.Failed()) {
                m_skipped.push_back("DefineButton " + Number(id));
                break;
            }
            const size_t actions = static_cast<size_t>(s.ReadPosition() ? s.ReadPosition() - m_data.get() : next);
            AddBlock(kActionBlockButtonRelease, timeline, frame, "DefineButton " + Number(id), actions, next - actions);
            break;
        }
        case TagPlaceObject2::kCode:
        case TagPlaceObject3::kCode: {
            std::unique_ptr<TagBase> tag = MakeTag(record);
            auto* place = dynamic_cast<CPlaceObjectTagBase*>(tag.get());
            if (!place)
                break;
            const int read = place->Read(static_cast<int>(m_version));
            // When Read fails, the top bit of the first flags byte still says whether the tag
            // carries clip actions, so a placement without them is not listed as skipped.
            const bool hasActions = read ? place->HasClipActions() : (m_data[body] & 0x80) != 0;
            if (!hasActions)
                break;
            std::string owner = std::string(place->GetName()) + " depth " + Number(place->m_depth);
            if (!read || !place->GetClipActions().data) {
                m_skipped.push_back(owner);
                break;
            }
            if (place->m_hasCharacter)
                owner += " character " + Number(place->m_characterId);
            const auto actions = place->GetClipActions();
            AddBlock(kActionBlockClipActions, timeline, frame, std::move(owner),
                     static_cast<size_t>(actions.data - m_data.get()), actions.length);
            break;
        }
        default:
            break;
        }
        // Moves by the record's length however much of the body was decoded, so a misread body
        // cannot shift the tags after it.
        at = next;
    }
}

} // namespace scriptlens
