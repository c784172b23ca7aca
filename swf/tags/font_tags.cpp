/*
 * Moves fonts between a FontRecord and the bodies of the font tags, and assembles a DefineFont2
 * from outlines that a FontGlyphSource supplies. Parsing stores names, codes and metrics in the
 * record but keeps mere pointers to the offset table and the glyph shapes, which ParseGlyphs
 * decodes later; these hold only while the tag's body stays in place. Parsing a DefineFont yields
 * neither its glyph count nor its shapes: CFontInfTagBase::Parse must run after it and derives
 * both from the number of codes.
 */
#include "swf/tags/font_tags.h"

#include "platform/text.h"
#include "swf/font_glyph_source.h"
#include "swf/installed_font_glyphs.h"
#include "swf/record_codecs.h"
#include "swf/shape_records.h"
#include "swf/swf_strings.h"
#include "swf/tags/buf_manager.h"
#include "swf/tags/global_temp_buffer.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

using SWFMovieData::CShape;
using SWFMovieData::FontRecord;

namespace {

// The name field holds at most 255 bytes.
constexpr size_t kMaxFontName = 255;

// The glyph codes of a table as UTF-16: from SWF 6 on, wide codes as they are and narrow ones widened;
// before, each code's bytes (a wide code's high byte first when it is not 0) in the legacy code page.
std::vector<uint16_t> DecodeCodes(const uint8_t* p, uint32_t count, bool wide, int version) {
    std::vector<uint16_t> codes(count);
    if (version >= 6) {
        for (uint32_t i = 0; i < count; ++i)
            codes[i] = wide ? uint16_t(p[2 * i] | p[2 * i + 1] << 8) : p[i];
        return codes;
    }
    const std::string codePage = LegacyCodePage();
    // Keeps the first UTF-16 unit of the decoded text; bytes that decode to nothing become U+FFFD.
    const auto decode = [&](std::string_view bytes) -> uint16_t {
        const std::u16string text = quarnel::Utf8ToUtf16(quarnel::CodePageToUtf8(bytes, codePage));
        return text.empty() ? 0xFFFD : uint16_t(text[0]);
    };
    if (!wide) {
        // A narrow code has 256 possible values, so each is converted once here instead of once
        // per glyph.
        uint16_t table[256];
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            table[b] = decode(std::string_view(&c, 1));
        }
        for (uint32_t i = 0; i < count; ++i)
            codes[i] = table[p[i]];
        return codes;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // A wide code is stored low byte first, but the code page expects the lead byte first, so
        // the two are swapped: 0x82A0 lies in the table as A0 82 and is decoded from 82 A0.
        const char high = char(p[2 * i + 1]), low = char(p[2 * i]);
        const char pair[2] = {high, low};
        codes[i] = high ? decode(std::string_view(pair, 2)) : decode(std::string_view(&low, 1));
    }
    return codes;
}

uint32_t ReadOffset(BitStream& s, bool wide) {
    return wide ? s.ReadUI32() : s.ReadUI16();
}

