// Texts from a parsed SWF movie: static texts (lines of glyph runs), plain edit texts and HTML edit texts
// become text elements with one run per character, each carrying its whole format.
#include "editor/document/import/swf_importer.h"

#include "editor/document/swf_mapping/style_mapping.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "editor/stage/text/text_layout.h"
#include "model/movie_model.h"
#include "platform/text.h"
#include "swf/model/text_field.h"

#include <cmath>
#include <cstdlib>

using SWFMovieData::CTextField;

namespace {

constexpr std::string_view kDefaultFont = "Arial";
constexpr int32_t kDefaultSize = 31;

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
    run.m_charKind = RunCharKind::SingleByte;
    run.m_char = {0, 0, 0};
    run.m_char[0] = static_cast<uint8_t>(CharOfHtmlEntity(name));
}

namespace {

// The box of the text, in pixels.
void SetTextBox(const CTextField& field, CTextElement& text) {
    text.m_left = FromSwfTwips(field.m_bounds.xMin);
    text.m_top = FromSwfTwips(field.m_bounds.yMin);
    text.m_right = FromSwfTwips(field.m_bounds.xMax);
    text.m_bottom = FromSwfTwips(field.m_bounds.yMax);
}

// A plain edit text: every character up to the first NUL in the text's one format.
void AddEditRuns(const CTextField& field, const CTextElement& text, RunChain& chain) {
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
        run.m_opacity = FromSwfAlpha(field.m_alpha);
        run.m_alignment = static_cast<uint8_t>(text.m_alignment);
        run.m_fontWeight = text.m_fontWeight;
        run.m_italic = static_cast<uint8_t>(text.m_italic);
        run.SetCharacter(c);
        chain.Finish();
    }
}

// Whole numbers of an attribute value ("40,80,120"), in order.
std::vector<int32_t> NumbersOf(std::string_view value) {
    std::vector<int32_t> numbers;
    std::string piece;
    for (size_t k = 0; k <= value.size(); ++k) {
        if (k == value.size() || value[k] == ',') {
            const std::string_view trimmed = Trim(piece);
            if (!trimmed.empty())
                numbers.push_back(std::atoi(std::string(trimmed).c_str()));
            piece.clear();
        } else {
            piece += value[k];
        }
    }
    return numbers;
}

// An HTML edit text: tags between < and > change the format (p align, font face, color and size, a href
// and target, b and i, textformat margins, indent, leading and tab stops); "</p>" ends a paragraph with a
// break, except at the very end; the text between tags becomes characters, entities among them.
class HtmlRuns {
public:
    HtmlRuns(CSwfImporter& importer, CTextElement& text, RunChain& chain)
        : m_importer(importer), m_text(text), m_chain(chain), m_format(kDefaultFont, kDefaultSize) {
        TakeFieldLayout();
    }

    void Add(std::string_view source) {
        const std::u16string html = CharactersOf(Trim(source));
        const size_t n = html.size();
        const auto isDelimiter = [](char16_t c) { return c == u'<' || c == u'>'; };
        size_t pos = 0;
        while (true) {
            while (pos < n && isDelimiter(html[pos]))
                ++pos;
            if (pos >= n)
                break;
            size_t tagEnd = pos;
            while (tagEnd < n && !isDelimiter(html[tagEnd]))
                ++tagEnd;
            const std::string tag = quarnel::Utf16ToUtf8(html.substr(pos, tagEnd - pos));
            pos = tagEnd;
            while (pos < n && html[pos] == u'>')
                ++pos;
            if (!ApplyTag(Trim(tag), pos >= n))
                break;
            if (pos >= n || html[pos] == u'<')
                continue;
            const size_t textEnd = std::min(html.find(u'<', pos), n);
            AddCharacters(html, pos, textEnd);
            pos = textEnd;
            // A link covers only the text right after its tag.
            m_format.m_url.clear();
            m_format.SetTarget(-1);
        }
    }

private:
    // False when the tag ends the text.
    bool ApplyTag(std::string_view tag, bool atEnd) {
        if (StartsWithNoCase(tag, "p ")) {
            m_importer.ParseParagraphAttributes(m_format, TrimLeft(tag.substr(1)));
        } else if (StartsWithNoCase(tag, "font")) {
            m_fonts.push_back({m_format.GetFontName(), m_format.m_fontSize, m_format.m_colour});
            m_importer.ParseFontAttributes(m_format, TrimLeft(tag.substr(4)));
        } else if (quarnel::EqualsNoCase(tag, "/font")) {
            // The face, size and colour go back to what they were before the font tag it closes.
            if (!m_fonts.empty()) {
                const FontState& outer = m_fonts.back();
                m_format.SetFontName(outer.face);
                m_format.m_fontSize = outer.size;
                m_format.m_colour = outer.colour;
                m_fonts.pop_back();
            }
        } else if (StartsWithNoCase(tag, "a ")) {
            m_importer.ParseAnchorAttributes(m_format, TrimLeft(tag.substr(1)));
        } else if (StartsWithNoCase(tag, "textformat")) {
            ParseLayoutAttributes(TrimLeft(tag.substr(10)));
        } else if (quarnel::EqualsNoCase(tag, "/textformat")) {
            TakeFieldLayout();
        } else if (quarnel::EqualsNoCase(tag, "b")) {
            m_bold = true;
        } else if (quarnel::EqualsNoCase(tag, "i")) {
            m_italic = true;
        } else if (quarnel::EqualsNoCase(tag, "/b")) {
            m_bold = false;
        } else if (quarnel::EqualsNoCase(tag, "/i")) {
            m_italic = false;
        } else if (quarnel::EqualsNoCase(tag, "/p")) {
            if (atEnd)
                return false;
            CTextRun& run = m_chain.Current();
            TakeFormat(run);
            SetBreak(run);
            m_chain.Finish();
        }
        return true;
    }

