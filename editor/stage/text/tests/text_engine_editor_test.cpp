// The engine as the document layer's text layout: imported texts and texts whose fonts were substituted
// are laid out by it once the editor has installed it, and keep their positions without it.
#include "editor/stage/text/text_engine_layout.h"

#include "editor/document/document_shell.h"
#include "editor/document/font_substituter.h"
#include "editor/document/import/swf_importer.h"
#include "editor/document/tests/document_test_support.h"
#include "editor/stage/text/text_editor.h"
#include "model/fonts/font_face.h"
#include "model/fonts/system_font_list.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "swf/model/text_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using SWFMovieData::CTextField;

bool SamePoints(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b) {
    return std::ranges::equal(a, b, [](const CPoint2D& p, const CPoint2D& q) { return p.IsSamePoint(q); });
}

std::vector<std::pair<double, double>> Positions(const CTextElement& text) {
    std::vector<std::pair<double, double>> positions;
    for (const auto& run : text.m_runs)
        positions.emplace_back(run->m_x, run->m_y);
    return positions;
}

// Where the engine itself puts the runs of a copy of the text.
std::vector<std::pair<double, double>> EnginePositions(const CTextElement& text) {
    std::unique_ptr<CTextElement> copy = text.Clone();
    for (auto& run : copy->m_runs)
        run->m_x = run->m_y = 0;
    CTextEditor editor(*copy);
    editor.LayoutLines();
    return Positions(*copy);
}

TEST(TextEngineInTheDocumentLayer, ImportedTextsAreLaidOutByTheInstalledEngine) {
    CTextField field;
    field.m_textKind = CTextField::kStatic;
    field.m_bounds = {0, 1200, 0, 900};
    SWFMovieData::TextParagraph first, second;
    SWFMovieData::TextRun run;
    run.fontName = "DejaVu Sans";
    run.height = 400;
    run.text = "Wide text";
    first.runs = {run};
    first.leading = 100;
    run.text = "on two";
    second.runs = {run};
    second.alignment = 2;
    field.m_paragraphs = {first, second};
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        std::optional<CTextEngineInstaller> engine;
        if (installed)
            engine.emplace();
        CMovieModel movie;
        CSwfImporter importer(movie, nullptr, "test.swf");
        importer.BuildText(field, 4, 10);
        const CTextElement* text = movie.FindLibraryObject(4);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->m_runs.size(), 16u);
        EXPECT_EQ(Positions(*text) == EnginePositions(*text), installed);
        if (installed) {
            // Wrapped to the 60-pixel box: more than the two paragraph lines.
            EXPECT_GT(text->m_runs[15]->m_y, text->m_runs[9]->m_y);
            EXPECT_GT(text->m_runs[9]->m_y, text->m_runs[0]->m_y);
        }
    }
}

TEST(TextEngineInTheDocumentLayer, TextsWithSubstitutedFontsAreLaidOutAgain) {
    DocumentTestFolders folders;
    RecordingDocumentShell shell;
    quarnel::RecordingMessageSink messages;
    InstalledFace face;
    face.families = {"DejaVu Sans"};
    face.path = "/fonts/DejaVu Sans.ttf";
    CSystemFontList fonts({face}, "DejaVu Sans");
    shell.m_missingFontsDialog = [](CFontSubstituter& s) {
        for (auto& record : s.GetRecords())
            record.m_substitute = "DejaVu Sans";
        return true;
    };
    const CTextEngineInstaller engine;
    CMovieModel movie;
    auto owned = std::make_unique<CTextElement>();
    owned->m_right = 200;
    owned->m_bottom = 40;
    for (char16_t c : std::u16string(u"abc")) {
        owned->m_runs.push_back(std::make_unique<CTextRun>("NoSuchFont", 20));
        owned->m_runs.back()->SetCharacter(c);
    }
    CTextElement& text = *owned;
    movie.AddLibraryObject(std::move(owned));
    CFontSubstituter substituter(movie, &fonts);
    EXPECT_EQ(substituter.Check(false), 1);
    ASSERT_EQ(text.m_runs[0]->GetFontName(), "DejaVu Sans");
    EXPECT_EQ(text.m_runs[0]->m_x, 3);
    EXPECT_EQ(text.m_runs[1]->m_x, 3 + text.m_runs[0]->m_advance);
    EXPECT_GT(text.m_runs[0]->m_y, 2);
    EXPECT_EQ(Positions(text), EnginePositions(text));
}

// Texts laid out by the engine got their glyphs from the model's own measure (the import, a substitution,
// a template), with the baseline an em below the run's top: the engine measures them again with its face,
// so that they sit where it puts them, as typed characters do. A font that is not installed leaves its
// runs' glyphs alone and does not hand the next font's runs the glyphs of another.
TEST(TextEngineInTheDocumentLayer, GlyphsAreMeasuredAgainAsTheEngineMeasuresTypedOnes) {
    const CTextEngineInstaller engine;
    CTextElement text;
    text.m_right = 300;
    text.m_bottom = 40;
    const struct {
        const char* font;
        char16_t character;
    } runs[] = {{"DejaVu Sans", u'H'}, {"NoSuchFont", u'x'}, {"NoSuchFont", u'y'}, {"DejaVu Serif", u'H'}};
    for (const auto& r : runs) {
        text.m_runs.push_back(std::make_unique<CTextRun>(r.font, 30));
        CTextRun& run = *text.m_runs.back();
        run.SetCharacter(r.character);
        run.m_italic = 0;
        run.BuildGlyphs();
    }
    text.m_runs[1]->m_pathPoints = {CPoint2D(1, 2)}; // a glyph of its own, kept
    text.m_runs[1]->m_pathTypes = {6};
    LayoutTextLines(text);
    for (size_t k : {size_t(0), size_t(3)}) {
        SCOPED_TRACE(k);
        CTextRun typed(runs[k].font, 30);
        typed.SetCharacter(runs[k].character);
        typed.m_italic = 0;
        CFontFace face;
        std::string current;
        ASSERT_TRUE(typed.ApplyFont(face, current));
        ASSERT_FALSE(typed.m_pathPoints.empty());
        EXPECT_TRUE(SamePoints(text.m_runs[k]->m_pathPoints, typed.m_pathPoints));
        EXPECT_EQ(text.m_runs[k]->m_advance, typed.m_advance);
    }
    EXPECT_TRUE(SamePoints(text.m_runs[1]->m_pathPoints, {CPoint2D(1, 2)}));
    EXPECT_TRUE(text.m_runs[2]->m_pathPoints.empty());
}

TEST(TextEngineInTheDocumentLayer, TheInstallerGivesThePreviousLayoutBack) {
    CTextElement text;
    text.m_right = 100;
    text.m_runs.push_back(std::make_unique<CTextRun>("DejaVu Sans", 10));
    text.m_runs[0]->m_x = 50;
    {
        const CTextEngineInstaller engine;
        LayoutTextLines(text);
        EXPECT_EQ(text.m_runs[0]->m_x, 3);
        EXPECT_EQ(text.m_runs.size(), 1u) << "the runs stay with the element";
    }
    text.m_runs[0]->m_x = 50;
    LayoutTextLines(text);
    EXPECT_EQ(text.m_runs[0]->m_x, 50);
}

} // namespace
