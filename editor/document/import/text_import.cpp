// Texts from a parsed SWF movie: static texts (lines of glyph runs), plain edit texts and HTML edit texts
// become text elements with one run per character, each carrying its whole format.
#include "editor/document/import/swf_importer.h"

#include "editor/document/text_layout.h"
#include "model/movie_model.h"
#include "platform/text.h"
#include "swf/model/text_field.h"

#include <cmath>
#include <cstdlib>

using SWFMovieData::CTextField;

namespace {

constexpr std::string_view kDefaultFont = "Arial";
constexpr int32_t kDefaultSize = 31;

int32_t Pixels(double twips) {
    return static_cast<int32_t>(std::trunc(twips * 0.05));
}

int32_t RgbOf(uint8_t r, uint8_t g, uint8_t b) {
    return int32_t(r | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}

uint8_t AlphaPercent(uint8_t alpha) {
    return static_cast<uint8_t>(alpha * 100 / 255);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!IsBlank(c))
            out += c;
    return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && quarnel::EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// Attribute text cut at double quotes: a name token, then its value token, alternately.
std::vector<std::string_view> QuoteTokens(std::string_view s) {
    std::vector<std::string_view> tokens;
    size_t from = 0;
    for (size_t at = s.find('"'); at != std::string_view::npos; at = s.find('"', from)) {
        tokens.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    tokens.push_back(s.substr(from));
    return tokens;
}

// The characters of UTF-8 text as the runs hold them: one UTF-16 code unit each, characters beyond the Basic
// Multilingual Plane (which runs cannot hold) as U+FFFD.
std::u16string CharactersOf(std::string_view utf8) {
    return quarnel::Utf8ToBmpUnits(utf8);
}

// The runs of one text: a current run that takes a format and a character, then is finished (its glyph
// built) and followed by a fresh one. The fresh run left at the end is no character and is dropped.
class RunChain {
public:
    RunChain() { m_runs.push_back(std::make_unique<CTextRun>(kDefaultFont, kDefaultSize)); }

    CTextRun& Current() { return *m_runs.back(); }
    void Finish() {
        Current().BuildGlyphs();
        m_runs.push_back(std::make_unique<CTextRun>(kDefaultFont, kDefaultSize));
    }
    std::vector<std::unique_ptr<CTextRun>> Take() {
        m_runs.pop_back();
        return std::move(m_runs);
    }
    const CTextRun* LastFinished() const { return m_runs.size() >= 2 ? m_runs[m_runs.size() - 2].get() : nullptr; }

private:
    std::vector<std::unique_ptr<CTextRun>> m_runs;
};

void SetBreak(CTextRun& run) {
    run.SetCharacter(u'\r');
}

} // namespace

int32_t MapTextAlignment(int32_t kind, int32_t code) {
    if (kind == CTextField::kStatic)
        return code == 1 ? 2 : code == 2 ? 4 : 1;
    if (kind == CTextField::kEdit) {
        switch (code) {
        case 0:
            return 1;
        case 1:
            return 4;
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            return -1;
        }
    }
    return -1;
}

int32_t AlignIndexFromName(std::string_view name) {
    if (quarnel::EqualsNoCase(name, "left") || quarnel::EqualsNoCase(name, "justify"))
        return 1;
    if (quarnel::EqualsNoCase(name, "center"))
        return 2;
    if (quarnel::EqualsNoCase(name, "right"))
        return 4;
    return -1;
}

int32_t TargetIndexFromName(std::string_view name) {
    static constexpr std::string_view kTargets[] = {"_blank", "_parent", "_self", "_top"};
    for (int32_t k = 0; k < 4; ++k)
        if (name == kTargets[k])
            return k;
    return -1;
}

void CSwfImporter::ParseParagraphAttributes(CTextRun& format, std::string_view attributes) {
    const auto tokens = QuoteTokens(attributes);
    for (size_t k = 0; k + 1 < tokens.size(); k += 2)
        if (quarnel::EqualsNoCase(WithoutBlanks(tokens[k]), "align="))
            format.m_alignment = static_cast<uint8_t>(AlignIndexFromName(Trim(tokens[k + 1])));
}

void CSwfImporter::ParseFontAttributes(CTextRun& format, std::string_view attributes) {
    const auto tokens = QuoteTokens(attributes);
    for (size_t k = 0; k + 1 < tokens.size(); k += 2) {
        const std::string name = WithoutBlanks(tokens[k]);
        const std::string_view value = Trim(tokens[k + 1]);
        if (quarnel::EqualsNoCase(name, "face=")) {
            format.SetFontName(value);
        } else if (quarnel::EqualsNoCase(name, "color=")) {
            std::string hex;
            for (char c : value)
                if (c != '#')
                    hex += c;
            const uint32_t v = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
            // 0xRRGGBB to red in the low byte; any higher bits stay where they are.
            format.m_colour = int32_t(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16) | (v & 0xFF000000u));
        } else if (quarnel::EqualsNoCase(name, "size=")) {
            format.m_fontSize = std::atoi(std::string(value).c_str());
        }
    }
}

void CSwfImporter::ParseAnchorAttributes(CTextRun& format, std::string_view attributes) {
    const auto tokens = QuoteTokens(Trim(attributes));
    for (size_t k = 0; k + 1 < tokens.size(); k += 2) {
        const std::string name = WithoutBlanks(tokens[k]);
        if (quarnel::EqualsNoCase(name, "href="))
            format.SetUrl(std::string(tokens[k + 1]));
        else if (quarnel::EqualsNoCase(name, "target="))
            format.SetTarget(TargetIndexFromName(Trim(tokens[k + 1])));
    }
}

void CSwfImporter::EntityToChar(CTextRun& run, std::string_view name) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {{"apos", '\''}, {"quot", '"'}, {"amp", '&'},
                                                                      {"lt", '<'},    {"gt", '>'},   {"nbsp", ' '}};
    run.m_charKind = RunCharKind::SingleByte;
    run.m_char = {0, 0, 0};
    for (const auto& [entity, c] : kEntities)
        if (quarnel::EqualsNoCase(name, entity))
            run.m_char[0] = static_cast<uint8_t>(c);
}

