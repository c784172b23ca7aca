/*
 * Lays a field's paragraphs out as the TEXTRECORDs of a DefineText or DefineText2 body, and reads
 * such a body back into paragraphs. Build derives the bit widths of the glyph entries, then
 * StaticTextWriter breaks the text into lines and writes records that leave out the font, colour
 * and offsets still in force from the record before. ReadTextRecords carries the same running
 * state while reading, and FinishParagraph derives superscript and subscript from the baselines.
 * The records mark the start of lines, not of paragraphs, so a paragraph that was wrapped comes
 * back as one paragraph per line.
 */
#include "swf/tags/text_tags.h"

#include "platform/text.h"
#include "swf/character_builder.h"
#include "swf/record_codecs.h"
#include "swf/tags/global_temp_buffer.h"

#include <algorithm>
#include <cmath>

using SWFMovieData::CTextField;
using SWFMovieData::FontRecord;
using SWFMovieData::TextParagraph;
using SWFMovieData::TextRun;

namespace {

// A TEXTRECORD holds at most this many glyphs (GlyphCount UI8); longer runs continue in further records.
constexpr size_t kMaxRecordGlyphs = 255;

// Offsets are SI16 in the record. A position out of range stops at the nearest end, so 40000
// becomes 32767, where a plain cast would wrap to -25536.
int16_t ToSI16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

bool IsShifted(const TextRun& run) {
    return run.verticalPosition == TextRun::kSuperscript || run.verticalPosition == TextRun::kSubscript;
}

// The glyph index of each UTF-16 unit of the run's text: the position of its code in the font's
// ascending code table, 0 when the font lacks it.
std::vector<uint32_t> GlyphIndexes(const TextRun& run, const FontRecord& font) {
    const std::u16string text = quarnel::Utf8ToUtf16(run.text);
    const auto begin = font.m_characters.begin();
    const auto end = begin + font.CharacterCount();
    std::vector<uint32_t> indexes;
    indexes.reserve(text.size());
    // A character stored as a surrogate pair is looked up as two units and yields two entries, so
    // the result is as long as the UTF-16 text.
    for (char16_t c : text) {
        const auto it = std::lower_bound(begin, end, uint16_t(c));
        indexes.push_back(it != end && *it == c ? uint32_t(it - begin) : 0);
    }
    return indexes;
}

// An index past the end of the advance table counts as zero width.
int32_t AdvanceOf(const FontRecord& font, uint32_t index) {
    return index < font.m_advances.size() ? font.m_advances[index] : 0;
}

// The line metrics: the largest sum of ascent, descent and leading (scaled to the run height) and the
// largest run height of the runs taken in.
struct LineMetrics {
    int32_t largestSum = 0;
    int32_t largestHeight = 0;

    // Each product is truncated on its own: ascent 928, descent 217 and leading 0 at height 240
    // give 217 + 50 + 0 = 267. The two maxima are kept apart and may come from different runs.
    void Take(const FontRecord& font, int32_t height) {
        const int32_t sum =
            font.m_ascent * height / 1024 + font.m_descent * height / 1024 + font.m_leading * height / 1024;
        largestSum = std::max(largestSum, sum);
        largestHeight = std::max(largestHeight, height);
    }
};

// A place in a paragraph: run and glyph.
struct TextPos {
    size_t run = 0;
    size_t glyph = 0;
    bool operator==(const TextPos&) const = default;
};

// Serves one body: m_position and m_previous move on with each line and are not reset, so
// LayoutTextRecords is meant to run once per object. The field must stay unchanged meanwhile,
// because m_previous points at one of its runs.
class StaticTextWriter {
public:
    StaticTextWriter(const CTextField& field, const CCharacterBuilder& builder, BitStream& s, int glyphBits,
                     int advanceBits, int version)
        : m_field(field), m_builder(builder), m_s(s), m_glyphBits(glyphBits), m_advanceBits(advanceBits),
          m_version(version), m_position(field.m_bounds) {}