// Appends v low byte first: 0x1234 becomes 34 12 when narrow. A narrow field drops the upper 16
// bits, so the caller must have settled the width before.
void PutOffset(std::vector<uint8_t>& out, uint32_t v, bool wide) {
    for (int i = 0; i < (wide ? 4 : 2); ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutUI16(std::vector<uint8_t>& out, uint32_t v) {
    PutOffset(out, v, false);
}

} // namespace

// Writes one length byte and then the name without a terminator, and returns the position after
// it. The destination needs room for 256 bytes, as the name is cut to what the length byte can
// express.
uint8_t* WriteLengthPrefixedUtf8(const std::string& name, uint8_t* destination) {
    const std::string bytes(quarnel::CutUtf8(EncodeSwfString(name, 6), kMaxFontName));
    *destination++ = uint8_t(bytes.size());
    std::memcpy(destination, bytes.data(), bytes.size());
    return destination + bytes.size();
}

bool ReadFontName(BitStream& s, int version, std::string& name) {
    s.AlignRead();
    const uint32_t length = s.ReadUI8();
    const uint8_t* p = s.ReadPosition();
    if (s.Failed() || !p || length > s.BytesLeft())
        return false;
    std::string_view bytes(reinterpret_cast<const char*>(p), length);
    // The text stops at the first zero, but the whole length is skipped below: a length of 6 over
    // "Arial" and a zero gives the five letters and moves on by 6 bytes.
    bytes = bytes.substr(0, bytes.find('\0'));
    name = DecodeSwfString(bytes, version);
    s.SkipBytes(length);
    return true;
}

// --- DefineFont2, DefineFont3

int CFontTagBase::Parse(FontRecord& record, int version) {
    // The steps below hang on ok, which drops to false at the first part that does not fit the
    // body. What was stored in the record by then stays, and the tag is attached to it in either
    // case.
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    m_flags = uint8_t(s.ReadUI8());
    m_languageCode = uint8_t(s.ReadUI8());
    // The name of a DefineFont3 is decoded as for SWF 6 at least, even in a file that gives a
    // lower version.
    const int nameVersion = IsDefineFont3() ? std::max(version, 6) : version;
    bool ok = !s.Failed() && ReadFontName(s, nameVersion, m_fontName);
    if (ok) {
        record.m_fontName = m_fontName;
        record.m_style = m_flags & 3;
    }
    m_glyphCount = uint16_t(s.ReadUI16());
    const uint32_t n = m_glyphCount;
    const bool wideOffsets = m_flags & kWideOffsets;
    const size_t tableSize = size_t(n) * (wideOffsets ? 4 : 2);
    const size_t fieldSize = wideOffsets ? 4 : 2;
    ok = ok && !s.Failed();
    // A font without glyphs may end right after its count.
    const bool bare = ok && n == 0 && s.BytesLeft() == 0;
    if (ok && !bare) {
        m_offsetTable = s.ReadPosition();
        ok = tableSize + fieldSize <= s.BytesLeft();
    }
    if (ok && !bare) {
        s.SkipBytes(tableSize);
        const uint32_t codeTableOffset = ReadOffset(s, wideOffsets);
        // CodeTableOffset counts from the start of the offset table, so taking off the table and
        // this field leaves the glyph bytes: with 3 narrow glyphs, 3 * 2 + 2 = 8, and an offset of
        // 50 leaves 42. The first test must come first, or the unsigned subtraction could wrap.
        ok = codeTableOffset >= tableSize + fieldSize && codeTableOffset - (tableSize + fieldSize) <= s.BytesLeft();
        if (ok) {
            m_glyphShapes = s.ReadPosition();
            m_glyphShapesLength = uint32_t(codeTableOffset - (tableSize + fieldSize));
            s.SkipBytes(m_glyphShapesLength);
        }
    }
    const bool wideCodes = m_flags & kWideCodes;
    if (ok && n > 0) {
        m_codeTable = s.ReadPosition();
        ok = size_t(n) * (wideCodes ? 2 : 1) <= s.BytesLeft();
        if (ok) {
            const std::vector<uint16_t> codes = DecodeCodes(m_codeTable, n, wideCodes, version);
            record.SetGlyphCodes(codes.data(), n);
            s.SkipBytes(size_t(n) * (wideCodes ? 2 : 1));
        }
    }
    if (ok && (m_flags & kHasLayout)) {
        record.m_ascent = m_ascent = int16_t(s.ReadUI16());
        record.m_descent = m_descent = int16_t(s.ReadUI16());
        record.m_leading = m_leading = int16_t(s.ReadUI16());
        m_advanceTable = s.ReadPosition();
        ok = !s.Failed() && size_t(n) * 2 <= s.BytesLeft();
        if (ok) {
            record.m_advances.resize(n);
            for (uint32_t i = 0; i < n; ++i)
                record.m_advances[i] = int16_t(s.ReadUI16());
            // The glyph bounds are not kept. A rectangle has no fixed size, so each must be
            // decoded to reach what follows.
            RectRecord bounds;
            for (uint32_t i = 0; i < n && !s.Failed(); ++i)
                ReadRect(bounds, s);
            s.AlignRead();
            s.ReadUI16(); // KerningCount; the kerning records are not read
            ok = !s.Failed();
        }
    }
    AttachTo(record);
    return ok ? 1 : 0;
}

// Rebuilds a tag from a body kept without its character id. Two zero bytes take the id's place, so
// Parse reads id 0 and finds the other fields where it expects them.
int CFontTagBase::LoadKept(uint32_t code, const uint8_t* body, uint32_t length, FontRecord& record, int version) {
    std::vector<uint8_t> bytes(size_t(length) + 2, 0);
    if (length)
        std::memcpy(bytes.data() + 2, body, length);
    WriteRecord(code, bytes.data(), uint32_t(bytes.size()));
    return Parse(record, version);
}

// Copies the stored record and puts the new id over the first two bytes of the copy. Members
// decoded from the stored tag, such as its table pointers, are not carried over here.
void CFontTagBase::CopyRecordWithId(const CFontTagBase& stored, uint16_t id) {
    WriteRecord(stored.GetCode(), stored.GetBody(), stored.GetLength());
    m_characterId = id;
    if (GetLength() >= 2) {
        MutableBody()[0] = uint8_t(id);
        MutableBody()[1] = uint8_t(id >> 8);
    }
}

// Notes the id and where the offset table starts. Where that table ends cannot be told until the
// number of codes is known from the font info tag.
int TagDefineFont::Parse(FontRecord& record, int) {
    if (m_length < 2)
        return 0;
    m_characterId = uint16_t(GetBody()[0] | GetBody()[1] << 8);
    m_offsetTable = GetBody() + 2;
    AttachTo(record);
    return 1;
}

int CFontTagBase::ParseGlyphs(std::vector<std::unique_ptr<CShape>>& shapes) const {
    if (!m_offsetTable || !m_glyphShapes)
        return 0;
    const uint32_t n = m_glyphCount;
    const bool wide = !IsDefineFont() && (m_flags & kWideOffsets);
    const uint64_t tableSize = uint64_t(n) * (wide ? 4 : 2);
    // Offsets in the file count from the start of the table, those passed on from the first glyph
    // shape. With 2 narrow glyphs the base is 4 in a DefineFont and 6 in the later tags, which
    // have CodeTableOffset after the table; an offset equal to the base becomes 0.
    const uint64_t base = IsDefineFont() ? tableSize : tableSize + (wide ? 4 : 2);
    BitStream s(m_offsetTable, size_t(tableSize));
    std::vector<uint32_t> offsets;
    offsets.reserve(n + 1);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t offset = ReadOffset(s, wide);
        // An offset before the glyphs gives an empty shape.
        offsets.push_back(offset >= base ? uint32_t(std::min<uint64_t>(offset - base, UINT32_MAX)) : UINT32_MAX);
    }
    // One entry more than there are glyphs: the length of the shapes closes the last one.
    offsets.push_back(m_glyphShapesLength);
    ReadGlyphShapes(m_glyphShapes, m_glyphShapesLength, offsets, shapes);
    return 1;
}

