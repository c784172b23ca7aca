/*
 * Tests the check that finds a movie's fonts absent from the system list, asks for substitutes
 * through the shell's dialog and writes the confirmed ones into the texts. The fixture pairs a
 * movie and a two-face font list with recorders for the shell's calls, the repeated layouts and
 * the messages. A test adds texts, sets the dialog's answer, runs Check, then reads the fonts in
 * the movie and what the recorders caught.
 */
#include "editor/document/font_substituter.h"

#include "editor/document/document_shell.h"
#include "editor/document/tests/document_test_folders.h"
#include "editor/stage/text/text_layout.h"
#include "model/fonts/system_font_list.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

namespace {

// The texts laid out again, in order.
class RecordingLayout : public ITextLayout {
public:
    // SetTextLayout hands back the layout it replaces; the destructor puts that one back, so no
    // later test lays out through a destroyed recorder.
    RecordingLayout() : m_previous(SetTextLayout(this)) {}
    ~RecordingLayout() override { SetTextLayout(m_previous); }
    void LayoutLines(CTextElement& element) override { m_laidOut.push_back(&element); }
    std::vector<CTextElement*> m_laidOut;

private:
    ITextLayout* m_previous;
};

class FontSubstituterTest : public ::testing::Test {
protected:
    // With only these two faces in the list, "NoSuch", "Gone" and "Other" are missing in every
    // test.
    FontSubstituterTest() : m_fonts({Face("DejaVu Sans"), Face("Arial")}, "DejaVu Sans") {}

    // Static because the constructor's initializer list calls it before m_fonts exists.
    static InstalledFace Face(const char* family) {
        InstalledFace face;
        face.families = {family};
        face.path = "/fonts/" + std::string(family) + ".ttf";
        return face;
    }
    // A text of one run per character, each run in the font given for it.
    CTextElement& Text(const std::vector<const char*>& runFonts, int32_t type = TextType::Static) {
        auto text = std::make_unique<CTextElement>();
        text->m_textType = type;
        for (const char* font : runFonts)
            text->m_runs.push_back(std::make_unique<CTextRun>(font, 20));
        for (auto& run : text->m_runs)
            run->SetCharacter(u'a');
        // The reference is taken before the move. Moving the unique_ptr hands over ownership but
        // leaves the text at its address, so tests can go on using it.
        CTextElement& raw = *text;
        m_movie.AddLibraryObject(std::move(text));
        return raw;
    }
    // The dialog confirms with this substitute for every record.
    void ConfirmWith(const std::string& face) {
        // The face is captured by value, since the dialog runs later, inside Check, when
        // ConfirmWith has returned.
        m_shell.m_missingFontsDialog = [face](CFontSubstituter& s) {
            for (auto& record : s.GetRecords())
                record.m_substitute = face;
            return true;
        };
    }

    DocumentTestFolders m_folders;
    CMovieModel m_movie;
    CSystemFontList m_fonts;
    RecordingDocumentShell m_shell;
    // Declared after the movie, so it is destroyed first and the previous layout is back before
    // the texts go.
    RecordingLayout m_layout;
    quarnel::RecordingMessageSink m_messages;
};

TEST_F(FontSubstituterTest, InstalledFontsOnlyShowNoDialog) {
    // "arial" must match the installed "Arial": font names are compared without regard to case.
    Text({"DejaVu Sans", "arial"});
    Text({}, TextType::Dynamic).m_fontName = "Arial";
    Text({}, TextType::Static).m_fontName = "Gone"; // a static text is known by its runs only
    // Both modes find nothing, but only the one with report set says so; hence a single message
    // after two checks.
    for (bool report : {false, true}) {
        CFontSubstituter substituter(m_movie, &m_fonts);
        EXPECT_EQ(substituter.Check(report), 0);
    }
    EXPECT_TRUE(m_shell.m_calls.empty());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"No missing fonts found!"});
    EXPECT_TRUE(m_layout.m_laidOut.empty());
}

TEST_F(FontSubstituterTest, EveryRunOfAMissingFontTakesTheSubstitute) {
    CTextElement& first = Text({"NoSuch", "Arial", "NoSuch"});
    CTextElement& second = Text({"nosuch", "Other"});
    CTextElement& untouched = Text({"Arial"});
    ConfirmWith("DejaVu Sans");
    CFontSubstituter substituter(m_movie, &m_fonts);
    // Missing are runs 0 and 2 of the first text and both runs of the second, so four runs.
    // "NoSuch" and "nosuch" share one record and "Other" has its own, so two records.
    EXPECT_EQ(substituter.Check(false), 1);

    ASSERT_EQ(substituter.GetRecords().size(), 2u);
    EXPECT_EQ(substituter.GetRecords()[0].m_fontName, "NoSuch"); // the first spelling
    EXPECT_EQ(substituter.GetRecords()[1].m_fontName, "Other");
    EXPECT_EQ(substituter.GetRuns().size(), 4u);
    for (const CTextRun* run :
         {first.m_runs[0].get(), first.m_runs[2].get(), second.m_runs[0].get(), second.m_runs[1].get()}) {
        EXPECT_EQ(run->GetFontName(), "DejaVu Sans");
        EXPECT_FALSE(run->m_pathPoints.empty()) << "glyphs built in the substitute";
    }
    EXPECT_EQ(first.m_runs[1]->GetFontName(), "Arial");
    EXPECT_EQ(untouched.m_runs[0]->GetFontName(), "Arial");
    // The first text had two runs replaced, yet it is laid out once; the text in Arial is not laid
    // out at all.
    EXPECT_EQ(m_layout.m_laidOut, (std::vector<CTextElement*>{&first, &second}));
    EXPECT_EQ(m_shell.m_calls, std::vector<std::string>{"RunMissingFontsDialog"});
}

TEST_F(FontSubstituterTest, AnEditTextWithoutRunsTakesTheSubstituteAsItsFont) {
    CTextElement& edit = Text({}, TextType::Dynamic);
    edit.m_fontName = "Gone";
    CTextElement& html = Text({}, TextType::Html);
    html.m_fontName = "gone";
    ConfirmWith("Arial");
    CFontSubstituter substituter(m_movie, &m_fonts);
    EXPECT_EQ(substituter.Check(false), 1);
    // "Gone" and "gone" fold into one record, whose substitute reaches both texts.
    EXPECT_EQ(substituter.GetRecords().size(), 1u);
    EXPECT_EQ(edit.m_fontName, "Arial");
    EXPECT_EQ(html.m_fontName, "Arial");
    EXPECT_EQ(m_layout.m_laidOut, (std::vector<CTextElement*>{&edit, &html}));
}

TEST_F(FontSubstituterTest, WithoutOkNothingChanges) {
    CTextElement& text = Text({"NoSuch"});
    CTextElement& edit = Text({}, TextType::Dynamic);
    edit.m_fontName = "Gone";
    for (bool confirmed : {false, true}) {
        // Declined, or confirmed with no substitute written: the fonts stay.
        m_shell.m_missingFontsDialog = [confirmed](CFontSubstituter&) { return confirmed; };
        CFontSubstituter substituter(m_movie, &m_fonts);
        EXPECT_EQ(substituter.Check(false), confirmed ? 1 : 0);
        EXPECT_EQ(text.m_runs[0]->GetFontName(), "NoSuch");
        EXPECT_EQ(edit.m_fontName, "Gone");
    }
    // Two entries are the run text and the edit text, each laid out once by the confirmed check.
    EXPECT_EQ(m_layout.m_laidOut.size(), 2u) << "only the confirmed check lays out";
}

} // namespace
