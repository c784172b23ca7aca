#pragma once

#include "model/point_2d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextElement;
class CTextRun;

// The format and options that an in-place text editor keeps for its text (the element's defaults).
struct TextEditorFormat {
    int32_t textType = 0; // 0 Static, 1 Dynamic, 2 HTML
    std::string variableName;
    std::string fontName;
    int32_t fontWeight = 400; // 700 bold
    int32_t italic = 0;
    int32_t colour = 0; // 0x00BBGGRR
    int32_t fontSize = 12;
    int32_t alignment = 1; // 1 left, 2 centre, 4 right
    int32_t indent = 0, leftMargin = 0, rightMargin = 0, lineSpacing = 0;
    std::string url;
    int32_t target = -1;  // -1: none
    uint8_t lineType = 0; // 0 Single Line, 1 Multiline, 2 Multiline no wrap, 3 Password
    uint8_t selectable = 0, editable = 0, showBorder = 0;
};

// The in-place text editor (CTextEditor) as the element factory reads it when a text is committed: its
// format, its box, its runs (handed over, leaving the editor without any), the element it edits and the
// stage point of its text box.
class ITextEditorSource {
public:
    virtual ~ITextEditorSource() = default;
    virtual TextEditorFormat GetFormat() const = 0;
    virtual int32_t GetBoxWidth() const = 0;
    virtual int32_t GetBoxHeight() const = 0;
    virtual std::vector<std::unique_ptr<CTextRun>> TakeRuns() = 0;
    // The element being edited; null for a new text.
    virtual CTextElement* GetElement() const = 0;
    virtual CPoint2D GetOrigin() const = 0;
};
