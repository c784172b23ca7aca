#include "swf/action_block_walker.h"

#include "decompiler/scriptlens.h"
#include "swf/bit_stream.h"
#include "swf/inflate.h"
#include "swf/record_codecs.h"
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
// A compressed file never inflates beyond this, whatever its header claims.
constexpr size_t kMaxFileSize = size_t{512} << 20;

uint16_t U16At(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}

std::string Number(uint32_t n) {
    return std::to_string(n);
}

} // namespace

bool CActionBlockWalker::Open(const std::vector<uint8_t>& file) {
    m_data.clear();
    m_blocks.clear();
    m_skipped.clear();
    m_error.clear();
    m_version = 0;
    m_firstTag = 0;
    if (file.size() < 8 || file[1] != 'W' || file[2] != 'S' || (file[0] != 'F' && file[0] != 'C')) {
        m_error = file.size() >= 3 && file[0] == 'Z' && file[1] == 'W' && file[2] == 'S'
                      ? "LZMA-compressed SWF files are not read"
                      : "not a SWF file";
        return false;
    }
    m_version = file[3];
    const uint32_t declared = static_cast<uint32_t>(file[4]) | (static_cast<uint32_t>(file[5]) << 8) |
                              (static_cast<uint32_t>(file[6]) << 16) | (static_cast<uint32_t>(file[7]) << 24);
    if (file[0] == 'F') {
        m_data = file;
    } else {
        m_data.assign(file.begin(), file.begin() + 8);
        const size_t wanted = declared > 8 ? std::min<size_t>(declared - 8, kMaxFileSize) : 0;
        m_data.resize(8 + wanted);
        size_t produced = 0;
        const int result =
            InflateInto(BufferInput(file.data() + 8, file.size() - 8), m_data.data() + 8, wanted, produced);
        m_data.resize(8 + produced);
        // A stream cut short keeps what it gave: the walk then stops at the first tag that is not whole.
        if (result != kInflateDone && result != kInflateLimit && result != kInflateTruncated) {
            m_error = "the compressed movie cannot be inflated";
            return false;
        }
    }
    // The frame size RECT: 5 bits of field width, four fields, then byte alignment.
    if (m_data.size() < 9) {
        m_error = "the movie header is cut short";
        return false;
    }
    const size_t rectBits = 5 + 4 * size_t{static_cast<uint8_t>(m_data[8] >> 3)};
    const size_t tags = 8 + (rectBits + 7) / 8 + 4;
    if (tags > m_data.size()) {
        m_error = "the movie header is cut short";
        return false;
    }
    m_firstTag = tags;
    WalkTags(tags, m_data.size(), "main timeline", 0);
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

void CActionBlockWalker::WalkTags(size_t start, size_t end, const std::string& timeline, int nesting) {
    uint32_t frame = 1;
    size_t at = start;
    while (at < end) {
        TagRecord record;
        if (!ReadTagRecord(m_data.data() + start, end - start, at - start, record))
            return;
        const size_t body = static_cast<size_t>(record.Body() - m_data.data());
        const size_t next = body + record.length;
        switch (record.code) {
        case TagEnd::kCode:
            return;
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
            BitStream s(m_data.data() + body, record.length);
            const uint16_t id = static_cast<uint16_t>(s.ReadUI16());
            while (!s.Failed() && s.ReadUI8() != 0) {
                s.SkipBytes(4);
                MatrixRecord matrix;
                ReadMatrix(matrix, s);
                s.AlignRead();
            }
            if (s.Failed()) {
                m_skipped.push_back("DefineButton " + Number(id));
                break;
            }
            const size_t actions = static_cast<size_t>(s.ReadPosition() ? s.ReadPosition() - m_data.data() : next);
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
                     static_cast<size_t>(actions.data - m_data.data()), actions.length);
            break;
        }
        default:
            break;
        }
        at = next;
    }
}

} // namespace scriptlens
