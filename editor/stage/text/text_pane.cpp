/*
 * Carries text formats, links and options between the text editor and the property pane,
 * translating between the editor's codes and the pane's control values. The pane and the Transform
 * panel's name edit are reached through installed pointers: without them writes do nothing, and
 * reads of the pane use default control values. FormatOfRun and SharedFormat turn runs into a
 * format that SetTextPaneFormat can show; ReadTextPaneFormat goes the other way and supplies the
 * format for new characters.
 */
#include "editor/stage/text/text_pane.h"

#include "model/text_run.h"

#include "platform/text.h"

namespace {

// Not owned: whoever installs an object must put the previous one back before it is destroyed, or
// later calls reach a dead object.
ITextPane* s_pane = nullptr;
ITransformNameEdit* s_transformName = nullptr;

// The position box lists "Normal", "Superscript", "Subscript"; the editor counts 1 subscript, 2 superscript.
int CharPositionCode(int index) {
    // Swaps 1 and 2 and turns other values into 0, so CharPositionIndex undoes it: index 1 gives
    // code 2, which gives index 1 again.
    return index == 1 ? 2 : index == 2 ? 1 : 0;
}

int CharPositionIndex(int code) {
    return code == 1 ? 2 : code == 2 ? 1 : 0;
}

// The values of a pane that has not been shown anything yet, for reading without a pane.
const TextPaneControls& FreshControls() {
    // Built once on first use and never changed, so a reference to it stays valid: size 30, Arial,
    // left aligned.
    static const TextPaneControls controls;
    return controls;
}

const TextPaneControls& CurrentControls() {
    return s_pane ? s_pane->Controls() : FreshControls();
}

// A number edit shows -1 as empty.
std::optional<int> Shown(int32_t value) {
    // An edit emptied here for differing runs is read back by ReadTextPaneFormat as 0, not as -1.
    return value == -1 ? std::nullopt : std::optional<int>(value);
}

} // namespace

ITextPane* SetTextPane(ITextPane* pane) {
    ITextPane* previous = s_pane;
    s_pane = pane;
    return previous;
}

ITextPane* GetTextPane() {
    return s_pane;
}

TextFormat ReadTextPaneFormat() {
    const TextPaneControls& c = CurrentControls();
    TextFormat f;
    f.textType = c.typeIndex;
    f.size = c.size.value_or(0);
    f.charPosition = CharPositionCode(c.charPositionIndex);
    f.fontName = std::string(quarnel::CutUtf8(c.fontName, 31));
    f.charSet = c.charSet;
    f.weight = c.bold ? 700 : 400;
    f.italic = c.italic ? 1 : 0;
    f.colour = c.colour;
    // Flags 1 and 2 keep their number; 3, and whatever else, becomes 4.
    f.alignment = c.alignmentFlag == 1 ? 1 : c.alignmentFlag == 2 ? 2 : 4;
    f.lineSpacing = c.lineSpacing.value_or(0);
    f.charSpacing = c.charSpacing.value_or(0);
    f.indent = c.indent.value_or(0);
    f.leftMargin = c.leftMargin.value_or(0);
    f.rightMargin = c.rightMargin.value_or(0);
    // Only the returned format is changed; the controls keep their values for when the type goes
    // back to 0.
    if (f.textType == 1 || f.textType == 2) {
        f.charPosition = 0;
        f.charSpacing = 0;
    }
    return f;
}

bool ReadTextPaneOptions(TextPaneOptions& options) {
    const TextPaneControls& c = CurrentControls();
    options.selectable = c.selectable ? 1 : 0;
    options.showBorder = c.showBorder ? 1 : 0;
    options.editable = c.editable ? 1 : 0;
    options.lineType = c.lineType;
    options.maxChars = c.maxChars.value_or(0);
    options.variableName = c.variableName;
    return true;
}

