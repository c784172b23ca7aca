/*
 * Converts a text field to and from the body of a DefineEditText tag. When building, a flag word
 * is derived from the field first and then decides which optional parts are written; when parsing,
 * the flag word read from the body decides which parts are taken, so both sides must keep the same
 * order. The file names a font by its character id and the field by name and style: Build looks
 * the id up through the builder, Parse finds the font among the symbols.
 */
#include "swf/tags/text_tags.h"

#include "platform/text.h"
#include "swf/character_builder.h"
#include "swf/record_codecs.h"
#include "swf/swf_strings.h"
#include "swf/tags/global_temp_buffer.h"

using SWFMovieData::CTextField;

namespace {

// Our alignment codes (left, centre, right, justify) against the file's (left, right, centre, justify).
constexpr uint8_t kAlignToSwf[4] = {0, 2, 1, 3};

// Derives the flag word from the field's values. A part left at its default gets no flag and takes
// no bytes in the body, so a new optional part needs a test here as well as its write in Build.
uint16_t EditTextFlags(const CTextField& f) {
    using T = CDynamicTextTagBase;
    uint16_t flags = 0;
    if (!f.m_initialText.empty())
        flags |= T::kHasText;
    if (f.m_lineMode == CTextField::kMultilineWrap)
        flags |= T::kWordWrap;
    if (f.m_lineMode == CTextField::kMultilineWrap || f.m_lineMode == CTextField::kMultiline)
        flags |= T::kMultiline;
    if (f.m_lineMode == CTextField::kPassword)
        flags |= T::kPassword;
    if (!f.m_editable)
        flags |= T::kReadOnly;
    // Opaque black counts as the default: 0, 0, 0 with alpha 255 sets no flag, while black with
    // alpha 254 does.
    if (f.m_red || f.m_green || f.m_blue || f.m_alpha != 255)
        flags |= T::kHasTextColor;
    if (f.m_maxLength)
        flags |= T::kHasMaxLength;
    if (!f.m_fontName.empty())
        flags |= T::kHasFont;
    // One value other than 0 is enough to write the whole layout block of nine bytes.
    if (f.m_alignment || f.m_leftMargin || f.m_rightMargin || f.m_indent || f.m_leading)
        flags |= T::kHasLayout;
    // An editable field does not get this flag, even when m_selectable is 0.
    if (!f.m_editable && !f.m_selectable)
        flags |= T::kNoSelect;
    if (f.m_border)
        flags |= T::kBorder;
    if (f.m_textKind == CTextField::kHtmlEdit)
        flags |= T::kHtml;
    if (!f.m_glyphSets.empty() || !f.m_embeddedChars.empty())
        flags |= T::kUseOutlines;
    return flags;
}

} // namespace

int TagDefineEditText::Build(CTextField& field, const CCharacterBuilder& builder) {
    // Cut to 0..3 in the caller's field itself, before EditTextFlags compares it with the line
    // modes.
    field.m_lineMode &= 3;
    m_flags = EditTextFlags(field);
    if (m_flags & kHasFont) {
        // The body needs the font's id, so a field whose name and style match no font record ends
        // the build before a record is written.
        const SWFMovieData::FontRecord* font = builder.FindFontRecord(field.m_fontName, field.m_fontStyle);
        if (!font)
            return 0;
        m_fontId = font->m_id;
        m_fontHeight = field.m_fontHeight;
    }
    m_red = field.m_red, m_green = field.m_green, m_blue = field.m_blue, m_alpha = field.m_alpha;
    m_maxLength = field.m_maxLength;
    // The mask keeps the index inside the four entries of the table: centre (1) is written as 2,
    // right (2) as 1.
    m_alignment = kAlignToSwf[field.m_alignment & 3];
    m_leftMargin = field.m_leftMargin, m_rightMargin = field.m_rightMargin, m_indent = field.m_indent;
    m_leading = field.m_leading;
    m_variableName = field.m_variableName;
    m_initialText = field.m_initialText;
    // The strings count double because their encoded form can be longer; the constant is for the
    // fixed parts, the rectangle and the terminators.
    const size_t estimate = 48 + 2 * (m_variableName.size() + m_initialText.size());
    auto body = WriteToScratch(estimate, [&](BitStream& s) {
        s.WriteUI16(m_characterId);
        WriteRect(field.m_bounds, s);
        // The rectangle is packed in bits and may end inside a byte; the fields after it start on
        // a whole byte.
        s.AlignWrite();
        // The flag word goes out high byte first, unlike a UI16: 0x1234 becomes 12 34. Parse puts
        // it together in the same order.
        s.WriteUI8(m_flags >> 8);
        s.WriteUI8(m_flags & 0xFF);
        if (m_flags & kHasFont) {
            s.WriteUI16(m_fontId);
            s.WriteUI16(m_fontHeight);
        }
        if (m_flags & kHasTextColor) {
            s.WriteUI8(m_red);
            s.WriteUI8(m_green);
            s.WriteUI8(m_blue);
            s.WriteUI8(m_alpha);
        }
        if (m_flags & kHasMaxLength)
            s.WriteUI16(m_maxLength);
        if (m_flags & kHasLayout) {
            s.WriteUI8(m_alignment);
            s.WriteUI16(m_leftMargin);
            s.WriteUI16(m_rightMargin);
            s.WriteUI16(m_indent);
            s.WriteUI16(uint16_t(m_leading));
        }
        // Written even when empty, since no flag tells a reader that it is there. Build is given
        // no file version, so both strings are encoded as for SWF 6.
        WriteSwfString(s, m_variableName, 6);
        if (m_flags & kHasText)
            WriteSwfString(s, m_initialText, 6);
    });
    if (!body)
        return 0;
    WriteRecord(kCode, body->data(), uint32_t(body->size()));
    return 1;
}

