// The editor used as a person uses it: each flow of the table starts the whole program, acts through the
// pointer, the keys, the menus and the toolbar, and after every step looks at the screen as it is and
// compares it with the model.
#include "editor/shell/command_ids.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "tests/program/program_test.h"

#include <wx/uiaction.h>

namespace {

using namespace CommandIds;

struct Flow {
    const char* name;
    std::function<void(class EditorFlowTest&)> run;
};

class EditorFlowTest : public ProgramTest, public ::testing::WithParamInterface<Flow> {
public:
    // One step: the user's action, then the screen against the model.
    void Step(const std::string& name, const std::function<void()>& action) {
        action();
        ExpectScreenShowsModel(name);
    }
    void DrawRectangle(double x0, double y0, double x1, double y1) {
        ToolbarButton(kToolRectangle);
        Drag(OnStage(x0, y0), OnStage(x1, y1));
    }
    void DrawOval(double x0, double y0, double x1, double y1) {
        ToolbarButton(kToolOval);
        Drag(OnStage(x0, y0), OnStage(x1, y1));
    }
    void Undo() { Key('Z', wxMOD_CONTROL); }
    void Redo() { Key('Y', wxMOD_CONTROL); }
};

const Flow kFlows[] = {
    {"DrawAndUndoRedo",
     [](EditorFlowTest& t) {
         t.Step("show the timeline", [&] { t.Choose(kTimeline); });
         t.Step("rectangle", [&] { t.DrawRectangle(40, 40, 160, 120); });
         t.Step("oval", [&] { t.DrawOval(200, 60, 320, 160); });
         t.Step("undo oval", [&] { t.Undo(); });
         t.Step("undo rectangle", [&] { t.Undo(); });
         t.Step("redo rectangle", [&] { t.Redo(); });
         t.Step("redo oval", [&] { t.Redo(); });
     }},
};

TEST_P(EditorFlowTest, TheScreenShowsTheModelAfterEveryStep) {
    Start();
    GetParam().run(*this);
    guitest::SaveScreenshot(&Main(), "end");
}

INSTANTIATE_TEST_SUITE_P(Flows, EditorFlowTest, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

} // namespace

QUARNEL_GUI_TEST_APP(CApp);