    // Lays the paragraphs out glyph by glyph into lines that fit the bounds, then the end byte.
    void LayoutTextRecords() {
        m_limit = m_field.m_bounds.xMax;
        // Puts the first baseline 20 above the full line height: a line of height 240 in bounds
        // that start at yMin 0 gets its baseline at 220.
        m_carried = -20;
        for (const TextParagraph& p : m_field.m_paragraphs)
            if (!LayoutParagraph(p))
                break; // a run without its font ends the layout
        // Reached also when the layout stops early, so the lines written up to then still form a
        // closed record list.
        m_s.AlignWrite();
        m_s.WriteUI8(0);
    }

private:
    struct RunGlyphs {
        const FontRecord* font = nullptr;
        std::vector<uint32_t> indexes;
    };

    bool LayoutParagraph(const TextParagraph& p) {
        // Nothing is written for an empty paragraph; it only moves the baseline down, and
        // m_carried waits for the next line that is written.
        if (p.runs.empty() || p.runs[0].text.empty()) {
            m_position.yMin += p.leading + (p.runs.empty() ? 0 : p.runs[0].height);
            return true;
        }
        m_runs.assign(p.runs.size(), {});
        int64_t fixed = int64_t(p.leftMargin) + p.rightMargin + p.indent + 120;
        int64_t width = 0;
        LineMetrics metrics;
        TextPos start;
        for (size_t r = 0; r < p.runs.size(); ++r) {
            const TextRun& run = p.runs[r];
            m_runs[r].font = m_builder.FindFontRecord(run.fontName, run.style);
            if (!m_runs[r].font)
                return false;
            const FontRecord& font = *m_runs[r].font;
            m_runs[r].indexes = GlyphIndexes(run, font);
            for (size_t i = 0; i < m_runs[r].indexes.size();) {
                int32_t d = PixelRoundedAdvance(AdvanceOf(font, m_runs[r].indexes[i]), run.height);
                // WriteLineRecords writes shifted runs at half height, so their glyphs take about
                // half the room.
                if (IsShifted(run))
                    d /= 2;
                // The wider limit is kept for the lines and paragraphs that follow.
                if (width == 0 && fixed + d > m_limit)
                    m_limit = fixed + d; // a glyph that alone does not fit is placed anyway
                width += d + run.letterSpacing;
                // The line's first glyph always stays on it, also when letter spacing pushes it over.
                const bool firstOfLine = start == TextPos{r, i};
                // With limit 2000, fixed 120 and width 1800, a glyph of 220 gives 120 + 2020 =
                // 2140, so the line ends before it with its width back at 1800. The retry cannot
                // break again, since the glyph is then the first of its line; without that
                // exception the loop would not advance.
                if (fixed + width > m_limit && !firstOfLine) {
                    width -= d + run.letterSpacing;
                    // At i == 0 no glyph of this run is on the finished line, so its height must
                    // not count there.
                    if (i != 0)
                        metrics.Take(font, run.height);
                    if (!WriteLineRecords(p, start, {r, i}, m_carried + metrics.largestHeight, width))
                        return false;
                    // What lies below this baseline is added to the next line's height: a sum of
                    // 267 at height 240 carries 47, so another line of height 240 moves down by
                    // 287, plus the paragraph's leading.
                    m_carried = metrics.largestSum - metrics.largestHeight + 20;
                    start = {r, i};
                    fixed = int64_t(p.leftMargin) + p.rightMargin + m_field.m_bounds.xMin + 120;
                    width = 0;
                    metrics = {};
                    continue; // the glyph again, on the new line
                }
                ++i;
            }
            metrics.Take(font, run.height);
        }
        // An end of {run count, 0} takes in the rest of the last run.
        if (!WriteLineRecords(p, start, {p.runs.size(), 0}, m_carried + metrics.largestHeight, width))
            return false;
        m_carried = metrics.largestSum - metrics.largestHeight + 20;
        return true;
    }

