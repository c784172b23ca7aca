// The character and paragraph setters that the text pane applies through, and the pane's display of the
// format at the caret.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/text_pane.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "platform/text.h"

#include <algorithm>

namespace {

int64_t Extent(const CTextRun& run) {
    return int64_t(run.m_runOption) + run.GetAdvance(2.0);
}

int32_t Clamped(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}


} // namespace

// Stands for the whole text, on the footing that its runs share one type, as SetTextType leaves
// them. The -1 for an empty text matches neither 1 nor 2, so it passes for neither dynamic nor
// HTML.
int32_t CTextEditor::FirstRunType() const {
    return Runs().empty() ? -1 : Runs().front()->m_wholeText;
}

// Has to follow the change of the run's fields, as in the setters here, so that its measurements
// come from the new values and the layout can work with them.
bool CTextEditor::Remeasure(CTextRun& run) {
    return run.ApplyFont(m_fontFace, m_lastFontName);
}

// Returns how many runs the callback reported as changed, which decides whether anything is
// redrawn. Without wholeText it covers the half-open range from SelectedRange, so with an empty
// range it changes nothing and returns 0.
template <class F> int32_t CTextEditor::ChangeRuns(bool wholeText, F&& change) {
    int32_t changed = 0;
    TextRunList& runs = Runs();
    if (wholeText) {
        for (auto& run : runs)
            changed += change(*run) ? 1 : 0;
        return changed;
    }
    const auto [s, e] = SelectedRange();
    for (size_t k = s; k < e && k < runs.size(); ++k)
        changed += change(*runs[k]) ? 1 : 0;
    return changed;
}

template <class F> void CTextEditor::SetEveryOrSelectedRun(F&& set) {
    // Dynamic text has one format: every run; else the selected ones.
    FinishCharacterChange(ChangeRuns(FirstRunType() == 1,
                                     [&](CTextRun& run) {
                                         set(run);
                                         Remeasure(run);
                                         // Returning true without comparing means that setting the
                                         // same value again still counts as a change and brings a
                                         // new layout and redraw.
                                         return true;
                                     }),
                          true);
}

// The order matters: the runs are already measured, then the box grows, the lines are laid out,
// and Draw shows them. Drawing before the layout would use the old line ranges.
void CTextEditor::FinishCharacterChange(int32_t changed, bool grow) {
    if (changed == 0)
        return; // nothing changed: nothing is redrawn
    if (grow)
        GrowBoxToFit();
    LayoutLines();
    Draw();
}

void CTextEditor::SetFontName(const std::string& name) {
    if (m_element)
        m_element->m_fontName = name;
    int32_t changed = 0;
    if (m_textType == 1) {
        // Must compare before m_fontName takes the new name below; afterwards they would match
        // each time and no run would change.
        if (!quarnel::EqualsNoCase(name, m_fontName))
            changed = ChangeRuns(true, [&](CTextRun& run) {
                run.SetFontName(name);
                Remeasure(run);
                return true;
            });
        m_fontName = name;
    } else {
        changed = ChangeRuns(false, [&](CTextRun& run) {
            // Runs that already have the font, ignoring case, are not counted: of 5 selected runs
            // with 2 in it, 3 change, and with all 5 in it nothing is redrawn.
            if (quarnel::EqualsNoCase(run.GetFontName(), name))
                return false;
            run.SetFontName(name);
            Remeasure(run);
            return true;
        });
    }
    FinishCharacterChange(changed, true);
}

void CTextEditor::SetFontSize(int32_t size) {
    // The editor's and the element's value change even if no run is selected; the runs follow only
    // within the selection, or all of them in dynamic text.
    m_fontSize = size;
    if (m_element)
        m_element->m_fontSize = size;
    SetEveryOrSelectedRun([&](CTextRun& run) { run.m_fontSize = size; });
}

void CTextEditor::SetFontWeight(int32_t weight) {
    m_fontWeight = weight;
    if (m_element)
        m_element->m_fontWeight = weight;
    SetEveryOrSelectedRun([&](CTextRun& run) { run.m_fontWeight = weight; });
}

