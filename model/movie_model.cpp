/*
 * Holds a movie's contents in owning lists and gives its elements their ids, names and places.
 * Elements enter through calls that step a counter and store the new number as the id; look-ups
 * then go through hash indexes that follow the lists, and renames must reset the name indexes. Raw
 * pointers mark the current timeline and the edit path, so a timeline has to be taken off both
 * before it is destroyed. Undo snapshots are whole clones of the movie, in which such pointers are
 * found again by id.
 */
#include "model/movie_model.h"

#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/model_strings.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// PushSnapshot keeps the newest snapshot at the front, so cutting the list to this length drops
// the oldest ones.
constexpr size_t kSnapshotsKept = 1001;

void ShowError(const std::string& text) {
    quarnel::ShowMessage(text, quarnel::MessageKind::Error);
}

// Destroys the first element with the id, so raw pointers to it are dead afterwards. Returns the
// id, or 0 when nothing matched. The index beside the list needs no call here, because it notices
// the changed length.
template <typename T> int32_t RemoveById(std::vector<std::unique_ptr<T>>& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return item->m_id == id; });
    if (it == list.end())
        return 0;
    list.erase(it);
    return id;
}

// A timeline joining a movie brings the instance ids of the movie it came from: each instance takes a new
// id of this movie, and what named the old ids (span copies' source ids, guide instance ids, the
// selection) follows. An old id that no instance here has still maps to one new id of its own.
void GiveNewInstanceIds(CTimeline& timeline, CMovieModel& movie) {
    std::map<int32_t, int32_t> renamed;
    for (auto& layer : timeline.m_layers)
        for (auto& frame : layer->m_frames)
            for (auto& instance : frame->m_instances) {
                const int32_t id = NewObjectId(&movie);
                // emplace keeps the first entry for an old id. If two instances both carry 5 and
                // become 101 and 102, whatever named 5 follows to 101.
                renamed.emplace(instance->m_instanceId, id);
                instance->m_instanceId = id;
            }
    const auto follow = [&](int32_t& id) {
        if (id == 0)
            return;
        auto [it, added] = renamed.emplace(id, 0);
        if (added)
            it->second = NewObjectId(&movie);
        id = it->second;
    };
    // A second pass, because a reference may name an instance that comes later in the timeline.
    // Followed during the first pass, it would be given a new id of its own and no longer match
    // the instance.
    for (auto& layer : timeline.m_layers)
        for (auto& frame : layer->m_frames)
            for (auto& instance : frame->m_instances) {
                follow(instance->m_sourceInstanceId);
                // The guide is opened for editing only when it names an instance, so the others
                // are left as they are.
                if (instance->m_guide->m_guideInstanceId != 0)
                    follow(instance->m_guide.Edit().m_guideInstanceId);
            }
    for (CSelectionItem& item : timeline.m_selection)
        follow(item.m_instanceId);
}

// The pattern filled with the number, or with "_1", "_2"... appended while the name is taken.
template <typename Taken> std::string FreeName(std::string_view pattern, int64_t number, Taken taken) {
    std::string candidate = ModelStrings::FormatPattern(pattern, number);
    if (!taken(candidate))
        return candidate;
    // The suffix goes onto the finished name, whose own placeholder is already filled, so the next
    // number lands in the suffix. With number 3 the tries are "Symbol 3", "Symbol 3_1", "Symbol
    // 3_2". The loop has no limit of its own and ends at the first name that is not taken.
    std::string retry = candidate + std::string(ModelStrings::kNameRetrySuffix);
    for (int64_t k = 1;; ++k) {
        std::string name = ModelStrings::FormatPattern(retry, k);
        if (!taken(name))
            return name;
    }
}

} // namespace

namespace movie_index {

std::optional<int32_t> ItemIdOf(const CInstance& item) {
    return item.m_instanceId;
}

int64_t ShownElementKey(int32_t kindIndex, int32_t elementId) {
    // The kind fills the upper 32 bits and the id the lower 32: kind 1 with id 5 gives 4294967301.
    // Going through uint32_t keeps a negative id from spreading its sign bits over the kind.
    return int64_t(uint64_t(uint32_t(kindIndex)) << 32 | uint32_t(elementId));
}

std::optional<int64_t> ShownElementOf(const CInstance& item) {
    // An item that shows nothing gets no key, so the index leaves it out and no look-up by element
    // can return it.
    if (item.m_refs.empty())
        return std::nullopt;
    return ShownElementKey(item.FirstKind(), item.FirstElementId());
}

std::optional<std::string> ItemNameOf(const CInstance& item) {
    // Folding the key makes name look-ups ignore case. Whoever searches the index must fold the
    // name in the same way first, as LibraryNameExists does.
    return quarnel::FoldCase(item.m_libraryName);
}

template <typename T> std::optional<std::string> NameOf(const T& element) {
    return quarnel::FoldCase(element.m_name);
}

} // namespace movie_index

// A new movie starts with the editor's present view settings. Clone also builds its copy through
// here and then overwrites the three values with those of its source.
CMovieModel::CMovieModel() {
    const CEditorState& state = GetEditorState();
    m_showEffectAndSoundNames = state.m_showEffectAndSoundNames;
    m_showTips = state.m_showTips;
    m_showAllElements = state.m_showAllElements;
}

// DeleteContents leaves the pending instance alone, so it is released here.
CMovieModel::~CMovieModel() {
    DeleteContents();
    m_pendingInstance.reset();
}