    // The glyphs from `first` up to (not including) `end`, as one line.
    bool WriteLineRecords(const TextParagraph& p, TextPos first, TextPos end, int64_t lineHeight, int64_t lineWidth) {
        const bool firstLine = first == TextPos{};
        const RectRecord& bounds = m_field.m_bounds;
        int64_t x = (firstLine ? int64_t(p.indent) : int64_t(bounds.xMin)) + 60 + p.leftMargin;
        m_position.yMin = int32_t(std::clamp<int64_t>(m_position.yMin + lineHeight, INT32_MIN, INT32_MAX));
        const int64_t y = m_position.yMin;
        const int64_t w = int64_t(bounds.xMax) - bounds.xMin;
        const int64_t indent = firstLine ? p.indent : 0;
        const int64_t room = w - p.rightMargin - p.leftMargin - indent;
        // Centred text. With bounds 0 to 4000, no margins or indent and a line width of 1880, x is
        // 60 + (4000 - 1880 - 120) / 2 = 1060, which leaves 1060 on the right as well. A negative
        // width, possible with negative letter spacing, has no meaningful middle and takes the
        // fallback.
        if (p.alignment == 1) {
            // Right-aligned text in the same example starts at 60 + 4000 - 1880 - 120 = 2060 and
            // ends at 3940, 60 short of the edge.
            x = lineWidth >= 0 ? x + (room - lineWidth - 120) / 2
                               : std::max<int64_t>(60, room / 2 + p.leftMargin + indent);
        } else if (p.alignment == 2) {
            x = lineWidth >= 0 ? x + room - lineWidth - 120 : std::max<int64_t>(60, w - p.rightMargin - 60);
        }
        bool firstRecord = true;
        // The end run takes part only when some of its glyphs belong to this line; with end.glyph
        // 0 the line stops at the run before.
        for (size_t r = first.run; r < p.runs.size() && (r < end.run || (r == end.run && end.glyph > 0)); ++r) {
            const TextRun& run = p.runs[r];
            const RunGlyphs& glyphs = m_runs[r];
            if (!glyphs.font)
                return false;
            const size_t from = r == first.run ? first.glyph : 0;
            const size_t to = r == end.run ? end.glyph : glyphs.indexes.size();
            // A run without glyphs here leaves firstRecord and m_previous alone, so the next run
            // still writes the offsets that open the line.
            if (to <= from)
                continue;
            const int32_t s = IsShifted(run) ? run.height / 2 : run.height;
            // Y grows downwards, so a superscript run of height 240 is written at height 120 with
            // its baseline 120 higher.
            const int64_t shift = run.verticalPosition == TextRun::kSuperscript ? -s : 0;
            uint32_t flags = 0x80;
            // The comparison reaches back over line and paragraph ends, because a reader keeps
            // font, height and colour from record to record.
            if (!m_previous || s != m_previousHeight || run.fontName != m_previous->fontName ||
                run.style != m_previous->style)
                flags |= 0x08;
            // Alpha counts only where the record can carry it; in version 1 a change of alpha
            // alone needs no new colour.
            if (!m_previous || run.red != m_previous->red || run.green != m_previous->green ||
                run.blue != m_previous->blue || (m_version >= 2 && run.alpha != m_previous->alpha))
                flags |= 0x04;
            if (firstRecord || !m_previous || run.verticalPosition != m_previous->verticalPosition)
                flags |= 0x02;
            // X is written only for the first record of a line; later ones continue where the
            // glyph advances have led. X and Y together are what ReadTextRecords takes as the
            // start of a new paragraph.
            if (firstRecord)
                flags |= 0x01;
            // A run of 600 glyphs becomes records of 255, 255 and 90.
            for (size_t at = from; at < to;) {
                const size_t count = std::min(to - at, kMaxRecordGlyphs);
                m_s.AlignWrite();
                m_s.WriteUI8(flags);
                if (flags & 0x08)
                    m_s.WriteUI16(glyphs.font->m_id);
                if (flags & 0x04) {
                    m_s.WriteUI8(run.red);
                    m_s.WriteUI8(run.green);
                    m_s.WriteUI8(run.blue);
                    if (m_version >= 2)
                        m_s.WriteUI8(run.alpha);
                }
                if (flags & 0x01)
                    m_s.WriteUI16(uint16_t(ToSI16(x)));
                if (flags & 0x02)
                    m_s.WriteUI16(uint16_t(ToSI16(y + shift)));
                if (flags & 0x08)
                    m_s.WriteUI16(uint16_t(s));
                m_s.WriteUI8(uint32_t(count));
                for (size_t i = at; i < at + count; ++i) {
                    const uint32_t index = glyphs.indexes[i];
                    int64_t advance = PixelRoundedAdvance(AdvanceOf(*glyphs.font, index), s) + run.letterSpacing;
                    // Strongly negative letter spacing may outweigh the glyph's own advance; the
                    // entry then stays at 0 and the next glyph does not move left.
                    if (advance < 0)
                        advance = 0;
                    m_s.WriteBits(index, m_glyphBits);
                    m_s.WriteBits(MaskToBits(int32_t(advance), m_advanceBits), m_advanceBits);
                    x += advance;
                }
                at += count;
                flags = 0x80; // a continuation of the same run keeps its state
            }
            m_s.AlignWrite();
            firstRecord = false;
            m_previous = &run;
            m_previousHeight = s;
        }
        // Leading is added after each line, wrapped lines included.
        m_position.yMin = int32_t(std::clamp<int64_t>(int64_t(m_position.yMin) + p.leading, INT32_MIN, INT32_MAX));
        return true;
    }