// Puts the body together from a head up to CodeTableOffset, the glyph shapes, and a tail of codes
// and layout. BeginTag needs the total length, so the parts are finished before it is called. The
// record's metrics and advances are overwritten on the way, even if the build fails later. Returns
// 0 for more than 65535 characters, a font the source cannot select, a failed scratch write or a
// body that is too long.
int TagDefineFont2::BuildDefineFont2(FontRecord& record, FontGlyphSource& glyphs) {
    const uint32_t n = record.CharacterCount();
    if (n > 0xFFFF || !glyphs.Select(record.m_fontName, record.m_style & 3))
        return 0;
    m_ascent = record.m_ascent = glyphs.Ascent();
    m_descent = record.m_descent = glyphs.Descent();
    m_leading = record.m_leading = glyphs.Leading();
    m_languageCode = glyphs.LanguageCode(record.m_fontName);
    m_flags = uint8_t(record.m_style & 3);
    if (record.m_layout)
        m_flags |= kHasLayout;
    m_fontName = record.m_fontName;
    m_glyphCount = uint16_t(n);

    // Each glyph's outline goes into a piece of its own; the pieces are joined into the body below.
    BufManager pieces;
    uint64_t glyphBytes = 0;
    std::vector<uint32_t> lengths;
    record.m_advances.assign(n, 0);
    std::vector<SWFMovieData::ShapePoint> outline;
    for (uint32_t i = 0; i < n; ++i) {
        outline.clear();
        const float advance = glyphs.GetGlyph(outline, char16_t(record.m_characters[i]));
        // The fraction is cut towards zero: 12.9 becomes 12 and -12.9 becomes -12.
        record.m_advances[i] = int16_t(int32_t(std::trunc(advance)));
        auto shape = WriteToScratch(EstimateGlyphSize(outline), [&](BitStream& s) { WriteGlyphShape(s, outline); });
        if (!shape)
            return 0;
        StreamBuffer piece = AllocStreamBuffer(shape->size());
        std::memcpy(piece.get(), shape->data(), shape->size());
        pieces.Append(std::move(piece), uint32_t(shape->size()));
        lengths.push_back(uint32_t(shape->size()));
        glyphBytes += shape->size();
    }
    // The sum is CodeTableOffset as it would be with narrow offsets, the largest value in the
    // table: 100 glyphs with 5000 bytes give 5202. If it fits, the others do too.
    if (BitsNeeded(int64_t(glyphBytes + 2 * uint64_t(n) + 2)) > 16)
        m_flags |= kWideOffsets;
    // Looks at the last character alone, so m_characters must be in ascending order. Otherwise a
    // high code earlier in the list would be cut to one byte below.
    if (n > 0 && record.m_characters[n - 1] > 127)
        m_flags |= kWideCodes;
    const bool wideOffsets = m_flags & kWideOffsets;
    const bool wideCodes = m_flags & kWideCodes;
    // Counts the table at its wide size, the larger of the two, so the 32-bit offsets below cannot
    // wrap.
    if (glyphBytes + 4 * uint64_t(n) + 4 > UINT32_MAX)
        return 0;

    // The fixed part up to CodeTableOffset, then the rest after the glyphs.
    std::vector<uint8_t> head;
    PutUI16(head, m_characterId);
    head.push_back(m_flags);
    head.push_back(m_languageCode);
    // The name is written through a bare pointer, so the head is first grown to the longest case
    // and then cut back to the end of the name. The 4 is the id, the flags and the language code:
    // "Arial" leaves 4 + 1 + 5 = 10 bytes.
    head.resize(head.size() + 1 + kMaxFontName);
    head.resize(size_t(WriteLengthPrefixedUtf8(record.m_fontName, head.data() + 4) - head.data()));
    PutUI16(head, n);
    // The first glyph starts behind the table and CodeTableOffset. Three narrow glyphs of 10, 20
    // and 12 bytes get the offsets 8, 18 and 38, and CodeTableOffset becomes 50.
    uint32_t offset = uint32_t(wideOffsets ? 4 * n + 4 : 2 * n + 2);
    for (uint32_t length : lengths) {
        PutOffset(head, offset, wideOffsets);
        offset += length;
    }
    PutOffset(head, offset, wideOffsets); // CodeTableOffset
    // The order here is the one Parse reads: codes, three metrics, advances, bounds, kerning
    // count.
    std::vector<uint8_t> tail;
    for (uint32_t i = 0; i < n; ++i) {
        if (wideCodes)
            PutUI16(tail, record.m_characters[i]);
        else
            tail.push_back(uint8_t(record.m_characters[i]));
    }
    if (m_flags & kHasLayout) {
        PutUI16(tail, uint16_t(m_ascent));
        PutUI16(tail, uint16_t(m_descent));
        PutUI16(tail, uint16_t(m_leading));
        for (int16_t advance : record.m_advances)
            PutUI16(tail, uint16_t(advance));
        // No glyph bounds are measured: every glyph gets the same fixed rectangle.
        const RectRecord bounds{10, 100, 20, 200};
        auto rects = WriteToScratch(size_t(n) * 8 + 8, [&](BitStream& s) {
            for (uint32_t i = 0; i < n; ++i)
                WriteRect(bounds, s);
        });
        if (!rects)
            return 0;
        tail.insert(tail.end(), rects->begin(), rects->end());
        PutUI16(tail, 0); // KerningCount
    }
    const uint64_t total = head.size() + glyphBytes + tail.size();
    if (total > UINT32_MAX - 6)
        return 0;
    BeginTag(kCode, uint32_t(total));
    uint8_t* body = MutableBody();
    std::memcpy(body, head.data(), head.size());
    pieces.CopyTo(body + head.size());
    if (!tail.empty()) // a font without layout has no tail, and memcpy takes no null source
        std::memcpy(body + head.size() + glyphBytes, tail.data(), tail.size());
    return 1;
}

