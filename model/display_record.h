#pragma once

#include "model/contour.h"
#include "platform/draw_path.h"
#include "platform/region.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTimeline;
class LayerDisplayRecord;

// Whether a mask record's mask is in force and what it covers.
enum class MaskState : uint8_t {
    None = 0,
    Region = 1,  // the mask region is valid
    HideAll = 2, // the mask covers nothing: what it masks is hidden
};

using DisplayList = std::vector<std::unique_ptr<LayerDisplayRecord>>;

// A stretch of one layer's display items, from the first to the last along their next links; or, for an
// instance that shows a symbol, the display records of that symbol's layers (and then no items).
struct DisplayRun {
    CContour* m_first = nullptr;
    CContour* m_last = nullptr;
    DisplayList m_nested;
    // Keeps the items' owner (their outline set) alive for as long as the run can reach them.
    std::shared_ptr<const void> m_itemsOwner;

    bool HasNested() const { return !m_nested.empty(); }
    // Calls visit on every item from the first to the last.
    template <typename Visit> void ForEachItem(Visit visit) const {
        for (CContour* item = m_first; item; item = item->m_next) {
            visit(item);
            if (item == m_last)
                break;
        }
    }
};

// One layer's node of the display tree of a shown frame: its content as runs, and for a mask layer the
// records of the layers it masks, whether the mask is in force and the area it covers.
class LayerDisplayRecord {
public:
    static constexpr uint32_t kShown = 0x01;
    static constexpr uint32_t kEditable = 0x10;

    bool IsShown() const { return (m_flags & kShown) != 0; }
    bool IsEditable() const { return (m_flags & kEditable) != 0; }

    uint8_t m_built = 0;     // made for drawing
    uint8_t m_layerKind = 0; // the layer's LayerKind
    // The mask record above a masked layer's record, or the record whose run holds this one; null at the top.
    LayerDisplayRecord* m_parent = nullptr;
    uint8_t m_drawable = 1; // 0 for a mask record whose mask is in force (its own content is not drawn)
    MaskState m_maskState = MaskState::None;
    uint32_t m_flags = 0; // the layer's flags
    quarnel::Region m_maskRegion;
    DisplayList m_children; // a mask record's masked layers, in layer order
    std::vector<DisplayRun> m_runs;
};

// A deep copy: runs (their nested records too) and children, which point back at the copy as parent or
// layer record; kind, flags, drawable, built and parent copied; no mask state or region.
std::unique_ptr<LayerDisplayRecord> CloneDisplayRecord(const LayerDisplayRecord& record);
DisplayRun CloneDisplayRun(const DisplayRun& run);
std::vector<DisplayRun> CloneDisplayRunList(const std::vector<DisplayRun>& runs);
void DestroyNestedRecords(DisplayRun& run);

// The display list of a timeline: a copy of every taking-part layer's record, masked layers as children of
// their mask's copy. Masked layers whose mask is not in the list are in no record.
DisplayList MakeMaskTree(const CTimeline& timeline);
// Sets the parents of nested records and children and the layer record of every item.
void LinkDisplayRecord(LayerDisplayRecord& record);
void LinkDisplayList(DisplayList& list);
// Drawable byte, mask state and mask region of the record and everything below it.
void ComputeMaskStates(LayerDisplayRecord& record);
void ComputeMaskStatesList(DisplayList& list);
// The area of a mask record: the outline of its last text run, or the region of the first filled item of
// its last run that has one; HideAll when it has neither.
MaskState ComputeMaskRegion(LayerDisplayRecord& record);
// The run without nested records whose first item is the item, searched depth first; null when none.
const DisplayRun* FindRunOfItem(const DisplayList& list, const CContour* item);

// The item's outline in whole pixels, each sub-outline a closed figure.
void AddItemOutlineToPath(quarnel::DrawPath& path, const CContour& item);

// The clip paths of the mask being drawn. Each draw keeps its own list, so that draws on several threads
// (tiles of one frame) share nothing.
using ClipPathList = std::vector<quarnel::DrawPath>;
// Adds one path (even-odd) of the outlines of the text items and the closed items from the first item to
// the last; nothing when none has edges.
void BuildClipPaths(const CContour* first, const CContour* last, bool clearFirst, ClipPathList& list);
// The same over the record's last run whose first item is a text or closed; nothing without one.
void BuildClipPathsForRecord(const LayerDisplayRecord& record, bool clearFirst, ClipPathList& list);
void FreeCachedPaths(ClipPathList& list);
