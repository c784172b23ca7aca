#include "swf/tags/action_tags.h"

#include "decompiler/scriptlens.h"
#include "swf/action_text.h"

#include <cstring>

int TagDoAction::Build(const uint8_t* actions, uint32_t length) {
    WriteRecord(kCode, actions, actions ? length : 0);
    return 1;
}

int TagDoAction::GetScript(std::string& text, int version) {
    text.clear();
    if (m_length == 0)
        return 1;
    m_actions = GetBody();
    m_actionLength = m_length;
    text = DecompileActions(m_actions, m_actionLength, kActionBlockFrame, version);
    return 1;
}

int TagDoInitAction::Build(const uint8_t* actions, uint32_t length) {
    if (!actions)
        length = 0;
    BeginTag(kCode, length + 2);
    uint8_t* body = MutableBody();
    body[0] = uint8_t(m_spriteId);
    body[1] = uint8_t(m_spriteId >> 8);
    if (length)
        std::memcpy(body + 2, actions, length);
    return 1;
}

int TagDoInitAction::GetScript(std::string& text, int version) {
    text.clear();
    if (m_length < 2)
        return 0;
    const uint8_t* body = GetBody();
    // The id is stored low byte first: the bytes 05 01 (hex) give 261.
    m_spriteId = uint16_t(body[0] | body[1] << 8);
    if (m_length == 2)
        return 1;
    m_actions = body + 2;
    m_actionLength = m_length - 2;
    text = DecompileActions(m_actions, m_actionLength, kActionBlockFrame, version);
    return 1;
}

int TagDoABC::GetScript(std::string& text) {
    if (m_length == 0) {
        text.clear();
        return 1;
    }
    m_actions = GetBody();
    m_actionLength = m_length;
    return 1;
}
