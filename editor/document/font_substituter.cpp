/*
 * Finds the fonts a movie names but the system lacks, and swaps in the user's choices. Check walks
 * the texts, and Collect fills three lists: the missing names, the runs that use them and the
 * texts to lay out again. ShowDialog lets the dialog complete the records, then applies them. The
 * lists hold raw pointers into the movie, so its texts and runs must stay in place until
 * ShowDialog is done.
 */
#include "editor/document/font_substituter.h"

#include "editor/document/document_shell.h"
#include "editor/document/document_strings.h"
#include "editor/stage/text/text_layout.h"
#include "model/fonts/font_objects.h"
#include "model/fonts/system_font_list.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <algorithm>

CFontSubstituter::CFontSubstituter(CMovieModel& movie, const CSystemFontList* fonts) : m_movie(movie), m_fonts(fonts) {}

int CFontSubstituter::Check(bool reportWhenNone) {
    for (const auto& text : m_movie.m_texts)
        Collect(*text);
    if (m_runs.empty() && m_elements.empty()) {
        if (reportWhenNone)
            quarnel::ShowMessage(std::string(DocumentStrings::kNoMissingFonts));
        return 0;
    }
    return ShowDialog();
}

void CFontSubstituter::Collect(CTextElement& element) {
    if (!element.m_runs.empty()) {
        bool joined = false;
        for (const auto& run : element.m_runs)
            if (NoteMissing(run->GetFontName())) {
                m_runs.push_back(run.get());
                joined = true;
            }
        if (joined)
            AddElement(element);
        return;
    }
    if (element.m_textType == TextType::Static)
        return;
    if (NoteMissing(element.m_fontName))
        AddElement(element);
}

bool CFontSubstituter::NoteMissing(const std::string& name) {
    if (name.empty())
        return false;
    // Looked up first, so a repeated name adds no second record and needs no search of the
    // installed fonts; "Arial" and "ARIAL" share the record with the spelling met first.
    if (FindFont(name))
        return true;
    if (IsFontInstalled(name))
        return false;
    m_records.push_back({name, {}});
    return true;
}

// The pointer goes into m_records, so adding a record can invalidate it.
MissingFontRecord* CFontSubstituter::FindFont(std::string_view name) {
    for (auto& record : m_records)
        if (quarnel::EqualsNoCase(record.m_fontName, name))
            return &record;
    return nullptr;
}

bool CFontSubstituter::IsFontInstalled(std::string_view name) {
    if (!m_fonts)
        m_fonts = GetSystemFontList();
    // Without a font list nothing counts as installed, and each non-empty name is recorded as
    // missing.
    return m_fonts && m_fonts->FindFamily(name);
}

void CFontSubstituter::AddElement(CTextElement& element) {
    if (std::find(m_elements.begin(), m_elements.end(), &element) == m_elements.end())
        m_elements.push_back(&element);
}

const std::string* CFontSubstituter::SubstituteFor(std::string_view name) {
    const MissingFontRecord* record = FindFont(name);
    return record && !record->m_substitute.empty() ? &record->m_substitute : nullptr;
}

int CFontSubstituter::ShowDialog() {
    if (!GetDocumentShell().RunMissingFontsDialog(*this))
        return 0;
    // Runs get their font and glyphs first, so that the layout below finds them already changed.
    for (CTextRun* run : m_runs)
        if (const std::string* substitute = SubstituteFor(run->GetFontName())) {
            run->SetFontName(*substitute);
            run->BuildGlyphs();
        }
    for (CTextElement* element : m_elements) {
        // A text noted for its runs changes its own font only if that name has a substitute too.
        // Where the user chose none, the old font stays, though the text is still laid out again.
        if (const std::string* substitute = SubstituteFor(element->m_fontName))
            element->m_fontName = *substitute;
        LayoutTextLines(*element);
    }
    return 1;
}
