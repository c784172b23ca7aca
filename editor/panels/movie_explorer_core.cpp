/*
 * Turns a movie model into a flat list of tree items with a parallel list of keys, then searches
 * the items' texts and opens what a key names. Build walks from timelines to layers, keyframes and
 * placed instances, handing the index of each new item down as the parent of the next level.
 * Levels the filter hides are skipped, and their contents hang from the nearest shown ancestor,
 * which OwnerItem looks up when Layers is off. Item numbers hold only until the next Build; keys
 * are what identifies an item across two trees.
 */
#include "editor/panels/movie_explorer_core.h"

#include "editor/library/editor_helpers.h"
#include "editor/panels/panel_strings.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// A scene has no case of its own and takes the default image, 0.
int TimelineImage(const CTimeline& timeline) {
    switch (timeline.m_kind) {
    case TimelineKind::Group:
        return 1;
    case TimelineKind::Button:
        return 2;
    case TimelineKind::MovieClip:
        return 3;
    case TimelineKind::Graphic:
        return 6;
    default:
        return 0;
    }
}

// The filter flag that hides the contents of a symbol of that kind when Layers are hidden.
int TimelineFlag(const CTimeline& timeline) {
    switch (timeline.m_kind) {
    case TimelineKind::Group:
        return kShowShapeGroup;
    case TimelineKind::Button:
        return kShowButtons;
    case TimelineKind::MovieClip:
        return kShowMovieClips;
    default:
        return kShowGraphics;
    }
}

// Ties an instance's FirstKind value to its tree image and to the flag that must be set for it to
// show. A kind absent from the table gets no item.
struct ElementShow {
    int kindIndex, image, flag;
};
constexpr ElementShow kElementShows[] = {
    {2, 1, kShowShapeGroup}, {3, 2, kShowButtons}, {4, 3, kShowMovieClips}, {7, 7, kShowText}, {8, 6, kShowGraphics},
};

} // namespace

