/*
 * Lists the shapes, texts and sounds found inside the selected symbol, changes them directly in
 * the movie model, and then either tidies up after the changes or puts the earlier state back.
 * ContentReplacementSession holds the state: it captures the movie's id counters, fills
 * ContentLists, and lets each edit add what a revert needs, namely instance records, text clones,
 * old sounds and cleared frames. The recursive walks over nested symbols carry a set of visited
 * timelines, so a symbol placed twice is handled once and a cycle ends. The records point straight
 * at instances and frames, which therefore have to stay alive until Commit or Revert has run.
 */
#include "editor/library/content_replacement.h"

#include "editor/document/import_file_job.h"
#include "editor/document/path_utils.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/movie_model.h"

#include <algorithm>
#include <cstdio>

namespace {

// The result may be null; the recursive walks test for that on entry, so their callers pass it on
// unchecked.
CTimeline* SymbolOf(CMovieModel& movie, const CInstance& instance) {
    return movie.FindTimeline(instance.FirstElementId());
}

// Defined by exclusion, so a kind not named here counts as a symbol; if it has no timeline, the
// lookup that follows yields null and the walk stops there.
bool IsSymbolKind(int32_t kind) {
    return kind != ElementKind::Shape && kind != ElementKind::Text && kind != ElementKind::EffectShape;
}

// The instances of a frame in chain order, up to the first one without an element.
template <typename F> void ForEachInstance(const CFrame& frame, F&& f) {
    for (const auto& instance : frame.m_instances) {
        // Callbacks such as the one in ReplaceUses take m_refs.front() without a test, so an
        // instance with an empty list must not reach them.
        if (instance->m_refs.empty())
            break;
        f(*instance);
    }
}

// Swaps in the element at the position of the one with the same id, or puts it at the front when
// the id is absent. The element swapped out is destroyed, so pointers to it dangle afterwards.
template <typename T> void ReplaceInList(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> element) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->m_id == element->m_id; });
    if (it != list.end())
        *it = std::move(element);
    else
        list.insert(list.begin(), std::move(element));
}

// Some frame of some timeline of the movie refers to the sound.
bool AnyFrameUsesSound(const CMovieModel& movie, int32_t id) {
    // Searches the whole movie and not just the subject, because a sound can also be played by
    // frames elsewhere.
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    if (frame->UsesSound(id))
                        return true;
    return false;
}

// Unlike ForEachInstance this does not stop at an instance without an element, so a shape behind
// such an instance still counts as shown.
bool AnyInstanceShows(CMovieModel& movie, int32_t kind, int32_t id) {
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    for (const auto& instance : frame->m_instances)
                        if (instance->ShowsElement(kind, id))
                            return true;
    return false;
}

void DeleteText(CMovieModel& movie, int32_t id) {
    movie.DeleteLibraryItemOf(id, ElementKind::Text);
    movie.RemoveLibraryObject(id);
}

// Declared ahead because DeleteElement and DeleteSymbol call each other: a symbol's contents may
// hold further symbols.
void DeleteSymbol(const KeptStyleSets& kept, int32_t id, int32_t kind, std::set<int32_t>& visited);

// An EffectShape matches no branch and is left in the movie. The visited set matters for symbols
// alone; shapes and texts have nothing nested.
void DeleteElement(const KeptStyleSets& kept, int32_t id, int32_t kind, std::set<int32_t>& visited) {
    if (kind == ElementKind::Shape)
        DeleteShapeWithStyles(kept, id);
    else if (kind == ElementKind::Text)
        DeleteText(*kept.m_movie, id);
    else if (kind != ElementKind::EffectShape)
        DeleteSymbol(kept, id, kind, visited);
}

// Works depth first: the contents go before the symbol itself, and the sounds its frames played
// are looked at last.
void DeleteSymbol(const KeptStyleSets& kept, int32_t id, int32_t kind, std::set<int32_t>& visited) {
    CMovieModel& movie = *kept.m_movie;
    CTimeline* timeline = movie.FindTimeline(id);
    // A scene is never deleted this way. The insert stands last in the test, so an id is marked
    // only once its deletion really starts, and a symbol met again on another path is skipped.
    if (!timeline || timeline->m_kind == TimelineKind::Scene || !visited.insert(id).second)
        return;
    movie.DeleteLibraryItemOf(id, kind);
    // Contents and sound ids are copied out first, so that no deletion happens while the layers
    // and frames are being walked and the sound ids outlive the timeline.
    std::vector<std::pair<int32_t, int32_t>> inside;
    std::vector<int32_t> sounds;
    for (const auto& layer : timeline->m_layers)
        for (const auto& frame : layer->m_frames) {
            if (frame->HasSound())
                sounds.push_back(frame->m_sound.m_soundId);
            ForEachInstance(*frame, [&](CInstance& instance) {
                inside.emplace_back(instance.FirstElementId(), instance.FirstKind());
            });
        }
    for (const auto& [elementId, elementKind] : inside)
        DeleteElement(kept, elementId, elementKind, visited);
    // Has to come before the sound check below: while the symbol's own frames exist,
    // AnyFrameUsesSound would find them and keep their sounds.
    movie.DeleteSymbolOfKind(kind, id);
    // A sound the import matched to one already in the movie stays while another frame plays it.
    for (int32_t sound : sounds)
        if (!AnyFrameUsesSound(movie, sound))
            movie.RemoveSound(sound);
}