// Empties the movie but keeps its id counters, style tables and properties, so elements added
// later go on from the old numbers. The pointers to timelines are cleared before the lists that
// own them.
void CMovieModel::DeleteContents() {
    DeleteFolder(&m_folderRoot);
    m_currentTimeline = nullptr;
    m_editPathFirst = m_editPathLast = nullptr;
    for (auto* list : {&m_scenes, &m_groups, &m_buttons, &m_movieClips, &m_graphics})
        list->clear();
    m_libraryItems.clear();
    m_shapes.clear();
    m_images.clear();
    m_sounds.clear();
    m_embeddedFonts.clear();
    m_snapshots.clear();
    m_currentSnapshot = nullptr;
    m_texts.clear();
    // An index recognises its list by length and end addresses. A refilled list could happen to
    // match on both, and old entries would then pass as current.
    ForgetIndexes();
}

void CMovieModel::ForgetIndexes() {
    m_shapeIndex.Forget();
    m_textIndex.Forget();
    m_imageIndex.Forget();
    m_soundIndex.Forget();
    for (auto& index : m_timelineIndexes)
        index.Forget();
    m_itemIndex.Forget();
    m_shownIndex.Forget();
    m_itemNameIndex.Forget();
    m_imageNameIndex.Forget();
    m_soundNameIndex.Forget();
}

// ---- Ids and names ----

CTimeline* CMovieModel::AttachTimeline(std::unique_ptr<CTimeline>& timeline) {
    if (!timeline)
        return nullptr;
    CTimeline* raw = timeline.get();
    // Ownership moves only when the kind has a list. Otherwise the caller's pointer keeps the
    // timeline, which still receives an id below.
    if (auto* list = TimelinesOfKind(raw->m_kind)) {
        raw->m_movie = this;
        GiveNewInstanceIds(*raw, *this);
        list->push_back(std::move(timeline));
        if (raw->m_kind == TimelineKind::Scene)
            NextId(m_sceneCounter);
    }
    // The id may be set after the timeline has joined its list, because the index reads keys only
    // at the next look-up.
    raw->m_id = NextId(m_timelineIdCounter);
    return raw;
}

// Takes ownership, replaces whatever id the shape came with and returns the new one. Shapes,
// images, texts and sounds count separately, so a shape and an image may both have id 3; an id
// means something only together with its kind.
int32_t CMovieModel::AddShape(std::unique_ptr<CShapeElement> shape) {
    shape->m_id = NextId(m_shapeIdCounter);
    m_shapes.push_back(std::move(shape));
    return m_shapeIdCounter;
}

int32_t CMovieModel::AddImage(std::unique_ptr<CBitmapElement> image) {
    image->m_id = NextId(m_imageIdCounter);
    m_images.push_back(std::move(image));
    return m_imageIdCounter;
}

int32_t CMovieModel::AddLibraryObject(std::unique_ptr<CTextElement> text) {
    text->m_id = NextId(m_textIdCounter);
    m_texts.push_back(std::move(text));
    return m_textIdCounter;
}

int32_t CMovieModel::AddSound(std::unique_ptr<CSoundElement> sound) {
    sound->m_id = NextId(m_soundIdCounter);
    m_sounds.push_back(std::move(sound));
    return m_soundIdCounter;
}

// One number serves as both the item's id and its default name: with the counter at 7, the item
// becomes 8 and, if unnamed, "Symbol 8". A name it brings is kept unless an item, image or sound
// already has it. That test has to come before the item joins the list, or the item would find its
// own name taken.
int32_t CMovieModel::AssignSymbolName(std::unique_ptr<CInstance> item) {
    NextId(m_symbolCounter);
    if (item->m_libraryName.empty() || LibraryNameExists(item->m_libraryName))
        item->m_libraryName = NewSymbolNameFrom(m_symbolCounter);
    item->m_instanceId = m_symbolCounter;
    m_libraryItems.push_back(std::move(item));
    return m_symbolCounter;
}

std::string CMovieModel::NewSceneName(int number) const {
    // A positive number is used as given; otherwise the next one is previewed without stepping the
    // counter. The sum is made in 64 bits, so a counter at the 32-bit maximum does not overflow.
    int64_t n = number > 0 ? number : int64_t{m_sceneCounter} + 1;
    return FreeName(ModelStrings::kScenePattern, n, [&](const std::string& name) { return SceneNameExists(name); });
}

std::string CMovieModel::NewSymbolNameFrom(int number) const {
    int64_t n = number > 0 ? number : int64_t{m_symbolCounter} + 1;
    return FreeName(ModelStrings::kSymbolPattern, n, [&](const std::string& name) { return LibraryNameExists(name); });
}

std::string CMovieModel::NewFolderName(int number) const {
    int64_t n = number > 0 ? number : int64_t{m_folderIdCounter} + 1;
    return FreeName(ModelStrings::kFolderPattern, n, [&](const std::string& name) { return FolderNameExists(name); });
}

// ---- Timelines ----

std::vector<std::unique_ptr<CTimeline>>* CMovieModel::TimelinesOfKind(TimelineKind kind) {
    // The const overload makes the choice. Casting const away is valid because this overload is
    // called on a movie that is not const.
    return const_cast<std::vector<std::unique_ptr<CTimeline>>*>(std::as_const(*this).TimelinesOfKind(kind));
}