    const CTextField& m_field;
    const CCharacterBuilder& m_builder;
    BitStream& m_s;
    int m_glyphBits;
    int m_advanceBits;
    int m_version;
    RectRecord m_position; // its yMin is the baseline, moving down line by line
    // The right edge that a line's fixed part plus its glyphs may reach; it only grows during the
    // layout.
    int64_t m_limit = 0;
    // What the line before leaves to add above the next one, on top of that line's largest height.
    int64_t m_carried = -20;
    std::vector<RunGlyphs> m_runs; // of the paragraph being laid out
    // The run of the last record written, in whichever line or paragraph; null before the first.
    const TextRun* m_previous = nullptr;
    // The height as written, thus already halved for a shifted run.
    int32_t m_previousHeight = 0;
};

// The runs of one paragraph as read, with the baseline of each.
struct ReadParagraph {
    TextParagraph paragraph;
    std::vector<int32_t> runY;
    std::vector<int32_t> recordY;
    size_t records = 0;
    bool hasIndent = false;
};

void FinishParagraph(ReadParagraph& read, CTextField& field) {
    // Keeps max_element below from being applied to an empty list.
    if (read.records == 0)
        return;
    std::vector<TextRun>& runs = read.paragraph.runs;
    int64_t b = *std::max_element(read.recordY.begin(), read.recordY.end());
    // The lowest baseline is the first guess. A run less than a tenth of its height above it pulls
    // the baseline up to itself: at height 240, a run at 400 against 410 differs by 10, and 100 <
    // 240, so 400 becomes the baseline.
    for (size_t i = 0; i < runs.size(); ++i)
        if (read.runY[i] < b && (b - read.runY[i]) * 10 < runs[i].height)
            b = read.runY[i];
    for (size_t i = 0; i < runs.size(); ++i) {
        TextRun& run = runs[i];
        const int64_t h = run.height;
        if (read.runY[i] < b) {
            run.verticalPosition = TextRun::kSuperscript;
            const double rise = double(b - read.runY[i]) * 10 / 3 - double(h) * 20 / 13;
            // Doubling undoes the halving in WriteLineRecords: height 120 raised by 120 gives 400
            // - 184.6, well over 20, and so 240 again. A smaller rise, such as 60 at height 130,
            // gives 200 - 200 = 0 and height 200.
            run.height = uint16_t(rise < 20 ? h * 20 / 13 : 2 * h);
        } else if (read.runY[i] > b) {
            run.verticalPosition = TextRun::kSubscript;
            run.height = uint16_t(h * 20 / 13);
        }
    }
    field.m_paragraphs.push_back(std::move(read.paragraph));
    // The members were moved from, so the caller's object is made new for the next paragraph.
    read = ReadParagraph();
}

// Reads TEXTRECORDs until the end byte (or a record whose font is not among the symbols). False when
// the body ends first.
bool ReadTextRecords(BitStream& s, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols, CTextField& field,
                     const MatrixRecord& matrix, int glyphBits, int advanceBits, int version) {
    const FontRecord* font = nullptr;
    // Carries font, colour and height from one record to the next, as does y below; a record
    // states only what changes.
    TextRun state;
    int32_t y = 0;
    ReadParagraph current;
    bool ok = true;
    for (;;) {
        s.AlignRead();
        const uint32_t flags = s.ReadUI8();
        // Tested before the end byte check, so that a body that runs out is reported as such and
        // not taken for a regular end.
        if (s.Failed()) {
            ok = false;
            break;
        }
        if (!(flags & 0x80))
            break;
        if ((flags & 0x03) == 0x03 && current.records > 0)
            FinishParagraph(current, field);
        if (flags & 0x08) {
            const uint32_t id = s.ReadUI16();
            // The kind check is what makes the cast valid. An id that is no font leaves font null,
            // and reading ends below with the result still true.
            const SWFMovieData::CSymbol* symbol = SWFMovieData::FindSymbolById(symbols, id);
            font = symbol && symbol->GetKind() == SWFMovieData::kFontRecord ? static_cast<const FontRecord*>(symbol)
                                                                            : nullptr;
            if (font) {
                state.fontName = font->m_fontName;
                state.style = font->m_style;
            }
        }
        if (flags & 0x04) {
            state.red = uint8_t(s.ReadUI8());
            state.green = uint8_t(s.ReadUI8());
            state.blue = uint8_t(s.ReadUI8());
            state.alpha = version >= 2 ? uint8_t(s.ReadUI8()) : 255;
        }
        if (flags & 0x01) {
            const int16_t x = int16_t(s.ReadUI16());
            // Only the first X offset of a paragraph sets the indent; records further along the
            // line leave it as it is.
            if (!current.hasIndent) {
                current.paragraph.indent = x + int32_t(std::trunc(matrix.translateX)) - field.m_bounds.xMin;
                current.hasIndent = true;
            }
        }
        if (flags & 0x02)
            y = int16_t(s.ReadUI16());
        // The height belongs to the font flag but follows the offsets in the record, hence the
        // second test.
        if (flags & 0x08)
            state.height = uint16_t(s.ReadUI16());
        const uint32_t count = s.ReadUI8();
        if (s.Failed()) {
            ok = false;
            break;
        }
        if (!font)
            break; // no font to read the glyphs with
        // Checked for the whole record before a glyph is decoded: 10 glyphs of 5 + 11 bits need
        // 160 bits, so 20 bytes must be left.
        if (uint64_t(count) * uint64_t(glyphBits + advanceBits) > uint64_t(s.BytesLeft()) * 8) {
            ok = false;
            break;
        }
        std::u16string text;
        bool empty = false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t index = s.ReadBits(glyphBits);
            // The advance is not kept, but its bits must be consumed to reach the next glyph.
            s.ReadBits(advanceBits);
            if (index >= font->CharacterCount())
                empty = true;
            else
                text.push_back(char16_t(font->m_characters[index]));
        }
        // A record with a glyph outside the font's table gives no run, yet its baseline still
        // counts in FinishParagraph.
        ++current.records;
        current.recordY.push_back(y);
        if (!empty && !text.empty()) {
            TextRun run = state;
            run.text = quarnel::Utf16ToUtf8(text);
            run.glyphCount = uint16_t(text.size());
            current.paragraph.runs.push_back(std::move(run));
            current.runY.push_back(y);
        }
    }
    // Runs on each way out of the loop, so the records read before a failure stay in the field.
    FinishParagraph(current, field);
    return ok;
}

} // namespace