void CTextEditor::SetItalic(uint8_t italic) {
    m_italic = italic;
    if (m_element)
        m_element->m_italic = italic;
    SetEveryOrSelectedRun([&](CTextRun& run) { run.m_italic = italic; });
}

void CTextEditor::SetTextColor(int32_t colour) {
    m_colour = colour;
    if (m_element)
        m_element->m_colour = colour;
    const bool dynamic = FirstRunType() == 1;
    // A colour leaves the widths alone, so the box is not asked to grow.
    FinishCharacterChange(ChangeRuns(dynamic,
                                     [&](CTextRun& run) {
                                         run.m_colour = colour;
                                         if (!dynamic)
                                             Remeasure(run);
                                         return true;
                                     }),
                          false);
}

void CTextEditor::SetRunOption(int32_t spacing) {
    if (Runs().empty()) {
        // With no run to hold it, the value is kept as the default, which SetMargin and SetIndent
        // count when the text is empty.
        m_defaultCharSpacing = spacing;
        return;
    }
    const int32_t type = FirstRunType();
    if (type == 1 || type == 2) {
        // Dynamic and HTML texts have no character spacing.
        FinishCharacterChange(ChangeRuns(true,
                                         [](CTextRun& run) {
                                             run.m_runOption = 0;
                                             return true;
                                         }),
                              true);
        return;
    }
    FinishCharacterChange(ChangeRuns(false,
                                     [&](CTextRun& run) {
                                         run.m_runOption = spacing;
                                         Remeasure(run);
                                         return true;
                                     }),
                          true);
}

void CTextEditor::SetCharPosition(int32_t position) {
    const int32_t type = FirstRunType();
    // Decided by the first character alone: if it is double-byte in a dynamic or HTML text, each
    // run goes back to position 0, whatever was asked or selected. Otherwise the selected runs get
    // the position.
    const bool normalOnly =
        !Runs().empty() && Runs().front()->m_charKind == RunCharKind::DoubleByte && (type == 1 || type == 2);
    FinishCharacterChange(ChangeRuns(normalOnly,
                                     [&](CTextRun& run) {
                                         run.m_charPosition = normalOnly ? 0 : position;
                                         Remeasure(run);
                                         return true;
                                     }),
                          true);
}

void CTextEditor::SetTextType(int32_t type) {
    m_textType = type;
    if (m_element)
        m_element->m_textType = type;
    TextRunList& runs = Runs();
    if (runs.empty())
        return;
    if (type == 1) {
        // One format for the whole text: the first character's.
        CTextRun& first = *runs.front();
        first.m_wholeText = 1;
        first.m_runOption = 0;
        first.m_charPosition = 0;
        if (m_element)
            m_element->m_fontName = first.GetFontName();
        // Starts at 1 since the first run is the source. The copy takes paragraph fields as well
        // as character ones, so differing margins and alignments in later paragraphs are
        // overwritten.
        for (size_t k = 1; k < runs.size(); ++k) {
            CTextRun& run = *runs[k];
            run.m_alignment = first.m_alignment;
            run.m_fontWeight = first.m_fontWeight;
            run.m_colour = first.m_colour;
            run.m_formatByte = first.m_formatByte;
            run.m_italic = first.m_italic;
            run.m_fontSize = first.m_fontSize;
            run.m_indent = first.m_indent;
            run.m_leftMargin = first.m_leftMargin;
            run.m_lineSpacing = first.m_lineSpacing;
            run.m_rightMargin = first.m_rightMargin;
            run.m_fontName = first.m_fontName;
            run.m_runOption = 0;
            run.m_charPosition = 0;
            run.m_wholeText = 1;
            Remeasure(run);
        }
        if (runs.size() > 1) {
            LayoutLines();
            Draw();
        }
    } else if (type == 0 || type == 2) {
        for (size_t k = 0; k < runs.size(); ++k) {
            runs[k]->m_wholeText = uint8_t(type);
            if (k > 0)
                Remeasure(*runs[k]);
        }
    }
}

