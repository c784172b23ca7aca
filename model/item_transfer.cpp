/*
 * Carries library items between movies, as a component file or through a bundle in memory.
 * CItemTransfer starts from one element, records the ids of what it uses, and then either writes
 * the recorded items or clones them into a CIdCollector. CPasteTransfer goes the other way: it
 * looks up each item of a bundle in the target movie, reuses an equal one or adds a copy, and
 * changes the references to the new ids. Collecting has to come before writing or handing over,
 * since these look only at recorded ids. While pasting, id maps remember the ids given, so that
 * repeated uses of a style, picture, sound, text or symbol meet the same target item.
 */
#include "model/item_transfer.h"

#include "model/model_strings.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Widened to 64 bits because the negated INT32_MIN does not fit in 32. INT32_MIN gives INT32_MAX,
// and -7 gives 7.
int32_t Magnitude(int32_t v) {
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{v}), INT32_MAX));
}

// Puts back the sign that Magnitude took off: a reference of -7 whose picture is now 12 becomes
// -12. An id of 0 stays 0.
int32_t WithSignOf(int32_t reference, int32_t id) {
    return reference < 0 ? -id : id;
}

// Returns the first match in list order, or null. The list keeps ownership, so the pointer lasts
// only as long as the item stays in it.
template <typename T, typename Match> const T* FindIn(const std::vector<std::unique_ptr<T>>& list, Match match) {
    for (const auto& item : list)
        if (match(*item))
            return item.get();
    return nullptr;
}

// New items go in front, so if an id was added twice, FindIn meets the later one first.
template <typename T> void PushHead(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
    list.insert(list.begin(), std::move(item));
}

// The timeline settings that decide whether two symbols may be one: kind, view-set byte, origin, scroll,
// zoom, registration x, timeline script and the number of layers. Doubles compare exactly.
bool SameTimelineSettings(const CTimeline& a, const CTimeline& b) {
    // The equal number of layers is more than a setting: SameTimeline relies on it to walk both
    // layer lists with one index.
    return a.m_kind == b.m_kind && a.m_viewSet == b.m_viewSet && a.m_originX == b.m_originX &&
           a.m_originY == b.m_originY && a.m_scrollX == b.m_scrollX && a.m_scrollY == b.m_scrollY &&
           a.m_zoom == b.m_zoom && a.m_registrationX == b.m_registrationX &&
           a.m_timelineScript == b.m_timelineScript && a.m_layers.size() == b.m_layers.size();
}

// Both missing, or both there and equal.
template <typename T, typename Equal> bool BothOrNeither(const T* a, const T* b, Equal equal) {
    // The comparison is called only with both sides present, which is why it can take references.
    if (!a || !b)
        return !a && !b;
    return equal(*a, *b);
}

// Whether the movie holds the item a component file would carry: a shape, picture, sound, text or symbol
// of that kind index and id.
bool HoldsItem(const CMovieModel& movie, int32_t kindIndex, int32_t id) {
    // Symbols are looked up by kind and id together, so an id that belongs to a symbol of another
    // kind does not count as held.
    switch (kindIndex) {
    case ElementKind::Shape:
        return movie.FindShape(id);
    case ElementKind::Image:
        return movie.FindImage(id);
    case ElementKind::Sound:
        return movie.FindSound(id);
    case ElementKind::Text:
        return movie.FindLibraryObject(id);
    case ElementKind::Group:
    case ElementKind::Button:
    case ElementKind::MovieClip:
    case ElementKind::Graphic:
        return movie.FindTimelineOfKind(IndexToTimelineKind(kindIndex), id);
    default:
        return false;
    }
}

} // namespace

// ---- The clipboard bundle ----

CIdCollector::~CIdCollector() = default;

void CIdCollector::AddLibraryEntry(const CInstance& entry) {
    // Like the other Add methods, stores a copy that the bundle owns, so that a paste does not
    // read from the source movie.
    PushHead(m_libraryEntries, entry.Clone());
}

void CIdCollector::AddText(const CTextElement& text) {
    PushHead(m_texts, text.Clone());
}

void CIdCollector::AddShape(const CShapeElement& shape) {
    PushHead(m_shapes, shape.Clone());
}

void CIdCollector::AddTimeline(const CTimeline& timeline) {
    PushHead(m_timelines, timeline.Clone());
}

void CIdCollector::AddImage(const CBitmapElement& image) {
    PushHead(m_images, CloneBitmapElement(image));
}

void CIdCollector::AddSound(const CSoundElement& sound) {
    PushHead(m_sounds, std::make_unique<CSoundElement>(sound));
}

void CIdCollector::AddFillStyle(const CFillStyle& style) {
    PushHead(m_fillStyles, style.Clone());
}

void CIdCollector::AddLineStyle(const CLineStyle& style) {
    PushHead(m_lineStyles, style.Clone());
}

