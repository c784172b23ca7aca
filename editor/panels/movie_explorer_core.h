#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMovieModel;
class CTimeline;
class CLayer;
class CFrame;

// The movie explorer's tree without a window: the scene being edited and every symbol, with their layers,
// keyframes and placed elements as the filter lets them show; the search through the items' texts; and
// what selecting an item opens.

// What an item stands for: a timeline, a layer of it, a keyframe of that layer, an element of that frame.
struct ExplorerItemKey {
    int32_t timelineId = 0;
    int32_t layerId = 0; // 0 for a timeline item
    int32_t frame = 0;   // 0 for a timeline or layer item
    int32_t elementId = 0;
    bool expanded = false;

    bool SameItem(const ExplorerItemKey& o) const {
        return timelineId == o.timelineId && layerId == o.layerId && frame == o.frame && elementId == o.elementId;
    }
};

// The filter flags, in their order.
enum ExplorerFlag : int {
    kShowLayers,
    kShowFrames,
    kShowMovieClips,
    kShowButtons,
    kShowEffects,
    kShowGraphics,
    kShowText,
    kShowActionScript,
    kShowShapeGroup,
    kExplorerFlagCount
};
using ExplorerFlags = std::array<int, kExplorerFlagCount>;

// Tree images: 0 scene, 1 group, 2 button, 3 movie clip, 4 layer, 5 frame, 6 graphic, 7 text.
struct ExplorerNode {
    std::string text;
    int image = 0;
    int parent = -1; // -1: a root item
    std::vector<int> children;
};

class MovieExplorerTree {
public:
    // Rebuilds every item from the movie (null: none). Node i's key is Keys()[i]; parents come before their
    // children, and each item is the last of its siblings when added.
    void Build(const CMovieModel* movie, const ExplorerFlags& flags);

    const std::vector<ExplorerNode>& Nodes() const { return m_nodes; }
    const std::vector<ExplorerItemKey>& Keys() const { return m_keys; }
    // Every item depth first from the first root: each item, then its children, then its next sibling.
    std::vector<int> DepthFirst() const;
    // The tree as indented lines ("  " per level), for checks and the screenshot's eye.
    std::string Outline() const;

private:
    int Insert(int parent, std::string text, int image, const ExplorerItemKey& key);
    void AddTimeline(const CTimeline& timeline);
    void AddLayers(const CTimeline& timeline, int parent);
    void AddFrames(const CTimeline& timeline, const CLayer& layer, int layerItem);
    void AddFrameElements(const CTimeline& timeline, const CLayer& layer, int frameNumber, const CFrame& frame,
                          int parent);
    // The timeline's own root item, inserted when it has none yet.
    int OwnerItem(const CTimeline& timeline);

    ExplorerFlags m_flags{};
    std::vector<ExplorerNode> m_nodes;
    std::vector<ExplorerItemKey> m_keys;
    std::vector<std::pair<int32_t, int>> m_roots; // timeline id, its root item
};

// The item whose text contains the search text, ignoring case (substring).
bool ExplorerTextContains(const std::string& text, const std::string& search);

// Find: each press with the same text steps through the matches in tree order and starts again after the
// last; a new text searches afresh.
class ExplorerSearch {
public:
    enum class Result { Empty, NotFound, Found };
    // The item to select in `item` when found.
    Result Find(const MovieExplorerTree& tree, const std::string& text, int& item);
    // The tree was rebuilt: the next Find searches anew.
    void Forget() {
        m_last.clear();
        m_matches.clear();
    }

private:
    std::vector<int> m_matches;
    int m_next = 1;
    std::string m_last;
};

// The operations an item opens (the editing operations by default; tests record).
struct ExplorerOpeners {
    std::function<bool(int32_t)> timeline;
    std::function<bool(int32_t, int32_t)> layer;
    std::function<bool(int32_t, int32_t, int32_t)> frame;
    std::function<bool(int32_t, int32_t, int32_t, int32_t)> element;
};
ExplorerOpeners DefaultExplorerOpeners();

// Selecting an item opens what its key names; a timeline that opened records undo step 238. Whether
// something opened.
bool OpenExplorerItem(const ExplorerItemKey& key, const ExplorerOpeners& openers);

// Saved keys with their expanded flags, and the items of a new tree to expand again.
std::vector<int> ItemsToExpand(const std::vector<ExplorerItemKey>& keys, const std::vector<ExplorerItemKey>& saved);

// Where the filter popup (w × h) goes for the screen point (x, y) on a screen of that size: its right edge
// at x and top at y, kept on the screen; -1 in either coordinate means 0, 0.
std::pair<int, int> FilterPopupPosition(int x, int y, int w, int h, int screenW, int screenH);