    void AddCharacters(const std::u16string& html, size_t pos, size_t end) {
        while (pos < end) {
            CTextRun& run = m_chain.Current();
            const char16_t c = html[pos];
            const size_t semicolon = c == u'&' ? html.find(u';', pos) : std::u16string::npos;
            if (semicolon != std::u16string::npos && semicolon < end) {
                m_importer.EntityToChar(run, quarnel::Utf16ToUtf8(html.substr(pos + 1, semicolon - pos - 1)));
                pos = semicolon + 1;
            } else {
                run.SetCharacter(c);
                ++pos;
            }
            m_format.m_fontWeight = m_bold ? 700 : 400;
            m_format.m_italic = m_italic ? 1 : 0;
            TakeFormat(run);
            run.SetUrl(m_format.m_url);
            run.SetTarget(m_format.m_target);
            m_chain.Finish();
        }
    }

    void TakeFormat(CTextRun& run) const {
        run.m_alignment = m_format.m_alignment;
        run.m_fontSize = m_format.m_fontSize;
        run.m_colour = m_format.m_colour;
        run.m_fontWeight = m_format.m_fontWeight;
        run.m_italic = m_format.m_italic;
        run.m_indent = m_format.m_indent;
        run.m_leftMargin = m_format.m_leftMargin;
        run.m_rightMargin = m_format.m_rightMargin;
        run.m_lineSpacing = m_format.m_lineSpacing;
        run.SetFontName(m_format.GetFontName());
    }

    // The paragraph settings of the field, which a textformat tag overrides until it closes.
    void TakeFieldLayout() {
        m_format.m_indent = m_text.m_indent;
        m_format.m_leftMargin = m_text.m_leftMargin;
        m_format.m_rightMargin = m_text.m_rightMargin;
        m_format.m_lineSpacing = m_text.m_lineSpacing;
    }

    // leftmargin, rightmargin, indent and leading in pixels; tabstops, a list of pixels, for the text.
    void ParseLayoutAttributes(std::string_view attributes) {
        const auto tokens = QuoteTokens(attributes);
        for (size_t k = 0; k + 1 < tokens.size(); k += 2) {
            const std::string name = WithoutBlanks(tokens[k]);
            const std::string value(Trim(tokens[k + 1]));
            if (quarnel::EqualsNoCase(name, "leftmargin="))
                m_format.m_leftMargin = std::atoi(value.c_str());
            else if (quarnel::EqualsNoCase(name, "rightmargin="))
                m_format.m_rightMargin = std::atoi(value.c_str());
            else if (quarnel::EqualsNoCase(name, "indent="))
                m_format.m_indent = std::atoi(value.c_str());
            else if (quarnel::EqualsNoCase(name, "leading="))
                m_format.m_lineSpacing = std::atoi(value.c_str());
            else if (quarnel::EqualsNoCase(name, "tabstops="))
                m_text.m_tabStops = NumbersOf(value);
        }
    }

    struct FontState {
        std::string face;
        int32_t size;
        int32_t colour;
    };

    CSwfImporter& m_importer;
    CTextElement& m_text;
    RunChain& m_chain;
    CTextRun m_format;
    std::vector<FontState> m_fonts; // the formats the open font tags replaced, innermost last
    bool m_bold = false, m_italic = false;
};

// A static text: its paragraphs' runs, character by character, a break between paragraphs.
void AddStaticRuns(const CTextField& field, RunChain& chain) {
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
                run.m_x = FromSwfTwips(paragraph.indent);
                run.m_y = FromSwfTwips(paragraph.leading);
                run.m_leftMargin = FromSwfTwips(field.m_leftMargin);
                run.m_rightMargin = FromSwfTwips(field.m_rightMargin);
                run.m_fontSize = FromSwfTwips(entry.height);
                run.SetFontName(entry.fontName);
                run.m_colour = int32_t(RgbWord(entry.red, entry.green, entry.blue));
                run.m_opacity = FromSwfAlpha(entry.alpha);
                run.m_alignment = static_cast<uint8_t>(MapTextAlignment(CTextField::kStatic, paragraph.alignment));
                run.m_charPosition = FromSwfVerticalPosition(entry.verticalPosition);
                run.m_fontWeight = FromSwfTextWeight(entry.style);
                run.m_italic = FromSwfTextItalic(entry.style);
                run.SetCharacter(c);
                chain.Finish();
            }
        }
    }
}

} // namespace

void CSwfImporter::BuildText(const CTextField& field, int32_t id, int step) {
    SetJobText(std::string(SwfImportStrings::kBuildText));
    if (m_movie.FindLibraryObject(id))
        return;
    auto owned = std::make_unique<CTextElement>();
    CTextElement& text = *owned;
    m_movie.m_texts.insert(m_movie.m_texts.begin(), std::move(owned));
    text.m_id = id;
    SetTextBox(field, text);
    text.m_textType = field.m_textKind;
    if (field.m_textKind == CTextField::kEdit || field.m_textKind == CTextField::kHtmlEdit)
        FromSwfEditSettings(field, text);

    RunChain chain;
    // The first run tells the text engine how the text is edited.
    chain.Current().m_wholeText = field.m_textKind;
    if (field.m_textKind == CTextField::kEdit)
        AddEditRuns(field, text, chain);
    else if (field.m_textKind == CTextField::kHtmlEdit)
        HtmlRuns(*this, text, chain).Add(field.m_initialText);
    else if (field.m_textKind == CTextField::kStatic)
        AddStaticRuns(field, chain);
    StepTo(JobMinimum() + step);

    text.m_runs = chain.Take();
    LayoutTextLines(text);
}
