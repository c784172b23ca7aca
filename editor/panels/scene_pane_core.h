#pragma once

#include "editor/stage/view/scene_thumbnails.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The scene pane without a window: its column of scene thumbnails and what a click, Add, Remove, Duplicate,
// Rename and a drag do to the current movie. Each item carries the id of its scene, so that two scenes
// whose names differ only in case never stand for each other.

// What the pane asks of the stage and the dialogs around it.
class IScenePaneHost {
public:
    virtual ~IScenePaneHost() = default;
    // False without a stage view: the pane then shows nothing.
    virtual bool HasStage() const = 0;
    virtual SceneThumbnailMap GetThumbnailMap() const = 0;
    virtual void RenameSceneThumbnail(int32_t sceneId, const std::string& name) = 0;
    virtual void CopySceneThumbnail(int32_t sourceId, int32_t newId, const std::string& name) = 0;
    virtual void DeleteSceneThumbnail(int32_t sceneId) = 0;
    virtual void BeginEditOperation(int kind) = 0;
    virtual void EndEditOperation() = 0;
    // The rename dialog (kind 3): true with the new name when it ended with OK and a different name.
    virtual bool AskSceneName(const std::string& oldName, std::string& newName) = 0;
    // The scene properties page shows the current scene's name.
    virtual void ShowSceneName() = 0;
    virtual void SyncTimelineToSelection() = 0;
};

struct SceneItem {
    int32_t sceneId = 0;
    std::string name;
    std::string path; // the thumbnail file
};

struct ThumbnailSize {
    int width = 1, height = 1;
};

// The thumbnail of a W × H stage in a column w pixels wide: as wide as the column, at most 200 high.
ThumbnailSize SceneThumbnailSize(int stageWidth, int stageHeight, int columnWidth);
// The column the list gives its thumbnails, from the pane's client width and the list's left edge.
int SceneColumnWidth(int clientWidth, int listLeft);

// The size an image of w0 × h0 is drawn at, centred, in a thumbnail of tw × th: as large as fits with its
// proportions kept.
ThumbnailSize ThumbnailDrawnSize(int w0, int h0, int tw, int th);

// Moves the item at a by the offset (the items between shift towards a); false when either end lies
// outside the list.
template <typename T> bool MoveListItem(std::vector<T>& items, int a, int offset) {
    if (offset == 0)
        return true;
    const int n = static_cast<int>(items.size());
    if (a < 0 || a >= n || a + offset < 0 || a + offset >= n)
        return false;
    T lifted = std::move(items[static_cast<size_t>(a)]);
    const int step = offset > 0 ? 1 : -1;
    for (int k = a; k != a + offset; k += step)
        items[static_cast<size_t>(k)] = std::move(items[static_cast<size_t>(k + step)]);
    items[static_cast<size_t>(a + offset)] = std::move(lifted);
    return true;
}

// The dragged items (indexes when the drag began) moved next to each other at the target, in their old
// order, those from before the target ending at it. False, with nothing moved, when the target is the
// item the drag began on or lies outside the list.
template <typename T> bool DropListItems(std::vector<T>& items, std::vector<int> dragged, int dragItem, int target) {
    const int n = static_cast<int>(items.size());
    if (target == dragItem || target < 0 || target >= n)
        return false;
    std::sort(dragged.begin(), dragged.end());
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());
    std::erase_if(dragged, [n](int i) { return i < 0 || i >= n; });
    bool before = false;
    int place = target;
    for (auto it = dragged.rbegin(); it != dragged.rend(); ++it)
        if (*it <= target) {
            MoveListItem(items, *it, place - *it);
            --place;
            before = true;
        }
    int k = 0;
    for (int index : dragged)
        if (index > target) {
            const int to = target + k + (before ? 1 : 0);
            MoveListItem(items, index, to - index);
            ++k;
        }
    return true;
}

// "<name>\nStart: s (s/r s)\nDuration: d (d/r s)" for the scene of that name in the current movie; empty
// when there is none.
std::string GetSceneTip(const std::string& name);

// The undo step a reordering by drag records.
inline constexpr int kReorderScenesStep = 222;

class ScenePaneCore {
public:
    explicit ScenePaneCore(IScenePaneHost& host) : m_host(host) {}

    // The items from the stage's thumbnails of the current movie in scene order, the current scene's item
    // current; false (no items) without a stage, a movie or thumbnails of it. A scene whose item the shown
    // list could not take (its picture unreadable) gets none.
    bool Refresh(const std::function<bool(const SceneItem&)>& shown = {});
    void Clear();

    const std::vector<SceneItem>& Items() const { return m_items; }
    int CurrentItem() const { return m_current; }
    void SetCurrentItem(int index) { m_current = index; }
    bool CanRemove() const { return m_items.size() >= 2; }

    // A click on the item: its scene becomes current; then the properties pages and the timeline.
    void Click(int index);
    // A new scene with the next default name, current; undo step 219. Its item comes with the next refresh.
    void Add();
    // The current item's scene deleted with its thumbnail (undo 220); the item at its place (or the new
    // last one) becomes current. False while the list holds fewer than two items.
    bool Remove();
    // A copy of the current item's scene, current, with a copy of its thumbnail (undo 219); its name, or "".
    std::string Duplicate();
    // The current item's scene renamed through the dialog (undo 221); whether it was.
    bool Rename();
    // A drag of the items that began on dragItem, released on the target; the movie's scene order follows
    // and one undo step is recorded. Whether the order changed.
    bool Drop(const std::vector<int>& dragged, int dragItem, int target);

private:
    void GoToItemScene(int kind, const std::string& name);
    void ShowScenePages(std::pair<int, int> pages);

    IScenePaneHost& m_host;
    std::vector<SceneItem> m_items;
    int m_current = 0;
};