const std::vector<std::unique_ptr<CTimeline>>* CMovieModel::TimelinesOfKind(TimelineKind kind) const {
    switch (kind) {
    case TimelineKind::Scene:
        return &m_scenes;
    case TimelineKind::Group:
        return &m_groups;
    case TimelineKind::Button:
        return &m_buttons;
    case TimelineKind::MovieClip:
        return &m_movieClips;
    case TimelineKind::Graphic:
        return &m_graphics;
    }
    // Reached for a value outside the five kinds. Callers test for null before they use the list.
    return nullptr;
}

std::array<const std::vector<std::unique_ptr<CTimeline>>*, 5> CMovieModel::AllTimelineLists() const {
    // A list's position here is also the position of its index in m_timelineIndexes, so a further
    // list needs a further index. The order also decides which timeline FindTimeline returns if
    // two kinds hold the same id.
    return {&m_scenes, &m_groups, &m_buttons, &m_movieClips, &m_graphics};
}

// An empty name asks for a default one. Both refusals come before a counter steps, so a refused
// call leaves the movie as it was.
CTimeline* CMovieModel::CreateScene(const std::string& name) {
    if (!name.empty() && SceneNameExists(name)) {
        ShowError(name + std::string(ModelStrings::kAlreadyExists));
        return nullptr;
    }
    if (m_timelineIdCounter >= kSceneLimit) {
        ShowError(std::string(ModelStrings::kTooManyScenes));
        return nullptr;
    }
    // The name is made before the scene counter steps, since it previews the counter plus one: at
    // 2 the scene is "Scene 3" and the counter then becomes 3. Stepping first would skip to "Scene
    // 4".
    std::string sceneName = name.empty() ? NewSceneName(0) : name;
    NextId(m_timelineIdCounter);
    NextId(m_sceneCounter);
    auto scene = std::make_unique<CTimeline>();
    scene->m_id = m_timelineIdCounter;
    scene->m_kind = TimelineKind::Scene;
    scene->m_name = sceneName;
    scene->m_movie = this;
    scene->InitAsNew(false);
    CTimeline* raw = scene.get();
    m_scenes.push_back(std::move(scene));
    // The new scene becomes the current timeline and the whole edit path, which closes any symbol
    // that was open on it. CreateTimeline changes neither.
    SetCurrentTimelineRef(raw);
    SetEditPath({raw});
    return raw;
}

CTimeline* CMovieModel::CreateTimeline(TimelineKind kind, const std::string& name) {
    // The id is drawn before the checks, so a failed call still uses up a number.
    int32_t id = NextId(m_timelineIdCounter);
    auto* list = TimelinesOfKind(kind);
    if (!list)
        return nullptr;
    // Counters come from files and wrap, so the next number may already belong to a timeline of
    // this kind.
    if (FindTimelineOfKind(kind, id)) {
        ShowError(ModelStrings::FormatPattern(ModelStrings::kSameIdExists, id));
        return nullptr;
    }
    auto timeline = std::make_unique<CTimeline>();
    // Symbols have their origin and registration point at (2000, 2000), the same values
    // PlaceItemInFirstFrame gives a new instance. Scenes keep the constructor's values.
    if (kind != TimelineKind::Scene) {
        timeline->m_originX = timeline->m_originY = 2000.0;
        timeline->m_registrationX = timeline->m_registrationY = 2000.0;
    }
    timeline->m_kind = kind;
    timeline->m_id = id;
    timeline->m_name = name.empty() ? ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, id) : name;
    timeline->m_movie = this;
    timeline->InitAsNew(true);
    timeline->m_nextInEditPath = nullptr;
    CTimeline* raw = timeline.get();
    list->push_back(std::move(timeline));
    return raw;
}

// Clone fills the lists directly rather than through AttachTimeline, so the pointers back to the
// owning movie are set here.
void CMovieModel::AdoptTimelines() {
    for (auto* list : {&m_scenes, &m_groups, &m_buttons, &m_movieClips, &m_graphics})
        for (auto& timeline : *list)
            timeline->m_movie = this;
}

std::unique_ptr<CTimeline> CMovieModel::TakeTimeline(int32_t id) {
    for (auto* list : {&m_scenes, &m_groups, &m_buttons, &m_movieClips, &m_graphics}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& t) { return t->m_id == id; });
        if (it != list->end()) {
            // The timeline is moved out before its slot is erased, so it is still alive while
            // ForgetTimeline walks the edit path through it.
            auto out = std::move(*it);
            list->erase(it);
            ForgetTimeline(out.get());
            out->m_movie = nullptr;
            return out;
        }
    }
    return nullptr;
}

// A timeline leaving the movie must not stay the current one or on the edit path: later calls would reach
// it through a dangling reference.
void CMovieModel::ForgetTimeline(const CTimeline* timeline) {
    if (m_currentTimeline == timeline)
        m_currentTimeline = nullptr;
    std::vector<CTimeline*> path = GetEditPath();
    auto it = std::find(path.begin(), path.end(), timeline);
    if (it != path.end()) {
        // Whatever was opened from the timeline leaves the path with it: for scene, clip A, clip
        // B, removing A leaves the scene alone. Removing the first entry leaves an empty path.
        path.erase(it, path.end());
        SetEditPath(path);
    }
}

std::unique_ptr<CTimeline> CMovieModel::DetachTimeline(int32_t id) {
    auto timeline = TakeTimeline(id);
    if (timeline)
        timeline->m_nextInEditPath = nullptr;
    return timeline;
}

