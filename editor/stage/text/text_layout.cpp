/*
 * Holds the one installed layout engine and passes layout requests on to it, if any.
 */
#include "editor/stage/text/text_layout.h"

namespace {
ITextLayout* s_layout = nullptr;
}

ITextLayout* SetTextLayout(ITextLayout* layout) {
    ITextLayout* previous = s_layout;
    s_layout = layout;
    return previous;
}

void LayoutTextLines(CTextElement& element) {
    if (s_layout)
        s_layout->LayoutLines(element);
}
