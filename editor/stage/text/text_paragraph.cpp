/*
 * Breaks one paragraph's runs into lines that fit the box and gives each run its x. Layout takes
 * indent, margins and alignment from the paragraph's first run, forces them into the box and
 * passes them to one of two breakers. Both walk from m_firstRun to EndRun(), gather the maxima of
 * each line and append it to m_lines. m_firstRun, m_runCount and m_width must be set before Layout
 * is called.
 */
#include "editor/stage/text/text_paragraph.h"

#include "model/text_run.h"

#include <algorithm>

namespace {

// Widths are added up in 64 bits: margins and spacings loaded from a damaged file may be anything.
int64_t Advance(const CTextRun& run) {
    return run.GetAdvance(2.0); // halved for a raised or lowered run, 0 for a line break
}

int64_t Spacing(const CTextRun& run) {
    return run.m_runOption;
}

// The maxima of a line while its runs are taken.
struct LineMaxima {
    bool any = false;
    double height = 0.0, ascent = 0.0, descent = 0.0, lineGap = 0.0;
    int32_t lineSpacing = 0;

    // The first run sets the maxima instead of being compared with the initial zeros, so negative
    // values survive: a single run with line spacing -4 gives the line -4, not 0.
    void Take(const CTextRun& run) {
        const double h = std::max<double>(run.m_fontSize, run.m_lineHeight);
        if (!any) {
            height = h;
            ascent = run.m_ascent;
            descent = run.m_descent;
            lineGap = run.m_leading;
            lineSpacing = run.m_lineSpacing;
            any = true;
            return;
        }
        height = std::max(height, h);
        ascent = std::max(ascent, run.m_ascent);
        descent = std::max(descent, run.m_descent);
        lineGap = std::max(lineGap, run.m_leading);
        lineSpacing = std::max(lineSpacing, run.m_lineSpacing);
    }
};

CTextLine MakeLine(TextRunList& runs, size_t first, size_t end, const LineMaxima& m) {
    CTextLine line;
    line.m_firstRun = first;
    line.m_runCount = int32_t(end - first);
    line.m_height = m.height;
    line.m_ascent = m.ascent;
    line.m_descent = m.descent;
    line.m_lineGap = m.lineGap;
    line.m_lineSpacing = m.lineSpacing;
    // The largest spacing is written back into the runs, so all runs of a line agree and their own
    // earlier values are overwritten.
    for (size_t k = first; k < end; ++k)
        runs[k]->m_lineSpacing = m.lineSpacing;
    return line;
}

void Place(CTextRun& run, int64_t x) {
    run.m_x = double(x);
    run.m_y = 0.0;
}

} // namespace

void CTextParagraph::Layout(TextRunList& runs) {
    if (m_runCount <= 0 || m_firstRun >= runs.size())
        return;
    FreeLines();
    const CTextRun& first = *runs[m_firstRun];
    int64_t indent = first.m_indent;
    // Each margin is counted from 3 units inside the box edge.
    int64_t left = int64_t(first.m_leftMargin) + 3, right = int64_t(first.m_rightMargin) + 3;
    const int64_t w = m_width;
    const int64_t e = w - 3;
    // The outer max wins in a box too narrow for both bounds. With w 100 and margins 200 and 50,
    // left becomes 203, then 97; right becomes 53, and since 97 + 53 exceeds 100 it drops to 100 -
    // 97 - 3 = 0.
    left = std::max<int64_t>(std::min(left, e), 3);
    right = std::max<int64_t>(std::min(right, e), 3);
    if (left + right > w)
        right = w - left - 3;
    if (indent + left > w - right)
        indent = w - right - left;
    // A hanging indent may reach back to x 3 but no further: left 23 with indent -40 would start
    // at -17, so the indent becomes -20.
    if (left + indent < 3)
        indent = 3 - left;
    // The breakers take 32-bit values; clamping before the cast keeps an extreme width from
    // wrapping round to the other sign.
    auto narrow = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 4, INT32_MAX / 4)); };
    switch (first.m_alignment) {
    case 2:
        BreakLinesAligned(runs, narrow(indent), narrow(left), narrow(right), true);
        break;
    case 4:
        BreakLinesAligned(runs, narrow(indent), narrow(left), narrow(right), false);
        break;
    default:
        // Any other alignment (only foreign files hold one) is laid out as left-aligned, so that its
        // characters are drawn and reachable.
        BreakLinesLeft(runs, narrow(indent), narrow(left), narrow(right));
        break;
    }
}

