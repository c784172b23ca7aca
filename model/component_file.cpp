#include "model/component_file.h"

#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/symbol_nesting.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// Sets the old-format flag back to clear when a read ends, whether it succeeded or not.
struct OldFormatReset {
    ~OldFormatReset() { SetOldFormatFlag(false); }
};

bool SameMagic(const char magic[3], const char* expected) {
    for (int k = 0; k < 3; ++k) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(magic[k]) != lower(expected[k]))
            return false;
    }
    return true;
}

// A count read from the file. Every item takes at least one byte, so a count beyond the bytes left can only
// fail; failing at once spares making that many empty items first.
int32_t ReadCount(CArchive& ar) {
    const int32_t n = ar.ReadInt32();
    if (n > 0 && static_cast<uint64_t>(n) > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "a list longer than the rest of the file");
    return n < 0 ? 0 : n;
}

template <typename T> void ReadItems(CArchive& ar, int schema, std::vector<std::unique_ptr<T>>& items) {
    for (int32_t k = 0, n = ReadCount(ar); k < n; ++k) {
        auto item = std::make_unique<T>();
        item->Serialize(ar, schema);
        items.push_back(std::move(item));
    }
}

int32_t Magnitude(int32_t v) {
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{v}), INT32_MAX));
}

void ShowError(const std::exception& error) {
    quarnel::ShowMessage(error.what(), quarnel::MessageKind::Error);
}

} // namespace

// ---- The base ----

CTransferBase::~CTransferBase() = default;

int CTransferBase::SaveComponent(const std::string&, int32_t, int32_t) {
    return 0;
}

int CTransferBase::Load(const std::string&, int32_t*, int32_t*) {
    return 0;
}

void CTransferBase::Serialize(CArchive& ar) {
    WriteModelFileHeader(ar);
}

// offset 0, 3 bytes: magic "QNC" (no terminator); 3: byte major 1; 4: byte minor 0; 5: byte build 8;
// 6: uint16 schema kModelSchema, with which the body is then written; 8: uint64 reserved 0.
void CTransferBase::WriteModelFileHeader(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteBytes(kMagic, 3);
        ar.WriteByte(kMajor);
        ar.WriteByte(kMinor);
        ar.WriteByte(kBuild);
        ar.WriteUInt16(kModelSchema);
        ar.WriteUInt64(0);
        m_schema = kModelSchema;
        return;
    }
    SetOldFormatFlag(false);
    char magic[3];
    ar.ReadBytes(magic, 3);
    const uint8_t major = ar.ReadByte(), minor = ar.ReadByte(), build = ar.ReadByte();
    m_schema = ar.ReadUInt16();
    ar.ReadUInt64();
    if (!CheckModelFileHeader(magic, major, minor, build))
        throw quarnel::ArchiveError(quarnel::ArchiveError::BadIndex);
}

bool CTransferBase::CheckModelFileHeader(const char magic[3], uint8_t major, uint8_t minor, uint8_t build) {
    if (SameMagic(magic, "JWC")) {
        SetOldFormatFlag(true);
        return major == 3 || (major == 4 && minor == 0) || (major == 4 && minor == 1 && build <= 33);
    }
    if (SameMagic(magic, "lkc")) {
        SetOldFormatFlag(true);
        return major == 0 || (major == 1 && minor == 0) || (major == 1 && minor == 1 && build <= 33);
    }
    if (SameMagic(magic, kMagic))
        return major == 0 || (major == 1 && minor == 0 && build <= kBuild);
    return false;
}

CTransferBase::IdMap* CTransferBase::MapOfKind(int32_t kindIndex) {
    return const_cast<IdMap*>(std::as_const(*this).MapOfKind(kindIndex));
}

const CTransferBase::IdMap* CTransferBase::MapOfKind(int32_t kindIndex) const {
    switch (kindIndex) {
    case ElementKind::Shape:
        return &m_shapes;
    case ElementKind::Group:
        return &m_groups;
    case ElementKind::Button:
        return &m_buttons;
    case ElementKind::MovieClip:
        return &m_movieClips;
    case ElementKind::Sound:
        return &m_sounds;
    case ElementKind::Image:
        return &m_images;
    case ElementKind::Text:
        return &m_texts;
    case ElementKind::Graphic:
        return &m_graphics;
    default:
        return nullptr;
    }
}