// ---- Paragraph setters ----

std::vector<size_t> CTextEditor::TargetParagraphs() const {
    std::vector<size_t> targets;
    if (IsSelectionEmpty()) {
        // The paragraph of the caret's line.
        if (m_caretLine >= 0 && m_caretLine < m_lineCount)
            targets.push_back(m_lineParagraph[size_t(m_caretLine)]);
        // The list is empty for a caret on the empty line after a final break, where m_caretLine
        // equals m_lineCount; the paragraph setters then leave the runs alone.
        return targets;
    }
    const auto [s, e] = SelectedRange();
    for (size_t p = 0; p < m_paragraphs.size(); ++p) {
        const CTextParagraph& paragraph = m_paragraphs[p];
        // Half-open overlap: a selection of runs 5 to 9 does not touch a paragraph that starts at
        // 9, since 9 < 9 fails. Targets come out in ascending order, the order in which the
        // setters carry their limits on.
        if (std::max(s, paragraph.m_firstRun) < std::min(e, paragraph.EndRun()))
            targets.push_back(p);
    }
    return targets;
}

// The indent counts for the first character alone: with margin 4, spacing 1, advance 10 and indent
// 20, it needs 35 and the others 15. A paragraph without runs returns INT64_MIN.
int64_t CTextEditor::WidestExtent(const CTextParagraph& paragraph, bool leftMargin) const {
    // The widest character of the paragraph with the margin that is not being set.
    int64_t widest = INT64_MIN;
    for (size_t k = paragraph.m_firstRun; k < paragraph.EndRun(); ++k) {
        const CTextRun& run = *Runs()[k];
        int64_t w = int64_t(leftMargin ? run.m_rightMargin : run.m_leftMargin) + Extent(run);
        if (k == paragraph.m_firstRun)
            w += run.m_indent;
        widest = std::max(widest, w);
    }
    return widest;
}

void CTextEditor::SetMargin(bool left, int32_t margin) {
    int64_t a = margin;
    int32_t& own = left ? m_leftMargin : m_rightMargin;
    const int32_t other = left ? m_rightMargin : m_leftMargin;
    auto setDefaults = [&](int64_t value) {
        own = Clamped(value);
        if (m_element)
            (left ? m_element->m_leftMargin : m_element->m_rightMargin) = own;
    };
    TextRunList& runs = Runs();
    if (runs.empty()) {
        if (int64_t(m_indent) + m_defaultCharSpacing + other + a > m_boxRight)
            a = int64_t(m_boxRight) - m_indent - other;
        setDefaults(a);
        return;
    }
    const int32_t type = FirstRunType();
    // In dynamic and HTML texts the widest character of all paragraphs limits the margin, before
    // the default is stored. With the box's right edge at 100 and a widest extent of 30, a margin
    // of 80 becomes 100 - 30 - 6 = 64.
    if (type == 1 || type == 2) {
        int64_t widest = INT64_MIN;
        for (const CTextParagraph& paragraph : m_paragraphs)
            widest = std::max(widest, WidestExtent(paragraph, left));
        if (widest != INT64_MIN && widest + a + 6 > m_boxRight)
            a = int64_t(m_boxRight) - widest - 6;
    }
    setDefaults(a);
    bool changed = false;
    auto apply = [&](CTextRun& run) { (left ? run.m_leftMargin : run.m_rightMargin) = Clamped(a); };
    if (type == 1) {
        for (auto& run : runs)
            apply(*run);
        changed = true;
    } else {
        for (size_t p : TargetParagraphs()) {
            const CTextParagraph& paragraph = m_paragraphs[p];
            const int64_t widest = WidestExtent(paragraph, left);
            // With extents 30 and 50 and the right edge at 100, a margin of 60 fits the first
            // paragraph but becomes 44 for the second, and later ones start from 44.
            if (widest + a + 6 > m_boxRight)
                a = int64_t(m_boxRight) - widest - 6; // and so for the paragraphs that follow
            for (size_t k = paragraph.m_firstRun; k < paragraph.EndRun(); ++k)
                apply(*runs[k]);
            changed = true;
        }
    }
    if (changed) {
        LayoutLines();
        Draw();
    }
}

