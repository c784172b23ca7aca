// Texts of the movie builder: static texts as paragraphs of format runs, dynamic texts as edit texts with
// their plain characters, HTML texts as edit texts with HTML made from the runs and the fonts it names.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/swf_mapping/style_mapping.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "swf/model/font_record.h"
#include "swf/tags/font_tags.h"

#include <cstdio>

using SWFMovieData::CTextField;
using SWFMovieData::TextFontUse;
using SWFMovieData::TextParagraph;
using SWFMovieData::TextRun;

namespace {

constexpr int32_t kBold = 700;

uint8_t Red(int32_t colour) {
    return uint8_t(colour);
}
uint8_t Green(int32_t colour) {
    return uint8_t(colour >> 8);
}
uint8_t Blue(int32_t colour) {
    return uint8_t(colour >> 16);
}
int32_t Rgb(int32_t colour) {
    return colour & 0xFFFFFF;
}

// The character as the SWF strings carry it (UTF-8); a paragraph break is its carriage return.
std::string CharacterOf(const CTextRun& run) {
    return run.IsLineBreak() ? std::string("\r") : run.GetCharacterText();
}

bool IsSingleByte(const CTextRun& run, char byte) {
    return run.m_charKind == RunCharKind::SingleByte && char(run.m_char[0]) == byte;
}

void BuildDynamicText(const CTextElement& text, CTextField& field) {
    field.m_fontName = text.m_fontName;
    field.m_fontStyle = ToSwfTextStyle(text.m_fontWeight, text.m_italic);
    for (const auto& run : text.m_runs)
        field.m_initialText += CharacterOf(*run);
}

// The HTML of a text: a p tag per paragraph, inside a textformat tag where the paragraph's margins, indent
// or leading differ from the field's or the text has tab stops; a font tag wherever font, size or colour
// change, b and i tags for weight and italic, a tags for links.
class HtmlWriter {
public:
    HtmlWriter(CTextField& field, const CTextElement& text) : m_field(field), m_text(text) {}

    void Write(const std::vector<std::unique_ptr<CTextRun>>& runs) {
        for (size_t i = 0; i < runs.size(); ++i)
            WriteRun(*runs[i], i == 0, i + 1 == runs.size());
        m_field.m_initialText = std::move(m_html);
    }

private:
    enum Change : unsigned { kFace = 1, kSize = 2, kColour = 4, kWeight = 8, kItalic = 16, kLink = 32 };
    static constexpr unsigned kFontTag = kFace | kSize | kColour;