// Takes the outlines from the installed fonts; the glyph source lives just for this call.
int TagDefineFont2::BuildDefineFont2(FontRecord& record) {
    InstalledFontGlyphs glyphs;
    return BuildDefineFont2(record, glyphs);
}

// --- DefineFontInfo, DefineFontInfo2

int CFontInfTagBase::Parse(std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols, int version) {
    // Completes a font that is already among the symbols: its name, style and codes are replaced
    // by those of this tag. An id without a symbol throws, while a symbol of another kind gives 0.
    BitStream s = BodyStream();
    m_fontId = uint16_t(s.ReadUI16());
    if (s.Failed())
        return 0;
    SWFMovieData::CSymbol* symbol = SWFMovieData::FindSymbolById(symbols, m_fontId);
    if (!symbol)
        throw std::out_of_range("invalid vector<T> subscript");
    if (symbol->GetKind() != SWFMovieData::kFontRecord)
        return 0;
    auto& record = static_cast<FontRecord&>(*symbol);
    // Null when the record's definition is no font tag; the record is still updated then, but no
    // tag is linked.
    auto* font = dynamic_cast<CFontTagBase*>(record.GetDefinition());
    const bool info2 = IsDefineFontInfo2();
    if (!ReadFontName(s, info2 ? std::max(version, 6) : version, m_fontName))
        return 0;
    m_flags = uint8_t(s.ReadUI8());
    if (info2)
        m_languageCode = uint8_t(s.ReadUI8());
    if (s.Failed())
        return 0;
    if (font)
        font->m_fontInfo = this;
    record.m_fontName = m_fontName;
    // The two style bits lie one place higher here than in the font tags, where they are the
    // lowest: flags of 6 give style 3.
    record.m_style = (m_flags >> 1) & 3;
    // DefineFontInfo2 codes are 16-bit whatever the flag says.
    const bool wide = info2 || (m_flags & kWideCodes);
    // No count is stored, so the codes are taken to fill the rest of the body: 20 bytes hold 10
    // wide or 20 narrow codes. An odd last byte of a wide table is left out.
    const size_t left = s.BytesLeft();
    m_codeCount = uint32_t(wide ? left / 2 : left);
    m_codes = s.ReadPosition();
    if (font && font->IsDefineFont()) {
        // The glyph shapes follow the offset table and run to the end of the font's body.
        const uint64_t tableSize = 2 * uint64_t(m_codeCount);
        // The 2 is the font's id before its table. With 10 codes and a font body of 100 bytes, the
        // shapes start 20 bytes into the table and are 100 - 2 - 20 = 78 bytes long. When the
        // table does not fit, the name and style have already been replaced but the codes have
        // not.
        if (m_codeCount > 0xFFFF || tableSize + 2 > font->GetLength())
            return 0;
        font->m_glyphCount = uint16_t(m_codeCount);
        font->m_glyphShapes = font->m_offsetTable + tableSize;
        font->m_glyphShapesLength = uint32_t(font->GetLength() - 2 - tableSize);
    }
    // Passing 6 for DefineFontInfo2 makes DecodeCodes take its codes as UTF-16 instead of going
    // through the legacy code page.
    const std::vector<uint16_t> codes = DecodeCodes(m_codes, m_codeCount, wide, info2 ? 6 : version);
    record.SetGlyphCodes(codes.data(), m_codeCount);
    return 1;
}