void SetTextPaneFormat(const TextFormat& f) {
    if (!s_pane)
        return;
    TextPaneControls& c = s_pane->Controls();
    TextPaneShownValues& shown = s_pane->ShownValues();
    // These controls are refreshed every time. Position, font, colour and alignment are added
    // below only when the format has a value they can show.
    unsigned changed = TextPaneControl::Type | TextPaneControl::Size | TextPaneControl::Bold | TextPaneControl::Italic |
                       TextPaneControl::LineSpacing | TextPaneControl::CharSpacing | TextPaneControl::Indent |
                       TextPaneControl::LeftMargin | TextPaneControl::RightMargin;

    c.typeIndex = f.textType;
    shown.type = f.textType;

    c.size = Shown(f.size);
    shown.size = f.size;

    if (f.charPosition == -1) {
        // The box keeps its old entry and is not repainted; only the shown value records that the
        // runs differ.
        shown.charPosition = -1;
    } else {
        c.charPositionIndex = CharPositionIndex(f.charPosition);
        shown.charPosition = c.charPositionIndex;
        changed |= TextPaneControl::CharPosition;
    }

    if (s_pane->SelectFont(f.fontName))
        changed |= TextPaneControl::Font;
    // Recorded even if the font box has no such entry and keeps the font it had.
    shown.fontName = f.fontName;

    // Differing weights (-1) show the button released, as 400 does; 700 shows it pressed.
    c.bold = !(f.weight == 400 || f.weight == -1);
    shown.bold = c.bold ? 1 : 0;

    // The marker 255 for differing runs is not zero, so it shows the button pressed, unlike bold.
    c.italic = (f.italic & 0xFF) != 0;
    shown.italic = c.italic ? 1 : 0;

    if (f.colour == -1) {
        // Both sides get 0, so a comparison of control and shown value finds no change of colour.
        c.colour = 0; // not repainted
        shown.colour = 0;
    } else {
        c.colour = f.colour;
        shown.colour = f.colour;
        changed |= TextPaneControl::Colour;
    }

    // Reverses the reading: 4 becomes flag 3. The marker 255 gives 0, which leaves the control and
    // the shown value as they were.
    const int flag = f.alignment == 1 ? 1 : f.alignment == 2 ? 2 : f.alignment == 4 ? 3 : 0;
    if (flag != 0) {
        c.alignmentFlag = flag;
        shown.alignment = flag;
        changed |= TextPaneControl::Alignment;
    }

    c.lineSpacing = Shown(f.lineSpacing);
    c.charSpacing = Shown(f.charSpacing);
    c.indent = Shown(f.indent);
    c.leftMargin = Shown(f.leftMargin);
    c.rightMargin = Shown(f.rightMargin);
    // The shown values keep the plain number, so -1 stays -1 here while the edit is empty.
    shown.lineSpacing = f.lineSpacing;
    shown.charSpacing = f.charSpacing;
    shown.indent = f.indent;
    shown.leftMargin = f.leftMargin;
    shown.rightMargin = f.rightMargin;

    // Called once at the end, when the controls and shown values are complete.
    s_pane->ShowControls(changed);
}

void SetTextPaneLink(const std::string& url, int32_t target) {
    if (!s_pane)
        return;
    TextPaneControls& c = s_pane->Controls();
    c.url = url;
    c.targetIndex = target;
    s_pane->ShowControls(TextPaneControl::Url | TextPaneControl::Target);
}

void SetTextPaneOptions(const TextPaneOptions& options) {
    if (!s_pane)
        return;
    TextPaneControls& c = s_pane->Controls();
    c.selectable = options.selectable != 0;
    c.showBorder = options.showBorder != 0;
    c.editable = options.editable != 0;
    c.lineType = options.lineType;
    c.maxChars = options.maxChars;
    c.variableName = options.variableName;
    s_pane->ShowControls(TextPaneControl::Selectable | TextPaneControl::ShowBorder | TextPaneControl::Editable |
                         TextPaneControl::LineType | TextPaneControl::MaxChars | TextPaneControl::VariableName);
}

ITransformNameEdit* SetTransformNameEdit(ITransformNameEdit* edit) {
    ITransformNameEdit* previous = s_transformName;
    s_transformName = edit;
    return previous;
}

bool SetTransformPanelName(const std::string& text) {
    if (s_transformName)
        s_transformName->ShowName(text);
    return true;
}

TextFormat FormatOfRun(const CTextRun& run) {
    TextFormat f;
    // Text type, character set and character spacing sit in m_wholeText, m_formatByte and
    // m_runOption, the same fields InsertText fills.
    f.textType = run.m_wholeText;
    f.size = run.m_fontSize;
    f.charPosition = run.m_charPosition;
    f.fontName = run.GetFontName();
    f.charSet = run.m_formatByte;
    f.weight = run.m_fontWeight;
    f.italic = run.m_italic;
    f.colour = run.m_colour;
    f.alignment = run.m_alignment;
    f.lineSpacing = run.m_lineSpacing;
    f.charSpacing = run.m_runOption;
    f.indent = run.m_indent;
    f.leftMargin = run.m_leftMargin;
    f.rightMargin = run.m_rightMargin;
    return f;
}

TextFormat SharedFormat(const std::vector<std::unique_ptr<CTextRun>>& runs, size_t begin, size_t end) {
    // Needs begin to be a valid index, as this run is read even for an empty range.
    const CTextRun& first = *runs[begin];
    TextFormat f = FormatOfRun(first);
    // Once set, a marker stays: sizes 12, 14, 12 give 12, then -1, and the last 12 differs from -1
    // and sets it again.
    auto differ = [](int32_t& shown, int32_t value, int32_t marker) {
        if (shown != value)
            shown = marker;
    };
    for (size_t k = begin + 1; k < end; ++k) {
        const CTextRun& r = *runs[k];
        differ(f.textType, r.m_wholeText, 255);
        differ(f.size, r.m_fontSize, -1);
        differ(f.charPosition, r.m_charPosition, -1);
        // Compared with the first run rather than f, whose name may already be cleared. The
        // character set is not compared and stays the first run's.
        if (r.GetFontName() != first.GetFontName())
            f.fontName.clear();
        differ(f.weight, r.m_fontWeight, -1);
        differ(f.italic, r.m_italic, 255);
        differ(f.colour, r.m_colour, -1);
        differ(f.alignment, r.m_alignment, 255);
        differ(f.lineSpacing, r.m_lineSpacing, -1);
        differ(f.charSpacing, r.m_runOption, -1);
        differ(f.indent, r.m_indent, -1);
        differ(f.leftMargin, r.m_leftMargin, -1);
        differ(f.rightMargin, r.m_rightMargin, -1);
    }
    return f;
}
