#pragma once

#include "editor/stage/text/text_clipboard.h"
#include "editor/stage/text/text_paragraph.h"
#include "model/fonts/font_face.h"
#include "model/point_2d.h"
#include "platform/draw_matrix.h"
#include "platform/draw_path.h"
#include "platform/pixel_rect.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CInstance;
class CTextElement;
class CTextRun;

namespace quarnel {
class DrawContext;
class PixelBuffer;
} // namespace quarnel

// What the stage view does for the text editor: scroll a device rectangle into the drawing area, and
// repaint an area whose content (the box, the caret or the highlight) changed.
class ITextEditorView {
public:
    virtual ~ITextEditorView() = default;
    // Nothing when the rectangle lies inside the clip rectangle; otherwise the view scrolls and repaints.
    virtual void ScrollIntoView(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                const quarnel::IntRect& clip) = 0;
    virtual void RefreshArea(const quarnel::IntRect& area) = 0;
};

// The keys the editor handles; the stage view maps its key codes to them.
enum class TextKey { Home, End, Left, Up, Right, Down, Delete, C, X, V, Other };

// The caret and the selection highlight as the stage view paints them over its back buffer: the shapes in
// device pixels and whether each is showing. Drawing a shape again (or erasing it) flips its state and
// asks the view to repaint the area.
struct CTextOverlay {
    bool caretShown = false;
    std::array<int32_t, 4> caretLine{}; // x1, x2, y1, y2 of the caret as last shown
    bool rectanglesShown = false;
    std::vector<std::array<quarnel::PathPoint, 4>> rectangles;
    bool polygonShown = false;
    std::vector<quarnel::PathPoint> polygon;
};

// The text engine: edits one text in place on the stage and lays out the characters of any text. A text
// is a list of runs, one per character; the editor breaks it into paragraphs at line breaks and into
// lines that fit the box, gives every run its position in the box, and keeps an anchor and a caret as
// (line, column) pairs. Lines are numbered over all paragraphs; column c of a line stands before its run
// c; the position (line count, 0) stands after a final line break.
class CTextEditor {
public:
    CTextEditor();
    // Takes the element's settings and works on its run list, which stays the element's; the element is
    // not attached, so the setters change only the editor and the runs.
    explicit CTextEditor(CTextElement& element);
    ~CTextEditor();
    CTextEditor(const CTextEditor&) = delete;
    CTextEditor& operator=(const CTextEditor&) = delete;

    // ---- The runs and the element ----
    TextRunList& Runs() { return *m_runs; }
    const TextRunList& Runs() const { return *m_runs; }
    // Works on that list (the caller's) from now on; the layout is dropped.
    void UseRuns(TextRunList& runs);
    // Back to a list of the editor's own, empty; the previous list keeps its runs.
    void ReleaseRuns();
    // Attaches the element being edited and its placed instance: the setters write the defaults into the
    // element, and the editor works on the element's own run list, so that list never names a run the
    // editor deleted. Null detaches (the runs stay with the element).
    void Attach(CTextElement* element, CInstance* instance);
    CTextElement* GetElement() const { return m_element; }

    // ---- Layout ----
    // Lays the whole text out again; the result is 0.
    int LayoutLines();
    // Widens the box to the widest character with its margins plus 6; returns the previous right edge.
    int32_t GrowBoxToFit();
    // The run, with its line and its index in the line; null (outputs untouched) when it is not laid out.
    CTextRun* FindRunPosition(const CTextRun* run, int32_t& line, int32_t& index) const;
    const CTextLine* GetLine(int32_t n) const;
    int32_t GetLineCount() const { return m_lineCount; }
    const std::vector<CTextParagraph>& Paragraphs() const { return m_paragraphs; }
    CTextRun* GetRunBeforeCaret() const;
    CTextRun* GetRunAtCaret() const;
    bool IsRunSelected(const CTextRun* run) const;
    // Caret after the run (selection untouched): (its line, its index + 1); (0, 0) when not laid out;
    // a null run leaves the caret.
    void SetCaretAfterRun(const CTextRun* run);
    // Replaces the selected runs (or inserts at the caret) with the chain; does not lay out.
    void InsertRuns(TextRunList chain);
    void DropLineFeeds();
    void FreeParagraphs();

    // ---- Box, caret and selection ----
    void SetBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t BoxLeft() const { return m_boxLeft; }
    int32_t BoxTop() const { return m_boxTop; }
    int32_t BoxRight() const { return m_boxRight; }
    int32_t BoxBottom() const { return m_boxBottom; }
    const std::array<int32_t, 4>& TextRect() const { return m_textRect; }
    void SetCaret(int32_t line, int32_t column);
    // The selection runs from the anchor to the other end; the caret usually stands at the other end.
    void SetSelection(int32_t anchorLine, int32_t anchorColumn, int32_t otherLine, int32_t otherColumn);
    void CollapseSelection();
    bool IsSelectionEmpty() const { return m_anchorLine == m_otherLine && m_anchorColumn == m_otherColumn; }
    int32_t CaretLine() const { return m_caretLine; }
    int32_t CaretColumn() const { return m_caretColumn; }
    int32_t AnchorLine() const { return m_anchorLine; }
    int32_t AnchorColumn() const { return m_anchorColumn; }
    int32_t OtherLine() const { return m_otherLine; }
    int32_t OtherColumn() const { return m_otherColumn; }
    int32_t CaretX() const { return m_caretX; }
    int32_t CaretTop() const { return m_caretTop; }
    int32_t CaretBottom() const { return m_caretBottom; }
    const std::array<int32_t, 4>& CaretDeviceLine() const { return m_caretDevice; }