void CTextEditor::SetLeftMargin(int32_t margin) {
    SetMargin(true, margin);
}

void CTextEditor::SetRightMargin(int32_t margin) {
    SetMargin(false, margin);
}

void CTextEditor::SetIndent(int32_t indent) {
    int64_t a = indent;
    auto setDefaults = [&] {
        m_indent = Clamped(a);
        if (m_element)
            m_element->m_indent = m_indent;
    };
    TextRunList& runs = Runs();
    if (runs.empty()) {
        // A negative indent may reach back over the left margin but not past the box edge: with
        // margin 10, -15 becomes -10.
        if (a + m_leftMargin < 0)
            a = -int64_t(m_leftMargin);
        else if (int64_t(m_rightMargin) + m_defaultCharSpacing + m_leftMargin + a > m_boxRight)
            a = int64_t(m_boxRight) - m_rightMargin - m_leftMargin;
        setDefaults();
        return;
    }
    const int32_t type = FirstRunType();
    if ((type == 1 || type == 2) && !m_paragraphs.empty()) {
        const CTextRun* widest = nullptr;
        const CTextRun* leftmost = nullptr;
        // Gathers two limits over the first characters: the one with the largest advance sets how
        // far right the indent may go, the one with the smallest left margin how far left.
        for (const CTextParagraph& paragraph : m_paragraphs) {
            const CTextRun* first = runs[paragraph.m_firstRun].get();
            if (!widest || first->m_advance > widest->m_advance)
                widest = first;
            if (!leftmost || first->m_leftMargin < leftmost->m_leftMargin)
                leftmost = first;
        }
        const int64_t room = int64_t(widest->m_leftMargin) + widest->m_rightMargin + widest->m_advance;
        if (room + a + 6 > m_boxRight)
            a = int64_t(m_boxRight) - room - 6;
        else if (leftmost->m_leftMargin + a < 0)
            a = -int64_t(leftmost->m_leftMargin);
    }
    setDefaults();
    bool changed = false;
    if (type == 1) {
        for (auto& run : runs)
            run->m_indent = Clamped(a);
        changed = true;
    } else {
        for (size_t p : TargetParagraphs()) {
            const CTextParagraph& paragraph = m_paragraphs[p];
            const CTextRun& s = *runs[paragraph.m_firstRun];
            // The same two limits for this paragraph's first character. With margins 10 and 5,
            // spacing 1, advance 8 and the right edge at 100, an indent of 90 becomes 70. The
            // result in a is carried on, so a limit met here also binds the paragraphs after it.
            if (a + s.m_leftMargin < 0)
                a = -int64_t(s.m_leftMargin);
            else if (int64_t(s.m_rightMargin) + s.m_runOption + s.m_leftMargin + s.m_advance + a + 6 > m_boxRight)
                a = int64_t(m_boxRight) - s.m_advance - s.m_runOption - s.m_rightMargin - s.m_leftMargin - 6;
            for (size_t k = paragraph.m_firstRun; k < paragraph.EndRun(); ++k)
                runs[k]->m_indent = Clamped(a);
            changed = true;
        }
    }
    if (changed) {
        LayoutLines();
        Draw();
    }
}

