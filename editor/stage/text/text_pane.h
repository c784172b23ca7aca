#pragma once

#include "model/text_pane_options.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTextRun;

// The text editor's side of the text property pane: the pane is the source of the format of new
// characters and shows the format at the caret. The pane itself installs an ITextPane; without one the
// values of a freshly made pane are read and nothing is shown.

// What the pane's controls hold, in the pane's own coding.
struct TextPaneControls {
    int typeIndex = 0;                                   // type box: "Static", "Dynamic", "HTML"
    std::optional<int> size = 30;                        // size edit; empty shows no number
    int charPositionIndex = 0;                           // "Normal", "Superscript", "Subscript"
    std::string fontName = "Arial";                      // the font box's chosen face name
    uint8_t charSet = 0;                                 // and its character set
    bool bold = false, italic = false;                   // the bold and italic buttons pressed
    int colour = 0;                                      // colour button, 0x00BBGGRR
    int alignmentFlag = 1;                               // 1 left, 2 centre, 3 right
    std::optional<int> lineSpacing = 0, charSpacing = 0; // number edits; empty shows no number
    std::optional<int> indent = 0, leftMargin = 0, rightMargin = 0;
    std::string url;                                               // URL edit
    int targetIndex = -1;                                          // "_blank", "_parent", "_self", "_top"; -1 none
    bool selectable = false, showBorder = false, editable = false; // pressed looks of the toggles
    int lineType = 3; // "Single Line", "Multiline", "Multiline no wrap", "Password"
    std::optional<int> maxChars;
    std::string variableName;
};

// The values the pane last showed, which its apply step compares with the controls: -1 (255 for the
// type, italic and alignment bytes) where the selected runs differ.
struct TextPaneShownValues {
    int type = 0;
    int size = 30;
    int charPosition = 0; // the position box's index
    std::string fontName;
    int bold = 0, italic = 0;
    int colour = 0;
    int alignment = 1; // the pane's flag 1, 2, 3
    int lineSpacing = 0, charSpacing = 0, indent = 0, leftMargin = 0, rightMargin = 0;
};

// The pane's controls, named for ITextPane::ShowControls.
namespace TextPaneControl {
constexpr unsigned Type = 1u << 0, Size = 1u << 1, CharPosition = 1u << 2, Font = 1u << 3, Bold = 1u << 4,
                   Italic = 1u << 5, Colour = 1u << 6, Alignment = 1u << 7, LineSpacing = 1u << 8,
                   CharSpacing = 1u << 9, Indent = 1u << 10, LeftMargin = 1u << 11, RightMargin = 1u << 12,
                   Url = 1u << 13, Target = 1u << 14, Selectable = 1u << 15, ShowBorder = 1u << 16, Editable = 1u << 17,
                   LineType = 1u << 18, MaxChars = 1u << 19, VariableName = 1u << 20;
} // namespace TextPaneControl

class ITextPane {
public:
    virtual ~ITextPane() = default;
    virtual TextPaneControls& Controls() = 0;
    virtual TextPaneShownValues& ShownValues() = 0;
    // Chooses the font box entry whose face name equals the name, ignoring case (its face name and
    // character set become the controls' values); false, changing nothing, when there is none.
    virtual bool SelectFont(std::string_view name) = 0;
    // The listed controls show their values again, repainted; number edits send no change notification.
    virtual void ShowControls(unsigned controls) = 0;
};

// Installs the pane (null: none); returns the previous one.
ITextPane* SetTextPane(ITextPane* pane);
ITextPane* GetTextPane();

// A character and paragraph format as the editor codes it: character position 0 normal, 1 subscript,
// 2 superscript; alignment 1 left, 2 centre, 4 right; weight 700 bold, 400 normal. Shown formats use -1
// (255 for the type, italic and alignment) for a value the selected runs differ in.
struct TextFormat {
    int32_t textType = 0;
    int32_t size = 0;
    int32_t charPosition = 0;
    std::string fontName; // at most 31 bytes
    uint8_t charSet = 0;
    int32_t weight = 400;
    int32_t italic = 0;
    int32_t colour = 0;
    int32_t alignment = 1;
    int32_t lineSpacing = 0, charSpacing = 0, indent = 0, leftMargin = 0, rightMargin = 0;
};

// The run's format as the pane shows it.
TextFormat FormatOfRun(const CTextRun& run);
// The format runs [begin, end) share: the first run's, each value another run differs in shown as differing.
TextFormat SharedFormat(const std::vector<std::unique_ptr<CTextRun>>& runs, size_t begin, size_t end);

// The pane's current format. For Dynamic and HTML texts the character position and the character
// spacing read as 0; an empty number edit reads as 0.
TextFormat ReadTextPaneFormat();
// The pane's toggles, line type, maximum characters and variable name; true.
bool ReadTextPaneOptions(TextPaneOptions& options);
// Shows the format in the controls and makes it the shown values.
void SetTextPaneFormat(const TextFormat& format);
// Shows the link; the shown values are not touched.
void SetTextPaneLink(const std::string& url, int32_t target);
void SetTextPaneOptions(const TextPaneOptions& options);

// The Transform panel's name edit, which the panel installs while its window exists.
class ITransformNameEdit {
public:
    virtual ~ITransformNameEdit() = default;
    virtual void ShowName(const std::string& name) = 0;
};
ITransformNameEdit* SetTransformNameEdit(ITransformNameEdit* edit);
// Shows the text in the Transform panel's name edit when the panel exists; true.
bool SetTransformPanelName(const std::string& text);
