#include "editor/stage/text/text_engine_layout.h"

#include "editor/stage/text/text_editor.h"
#include "model/fonts/font_face.h"
#include "model/text_element.h"

#include <map>
#include <tuple>

namespace {

// Every run measured again as the engine measures typed characters (their glyphs' baseline at the
// ascent below the run's top, where the layout expects it): the texts laid out here got their glyphs
// from the model's own measure (the import, a font substitution, a template), whose baseline lies an em
// below the top. Each font and style is tried once without the face's retries: a font that is not
// installed would cost them for every run, and leave the face with the font selected before it; its
// runs keep their glyphs.
void MeasureAsTyped(CTextElement& element) {
    CFontFace face;
    std::string current;
    std::map<std::tuple<std::string, int32_t, uint8_t>, bool> selectable;
    for (auto& run : element.m_runs) {
        const auto key = std::tuple{run->GetFontName(), run->m_fontWeight, run->m_italic};
        auto found = selectable.find(key);
        if (found == selectable.end()) {
            CFontFace probe;
            uint8_t bits =
                uint8_t((run->m_fontWeight == 700 ? kFontStyleBold : 0) | (run->m_italic == 1 ? kFontStyleItalic : 0));
            found = selectable.emplace(key, probe.Select(std::get<0>(key), bits)).first;
        }
        if (found->second)
            run->ApplyFont(face, current);
    }
}

} // namespace

void CTextEngineLayout::LayoutLines(CTextElement& element) {
    MeasureAsTyped(element);
    CTextEditor editor(element);
    editor.LayoutLines();
    editor.ReleaseRuns(); // the runs stay with the element
}