// The ids must be sorted ascending, since they are searched by bisection. Contours are invalidated
// for matching instances in frame 1 of each layer; for other symbols the walk goes inside without
// marking the symbol's instance itself.
void InvalidateUses(CMovieModel& movie, CTimeline* timeline, const std::vector<int32_t>& ids,
                    std::set<const CTimeline*>& visited) {
    if (!timeline || !visited.insert(timeline).second)
        return;
    for (const auto& layer : timeline->m_layers) {
        CFrame* first = layer->GetFrame(1);
        if (!first)
            continue;
        ForEachInstance(*first, [&](CInstance& instance) {
            if (std::binary_search(ids.begin(), ids.end(), instance.FirstElementId()))
                instance.InvalidateContours();
            else if (IsSymbolKind(instance.FirstKind()))
                InvalidateUses(movie, SymbolOf(movie, instance), ids, visited);
        });
    }
}

// Points each use of the old shape, in the timeline and the symbols nested in it, at the new
// element. The visited set also keeps an instance from being captured a second time through
// another placement of the same symbol.
void ReplaceUses(CMovieModel& movie, CTimeline* timeline, int32_t oldId, int32_t newId, int32_t newKind,
                 bool initial, std::vector<ShapeReplacementRecord>& records, std::map<int32_t, int32_t>& newElements,
                 std::set<const CTimeline*>& visited) {
    if (!timeline || !visited.insert(timeline).second)
        return;
    for (const auto& layer : timeline->m_layers) {
        bool firstFrame = true;
        for (const auto& frame : layer->m_frames) {
            ForEachInstance(*frame, [&](CInstance& instance) {
                const int32_t kind = instance.FirstKind();
                if (kind == ElementKind::Shape && instance.FirstElementId() == oldId) {
                    // Captured before the reference and the instance's settings change. Only a
                    // shape listed at the start is recorded: if shape 5 becomes 20 and then 20
                    // becomes 21, the first record already leads back to 5, and a second would
                    // only name the interim shape 20.
                    if (initial)
                        records.push_back({oldId, InstanceStateRecord::Capture(instance), &instance});
                    instance.m_refs.front().m_kindIndex = newKind;
                    instance.m_refs.front().m_elementId = newId;
                    // This map is what a revert deletes, so an id enters it only when an instance
                    // has really been pointed at it. Repeated uses overwrite the same entry.
                    newElements[newId] = newKind;
                    ApplyPendingInstance(&instance, movie);
                    // Just the layer's first frame is marked, in line with InvalidateUses, which
                    // looks at frame 1 alone.
                    if (firstFrame)
                        instance.InvalidateContours();
                } else if (IsSymbolKind(kind)) {
                    ReplaceUses(movie, SymbolOf(movie, instance), oldId, newId, newKind, initial, records,
                                newElements, visited);
                }
            });
            firstFrame = false;
        }
    }
}

// Takes the sound off the frames of this timeline and its nested symbols. A null cleared list
// means the changes are not recorded; a null movie means nested symbols cannot be looked up and
// are skipped.
void ClearUses(CMovieModel* movie, CTimeline* timeline, int32_t id, std::vector<ClearedFrameSound>* cleared,
               std::set<const CTimeline*>& visited) {
    if (!timeline || !visited.insert(timeline).second)
        return;
    for (const auto& layer : timeline->m_layers)
        for (const auto& frame : layer->m_frames) {
            if (frame->UsesSound(id)) {
                // Only the id is set to 0. The frame's other sound settings stay as they are, so
                // writing the id back is enough to undo this.
                frame->m_sound.m_soundId = 0;
                if (cleared)
                    cleared->push_back({frame.get(), id});
            }
            ForEachInstance(*frame, [&](CInstance& instance) {
                const int32_t kind = instance.FirstKind();
                if (movie && (kind == ElementKind::Group || kind == ElementKind::Button ||
                              kind == ElementKind::MovieClip || kind == ElementKind::Graphic))
                    ClearUses(movie, SymbolOf(*movie, instance), id, cleared, visited);
            });
        }
}

} // namespace

// The name made by MakeUniqueFileName serves only to learn its folder; CreateUniqueFile then works
// in that folder with the same prefix and extension.
std::filesystem::path CreatePreviewFile() {
    return CreateUniqueFile(MakeUniqueFileName({}, "~preview", "swf").parent_path(), "~preview", "swf");
}

// Built from the id alone, so id 12 gives "Symbol 12" whether the element is a shape or a text.
std::string ContentSymbolName(int32_t id) {
    return "Symbol " + std::to_string(id);
}

// Compares the mapped values, which are style ids, and not the keys, which are shape ids. That is
// why it scans instead of using find: with the entry 7 to 3, it is true for 3 and false for 7.
bool ContainsId(const StyleIdMap& map, int32_t id) {
    return std::any_of(map.begin(), map.end(), [&](const auto& entry) { return entry.second == id; });
}

// Centre and fill are saved together because giving a shape its old fill style back is not enough;
// the placement that went with that style has to return too.
ShapeGeometryRecord ShapeGeometryRecord::Make(const CShapeElement& shape) {
    return {shape.m_centre, shape.m_fill};
}

void ShapeGeometryRecord::ApplyTo(CShapeElement& shape) const {
    shape.m_centre = m_centre;
    shape.m_fill = m_fill;
}

