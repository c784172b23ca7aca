/*
 * Works out thumbnail sizes and scene tips, and carries out the scene pane's commands without
 * handling windows itself. Refresh builds the items from the movie's scenes and their thumbnail
 * records; the commands then act on the item at m_current or at a given index. A command that
 * changes the movie adds its undo step only after the change has succeeded. The stage, the
 * thumbnails and the name prompt are reached through m_host.
 */
#include "editor/panels/scene_pane_core.h"

#include "editor/library/table_text_format.h"
#include "editor/panels/panel_strings.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <algorithm>

namespace {

constexpr int kMaxThumbnailHeight = 200;
constexpr int kRightMargin = 30;

} // namespace

// Fits the height to the column first, then derives the width from the limited height to keep the
// proportions. A 400 × 800 stage in a column of 210 gives 420, cut to 200, and so a width of 100.
// The products are 64-bit so that large stages cannot overflow.
ThumbnailSize SceneThumbnailSize(int stageWidth, int stageHeight, int columnWidth) {
    ThumbnailSize size;
    if (stageWidth <= 0 || stageHeight <= 0)
        return size;
    const long long h = static_cast<long long>(stageHeight) * columnWidth / stageWidth;
    size.height = static_cast<int>(std::clamp<long long>(h, 1, kMaxThumbnailHeight));
    // A stage far wider than high would give a thumbnail wider than the column at one pixel high.
    const long long w = static_cast<long long>(stageWidth) * size.height / stageHeight;
    size.width = static_cast<int>(std::clamp<long long>(w, 1, std::max(1, columnWidth)));
    return size;
}

// Cross-multiplying compares the scales without rounding. For 300 × 100 in 120 × 90, 120 * 100 is
// below 90 * 300, so the width decides and the result is 120 × 40. Very thin pictures keep at
// least one pixel.
ThumbnailSize ThumbnailDrawnSize(int w0, int h0, int tw, int th) {
    if (w0 <= 0 || h0 <= 0)
        return {};
    // The smaller of the two scales, in integers: tw / w0 against th / h0.
    if (static_cast<long long>(tw) * h0 <= static_cast<long long>(th) * w0)
        return {tw, std::max(1, static_cast<int>(static_cast<long long>(h0) * tw / w0))};
    return {std::max(1, static_cast<int>(static_cast<long long>(w0) * th / h0)), th};
}

int SceneColumnWidth(int clientWidth, int listLeft) {
    // Can be zero or negative in a narrow pane; LayoutList raises it to 1.
    return clientWidth - (kRightMargin + listLeft + 7);
}

std::string GetSceneTip(const std::string& name) {
    int32_t start = 0, count = 0;
    const CMovieModel* movie = GetCurrentMovie();
    // An unknown scene gives an empty text, which makes the list remove its tip.
    if (!movie || !GetSceneStartFrame(name, start, count))
        return {};
    // A missing frame rate counts as 12, which also avoids dividing by zero: 24 frames then read
    // as 2.0s.
    const double rate = movie->m_frameRate > 0 ? movie->m_frameRate : 12.0;
    return FormatTableText(PanelStrings::kSceneTip, {FormatArg(name), FormatArg(start), FormatArg(start / rate),
                                                     FormatArg(count), FormatArg(count / rate)});
}

bool ScenePaneCore::Refresh(const std::function<bool(const SceneItem&)>& shown) {
    m_items.clear();
    CMovieModel* movie = GetCurrentMovie();
    if (!m_host.HasStage() || !movie)
        return false;
    const SceneThumbnailMap map = m_host.GetThumbnailMap();
    const auto entry = map.find(movie->m_registryNumber);
    if (entry == map.end())
        return false;
    const CTimeline* current = GetCurrentTimeline();
    m_current = 0;
    for (const auto& scene : movie->m_scenes) {
        // A scene without a thumbnail record is left out, so an item's index can differ from the
        // scene's place in the movie.
        const auto record = entry->second.find(scene->m_id);
        if (record == entry->second.end())
            continue;
        // The item is named by its scene: a history step that gives a scene its old name back leaves the
        // thumbnail's record with the newer one, which follows the scene again.
        if (record->second.sceneName != scene->m_name)
            m_host.RenameSceneThumbnail(scene->m_id, scene->m_name);
        SceneItem item{scene->m_id, scene->m_name, record->second.path};
        if (shown && !shown(item))
            continue;
        if (scene.get() == current)
            m_current = static_cast<int>(m_items.size());
        m_items.push_back(std::move(item));
    }
    return true;
}