void CMovieModel::DeleteTimeline(int32_t id) {
    // The returned owner is dropped at once, which destroys the timeline. A library item that
    // shows it is not removed.
    TakeTimeline(id);
}

void CMovieModel::DeleteSymbolOfKind(int32_t kindIndex, int32_t id) {
    TimelineKind kind = IndexToTimelineKind(kindIndex);
    auto* list = kind == kNoTimelineKind ? nullptr : TimelinesOfKind(kind);
    if (!list)
        return;
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& t) { return t->m_id == id; });
    if (it == list->end())
        return;
    // Has to come before the erase, because clearing the old path reads the link stored in the
    // timeline.
    ForgetTimeline(it->get());
    list->erase(it);
}

bool CMovieModel::DeleteCurrentScene() {
    if (m_scenes.size() < 2)
        return false;
    // The scene to delete is the one the edit path starts at. The current timeline may be a symbol
    // opened inside it.
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& t) { return t.get() == m_editPathFirst; });
    if (it == m_scenes.end())
        return false;
    size_t index = static_cast<size_t>(it - m_scenes.begin());
    // The scene stays alive until the path that starts at it has been replaced.
    std::unique_ptr<CTimeline> doomed = std::move(*it);
    m_scenes.erase(it);
    // The scene that moves up into the gap is chosen, or the new last one. Of A, B and C, deleting
    // B selects C, and deleting C selects B.
    CTimeline* next = m_scenes[index < m_scenes.size() ? index : m_scenes.size() - 1].get();
    SetCurrentTimelineRef(next);
    SetEditPath({next});
    return true;
}

// Returns the timeline that was current before, not the scene selected. An unknown id selects the
// first scene. The edit path is left as it is.
CTimeline* CMovieModel::SelectScene(int32_t sceneId) {
    if (m_scenes.empty())
        return nullptr;
    CTimeline* previous = m_currentTimeline;
    CTimeline* scene = FindTimelineOfKind(TimelineKind::Scene, sceneId);
    SetCurrentTimelineRef(scene ? scene : m_scenes.front().get());
    return previous;
}

CTimeline* CMovieModel::FindTimelineOfKind(TimelineKind kind, int32_t id) const {
    const auto lists = AllTimelineLists();
    // The list is matched by address to find its index. A kind without a list gives null, which
    // equals none of them, so the search returns null.
    for (size_t k = 0; k < lists.size(); ++k)
        if (lists[k] == TimelinesOfKind(kind))
            return m_timelineIndexes[k].FindElement(*lists[k], id);
    return nullptr;
}

CTimeline* CMovieModel::FindTimeline(int32_t id) const {
    const auto lists = AllTimelineLists();
    for (size_t k = 0; k < lists.size(); ++k)
        if (CTimeline* t = m_timelineIndexes[k].FindElement(*lists[k], id))
            return t;
    return nullptr;
}

CLayer* CMovieModel::FindCurrentLayer(int32_t layerId) const {
    return m_currentTimeline ? m_currentTimeline->FindLayer(layerId) : nullptr;
}

CLayer* CMovieModel::SetCurrentLayer(int32_t layerId) {
    return m_currentTimeline ? m_currentTimeline->SetCurrentLayerById(layerId) : nullptr;
}

int32_t CMovieModel::SetCurrentFrame(int32_t n) {
    return m_currentTimeline ? m_currentTimeline->SetCurrentFrame(n) : 0;
}

int32_t CMovieModel::SetDisplayedFrame(int32_t n) {
    return m_currentTimeline ? m_currentTimeline->SetDisplayedFrame(n) : 0;
}

std::vector<CTimeline*> CMovieModel::GetEditPath() const {
    std::vector<CTimeline*> path;
    // The path is a chain linked through the timelines themselves and ends at m_editPathLast or at
    // a missing link. The size test stops a chain that loops back on itself after 100001 entries.
    for (CTimeline* t = m_editPathFirst; t && path.size() <= 100000; t = t->m_nextInEditPath) {
        path.push_back(t);
        if (t == m_editPathLast)
            break;
    }
    return path;
}

void CMovieModel::SetEditPath(const std::vector<CTimeline*>& path) {
    // Clears the old links while m_editPathFirst still leads to them, so the timelines of the old
    // path must be alive at this point. Each timeline has a single link and can therefore stand
    // only once in the new path.
    for (CTimeline* t : GetEditPath())
        t->m_nextInEditPath = nullptr;
    m_editPathFirst = path.empty() ? nullptr : path.front();
    m_editPathLast = path.empty() ? nullptr : path.back();
    for (size_t k = 0; k < path.size(); ++k)
        path[k]->m_nextInEditPath = k + 1 < path.size() ? path[k + 1] : nullptr;
}

void CMovieModel::SetCurrentTimelineRef(CTimeline* timeline) {
    m_currentTimeline = timeline;
    // Clearing the current timeline keeps the last id. While one is set, pointer and id must
    // agree, because Clone finds the copy's current timeline by this id.
    m_currentTimelineId = timeline ? timeline->m_id : m_currentTimelineId;
}

// ---- The library ----

CShapeElement* CMovieModel::FindShape(int32_t id) const {
    return m_shapeIndex.FindElement(m_shapes, id);
}

int32_t CMovieModel::RemoveShape(int32_t id) {
    return RemoveById(m_shapes, id);
}

CTextElement* CMovieModel::FindLibraryObject(int32_t id) const {
    return m_textIndex.FindElement(m_texts, id);
}