// The transform and colour values go into plain arrays by position, so the order of the lists here
// must match the pointer lists in RestoreInto. A field added to one has to be added at the same
// place in the other.
InstanceStateRecord InstanceStateRecord::Capture(const CInstance& i) {
    InstanceStateRecord r;
    r.m_libraryName = i.m_libraryName;
    r.m_instanceName = i.InstanceName();
    r.m_transformKind = i.m_transformKind;
    const double transform[6] = {i.m_scaleX, i.m_scaleY, i.m_a, i.m_b, i.m_c, i.m_d};
    std::copy(std::begin(transform), std::end(transform), r.m_transform);
    r.m_pivot[0] = i.m_pivotX;
    r.m_pivot[1] = i.m_pivotY;
    r.m_colourOn = i.m_colourOn;
    const int32_t colour[9] = {i.m_colour->m_redMultiply,   i.m_colour->m_greenMultiply, i.m_colour->m_blueMultiply,
                               i.m_colour->m_alphaMultiply, i.m_colour->m_redAdd,        i.m_colour->m_greenAdd,
                               i.m_colour->m_blueAdd,       i.m_colour->m_alphaAdd,      i.m_colour->m_tintAmount};
    std::copy(std::begin(colour), std::end(colour), r.m_colour);
    r.m_effects = i.m_effects;
    return r;
}

// Leaves m_refs alone: the caller has to point the instance back at its old element itself.
void InstanceStateRecord::RestoreInto(CInstance& i) const {
    i.m_libraryName = m_libraryName;
    i.SetInstanceName(m_instanceName);
    i.m_transformKind = m_transformKind;
    double* transform[6] = {&i.m_scaleX, &i.m_scaleY, &i.m_a, &i.m_b, &i.m_c, &i.m_d};
    for (int k = 0; k < 6; ++k)
        *transform[k] = m_transform[k];
    i.m_pivotX = m_pivot[0];
    i.m_pivotY = m_pivot[1];
    i.m_colourOn = m_colourOn;
    // These pointers are used after the last Edit() call, so they rely on repeated calls giving
    // the same colour object; a copy made in between would leave some of them writing to the wrong
    // one.
    int32_t* colour[9] = {
        &i.m_colour.Edit().m_redMultiply,   &i.m_colour.Edit().m_greenMultiply, &i.m_colour.Edit().m_blueMultiply,
        &i.m_colour.Edit().m_alphaMultiply, &i.m_colour.Edit().m_redAdd,        &i.m_colour.Edit().m_greenAdd,
        &i.m_colour.Edit().m_blueAdd,       &i.m_colour.Edit().m_alphaAdd,      &i.m_colour.Edit().m_tintAmount};
    for (int k = 0; k < 9; ++k)
        *colour[k] = m_colour[k];
    i.m_effects = m_effects;
}

// Looks at the first element of the layer that GetElementLayers gives for the selection. Both
// members are null when there is no movie, timeline, selection or element; symbol alone may be
// null when the element is not a timeline, so callers must test it separately.
ContentSubject FindContentSubject() {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = GetCurrentTimeline();
    if (!movie || !timeline)
        return {};
    CLayer* layer = nullptr;
    CLayer* effectLayer = nullptr;
    if (timeline->m_selection.empty() || !GetElementLayers(&timeline->m_selection, layer, effectLayer) || !layer)
        return {};
    CInstance* instance = layer->GetFirstElement();
    if (!instance || instance->m_refs.empty())
        return {};
    return {instance, movie->FindTimeline(instance->FirstElementId())};
}

// The stricter form: either both members are set or both are null, so callers need to test just
// one of them.
ContentSubject GetSelectedInstanceAndSymbol() {
    ContentSubject subject = FindContentSubject();
    if (!subject.instance || !subject.symbol)
        return {};
    return subject;
}

void InvalidateChangedUses(CMovieModel& movie, CTimeline* timeline, const std::vector<int32_t>& ids) {
    std::set<const CTimeline*> visited;
    InvalidateUses(movie, timeline, ids, visited);
}

// Takes the ids by value because it sorts its own copy for the bisection in InvalidateUses. With
// no ids, or no selected symbol, it returns without a redraw.
void RefreshChangedCharacters(std::vector<int32_t> ids) {
    CMovieModel* movie = GetCurrentMovie();
    if (ids.empty() || !movie)
        return;
    std::sort(ids.begin(), ids.end());
    const ContentSubject subject = GetSelectedInstanceAndSymbol();
    if (!subject.instance)
        return;
    subject.instance->InvalidateContours();
    InvalidateChangedUses(*movie, subject.symbol, ids);
    // With no stage, or one of another type, the cast gives null and just the edit operation is
    // skipped; the redraw still follows.
    if (auto* stage = dynamic_cast<IMovieFrameStage*>(GetActiveViews().stage))
        stage->BeginEditOperation(ContentReplacementStrings::kRefreshEditKind);
    RedrawStage(true);
}

// ---- The lists ----

void ContentLists::CollectFromSubject() {
    CMovieModel* movie = GetCurrentMovie();
    const ContentSubject subject = FindContentSubject();
    // A shape or text selected directly has no contents to list, so the lists stay empty for it.
    if (movie && subject.instance && IsSymbolKind(subject.instance->FirstKind()))
        CollectContent(*movie, movie->FindTimeline(subject.instance->FirstElementId()));
    // Runs even when nothing was collected, so the initial sets and shown counts are consistent
    // for an empty dialog as well.
    FinishInitial();
}

