// The editor's runs, paragraphs and line layout, and the positions over them.
#include "editor/stage/text/text_editor.h"

#include "model/text_element.h"
#include "model/text_run.h"

#include <algorithm>
#include <cmath>

namespace {

// Line metrics are snapped to a twentieth of a pixel, then half a pixel is added.
double Snap(double m) {
    // Truncation goes toward zero, so 12.34 becomes 246 / 20 = 12.3, then 12.8. Because of the
    // added half pixel, snapping a value a second time changes it again.
    return std::trunc(20.0 * m) / 20.0 + 0.5;
}

// Box sums and differences are computed in 64 bits and saturate here, so extreme edges give a very
// wide box, not a wrapped negative one.
int32_t Clamped(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool IsLineFeed(const CTextRun& run) {
    return run.m_charKind == RunCharKind::SingleByte && run.m_char[0] == 10;
}

} // namespace

CTextEditor::CTextEditor() = default;

// The settings are copied once, so later changes to the element's fields do not reach the editor.
// The run list is shared, not copied, so the element must outlive the editor or its use of that
// list. No lines exist until LayoutLines runs.
CTextEditor::CTextEditor(CTextElement& element) {
    m_textType = element.m_textType;
    m_variableName = element.m_variableName;
    m_fontName = element.m_fontName;
    m_fontWeight = element.m_fontWeight;
    m_italic = element.m_italic;
    m_colour = element.m_colour;
    m_fontSize = element.m_fontSize;
    m_alignment = element.m_alignment;
    m_indent = element.m_indent;
    m_leftMargin = element.m_leftMargin;
    m_rightMargin = element.m_rightMargin;
    m_lineSpacing = element.m_lineSpacing;
    // The element keeps a Dynamic text's link in its second spare string and word.
    m_linkUrl = element.m_spareString2;
    m_linkTarget = element.m_spareWord2;
    m_selectable = element.m_option1;
    m_showBorder = element.m_option2;
    m_editable = element.m_option3;
    m_lineType = element.m_lineType;
    m_boxLeft = element.m_left;
    m_boxTop = element.m_top;
    m_boxRight = element.m_right;
    m_boxBottom = element.m_bottom;
    m_runs = &element.m_runs;
}

CTextEditor::~CTextEditor() = default;

// The old layout holds indexes into the previous list, so it goes before the switch. Caret and
// selection keep their old line and column numbers; the caller resets them if they no longer fit.
void CTextEditor::UseRuns(TextRunList& runs) {
    FreeParagraphs();
    m_runs = &runs;
}

// Only the editor's own list is cleared. A borrowed list is merely let go, but runs that were
// already in the own list are destroyed.
void CTextEditor::ReleaseRuns() {
    FreeParagraphs();
    m_ownRuns.clear();
    m_runs = &m_ownRuns;
}

// Unlike the constructor, this takes over only the run list; the editor's copies of the element's
// settings stay as they were.
void CTextEditor::Attach(CTextElement* element, CInstance* instance) {
    m_element = element;
    m_instance = element ? instance : nullptr;
    if (element)
        UseRuns(element->m_runs);
    else
        ReleaseRuns();
}

void CTextEditor::SetBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_boxLeft = left;
    m_boxTop = top;
    m_boxRight = right;
    m_boxBottom = bottom;
}

// Nothing is checked here. The lookups cope with positions outside the text: PositionIndex clamps
// them and GetLine returns null.
void CTextEditor::SetCaret(int32_t line, int32_t column) {
    m_caretLine = line;
    m_caretColumn = column;
}

void CTextEditor::SetSelection(int32_t anchorLine, int32_t anchorColumn, int32_t otherLine, int32_t otherColumn) {
    m_anchorLine = anchorLine;
    m_anchorColumn = anchorColumn;
    m_otherLine = otherLine;
    m_otherColumn = otherColumn;
}

void CTextEditor::CollapseSelection() {
    SetSelection(m_caretLine, m_caretColumn, m_caretLine, m_caretColumn);
}