const CInstance* CIdCollector::FindLibraryEntry(int32_t kindIndex, int32_t elementId) const {
    // An entry is found by the element it shows, not by its own instance id. Timelines, by
    // contrast, are looked up below by id alone, without their kind.
    return FindIn(m_libraryEntries, [&](const CInstance& e) { return e.ShowsElement(kindIndex, elementId); });
}

const CTextElement* CIdCollector::FindText(int32_t id) const {
    return FindIn(m_texts, [&](const CTextElement& t) { return t.m_id == id; });
}

const CShapeElement* CIdCollector::FindShape(int32_t id) const {
    return FindIn(m_shapes, [&](const CShapeElement& s) { return s.m_id == id; });
}

const CTimeline* CIdCollector::FindTimeline(int32_t id) const {
    return FindIn(m_timelines, [&](const CTimeline& t) { return t.m_id == id; });
}

const CBitmapElement* CIdCollector::FindImage(int32_t id) const {
    return FindIn(m_images, [&](const CBitmapElement& i) { return i.m_id == id; });
}

const CSoundElement* CIdCollector::FindSound(int32_t id) const {
    return FindIn(m_sounds, [&](const CSoundElement& s) { return s.m_id == id; });
}

const CFillStyle* CIdCollector::FindFillStyle(int32_t id) const {
    return FindIn(m_fillStyles, [&](const CFillStyle& s) { return s.m_id == id; });
}

const CLineStyle* CIdCollector::FindLineStyle(int32_t id) const {
    return FindIn(m_lineStyles, [&](const CLineStyle& s) { return s.m_id == id; });
}

CStageClipboard::~CStageClipboard() = default;

void CStageClipboard::Append(const CInstance& instance) {
    // Added at the end, unlike the lists of the bundle, so the instances keep the order in which
    // they came.
    m_instances.push_back(instance.Clone());
}

// ---- Collecting and writing ----

CItemTransfer::CItemTransfer(CMovieModel* source) : CTransferBase(source) {}

CItemTransfer::~CItemTransfer() = default;

void CItemTransfer::AddInstanceElement(const CInstance& instance) {
    // Without this test an instance with no references would pass on kind 0 and id 0, the values
    // that stand for a missing reference.
    if (!instance.m_refs.empty())
        AddElement(instance.FirstKind(), instance.FirstElementId());
}

// A work list rather than recursion, so that a long chain of nested symbols cannot exhaust the stack.
void CItemTransfer::AddElement(int32_t kindIndex, int32_t id) {
    if (!m_movie)
        return;
    const CMovieModel& movie = *m_movie;
    // Shapes and symbols are recorded before their contents are queued and dropped when met again,
    // so symbols that contain each other still let the list run empty. An id is recorded even when
    // the movie does not hold it; writing and handing over leave it out later.
    std::vector<std::pair<int32_t, int32_t>> pending{{kindIndex, id}};
    // Zero and negative values name no shared style and are passed over. A bitmap fill also queues
    // its picture, which would otherwise be missing beside the fill; its reference may be
    // negative, so the sign is taken off to get the id.
    auto addFill = [&](int32_t fillId) {
        if (fillId <= 0 || Has(m_fillStyles, fillId))
            return;
        Record(m_fillStyles, fillId);
        const CFillStyle* fill = movie.m_fillStyles.GetFillStyle(fillId);
        if (fill && fill->m_type == FillType::Bitmap)
            pending.emplace_back(ElementKind::Image, Magnitude(fill->m_bitmapRef));
    };
    auto addLine = [&](int32_t lineId) {
        if (lineId > 0)
            Record(m_lineStyles, lineId);
    };
    while (!pending.empty()) {
        // A copy, not a reference: pop_back and the later emplace_back calls would leave a
        // reference into the vector dangling.
        const auto [kind, itemId] = pending.back();
        pending.pop_back();
        switch (kind) {
        case ElementKind::Shape: {
            if (Has(m_shapes, itemId))
                break;
            Record(m_shapes, itemId);
            const CShapeElement* shape = movie.FindShape(itemId);
            if (!shape)
                break;
            addFill(shape->m_fillStyleId);
            addLine(shape->m_lineStyleId);
            for (const CFillRegion& region : shape->m_regions) {
                addFill(region.m_fillStyleRef);
                addLine(region.m_lineStyleRef);
                // A negative reference means that the region has a fill of its own. addFill has
                // passed over it, so its picture has to be queued here.
                if (region.m_fillStyleRef < 0 && region.m_ownFillStyle->m_type == FillType::Bitmap)
                    pending.emplace_back(ElementKind::Image, Magnitude(region.m_ownFillStyle->m_bitmapRef));
            }
            break;
        }
        case ElementKind::Group:
        case ElementKind::Button:
        case ElementKind::MovieClip:
        case ElementKind::Graphic: {
            IdMap& map = *MapOfKind(kind);
            if (Has(map, itemId))
                break;
            Record(map, itemId);
            const CTimeline* timeline = movie.FindTimelineOfKind(IndexToTimelineKind(kind), itemId);
            if (!timeline)
                break;
            // Goes through all frames of all layers, not just the first one. Of an instance only
            // the first reference is followed, as that is the one that names the element.
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames) {
                    if (frame->HasSound())
                        Record(m_sounds, frame->m_sound.m_soundId);
                    for (const auto& instance : frame->m_instances)
                        if (!instance->m_refs.empty())
                            pending.emplace_back(instance->FirstKind(), instance->FirstElementId());
                }
            break;
        }
        case ElementKind::Sound:
        case ElementKind::Image:
        case ElementKind::Text:
            Record(*MapOfKind(kind), itemId);
            break;
        default:
            break;
        }
    }
}

