#pragma once

#include "model/timeline.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CInstance;
class CLayer;
class EffectEntry;

// What the layer list's rules ask of its window: a full repaint, whether the timeline view shows, and the
// stage's edit-operation brackets (false: there is no stage).
class ILayerViewHost {
public:
    virtual ~ILayerViewHost() = default;
    virtual void RedrawList() = 0;
    virtual bool IsTimelineShown() const = 0;
    virtual bool BeginStageEdit(int kind) = 0;
    virtual void EndStageEdit() = 0;
};

// The layer list's rules without a window: the clicks, the drag with its drop line and targets, the
// reordering, the selection set aside while layers are hidden or locked, the commands of its two menus and
// their update rules. It works on the current timeline and its grid, in the list's own coordinates.
class LayerViewCore {
public:
    static constexpr int kHeaderBand = 23;
    // Undo steps: effect pasted; effect cut, removed or replaced, sounds removed; layers moved; visibility or
    // lock; children collapsed or expanded.
    static constexpr int kPasteStep = 206, kRemoveStep = 207, kMoveStep = 209, kToggleStep = 211, kFolderStep = 250;

    explicit LayerViewCore(ILayerViewHost& host) : m_host(host) {}

    // ---- Selection of rows and elements ----
    CLayer* GetFirstSelectedLayer() const;
    void SelectCurrentLayer();
    void SelectLayerElements(CLayer* layer);
    void SyncMovieSoundPane();
    // The stage selection set aside, and brought back where its layers are shown and editable again. Kept
    // per timeline: layer ids name layers only within their timeline.
    void SaveSelection();
    void RestoreSelection();
    size_t SavedCount() const;

    // ---- Pointer ----
    // The left button at (x, y) in a client area of that size.
    void LeftDown(int x, int y, int clientWidth, int clientHeight);
    // A move with the button held: true when the drop line moved (the window then inverts the old and the
    // new line).
    bool DragMove(int y);
    void LeftUp(int x, int y);
    // The right button released at y: true when the context menu is to show (on the first selected row).
    bool RightUp(int y);
    // The menu for the first selected layer: true for the sound menu (449), false for the layer menu (264).
    bool WantsSoundMenu() const;

    // ---- Reordering ----
    void SetDropTarget(CLayer* dragged, CLayer* target, bool above);
    bool MoveDraggedLayer();
    bool MoveSelectedLayers();
    void AdjustMaskRelation(CLayer& moved);
    void OnMoveUp();
    void OnMoveDown();
    bool CanMoveLayerUp() const;
    bool CanMoveLayerDown() const;

    // ---- Commands ----
    void OnCopyEffect();
    void OnCutEffect();
    void OnPasteEffect();
    void OnRemove();
    void OnRemoveSound();
    // False when the layer stands for nothing it removes.
    bool RemoveSelectedItem();
    // Removes the selected layer or effect, repaints and records the step; a sound row leaves the stage.
    void RemoveAndRecord(bool showsOnStage);
    void ApplyEffectRange(CLayer& layer, CInstance& instance, bool repaint);
    void OnReplaceEffect();
    void SetLayerEditable(bool editable);
    void OnPlaySound();
    // Sound Information: what happened.
    enum class SoundInfoResult { kNothing, kCancelled, kUnchanged, kRenamed, kRefusedName, kMoveFailed };
    SoundInfoResult OnSoundInformation();
    // The message of the last failed move (for the message box).
    const std::string& GetSoundInfoError() const { return m_soundInfoError; }

    // Update rules of the commands and the bar's Remove button.
    bool CanEffectCommand() const; // Cut, Copy, Replace
    bool CanPaste() const;
    bool CanRemove() const;
    bool CanLock() const;
    bool CanUnlock() const;
    bool CanSoundCommand() const;
    bool IsRemoveButtonEnabled() const;

    // ---- Drag state, for the window ----
    bool m_dragArmed = false;
    bool m_dragMoved = false;
    bool m_dropAbove = false;
    bool m_holdLayout = false;
    int m_dropLineLeft = 0, m_dropLineRight = 0;
    int m_dropLineY = 0;
    int m_drawnLineY = 0;
    CLayer* m_dropTarget = nullptr;
    CLayer* m_draggedLayer = nullptr;
    bool m_clickOnSelected = false;
    int m_lastPointerY = 0;

private:
    void RemoveEffectLayer(CLayer& effect);
    void RemoveAllEffects(CLayer& folder);
    void RemoveSoundGroup(CLayer& header);
    void RemoveSoundLayer(CLayer& sound);
    void AfterToggle(bool acted);
    std::vector<CSelectionItem>& SavedFor(const CTimeline& timeline);

    ILayerViewHost& m_host;
    // Keyed by the timeline's kind and id.
    std::map<std::pair<int32_t, int32_t>, std::vector<CSelectionItem>> m_saved;
    std::string m_soundInfoError;
};

// The one effect clipboard of the program: its start and end frames are both non-zero exactly when it
// holds an entry.
EffectEntry& GetEffectClipboard();

// Whether the name the user gave a sound file is a plain file name: not empty, no "/", no "..".
bool IsPlainFileName(const std::string& name);
