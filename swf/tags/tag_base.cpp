/*
 * Holds the record behind a tag, which is either borrowed from a reader through a TagRecord or
 * allocated here and owned by the tag. Writing goes from WriteRecord through BeginTag, which picks
 * the header form and allocates, to copying the body behind the header.
 */
#include "swf/tags/tag_base.h"

#include "swf/model/symbol.h"

#include <cstring>

TagBase::TagBase(const TagRecord& record)
    : m_code(record.code), m_length(record.length), m_buffer(record.buffer), m_headerSize(record.headerSize) {}

TagBase::~TagBase() = default;

void TagBase::Reset() {
    m_code = 0;
    m_length = 0;
    m_buffer = nullptr;
    m_headerSize = 0;
    m_owned.reset();
}

int TagBase::AttachTo(SWFMovieData::CSymbol&) {
    return 0;
}

void TagBase::AllocateRecord(uint32_t code, uint32_t length, uint32_t headerSize) {
    m_owned = AllocStreamBuffer(size_t(length) + headerSize);
    // The header has 10 bits for the code, so higher bits are dropped.
    m_code = code & 0x3FF;
    m_length = length;
    m_headerSize = headerSize;
    m_buffer = m_owned.get();
}

void TagBase::WriteLongHeader(uint32_t code, uint32_t length) {
    AllocateRecord(code, length, 6);
    uint8_t* p = m_owned.get();
    const uint32_t word = (m_code << 6) | 0x3F;
    p[0] = uint8_t(word);
    p[1] = uint8_t(word >> 8);
    p[2] = uint8_t(length);
    p[3] = uint8_t(length >> 8);
    p[4] = uint8_t(length >> 16);
    p[5] = uint8_t(length >> 24);
}

void TagBase::WriteShortHeader(uint32_t code, uint32_t length) {
    // Only for lengths below 63; a length field of 0x3F would announce the long form.
    AllocateRecord(code, length & 0x3F, 2);
    uint8_t* p = m_owned.get();
    // Code 33 with 20 body bytes gives 33 * 64 + 20 = 0x0854, stored as 54 08.
    const uint32_t word = (m_code << 6) | (length & 0x3F);
    p[0] = uint8_t(word);
    p[1] = uint8_t(word >> 8);
}

void TagBase::BeginTag(uint32_t code, uint32_t length) {
    if (length < 63)
        WriteShortHeader(code, length);
    else
        WriteLongHeader(code, length);
}

void TagBase::WriteRecord(uint32_t code, const uint8_t* body, uint32_t length) {
    BeginTag(code, length);
    if (length)
        std::memcpy(MutableBody(), body, length);
}

void CDefinitionTag::Reset() {
    TagBase::Reset();
    m_characterId = 0;
}

int CDefinitionTag::AttachTo(SWFMovieData::CSymbol& symbol) {
    symbol.m_id = m_characterId;
    return 1;
}