    void WriteRun(const CTextRun& r, bool first, bool last) {
        unsigned bits = 0;
        if (m_previous && !m_previous->IsLineBreak()) {
            const CTextRun& p = *m_previous;
            if (p.GetFontName() != r.GetFontName())
                bits |= kFace;
            if (p.m_fontSize != r.m_fontSize)
                bits |= kSize;
            if (Rgb(p.m_colour) != Rgb(r.m_colour))
                bits |= kColour;
            if (p.m_fontWeight != r.m_fontWeight)
                bits |= kWeight;
            if (p.m_italic != r.m_italic)
                bits |= kItalic;
            if (p.m_url != r.m_url || p.m_target != r.m_target)
                bits |= kLink;
        } else {
            OpenLayout(r);
            // Every paragraph ends with "</p>", so an alignment other than centre or right (only foreign
            // files hold one) opens a left paragraph rather than leave that tag unmatched.
            switch (r.m_alignment) {
            case 2:
                m_html += "<p align=\"center\">";
                break;
            case 4:
                m_html += "<p align=\"right\">";
                break;
            default:
                m_html += "<p align=\"left\">";
                break;
            }
            bits = kFontTag;
        }

        if (bits & kFontTag) {
            if (m_previous)
                CloseStyle();
            if (m_linkOpen) {
                m_html += "</a>";
                m_linkOpen = false;
            }
            m_html += "<font";
            ++m_openFonts;
        }
        if (bits & kFace) {
            const TextFontUse use{r.GetFontName(), ToSwfTextStyle(r.m_fontWeight, r.m_italic)};
            m_field.m_htmlFonts.push_back(use);
            if (m_firstFont) {
                m_field.m_fontName = use.fontName;
                m_field.m_fontStyle = use.style;
                m_firstFont = false;
            }
            Append(" face=\"%s\"", use.fontName.c_str());
        }
        if (bits & kSize)
            Append(" size=\"%d\"", r.m_fontSize);
        if (bits & kColour)
            Append(" color=\"#%02X%02X%02X\"", Red(r.m_colour), Green(r.m_colour), Blue(r.m_colour));
        if (bits & kFontTag)
            m_html += ">";

        if ((bits & kLink) || !m_linkOpen) {
            if (m_linkOpen) {
                CloseStyle();
                m_html += "</a>";
                m_linkOpen = false;
                if (!(bits & (kWeight | kItalic)))
                    OpenStyle(r);
            }
            if (!r.m_url.empty()) {
                Append("<a href=\"%s\"", r.m_url.c_str());
                if (const std::string_view target = TargetName(r.m_target); !target.empty())
                    Append(" target=\"%s\"", std::string(target).c_str());
                m_html += ">";
                m_linkOpen = true;
            }
        }

        if (first) {
            OpenStyle(r);
        } else if (bits & (kWeight | kItalic)) {
            m_field.m_htmlFonts.push_back({r.GetFontName(), ToSwfTextStyle(r.m_fontWeight, r.m_italic)});
            CloseStyle();
            OpenStyle(r);
        } else if (bits & kFontTag) {
            OpenStyle(r);
        }

        if (!r.IsLineBreak())
            WriteCharacter(r);

        if (r.IsLineBreak() || last) {
            // The open tags follow the run's format here, so closing them by the flags is closing them by
            // the run's weight and italic.
            CloseStyle();
            if (m_linkOpen) {
                m_html += "</a>";
                m_linkOpen = false;
            }
            for (; m_openFonts > 0; --m_openFonts)
                m_html += "</font>";
            m_html += "</p>";
            if (m_layoutOpen) {
                m_html += "</textformat>";
                m_layoutOpen = false;
            }
        }
        m_previous = &r;
    }

    // The paragraph's own layout, where it is not the field's (which the edit text's layout carries).
    void OpenLayout(const CTextRun& r) {
        if (r.m_leftMargin == m_text.m_leftMargin && r.m_rightMargin == m_text.m_rightMargin &&
            r.m_indent == m_text.m_indent && r.m_lineSpacing == m_text.m_lineSpacing && m_text.m_tabStops.empty())
            return;
        Append("<textformat leftmargin=\"%d\" rightmargin=\"%d\" indent=\"%d\" leading=\"%d\"", r.m_leftMargin,
               r.m_rightMargin, r.m_indent, r.m_lineSpacing);
        if (!m_text.m_tabStops.empty()) {
            std::string stops;
            for (int32_t stop : m_text.m_tabStops)
                stops += (stops.empty() ? "" : ",") + std::to_string(stop);
            Append(" tabstops=\"%s\"", stops.c_str());
        }
        m_html += ">";
        m_layoutOpen = true;
    }

    void WriteCharacter(const CTextRun& r) {
        if (r.m_charKind != RunCharKind::SingleByte) {
            m_html += r.GetCharacterText();
            return;
        }
        const char c = char(r.m_char[0]);
        // A space is written as one unless it follows a space, which HTML would fold into it.
        const char* entity = c == ' ' && !(m_previous && IsSingleByte(*m_previous, ' ')) ? nullptr : HtmlEntityOf(c);
        if (entity)
            (m_html += '&').append(entity) += ';';
        else
            m_html += r.GetCharacterText();
    }