int32_t CTransferBase::Lookup(const IdMap& map, int32_t key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

int32_t CTransferBase::LookupKind(int32_t kindIndex, int32_t key) {
    const IdMap* map = MapOfKind(kindIndex);
    return map ? Lookup(*map, key) : 0;
}

// ---- Reading component files ----

// What a component file's body holds, read whole before any of it joins the movie.
struct CModelFile::Body {
    bool pendingRead = false; // the block exists in this format
    std::unique_ptr<CInstance> pending;
    std::vector<std::unique_ptr<CLineStyle>> lineStyles;
    std::vector<std::unique_ptr<CFillStyle>> fillStyles;
    std::vector<std::unique_ptr<CShapeElement>> shapes;
    std::vector<std::unique_ptr<CBitmapElement>> images;
    std::vector<std::unique_ptr<CSoundElement>> sounds;
    std::vector<std::unique_ptr<CTextElement>> texts;
    std::vector<std::unique_ptr<CTimeline>> graphics, groups, buttons, movieClips;
    std::vector<std::pair<std::pair<int32_t, int32_t>, CLinkage>> linkages;

    // The item of that kind index and id (as the file names it) is among those read.
    bool Holds(int32_t kindIndex, int32_t id) const {
        const auto has = [id](const auto& items) {
            return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item->m_id == id; });
        };
        switch (kindIndex) {
        case ElementKind::Shape:
            return has(shapes);
        case ElementKind::Image:
            return has(images);
        case ElementKind::Sound:
            return has(sounds);
        case ElementKind::Text:
            return has(texts);
        case ElementKind::Group:
            return has(groups);
        case ElementKind::Button:
            return has(buttons);
        case ElementKind::MovieClip:
            return has(movieClips);
        case ElementKind::Graphic:
            return has(graphics);
        default:
            return false;
        }
    }

    // The symbols among themselves nest deeper than kMaxSymbolNesting. An instance names a symbol of the
    // file by the kind index and id it was written with, as the remapping finds it.
    bool NestsTooDeeply() const {
        std::map<std::pair<int32_t, int32_t>, const CTimeline*> byKindAndId;
        std::vector<const CTimeline*> symbols;
        for (const auto& [kindIndex, list] : {std::pair{ElementKind::Graphic, &graphics},
                                              {ElementKind::Group, &groups},
                                              {ElementKind::Button, &buttons},
                                              {ElementKind::MovieClip, &movieClips}})
            for (const auto& timeline : *list) {
                byKindAndId[{kindIndex, timeline->m_id}] = timeline.get(); // the last of an id wins, as there
                symbols.push_back(timeline.get());
            }
        return FindSymbolNestedTooDeeply(symbols, [&](const CInstance& instance) -> const CTimeline* {
            if (instance.m_refs.empty())
                return nullptr;
            auto it = byKindAndId.find({instance.FirstKind(), instance.FirstElementId()});
            return it == byKindAndId.end() ? nullptr : it->second;
        });
    }
};

CModelFile::CModelFile(CMovieModel* movie) : CTransferBase(movie) {}

CModelFile::~CModelFile() = default;

int CModelFile::SaveComponent(const std::string&, int32_t, int32_t) {
    return 0;
}

void CModelFile::Serialize(CArchive& ar) {
    OldFormatReset reset;
    WriteModelFileHeader(ar);
    if (ar.IsStoring())
        throw quarnel::ArchiveError(quarnel::ArchiveError::WriteOnly, "component files are written by a transfer");
    Body body;
    ReadBody(ar, body);
    // A file without the item it names would add its other items and hand back item 0 as a success.
    if (!body.Holds(m_itemKind, m_itemId))
        throw quarnel::ArchiveError(quarnel::ArchiveError::Generic,
                                    ModelStrings::FormatPattern(ModelStrings::kComponentWithoutItem, m_itemKind, m_itemId));
    if (body.NestsTooDeeply())
        throw quarnel::ArchiveError(
            quarnel::ArchiveError::Generic,
            ModelStrings::FormatPattern(ModelStrings::kComponentNestedTooDeeply, int64_t(kMaxSymbolNesting)));
    AddToMovie(body);
}