    // ---- View, drawing, caret and hit tests ----
    // The box, the placed instance's transform and the stage view's drawing area (device pixels); the
    // caret goes to the box's left edge and top.
    void SetView(int32_t left, int32_t top, int32_t right, int32_t bottom, bool rotated, double originX, double originY,
                 double scaleX, double scaleY, double m1, double m2, double m3, double m4, int32_t clipLeft,
                 int32_t clipTop, int32_t clipRight, int32_t clipBottom);
    // The stage view's drawing context (its back buffer) and its repaint and scroll services; null: none.
    void SetDevice(quarnel::DrawContext* dc) { m_dc = dc; }
    void SetViewHost(ITextEditorView* view) { m_view = view; }
    // The view fields that Draw otherwise takes from the current timeline's view.
    void SetViewPlacement(double viewX, double viewY, double zoom, int32_t offset);
    void ToDeviceCoords(double* xs, double* ys, size_t count) const;
    void ToStagePoints(std::span<CPoint2D> points) const;
    void ToDevicePoints(std::span<CPoint2D> points) const;
    void ToLocalPoint(int32_t deviceX, int32_t deviceY, int32_t& x, int32_t& y) const;
    // 2 on the resize handle, 1 inside the box (edges included), 0 outside; the local point comes back.
    int HitTestBox(int32_t deviceX, int32_t deviceY, int32_t& x, int32_t& y) const;
    // As HitTestBox; inside the box the caret goes to the point and is scrolled into view (1).
    int PlaceCaretAt(int32_t deviceX, int32_t deviceY, int32_t& x, int32_t& y);
    // Draws the box and the characters into the device and remembers the selection highlight; computes
    // the caret but does not show it.
    void Draw();
    void DrawBox();
    // The run's glyph path on the device.
    quarnel::DrawPath RunOutline(const CTextRun& run) const;
    void ComputeCaret();
    void ScrollCaretIntoView();
    void UpdateCaretLine();
    // Shows the caret when it is hidden, hides it when it is shown; with erase set only hides.
    void ToggleCaret(bool erase);
    // With erase set, hides whatever highlight is showing; otherwise shows the rectangle when the anchor
    // and the other end lie less than two lines apart, else the polygon.
    void XorSelection(bool erase, const std::vector<quarnel::PathPoint>* points, double x1, double y1, double x2,
                      double y2);
    void XorSelectionRect(bool erase, double x1, double y1, double x2, double y2);
    void XorSelectionPolygon(bool erase, const std::vector<quarnel::PathPoint>* points);
    const CTextOverlay& Overlay() const { return m_overlay; }
    // Paints the showing caret and highlight over the pixels, inverting them in the box colour.
    void DrawOverlay(quarnel::PixelBuffer& pixels) const;

    // ---- Keys, characters and the clipboard ----
    bool OnKeyDown(TextKey key, bool shift, bool ctrl, CTextClipboardStore& clipboard);
    // A typed code point; true when the text changed.
    bool OnChar(char32_t code);
    // Replaces the selection (or inserts at the caret) with runs for the UTF-8 text in the pane's format;
    // "\r\n", "\r" and "\n" each make one line break.
    void InsertText(std::string_view text);
    void DeleteSelection();
    void DeleteBackward();
    void DeleteForward();
    // True when the clipboard took the selected text.
    bool Copy(CTextClipboardStore& clipboard);
    // Copies, and deletes the selection only when the copy succeeded.
    bool Cut(CTextClipboardStore& clipboard);
    bool Paste(CTextClipboardStore& clipboard);

    // ---- Character and paragraph setters ----
    void SetFontName(const std::string& name);
    void SetFontSize(int32_t size);
    void SetFontWeight(int32_t weight);
    void SetItalic(uint8_t italic);
    void SetTextColor(int32_t colour);
    void SetRunOption(int32_t spacing);
    void SetCharPosition(int32_t position);
    void SetTextType(int32_t type);
    void SetAlignment(int32_t alignment);
    void SetIndent(int32_t indent);
    void SetLeftMargin(int32_t margin);
    void SetRightMargin(int32_t margin);
    void SetLineSpacing(int32_t spacing);
    void SetLink(const std::string& url, int32_t target);
    void SetName(const std::string& name) { m_variableName = name; }
    void SetLineType(int32_t lineType);
    void SetSelectable(int32_t on) { m_selectable = on; }
    void SetEditable(int32_t on) { m_editable = on; }
    void SetElementOption(int32_t on);