// Adds to the lists without clearing them, which lets ApplyShapeReplaced use it again for the
// contents of a symbol that was just brought in.
void ContentLists::CollectContent(CMovieModel& movie, CTimeline* timeline) {
    std::set<const CTimeline*> visited;
    Collect(movie, timeline, visited);
}

void ContentLists::Collect(CMovieModel& movie, CTimeline* timeline, std::set<const CTimeline*>& visited) {
    if (!timeline || timeline->m_layers.empty() || !visited.insert(timeline).second)
        return;
    for (const auto& layer : timeline->m_layers)
        for (const auto& frame : layer->m_frames) {
            // Content is listed from keyframes only, whereas ReplaceUses and ClearUses go through
            // each frame so that no use keeps the old id.
            if (!frame->IsKeyframe())
                continue;
            if (frame->HasSound())
                if (const CSoundElement* sound = movie.FindSound(frame->m_sound.m_soundId))
                    m_soundNames[sound->m_id] = sound->m_name;
            ForEachInstance(*frame, [&](CInstance& instance) {
                const int32_t kind = instance.FirstKind(), id = instance.FirstElementId();
                if (kind == ElementKind::Shape) {
                    if (CShapeElement* shape = movie.FindShape(id)) {
                        // This writes to the model as well as to the list: the shape's own name
                        // becomes the shown one.
                        shape->m_name = ContentSymbolName(id);
                        m_shapeNames[id] = *shape->m_name;
                        // The name, line, fill and geometry maps get their entries together for
                        // the same id; ApplyShapeReplaced counts on finding the id in all four.
                        m_lineIds[id] = shape->m_lineStyleId;
                        m_fillIds[id] = shape->m_fillStyleId;
                        m_geometry[id] = ShapeGeometryRecord::Make(*shape);
                    }
                } else if (kind == ElementKind::Text) {
                    if (movie.FindLibraryObject(id)) {
                        m_textNames[id] = ContentSymbolName(id);
                        // Only instances in frame 1 are remembered, and emplace keeps the first
                        // one found when the same text is placed several times.
                        if (frame->m_frameNumber == 1)
                            m_textUses.emplace(id, &instance);
                    }
                } else if (kind != ElementKind::EffectShape) {
                    Collect(movie, SymbolOf(movie, instance), visited);
                }
            });
        }
}

// Freezes the state a revert returns to. It must run after the first collection and before any
// edit, because the working maps change as shapes are replaced while the initial copies have to
// stay as they are.
void ContentLists::FinishInitial() {
    m_initialFillIds = m_fillIds;
    m_initialLineIds = m_lineIds;
    m_initialGeometry = m_geometry;
    m_initialShapeIds.clear();
    // A map iterates in ascending key order, so the id vectors come out sorted, which the
    // bisections in IsInitialShape and IsInitialSound require.
    for (const auto& entry : m_shapeNames)
        m_initialShapeIds.push_back(entry.first);
    m_initialSoundIds.clear();
    for (const auto& entry : m_soundNames)
        m_initialSoundIds.push_back(entry.first);
    m_shownTextCount = static_cast<int>(m_textNames.size());
    m_shownSoundCount = static_cast<int>(m_soundNames.size());
}

bool ContentLists::RemoveSoundEntry(int32_t id) {
    return m_soundNames.erase(id) == 1;
}

// Changes the name of a listed sound and never adds one; false tells the caller that the id is not
// in the list.
bool ContentLists::UpdateSoundEntry(const CSoundElement& sound) {
    auto it = m_soundNames.find(sound.m_id);
    if (it == m_soundNames.end())
        return false;
    it->second = sound.m_name;
    return true;
}

bool ContentLists::IsInitialShape(int32_t id) const {
    return std::binary_search(m_initialShapeIds.begin(), m_initialShapeIds.end(), id);
}

bool ContentLists::IsInitialSound(int32_t id) const {
    return std::binary_search(m_initialSoundIds.begin(), m_initialSoundIds.end(), id);
}

// Brings the lists into line after the instances have been switched to the new element. It must
// not run earlier, since it may delete the old shape.
bool ContentLists::ApplyShapeReplaced(CMovieModel& movie, int32_t oldId, int32_t newId, int32_t newKind) {
    // A shape brought in during the dialog is of no use to a revert and goes at once. One that was
    // there at the start stays in the movie, though no longer listed, until
    // CommitShapeReplacements decides on it.
    if (!IsInitialShape(oldId))
        DeleteShapeWithStyles({m_initialFillIds, m_initialLineIds, &movie}, oldId);
    // Each erase gives 1 or 0, so a fully listed shape adds up to 4. Any smaller sum makes the
    // function return false before the new element is listed.
    const size_t erased =
        m_shapeNames.erase(oldId) + m_lineIds.erase(oldId) + m_fillIds.erase(oldId) + m_geometry.erase(oldId);
    if (erased != 4)
        return false;
    if (newKind == ElementKind::Shape) {
        m_shapeNames[newId] = ContentSymbolName(newId);
        if (CShapeElement* shape = movie.FindShape(newId)) {
            m_lineIds[newId] = shape->m_lineStyleId;
            m_fillIds[newId] = shape->m_fillStyleId;
            m_geometry[newId] = ShapeGeometryRecord::Make(*shape);
        }
    } else if (newKind == ElementKind::Text) {
        m_textNames[newId] = ContentSymbolName(newId);
    } else if (newKind != ElementKind::EffectShape) {
        // The replacement is a symbol, which has no entry of its own: the shapes, texts and sounds
        // inside it are listed instead.
        CollectContent(movie, movie.FindTimeline(newId));
    }
    return true;
}

