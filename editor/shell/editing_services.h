#pragma once

#include <cstdint>

class CUntitledDoc;
class wxWindow;

// The stage's editing operations and view refreshes that the shell's frames call (the redraws, the panel
// refreshes, tool selection, undo and redo through the views). The stage's code installs the full set;
// until then CModelEditingServices does what the model alone can do: the history moves, the tool is
// stored, and the refreshes of views that do not exist yet do nothing.
class IEditingServices {
public:
    virtual ~IEditingServices() = default;

    // The views of the movie document frame activated last (each may be null), or none.
    virtual void SetActiveViews(wxWindow* layerList, wxWindow* timeline, wxWindow* stage, wxWindow* buttonBar) = 0;
    virtual void ClearActiveViews() = 0;

    // Repaints.
    virtual void RedrawLayerList() = 0;
    virtual void RedrawTimeline() = 0;
    virtual void RedrawStage(bool rebuild) = 0;
    virtual void RedrawStageFull(bool rebuild) = 0;
    virtual void MarkStageForFullRepaint() = 0;
    // Panels reloaded from the current movie.
    virtual void RefreshLibraryPanel() = 0;
    virtual void RefreshPropertiesPanel() = 0;
    virtual void RefreshScenePanel(int flag) = 0;
    // The timeline rebuilt, stage, layer list and timeline repainted, the panels reloaded.
    virtual void RefreshAllViews() = 0;
    virtual void ShowDefaultStylesInShapePane() = 0;
    // The properties pages, the Actions panel's target and the Transform panel for the selection.
    virtual void UpdatePanelsForSelection(int flags) = 0;
    virtual void SetActionTarget(int kind) = 0;

    // Tools.
    virtual void ResetToolsForNewMovie() = 0;
    virtual void SyncToolsWithMovie() = 0;
    virtual void SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool refresh) = 0;
    virtual void SyncTimelineToSelection() = 0;

    // History: the document's history moves n steps, then the views are rebuilt.
    virtual void UndoHistoryStep(CUntitledDoc& doc, int steps) = 0;
    virtual void RedoHistoryStep(CUntitledDoc& doc, int steps) = 0;

    // The selection: align (1 left ... 6 bottom), distribute (10, 11), same size (7, 8, 9).
    virtual void AlignSelection(int mode) = 0;
    virtual void DistributeSelection(int mode) = 0;
    virtual void MatchSelectionSize(int mode) = 0;
};

// The model's share: history steps, the tool in the editor state, the view values in the current
// timeline; nothing to repaint.
class CModelEditingServices : public IEditingServices {
public:
    void SetActiveViews(wxWindow*, wxWindow*, wxWindow*, wxWindow*) override {}
    void ClearActiveViews() override {}
    void RedrawLayerList() override {}
    void RedrawTimeline() override {}
    void RedrawStage(bool) override {}
    void RedrawStageFull(bool) override {}
    void MarkStageForFullRepaint() override {}
    void RefreshLibraryPanel() override {}
    void RefreshPropertiesPanel() override {}
    void RefreshScenePanel(int) override {}
    void RefreshAllViews() override {}
    void ShowDefaultStylesInShapePane() override {}
    void UpdatePanelsForSelection(int) override {}
    void SetActionTarget(int) override {}
    void ResetToolsForNewMovie() override {}
    void SyncToolsWithMovie() override {}
    void SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool refresh) override;
    void SyncTimelineToSelection() override {}
    void UndoHistoryStep(CUntitledDoc& doc, int steps) override;
    void RedoHistoryStep(CUntitledDoc& doc, int steps) override;
    void AlignSelection(int) override {}
    void DistributeSelection(int) override {}
    void MatchSelectionSize(int) override {}
};

// The installed services, or CModelEditingServices.
IEditingServices& GetEditingServices();
// Installs services (null: the model's again); returns the previous ones.
IEditingServices* SetEditingServices(IEditingServices* services);