    // ---- The text pane ----
    // Shows the format at the caret, or of the selected runs, in the text pane.
    void ShowCaretFormat();

    // The element's defaults as the editor keeps them.
    int32_t m_textType = 0;
    std::string m_variableName;
    std::string m_fontName;
    int32_t m_fontWeight = 0, m_italic = 0, m_colour = 0, m_fontSize = 0, m_alignment = 0;
    int32_t m_indent = 0, m_leftMargin = 0, m_rightMargin = 0, m_lineSpacing = 0;
    int32_t m_defaultCharSpacing = 0;
    std::string m_linkUrl;
    int32_t m_linkTarget = 0;
    int32_t m_lineType = 1; // 0 Single Line, 1 Multiline, 2 Multiline no wrap, 3 Password
    int32_t m_selectable = 1, m_editable = 1, m_showBorder = 1;
    uint32_t m_boxColour = 0xFFFFFF; // box fill, and the colour the caret and highlight invert with
    std::string m_instanceName;

private:
    static constexpr size_t kNone = size_t(-1);

    // The index in the run list of a position; past the last laid-out run for positions beyond the text.
    size_t PositionIndex(int32_t line, int32_t column) const;
    // The selected runs as a range of the list (empty when the selection is).
    std::pair<size_t, size_t> SelectedRange() const;
    // The index of a laid-out run; kNone when it is not laid out.
    size_t IndexOf(const CTextRun* run) const;
    size_t LineOfIndex(size_t index) const;
    size_t RunBeforeCaretIndex() const;
    size_t RunAtCaretIndex() const;
    int32_t LineRunCount(int32_t line) const;
    bool LineEndsWithBreak(int32_t line) const;
    // Caret after the run at the index, on the next line when the run is a line break.
    void PlaceCaretAfter(size_t index);
    void EraseHighlight();
    void EraseRuns(size_t first, size_t end);
    bool CopySelection(CTextClipboardStore& clipboard, bool caretAtStart);

    // Setters.
    template <class F> int32_t ChangeRuns(bool wholeText, F&& change);
    template <class F> void SetEveryOrSelectedRun(F&& set);
    void FinishCharacterChange(int32_t changed, bool grow);
    bool Remeasure(CTextRun& run);
    int32_t FirstRunType() const;
    std::vector<size_t> TargetParagraphs() const;
    int64_t WidestExtent(const CTextParagraph& paragraph, bool leftMargin) const;
    void SetMargin(bool left, int32_t margin);

    // Drawing.
    quarnel::PathPoint ToStage(double x, double y) const;
    quarnel::PathPoint ToDevice(double x, double y) const;
    quarnel::PathPoint ToHighlight(double x, double y) const;
    void RefreshViewFields();
    int32_t AlignedCaretX(int32_t alignment) const;
    void RefreshDevice(const std::vector<quarnel::PathPoint>& shape) const;

    TextRunList m_ownRuns;
    TextRunList* m_runs = &m_ownRuns;
    std::vector<CTextParagraph> m_paragraphs;
    std::vector<const CTextLine*> m_lines; // all lines in order
    std::vector<size_t> m_lineParagraph;   // the paragraph of each line
    int32_t m_lineCount = 0;
    size_t m_laidOut = 0; // runs covered by the lines

    int32_t m_anchorLine = 0, m_anchorColumn = 0;
    int32_t m_otherLine = 0, m_otherColumn = 0;
    int32_t m_caretLine = 0, m_caretColumn = 0;

    std::array<int32_t, 4> m_textRect{};
    int32_t m_boxLeft = 0, m_boxTop = 0, m_boxRight = 0, m_boxBottom = 0;
    std::array<int32_t, 4> m_clip{};
    int32_t m_caretX = 0, m_caretXCopy = 0, m_caretTop = 0, m_caretBottom = 0;
    std::array<int32_t, 4> m_caretDevice{};

    bool m_rotated = false;
    double m_scaleX = 1.0, m_scaleY = 1.0;
    double m_m1 = 1.0, m_m2 = 0.0, m_m3 = 0.0, m_m4 = 1.0;
    double m_originX = 0.0, m_originY = 0.0;
    double m_viewValues[2] = {0.0, 0.0};
    double m_viewX = 0.0, m_viewY = 0.0;
    double m_zoom = 1.0;
    int32_t m_viewOffset = 22;

    CTextElement* m_element = nullptr;
    CInstance* m_instance = nullptr;
    CFontFace m_fontFace;
    std::string m_lastFontName = "bad"; // so that the first run always selects its font

    quarnel::DrawContext* m_dc = nullptr;
    ITextEditorView* m_view = nullptr;
    CTextOverlay m_overlay;
    int m_lastModifier = 0; // 0 none, 16 Shift, 17 Ctrl
};