// Clones the recorded items into the bundle and passes over ids the movie no longer finds. Library
// entries go along for texts and symbols, because MapText and MapTimeline need the entry as well
// as the content.
void CItemTransfer::HandOver(CIdCollector& bundle) const {
    if (!m_movie)
        return;
    const CMovieModel& movie = *m_movie;
    for (const auto& [id, same] : m_lineStyles)
        if (const CLineStyle* style = movie.m_lineStyles.GetLineStyle(id))
            bundle.AddLineStyle(*style);
    for (const auto& [id, same] : m_fillStyles)
        if (const CFillStyle* style = movie.m_fillStyles.GetFillStyle(id))
            bundle.AddFillStyle(*style);
    for (const auto& [id, same] : m_shapes)
        if (const CShapeElement* shape = movie.FindShape(id))
            bundle.AddShape(*shape);
    for (const auto& [id, same] : m_images)
        if (const CBitmapElement* image = movie.FindImage(id))
            bundle.AddImage(*image);
    for (const auto& [id, same] : m_sounds)
        if (const CSoundElement* sound = movie.FindSound(id))
            bundle.AddSound(*sound);
    for (const auto& [id, same] : m_texts)
        if (const CTextElement* text = movie.FindLibraryObject(id)) {
            bundle.AddText(*text);
            if (const CInstance* entry = movie.FindLibraryItemOf(ElementKind::Text, id))
                bundle.AddLibraryEntry(*entry);
        }
    for (int32_t kindIndex : {ElementKind::Graphic, ElementKind::Group, ElementKind::Button, ElementKind::MovieClip})
        for (const auto& [id, same] : *MapOfKind(kindIndex))
            if (const CTimeline* timeline = movie.FindTimelineOfKind(IndexToTimelineKind(kindIndex), id)) {
                bundle.AddTimeline(*timeline);
                // A symbol without a library entry is still handed over, but MapTimeline then
                // finds no entry for it and answers 0.
                if (const CInstance* entry = movie.FindLibraryItemOf(kindIndex, id))
                    bundle.AddLibraryEntry(*entry);
            }
}

void CItemTransfer::TakeInstanceSettings(const CInstance& instance, uint8_t flag) {
    // With flag 0 the settings are left as they were; Serialize then writes just the flag and does
    // not look at them.
    m_settingsPresent = flag;
    if (flag)
        m_settings.CopyPlacementFrom(instance);
}

// Collects, then writes everything to memory. The id maps are not cleared first, so a second call
// on the same transfer would also write what the first one collected; use a new transfer for each
// component.
std::vector<uint8_t> CItemTransfer::StoreComponent(int32_t kindIndex, int32_t id) {
    m_itemKind = kindIndex;
    m_itemId = id;
    // A shape is stored with an empty name, and so is any item when there is no movie to ask.
    m_itemName = kindIndex == ElementKind::Shape || !m_movie ? std::string() : m_movie->GetItemName(kindIndex, id);
    AddElement(kindIndex, id);
    std::vector<uint8_t> bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    Serialize(ar);
    ar.Close();
    return bytes;
}

int CItemTransfer::SaveComponent(const std::string& path, int32_t kindIndex, int32_t id) {
    if (!m_movie)
        return 0;
    // A file of an item the movie does not hold would be empty, and read back as no item at all.
    if (!HoldsItem(*m_movie, kindIndex, id)) {
        quarnel::ShowMessage(ModelStrings::FormatPattern(ModelStrings::kNoItemToExport, kindIndex, id),
                             quarnel::MessageKind::Error);
        return 0;
    }
    try {
        // The bytes are complete before the file is touched, so an error while storing leaves
        // whatever was at the path as it was.
        const std::vector<uint8_t> bytes = StoreComponent(kindIndex, id);
        quarnel::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const quarnel::FileError& error) {
        quarnel::ShowMessage(error.what(), quarnel::MessageKind::Error);
        return 0;
    } catch (const quarnel::ArchiveError& error) {
        quarnel::ShowMessage(error.what(), quarnel::MessageKind::Error);
        return 0;
    }
    return 1;
}

// A transfer does not read: this reports 0 and leaves both results untouched.
int CItemTransfer::Load(const std::string&, int32_t*, int32_t*) {
    return 0;
}