// ---- Layout ----

void CTextEditor::FreeParagraphs() {
    // m_lines points into the lines owned by m_paragraphs, so these containers must be emptied
    // together. With m_laidOut at 0, IndexOf finds no run until the next layout.
    m_paragraphs.clear();
    m_lines.clear();
    m_lineParagraph.clear();
    m_lineCount = 0;
    m_laidOut = 0;
}

// Compacts the list in place: k reads, out writes, and each run is compared with the last one
// kept. The runs a, CR, LF, b become a, CR, b. Later runs move to lower indexes, so LayoutLines
// does this before it records any index.
void CTextEditor::DropLineFeeds() {
    TextRunList& runs = *m_runs;
    // A carriage return followed by a line feed keeps one break.
    size_t out = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        if (out > 0 && runs[out - 1]->IsLineBreak() && IsLineFeed(*runs[k]))
            continue;
        if (out != k)
            runs[out] = std::move(runs[k]);
        ++out;
    }
    // Cuts off the slots at the end whose runs were moved forward or dropped.
    runs.resize(out);
}

// Works in passes: split the runs into paragraphs, let each paragraph break its own lines, index
// all lines in order, then set the vertical positions and grow the box. Caret and selection are
// not adjusted, so callers that changed the runs must place them afterwards.
int CTextEditor::LayoutLines() {
    FreeParagraphs();
    DropLineFeeds();
    TextRunList& runs = *m_runs;
    const size_t n = runs.size();
    const int32_t width = Clamped(int64_t(m_boxRight) - m_boxLeft);
    for (size_t q = 0; q < n;) {
        CTextParagraph paragraph;
        paragraph.m_firstRun = q;
        paragraph.m_width = width;
        // A paragraph includes the break that closes it, and a break at its start forms a
        // paragraph alone. The runs a, b, CR, CR, c give the ranges 0-2, 3 and 4.
        size_t end = q + 1;
        if (!runs[q]->IsLineBreak()) {
            const CTextRun& head = *runs[q];
            for (; end < n; ++end) {
                CTextRun& run = *runs[end];
                // Paragraph settings are stored on every run, and the first run's values win, also
                // for the closing break. When deleting a break joins two paragraphs, the second
                // therefore takes the format of the first.
                run.m_alignment = head.m_alignment;
                run.m_layoutWords[0] = head.m_layoutWords[0];
                run.m_layoutWords[1] = head.m_layoutWords[1];
                run.m_indent = head.m_indent;
                run.m_lineSpacing = head.m_lineSpacing;
                if (run.IsLineBreak()) {
                    ++end;
                    break;
                }
            }
        }
        paragraph.m_runCount = int32_t(end - q);
        paragraph.Layout(runs);
        m_paragraphs.push_back(std::move(paragraph));
        q = end;
    }
    // The addresses of the lines are taken only now that m_paragraphs has stopped growing. They
    // stay valid until FreeParagraphs, so nothing may add or remove paragraphs or lines in
    // between.
    for (size_t p = 0; p < m_paragraphs.size(); ++p)
        for (const CTextLine& line : m_paragraphs[p].m_lines) {
            m_lines.push_back(&line);
            m_lineParagraph.push_back(p);
        }
    m_lineCount = int32_t(m_lines.size());
    m_laidOut = n;

    // Vertical placement: each line's top at y, its runs on a common baseline. A dynamic or HTML text is
    // laid out by the player, which sets its lines without the font's line gap (the first baseline lies the
    // ascent below the top margin): the stage shows it there too.
    const bool editText = m_textType == 1 || m_textType == 2;
    double y = 2.0;
    for (CTextParagraph& paragraph : m_paragraphs)
        for (CTextLine& line : paragraph.m_lines) {
            // The snapped values replace the raw ones in the line. That is right only once per
            // layout, and the lines here are fresh from Layout.
            line.m_ascent = Snap(line.m_ascent);
            line.m_descent = Snap(line.m_descent);
            line.m_lineGap = editText ? 0.0 : Snap(line.m_lineGap);
            const double A = line.m_ascent, D = line.m_descent, G = line.m_lineGap;
            for (size_t k = line.m_firstRun; k < line.m_firstRun + size_t(line.m_runCount); ++k) {
                CTextRun& run = *runs[k];
                // The run's metrics are snapped like the line's, so both sides of the sums below
                // use the same rounding.
                const double a = Snap(run.m_ascent), d = Snap(run.m_descent), g = editText ? 0.0 : Snap(run.m_leading);
                double top;
                switch (run.m_charPosition) {
                case 1: // subscript
                    // Centres the run's height on the bottom edge of the line. With y = 2, A =
                    // 12.5, D = 3.5, a = 8.5, d = 2.5 and no gaps, the bottom is 18 and the top 18
                    // - 5.5 = 12.5.
                    top = y + D + G + A - (a + d + g) / 2;
                    break;
                case 2: // superscript
                    // The run's top meets the top of the line's ascent, whatever the run's own
                    // height.
                    top = y + G;
                    break;
                default:
                    // Puts the run's ascent on the line's baseline. With y = 2, G = 0 and A =
                    // 12.5, a run with a = 8.5 starts at 6 and one with a = 12.5 at 2; both have
                    // their baseline at 14.5.
                    top = y + G + A - a;
                    break;
                }
                if (top != run.m_y)
                    run.m_stateBytes[0] = 0;
                run.m_y = top;
            }
            line.m_height = D + G + A;
            // Line spacing moves the next line down but is not part of this line's m_height.
            y += D + A + line.m_lineSpacing + G;
        }

    // The box grows downwards to hold the text, never shrinks.
    if (!m_paragraphs.empty() && std::trunc(y + 0.5) > double(int64_t(m_boxBottom) - m_boxTop - 4))
        m_boxBottom = Clamped(int64_t(m_boxTop) + int64_t(std::min(std::trunc(y), 1e12)) + 4);
    // The rectangle is relative to the box's own corner and is taken after the growth above.
    m_textRect = {0, 0, Clamped(int64_t(m_boxRight) - m_boxLeft), Clamped(int64_t(m_boxBottom) - m_boxTop)};
    return 0;
}