// After the header:
//   int32 item kind; int32 item id (in the source movie); string item name (empty for a shape);
//   this system's format only, the pending-instance block: bool8 present, and when present: string instance
//     script; string instance name; byte transform kind; float64 scale x, scale y, a, b, c, d; float64 pivot
//     x, y; byte colour transform on; int32 multiply r, g, b, a, add r, g, b, a, tint; int32 effect count,
//     the effects;
//   then ten groups, each an int32 count and that many records: line styles, fill styles, shapes, images,
//   sounds, texts, graphics, groups, buttons, movie clips.
void CModelFile::ReadBody(CArchive& ar, Body& body) {
    ar.Field(m_itemKind);
    ar.Field(m_itemId);
    ar.Field(m_itemName);
    if (!GetOldFormatFlag()) {
        body.pendingRead = true;
        if (ar.ReadBool()) {
            auto p = std::make_unique<CInstance>();
            std::string script;
            ar.Field(script);
            if (!script.empty())
                p->m_instanceScript = std::move(script);
            std::string name;
            ar.Field(name);
            p->SetInstanceName(std::move(name));
            ar.Field(p->m_transformKind);
            for (double* v : {&p->m_scaleX, &p->m_scaleY, &p->m_a, &p->m_b, &p->m_c, &p->m_d, &p->m_pivotX,
                              &p->m_pivotY})
                ar.Field(*v);
            ar.Field(p->m_colourOn);
            for (int32_t* v :
                 {&p->m_colour.Edit().m_redMultiply, &p->m_colour.Edit().m_greenMultiply,
                  &p->m_colour.Edit().m_blueMultiply, &p->m_colour.Edit().m_alphaMultiply, &p->m_colour.Edit().m_redAdd,
                  &p->m_colour.Edit().m_greenAdd, &p->m_colour.Edit().m_blueAdd, &p->m_colour.Edit().m_alphaAdd,
                  &p->m_colour.Edit().m_tintAmount})
                ar.Field(*v);
            for (int32_t k = 0, n = ReadCount(ar); k < n; ++k) {
                EffectEntry entry;
                entry.Serialize(ar, m_schema);
                p->m_effects.push_back(std::move(entry));
            }
            body.pending = std::move(p);
        }
    }
    ReadItems(ar, m_schema, body.lineStyles);
    ReadItems(ar, m_schema, body.fillStyles);
    ReadItems(ar, m_schema, body.shapes);
    ReadItems(ar, m_schema, body.images);
    ReadItems(ar, m_schema, body.sounds);
    ReadItems(ar, m_schema, body.texts);
    ReadItems(ar, m_schema, body.graphics);
    ReadItems(ar, m_schema, body.groups);
    ReadItems(ar, m_schema, body.buttons);
    ReadItems(ar, m_schema, body.movieClips);
    // Anything else after the groups is not this format's and is left unread.
    if (ar.Remaining() < sizeof kLinkageTag)
        return;
    char tag[sizeof kLinkageTag];
    ar.ReadBytes(tag, sizeof tag);
    if (std::memcmp(tag, kLinkageTag, sizeof tag) != 0)
        return;
    for (int32_t k = 0, n = ReadCount(ar); k < n; ++k) {
        std::pair<int32_t, int32_t> key;
        ar.Field(key.first);
        ar.Field(key.second);
        CLinkage linkage;
        linkage.Serialize(ar, m_schema);
        body.linkages.push_back({key, std::move(linkage)});
    }
}

