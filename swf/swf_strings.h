#pragma once

#include "swf/bit_stream.h"

#include <cstdint>
#include <string>
#include <string_view>

// Strings inside SWF bodies. Our strings are UTF-8; SWF 6 and later files carry UTF-8 too, earlier
// files a legacy code page (a setting, Windows-1252 unless the editor says otherwise).

void SetLegacyCodePage(std::string iconvName);
std::string LegacyCodePage();

// Bytes of a SWF string (without terminator) to our UTF-8.
std::string DecodeSwfString(std::string_view bytes, int version);
// Our text to the bytes a SWF of that version holds, without terminator. A zero byte would end the
// string early in the file and shift every field behind it, so the text is cut there.
std::string EncodeSwfString(std::string_view text, int version);

// The UTF-8 form of a text with its terminating zero: its byte count, and writing it (returns the
// position just after the zero).
uint32_t Utf8Length(std::string_view text);
uint8_t* WriteUtf8String(std::string_view text, uint8_t* destination);

// A zero-terminated string at the stream's byte position (aligns first). False, with the stream
// failed, when no terminator lies before the end of the stream.
bool ReadSwfString(BitStream& stream, int version, std::string& out);
// Writes the encoded text and its terminator at the next byte boundary.
void WriteSwfString(BitStream& stream, std::string_view text, int version);