// Reads the paragraphs of the last layout, so it needs one, and it does not lay out again after
// widening.
int32_t CTextEditor::GrowBoxToFit() {
    const int32_t previous = m_boxRight;
    int64_t widest = INT64_MIN;
    for (const CTextParagraph& paragraph : m_paragraphs)
        for (size_t k = paragraph.m_firstRun; k < paragraph.EndRun(); ++k) {
            const CTextRun& run = *Runs()[k];
            int64_t e = int64_t(run.m_rightMargin) + run.m_runOption + run.GetAdvance(2.0) + run.m_leftMargin;
            // The indent counts only for the first run of a paragraph. With margins of 2 and 2, an
            // option of 0, an advance of 10 and an indent of 20, that run needs 34 and the others
            // of the same size 14.
            if (k == paragraph.m_firstRun)
                e += run.m_indent;
            widest = std::max(widest, e);
        }
    // INT64_MIN means that no run was seen; the box then stays as it is.
    if (widest != INT64_MIN && m_boxRight < widest + 6)
        m_boxRight = Clamped(widest + 6);
    return previous;
}

// ---- Positions ----

const CTextLine* CTextEditor::GetLine(int32_t n) const {
    // The position after a final line break has the line number m_lineCount and so gives null
    // here; callers must treat it separately.
    return n >= 0 && n < m_lineCount ? m_lines[size_t(n)] : nullptr;
}

int32_t CTextEditor::LineRunCount(int32_t line) const {
    const CTextLine* l = GetLine(line);
    return l ? l->m_runCount : 0;
}

