/*
 * Checks the logic behind the text editing dialog without opening a window. A core is built from a
 * text element and hands out starting values; the caller edits a copy and passes it to Apply,
 * after which the changed flag and the result can be read. An edit that changes nothing keeps the
 * whole text, while a real one cuts it at the first line break.
 */
#include "editor/library/modify_text_core.h"

#include "model/text_element.h"
#include "model/text_run.h"

#include <gtest/gtest.h>

namespace {

// A static text "Hi", a line break, "yo" in Arial 12, bold, colour 0x112233, centred.
CTextElement TwoLines() {
    CTextElement text;
    for (char16_t ch : std::u16string(u"Hi\ryo")) {
        auto run = std::make_unique<CTextRun>("Arial", 12);
        run->SetCharacter(ch);
        run->m_fontWeight = 700;
        run->m_italic = 0;
        run->m_colour = 0x112233;
        run->m_alignment = 2;
        text.m_runs.push_back(std::move(run));
    }
    return text;
}

TEST(ModifyText, StartsFromTheRunsOrTheDynamicField) {
    CTextElement text = TwoLines();
    const EditTextResult start = CModifyTextCore(&text).GetStart();
    EXPECT_EQ(start, (EditTextResult{"Hi\ryo", "Arial", 12, 0x112233, 700, 0, 2}));
    // From here colour, weight, italic and alignment are expected from the element's own fields,
    // no longer from the runs; text, font and size stay as they were.
    text.m_textType = TextType::Dynamic;
    text.m_colour = 0x445566;
    text.m_fontWeight = 400;
    text.m_italic = 1;
    text.m_alignment = 4;
    EXPECT_EQ(CModifyTextCore(&text).GetStart(), (EditTextResult{"Hi\ryo", "Arial", 12, 0x445566, 400, 1, 4}));
    EXPECT_EQ(CModifyTextCore(nullptr).GetStart(), EditTextResult{});
}

TEST(ModifyText, ChangedFlagAndLineBreakCut) {
    CTextElement text = TwoLines();
    struct Case {
        const char* name;
        void (*edit)(EditTextResult&);
        bool changed;
        std::string text;
    } cases[] = {
        {"nothing", [](EditTextResult&) {}, false, "Hi\ryo"},
        {"font name in another case only", [](EditTextResult& r) { r.fontName = "ARIAL"; }, false, "Hi\ryo"},
        {"size", [](EditTextResult& r) { r.size = 20; }, true, "Hi"},
        {"text", [](EditTextResult& r) { r.text = "Hello\rthere"; }, true, "Hello"},
        {"italic", [](EditTextResult& r) { r.italic = 1; }, true, "Hi"},
    };
    for (const Case& k : cases) {
        // A fresh core for each case, so a changed flag cannot carry over to the next.
        CModifyTextCore core(&text);
        EditTextResult shown = core.GetStart();
        k.edit(shown);
        core.Apply(shown);
        EXPECT_EQ(core.IsChanged(), k.changed) << k.name;
        EXPECT_EQ(core.GetResult().text, k.text) << k.name;
        // Holds for the "ARIAL" case too: a name differing only in case counts as no change, and
        // the starting spelling is kept.
        EXPECT_EQ(core.GetResult().fontName, "Arial") << k.name;
    }
}

} // namespace
