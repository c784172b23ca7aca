#pragma once

#include "swf/tags/tag_base.h"

#include <cstddef>
#include <memory>
#include <span>

// Every tag code the library has a class for, with the name its class reports and whether the library
// writes it. Codes outside the table are kept as plain TagBase objects ("Unknown").
struct TagInfo {
    uint32_t code;
    const char* name;
    bool written;
};

std::span<const TagInfo> TagCatalogue();
// Null for a code outside the table.
const TagInfo* FindTagInfo(uint32_t code);

// Reads the record header at `offset` of the bytes:
//   UI16 TagCodeAndLength: code in the upper 10 bits, length in the lower 6;
//   when the length is 0x3F, UI32 Length follows (accepted for any length).
// False when the header or the body it announces runs past the end of the bytes.
bool ReadTagRecord(const uint8_t* data, size_t size, size_t offset, TagRecord& record);

// The object of the class that belongs to the record's code, made over the record; a plain TagBase
// for codes without a class.
std::unique_ptr<TagBase> MakeTag(const TagRecord& record);