// The component file; the reader (CModelFile) visits the same fields in the same order:
//   the 16-byte header; int32 item kind; int32 item id; string item name;
//   bool8 settings present, and when present: string instance script; string instance name; byte transform
//     kind; float64 scale x, scale y, a, b, c, d, pivot x, pivot y; bool8 colour transform on; int32 multiply
//     r, g, b, a, add r, g, b, a, tint; int32 effect count, the effects;
//   ten groups, each an int32 count and the records of the collected items in ascending id order: line
//   styles, fill styles, shapes, images, sounds, texts, graphics, groups, buttons, movie clips. An id the
//   source movie no longer holds is left out.
void CItemTransfer::Serialize(CArchive& ar) {
    // Refused before the first byte is written. StoreComponent lets the exception through to its
    // caller, while SaveComponent turns it into a message and returns 0.
    if (ar.IsLoading() || !m_movie)
        throw quarnel::ArchiveError(quarnel::ArchiveError::ReadOnly, "a transfer only writes component files");
    WriteModelFileHeader(ar);
    ar.WriteInt32(m_itemKind);
    ar.WriteInt32(m_itemId);
    ar.WriteString(m_itemName);
    ar.WriteBool(m_settingsPresent != 0);
    if (m_settingsPresent) {
        CInstance& s = m_settings;
        ar.WriteString(*s.m_instanceScript);
        ar.WriteString(s.InstanceName());
        ar.WriteByte(s.m_transformKind);
        // The file holds no names for these values, so their order here is the format and must not
        // change by itself.
        for (double v : {s.m_scaleX, s.m_scaleY, s.m_a, s.m_b, s.m_c, s.m_d, s.m_pivotX, s.m_pivotY})
            ar.WriteDouble(v);
        ar.WriteBool(s.m_colourOn != 0);
        // Written even when the colour transform is off, which keeps the layout the same either
        // way; an instance without a colour record gives the neutral terms.
        for (int32_t v : {s.m_colour->m_redMultiply, s.m_colour->m_greenMultiply, s.m_colour->m_blueMultiply,
                          s.m_colour->m_alphaMultiply, s.m_colour->m_redAdd, s.m_colour->m_greenAdd,
                          s.m_colour->m_blueAdd, s.m_colour->m_alphaAdd, s.m_colour->m_tintAmount})
            ar.WriteInt32(v);
        ar.WriteInt32(static_cast<int32_t>(s.m_effects.size()));
        for (EffectEntry& effect : s.m_effects)
            effect.Serialize(ar, m_schema);
    }

    const CMovieModel& movie = *m_movie;
    // The items are looked up before anything is written, because the count comes first and must
    // leave out missing ids. With ids 3, 5 and 9 recorded and 5 gone, it writes 2 and then items 3
    // and 9. An empty group still writes its 0.
    auto group = [&](const IdMap& map, auto find) {
        std::vector<CModelObject*> items;
        for (const auto& [id, same] : map)
            if (auto* item = find(id))
                items.push_back(item);
        ar.WriteInt32(static_cast<int32_t>(items.size()));
        for (CModelObject* item : items)
            item->Serialize(ar, m_schema);
    };
    // The groups carry no mark of their own and are told apart by position, so neither their order
    // nor their number may change here alone.
    group(m_lineStyles, [&](int32_t id) { return movie.m_lineStyles.GetLineStyle(id); });
    group(m_fillStyles, [&](int32_t id) { return movie.m_fillStyles.GetFillStyle(id); });
    group(m_shapes, [&](int32_t id) { return movie.FindShape(id); });
    group(m_images, [&](int32_t id) { return movie.FindImage(id); });
    group(m_sounds, [&](int32_t id) { return movie.FindSound(id); });
    group(m_texts, [&](int32_t id) { return movie.FindLibraryObject(id); });
    group(m_graphics, [&](int32_t id) { return movie.FindTimelineOfKind(TimelineKind::Graphic, id); });
    group(m_groups, [&](int32_t id) { return movie.FindTimelineOfKind(TimelineKind::Group, id); });
    group(m_buttons, [&](int32_t id) { return movie.FindTimelineOfKind(TimelineKind::Button, id); });
    group(m_movieClips, [&](int32_t id) { return movie.FindTimelineOfKind(TimelineKind::MovieClip, id); });

    // The linkages form an optional block at the end, each under the kind and id of its item. They
    // are copied because Serialize is called on them, while the movie is const here.
    std::vector<std::pair<std::pair<int32_t, int32_t>, CLinkage>> linkages;
    const auto keep = [&](int32_t kindIndex, int32_t id, const CLinkage& linkage) {
        // Default linkages are left out, so an item without an entry in this block is one with
        // default linkage.
        if (!linkage.StoresDefaults())
            linkages.push_back({{kindIndex, id}, linkage});
    };
    for (const auto& [kindIndex, map] : {std::pair{ElementKind::Text, &m_texts},
                                         {ElementKind::Graphic, &m_graphics},
                                         {ElementKind::Group, &m_groups},
                                         {ElementKind::Button, &m_buttons},
                                         {ElementKind::MovieClip, &m_movieClips}})
        for (const auto& [id, same] : *map)
            if (const CInstance* item = movie.FindLibraryItemOf(kindIndex, id))
                keep(kindIndex, id, *item->m_linkage);
    // A sound holds its linkage itself; for texts and symbols it sits in the library entry.
    for (const auto& [id, same] : m_sounds)
        if (const CSoundElement* sound = movie.FindSound(id))
            keep(ElementKind::Sound, id, sound->m_linkage);
    // Without linkages the data ends right after the tenth group, with no tag and no count, so a
    // reader has to accept the end at this point.
    if (linkages.empty())
        return;
    ar.WriteBytes(kLinkageTag, sizeof kLinkageTag);
    ar.WriteInt32(static_cast<int32_t>(linkages.size()));
    for (auto& [key, linkage] : linkages) {
        ar.WriteInt32(key.first);
        ar.WriteInt32(key.second);
        linkage.Serialize(ar, m_schema);
    }
}

