/*
 * Wraps a clip's collected frame bytes in a DefineSprite record, and reads the id and frame count
 * back from one.
 */
#include "swf/tags/sprite_tags.h"

#include "swf/tags/buf_manager.h"

int TagDefineSprite::Build(const BufManager& frames) {
    const uint64_t length = frames.TotalLength() + 2;
    if (length > 0xFFFFFFFFu - 6)
        return 0;
    BeginTag(kCode, uint32_t(length));
    uint8_t* body = MutableBody();
    body[0] = uint8_t(m_characterId);
    body[1] = uint8_t(m_characterId >> 8);
    frames.CopyTo(body + 2);
    // The frame count is the start of the copied bytes: 05 00 gives 5. A first buffer under 2
    // bytes gives 0.
    m_frameCount = frames.Count() && frames.LengthAt(0) >= 2 ? uint16_t(body[2] | body[3] << 8) : 0;
    return 1;
}

int TagDefineSprite::ReadHeader() {
    if (m_length < 4)
        return 0;
    const uint8_t* body = GetBody();
    m_characterId = uint16_t(body[0] | body[1] << 8);
    m_frameCount = uint16_t(body[2] | body[3] << 8);
    return 1;
}