int32_t CMovieModel::RemoveLibraryObject(int32_t id) {
    return RemoveById(m_texts, id);
}

CBitmapElement* CMovieModel::FindImage(int32_t id) const {
    return m_imageIndex.FindElement(m_images, id);
}

int32_t CMovieModel::RemoveImage(int32_t id) {
    return RemoveById(m_images, id);
}

CBitmapElement* CMovieModel::GetImageAt(int index) const {
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].get() : nullptr;
}

int32_t CMovieModel::GetImageIdAt(int index) const {
    const CBitmapElement* image = GetImageAt(index);
    return image ? image->m_id : 0;
}

// Gives the position GetImageAt takes, or -1 for an unknown id. Removing an earlier image shifts
// the positions, so they should not be kept across changes.
int CMovieModel::GetImageIndex(int32_t id) const {
    const size_t k = m_imageIndex.Find(m_images, id);
    return k == m_imageIndex.npos ? -1 : static_cast<int>(k);
}

CSoundElement* CMovieModel::FindSound(int32_t id) const {
    return m_soundIndex.FindElement(m_sounds, id);
}

// The style must match exactly, while the name ignores case. The first match in list order is
// returned.
const CEmbeddedFont* CMovieModel::FindEmbeddedFont(std::string_view name, uint8_t style) const {
    for (const auto& font : m_embeddedFonts)
        if (font->m_style == style && quarnel::EqualsNoCase(font->m_name, name))
            return font.get();
    return nullptr;
}

int32_t CMovieModel::RemoveSound(int32_t id) {
    return RemoveById(m_sounds, id);
}

CInstance* CMovieModel::FindLibraryItem(int32_t itemId) const {
    return m_itemIndex.FindElement(m_libraryItems, itemId);
}

CInstance* CMovieModel::FindLibraryItemOf(int32_t kindIndex, int32_t elementId) const {
    // The index holds the first reference of an item, so an item is found only by the first
    // element it shows.
    return m_shownIndex.FindElement(m_libraryItems, movie_index::ShownElementKey(kindIndex, elementId));
}

CInstance* CMovieModel::FindLibraryItemOfInstance(const CInstance* instance) const {
    if (!instance || instance->m_refs.empty())
        return nullptr;
    return FindLibraryItemOf(instance->FirstKind(), instance->FirstElementId());
}

bool CMovieModel::GetLibraryItemId(int32_t kindIndex, int32_t elementId, int32_t& itemId) const {
    const CInstance* item = FindLibraryItemOf(kindIndex, elementId);
    itemId = item ? item->m_instanceId : -1;
    return item != nullptr;
}

int32_t CMovieModel::RemoveLibraryItem(int32_t itemId) {
    auto it = std::find_if(m_libraryItems.begin(), m_libraryItems.end(),
                           [&](const auto& item) { return item->m_instanceId == itemId; });
    if (it == m_libraryItems.end())
        return 0;
    m_libraryItems.erase(it);
    return itemId;
}

// The element id comes before the kind here, the reverse of FindLibraryItemOf. Both are int32_t,
// so swapped arguments compile without complaint.
void CMovieModel::DeleteLibraryItemOf(int32_t elementId, int32_t kindIndex) {
    auto it = std::find_if(m_libraryItems.begin(), m_libraryItems.end(),
                           [&](const auto& item) { return item->ShowsElement(kindIndex, elementId); });
    if (it != m_libraryItems.end())
        m_libraryItems.erase(it);
}

std::string CMovieModel::GetItemName(int32_t kindIndex, int32_t elementId) const {
    if (kindIndex < ElementKind::Group || kindIndex > ElementKind::Graphic)
        return {};
    // Sounds and images carry their names themselves; for the other kinds the name is that of the
    // library item showing the element. An empty result can mean a bad kind, an unknown element or
    // an empty name.
    if (kindIndex == ElementKind::Sound) {
        const CSoundElement* sound = FindSound(elementId);
        return sound ? sound->m_name : std::string();
    }
    if (kindIndex == ElementKind::Image) {
        const CBitmapElement* image = FindImage(elementId);
        return image ? image->m_name : std::string();
    }
    const CInstance* item = FindLibraryItemOf(kindIndex, elementId);
    return item ? item->m_libraryName : std::string();
}

// Sets the name without looking for duplicates, so a caller that needs a unique one asks
// LibraryNameExists first. Returns 0 when the kind is out of range or nothing is found.
int CMovieModel::SetItemName(int32_t kindIndex, int32_t elementId, const std::string& name) {
    if (kindIndex < ElementKind::Group || kindIndex > ElementKind::Graphic)
        return 0;
    if (kindIndex == ElementKind::Sound) {
        CSoundElement* sound = FindSound(elementId);
        if (!sound)
            return 0;
        sound->m_name = name;
        m_soundNameIndex.Forget();
        return 1;
    }
    if (kindIndex == ElementKind::Image) {
        CBitmapElement* image = FindImage(elementId);
        if (!image)
            return 0;
        image->m_name = name;
        m_imageNameIndex.Forget();
        return 1;
    }
    CInstance* item = FindLibraryItemOf(kindIndex, elementId);
    if (!item)
        return 0;
    item->m_libraryName = name;
    // A rename changes neither the length nor the ends of the list, so the index would not notice
    // it. After "Symbol 1" became "Logo", a look-up of "Logo" would find no entry and report the
    // name as free.
    m_itemNameIndex.Forget();
    return 1;
}