    // Opens b and i for the run's weight and italic where they are not open yet.
    void OpenStyle(const CTextRun& r) {
        if (r.m_fontWeight == kBold && !m_boldOpen) {
            m_html += "<b>";
            m_boldOpen = true;
        }
        if (r.m_italic == 1 && !m_italicOpen) {
            m_html += "<i>";
            m_italicOpen = true;
        }
    }

    void CloseStyle() {
        if (m_italicOpen) {
            m_html += "</i>";
            m_italicOpen = false;
        }
        if (m_boldOpen) {
            m_html += "</b>";
            m_boldOpen = false;
        }
    }

    template <typename... Args> void Append(const char* format, Args... args) {
        const int n = std::snprintf(nullptr, 0, format, args...);
        if (n <= 0)
            return;
        std::string piece(size_t(n) + 1, '\0');
        std::snprintf(piece.data(), piece.size(), format, args...);
        piece.resize(size_t(n));
        m_html += piece;
    }

    CTextField& m_field;
    const CTextElement& m_text;
    std::string m_html;
    const CTextRun* m_previous = nullptr;
    int m_openFonts = 0;
    bool m_boldOpen = false, m_italicOpen = false, m_linkOpen = false, m_layoutOpen = false;
    bool m_firstFont = true;
};

// The format of a static run; its text starts empty.
TextRun RunFormat(const CTextRun& r) {
    TextRun run;
    run.fontName = r.GetFontName();
    run.style = ToSwfTextStyle(r.m_fontWeight, r.m_italic);
    run.red = Red(r.m_colour);
    run.green = Green(r.m_colour);
    run.blue = Blue(r.m_colour);
    run.alpha = ToSwfAlpha(r.m_opacity);
    run.height = uint16_t(ToSwfTwipsWithin(r.m_fontSize, 0, kMaxTextHeightTwips, "the font size"));
    run.lineHeight = uint16_t(ToSwfTwips(r.m_lineHeight));
    run.verticalPosition = ToSwfVerticalPosition(r.m_charPosition);
    // The run option holds the character spacing that the text editor adds after each character.
    run.letterSpacing = ToSwfTwips(r.m_runOption);
    return run;
}

// Whether two neighbouring characters need runs of their own. Alpha, line height, paragraph settings and
// links do not split runs.
bool FormatsDiffer(const CTextRun& a, const CTextRun& b) {
    return a.GetFontName() != b.GetFontName() || a.m_fontSize != b.m_fontSize || Rgb(a.m_colour) != Rgb(b.m_colour) ||
           a.m_charPosition != b.m_charPosition || a.m_fontWeight != b.m_fontWeight || a.m_italic != b.m_italic ||
           a.m_runOption != b.m_runOption;
}

void BuildStaticText(const CTextElement& text, CTextField& field) {
    const CTextRun* previous = nullptr;
    TextParagraph paragraph;
    TextRun current;
    for (size_t i = 0; i < text.m_runs.size(); ++i) {
        const CTextRun& r = *text.m_runs[i];
        bool newRun = false;
        if (!previous || previous->IsLineBreak()) {
            paragraph.indent = ToSwfTwips(r.m_indent);
            paragraph.alignment = ToSwfAlignment(r.m_alignment);
            paragraph.leading = uint16_t(ToSwfTwips(r.m_lineSpacing));
            paragraph.leftMargin = uint16_t(ToSwfTwips(r.m_leftMargin));
            paragraph.rightMargin = uint16_t(ToSwfTwips(r.m_rightMargin));
            current = RunFormat(r);
        } else {
            newRun = FormatsDiffer(r, *previous);
        }

        if (r.IsLineBreak()) {
            paragraph.runs.push_back(std::move(current));
            field.m_paragraphs.push_back(std::move(paragraph));
            current = TextRun();
            paragraph = TextParagraph();
        } else if (newRun) {
            paragraph.runs.push_back(std::move(current));
            current = RunFormat(r);
            current.glyphCount = 1;
            current.text = CharacterOf(r);
        } else {
            ++current.glyphCount;
            current.text += CharacterOf(r);
        }

        if (i + 1 == text.m_runs.size() && !r.IsLineBreak()) {
            paragraph.runs.push_back(std::move(current));
            field.m_paragraphs.push_back(std::move(paragraph));
        }
        previous = &r;
    }
}

} // namespace