void CTextParagraph::BreakLinesLeft(TextRunList& runs, int32_t indent, int32_t left, int32_t right) {
    const int64_t w = m_width;
    const int64_t limit = w - right;
    const size_t end = EndRun();
    int64_t x = 0;
    for (size_t k = m_firstRun; k < end;) {
        const size_t start = k;
        if (start == m_firstRun)
            x += int64_t(indent) + left;
        LineMaxima maxima;
        // The test is strict for the first character: one ending exactly on the limit goes to the
        // branch below. Later characters may end on the limit.
        if (Advance(*runs[k]) + Spacing(*runs[k]) + x < limit) {
            for (; k < end; ++k) {
                CTextRun& run = *runs[k];
                const int64_t next = x + Spacing(run) + Advance(run);
                if (k > start && next > limit)
                    break;
                Place(run, x);
                maxima.Take(run);
                // Strongly negative spacing never moves a character before its predecessor.
                x = std::max(x, next);
            }
        } else {
            // Not even this character fits: it stands alone, as far right as it can.
            CTextRun& run = *runs[k];
            int64_t alone = w - right - Advance(run);
            // A character wider than the room would start left of 3, and one without width would
            // sit on the limit itself; both go to 3.
            if (alone < 3 || alone >= w - right)
                alone = 3;
            Place(run, alone);
            maxima.Take(run);
            ++k;
        }
        m_lines.push_back(MakeLine(runs, start, k, maxima));
        // The indent counts for the first line only.
        x = left;
    }
}

// Measures a whole line first and places its runs afterwards, because the starting x depends on
// the space left over.
void CTextParagraph::BreakLinesAligned(TextRunList& runs, int32_t indent, int32_t left, int32_t right, bool centre) {
    const int64_t w = m_width;
    const int64_t limit = w - right;
    const size_t end = EndRun();
    for (size_t k = m_firstRun; k < end;) {
        const size_t start = k;
        const int64_t o = int64_t(left) + (start == m_firstRun ? indent : 0);
        LineMaxima maxima;
        CTextRun& head = *runs[k];
        if (o + Spacing(head) + Advance(head) > limit) {
            // The fit test of the line rejects even its first character: it forms a line alone, so that
            // it is still drawn and reachable.
            int64_t alone = w - Spacing(head) - right - Advance(head);
            if (alone < 3 || alone >= limit)
                alone = 3;
            Place(head, alone);
            maxima.Take(head);
            m_lines.push_back(MakeLine(runs, start, ++k, maxima));
            continue;
        }
        int64_t t = o;
        // The head passed this same test above, so at least one run is taken and the outer loop
        // moves on.
        for (; k < end; ++k) {
            const CTextRun& run = *runs[k];
            if (t + Spacing(run) + Advance(run) > limit)
                break;
            maxima.Take(run);
            t += Spacing(run) + Advance(run);
        }
        // With limit 197, o 3 and three runs of advance 10 without spacing, t is 33 and slack 164:
        // centred, the line starts at 85; right-aligned, at 167, and ends at 197.
        const int64_t slack = limit - t;
        int64_t x = centre ? o + slack / 2 : o + slack;
        // Strongly negative spacing can pull t below zero on the last line, and the slack would
        // then exceed the whole room; the line starts from the middle of the room or from the
        // limit instead.
        if (k == end && t < 0)
            x = centre ? o + (limit - o) / 2 : limit;
        if (x >= w)
            x = w + 3;
        for (size_t j = start; j < k; ++j) {
            CTextRun& run = *runs[j];
            Place(run, x);
            int64_t next = std::max(x + Advance(run) + Spacing(run), x);
            // Characters that run past the box gather at w + 3 instead of moving on without end.
            if (next > w)
                next = w + 3;
            x = next;
        }
        m_lines.push_back(MakeLine(runs, start, k, maxima));
    }
}