bool CMovieModel::SceneNameExists(const std::string& name) const {
    return std::any_of(m_scenes.begin(), m_scenes.end(),
                       [&](const auto& s) { return quarnel::EqualsNoCase(s->m_name, name); });
}

bool CMovieModel::LibraryNameExists(const std::string& name) const {
    // Folded once for all three indexes. Items, images and sounds share one set of names, so a
    // name used by any of them counts as taken.
    const std::string folded = quarnel::FoldCase(name);
    return m_itemNameIndex.Find(m_libraryItems, folded) != m_itemNameIndex.npos ||
           m_imageNameIndex.Find(m_images, folded) != m_imageNameIndex.npos ||
           m_soundNameIndex.Find(m_sounds, folded) != m_soundNameIndex.npos;
}

bool CMovieModel::SetProperties(const std::string& name, int32_t stageWidth, int32_t stageHeight, float frameRate,
                                int32_t background) {
    // Compared before the fields are overwritten, or the result would be false for ordinary
    // values. The frame rate is compared exactly.
    bool changed = name != m_name || stageWidth != m_stageWidth || stageHeight != m_stageHeight ||
                   frameRate != m_frameRate || background != m_background;
    m_name = name;
    m_stageWidth = stageWidth;
    m_stageHeight = stageHeight;
    m_frameRate = frameRate;
    m_background = background;
    return changed;
}

// A style counts as used when a shape names it for itself or for one of its regions; the first
// such use ends the call. The same goes for line styles below.
void CMovieModel::RemoveFillStyleIfUnused(int32_t fillStyleId) {
    for (const auto& shape : m_shapes) {
        if (shape->m_fillStyleId == fillStyleId)
            return;
        for (const auto& region : shape->m_regions)
            if (region.m_fillStyleRef == fillStyleId)
                return;
    }
    m_fillStyles.RemoveFillStyle(fillStyleId);
}

void CMovieModel::RemoveLineStyleIfUnused(int32_t lineStyleId) {
    for (const auto& shape : m_shapes) {
        if (shape->m_lineStyleId == lineStyleId)
            return;
        for (const auto& region : shape->m_regions)
            if (region.m_lineStyleRef == lineStyleId)
                return;
    }
    m_lineStyles.RemoveLineStyle(lineStyleId);
}

// ---- Library folders ----

std::unique_ptr<CLibraryFolder> CMovieModel::NewFolder() {
    // Stepping the counter first gives the id and the default name the same number: from 4 the
    // folder is 5, called "Folder 5" if that is free. The caller owns it until AddFolder puts it
    // into the tree.
    NextId(m_folderIdCounter);
    return std::make_unique<CLibraryFolder>(NewFolderName(m_folderIdCounter), m_folderIdCounter);
}

void CMovieModel::AddFolder(std::unique_ptr<CLibraryFolder> folder, CLibraryFolder* parent) {
    (parent ? parent : &m_folderRoot)->AppendChild(std::move(folder));
}

// A refused move returns the same folder where it was, so the result does not tell whether it
// moved.
CLibraryFolder* CMovieModel::MoveFolder(CLibraryFolder* folder, CLibraryFolder* newParent) {
    if (!folder || !folder->m_parent || folder == &m_folderRoot)
        return folder;
    if (!newParent)
        newParent = &m_folderRoot;
    // A folder cannot move into itself or below itself, nor where its chain would nest too deeply.
    for (const CLibraryFolder* p = newParent; p; p = p->m_parent)
        if (p == folder)
            return folder;
    if (newParent->Depth() + folder->Height() > kMaxFolderNesting)
        return folder;
    // The refusals are all above this line, because from here until the append the folder belongs
    // to no parent.
    auto owned = folder->m_parent->DetachChild(folder);
    // Folders directly below the root store parent id 0, whatever id the root itself carries.
    folder->m_parentId = newParent == &m_folderRoot ? 0 : newParent->m_id;
    return newParent->AppendChild(std::move(owned));
}

void CMovieModel::DeleteFolder(CLibraryFolder* folder) {
    if (!folder)
        return;
    if (folder == &m_folderRoot) {
        // The root is a member of the movie and cannot be deleted, only emptied.
        m_folderRoot.m_children.clear();
        return;
    }
    if (folder->m_parent)
        folder->m_parent->DetachChild(folder);
}

// Steps through the tree with parents before children; null or the root starts the walk. With A
// holding A1 and A2, followed by B, the order is A, A1, A2, B, then null. The tree must not change
// during a walk.
CLibraryFolder* CMovieModel::NextFolderNode(const CLibraryFolder* folder) const {
    if (!folder || folder == &m_folderRoot)
        return m_folderRoot.m_children.empty() ? nullptr : m_folderRoot.m_children.front().get();
    if (!folder->m_children.empty())
        return folder->m_children.front().get();
    for (const CLibraryFolder* node = folder; node && node != &m_folderRoot; node = node->m_parent) {
        const CLibraryFolder* parent = node->m_parent;
        if (!parent)
            break;
        const auto& siblings = parent->m_children;
        // A last sibling has no successor here, so the outer loop climbs to the parent: from A2 it
        // goes up to A and finds B.
        for (size_t k = 0; k + 1 < siblings.size(); ++k)
            if (siblings[k].get() == node)
                return siblings[k + 1].get();
    }
    return nullptr;
}

