/*
 * Encodes and decodes the bodies of the small timeline tags and of the export list. Where the body
 * size is known up front, Build hands the exact length to BeginTag and then fills MutableBody; the
 * export list depends on the encoded length of its names, so it goes through a scratch stream and
 * WriteRecord instead. The ReadBody methods assign their members before they test the stream, so
 * after a result of 0 the members may hold values from a short body.
 */
#include "swf/tags/control_tags.h"

#include "swf/swf_strings.h"
#include "swf/tags/global_temp_buffer.h"

#include <algorithm>

int TagEnd::Build() {
    BeginTag(kCode, 0);
    return 1;
}

int TagShowFrame::Build() {
    BeginTag(kCode, 0);
    return 1;
}

int TagFrameLabel::Build(const std::string& label, int version) {
    const std::string bytes = EncodeSwfString(label, version);
    BeginTag(kCode, uint32_t(bytes.size() + 1));
    std::copy(bytes.begin(), bytes.end(), MutableBody());
    return 1;
}

int TagFrameLabel::GetLabel(std::string& label, int version) const {
    BitStream s = BodyStream();
    return ReadSwfString(s, version, label) ? 1 : 0;
}

int TagBackGroundColor::ReadBody() {
    BitStream s = BodyStream();
    m_red = uint8_t(s.ReadUI8());
    m_green = uint8_t(s.ReadUI8());
    m_blue = uint8_t(s.ReadUI8());
    return s.Failed() ? 0 : 1;
}

int TagBackGroundColor::Build(uint32_t color) {
    // 0x00332211 gives red 0x11, green 0x22 and blue 0x33; the top byte is dropped.
    m_red = uint8_t(color);
    m_green = uint8_t(color >> 8);
    m_blue = uint8_t(color >> 16);
    BeginTag(kCode, 3);
    uint8_t* body = MutableBody();
    body[0] = m_red;
    body[1] = m_green;
    body[2] = m_blue;
    return 1;
}

int TagRemoveObject::ReadBody() {
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    m_depth = uint16_t(s.ReadUI16());
    return s.Failed() ? 0 : 1;
}

int TagRemoveObject2::ReadBody() {
    BitStream s = BodyStream();
    m_depth = uint16_t(s.ReadUI16());
    return s.Failed() ? 0 : 1;
}

int TagRemoveObject2::Build(uint16_t depth) {
    m_depth = depth;
    BeginTag(kCode, 2);
    MutableBody()[0] = uint8_t(depth);
    MutableBody()[1] = uint8_t(depth >> 8);
    return 1;
}

void TagExportAssets::Add(uint16_t characterId, std::string name) {
    m_entries.push_back({characterId, std::move(name)});
}

int TagExportAssets::Build(int version) {
    // Two bytes for the count, then per entry two for the id, one for the terminator and three per
    // byte of name as headroom for its encoding: a 4-byte name adds 15.
    size_t estimate = 2;
    for (const Entry& e : m_entries)
        estimate += 3 + e.name.size() * 3;
    // The count is a UI16: entries beyond it could not be read back, so they are not written.
    const size_t count = std::min<size_t>(m_entries.size(), 0xFFFF);
    auto body = WriteToScratch(estimate, [&](BitStream& s) {
        s.WriteUI16(uint32_t(count));
        for (size_t i = 0; i < count; ++i) {
            s.WriteUI16(m_entries[i].characterId);
            WriteSwfString(s, m_entries[i].name, version);
        }
    });
    if (!body)
        return 0;
    WriteRecord(kCode, body->data(), uint32_t(body->size()));
    return 1;
}

int TagExportAssets::Read(int version) {
    // Replaces whatever Add has collected. The stream is tested on each round, so a large count
    // over a short body ends at the failure, and the entries decoded up to then stay.
    m_entries.clear();
    BitStream s = BodyStream();
    const uint32_t count = s.ReadUI16();
    for (uint32_t i = 0; i < count && !s.Failed(); ++i) {
        Entry e{uint16_t(s.ReadUI16()), {}};
        if (!ReadSwfString(s, version, e.name))
            break;
        m_entries.push_back(std::move(e));
    }
    return s.Failed() ? 0 : 1;
}