void CTextEditor::SetLineSpacing(int32_t spacing) {
    int64_t a = spacing;
    TextRunList& runs = Runs();
    const int32_t type = FirstRunType();
    // Negative spacing may cancel the line's height but not exceed it: at a height of 14, -20
    // becomes -14. An empty text has no line height, so the font size stands in.
    if (runs.empty())
        a = std::max<int64_t>(a, -int64_t(m_fontSize));
    else if (type == 1 || type == 2)
        a = std::max<int64_t>(a, -int64_t(runs.front()->m_lineHeight));
    m_lineSpacing = Clamped(a);
    if (m_element)
        m_element->m_lineSpacing = m_lineSpacing;
    if (runs.empty())
        return;
    bool changed = false;
    if (type == 1) {
        for (auto& run : runs)
            run->m_lineSpacing = Clamped(a);
        changed = true;
    } else {
        for (size_t p : TargetParagraphs()) {
            const CTextParagraph& paragraph = m_paragraphs[p];
            // Carried from paragraph to paragraph: with heights 14 and 12, -20 becomes -14 for the
            // first and -12 for the second. m_lineSpacing ends with the last value.
            a = std::max<int64_t>(a, -int64_t(runs[paragraph.m_firstRun]->m_lineHeight));
            m_lineSpacing = Clamped(a);
            for (size_t k = paragraph.m_firstRun; k < paragraph.EndRun(); ++k)
                runs[k]->m_lineSpacing = Clamped(a);
            changed = true;
        }
    }
    if (changed) {
        LayoutLines();
        Draw();
    }
}

void CTextEditor::SetAlignment(int32_t alignment) {
    m_alignment = alignment;
    if (m_element)
        m_element->m_alignment = alignment;
    TextRunList& runs = Runs();
    if (!runs.empty()) {
        bool changed = false;
        if (FirstRunType() == 1) {
            for (auto& run : runs)
                run->m_alignment = uint8_t(alignment);
            changed = true;
        } else {
            for (size_t p : TargetParagraphs()) {
                const CTextParagraph& paragraph = m_paragraphs[p];
                for (size_t k = paragraph.m_firstRun; k < paragraph.EndRun(); ++k)
                    runs[k]->m_alignment = uint8_t(alignment);
                changed = true;
            }
        }
        if (changed)
            LayoutLines();
    }
    // Outside the test for runs, because an empty text still has a caret whose place depends on
    // the alignment, and Draw recomputes it.
    Draw();
}

// ---- Options and link ----

void CTextEditor::SetLink(const std::string& url, int32_t target) {
    m_linkUrl = url;
    m_linkTarget = target;
    for (auto& run : Runs()) {
        run->SetUrl(url);
        run->SetTarget(target);
    }
}

void CTextEditor::SetLineType(int32_t lineType) {
    m_lineType = lineType;
    if (m_element)
        m_element->SetLineType(uint8_t(lineType));
}

void CTextEditor::SetElementOption(int32_t on) {
    m_showBorder = on;
    if (m_element)
        m_element->SetOption2(uint8_t(on));
}

// ---- The text pane ----

void CTextEditor::ShowCaretFormat() {
    const TextRunList& runs = Runs();
    if (runs.empty())
        return;
    const auto [s, e] = SelectedRange();
    if (IsSelectionEmpty() || s == e) {
        const CTextRun* at = GetRunAtCaret();
        const CTextRun* next = at ? at : runs.front().get();
        // The format shown is that of the run before the caret. At the start of the text or after
        // a break it falls to the run at the caret, and if there is none, to the first run of the
        // text.
        const CTextRun* p = GetRunBeforeCaret();
        // At the start of a line the line's first character speaks, not the break before it.
        if (!p || p->IsLineBreak())
            p = next;
        SetTextPaneFormat(FormatOfRun(*p));
        if (p->m_wholeText == 2)
            SetTextPaneLink(p->m_url, p->m_target);
        return;
    }
    const CTextRun& first = *runs[s];
    const TextFormat f = SharedFormat(runs, s, e);
    std::string url = first.m_url;
    int32_t target = first.m_target;
    // The link is compared leniently: runs without a URL are skipped, so "a", none, "a" still
    // shows "a", while "a", "b" clears it. A target of -1 is skipped in the same way, and two
    // different targets give -1.
    for (size_t k = s + 1; k < e; ++k) {
        const CTextRun& r = *runs[k];
        if (!r.m_url.empty() && r.m_url != first.m_url)
            url.clear();
        if (r.m_target != -1 && r.m_target != first.m_target)
            target = -1;
    }
    if (first.m_wholeText == 2)
        SetTextPaneLink(url, target);
    SetTextPaneFormat(f);
}