// ---- Pasting ----

CPasteTransfer::CPasteTransfer(CMovieModel* target, const CIdCollector* bundle)
    : CTransferBase(target), m_bundle(bundle) {}

CPasteTransfer::~CPasteTransfer() = default;

// Tries three things in turn: the id already given, an equal picture in the target, and a new
// copy. 0 serves as "none found yet", so the target's pictures must not use it as an id.
int32_t CPasteTransfer::MapImage(const CBitmapElement& image) {
    if (auto it = m_images.find(image.m_id); it != m_images.end())
        return it->second;
    int32_t id = 0;
    for (const auto& own : m_movie->m_images)
        if (own->IsSameImage(image)) {
            id = own->m_id;
            break;
        }
    if (id == 0) {
        auto copy = CloneBitmapElement(image);
        copy->m_folderId = TargetFolder(image.m_folderId);
        id = m_movie->AddImage(std::move(copy));
    }
    // Stored under the bundle's id, so the next use of this picture skips the comparison with the
    // target's pictures.
    m_images[image.m_id] = id;
    return id;
}

int32_t CPasteTransfer::MapSound(const CSoundElement& sound) {
    if (auto it = m_sounds.find(sound.m_id); it != m_sounds.end())
        return it->second;
    int32_t id = 0;
    // An equal sound is used as it is and stays in its folder; only a new copy below gets a folder
    // through TargetFolder.
    for (const auto& own : m_movie->m_sounds)
        if (own->IsSameSound(sound)) {
            id = own->m_id;
            break;
        }
    if (id == 0) {
        auto copy = std::make_unique<CSoundElement>(sound);
        copy->m_folderId = TargetFolder(sound.m_folderId);
        id = m_movie->AddSound(std::move(copy));
    }
    m_sounds[sound.m_id] = id;
    return id;
}

int32_t CPasteTransfer::MapImageId(int32_t id) {
    // A picture that the bundle lacks gives 0, and that answer is not remembered in the map.
    const CBitmapElement* image = m_bundle ? m_bundle->FindImage(id) : nullptr;
    return image ? MapImage(*image) : 0;
}

int32_t CPasteTransfer::MapSoundId(int32_t id) {
    const CSoundElement* sound = m_bundle ? m_bundle->FindSound(id) : nullptr;
    return sound ? MapSound(*sound) : 0;
}

int32_t CPasteTransfer::MapLineStyle(int32_t id) {
    if (auto it = m_lineStyles.find(id); it != m_lineStyles.end())
        return it->second;
    // The map is asked first, and only then the bundle. A style missing from the bundle gives 0,
    // which the shape then carries as its reference.
    const CLineStyle* style = m_bundle ? m_bundle->FindLineStyle(id) : nullptr;
    if (!style)
        return 0;
    return m_lineStyles[id] = m_movie->m_lineStyles.FindLineStyleLike(style);
}

int32_t CPasteTransfer::MapFillStyle(int32_t id) {
    if (auto it = m_fillStyles.find(id); it != m_fillStyles.end())
        return it->second;
    const CFillStyle* style = m_bundle ? m_bundle->FindFillStyle(id) : nullptr;
    if (!style)
        return 0;
    int32_t mapped;
    if (style->m_type == FillType::Bitmap) {
        // A bitmap fill is always a new style of its own, on the picture as the target knows it.
        auto copy = style->Clone();
        // The sign is kept and only the id is replaced: -4 becomes -9 when picture 4 is 9 in the
        // target. If the bundle lacks the picture, the reference becomes 0.
        copy->m_bitmapRef = WithSignOf(style->m_bitmapRef, MapImageId(Magnitude(style->m_bitmapRef)));
        mapped = m_movie->m_fillStyles.AddFillStyle(std::move(copy));
    } else {
        mapped = m_movie->m_fillStyles.FindFillStyleLike(style, nullptr, m_movie);
    }
    return m_fillStyles[id] = mapped;
}