int CMovieModel::CountFolders() const {
    int n = 0;
    for (const CLibraryFolder* f = NextFolderNode(nullptr); f; f = NextFolderNode(f))
        ++n;
    return n;
}

bool CMovieModel::FolderNameExists(const std::string& name) const {
    for (const CLibraryFolder* f = NextFolderNode(nullptr); f; f = NextFolderNode(f))
        if (quarnel::EqualsNoCase(f->m_name, name))
            return true;
    return false;
}

// ---- Scene frame numbers ----

int32_t CMovieModel::GetSceneStartFrame(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= m_scenes.size())
        return -1;
    // Frames are numbered from 1 across the scenes in list order. With scenes of 10 and 20 frames,
    // the first starts at 1, the second at 11 and a third at 31. The sum is kept in 64 bits and
    // clamped, so huge frame counts cannot overflow it.
    int64_t start = 1;
    for (int k = 0; k < n; ++k)
        start += m_scenes[static_cast<size_t>(k)]->GetFrameCount();
    return static_cast<int32_t>(std::clamp<int64_t>(start, INT32_MIN, INT32_MAX));
}

int32_t CMovieModel::GetSceneStartFrameByName(const std::string& name) const {
    for (size_t k = 0; k < m_scenes.size(); ++k)
        if (quarnel::EqualsNoCase(m_scenes[k]->m_name, name))
            return GetSceneStartFrame(static_cast<int>(k));
    return -1;
}

// ---- Graphics ----

int32_t CMovieModel::UnwrapSimpleGraphic(int32_t graphicId) {
    // Dissolves a graphic that only wraps one shape: its library item and timeline are deleted and
    // the shape's id is returned for the caller to use instead. Every condition is tested before
    // anything is removed, so a result of 0 means nothing changed.
    const CTimeline* graphic = FindTimelineOfKind(TimelineKind::Graphic, graphicId);
    CInstance* item = FindLibraryItemOf(ElementKind::Graphic, graphicId);
    if (!graphic || !item)
        return 0;
    // A script, an instance name or an effect would be lost with the wrapper, so one on either the
    // item or the shown instance stops the call.
    auto plain = [](const CInstance& i) {
        return i.m_instanceScript->empty() && i.InstanceName().empty() && i.m_effects.empty();
    };
    if (!plain(*item) || graphic->m_layers.size() != 1 || graphic->m_layers.front()->m_frames.size() != 1)
        return 0;
    const CFrame& frame = *graphic->m_layers.front()->m_frames.front();
    if (frame.HasScript() || frame.HasSound() || frame.m_instances.size() != 1)
        return 0;
    const CInstance& shown = *frame.m_instances.front();
    if (shown.m_refs.size() != 1 || shown.FirstKind() != ElementKind::Shape || !plain(shown))
        return 0;
    const int32_t shapeId = shown.FirstElementId();
    if (!FindShape(shapeId))
        return 0;
    // From here on the item pointer is dead, and after the next call so is the graphic. The
    // shape's id was copied out earlier for that reason.
    m_libraryItems.erase(
        std::find_if(m_libraryItems.begin(), m_libraryItems.end(), [&](const auto& i) { return i.get() == item; }));
    DeleteSymbolOfKind(ElementKind::Graphic, graphicId);
    return shapeId;
}

// ---- Copies ----