int CMovieBuilder::SymbolIdForText(int32_t id, bool create) {
    if (int found = FindSymbol(ElementKind::Text, id))
        return found;
    if (!create)
        return 0;
    CTextElement* text = m_movie->FindLibraryObject(id);
    if (!text)
        return 0;
    std::unique_ptr<CTextField> field = BuildTextField(text);
    UseKeptFonts(*field);
    const int swfId = AppendSymbol(std::move(field));
    RecordSymbol(ElementKind::Text, id, swfId);
    return swfId;
}

void CMovieBuilder::UseKeptFonts(const CTextField& field) {
    if (m_movie->m_embeddedFonts.empty())
        return;
    const auto use = [&](const std::string& name, uint8_t style) {
        const CEmbeddedFont* kept = m_movie->FindEmbeddedFont(name, style);
        if (!kept || !m_keptFontsUsed.insert(kept).second)
            return;
        auto font = std::make_unique<SWFMovieData::FontRecord>();
        auto tag = kept->TagCode() == TagDefineFont3::kCode ? std::unique_ptr<CFontTagBase>(new TagDefineFont3)
                                                            : std::unique_ptr<CFontTagBase>(new TagDefineFont2);
        if (!tag->LoadKept(kept->TagCode(), kept->Body().data(), uint32_t(kept->Body().size()), *font,
                           m_result->m_property->m_version))
            return; // a body that does not decode: the installed font of that name serves
        // The texts name the font as the movie knows it.
        font->m_fontName = kept->m_name;
        font->m_style = kept->m_style;
        font->SetDefinition(std::move(tag));
        AppendSymbol(std::move(font));
    };
    switch (field.m_textKind) {
    case CTextField::kEdit:
        use(field.m_fontName, field.m_fontStyle);
        break;
    case CTextField::kHtmlEdit:
        use(field.m_fontName, field.m_fontStyle);
        for (const TextFontUse& font : field.m_htmlFonts)
            use(font.fontName, font.style);
        break;
    default:
        for (const TextParagraph& paragraph : field.m_paragraphs)
            for (const TextRun& run : paragraph.runs)
                use(run.fontName, run.style);
        break;
    }
}

std::unique_ptr<SWFMovieData::CTextField> CMovieBuilder::BuildTextField(CTextElement* text) {
    auto field = std::make_unique<CTextField>();
    field->m_textKind = uint8_t(text->m_textType);
    field->m_bounds.xMin = ToSwfTwipsWithin(text->m_left, -kMaxSwfTwips, kMaxSwfTwips, "a text box's edge");
    field->m_bounds.xMax = ToSwfTwipsWithin(text->m_right, -kMaxSwfTwips, kMaxSwfTwips, "a text box's edge");
    field->m_bounds.yMin = ToSwfTwipsWithin(text->m_top, -kMaxSwfTwips, kMaxSwfTwips, "a text box's edge");
    field->m_bounds.yMax = ToSwfTwipsWithin(text->m_bottom, -kMaxSwfTwips, kMaxSwfTwips, "a text box's edge");
    if (text->m_textType != TextType::Static)
        ToSwfEditSettings(*text, *field);
    switch (text->m_textType) {
    case TextType::Static:
        BuildStaticText(*text, *field);
        break;
    case TextType::Dynamic:
        BuildDynamicText(*text, *field);
        break;
    case TextType::Html:
        HtmlWriter(*field, *text).Write(text->m_runs);
        break;
    default:
        break;
    }
    return field;
}