// Takes the largest run height and letter spacing of the whole field, because one pair of bit
// widths serves all records. A missing font does not make it fail: the record is then written with
// the lines laid out so far.
int CStaticTextTagBase::Build(CTextField& field, const CCharacterBuilder& builder) {
    int32_t height = 0;
    int32_t spacing = INT16_MIN;
    size_t glyphs = 0;
    for (const TextParagraph& p : field.m_paragraphs)
        for (const TextRun& run : p.runs) {
            height = std::max<int32_t>(height, run.height);
            spacing = std::max<int32_t>(spacing, int16_t(run.letterSpacing));
            glyphs += run.text.size();
        }
    // The start value is still there when the field has no runs; it must not enter the width
    // calculation.
    if (spacing == INT16_MIN)
        spacing = 0;
    const int glyphBits = BitsNeeded(builder.MaxGlyphCount());
    // The additional bit is for the sign, as the advance is a signed field.
    const int advanceBits = BitsNeeded(int64_t(spacing) + builder.MaxAdvance(height)) + 1;
    m_glyphBits = uint8_t(glyphBits);
    m_advanceBits = uint8_t(advanceBits);
    m_textBounds = field.m_bounds;
    // Parse adds the same 120 and 40 back, so the two must change together: a field from 0 to 2120
    // is stored as 0 to 2000.
    m_textBounds.xMax -= 120;
    m_textBounds.yMin -= 40;
    const int version = TextVersion();
    // In bytes. The text is counted in UTF-8 bytes, which are at least as many as its UTF-16
    // units; 100 bytes at 7 + 13 bits give 64 + 16 * 100 * 4 = 6464.
    const size_t estimate = 64 + 16 * glyphs * size_t((glyphBits + advanceBits) / 8 + 2);
    auto body = WriteToScratch(estimate, [&](BitStream& s) {
        s.WriteUI16(m_characterId);
        WriteRect(m_textBounds, s);
        WriteMatrix(m_textMatrix, s);
        s.AlignWrite();
        s.WriteUI8(uint32_t(glyphBits));
        s.WriteUI8(uint32_t(advanceBits));
        StaticTextWriter(field, builder, s, glyphBits, advanceBits, version).LayoutTextRecords();
    });
    if (!body)
        return 0;
    WriteRecord(version == 1 ? TagDefineText::kCode : TagDefineText2::kCode, body->data(), uint32_t(body->size()));
    return 1;
}

// The version argument is not used; TextVersion decides whether colours have alpha. Bounds and
// matrix must be set before the records are read, since the indents are computed from them.
int CStaticTextTagBase::Parse(CTextField& field, std::span<const std::unique_ptr<SWFMovieData::CSymbol>> symbols, int) {
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    ReadRect(m_textBounds, s);
    field.m_bounds = m_textBounds;
    field.m_bounds.xMax += 120;
    field.m_bounds.yMin += 40;
    field.m_textKind = CTextField::kStatic;
    ReadMatrix(m_textMatrix, s);
    s.AlignRead();
    m_glyphBits = uint8_t(s.ReadUI8());
    m_advanceBits = uint8_t(s.ReadUI8());
    // Widths over 32 bits are refused, and after a failed header no record is read.
    bool ok = !s.Failed() && m_glyphBits <= 32 && m_advanceBits <= 32;
    ok = ok && ReadTextRecords(s, symbols, field, m_textMatrix, m_glyphBits, m_advanceBits, TextVersion());
    // Done on failure too, so the field has its character id whatever the result.
    AttachTo(field);
    return ok ? 1 : 0;
}