bool CTextEditor::LineEndsWithBreak(int32_t line) const {
    const CTextLine* l = GetLine(line);
    return l && l->m_runCount > 0 && Runs()[l->m_firstRun + size_t(l->m_runCount) - 1]->IsLineBreak();
}

// Compares addresses and never reads through the pointer. The search is linear and stops at
// m_laidOut, since later runs belong to no line.
size_t CTextEditor::IndexOf(const CTextRun* run) const {
    if (!run)
        return kNone;
    const TextRunList& runs = Runs();
    for (size_t k = 0; k < m_laidOut && k < runs.size(); ++k)
        if (runs[k].get() == run)
            return k;
    return kNone;
}

size_t CTextEditor::LineOfIndex(size_t index) const {
    // The last line whose first run is at or before the index.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                               [](size_t i, const CTextLine* line) { return i < line->m_firstRun; });
    return size_t(it - m_lines.begin()) - 1;
}

CTextRun* CTextEditor::FindRunPosition(const CTextRun* run, int32_t& line, int32_t& index) const {
    const size_t k = IndexOf(run);
    if (k == kNone || m_lines.empty())
        return nullptr;
    const size_t l = LineOfIndex(k);
    line = int32_t(l);
    index = int32_t(k - m_lines[l]->m_firstRun);
    return Runs()[k].get();
}

// A column past the end counts as the end: in a line starting at run 5 with 3 runs, column 9 gives
// 8. The end of a line and the start of the next share one index.
size_t CTextEditor::PositionIndex(int32_t line, int32_t column) const {
    line = std::max(line, 0);
    column = std::max(column, 0);
    if (line >= m_lineCount)
        return m_laidOut;
    const CTextLine& l = *m_lines[size_t(line)];
    return l.m_firstRun + size_t(std::min(column, l.m_runCount));
}

std::pair<size_t, size_t> CTextEditor::SelectedRange() const {
    if (IsSelectionEmpty() || m_lineCount == 0)
        return {0, 0};
    std::pair<int32_t, int32_t> a{m_anchorLine, m_anchorColumn}, b{m_otherLine, m_otherColumn};
    // Pairs compare by line, then by column, so a selection dragged backwards gives the same
    // range.
    if (b < a)
        std::swap(a, b);
    const size_t s = PositionIndex(a.first, a.second), e = PositionIndex(b.first, b.second);
    // Two different positions can share an index, such as a line's end and the next line's start.
    // The empty range still carries s, which InsertRuns uses as the place to insert.
    return s < e ? std::pair{s, e} : std::pair{s, s};
}

bool CTextEditor::IsRunSelected(const CTextRun* run) const {
    const auto [s, e] = SelectedRange();
    if (s == e)
        return false;
    const size_t k = IndexOf(run);
    return k != kNone && k >= s && k < e;
}

size_t CTextEditor::RunBeforeCaretIndex() const {
    if (m_paragraphs.empty() || (m_caretLine == 0 && m_caretColumn == 0))
        return kNone;
    if (m_caretLine == m_lineCount) {
        // After a final line break: the run before that break, or the break when it stands alone.
        const CTextParagraph& last = m_paragraphs.back();
        const size_t k = last.EndRun() - 1;
        // For the runs a, CR with the caret below them this gives a, not CR. InsertRuns corrects
        // its insertion place for this case.
        return Runs()[k]->IsLineBreak() && last.m_runCount > 1 ? k - 1 : k;
    }
    const CTextLine* line = GetLine(m_caretLine);
    if (!line)
        return kNone;
    // A column past the end of the line counts as standing after its last run.
    if (line->m_runCount > 0 && m_caretColumn > 0)
        return line->m_firstRun + size_t(std::min(m_caretColumn - 1, line->m_runCount - 1));
    if (m_caretLine == 0)
        return kNone;
    const CTextLine* previous = GetLine(m_caretLine - 1);
    // At column 0 the run before is the last one of the previous line, which may be its line
    // break. The caret line is at least 1 here, so that line exists.
    return previous->m_firstRun + size_t(previous->m_runCount) - 1;
}