int32_t CPasteTransfer::MapText(int32_t id) {
    if (auto it = m_texts.find(id); it != m_texts.end())
        return it->second;
    const CInstance* entry = m_bundle ? m_bundle->FindLibraryEntry(ElementKind::Text, id) : nullptr;
    const CTextElement* text = m_bundle ? m_bundle->FindText(id) : nullptr;
    // Both halves are needed: the entry becomes the new library item and the text its content. If
    // either is missing, the text maps to 0.
    if (!entry || !text)
        return 0;
    for (const auto& own : m_movie->m_libraryItems) {
        // CompareTo leaves names out, so a text with equal settings and content is reused even
        // when the target has it under another name.
        if (own->FirstKind() != ElementKind::Text || !own->CompareTo(*entry))
            continue;
        const CTextElement* ownText = m_movie->FindLibraryObject(own->FirstElementId());
        if (ownText && ownText->IsEqual(*text))
            return m_texts[id] = ownText->m_id;
    }
    const int32_t newId = m_movie->AddLibraryObject(text->Clone());
    m_texts[id] = newId;
    auto item = entry->Clone();
    // The cloned entry still names the bundle's text and must be turned to the new one before it
    // joins the library.
    item->m_refs.front().m_elementId = newId;
    item->m_optionWord = TargetFolder(item->m_optionWord);
    m_movie->AssignSymbolName(std::move(item));
    return newId;
}

int32_t CPasteTransfer::MapTimeline(int32_t kindIndex, TimelineKind kind, int32_t id) {
    IdMap* map = MapOfKind(kindIndex);
    if (!map)
        return 0;
    // The map comes first, so a symbol that is already copied is answered here, even while other
    // symbols are still being copied.
    if (auto it = map->find(id); it != map->end())
        return it->second;
    const CInstance* entry = m_bundle ? m_bundle->FindLibraryEntry(kindIndex, id) : nullptr;
    const CTimeline* timeline = m_bundle ? m_bundle->FindTimeline(id) : nullptr;
    // A symbol that shows itself, directly or through others (only a damaged file makes one), is cut there;
    // so is a chain deeper than any movie may hold, which would otherwise exhaust the stack.
    if (!entry || !timeline || m_copying.count(id) || m_copying.size() >= kMaxSymbolNesting)
        return 0;
    // The kind and the entry's settings are compared first, since SameTimeline may have to walk
    // through all the symbols nested inside.
    for (const auto& own : m_movie->m_libraryItems) {
        if (own->FirstKind() != kindIndex || !own->CompareTo(*entry))
            continue;
        const CTimeline* ownTimeline = m_movie->FindTimelineOfKind(kind, own->FirstElementId());
        if (ownTimeline && SameTimeline(*ownTimeline, *timeline))
            return (*map)[id] = ownTimeline->m_id;
    }
    // CopyTimeline comes back to this method for nested symbols, through CopyItem. The id map
    // cannot stop a cycle here, because the new id exists only after AttachTimeline; m_copying
    // marks the symbol during that time. If A contains B and B contains A, the inner A gets 0.
    m_copying.insert(id);
    auto copy = CopyTimeline(*timeline);
    m_copying.erase(id);
    // The bundle was searched by id alone, so the kind that was asked for is set here, before the
    // timeline joins the movie and is looked up by kind.
    copy->m_kind = kind;
    const int32_t newId = m_movie->AttachTimeline(copy)->m_id;
    (*map)[id] = newId;
    auto item = entry->Clone();
    item->m_refs.front().m_elementId = newId;
    item->m_optionWord = TargetFolder(item->m_optionWord);
    m_movie->AssignSymbolName(std::move(item));
    return newId;
}

std::unique_ptr<CTimeline> CPasteTransfer::CopyTimeline(const CTimeline& timeline) {
    auto copy = timeline.Clone();
    // Each timeline being copied has its own shape map on this stack: instances in it that show
    // the same shape share one copy, while another timeline gets its own. A nested symbol pushes
    // and pops its map within CopyItem, so the last map is this timeline's again afterwards.
    m_timelineShapes.emplace_back();
    for (auto& layer : copy->m_layers)
        for (auto& frame : layer->m_frames) {
            // 0 means no sound. A sound that the bundle lacks also becomes 0, so the copy does not
            // point at an unrelated sound of the target.
            if (frame->m_sound.m_soundId != 0)
                frame->m_sound.m_soundId = MapSoundId(frame->m_sound.m_soundId);
            for (auto& instance : frame->m_instances)
                if (!instance->m_refs.empty())
                    instance->m_refs.front().m_elementId = CopyItem(*instance);
        }
    m_timelineShapes.pop_back();
    return copy;
}