// ---- Shapes ----

void DeleteShapeWithStyles(const KeptStyleSets& kept, int32_t id) {
    CMovieModel& movie = *kept.m_movie;
    const CShapeElement* shape = movie.FindShape(id);
    if (!shape)
        return;
    // Read before RemoveShape, after which the shape must not be touched. Removing the shape first
    // also means it no longer counts as a user when its styles are tested.
    const int32_t fill = shape->m_fillStyleId, line = shape->m_lineStyleId;
    movie.RemoveShape(id);
    // A style that another shape shares stays, as does one the dialog found in place.
    if (!ContainsId(kept.m_initialFillIds, fill))
        movie.RemoveFillStyleIfUnused(fill);
    if (!ContainsId(kept.m_initialLineIds, line))
        movie.RemoveLineStyleIfUnused(line);
}

void DeleteSymbolWithContents(const KeptStyleSets& kept, int32_t id, int32_t kind) {
    std::set<int32_t> visited;
    DeleteSymbol(kept, id, kind, visited);
}

// Appends to records and newElements, so several replacements in one session build up a single
// list for the revert. The visited set is new for each call, because each call looks for a
// different shape.
void ReplaceShapeUses(CMovieModel& movie, CTimeline* timeline, int32_t oldId, int32_t newId, int32_t newKind,
                      bool initial, std::vector<ShapeReplacementRecord>& records,
                      std::map<int32_t, int32_t>& newElements) {
    std::set<const CTimeline*> visited;
    ReplaceUses(movie, timeline, oldId, newId, newKind, initial, records, newElements, visited);
}

// Compares the styles at the start with those now and removes what is no longer used. The initial
// maps are walked in step and hold the same shape ids in the same order; the walk ends at the
// first key that differs, and maps of unequal size end the function at once.
void CommitShapeReplacements(const StyleIdMap& initialFill, const StyleIdMap& initialLine, const StyleIdMap& fill,
                             const StyleIdMap& line) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || initialFill.size() != initialLine.size() || fill.size() != line.size())
        return;
    for (auto f = initialFill.begin(), l = initialLine.begin();
         f != initialFill.end() && l != initialLine.end() && f->first == l->first; ++f, ++l) {
        const int32_t id = f->first;
        // Shapes drop out of the current maps only when replaced, so a missing id marks a replaced
        // shape and a present one a shape whose styles may have been edited.
        const bool listed = fill.count(id) || line.count(id);
        if (!listed) {
            // Replaced: the shape goes first, so that its own styles no longer count as used, and only
            // when nothing outside the subject still shows it.
            if (AnyInstanceShows(*movie, ElementKind::Shape, id))
                continue;
            movie->RemoveShape(id);
            movie->RemoveFillStyleIfUnused(f->second);
            movie->RemoveLineStyleIfUnused(l->second);
            continue;
        }
        // With fill 3 at the start and fill 9 now for the same shape, style 3 is offered for
        // removal and goes if nothing else uses it. An unchanged style is left alone.
        auto nowFill = fill.find(id);
        if (nowFill != fill.end() && nowFill->second != f->second)
            movie->RemoveFillStyleIfUnused(f->second);
        auto nowLine = line.find(id);
        if (nowLine != line.end() && nowLine->second != l->second)
            movie->RemoveLineStyleIfUnused(l->second);
    }
}

// Undoes style edits on the shapes that were there at the start; shapes without an entry in both
// maps are passed over. The loop runs over m_shapes itself, so nothing called inside it may add or
// remove shapes.
void RevertShapeReplacements(const StyleIdMap& initialFill, const StyleIdMap& initialLine,
                             const std::map<int32_t, ShapeGeometryRecord>& geometry) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || initialFill.size() != initialLine.size())
        return;
    std::vector<int32_t> restored;
    for (const auto& shape : movie->m_shapes) {
        auto f = initialFill.find(shape->m_id);
        auto l = initialLine.find(shape->m_id);
        if (f == initialFill.end() || l == initialLine.end())
            continue;
        bool changed = false;
        if (shape->m_lineStyleId != l->second) {
            const int32_t edited = shape->m_lineStyleId;
            // The old id is written back before the edited style is tested, or the shape would
            // still count as its user. Say the line was 4 and is now 12: the shape gets 4 again,
            // and then 12 goes if no other shape has it.
            shape->m_lineStyleId = l->second;
            movie->RemoveLineStyleIfUnused(edited);
            changed = true;
        }
        if (shape->m_fillStyleId != f->second) {
            const int32_t edited = shape->m_fillStyleId;
            shape->m_fillStyleId = f->second;
            movie->RemoveFillStyleIfUnused(edited);
            // The saved geometry belongs to the fill, so it is put back only when the fill style
            // has changed.
            if (auto g = geometry.find(shape->m_id); g != geometry.end())
                g->second.ApplyTo(*shape);
            changed = true;
        }
        if (changed)
            restored.push_back(shape->m_id);
    }
    RefreshChangedCharacters(restored);
}

