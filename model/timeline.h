#pragma once

#include "model/display_record.h"
#include "model/draw_target.h"
#include "model/guide_line.h"
#include "model/layer.h"
#include "model/timeline_grid.h"
#include "model/timeline_kind.h"
#include "model/view_transform.h"

#include <string>
#include <vector>

class CBitmapElement;
class CMovieModel;
struct TimelineDrawPlan;

namespace quarnel {
class DrawPath;
}

// An object selected on the stage, by its layer, frame and instance ids.
class CSelectionItem : public CModelObject {
public:
    // The instance it names in the current timeline, or null.
    CInstance* GetInstance() const;

    // int32 layer id; int32 frame number; int32 instance id; bool8 primary.
    void Serialize(CArchive& ar, int schema) override;

    // The outline set that stands for the object in its layer's display result, while that set lives.
    CContourSet* GetResolvedItem() const { return m_resolved.lock().get(); }
    // The set's three ids are the entry's.
    bool Names(const CContourSet& set) const {
        return set.m_layerId == m_layerId && set.m_frameNumber == m_frameNumber && set.m_instanceId == m_instanceId;
    }

    int32_t m_layerId = 0;
    int32_t m_frameNumber = 0;
    int32_t m_instanceId = 0;
    uint8_t m_contentBits = 0; // not stored
    bool m_primary = false;    // the main entry of the selection
    // The box a handle drag computed for the object: four corners and the transformation centre, stage
    // pixels; not stored. All zero while no drag gave one.
    double m_dragX[5] = {};
    double m_dragY[5] = {};
    // Not stored, and not copied with the timeline: it points into this timeline's display results.
    std::weak_ptr<CContourSet> m_resolved;
};

// A scene or a symbol: its layers and the editing state that belongs to it.
class CTimeline : public CElement {
public:
    CTimeline() = default;
    ~CTimeline() override;
    CTimeline(const CTimeline&) = delete;
    CTimeline& operator=(const CTimeline&) = delete;

    bool IsTimeline() const override { return true; }
    bool IsGraphic() const { return m_kind == TimelineKind::Graphic; }
    bool IsMovieClip() const { return m_kind == TimelineKind::MovieClip; }
    bool IsButton() const { return m_kind == TimelineKind::Button; }

    // The stored fields, the grid state, the selection, the guide lines and a clone of every layer; no
    // current layer reference and no links.
    std::unique_ptr<CTimeline> Clone() const;
    // One layer (with one frame when single), displayed and current frame 1, the grid attached.
    void InitAsNew(bool single);
    CTimelineGrid& GetGrid() { return m_grid; }
    int32_t SetCurrentFrame(int32_t n);

    // Layers.
    CLayer* FindLayer(int32_t id) const;
    void RenumberLayers();
    // The previous current layer; when no layer has the id the first one (or none) becomes current and the
    // result is null.
    CLayer* SetCurrentLayerById(int32_t id);
    // A new layer at a 1-based position (0: second), named (empty: a default name), with frames; it becomes
    // current and the only selected row. Null, with a message, for a name in use or too many layers.
    CLayer* CreateLayer(const std::string& name, int position, bool single);
    // A new frameless layer after the given one (null: at the head) with a default name.
    CLayer* InsertNewLayer(CLayer* after);
    // "Layer %d" for the number (0 or less: the next layer id); a name in use (ignoring case) gets "_1",
    // "_2"... appended.
    std::string MakeLayerName(int number) const;
    void RemoveLayer(int32_t id);
    void RemoveEmptyLayers();
    // An effect layer's owner layer (null when gone); any other layer itself.
    CLayer* ResolveOwner(CLayer* layer) const;
    CLayer* LastSoundLayerAfterEmptyHead() const;
    int GetFrameCount() const;
    // The largest needed length of the layers (0 without layers), sounds measured in the movie.
    int GetNeededLength(const CMovieModel* movie) const;
    void InvalidateContours();
    bool ContainsElementOf(const CInstance& instance) const;