// Gives the id, in the target movie, of what the object shows, adding the item there if need be.
// The object itself is not changed; the caller writes the id into its reference.
int32_t CPasteTransfer::CopyItem(const CInstance& object) {
    if (object.m_refs.empty() || !m_movie)
        return 0;
    const int32_t id = object.FirstElementId();
    switch (object.FirstKind()) {
    case ElementKind::Shape: {
        // Outside a timeline there is no map, so two calls for the same shape add two shapes.
        IdMap* shared = m_timelineShapes.empty() ? nullptr : &m_timelineShapes.back();
        if (shared)
            if (auto it = shared->find(id); it != shared->end())
                return it->second;
        const CShapeElement* shape = m_bundle ? m_bundle->FindShape(id) : nullptr;
        if (!shape)
            return 0;
        auto copy = shape->Clone();
        copy->m_lineStyleId = MapLineStyle(shape->m_lineStyleId);
        copy->m_fillStyleId = MapFillStyle(shape->m_fillStyleId);
        for (CFillRegion& region : copy->m_regions) {
            // A positive reference names a shared style and is mapped. A negative one stays, as it
            // says that the region has its own fill, where only the picture of a bitmap fill needs
            // a new id.
            if (region.m_fillStyleRef > 0)
                region.m_fillStyleRef = MapFillStyle(region.m_fillStyleRef);
            if (region.m_lineStyleRef > 0)
                region.m_lineStyleRef = MapLineStyle(region.m_lineStyleRef);
            if (region.m_fillStyleRef < 0 && region.m_ownFillStyle->m_type == FillType::Bitmap) {
                CFillStyle& own = region.m_ownFillStyle.Edit();
                own.m_bitmapRef = WithSignOf(own.m_bitmapRef, MapImageId(Magnitude(own.m_bitmapRef)));
            }
        }
        const int32_t newId = m_movie->AddShape(std::move(copy));
        // Remembered for this timeline only; the map goes away when CopyTimeline is done.
        if (shared)
            (*shared)[id] = newId;
        return newId;
    }
    case ElementKind::Group:
        return MapTimeline(ElementKind::Group, TimelineKind::Group, id);
    case ElementKind::Button:
        return MapTimeline(ElementKind::Button, TimelineKind::Button, id);
    case ElementKind::MovieClip:
        return MapTimeline(ElementKind::MovieClip, TimelineKind::MovieClip, id);
    case ElementKind::Graphic:
        return MapTimeline(ElementKind::Graphic, TimelineKind::Graphic, id);
    case ElementKind::Text:
        return MapText(id);
    // A picture or a sound shown directly takes its target id when the bundle holds it.
    case ElementKind::Image:
        // The test matters because MapImageId answers 0 for a picture the bundle lacks, whereas
        // here the id is to stay as it is.
        return m_bundle && m_bundle->FindImage(id) ? MapImageId(id) : id;
    case ElementKind::Sound:
        return m_bundle && m_bundle->FindSound(id) ? MapSoundId(id) : id;
    default:
        return id;
    }
}

// Goes from cheap to costly: the timeline's settings, then layers, frames and their sounds, and
// last the instances, which may lead back here for nested symbols. The first difference ends it.
bool CPasteTransfer::SameTimeline(const CTimeline& target, const CTimeline& bundle) {
    if (!SameTimelineSettings(target, bundle))
        return false;
    // Symbols that contain each other (a damaged file), or nest deeper than any movie may hold, never compare
    // as the same: they are copied instead.
    const std::pair<const void*, const void*> pair{&target, &bundle};
    // The insert fails when this very pair is already being compared further up, which means a
    // cycle. The limit is tested before the insert, so a refusal leaves nothing behind in the set.
    if (m_comparing.size() >= kMaxSymbolNesting || !m_comparing.insert(pair).second)
        return false;
    // Takes the pair out again on every return below. It is made only after the insert has
    // succeeded, so a refused call does not remove the pair of the outer call that owns it.
    struct Done {
        std::set<std::pair<const void*, const void*>>& set;
        std::pair<const void*, const void*> pair;
        ~Done() { set.erase(pair); }
    } done{m_comparing, pair};

    // The two sides number their sounds separately, so the sounds themselves are compared, not
    // their ids. An empty sound matches only an empty one, and a sound that neither side can find
    // counts as the same.
    auto sameSound = [&](const CFrameSound& a, const CFrameSound& b) {
        if (a.IsEmpty() || b.IsEmpty())
            return a.IsEmpty() && b.IsEmpty();
        return a.SameOptions(b) && BothOrNeither(m_movie->FindSound(a.m_soundId), m_bundle->FindSound(b.m_soundId),
                                                 [](const auto& x, const auto& y) { return x.IsSameSound(y); });
    };
    for (size_t l = 0; l < target.m_layers.size(); ++l) {
        const CLayer& a = *target.m_layers[l];
        const CLayer& b = *bundle.m_layers[l];
        // The equal number of frames is what lets one index serve both sides, here and in the
        // second pass.
        if (!a.SameSettings(b) || a.m_frames.size() != b.m_frames.size())
            return false;
        for (size_t f = 0; f < a.m_frames.size(); ++f) {
            const CFrame& fa = *a.m_frames[f];
            const CFrame& fb = *b.m_frames[f];
            if (!sameSound(fa.m_sound, fb.m_sound) || !fa.SameContents(fb))
                return false;
        }
    }
    // A second pass, so that a difference in the settings or frames of a later layer is found
    // before any nested symbol is compared.
    for (size_t l = 0; l < target.m_layers.size(); ++l)
        for (size_t f = 0; f < target.m_layers[l]->m_frames.size(); ++f) {
            const auto& ia = target.m_layers[l]->m_frames[f]->m_instances;
            const auto& ib = bundle.m_layers[l]->m_frames[f]->m_instances;
            for (size_t k = 0; k < ia.size() && k < ib.size(); ++k)
                if (!SameInstances(*ia[k], *ib[k]))
                    return false;
        }
    return true;
}