// Deletes the elements brought in, then points the recorded instances at their old shapes again.
// The old shapes are still in the movie at this point because ApplyShapeReplaced does not delete
// initial ones.
void RevertShapeReplacementList(const std::map<int32_t, int32_t>& newElements,
                                const std::vector<ShapeReplacementRecord>& replacements,
                                const StyleIdMap& initialFill, const StyleIdMap& initialLine) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || newElements.empty() || replacements.empty())
        return;
    const KeptStyleSets kept{initialFill, initialLine, movie};
    std::set<int32_t> visited;
    // One visited set serves the whole loop, so a new symbol nested in another one is deleted
    // once. A shape that was itself replaced later is already gone, and DeleteShapeWithStyles
    // returns when it finds none.
    for (const auto& [id, kind] : newElements)
        DeleteElement(kept, id, kind, visited);
    for (const ShapeReplacementRecord& record : replacements) {
        CInstance* instance = record.m_instance;
        if (!instance || instance->m_refs.empty())
            continue;
        // The reference is set here because the saved state does not include it; the name,
        // transform, colour and effects follow from the record.
        instance->m_refs.front().m_kindIndex = ElementKind::Shape;
        instance->m_refs.front().m_elementId = record.m_oldId;
        record.m_state.RestoreInto(*instance);
        if (instance->m_frameNumber == 1)
            instance->InvalidateContours();
    }
    if (CInstance* subject = GetSelectedInstanceAndSymbol().instance)
        subject->InvalidateContours();
}

// Goes back to the styles in the current lists, not to those at the start, and returns whether
// anything changed. A shape missing from either list is left untouched.
bool RestoreListedShape(CMovieModel& movie, CShapeElement& shape, const ContentLists& lists) {
    auto line = lists.m_lineIds.find(shape.m_id);
    auto fill = lists.m_fillIds.find(shape.m_id);
    if (line == lists.m_lineIds.end() || fill == lists.m_fillIds.end())
        return false;
    bool changed = false;
    if (shape.m_lineStyleId != line->second) {
        const int32_t edited = shape.m_lineStyleId;
        shape.m_lineStyleId = line->second;
        // The session is still open, so a style from the start is kept even if no shape uses it
        // now: a later revert needs it. RevertShapeReplacements ends the session and has no such
        // test.
        if (!ContainsId(lists.m_initialLineIds, edited))
            movie.RemoveLineStyleIfUnused(edited);
        changed = true;
    }
    if (shape.m_fillStyleId != fill->second) {
        const int32_t edited = shape.m_fillStyleId;
        shape.m_fillStyleId = fill->second;
        if (!ContainsId(lists.m_initialFillIds, edited))
            movie.RemoveFillStyleIfUnused(edited);
        changed = true;
    }
    // Here the geometry returns when either style changed, using the listed values and not the
    // initial ones.
    if (changed)
        if (auto g = lists.m_geometry.find(shape.m_id); g != lists.m_geometry.end())
            g->second.ApplyTo(shape);
    return changed;
}

// ---- Texts ----

void ApplyTextEdit(CTextElement& text, const EditTextResult& edit, KeptTexts& kept) {
    // Cloned before the first change only. A second edit of the same text finds the entry and
    // leaves it, so the clone always holds the wording from before the dialog.
    if (!kept.count(text.m_id))
        kept[text.m_id] = text.Clone();
    const int32_t width = text.m_right - text.m_left;
    int32_t height = text.m_bottom - text.m_top;
    // Only the text before the first carriage return is used: "ab\rcd" becomes "ab". Without one,
    // find gives npos and substr takes the whole string.
    const std::string wording = edit.text.substr(0, edit.text.find('\r'));
    text.SetPlainText(wording, edit.fontName, edit.size, 0, 0, width, height);
    if (!text.m_runs.empty()) {
        const CTextRun& last = *text.m_runs.back();
        // The box grows to hold the last run but never shrinks. With a height of 20 and a last run
        // at 18 that is 14 high, the bottom is 32 and the height becomes 32; a fraction is cut off
        // by the cast.
        const double bottom = last.m_y + last.m_lineHeight;
        if (bottom > height)
            height = static_cast<int32_t>(bottom);
        // Laid out again whether or not the height grew, always from the origin with the original
        // width.
        text.LayoutRuns(0, 0, width, height);
    }
    // A dynamic text carries colour, weight, italic and alignment itself, while other types carry
    // them on each run. This comes last so that it applies to the runs as they stand after the
    // layout.
    if (text.m_textType == TextType::Dynamic) {
        text.m_colour = edit.colour;
        text.m_fontWeight = edit.weight;
        text.m_italic = edit.italic ? 1 : 0;
        text.m_alignment = edit.alignment;
    } else {
        for (const auto& run : text.m_runs) {
            run->m_colour = edit.colour;
            run->m_fontWeight = edit.weight;
            run->m_italic = edit.italic ? 1 : 0;
            run->m_alignment = static_cast<uint8_t>(edit.alignment);
        }
    }
}

// Moves each clone into the list in place of the edited text, which is destroyed; pointers to the
// edited text must not be used afterwards.
void RevertTextReplacements(KeptTexts& kept) {
    CMovieModel* movie = GetCurrentMovie();
    std::vector<int32_t> ids;
    for (auto& [id, clone] : kept) {
        ids.push_back(id);
        if (id > 0 && clone && movie)
            ReplaceInList(movie->m_texts, std::move(clone));
    }
    // The list now holds different objects, so the indexes are dropped before
    // RefreshChangedCharacters works with the movie again.
    if (movie)
        movie->ForgetIndexes();
    kept.clear();
    RefreshChangedCharacters(ids);
}

// ---- Sounds ----