void CSwfImporter::BuildText(const CTextField& field, int32_t id, int step) {
    SetJobText(std::string(SwfImportStrings::kBuildText));
    if (m_movie.FindLibraryObject(id))
        return;
    auto owned = std::make_unique<CTextElement>();
    CTextElement& text = *owned;
    m_movie.m_texts.insert(m_movie.m_texts.begin(), std::move(owned));
    text.m_id = id;
    text.m_left = Pixels(field.m_bounds.xMin);
    text.m_top = Pixels(field.m_bounds.yMin);
    text.m_right = Pixels(field.m_bounds.xMax);
    text.m_bottom = Pixels(field.m_bounds.yMax);
    text.m_textType = field.m_textKind;

    const bool edit = field.m_textKind == CTextField::kEdit || field.m_textKind == CTextField::kHtmlEdit;
    if (edit) {
        text.SetMaxChars(field.m_maxLength);
        text.SetOption2(field.m_border);
        text.SetOption3(field.m_editable);
        text.SetLineType(field.m_lineMode);
        text.SetVariableName(field.m_variableName);
        text.m_embeddedChars = field.m_embeddedChars;
        text.m_fontName = field.m_fontName;
        // The reader keeps the SWF NoSelect bit in the selectable byte.
        text.SetOption1(field.m_selectable ? 0 : 1);
        text.m_fontWeight = (field.m_fontStyle & 1) ? 700 : 400;
        text.m_italic = (field.m_fontStyle & 2) ? 1 : 0;
        text.m_colour = RgbOf(field.m_red, field.m_green, field.m_blue);
        text.m_fontSize = Pixels(field.m_fontHeight);
        text.m_alignment = MapTextAlignment(field.m_textKind, field.m_alignment);
        text.m_indent = Pixels(field.m_indent);
        text.m_leftMargin = Pixels(field.m_leftMargin);
        text.m_rightMargin = Pixels(field.m_rightMargin);
        text.m_lineSpacing = Pixels(field.m_leading);
    }

    RunChain chain;
    // The first run tells the text engine how the text is edited.
    chain.Current().m_wholeText = field.m_textKind;

    if (field.m_textKind == CTextField::kEdit) {
        for (char16_t c : CharactersOf(field.m_initialText)) {
            if (c == 0)
                break;
            CTextRun& run = chain.Current();
            run.SetFontName(field.m_fontName);
            run.m_fontSize = text.m_fontSize;
            run.m_indent = text.m_indent;
            run.m_leftMargin = text.m_leftMargin;
            run.m_rightMargin = text.m_rightMargin;
            run.m_lineSpacing = text.m_lineSpacing;
            run.m_colour = text.m_colour;
            run.m_opacity = AlphaPercent(field.m_alpha);
            run.m_alignment = static_cast<uint8_t>(text.m_alignment);
            run.m_fontWeight = text.m_fontWeight;
            run.m_italic = static_cast<uint8_t>(text.m_italic);
            run.SetCharacter(c);
            chain.Finish();
        }
    } else if (field.m_textKind == CTextField::kHtmlEdit) {
        const std::u16string html = CharactersOf(Trim(field.m_initialText));
        const size_t n = html.size();
        const auto isDelimiter = [](char16_t c) { return c == u'<' || c == u'>'; };
        CTextRun format(kDefaultFont, kDefaultSize);
        bool bold = false, italic = false;
        const auto takeFormat = [&](CTextRun& run) {
            run.m_alignment = format.m_alignment;
            run.m_fontSize = format.m_fontSize;
            run.m_colour = format.m_colour;
            run.m_fontWeight = format.m_fontWeight;
            run.m_italic = format.m_italic;
            run.m_indent = text.m_indent;
            run.m_leftMargin = text.m_leftMargin;
            run.m_rightMargin = text.m_rightMargin;
            run.SetFontName(format.GetFontName());
        };
        size_t pos = 0;
        while (true) {
            while (pos < n && isDelimiter(html[pos]))
                ++pos;
            if (pos >= n)
                break;
            size_t tagEnd = pos;
            while (tagEnd < n && !isDelimiter(html[tagEnd]))
                ++tagEnd;
            const std::string tagText = quarnel::Utf16ToUtf8(html.substr(pos, tagEnd - pos));
            const std::string_view tag = Trim(tagText);
            pos = tagEnd;
            while (pos < n && html[pos] == u'>')
                ++pos;
            if (StartsWithNoCase(tag, "p ")) {
                ParseParagraphAttributes(format, TrimLeft(tag.substr(1)));
            } else if (StartsWithNoCase(tag, "font")) {
                ParseFontAttributes(format, TrimLeft(tag.substr(4)));
            } else if (StartsWithNoCase(tag, "a ")) {
                ParseAnchorAttributes(format, TrimLeft(tag.substr(1)));
            } else if (quarnel::EqualsNoCase(tag, "b")) {
                bold = true;
            } else if (quarnel::EqualsNoCase(tag, "i")) {
                italic = true;
            } else if (quarnel::EqualsNoCase(tag, "/b")) {
                bold = false;
            } else if (quarnel::EqualsNoCase(tag, "/i")) {
                italic = false;
            } else if (quarnel::EqualsNoCase(tag, "/p")) {
                if (pos >= n)
                    break;
                CTextRun& run = chain.Current();
                takeFormat(run);
                SetBreak(run);
                chain.Finish();
            }
            if (pos >= n || html[pos] == u'<')
                continue;
            const size_t textEnd = std::min(html.find(u'<', pos), n);
            while (pos < textEnd) {
                CTextRun& run = chain.Current();
                const char16_t c = html[pos];
                const size_t semicolon = c == u'&' ? html.find(u';', pos) : std::u16string::npos;
                if (semicolon != std::u16string::npos && semicolon < textEnd) {
                    EntityToChar(run, quarnel::Utf16ToUtf8(html.substr(pos + 1, semicolon - pos - 1)));
                    pos = semicolon + 1;
                } else {
                    run.SetCharacter(c);
                    ++pos;
                }
                format.m_fontWeight = bold ? 700 : 400;
                format.m_italic = italic ? 1 : 0;
                takeFormat(run);
                run.SetUrl(format.m_url);
                run.SetTarget(format.m_target);
                chain.Finish();
            }
            // A link covers only the text right after its tag.
            format.m_url.clear();
            format.SetTarget(-1);
        }
    } else if (field.m_textKind == CTextField::kStatic) {
        for (size_t line = 0; line < field.m_paragraphs.size(); ++line) {
            const SWFMovieData::TextParagraph& paragraph = field.m_paragraphs[line];
            if (line > 0) {
                // The break takes the format of the character before it, so that it keeps that line's height.
                CTextRun& run = chain.Current();
                if (const CTextRun* previous = chain.LastFinished())
                    run.CopyFrom(*previous);
                SetBreak(run);
                chain.Finish();
            }
            for (const SWFMovieData::TextRun& entry : paragraph.runs) {
                for (char16_t c : CharactersOf(entry.text)) {
                    CTextRun& run = chain.Current();
                    run.m_x = Pixels(paragraph.indent);
                    run.m_y = Pixels(paragraph.leading);
                    run.m_leftMargin = Pixels(field.m_leftMargin);
                    run.m_rightMargin = Pixels(field.m_rightMargin);
                    run.m_fontSize = Pixels(entry.height);
                    run.SetFontName(entry.fontName);
                    run.m_colour = RgbOf(entry.red, entry.green, entry.blue);
                    run.m_opacity = AlphaPercent(entry.alpha);
                    run.m_alignment = paragraph.alignment == 1 ? 2 : paragraph.alignment == 2 ? 4 : 1;
                    // The SWF marks raised characters 1 and lowered ones 2; the editor the other way round.
                    run.m_charPosition = entry.verticalPosition == 1 ? 2 : entry.verticalPosition == 2 ? 1 : 0;
                    run.m_fontWeight = (entry.style & 1) ? 700 : 400;
                    run.m_italic = (entry.style & 2) ? 1 : 0;
                    run.SetCharacter(c);
                    chain.Finish();
                }
            }
        }
    }
    StepTo(JobMinimum() + step);

    text.m_runs = chain.Take();
    LayoutTextLines(text);
}