size_t CTextEditor::RunAtCaretIndex() const {
    const CTextLine* line = GetLine(m_caretLine);
    if (!line)
        return kNone;
    // Past the last run of a wrapped line, the run at the caret is the first of the next line. At
    // the end of a paragraph there is none.
    if (m_caretColumn < line->m_runCount)
        return line->m_firstRun + size_t(std::max(m_caretColumn, 0));
    if (m_caretLine + 1 >= m_lineCount)
        return kNone;
    // The next line's first run, when that line belongs to the same paragraph.
    if (m_lineParagraph[size_t(m_caretLine) + 1] != m_lineParagraph[size_t(m_caretLine)])
        return kNone;
    return m_lines[size_t(m_caretLine) + 1]->m_firstRun;
}

CTextRun* CTextEditor::GetRunBeforeCaret() const {
    const size_t k = RunBeforeCaretIndex();
    return k == kNone ? nullptr : Runs()[k].get();
}

CTextRun* CTextEditor::GetRunAtCaret() const {
    const size_t k = RunAtCaretIndex();
    return k == kNone ? nullptr : Runs()[k].get();
}

// Stays on the run's own line even when the run is a line break; PlaceCaretAfter moves to the next
// line in that case.
void CTextEditor::SetCaretAfterRun(const CTextRun* run) {
    if (!run)
        return;
    int32_t line = 0, index = 0;
    if (FindRunPosition(run, line, index))
        SetCaret(line, index + 1);
    else
        SetCaret(0, 0);
}

// Needs a current layout: without one the run is not found and the caret goes to the start. After
// a final break the new line number equals m_lineCount, which is a valid caret position.
void CTextEditor::PlaceCaretAfter(size_t index) {
    if (index == kNone || index >= Runs().size()) {
        SetCaret(0, 0);
        return;
    }
    const CTextRun* run = Runs()[index].get();
    int32_t line = 0, column = 0;
    if (!FindRunPosition(run, line, column))
        SetCaret(0, 0);
    else if (run->IsLineBreak())
        SetCaret(line + 1, 0); // the caret never stands after a break on its line
    else
        SetCaret(line, column + 1);
}

// Removes the half-open range from first to end. The layout is dropped even when the range is
// empty, so callers must read any line or index they need beforehand.
void CTextEditor::EraseRuns(size_t first, size_t end) {
    TextRunList& runs = *m_runs;
    end = std::min(end, runs.size());
    if (first < end)
        runs.erase(runs.begin() + std::ptrdiff_t(first), runs.begin() + std::ptrdiff_t(end));
    FreeParagraphs(); // the lines name places that have moved
}

// Positions are turned into indexes while the old layout still stands, because erasing drops it.
// Caret and selection keep their old values; the caller lays out and places them afterwards.
void CTextEditor::InsertRuns(TextRunList chain) {
    TextRunList& runs = *m_runs;
    // Must be read before anything is erased, since FreeParagraphs sets m_lineCount to 0.
    const bool afterFinalBreak = m_lineCount > 0 && m_caretLine == m_lineCount && m_caretColumn == 0;
    size_t at = 0;
    if (!IsSelectionEmpty()) {
        // The selected runs go; the chain takes their place (also when the selection holds no run).
        const auto [s, e] = SelectedRange();
        at = std::min(s, runs.size());
        EraseRuns(s, e);
    } else {
        const size_t before = RunBeforeCaretIndex();
        at = before == kNone ? 0 : before + 1;
    }
    FreeParagraphs();
    if (chain.empty())
        return;
    // RunBeforeCaretIndex skips back over a final break, so for the runs a, CR it would insert at
    // 1, in front of the break. The text belongs after it, at 2.
    if (afterFinalBreak && !runs.empty())
        at = runs.size();
    at = std::min(at, runs.size());
    runs.insert(runs.begin() + std::ptrdiff_t(at), std::make_move_iterator(chain.begin()),
                std::make_move_iterator(chain.end()));
}
