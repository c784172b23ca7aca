#pragma once

#include "model/component_file.h"
#include "model/instance.h"
#include "model/timeline_kind.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The clipboard bundle: clones of the items a Copy collected, each list newest first. Items keep their
// source movie's ids; the finds search by those.
class CIdCollector {
public:
    CIdCollector() = default;
    virtual ~CIdCollector();
    CIdCollector(const CIdCollector&) = delete;
    CIdCollector& operator=(const CIdCollector&) = delete;

    // Each clones its argument and puts the clone at the head of its list.
    void AddLibraryEntry(const CInstance& entry);
    void AddText(const CTextElement& text);
    void AddShape(const CShapeElement& shape);
    void AddTimeline(const CTimeline& timeline);
    void AddImage(const CBitmapElement& image);
    void AddSound(const CSoundElement& sound);
    void AddFillStyle(const CFillStyle& style);
    void AddLineStyle(const CLineStyle& style);

    // The first item with that id (library entries: that kind index and element id); null when none.
    const CInstance* FindLibraryEntry(int32_t kindIndex, int32_t elementId) const;
    const CTextElement* FindText(int32_t id) const;
    const CShapeElement* FindShape(int32_t id) const;
    const CTimeline* FindTimeline(int32_t id) const;
    const CBitmapElement* FindImage(int32_t id) const;
    const CSoundElement* FindSound(int32_t id) const;
    const CFillStyle* FindFillStyle(int32_t id) const;
    const CLineStyle* FindLineStyle(int32_t id) const;

    std::vector<std::unique_ptr<CInstance>> m_libraryEntries; // head first
    std::vector<std::unique_ptr<CTextElement>> m_texts;
    std::vector<std::unique_ptr<CShapeElement>> m_shapes;
    std::vector<std::unique_ptr<CTimeline>> m_timelines;
    std::vector<std::unique_ptr<CBitmapElement>> m_images;
    std::vector<std::unique_ptr<CSoundElement>> m_sounds;
    std::vector<std::unique_ptr<CFillStyle>> m_fillStyles;
    std::vector<std::unique_ptr<CLineStyle>> m_lineStyles;
};

// What the stage's Copy produces: clones of the selected instances and the bundle of what they show.
class CStageClipboard {
public:
    CStageClipboard() = default;
    virtual ~CStageClipboard();
    CStageClipboard(const CStageClipboard&) = delete;
    CStageClipboard& operator=(const CStageClipboard&) = delete;

    // Links a clone of the instance at the tail.
    void Append(const CInstance& instance);

    std::vector<std::unique_ptr<CInstance>> m_instances;
    std::unique_ptr<CIdCollector> m_bundle;
};

// Collects the closure of items of a source movie (each map holds the ids it collected, each mapping to
// itself, visited in ascending order), and hands it over as clones into a bundle, or writes it as a
// component file together with the placement settings of an exported instance.
class CItemTransfer : public CTransferBase {
public:
    explicit CItemTransfer(CMovieModel* source);
    ~CItemTransfer() override;

    // AddElement of the instance's first element reference.
    void AddInstanceElement(const CInstance& instance);
    // Records the item and, once, everything it uses: a shape its fill (and a bitmap fill's picture) and
    // line styles, and those its regions name in the table; a symbol its frames' sounds and every element
    // its instances show. Kinds other than 1 to 8 are ignored.
    void AddElement(int32_t kindIndex, int32_t id);
    // Clones every collected item of the source movie into the bundle: line styles, fill styles, shapes,
    // images, sounds, texts with their library entries, then graphics, groups, buttons, movie clips with
    // theirs.
    void HandOver(CIdCollector& bundle) const;
    // The flag says whether the settings go into the file; when it is set, the instance's script, name,
    // transform, pivot, colour transform and effects are taken.
    void TakeInstanceSettings(const CInstance& instance, uint8_t flag);

    // Writes the item and its closure as a component file; 1 on success, 0 after the error was shown. The
    // file is replaced only once it is written whole.
    int SaveComponent(const std::string& path, int32_t kindIndex, int32_t id) override;
    // The bytes SaveComponent writes: the item's kind, id and name (none for a shape) are taken, its closure
    // collected and the file stored.
    std::vector<uint8_t> StoreComponent(int32_t kindIndex, int32_t id);
    int Load(const std::string& path, int32_t* kindIndex, int32_t* itemId) override;
    // The whole file: header and body (storing only).
    void Serialize(CArchive& ar) override;

    uint8_t m_settingsPresent = 1;
    CInstance m_settings; // only the placement fields are used

private:
    void Record(IdMap& map, int32_t id) { map.emplace(id, id); }
    bool Has(const IdMap& map, int32_t id) const { return map.count(id) != 0; }
};

// Pastes a bundle into a target movie: pictures, sounds, styles, texts and symbols equal to ones the target
// holds are mapped to those; everything else is cloned into the target under new ids, with every reference
// inside following. Each map goes from a bundle id to the target id (0: the bundle lacks the item).
class CPasteTransfer : public CTransferBase {
public:
    CPasteTransfer(CMovieModel* target, const CIdCollector* bundle);
    ~CPasteTransfer() override;

    // The target id of the element the object's first reference names; the caller puts it into the
    // reference of its clone. A shape is copied anew for every object placed on the stage.
    int32_t CopyItem(const CInstance& object);
    int32_t MapImageOnce(const CBitmapElement& image) { return MapImage(image); }
    int32_t MapSoundOnce(const CSoundElement& sound) { return MapSound(sound); }

    // The steps of a paste; each maps a bundle id once and returns the mapping it made before.
    int32_t MapImage(const CBitmapElement& image);
    int32_t MapSound(const CSoundElement& sound);
    int32_t MapImageId(int32_t id);
    int32_t MapSoundId(int32_t id);
    int32_t MapLineStyle(int32_t id);
    int32_t MapFillStyle(int32_t id);
    int32_t MapText(int32_t id);
    int32_t MapTimeline(int32_t kindIndex, TimelineKind kind, int32_t id);
    // A clone of the bundle timeline whose sounds and instances name target ids.
    std::unique_ptr<CTimeline> CopyTimeline(const CTimeline& timeline);
    // Whether a target timeline shows the same as a bundle timeline, nested symbols included.
    bool SameTimeline(const CTimeline& target, const CTimeline& bundle);

private:
    bool SameInstances(const CInstance& target, const CInstance& bundle);
    // A folder id of the bundle, when the target has such a folder; else the library's top.
    int32_t TargetFolder(int32_t folderId) const;

    const CIdCollector* m_bundle;
    // Shapes of the timeline being copied: its keyframes and their spans show one shape each, as in the
    // source, instead of a copy per frame.
    std::vector<IdMap> m_timelineShapes;
    std::set<int32_t> m_copying;                         // bundle timelines being copied (a cycle maps to 0)
    std::set<std::pair<const void*, const void*>> m_comparing; // timeline pairs being compared
};
