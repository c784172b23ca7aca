/*
 * Holds the process-wide slots through which editing operations reach the active views, the main
 * frame and the editing seams. The slots are plain pointers that are never freed here, so whoever
 * installs an object must keep it alive until it is replaced. Views and frame may be null and
 * callers check for that, while the seams always resolve to an object.
 */
#include "editor/stage/operations/active_views.h"

#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/panel_sync.h"
#include "editor/stage/operations/stage_commands.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/text/text_pane.h"

namespace {

ActiveViews s_views;
IMainFrame* s_mainFrame = nullptr;

// The clipboard steps, the panels following the selection, the stroke and fill pane's styles and the text
// pane's options are the stage's own operations and the panes' own interfaces.
class NoEditingSeams : public IEditingSeams {
public:
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    void CopySelectionToClipboard() override { ::CopySelectionToClipboard(); }
    void DeleteSelectedElements() override { ::DeleteSelectedElements(); }
    // Only a flag of exactly 1 becomes true; other values, 2 included, paste with false.
    void PasteClipboard(int flag) override { ::PasteClipboard(flag == 1); }
    int UpdatePanelsForSelection(const std::vector<CSelectionItem>* selection, int target) override {
        return ::UpdatePanelsForSelection(selection, target);
    }
    void ShowDefaultStylesInShapePane() override { ::ShowDefaultStylesInShapePane(); }
    void ShowSelectionStyleInShapePane() override { ::ShowSelectionStyleInShapePane(); }
    void RefreshShapePane() override { ::RefreshShapePane(); }
    bool ReadTextPaneOptions(TextPaneOptions& options) override { return ::ReadTextPaneOptions(options); }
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

// Passing null brings back the forwarding default, and the returned pointer lets a caller restore
// what was installed before.
IEditingSeams* SetEditingSeams(IEditingSeams* seams) {
    IEditingSeams* previous = s_seams;
    s_seams = seams;
    return previous;
}
