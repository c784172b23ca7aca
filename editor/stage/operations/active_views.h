#pragma once

#include <cstdint>

class CInstance;
class CLayer;

// The views of the active movie document frame as the editing operations see them. Each window implements
// its interface; the operations reach them only through ActiveViews and do nothing where a view is missing.

// The stage (CDrawView).
class IStageView {
public:
    virtual ~IStageView() = default;

    // Repaints the window at once; the repaint's result.
    virtual int RedrawNow() = 0;
    // The next paint re-collects the current timeline's elements and re-resolves the selection.
    virtual void SetDisplayStale() = 0;
    // 3: the next paint repaints the background too.
    virtual void SetRepaintMode(int mode) = 0;
    // Forgets that the view was fitted, so that a timeline without a view gets its default one at the next
    // paint.
    virtual void ClearViewFitted() = 0;
    virtual void SetFocus() = 0;

    // The in-place text editor.
    virtual bool HasTextEditor() const = 0;
    virtual void CommitTextEditor() = 0;
    virtual void ResetDragState() = 0;

    // Tools.
    // Re-reads the tool settings and sets the tool's cursor.
    virtual void UpdateToolCursor() = 0;
    virtual void ClearFillTransformTarget() = 0;
    virtual void SetLockTool(bool locked) = 0;
    virtual void SetDrawAsMode(int32_t mode) = 0;

    // Drawing. The instance whose effect the next drawn shape becomes the path of (null: none), set from
    // the timeline button bar's Motion Path menu.
    virtual CInstance* GetMotionPathTarget() const = 0;
    virtual void ClearMotionPathTarget() = 0;
    // The timeline button bar's Motion Path menu names the instance the next drawn shape becomes the path of.
    virtual void SetMotionPathTarget(CInstance* /*instance*/) {}
    // The shape the Draw tool makes: the DrawShapeKind of the tool settings, or its constrained kind while
    // Shift is held.
    virtual int32_t GetShapeKind() const = 0;
    // Ctrl is held down: a move copies.
    virtual bool IsCopyKeyHeld() const = 0;
};

// The timeline view (CTimeLineView).
class ITimelineView {
public:
    virtual ~ITimelineView() = default;
    // Marks the view for a full repaint and repaints it at once.
    virtual void Redraw() = 0;
    // Updates the scroll bars from the grid, then repaints.
    virtual void Refresh() = 0;
    // The vertical scroll bar from the rows shown, the rows that fit and the first row shown.
    virtual void UpdateVScroll() = 0;
};

// The layer list (CLayerView).
class ILayerView {
public:
    virtual ~ILayerView() = default;
    virtual void Redraw() = 0;
    // Selects on the stage what a shown and editable layer holds.
    virtual void SelectLayerElements(CLayer* layer) = 0;
    // The current timeline's current layer becomes the only selected row.
    virtual void SelectCurrentLayer() = 0;
    // The layer list's drop: the dragged layer (with its effect rows) goes above or below the target on the
    // next MoveDraggedLayer, which gives whether the order changed.
    virtual void SetDropTarget(CLayer* dragged, CLayer* target, bool above) = 0;
    virtual bool MoveDraggedLayer() = 0;
};

// The timeline button bar (CTMBTNDlg).
class ITimelineButtonBar {
public:
    // The buttons a mask enables; 0x01 enables none and overrides the others.
    enum : int {
        kNone = 0x01,
        kAddEffects = 0x02,
        kAddSounds = 0x04,
        kRemove = 0x08,
        kMoveUp = 0x10,
        kMoveDown = 0x20
    };

    virtual ~ITimelineButtonBar() = default;
    // Queued: the bar disables its five buttons and enables those of the mask once the caller has returned.
    virtual void PostEnableMask(int mask) = 0;
    // The Remove button (2124) enabled or not, at once.
    virtual void UpdateRemoveButton(bool /*enable*/) {}
    // Add Effects (2122) enabled exactly when the selection's first element has its layer (the stage asks
    // after its selection changed).
    virtual void EnableAddEffects() {}
};

// The four views of the active movie document frame; null where there is none.
struct ActiveViews {
    IStageView* stage = nullptr;
    ITimelineView* timeline = nullptr;
    ILayerView* layers = nullptr;
    ITimelineButtonBar* buttonBar = nullptr;
};

// The process-wide views: the document frame sets them when it becomes active (ActivateMovieDocument) and
// clears them when it closes.
const ActiveViews& GetActiveViews();
void SetActiveViews(const ActiveViews& views);