// Appends to both lists together, which keeps Keys()[i] the key of Nodes()[i]. The parent is
// reached by index after the push, since push_back may move the nodes and leave an earlier
// reference dangling.
int MovieExplorerTree::Insert(int parent, std::string text, int image, const ExplorerItemKey& key) {
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back({std::move(text), image, parent, {}});
    m_keys.push_back(key);
    if (parent >= 0)
        m_nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

// The flags are stored first because the Add methods read them from m_flags. m_roots has to be
// emptied along with the nodes, as it holds item numbers of the old tree.
void MovieExplorerTree::Build(const CMovieModel* movie, const ExplorerFlags& flags) {
    m_flags = flags;
    m_nodes.clear();
    m_keys.clear();
    m_roots.clear();
    if (!movie)
        return;
    const std::vector<CTimeline*> path = movie->GetEditPath();
    if (!path.empty() && path.front())
        AddTimeline(*path.front());
    for (const auto* list : {&movie->m_groups, &movie->m_buttons, &movie->m_movieClips, &movie->m_graphics})
        for (const auto& timeline : *list)
            AddTimeline(*timeline);
}

// The timeline gets a root item whatever the filter says; the flags decide only about its
// contents. With Layers off, a symbol's contents are left out when the flag of its kind is set, so
// with kShowButtons on a button stays a bare root. A scene's contents are walked in either case.
void MovieExplorerTree::AddTimeline(const CTimeline& timeline) {
    const int root = Insert(-1, timeline.m_name, TimelineImage(timeline), {timeline.m_id});
    m_roots.emplace_back(timeline.m_id, root);
    if (timeline.m_kind == TimelineKind::Scene || m_flags[kShowLayers])
        AddLayers(timeline, root);
    else if (!m_flags[static_cast<size_t>(TimelineFlag(timeline))])
        AddLayers(timeline, -1);
}

// AddTimeline registers the root in m_roots before it descends into the layers, so the lookup
// finds it there.
int MovieExplorerTree::OwnerItem(const CTimeline& timeline) {
    for (const auto& [id, item] : m_roots)
        if (id == timeline.m_id)
            return item;
    const int root = Insert(-1, timeline.m_name, TimelineImage(timeline), {timeline.m_id});
    m_roots.emplace_back(timeline.m_id, root);
    return root;
}

void MovieExplorerTree::AddLayers(const CTimeline& timeline, int parent) {
    for (const auto& layer : timeline.m_layers) {
        // Stays -1 with Layers off; AddFrames then ignores it and asks OwnerItem for the parent.
        int layerItem = -1;
        if (m_flags[kShowLayers])
            layerItem = Insert(parent, layer->m_name, 4, {timeline.m_id, layer->m_id});
        AddFrames(timeline, *layer, layerItem);
    }
}

void MovieExplorerTree::AddFrames(const CTimeline& timeline, const CLayer& layer, int layerItem) {
    const bool layers = m_flags[kShowLayers] != 0, frames = m_flags[kShowFrames] != 0;
    for (size_t k = 0; k < layer.m_frames.size(); ++k) {
        const CFrame& frame = *layer.m_frames[k];
        if (!frame.IsKeyframe())
            continue;
        // Frame numbers in keys count from 1 because 0 means "no frame" there: m_frames[0] becomes
        // 1.
        const int n = static_cast<int>(k) + 1;
        if (frames) {
            const int parent = layers ? layerItem : OwnerItem(timeline);
            const int frameItem =
                Insert(parent, LoadAndFormatString(PanelStrings::kExplorerFrame, n), 5, {timeline.m_id, layer.m_id, n});
            AddFrameElements(timeline, layer, n, frame, frameItem);
        } else {
            AddFrameElements(timeline, layer, n, frame, layers ? layerItem : OwnerItem(timeline));
        }
    }
}

void MovieExplorerTree::AddFrameElements(const CTimeline& timeline, const CLayer& layer, int frameNumber,
                                         const CFrame& frame, int parent) {
    for (const auto& instance : frame.m_instances) {
        const int kind = instance->FirstKind();
        const auto show = std::find_if(std::begin(kElementShows), std::end(kElementShows),
                                       [kind](const ElementShow& s) { return s.kindIndex == kind; });
        if (show == std::end(kElementShows) || !m_flags[static_cast<size_t>(show->flag)])
            continue;
        std::string text = instance->m_libraryName;
        // Groups, buttons and movie clips also show their instance name: library name "Ball" with
        // instance name "b1" reads "Ball(b1)".
        if (kind >= 2 && kind <= 4 && !instance->InstanceName().empty())
            text += "(" + instance->InstanceName() + ")";
        Insert(parent, std::move(text), show->image, {timeline.m_id, layer.m_id, frameNumber, instance->m_instanceId});
    }
}

std::vector<int> MovieExplorerTree::DepthFirst() const {
    std::vector<int> order;
    // A std::function captured by reference, so that the lambda can call itself.
    std::function<void(int)> visit = [&](int item) {
        order.push_back(item);
        for (int child : m_nodes[static_cast<size_t>(item)].children)
            visit(child);
    };
    for (size_t k = 0; k < m_nodes.size(); ++k)
        if (m_nodes[k].parent < 0)
            visit(static_cast<int>(k));
    return order;
}

std::string MovieExplorerTree::Outline() const {
    std::string out;
    for (int item : DepthFirst()) {
        int depth = 0;
        // Counts the steps up to the root: a root has depth 0, and a frame below a layer has depth
        // 2 and is indented by four spaces.
        for (int p = m_nodes[static_cast<size_t>(item)].parent; p >= 0; p = m_nodes[static_cast<size_t>(p)].parent)
            ++depth;
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + m_nodes[static_cast<size_t>(item)].text + "\n";
    }
    return out;
}

bool ExplorerTextContains(const std::string& text, const std::string& search) {
    return quarnel::FoldCase(text).find(quarnel::FoldCase(search)) != std::string::npos;
}

// Writes `item` only when it returns Found. With matches 4, 9 and 12 the first press gives 4 and
// leaves m_next at 1; the next two give 9 and 12, and the fourth finds m_next at 3, past the end,
// and gives 4 again.
ExplorerSearch::Result ExplorerSearch::Find(const MovieExplorerTree& tree, const std::string& text, int& item) {
    if (text.empty()) {
        ShowMessageFormat({}, PanelStrings::kFindEmpty);
        return Result::Empty;
    }
    if (text != m_last) {
        m_matches.clear();
        m_next = 1;
        for (int node : tree.DepthFirst())
            if (ExplorerTextContains(tree.Nodes()[static_cast<size_t>(node)].text, text))
                m_matches.push_back(node);
        if (m_matches.empty()) {
            ShowMessageFormat({}, PanelStrings::kFindNothing);
            return Result::NotFound;
        }
        m_last = text;
        item = m_matches.front();
        return Result::Found;
    }
    if (m_matches.empty())
        return Result::NotFound;
    if (m_next < static_cast<int>(m_matches.size())) {
        item = m_matches[static_cast<size_t>(m_next++)];
    } else {
        item = m_matches.front();
        m_next = 1;
    }
    return Result::Found;
}

ExplorerOpeners DefaultExplorerOpeners() {
    return {OpenTimelineForEditing, OpenLayerOfTimeline, OpenFrameOfTimeline, OpenElementOfTimeline};
}

// Tests the key from its deepest part upwards, because an element's key also carries its frame,
// layer and timeline; testing the layer first would open the layer instead. An element key without
// a frame opens nothing.
bool OpenExplorerItem(const ExplorerItemKey& key, const ExplorerOpeners& openers) {
    if (key.elementId != 0)
        return key.frame != 0 && openers.element(key.timelineId, key.layerId, key.frame, key.elementId);
    if (key.frame != 0)
        return openers.frame(key.timelineId, key.layerId, key.frame);
    if (key.layerId != 0)
        return openers.layer(key.timelineId, key.layerId);
    if (!openers.timeline(key.timelineId))
        return false;
    AddUndoStep(238);
    return true;
}

// Returns indexes into `keys`. SameItem leaves the expanded flag out of the comparison, so only
// the saved entry's flag counts, and an item with several matching saved entries is still listed
// once.
std::vector<int> ItemsToExpand(const std::vector<ExplorerItemKey>& keys, const std::vector<ExplorerItemKey>& saved) {
    std::vector<int> out;
    for (size_t k = 0; k < keys.size(); ++k)
        if (std::any_of(saved.begin(), saved.end(),
                        [&](const ExplorerItemKey& s) { return s.expanded && s.SameItem(keys[k]); }))
            out.push_back(static_cast<int>(k));
    return out;
}

std::pair<int, int> FilterPopupPosition(int x, int y, int w, int h, int screenW, int screenH) {
    (void)screenW;
    if (x == -1 || y == -1)
        x = y = 0;
    // The popup lies to the left of x: x 500 and width 200 give left 300, while x 100 would give
    // -100 and is held at 0.
    int left = x - w;
    if (left < 0)
        left = 0;
    int top = y;
    // A popup that would reach the bottom edge is moved up to end 30 pixels above it: y 600 and
    // height 180 on a screen 768 high give 558.
    if (y + h >= screenH)
        top = screenH - h - 30;
    return {left, top};
}
