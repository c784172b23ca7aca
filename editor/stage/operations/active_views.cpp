#include "editor/stage/operations/active_views.h"

#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/panel_sync.h"
#include "editor/stage/operations/stage_commands.h"

namespace {

ActiveViews s_views;
IMainFrame* s_mainFrame = nullptr;

// The clipboard steps and the panels following the selection are the stage's own operations; the other
// panels' steps do nothing until installed.
class NoEditingSeams : public IEditingSeams {
public:
    void CopySelectionToClipboard() override { ::CopySelectionToClipboard(); }
    void DeleteSelectedElements() override { ::DeleteSelectedElements(); }
    void PasteClipboard(int flag) override { ::PasteClipboard(flag == 1); }
    int UpdatePanelsForSelection(const std::vector<CSelectionItem>* selection, int target) override {
        return ::UpdatePanelsForSelection(selection, target);
    }
    void ShowDefaultStylesInShapePane() override { ::ShowDefaultStylesInShapePane(); }
    void ShowSelectionStyleInShapePane() override {}
    void RefreshShapePane() override {}
    bool ReadTextPaneOptions(TextPaneOptions&) override { return false; }
};

NoEditingSeams s_noSeams;
IEditingSeams* s_seams = nullptr;

} // namespace

const ActiveViews& GetActiveViews() {
    return s_views;
}

void SetActiveViews(const ActiveViews& views) {
    s_views = views;
}

IMainFrame* GetMainFrame() {
    return s_mainFrame;
}

IMainFrame* SetMainFrame(IMainFrame* frame) {
    IMainFrame* previous = s_mainFrame;
    s_mainFrame = frame;
    return previous;
}

IEditingSeams& GetEditingSeams() {
    return s_seams ? *s_seams : s_noSeams;
}

IEditingSeams* SetEditingSeams(IEditingSeams* seams) {
    IEditingSeams* previous = s_seams;
    s_seams = seams;
    return previous;
}