std::unique_ptr<CMovieModel> CMovieModel::Clone() const {
    // The path is remembered as ids, since its pointers lead to this movie's timelines and not to
    // the copy's. Snapshots and the pending instance are not copied, so a snapshot never contains
    // further snapshots.
    std::vector<int32_t> pathIds;
    for (const CTimeline* t : GetEditPath())
        pathIds.push_back(t->m_id);

    auto copy = std::make_unique<CMovieModel>();
    copy->m_snapshotCaption = m_snapshotCaption;
    copy->m_imageIdCounter = m_imageIdCounter;
    copy->m_soundIdCounter = m_soundIdCounter;
    copy->m_sceneCounter = m_sceneCounter;
    copy->m_showEffectAndSoundNames = m_showEffectAndSoundNames;
    copy->m_showTips = m_showTips;
    copy->m_showAllElements = m_showAllElements;
    copy->m_canvasBorder = m_canvasBorder;
    copy->m_name = m_name;
    copy->m_registryNumber = m_registryNumber;
    copy->m_actionScriptVersion = m_actionScriptVersion;
    copy->m_swfVersion = m_swfVersion;
    copy->m_soundSampleRate = m_soundSampleRate;
    copy->m_soundBitRate = m_soundBitRate;
    copy->m_soundStereo = m_soundStereo;
    copy->m_jpegQuality = m_jpegQuality;
    copy->m_compress = m_compress;
    copy->m_stageWidth = m_stageWidth;
    copy->m_stageHeight = m_stageHeight;
    copy->m_frameRate = m_frameRate;
    copy->m_background = m_background;

    // The root's own stored fields (a file may give it any), then the folders in tree order, each appended
    // below the copy of its parent.
    copy->m_folderRoot.m_id = m_folderRoot.m_id;
    copy->m_folderRoot.m_parentId = m_folderRoot.m_parentId;
    copy->m_folderRoot.m_name = m_folderRoot.m_name;
    copy->m_folderRoot.m_firstValue = m_folderRoot.m_firstValue;
    copy->m_folderRoot.m_secondValue = m_folderRoot.m_secondValue;
    std::vector<std::pair<const CLibraryFolder*, CLibraryFolder*>> copies{{&m_folderRoot, &copy->m_folderRoot}};
    // The walk visits a parent before its children, so the copy of the parent is already in the
    // list when a folder needs it.
    for (const CLibraryFolder* f = NextFolderNode(nullptr); f; f = NextFolderNode(f)) {
        CLibraryFolder* parentCopy = &copy->m_folderRoot;
        for (const auto& [source, made] : copies)
            if (source == f->m_parent)
                parentCopy = made;
        copies.emplace_back(f, parentCopy->AppendChild(f->Clone()));
    }

    auto cloneList = [](const auto& from, auto& to) {
        for (const auto& item : from)
            to.push_back(item->Clone());
    };
    cloneList(m_scenes, copy->m_scenes);
    cloneList(m_groups, copy->m_groups);
    cloneList(m_buttons, copy->m_buttons);
    cloneList(m_movieClips, copy->m_movieClips);
    cloneList(m_graphics, copy->m_graphics);
    copy->AdoptTimelines();
    cloneList(m_libraryItems, copy->m_libraryItems);
    cloneList(m_shapes, copy->m_shapes);
    cloneList(m_texts, copy->m_texts);
    cloneList(m_sounds, copy->m_sounds);
    cloneList(m_images, copy->m_images);
    cloneList(m_embeddedFonts, copy->m_embeddedFonts);

    copy->m_fillStyles.CopyFrom(m_fillStyles);
    copy->m_lineStyles.CopyFrom(m_lineStyles);

    std::copy(std::begin(m_toolOptions), std::end(m_toolOptions), copy->m_toolOptions);
    copy->m_currentTimelineId = m_currentTimelineId;
    copy->m_timelineIdCounter = m_timelineIdCounter;
    copy->m_symbolCounter = m_symbolCounter;
    copy->m_shapeIdCounter = m_shapeIdCounter;
    copy->m_textIdCounter = m_textIdCounter;
    copy->m_folderIdCounter = m_folderIdCounter;
    copy->m_objectIdCounter = m_objectIdCounter;
    copy->m_reservedValue = m_reservedValue;
    // The lock-current-tool state belongs to the editor session, not to the copy.
    copy->m_lockCurrentTool = false;

    std::vector<CTimeline*> path;
    for (int32_t id : pathIds)
        if (CTimeline* t = copy->FindTimeline(id))
            path.push_back(t);
    copy->SetEditPath(path);
    if (m_currentTimeline)
        copy->m_currentTimeline = copy->FindTimelineOfKind(m_currentTimeline->m_kind, m_currentTimelineId);
    return copy;
}

void CMovieModel::PushSnapshot(const std::string& caption) {
    auto current = std::find_if(m_snapshots.begin(), m_snapshots.end(),
                                [&](const auto& s) { return s.get() == m_currentSnapshot; });
    // The list runs from newest to oldest, and whatever is newer than the current snapshot is
    // dropped. With S4, S3, S2, S1 and S2 current, pushing S5 leaves S5, S2, S1. If no current
    // snapshot is found, the range is empty and nothing is dropped.
    m_snapshots.erase(m_snapshots.begin(), current == m_snapshots.end() ? m_snapshots.begin() : current);
    auto snapshot = Clone();
    snapshot->m_snapshotCaption = caption;
    m_currentSnapshot = snapshot.get();
    m_snapshots.insert(m_snapshots.begin(), std::move(snapshot));
    if (m_snapshots.size() > kSnapshotsKept)
        m_snapshots.resize(kSnapshotsKept);
}

int CMovieModel::PlaceItemInFirstFrame(int32_t kindIndex, int32_t id) {
    const CInstance* item = nullptr;
    // The id has two meanings: for a shape it is the shape's own id, for other kinds the id of a
    // library item.
    if (kindIndex != ElementKind::Shape) {
        item = FindLibraryItem(id);
        if (!item || item->m_refs.empty())
            return 0;
    }
    auto instance = std::make_unique<CInstance>();
    if (kindIndex == ElementKind::Shape) {
        instance->m_refs.emplace_back(ElementKind::Shape, id);
    } else {
        instance->m_refs.emplace_back(item->FirstKind(), item->FirstElementId());
        instance->m_libraryName = item->m_libraryName;
        instance->SetBounds(item->m_box->m_boundsMin, item->m_box->m_boundsMax);
    }
    instance->m_positionX = instance->m_positionY = 2000.0;
    instance->m_originX = instance->m_originY = 2000.0;
    TimelineKind symbolKind = IndexToTimelineKind(instance->FirstKind());
    // An instance of a symbol turns about the symbol's registration point; one without a timeline
    // keeps the origin set above.
    if (symbolKind != kNoTimelineKind)
        if (const CTimeline* symbol = FindTimelineOfKind(symbolKind, instance->FirstElementId())) {
            instance->m_originX = symbol->m_registrationX;
            instance->m_originY = symbol->m_registrationY;
        }
    if (m_scenes.empty() || m_scenes.front()->m_layers.empty())
        return 0;
    CFrame* frame = m_scenes.front()->m_layers.front()->GetFrame(1);
    if (!frame)
        return 0;
    CInstance* placed = frame->AddInstance(std::move(instance), *this);
    // A waiting instance lends its placement to this one in place of the defaults and is then
    // released, so it serves only once. The early returns above leave it waiting.
    if (m_pendingInstance) {
        placed->CopyPlacementFrom(*m_pendingInstance);
        m_pendingInstance.reset();
    }
    return 1;
}
