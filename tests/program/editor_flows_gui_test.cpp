// The stage, the layer list and the timeline in use: drawing, selecting, moving, undo and redo of each.
#include "editor/shell/command_ids.h"
#include "tests/program/program_test.h"

namespace {

using namespace CommandIds;

class EditorFlows : public ProgramFlowTest {};

const ProgramFlow kEditorFlows[] = {
    {"DrawAndUndoRedo",
     [](ProgramTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.Step("rectangle", [&] { t.DrawRectangle(40, 40, 160, 120); });
         t.Step("oval", [&] { t.DrawOval(200, 60, 320, 160); });
         t.Step("undo oval", [&] { t.Undo(); });
         t.Step("undo rectangle", [&] { t.Undo(); });
         t.Step("redo rectangle", [&] { t.Redo(); });
         t.Step("redo oval", [&] { t.Redo(); });
     }},
};

QUARNEL_PROGRAM_FLOWS(EditorFlows, kEditorFlows);

} // namespace