    // Display state.
    int32_t SetDisplayedFrame(int32_t n);
    // Stores the view and applies it to every layer's display result.
    void SetView(double originX, double originY, double scrollX, double scrollY, double zoom, int32_t border);
    void SetView(const ViewTransform& view);
    ViewTransform GetViewTransform() const;
    // Clears every layer's display result and rebuilds each layer's display for frame n (see
    // CLayer::BuildDisplay); returns n. MakeDisplayList follows.
    int32_t BuildDisplay(int32_t n, bool forOutput, CMovieModel* movie, bool useFrameN);
    void BuildLayerDisplays(int32_t n, bool forOutput, CMovieModel* movie, bool useFrameN);
    void ClearDisplays();
    // Builds the display of every keyframe that holds an instance (folders and excluded layers not
    // counted), so that every instance's outline is cached; the display results are cleared afterwards.
    void PrebuildKeyframes();
    // A new display list from the layers' records, linked and with its mask states.
    const DisplayList& MakeDisplayList();
    void ClearDisplayList() { m_displayList.clear(); }
    const DisplayList& GetDisplayList() const { return m_displayList; }
    // The first outline set, layer by layer, that the point hits (fill and outline tested): over the shown
    // and editable layers, or over all shown layers.
    CContourSet* HitTestDisplay(double x, double y) const;
    CContourSet* HitTestShown(double x, double y) const;
    // The outline of frame 1 (every layer's first frame) as copies of its items in the chain `out`, moved
    // so that the registration point is at 0, 0, with their bounds (left, top, right, bottom), the stroke
    // width that last widened them, and a display-list copy whose runs point at the copies. Null when
    // nothing was copied.
    CContour* CopyFrameOutlines(std::vector<std::unique_ptr<CContour>>& out, double bounds[4], int32_t& width,
                                DisplayList& displayCopy, CMovieModel* movie, double registrationX,
                                double registrationY);

    // Drawing the display list. Mode 0 every layer but the effect layers, 1 the effect layers only, any
    // other mode every layer; row 1 ends on top. A symbol also gets its registration cross.
    void Draw(const DrawTarget& target, int mode) const;
    // The same in tiles of about tileWidth × tileHeight pixels on the given number of threads (the calling
    // thread among them), each tile with a context of its own; each item is looked at only by the tiles
    // it reaches.
    void DrawTiles(const DrawTarget& target, int mode, int threads, int tileWidth, int tileHeight) const;
    // The colour word (red in the low byte) and the alpha percent with which a text item is drawn: its fill
    // colour through its colour transforms.
    static void ResolveItemColour(const CContour& item, uint32_t& colour, int& alpha);

    // Queries.
    // A layer with that name, in any case.
    bool HasLayerNamed(const std::string& name) const;
    // The number of the first frame with exactly that label (layers in order, frames from the first); 0
    // when none.
    int32_t FindFrameLabel(const std::string& label) const;
    // Appends a location for every instance (or keyframe sound) use in every searched layer; returns how
    // many were appended.
    int CollectInstanceLocations(int32_t kindIndex, int32_t id, std::vector<CElementLocation>& list) const;
    int CollectSoundLocations(int32_t soundId, std::vector<CElementLocation>& list) const;
    // Kind, view-set byte, origin, scroll, zoom, registration x, timeline script and layer count equal.
    bool SameSettings(const CTimeline& other) const;

    // The selection, head first. The stage selects through the display results of the shown frame.
    void ClearSelection() { m_selection.clear(); }
    // Points every entry at the set its ids name in its layer's display result and frees the entries whose
    // layer is gone or whose layer's built result does not hold their object. An entry on a layer without
    // a display result (none built yet, or a build in progress) stands unresolved.
    std::vector<CSelectionItem>& ResolveSelection();
    // Some entry stands for that outline set.
    bool IsDisplayItemSelected(const CContourSet* set) const;
    // The set with these ids in that layer's display result, or null.
    CContourSet* FindDisplayItem(int32_t layerId, int32_t frameNumber, int32_t instanceId) const;
    void RemoveSelectionEntry(const CSelectionItem* entry);
    // Hit-tests the shown and editable layers in order (see CLayer::HitTestDisplay for part, orientation
    // and the two tests); the set hit becomes the head entry and the only primary one, replacing an entry
    // that already stood for it (the whole selection first when replace is set). Null, and no change, when
    // nothing is hit.
    CSelectionItem* SelectAt(double x, double y, int& part, int& orientation, bool testFill, bool testOutline,
                             bool replace);
    // Adds, at the head, every set of a shown and editable layer whose box (of its four stage corners)
    // overlaps the rectangle of the two corners, touching included, and that is not selected yet; the head
    // ends as the only primary entry. Returns the head (null for an empty selection).
    CSelectionItem* SelectInRect(double x1, double y1, double x2, double y2);
    // The selection becomes every set of the shown and editable layers that hold an instance, in reverse
    // order; the first one made (the tail) is primary.
    CSelectionItem* SelectAll();
    // The selection becomes the sets of the layer's owner (the layer itself unless it is an effect layer),
    // each put at the head as the new primary entry; a sound or empty layer, or an owner that is missing
    // or not shown and editable, leaves it empty (null).
    CSelectionItem* SelectLayerItems(CLayer* layer);
    // The editor's current stroke or fill onto the shapes (and, for a solid fill, the texts) of the selected
    // objects, each the first instance of its layer; the walk stops at an entry that is not (timeline_styles.cpp).
    void ApplyStrokeToSelection();
    void ApplyFillToSelection();