// The items join the movie in the file's order, each under a new id of its list, and each map learns where
// its items went. Nothing here reads the file, so nothing here fails half way.
void CModelFile::AddToMovie(Body& body) {
    CMovieModel& movie = *m_movie;
    if (body.pendingRead)
        movie.m_pendingInstance = std::move(body.pending);
    m_linkages = std::move(body.linkages);

    for (auto& style : body.lineStyles)
        m_lineStyles[style->m_id] = movie.m_lineStyles.FindLineStyleLike(style.get());
    for (auto& style : body.fillStyles) {
        const int32_t readId = style->m_id;
        const int32_t id = movie.m_fillStyles.AddFillStyle(std::move(style));
        m_fillStyles[readId] = id;
        if (!style) // taken: a full table leaves the style here and hands back one of its own
            m_addedFillStyles.insert(id);
    }
    // The file carries no library folders: what it brings sits at the library's top.
    for (auto& shape : body.shapes) {
        const int32_t readId = shape->m_id;
        m_addedShapes.push_back(m_shapes[readId] = movie.AddShape(std::move(shape)));
    }
    for (auto& image : body.images) {
        const int32_t readId = image->m_id;
        image->m_folderId = 0;
        m_images[readId] = movie.AddImage(std::move(image));
    }
    for (auto& sound : body.sounds) {
        const int32_t readId = sound->m_id;
        sound->m_folderId = 0;
        m_sounds[readId] = movie.AddSound(std::move(sound));
    }
    for (auto& text : body.texts) {
        const int32_t readId = text->m_id;
        m_addedTexts.push_back(m_texts[readId] = movie.AddLibraryObject(std::move(text)));
    }
    // A timeline joins the list of the group it was written in, whatever kind a damaged record claims.
    auto attach = [&](std::vector<std::unique_ptr<CTimeline>>& list, TimelineKind kind, IdMap& map,
                      std::vector<int32_t>& added) {
        for (auto& timeline : list) {
            const int32_t readId = timeline->m_id;
            timeline->m_kind = kind;
            added.push_back(map[readId] = movie.AttachTimeline(timeline)->m_id);
        }
    };
    attach(body.graphics, TimelineKind::Graphic, m_graphics, m_addedGraphics);
    attach(body.groups, TimelineKind::Group, m_groups, m_addedGroups);
    attach(body.buttons, TimelineKind::Button, m_buttons, m_addedButtons);
    attach(body.movieClips, TimelineKind::MovieClip, m_movieClips, m_addedMovieClips);
}

void CModelFile::RemapReferences() {
    CMovieModel& movie = *m_movie;
    // Bitmap fills name their picture by its id; the sign (stretched or tiled) stays. Only the styles this
    // file added are touched: a full table hands back one of the movie's own.
    for (int32_t id : m_addedFillStyles) {
        CFillStyle* style = movie.m_fillStyles.GetFillStyle(id);
        if (style && style->m_type == FillType::Bitmap) {
            const int32_t image = Lookup(m_images, Magnitude(style->m_bitmapRef));
            style->m_bitmapRef = style->m_bitmapRef < 0 ? -image : image;
        }
    }
    // A region's own references into the table (positive ids) follow the shape's.
    for (int32_t id : m_addedShapes) {
        CShapeElement* shape = movie.FindShape(id);
        if (!shape)
            continue;
        shape->m_fillStyleId = Lookup(m_fillStyles, shape->m_fillStyleId);
        shape->m_lineStyleId = Lookup(m_lineStyles, shape->m_lineStyleId);
        for (CFillRegion& region : shape->m_regions) {
            if (region.m_fillStyleRef > 0)
                region.m_fillStyleRef = Lookup(m_fillStyles, region.m_fillStyleRef);
            if (region.m_lineStyleRef > 0)
                region.m_lineStyleRef = Lookup(m_lineStyles, region.m_lineStyleRef);
            if (region.m_fillStyleRef < 0 && region.m_ownFillStyle->m_type == FillType::Bitmap) {
                CFillStyle& own = region.m_ownFillStyle.Edit();
                const int32_t image = Lookup(m_images, Magnitude(own.m_bitmapRef));
                own.m_bitmapRef = own.m_bitmapRef < 0 ? -image : image;
            }
        }
    }
    auto remapTimeline = [&](CTimeline* timeline) {
        if (!timeline)
            return;
        for (auto& layer : timeline->m_layers)
            for (auto& frame : layer->m_frames) {
                if (!frame->m_sound.IsEmpty())
                    frame->m_sound.m_soundId = Lookup(m_sounds, frame->m_sound.m_soundId);
                for (auto& instance : frame->m_instances)
                    if (!instance->m_refs.empty()) {
                        CElementRef& ref = instance->m_refs.front();
                        ref.m_elementId = LookupKind(ref.m_kindIndex, ref.m_elementId);
                    }
            }
    };
    for (int32_t id : m_addedGraphics)
        remapTimeline(movie.FindTimelineOfKind(TimelineKind::Graphic, id));
    for (int32_t id : m_addedGroups)
        remapTimeline(movie.FindTimelineOfKind(TimelineKind::Group, id));
    for (int32_t id : m_addedButtons)
        remapTimeline(movie.FindTimelineOfKind(TimelineKind::Button, id));
    for (int32_t id : m_addedMovieClips)
        remapTimeline(movie.FindTimelineOfKind(TimelineKind::MovieClip, id));
}

