#pragma once

// What the text engine's tests share: runs whose metrics the test sets (no font involved), a text pane,
// a clipboard and a stage view that record what the editor does with them.
#include "editor/stage/text/text_editor.h"
#include "editor/stage/text/text_pane.h"
#include "model/text_run.h"
#include "platform/text.h"

#include <optional>
#include <string>
#include <vector>

namespace text_test {

constexpr const char* kSans = "DejaVu Sans";

// A character of the advance with a 10-pixel font's metrics: ascent 8, descent 2, no line gap. "\r"
// makes a line break.
inline std::unique_ptr<CTextRun> MetricRun(char16_t c, int32_t advance = 10) {
    auto run = std::make_unique<CTextRun>(kSans, 10);
    run->SetCharacter(c);
    run->m_advance = c == u'\r' ? 1 : advance;
    run->m_lineHeight = 10;
    run->m_ascent = 8;
    run->m_descent = 2;
    run->m_leading = 0;
    run->m_italic = 0;
    run->m_fontWeight = 400;
    return run;
}

inline TextRunList MetricRuns(std::u16string_view text, int32_t advance = 10) {
    TextRunList runs;
    for (char16_t c : text)
        runs.push_back(MetricRun(c, advance));
    return runs;
}

// The characters of the runs, a line break as "|".
inline std::string Characters(const TextRunList& runs) {
    std::string s;
    for (const auto& run : runs)
        s += run->IsLineBreak() ? std::string("|") : run->GetCharacterText();
    return s;
}

// An editor of its own runs in a box from (0, 0), laid out.
inline void Fill(CTextEditor& editor, std::u16string_view text, int32_t boxRight, int32_t boxBottom = 100,
                 int32_t advance = 10) {
    editor.SetBox(0, 0, boxRight, boxBottom);
    editor.Runs() = MetricRuns(text, advance);
    editor.LayoutLines();
}

// The text pane: plain values, installed while it lives.
class FakeTextPane : public ITextPane {
public:
    FakeTextPane() : m_previous(SetTextPane(this)) { controls.fontName = kSans; }
    ~FakeTextPane() override { SetTextPane(m_previous); }
    TextPaneControls& Controls() override { return controls; }
    TextPaneShownValues& ShownValues() override { return shown; }
    bool SelectFont(std::string_view name) override {
        for (const char* face : {kSans, "DejaVu Serif", "DejaVu Sans Mono"})
            if (quarnel::EqualsNoCase(face, name)) {
                controls.fontName = face;
                return true;
            }
        return false;
    }
    void ShowControls(unsigned which) override { shownControls |= which; }

    TextPaneControls controls;
    TextPaneShownValues shown;
    unsigned shownControls = 0;

private:
    ITextPane* m_previous;
};

// The system clipboard: one text, and switches that make it fail.
class FakeClipboard : public ITextClipboard {
public:
    bool Open() override {
        ++opened;
        return !failOpen;
    }
    void Close() override {}
    bool PutText(const std::string& t) override {
        if (failPut)
            return false;
        text = t;
        return true;
    }
    std::optional<std::string> GetText() override { return text; }

    std::optional<std::string> text;
    bool failOpen = false, failPut = false;
    int opened = 0;
};

// The stage view: what the editor asked it to scroll and repaint.
class RecordingView : public ITextEditorView {
public:
    void ScrollIntoView(int32_t l, int32_t t, int32_t r, int32_t b, const quarnel::IntRect&) override {
        scrolls.push_back({l, t, r, b});
    }
    void RefreshArea(const quarnel::IntRect& area) override { refreshed.push_back(area); }

    std::vector<std::array<int32_t, 4>> scrolls;
    std::vector<quarnel::IntRect> refreshed;
};

} // namespace text_test
