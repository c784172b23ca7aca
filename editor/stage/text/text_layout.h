#pragma once

class CTextElement;

// The text engine's line layout, which the stage's text editor supplies: breaks a text's runs into lines,
// wraps them to the box and positions every glyph, leaving the runs with the element. The stage installs
// its engine; until one is installed a text keeps the positions it has.
class ITextLayout {
public:
    virtual ~ITextLayout() = default;
    virtual void LayoutLines(CTextElement& element) = 0;
};

// Installs the engine (null: none). Returns the previous one.
ITextLayout* SetTextLayout(ITextLayout* layout);
// Lays the text out again with the installed engine; nothing without one.
void LayoutTextLines(CTextElement& element);