namespace {

// Takes the old element of the id out of the movie's list: kept when it is an initial sound not kept yet,
// else deleted.
void KeepOrDelete(const std::vector<int32_t>& initialIds, KeptSounds& kept, std::unique_ptr<CSoundElement> old,
                  size_t position) {
    // The id is read before old is moved away. Only the first removed element of an initial id is
    // kept; for later ones old is still owned here and is destroyed on return.
    const int32_t id = old->m_id;
    if (std::binary_search(initialIds.begin(), initialIds.end(), id) && !kept.count(id))
        kept[id] = {std::move(old), position};
}

} // namespace

// The new sound gets the old id, so frames that play it need no change. Null means the movie is as
// it was: no movie, an unknown id, an empty path or a failed import.
CSoundElement* ReplaceLibrarySound(const std::vector<int32_t>& initialIds, KeptSounds& kept, int32_t id,
                                   const std::string& path, const ProgressJobRunner& runDialog) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !movie->FindSound(id) || path.empty())
        return nullptr;
    // Loaded completely before the movie's list is touched, so a failed or cancelled import just
    // drops this object.
    auto sound = std::make_unique<CSoundElement>();
    sound->LoadFile(path);
    if (!ImportFileWithProgress(sound->GetSound(), sound->GetFormat(), path, runDialog))
        return nullptr;
    sound->m_id = id;
    // Taken before the unique_ptr is moved into the list. The movie owns the sound, so the pointer
    // holds only until that sound is replaced or removed.
    CSoundElement* raw = sound.get();
    // The new sound takes the old one's place in the list, so that a revert can put the old one back there.
    auto it = std::find_if(movie->m_sounds.begin(), movie->m_sounds.end(), [&](const auto& s) { return s->m_id == id; });
    // The search is sure to hit as long as FindSound, tested above, looks in the same list; there
    // is no further check before the iterator is used.
    const size_t position = size_t(it - movie->m_sounds.begin());
    std::unique_ptr<CSoundElement> old = std::move(*it);
    *it = std::move(sound);
    movie->ForgetIndexes();
    KeepOrDelete(initialIds, kept, std::move(old), position);
    return raw;
}

void ClearSoundUses(CTimeline* timeline, int32_t id, std::vector<ClearedFrameSound>* cleared) {
    std::set<const CTimeline*> visited;
    ClearUses(GetCurrentMovie(), timeline, id, cleared, visited);
}

// Silences the sound inside the selected symbol, then takes it out of the movie if no frame
// elsewhere plays it. True means the id was valid, not that the sound has left the movie.
bool RemoveSubjectSound(const std::vector<int32_t>& initialIds, KeptSounds& kept, int32_t id,
                        std::vector<ClearedFrameSound>& cleared) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || id <= 0 || !movie->FindSound(id))
        return false;
    const bool initial = std::binary_search(initialIds.begin(), initialIds.end(), id);
    // Uses of a sound added during the dialog are not recorded, because KeepOrDelete does not keep
    // such a sound and there would be nothing for the ids to refer to.
    ClearSoundUses(GetSelectedInstanceAndSymbol().symbol, id, initial ? &cleared : nullptr);
    if (!AnyFrameUsesSound(*movie, id)) {
        auto it = std::find_if(movie->m_sounds.begin(), movie->m_sounds.end(),
                               [&](const auto& s) { return s->m_id == id; });
        // The position has to be worked out before the erase, which invalidates the iterator.
        const size_t position = size_t(it - movie->m_sounds.begin());
        std::unique_ptr<CSoundElement> old = std::move(*it);
        movie->m_sounds.erase(it);
        movie->ForgetIndexes();
        KeepOrDelete(initialIds, kept, std::move(old), position);
    }
    return true;
}

void RevertSoundReplacements(KeptSounds& kept, const std::vector<ClearedFrameSound>& cleared) {
    CMovieModel* movie = GetCurrentMovie();
    // Back into their places, the earliest first, so that each position counts the ones before it.
    std::vector<KeptSound*> ordered;
    // The pointers lead into the map's entries, so kept must not change until the loop below has
    // moved the elements out.
    for (auto& entry : kept)
        if (entry.first > 0 && entry.second.m_element)
            ordered.push_back(&entry.second);
    std::sort(ordered.begin(), ordered.end(),
              [](const KeptSound* a, const KeptSound* b) { return a->m_position < b->m_position; });
    for (KeptSound* sound : ordered) {
        if (!movie)
            break;
        auto& list = movie->m_sounds;
        // A replaced sound has a successor with the same id, which is overwritten in place. A
        // removed one is inserted, with its position limited to the list's size: position 5 in a
        // list of 3 goes to the end.
        auto now = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s->m_id == sound->m_element->m_id; });
        if (now != list.end())
            *now = std::move(sound->m_element);
        else
            list.insert(list.begin() + std::ptrdiff_t(std::min(sound->m_position, list.size())),
                        std::move(sound->m_element));
    }
    if (movie)
        movie->ForgetIndexes();
    kept.clear();
    for (const ClearedFrameSound& entry : cleared)
        entry.m_frame->m_sound.m_soundId = entry.m_soundId;
}

// The order of these values must match the field list in RestoreInto, which copies them back by
// position.
MovieIdCounters MovieIdCounters::Capture(const CMovieModel& m) {
    return {{m.m_timelineIdCounter, m.m_sceneCounter, m.m_symbolCounter, m.m_shapeIdCounter, m.m_textIdCounter,
             m.m_imageIdCounter, m.m_soundIdCounter, m.m_folderIdCounter, m.m_reservedValue},
            m.m_objectIdCounter};
}

