#include "editor/shell/editing_services.h"

#include "editor/document/untitled_doc.h"
#include "model/editor_state.h"

namespace {

CModelEditingServices s_model;
IEditingServices* s_services = nullptr;

} // namespace

IEditingServices& GetEditingServices() {
    return s_services ? *s_services : s_model;
}

IEditingServices* SetEditingServices(IEditingServices* services) {
    IEditingServices* previous = s_services;
    s_services = services;
    return previous;
}

void CModelEditingServices::SelectTool(int32_t tool, int32_t subTool, bool, bool) {
    GetEditorState().SetTool(tool, subTool);
}

void CModelEditingServices::UndoHistoryStep(CUntitledDoc& doc, int steps) {
    doc.Undo(steps);
}

void CModelEditingServices::RedoHistoryStep(CUntitledDoc& doc, int steps) {
    doc.Redo(steps);
}