    // Element-usage searches over the layers (folders and excluded layers skipped); the first hit wins.
    bool FindInstanceUse(int32_t kindIndex, int32_t id, CElementLocation* location) const;
    bool FindSoundUse(int32_t soundId, CElementLocation* location) const;
    bool FindImageFillUse(const CBitmapElement* image, const CMovieModel* movie) const;
    // This timeline is the element, or shows it somewhere, directly or through nested symbols.
    bool UsesElement(int32_t kindIndex, int32_t id, const CMovieModel* movie) const;
    // The same asked of a symbol: whether placing this timeline's symbol into the one of that kind index
    // and id would nest a symbol in itself.
    bool ContainsTimeline(int32_t kindIndex, int32_t id, const CMovieModel* movie = nullptr) const {
        return UsesElement(kindIndex, id, movie);
    }

    // Guide lines, newest first.
    const CGuideLine* AddGuideLine(int32_t horizontal, int32_t vertical);
    const CGuideLine* MoveGuideLine(int32_t oldH, int32_t oldV, int32_t newH, int32_t newV);
    const std::vector<CGuideLine>& GetGuideLines() const { return m_guideLines; }

    // Adopts a layer into the list at an index and makes it point back here.
    CLayer* InsertLayerAt(size_t index, std::unique_ptr<CLayer> layer);

    // See the layout in the source.
    void Serialize(CArchive& ar, int schema) override;

    // The words and flags first, so that the many timelines of a movie carry no padding between them.
    int32_t m_id = -1;
    TimelineKind m_kind = TimelineKind::Scene;
    int32_t m_nextLayerId = 1;
    int32_t m_currentLayerId = 0;
    int32_t m_currentFrame = 0;
    int32_t m_displayedFrame = 0;
    int32_t m_border = 22;
    int32_t m_actionTarget = 0;
    int32_t m_layerNameOffset = 0; // subtracted from the next layer id when a default name is numbered
    bool m_viewSet = false;
    // The stage rendered this timeline's frame and nothing asked for a new render since; not stored, not
    // copied.
    bool m_stagePainted = false;
    std::string m_name;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    CLayer* m_currentLayer = nullptr;
    double m_originX = 0.0, m_originY = 0.0;
    double m_scrollX = 0.0, m_scrollY = 0.0;
    double m_zoom = 1.0;
    double m_registrationX = 0.0, m_registrationY = 0.0;
    std::vector<CGuideLine> m_guideLines;
    CTimelineGrid m_grid;
    std::vector<CSelectionItem> m_selection; // head first
    // The next timeline on the movie's nested-editing path; cleared on loading.
    CTimeline* m_nextInEditPath = nullptr;
    // The movie whose lists hold the timeline, which gives the ids of the copies its spans hold (null:
    // the current movie); not stored, not copied.
    CMovieModel* m_movie = nullptr;
    std::string m_timelineScript;

private:
    bool GuideLineRefused(const CGuideLine& line) const;
    // A new entry for the set at the head of the selection, resolved to it.
    CSelectionItem& PushSelectionEntry(const std::shared_ptr<CContourSet>& set, uint8_t contentBits);
    void MarkOnlyHeadPrimary();

    // The plan's draws (those listed, or all of them) into the target.
    void DrawPlanned(const DrawTarget& target, const TimelineDrawPlan& plan, const std::vector<uint32_t>* only) const;
    void DrawItem(const DrawTarget& target, const CContour& item, const quarnel::Region* clip,
                  const ClipPathList* clipPaths) const;
    // The texts from first to last (a run of one fill) filled as one path.
    void DrawTextRun(const DrawTarget& target, const CContour* first, const CContour* last,
                     const quarnel::Region* clip) const;
    void AppendItemOutline(const DrawTarget& target, const CContour& item, quarnel::DrawPath& path) const;
    void DrawRegistrationCross(const DrawTarget& target) const;

    DisplayList m_displayList;
};

// The number of timelines from this one to the end of its kind's list in the movie; 0 when it is not in
// that list or there is no movie.
int CountTimelines(const CTimeline* timeline, const CMovieModel* movie);

// Appends a copy of every location of the source to the target.
void AppendLocations(std::vector<CElementLocation>& target, const std::vector<CElementLocation>& source);