int TagDefineEditText::Parse(CTextField& field, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols,
                             int version) {
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    ReadRect(field.m_bounds, s);
    s.AlignRead();
    m_flags = uint16_t(s.ReadUI8() << 8);
    m_flags |= uint16_t(s.ReadUI8());
    field.m_editable = (m_flags & kReadOnly) ? 0 : 1;
    field.m_selectable = (m_flags & kNoSelect) ? 1 : 0; // the NoSelect bit itself, as the import reads it
    field.m_border = (m_flags & kBorder) ? 1 : 0;
    field.m_textKind = (m_flags & kHtml) ? CTextField::kHtmlEdit : CTextField::kEdit;
    // Password wins over the other two bits, and word wrap without multiline reads as a single
    // line.
    field.m_lineMode = (m_flags & kPassword)     ? CTextField::kPassword
                       : !(m_flags & kMultiline) ? CTextField::kSingleLine
                       : (m_flags & kWordWrap)   ? CTextField::kMultilineWrap
                                                 : CTextField::kMultiline;
    // These stay in place when the tag has no font or its id leads to no font record.
    field.m_fontName = kDefaultEditTextFont;
    field.m_fontStyle = 0;
    if (m_flags & kHasFont) {
        m_fontId = uint16_t(s.ReadUI16());
        // Recorded before the lookup, so the field depends on the id even if no symbol is found
        // for it.
        field.AddDependency(m_fontId);
        const SWFMovieData::CSymbol* symbol = SWFMovieData::FindSymbolById(symbols, m_fontId);
        if (symbol && symbol->GetKind() == SWFMovieData::kFontRecord) {
            const auto& font = static_cast<const SWFMovieData::FontRecord&>(*symbol);
            field.m_fontName = font.m_fontName;
            field.m_fontStyle = font.m_style;
        }
        // A field that does not draw with the font's outlines uses the font of the system by its name.
        if (symbol && symbol->GetKind() == SWFMovieData::kFontRecord && (m_flags & kUseOutlines)) {
            const auto& font = static_cast<const SWFMovieData::FontRecord&>(*symbol);
            const std::u16string codes(font.m_characters.begin(), font.m_characters.begin() + font.CharacterCount());
            field.m_embeddedChars = quarnel::Utf16ToUtf8(codes);
        }
    }
    // The font class name lies between the font's id and its height, which is why the font part is
    // read in two halves. After a failure the later reads still run, but ok stays false and the
    // result is 0.
    bool ok = !s.Failed();
    if (ok && (m_flags & kHasFontClass))
        ok = ReadSwfString(s, version, m_fontClass);
    if (m_flags & kHasFont) {
        m_fontHeight = uint16_t(s.ReadUI16());
        field.m_fontHeight = m_fontHeight;
    }
    if (m_flags & kHasTextColor) {
        field.m_red = m_red = uint8_t(s.ReadUI8());
        field.m_green = m_green = uint8_t(s.ReadUI8());
        field.m_blue = m_blue = uint8_t(s.ReadUI8());
        field.m_alpha = m_alpha = uint8_t(s.ReadUI8());
    }
    if (m_flags & kHasMaxLength)
        field.m_maxLength = m_maxLength = uint16_t(s.ReadUI16());
    if (m_flags & kHasLayout) {
        field.m_alignment = m_alignment = uint8_t(s.ReadUI8());
        field.m_leftMargin = m_leftMargin = uint16_t(s.ReadUI16());
        field.m_rightMargin = m_rightMargin = uint16_t(s.ReadUI16());
        field.m_indent = m_indent = uint16_t(s.ReadUI16());
        field.m_leading = m_leading = int16_t(s.ReadUI16());
    }
    // The fixed-size parts above are read without a test of their own; this one catches a stream
    // that ended in any of them. The field takes each string only after it was read whole.
    ok = ok && !s.Failed() && ReadSwfString(s, version, m_variableName);
    if (ok)
        field.m_variableName = m_variableName;
    if (ok && (m_flags & kHasText)) {
        ok = ReadSwfString(s, version, m_initialText);
        if (ok)
            field.m_initialText = m_initialText;
    }
    // The tag is attached after a failure too, so the field is then left partly filled.
    AttachTo(field);
    return ok ? 1 : 0;
}
