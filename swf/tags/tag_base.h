#pragma once

#include "swf/bit_stream.h"
#include "swf/model/record_arena.h"

#include <cstdint>

namespace SWFMovieData {
class CSymbol;
}

// A tag record as the reader finds it in a file: the record starts at `buffer` with a header of
// `headerSize` bytes (2 or 6), followed by `length` body bytes. The bytes belong to the reader.
struct TagRecord {
    uint32_t code = 0;
    uint32_t length = 0;
    const uint8_t* buffer = nullptr;
    uint32_t headerSize = 0;

    const uint8_t* Body() const { return buffer + headerSize; }
};

// Every SWF tag the library reads or writes is an object of a class derived from TagBase, one class
// per tag code. The object holds one record: header, then body.
//
// Writing: a builder makes the tag, lets it encode its body (BeginTag allocates the record and writes
// the header), then hands the record to a BufManager with ReleaseBuffer and drops the tag. A tag that is
// destroyed still holding a record it made frees it.
// Reading: the tag is made from the TagRecord the reader found and points into the reader's bytes; its
// readers never look outside [GetBody(), GetBody() + GetLength()) and refuse (return 0) a body whose
// fields run past that end.
class TagBase {
public:
    TagBase() = default;
    explicit TagBase(const TagRecord& record);
    virtual ~TagBase();
    TagBase(const TagBase&) = delete;
    TagBase& operator=(const TagBase&) = delete;
    // A tag read from a file lives in the movie's record arena.
    static void* operator new(size_t bytes) { return SWFMovieData::RecordArena::Allocate(bytes, SWFMovieData::RecordLane::kTags); }
    static void operator delete(void* tag) noexcept { SWFMovieData::RecordArena::Free(tag); }

    // Back to empty: code, length, buffer and header size zero (a record the tag made is freed).
    virtual void Reset();
    // The fixed name of the class; "Unknown" for codes the library has no class for.
    virtual const char* GetName() const { return "Unknown"; }
    virtual bool IsControlTag() const { return false; }
    virtual bool IsDefinitionTag() const { return false; }
    // Decodes the body of a small control tag into the tag's fields: 1 done, 0 refused or no such body.
    virtual int ReadBody() { return 0; }
    // Definition tags give the symbol their character id (1); other tags do nothing (0). Ownership of
    // a definition tag passes to its symbol through CSymbol::SetDefinition, by whoever holds the tag.
    virtual int AttachTo(SWFMovieData::CSymbol& symbol);

    // Record header: UI16 (code << 6) | length for bodies of 0 to 62 bytes (short form); UI16
    // (code << 6) | 0x3F then UI32 length (long form). Both allocate the record, zeroed after the header.
    void WriteLongHeader(uint32_t code, uint32_t length);
    void WriteShortHeader(uint32_t code, uint32_t length);
    // Short header below 63 bytes, else long; afterwards the caller writes `length` bytes at the body.
    virtual void BeginTag(uint32_t code, uint32_t length);

    uint32_t GetCode() const { return m_code; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetHeaderSize() const { return m_headerSize; }
    const uint8_t* GetBuffer() const { return m_buffer; }
    const uint8_t* GetBody() const { return m_buffer ? m_buffer + m_headerSize : nullptr; }
    uint32_t GetTotalSize() const { return m_headerSize + m_length; }
    TagRecord Record() const { return {m_code, m_length, m_buffer, m_headerSize}; }

    // The record this tag wrote, for whoever writes it out; the tag keeps pointing at it.
    StreamBuffer ReleaseBuffer() { return std::move(m_owned); }

protected:
    // The body of a record this tag made (null otherwise).
    uint8_t* MutableBody() { return m_owned ? m_owned.get() + m_headerSize : nullptr; }
    // A read-only stream over the body.
    BitStream BodyStream() const { return BitStream(GetBody(), m_length); }
    // Begins the record and copies the body into it.
    void WriteRecord(uint32_t code, const uint8_t* body, uint32_t length);

    uint32_t m_code = 0;
    uint32_t m_length = 0;
    const uint8_t* m_buffer = nullptr;
    uint32_t m_headerSize = 0;

private:
    void AllocateRecord(uint32_t code, uint32_t length, uint32_t headerSize);

    StreamBuffer m_owned;
};

// Tags that define a character: they carry its id and give it to their symbol.
class CDefinitionTag : public TagBase {
public:
    void Reset() override;
    bool IsDefinitionTag() const override { return true; }
    int AttachTo(SWFMovieData::CSymbol& symbol) override;

    CDefinitionTag() = default;
    explicit CDefinitionTag(const TagRecord& record) : TagBase(record) {}

    uint16_t GetCharacterId() const { return m_characterId; }
    void SetCharacterId(uint16_t id) { m_characterId = id; }

protected:
    uint16_t m_characterId = 0;
};
