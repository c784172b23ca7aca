#include "editor/stage/operations/active_views.h"

#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

namespace {

ActiveViews s_views;
IMainFrame* s_mainFrame = nullptr;

class NoEditingSeams : public IEditingSeams {
public:
    void CopySelectionToClipboard() override {}
    void DeleteSelectedElements() override {}
    void PasteClipboard(int) override {}
    int UpdatePanelsForSelection(const std::vector<CSelectionItem>*, int) override { return 0; }
    void ShowDefaultStylesInShapePane() override {}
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