void ScenePaneCore::Clear() {
    m_items.clear();
    m_current = 0;
}

// The begin and end calls have to stay paired around the scene change; kind is handed to the stage
// as it is.
void ScenePaneCore::GoToItemScene(int kind, const std::string& name) {
    m_host.BeginEditOperation(kind);
    GoToScene(name);
    m_host.EndEditOperation();
}

void ScenePaneCore::ShowScenePages(std::pair<int, int> pages) {
    // The name is refreshed here only when ShowPropertiesPages returns false. The timeline is
    // synchronised in either case.
    if (!ShowPropertiesPages(pages))
        m_host.ShowSceneName();
    m_host.SyncTimelineToSelection();
}

void ScenePaneCore::Click(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    // While a symbol is edited its scene stays marked; a click on that scene goes back to it.
    const CTimeline* current = GetCurrentTimeline();
    if (index != m_current || (current && current->m_kind != TimelineKind::Scene)) {
        m_current = index;
        GoToItemScene(1, m_items[static_cast<size_t>(index)].name);
    }
    ShowScenePages({2, 9});
}

void ScenePaneCore::Add() {
    CTimeline* scene = AddScene();
    // Without a new scene there is no scene change and no undo step.
    if (!scene)
        return;
    GoToItemScene(5, scene->m_name);
    AddUndoStep(219);
    ShowScenePages({2, 1});
}

bool ScenePaneCore::Remove() {
    if (!CanRemove() || m_current < 0 || m_current >= static_cast<int>(m_items.size()))
        return false;
    const int index = m_current;
    // Copied because the erase on the next line destroys the item, while its id is still needed.
    const SceneItem removed = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    m_host.DeleteSceneThumbnail(removed.sceneId);
    RemoveCurrentScene();
    AddUndoStep(220);
    const int count = static_cast<int>(m_items.size());
    // The item that moves up becomes current, or the new last one if the end was removed: of three
    // items, removing index 0 keeps 0 and removing index 2 gives 1.
    m_current = index < count ? index : count - 1;
    GoToItemScene(4, m_items[static_cast<size_t>(m_current)].name);
    ShowScenePages({2, 1});
    m_host.ShowSceneName();
    return true;
}

std::string ScenePaneCore::Duplicate() {
    if (m_current < 0 || m_current >= static_cast<int>(m_items.size()))
        return {};
    const SceneItem source = m_items[static_cast<size_t>(m_current)];
    const std::string name = DuplicateScene(source.name);
    if (name.empty())
        return {};
    // Relies on the copy being the current timeline once DuplicateScene has succeeded; its id is
    // the key for the copied thumbnail.
    if (const CTimeline* copy = GetCurrentTimeline())
        m_host.CopySceneThumbnail(source.sceneId, copy->m_id, name);
    GoToItemScene(6, name);
    AddUndoStep(219);
    ShowScenePages({2, 1});
    return name;
}

bool ScenePaneCore::Rename() {
    if (m_current < 0 || m_current >= static_cast<int>(m_items.size()))
        return false;
    SceneItem& item = m_items[static_cast<size_t>(m_current)];
    // RenameCurrentScene acts on the current scene, so the item's scene has to be made current
    // before asking. That switch remains even if the prompt is cancelled.
    GoToItemScene(2, item.name);
    std::string name;
    // The tests run in order: a cancelled prompt or an unchanged name never reaches the movie, and
    // a refused name leaves item and thumbnail as they were.
    if (!m_host.AskSceneName(item.name, name) || name == item.name || !RenameCurrentScene(name))
        return false;
    item.name = name;
    if (const CTimeline* scene = GetCurrentTimeline())
        m_host.RenameSceneThumbnail(scene->m_id, name);
    AddUndoStep(221);
    m_host.ShowSceneName();
    return true;
}

bool ScenePaneCore::Drop(const std::vector<int>& dragged, int dragItem, int target) {
    if (target < 0 || target >= static_cast<int>(m_items.size()) || target == dragItem)
        return false;
    m_current = target;
    if (!DropListItems(m_items, dragged, dragItem, target))
        return false;
    std::vector<std::string> names;
    // The names are collected after the move, since their order is what tells ReorderScenes the
    // new order of the scenes.
    for (const SceneItem& item : m_items)
        names.push_back(item.name);
    ReorderScenes(names);
    GoToItemScene(1, m_items[static_cast<size_t>(m_current)].name);
    AddUndoStep(kReorderScenesStep);
    return true;
}