// CompareTo, the place and the names (which CompareTo leaves to the caller), then the element each shows.
bool CPasteTransfer::SameInstances(const CInstance& a, const CInstance& b) {
    // Positions and origins must be exactly equal, while CompareTo allows 0.00001 in the
    // transform.
    if (!a.CompareTo(b) || a.m_positionX != b.m_positionX || a.m_positionY != b.m_positionY ||
        a.m_originX != b.m_originX || a.m_originY != b.m_originY || a.InstanceName() != b.InstanceName() ||
        a.m_instanceScript != b.m_instanceScript)
        return false;
    const int32_t ida = a.FirstElementId(), idb = b.FirstElementId();
    const CMovieModel& movie = *m_movie;
    // One side's kind is enough for the switch, because CompareTo has already required the first
    // kinds to be equal.
    switch (b.FirstKind()) {
    case ElementKind::Shape: {
        const CShapeElement* sa = movie.FindShape(ida);
        const CShapeElement* sb = m_bundle->FindShape(idb);
        if (!sa || !sb || !sa->IsSameShape(*sb))
            return false;
        // Style ids mean nothing across the two sides, so the styles are fetched and compared. A
        // style missing on both sides passes; one missing on a single side does not.
        const CLineStyle* la = movie.m_lineStyles.GetLineStyle(sa->m_lineStyleId);
        const CLineStyle* lb = m_bundle->FindLineStyle(sb->m_lineStyleId);
        if (!BothOrNeither(la, lb, [](const auto& x, const auto& y) { return x.IsEqual(y); }))
            return false;
        const CFillStyle* fa = movie.m_fillStyles.GetFillStyle(sa->m_fillStyleId);
        const CFillStyle* fb = m_bundle->FindFillStyle(sb->m_fillStyleId);
        if (!BothOrNeither(fa, fb, [](const auto& x, const auto& y) { return x.IsEqual(y); }))
            return false;
        // A bitmap fill names its picture by id, so the pictures are compared as well, with the
        // sign of the references taken off.
        if (fa && fb && fb->m_type == FillType::Bitmap)
            return BothOrNeither(movie.FindImage(Magnitude(fa->m_bitmapRef)),
                                 m_bundle->FindImage(Magnitude(fb->m_bitmapRef)),
                                 [](const auto& x, const auto& y) { return x.IsSameImage(y); });
        return true;
    }
    case ElementKind::Image: {
        const CBitmapElement* xa = movie.FindImage(ida);
        const CBitmapElement* xb = m_bundle->FindImage(idb);
        // Stricter than with styles: a picture missing on both sides does not count as the same.
        // Texts and symbols below follow the same rule.
        return xa && xb && xa->IsSameImage(*xb);
    }
    case ElementKind::Text: {
        const CTextElement* ta = movie.FindLibraryObject(ida);
        const CTextElement* tb = m_bundle->FindText(idb);
        return ta && tb && ta->IsEqual(*tb);
    }
    case ElementKind::Group:
    case ElementKind::Button:
    case ElementKind::MovieClip:
    case ElementKind::Graphic: {
        const CTimeline* ta = movie.FindTimelineOfKind(IndexToTimelineKind(b.FirstKind()), ida);
        const CTimeline* tb = m_bundle->FindTimeline(idb);
        // Goes down into the nested symbols; m_comparing in SameTimeline limits the depth and ends
        // cycles.
        return ta && tb && SameTimeline(*ta, *tb);
    }
    default:
        return true;
    }
}

int32_t CPasteTransfer::TargetFolder(int32_t folderId) const {
    // 0 means no folder. Any other id is kept only if the target has a folder with that id: an
    // item from folder 7 stays in 7 or goes to 0. No folder is created.
    if (folderId == 0)
        return 0;
    for (const CLibraryFolder* f = m_movie->NextFolderNode(nullptr); f; f = m_movie->NextFolderNode(f))
        if (f->m_id == folderId)
            return folderId;
    return 0;
}

int CMovieModel::ExportItemToFile(const std::string& path, int32_t kindIndex, int32_t elementId) {
    // A new transfer starts with empty maps and no settings, so the file holds this item and what
    // it uses, and the settings flag is written as false.
    CItemTransfer transfer(this);
    return transfer.SaveComponent(path, kindIndex, elementId);
}

int CMovieModel::SaveInstanceAsComponent(const std::string& path, const CInstance* instance, uint8_t flag) {
    if (!instance || instance->m_refs.empty())
        return 0;
    CItemTransfer transfer(this);
    // Has to come before SaveComponent, which writes the settings together with the item.
    transfer.TakeInstanceSettings(*instance, flag);
    return transfer.SaveComponent(path, instance->FirstKind(), instance->FirstElementId());
}
