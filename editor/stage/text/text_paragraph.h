#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CTextRun;

// The runs a text editor works on, in reading order: one run per character.
using TextRunList = std::vector<std::unique_ptr<CTextRun>>;

// One visual line: a range of the paragraph's runs with its metrics. The editor's run list is the chain,
// so a line names its runs by their place in that list.
class CTextLine {
public:
    int32_t m_runCount = 0;
    size_t m_firstRun = 0;
    // The largest of the runs' size and height while breaking; after the vertical placement the sum of the
    // snapped descent, ascent and line gap.
    double m_height = 0.0;
    double m_descent = 0.0, m_ascent = 0.0, m_lineGap = 0.0; // the largest of its runs'
    int32_t m_lineSpacing = 0;                               // the largest of its runs'
};

// One paragraph: the runs up to and including a line break (or up to the end of the text), broken into
// lines that fit the available width. Every character is a break opportunity; there is no word wrap.
class CTextParagraph {
public:
    size_t m_firstRun = 0;
    int32_t m_runCount = 0;
    std::vector<CTextLine> m_lines;
    int32_t m_width = 0; // box right minus box left

    size_t EndRun() const { return m_firstRun + size_t(m_runCount); }

    // Breaks the runs into lines by the first run's indent, margins and alignment and gives each run its
    // x (y stays 0 until the editor places the lines).
    void Layout(TextRunList& runs);
    void BreakLinesLeft(TextRunList& runs, int32_t indent, int32_t left, int32_t right);
    void BreakLinesAligned(TextRunList& runs, int32_t indent, int32_t left, int32_t right, bool centre);
    void FreeLines() { m_lines.clear(); }
};
