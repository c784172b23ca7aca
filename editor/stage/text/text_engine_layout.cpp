#include "editor/stage/text/text_engine_layout.h"

#include "editor/stage/text/text_editor.h"
#include "model/text_element.h"

void CTextEngineLayout::LayoutLines(CTextElement& element) {
    CTextEditor editor(element);
    editor.LayoutLines();
    editor.ReleaseRuns(); // the runs stay with the element
}
