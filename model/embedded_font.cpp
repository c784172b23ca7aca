/*
 * Keeps the bytes of a font tag in a shared, unchangeable buffer and moves them through the
 * archive, checking what it loads.
 */
#include "model/embedded_font.h"

namespace {

// The two font tags that carry a layout: DefineFont2 and DefineFont3.
constexpr uint16_t kDefineFont2 = 48;
constexpr uint16_t kDefineFont3 = 75;

} // namespace

const std::vector<uint8_t>& CEmbeddedFont::Body() const {
    // Gives the returned reference something to refer to while no body has been set.
    static const std::vector<uint8_t> kNone;
    return m_body ? *m_body : kNone;
}

void CEmbeddedFont::SetBody(uint16_t tagCode, std::vector<uint8_t> body) {
    m_tagCode = tagCode;
    m_body = std::make_shared<const std::vector<uint8_t>>(std::move(body));
}

void CEmbeddedFont::Serialize(CArchive& ar, int) {
    ar.Field(m_name);
    int32_t style = m_style, code = m_tagCode;
    ar.Field(style);
    ar.Field(code);
    if (ar.IsStoring()) {
        const std::vector<uint8_t>& body = Body();
        ar.WriteUInt32(uint32_t(body.size()));
        if (!body.empty())
            ar.WriteBytes(body.data(), body.size());
        return;
    }
    // Until the last check has passed only m_name has changed; style, tag code and body wait in
    // locals.
    if (code != kDefineFont2 && code != kDefineFont3)
        throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, "a kept font of an unknown tag");
    const uint32_t n = ar.ReadUInt32();
    // Tested before the buffer is made, so that a damaged count cannot ask for gigabytes.
    if (n > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "a kept font longer than the file");
    std::vector<uint8_t> body(n);
    if (n)
        ar.ReadBytes(body.data(), n);
    m_style = uint8_t(style & 3);
    SetBody(uint16_t(code), std::move(body));
}