// One library item for each text and symbol that joined the movie.
void CModelFile::AddLibraryItems() {
    auto add = [&](const std::vector<int32_t>& added, int32_t kindIndex) {
        for (int32_t id : added) {
            auto item = std::make_unique<CInstance>();
            item->m_refs.emplace_back(kindIndex, id);
            m_movie->AssignSymbolName(std::move(item));
        }
    };
    add(m_addedTexts, ElementKind::Text);
    add(m_addedGraphics, ElementKind::Graphic);
    add(m_addedGroups, ElementKind::Group);
    add(m_addedButtons, ElementKind::Button);
    add(m_addedMovieClips, ElementKind::MovieClip);
}

// The items take the linkage they had, but for an identifier the movie already gives another item (the
// same component read twice): no two items may share one, so the later comes without it.
void CModelFile::ApplyLinkages() {
    for (const auto& [key, linkage] : m_linkages) {
        const int32_t id = LookupKind(key.first, key.second);
        CLinkage* target = nullptr;
        if (key.first == ElementKind::Sound) {
            if (CSoundElement* sound = m_movie->FindSound(id))
                target = &sound->m_linkage;
        } else if (CInstance* item = id ? m_movie->FindLibraryItemOf(key.first, id) : nullptr) {
            target = &item->m_linkage.Edit();
        }
        if (target && (linkage.m_type == CLinkage::None || !IsLinkageIdentifierTaken(*m_movie, linkage.m_identifier)))
            *target = linkage;
    }
    m_linkages.clear();
}

int CModelFile::Finish(int32_t* kindIndex, int32_t* itemId) {
    RemapReferences();
    AddLibraryItems();
    ApplyLinkages();
    m_itemId = LookupKind(m_itemKind, m_itemId);
    if (m_itemKind != ElementKind::Shape)
        m_movie->SetItemName(m_itemKind, m_itemId, m_itemName);
    if (kindIndex)
        *kindIndex = m_itemKind;
    if (itemId)
        *itemId = m_itemId;
    return 1;
}

int CModelFile::Load(const std::string& path, int32_t* kindIndex, int32_t* itemId) {
    if (!m_movie)
        return 0;
    try {
        CArchive ar(CArchive::Mode::Load, std::filesystem::path(path));
        Serialize(ar);
        ar.Close();
    } catch (const quarnel::FileError& error) {
        ShowError(error);
        return 0;
    } catch (const quarnel::ArchiveError& error) {
        ShowError(error);
        return 0;
    }
    return Finish(kindIndex, itemId);
}

int CModelFile::LoadBytes(std::span<const uint8_t> bytes, int32_t* kindIndex, int32_t* itemId) {
    if (!m_movie)
        return 0;
    try {
        CArchive ar(bytes);
        Serialize(ar);
    } catch (const quarnel::ArchiveError& error) {
        ShowError(error);
        return 0;
    }
    return Finish(kindIndex, itemId);
}

int CMovieModel::ImportFile(const std::string& path, int32_t* kindIndex, int32_t* itemId) {
    CModelFile file(this);
    return file.Load(path, kindIndex, itemId);
}