void MovieIdCounters::RestoreInto(CMovieModel& m) const {
    int32_t* fields[9] = {&m.m_timelineIdCounter, &m.m_sceneCounter,   &m.m_symbolCounter,
                          &m.m_shapeIdCounter,    &m.m_textIdCounter,  &m.m_imageIdCounter,
                          &m.m_soundIdCounter,    &m.m_folderIdCounter, &m.m_reservedValue};
    for (int k = 0; k < 9; ++k)
        *fields[k] = values[k];
    m.m_objectIdCounter = objects;
}

// ---- The session ----

ContentReplacementSession::ContentReplacementSession() {
    // Captured before anything can be imported, so that a revert can return to these numbers.
    // m_hadMovie records that the counters hold real values.
    if (CMovieModel* movie = GetCurrentMovie()) {
        m_counters = MovieIdCounters::Capture(*movie);
        m_hadMovie = true;
    }
    m_lists.CollectFromSubject();
}

// Does no commit or revert of its own: the owner has to call one of them first, or the live
// changes stay in the movie without an undo step.
ContentReplacementSession::~ContentReplacementSession() = default;

// newKind and newId are to be used only when the result is true. The lists are not updated here;
// the caller still has to pass the same ids to ApplyShapeReplaced.
bool ContentReplacementSession::ReplaceShape(int32_t oldId, const std::string& componentPath, int32_t& newKind,
                                             int32_t& newId) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !movie->ImportFile(componentPath, &newKind, &newId))
        return false;
    ReplaceInSelectedSymbol(oldId, newId, newKind);
    RedrawStage(true);
    return true;
}

void ContentReplacementSession::ReplaceInSelectedSymbol(int32_t oldId, int32_t newId, int32_t newKind) {
    CMovieModel* movie = GetCurrentMovie();
    const ContentSubject subject = GetSelectedInstanceAndSymbol();
    if (!movie || !subject.instance)
        return;
    subject.instance->InvalidateContours();
    ReplaceShapeUses(*movie, subject.symbol, oldId, newId, newKind, m_lists.IsInitialShape(oldId), m_replacements,
                     m_newElements);
}

// Fails for an unknown id and for a text without runs. It neither redraws nor invalidates
// contours, which is left to the caller.
bool ContentReplacementSession::EditText(int32_t id, const EditTextResult& edit) {
    CMovieModel* movie = GetCurrentMovie();
    CTextElement* text = movie ? movie->FindLibraryObject(id) : nullptr;
    if (!text || text->m_runs.empty())
        return false;
    ApplyTextEdit(*text, edit, m_keptTexts);
    return true;
}

// The id stays the same, so the list entry only takes over the new sound's name.
CSoundElement* ContentReplacementSession::ReplaceSound(int32_t id, const std::string& path,
                                                       const ProgressJobRunner& runDialog) {
    CSoundElement* sound = ReplaceLibrarySound(m_lists.m_initialSoundIds, m_keptSounds, id, path, runDialog);
    if (sound && !m_lists.UpdateSoundEntry(*sound))
        return nullptr;
    return sound;
}

// The result says whether the id was listed, not whether the sound left the movie: it may still be
// played outside the subject.
bool ContentReplacementSession::RemoveSound(int32_t id) {
    RemoveSubjectSound(m_lists.m_initialSoundIds, m_keptSounds, id, m_clearedFrames);
    return m_lists.RemoveSoundEntry(id);
}

// Once this has run, the clones and old sounds are gone and Revert can no longer restore them.
void ContentReplacementSession::Commit() {
    // The current styles of the listed shapes, as the Edit Shape dialog left them.
    if (CMovieModel* movie = GetCurrentMovie())
        for (auto& [id, fill] : m_lists.m_fillIds)
            if (const CShapeElement* shape = movie->FindShape(id)) {
                // fill refers to the map's value, so this updates the list itself. Without it the
                // comparison below would see the styles from the start as still in use by the
                // list, and a style replaced in Edit Shape would never be offered for removal.
                fill = shape->m_fillStyleId;
                m_lists.m_lineIds[id] = shape->m_lineStyleId;
            }
    CommitShapeReplacements(m_lists.m_initialFillIds, m_lists.m_initialLineIds, m_lists.m_fillIds,
                            m_lists.m_lineIds);
    m_keptTexts.clear();
    m_keptSounds.clear();
    // Comes after the clean-up, so the step is added when the movie is in its final state.
    AddUndoStep(ContentReplacementStrings::kCommitStep);
}

// Styles of the original shapes go back first, then brought-in elements are deleted and instances
// restored, then texts and sounds follow.
void ContentReplacementSession::Revert() {
    RevertShapeReplacements(m_lists.m_initialFillIds, m_lists.m_initialLineIds, m_lists.m_initialGeometry);
    RevertShapeReplacementList(m_newElements, m_replacements, m_lists.m_initialFillIds, m_lists.m_initialLineIds);
    RevertTextReplacements(m_keptTexts);
    RevertSoundReplacements(m_keptSounds, m_clearedFrames);
    // The counters go back last, after the imported elements are deleted. If the shape counter was
    // 40 and an import raised it to 43, it returns to 40; an element left behind with one of those
    // ids could clash with the next new one.
    if (CMovieModel* movie = GetCurrentMovie(); movie && m_hadMovie)
        m_counters.RestoreInto(*movie);
    RedrawStage(true);
}
