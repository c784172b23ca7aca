// Texts from a parsed SWF movie.
#include "editor/document/import/swf_importer.h"

#include "model/movie_model.h"
#include "swf/model/text_field.h"

// Placeholder bodies until the text conversion lands: an empty text with the field's box.
void CSwfImporter::BuildText(const SWFMovieData::CTextField& field, int32_t id, int step) {
    if (!m_movie.FindLibraryObject(id)) {
        auto text = std::make_unique<CTextElement>();
        text->m_id = id;
        text->m_left = static_cast<int32_t>(field.m_bounds.xMin * 0.05);
        text->m_top = static_cast<int32_t>(field.m_bounds.yMin * 0.05);
        text->m_right = static_cast<int32_t>(field.m_bounds.xMax * 0.05);
        text->m_bottom = static_cast<int32_t>(field.m_bounds.yMax * 0.05);
        text->m_textType = field.m_textKind;
        m_movie.m_texts.insert(m_movie.m_texts.begin(), std::move(text));
    }
    StepTo(JobMinimum() + step);
}

void CSwfImporter::ParseParagraphAttributes(CTextRun&, std::string_view) {}

void CSwfImporter::ParseFontAttributes(CTextRun&, std::string_view) {}

void CSwfImporter::ParseAnchorAttributes(CTextRun&, std::string_view) {}

void CSwfImporter::EntityToChar(CTextRun&, std::string_view) {}

int32_t MapTextAlignment(int32_t, int32_t) {
    return -1;
}

int32_t AlignIndexFromName(std::string_view) {
    return -1;
}

int32_t TargetIndexFromName(std::string_view) {
    return -1;
}
