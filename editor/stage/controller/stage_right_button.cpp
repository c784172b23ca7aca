// The stage's right button: the press that selects what lies under the pointer for the context menu, and
// the release that opens it.
#include "editor/stage/controller/stage_controller.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "model/current_movie.h"
#include "model/timeline.h"

namespace {

constexpr int kTransformButton = 1088;
constexpr int kMenuCursor = 377;

} // namespace

// While a Draw gesture runs (between a Star's clicks, say) the tool and the selection are left alone: the
// Transform tool taken then would strand the gesture with the mouse still captured.
void StageController::OnRButtonDown(const StagePointer& p) {
    m_surface.TakeFocus();
    ReadTool();
    m_hasFocus = true;
    m_textRightPress = false;
    if (IStageTextBranch* text = m_surface.HasTextEditor() ? m_surface.TextBranch() : nullptr) {
        m_textRightPress = text->OnRButtonDown(*this, p);
        if (m_textRightPress)
            return;
    }
    m_surface.SetTipActive(false);
    if (!IsDrawGestureRunning()) {
        m_surface.ClickToolButton(kTransformButton);
        ReadTool();
        // Only a hit changes the selection: a press on empty stage keeps it for the menu.
        CTimeline* timeline = GetCurrentTimeline();
        const CContourSet* under = timeline ? timeline->HitTestDisplay(p.x, p.y) : nullptr;
        if (under && !timeline->IsDisplayItemSelected(under)) {
            int part = 0, orientation = 0;
            HitTestAndSelect(p.x, p.y, part, orientation, false);
        }
        RedrawStageFull(false);
        SetCursorId(kMenuCursor);
    }
    GetEditingSeams().UpdatePanelsForSelection(GetSelectionEntries(), 3);
}

bool StageController::OnRButtonUp(const StagePointer& p) {
    if (m_textRightPress) {
        m_textRightPress = false;
        return false;
    }
    if (IsDrawGestureRunning()) {
        if (IStageToolBranch* branch = BranchOf(m_tool))
            branch->OnRButtonUp(*this, p);
        if (!m_surface.HasTextEditor() && !m_dragging)
            m_surface.SetTipActive(true);
        return false;
    }
    SetCursorId(kMenuCursor);
    m_surface.SyncTimelineToSelection();
    RedrawLayerList();
    RedrawTimeline();
    if (!m_surface.HasTextEditor() && !m_dragging)
        m_surface.SetTipActive(true);
    return true;
}
