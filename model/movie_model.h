#pragma once

#include "model/bitmap_element.h"
#include "model/embedded_font.h"
#include "model/fill_style_table.h"
#include "model/instance.h"
#include "model/library_folder.h"
#include "model/line_style_table.h"
#include "model/list_index.h"
#include "model/shape_element.h"
#include "model/sound_element.h"
#include "model/text_element.h"
#include "model/timeline.h"

#include <array>
#include <string>
#include <vector>

// The keys the movie's look-ups index its lists by (list_index.h).
namespace movie_index {
template <typename T> std::optional<int32_t> IdOf(const T& element) {
    return element.m_id;
}
std::optional<int32_t> ItemIdOf(const CInstance& item);
// The element an item shows: its first reference's kind and id.
std::optional<int64_t> ShownElementOf(const CInstance& item);
int64_t ShownElementKey(int32_t kindIndex, int32_t elementId);
// Names compare without case: the key is the folded name.
std::optional<std::string> ItemNameOf(const CInstance& item);
template <typename T> std::optional<std::string> NameOf(const T& element);
} // namespace movie_index

// The root of the document model: settings, scenes and symbols, the library, the style tables, the id
// counters and the nested-editing path of one movie project.
// New scenes and symbols are refused once the id counter of timelines reaches this (the symbols, shapes
// and scenes of a movie share that counter).
constexpr int32_t kSceneLimit = 32767;

class CMovieModel : public CModelObject {
public:
    CMovieModel();
    ~CMovieModel() override;
    CMovieModel(const CMovieModel&) = delete;
    CMovieModel& operator=(const CMovieModel&) = delete;

    // The whole movie: the body of project files and the content of undo snapshots. Loading empties the
    // movie first; a load that fails part way leaves it partly filled, so load into a fresh movie
    // (LoadMovieModel) and use it only once the load succeeded. Layout in movie_model_io.cpp.
    void Serialize(CArchive& ar, int schema) override;
    // Deletes the folders below the root, the timelines, the library and the snapshots; settings, counters,
    // style tables and the pending instance stay.
    virtual void DeleteContents();
    // The look-up indexes are rebuilt from the lists: for code that replaces whole lists or gives elements,
    // in place, keys they are then looked up by (list_index.h).
    void ForgetIndexes();

    // Ids and names.
    // Takes the timeline into its kind's list under the next timeline id; its instances take new ids of
    // this movie (what named them follows), so that ids brought from another movie never repeat here.
    CTimeline* AttachTimeline(std::unique_ptr<CTimeline>& timeline);
    int32_t AddShape(std::unique_ptr<CShapeElement> shape);
    int32_t AddImage(std::unique_ptr<CBitmapElement> image);
    int32_t AddLibraryObject(std::unique_ptr<CTextElement> text);
    int32_t AddSound(std::unique_ptr<CSoundElement> sound);
    // Gives the library item the next item id, a free name when its own is empty or taken, and appends it.
    int32_t AssignSymbolName(std::unique_ptr<CInstance> item);
    std::string NewSceneName(int number) const;
    std::string NewSymbolNameFrom(int number) const;
    std::string NewSymbolName() const { return NewSymbolNameFrom(-1); }
    std::string NewFolderName(int number) const;

    // Timelines.
    CTimeline* CreateScene(const std::string& name);
    CTimeline* CreateTimeline(TimelineKind kind, const std::string& name);
    std::unique_ptr<CTimeline> DetachTimeline(int32_t id);
    void DeleteTimeline(int32_t id);
    void DeleteSymbolOfKind(int32_t kindIndex, int32_t id);
    bool DeleteCurrentScene();
    CTimeline* SelectScene(int32_t sceneId);
    CTimeline* FindTimelineOfKind(TimelineKind kind, int32_t id) const;
    CTimeline* FindTimeline(int32_t id) const;
    CLayer* FindCurrentLayer(int32_t layerId) const;
    CLayer* SetCurrentLayer(int32_t layerId);
    int32_t SetCurrentFrame(int32_t n);
    int32_t SetDisplayedFrame(int32_t n);
    // Makes this movie the one of every timeline its five lists hold (for lists filled directly).
    void AdoptTimelines();
    // The list of timelines of a kind; null for other values.
    std::vector<std::unique_ptr<CTimeline>>* TimelinesOfKind(TimelineKind kind);
    const std::vector<std::unique_ptr<CTimeline>>* TimelinesOfKind(TimelineKind kind) const;
    // The five lists in search order: scenes, groups, buttons, movie clips, graphics.
    std::array<const std::vector<std::unique_ptr<CTimeline>>*, 5> AllTimelineLists() const;

    // The nested-editing path, outermost first.
    std::vector<CTimeline*> GetEditPath() const;
    void SetEditPath(const std::vector<CTimeline*>& path);
    CTimeline* GetCurrentTimelineRef() const { return m_currentTimeline; }
    void SetCurrentTimelineRef(CTimeline* timeline);

    // The library.
    CShapeElement* FindShape(int32_t id) const;
    int32_t RemoveShape(int32_t id);
    CTextElement* FindLibraryObject(int32_t id) const;
    int32_t RemoveLibraryObject(int32_t id);
    CBitmapElement* FindImage(int32_t id) const;
    int32_t RemoveImage(int32_t id);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CBitmapElement* GetImageAt(int index) const;
    int32_t GetImageIdAt(int index) const;
    int GetImageIndex(int32_t id) const;
    CSoundElement* FindSound(int32_t id) const;
    // The kept font of that name (ignoring case) and style (bit 0 bold, bit 1 italic), or null.
    const CEmbeddedFont* FindEmbeddedFont(std::string_view name, uint8_t style) const;
    int32_t RemoveSound(int32_t id);
    CInstance* FindLibraryItem(int32_t itemId) const;
    CInstance* FindLibraryItemOf(int32_t kindIndex, int32_t elementId) const;
    CInstance* FindLibraryItemOfInstance(const CInstance* instance) const;
    bool GetLibraryItemId(int32_t kindIndex, int32_t elementId, int32_t& itemId) const;
    int32_t RemoveLibraryItem(int32_t itemId);
    void DeleteLibraryItemOf(int32_t elementId, int32_t kindIndex);
    std::string GetItemName(int32_t kindIndex, int32_t elementId) const;
    int SetItemName(int32_t kindIndex, int32_t elementId, const std::string& name);
    bool SceneNameExists(const std::string& name) const;
    bool LibraryNameExists(const std::string& name) const;
    bool SetProperties(const std::string& name, int32_t stageWidth, int32_t stageHeight, float frameRate,
                       int32_t background);
    void RemoveFillStyleIfUnused(int32_t fillStyleId);
    void RemoveLineStyleIfUnused(int32_t lineStyleId);

    // Library folders.
    std::unique_ptr<CLibraryFolder> NewFolder();
    void AddFolder(std::unique_ptr<CLibraryFolder> folder, CLibraryFolder* parent = nullptr);
    // Moves the folder under the new parent (the root for null), unless that is the folder itself or
    // lies below it, or the folder's chain would nest deeper than kMaxFolderNesting there.
    CLibraryFolder* MoveFolder(CLibraryFolder* folder, CLibraryFolder* newParent);
    void DeleteFolder(CLibraryFolder* folder);
    // Depth first, children before later siblings; null gives the first folder, the root is never returned.
    CLibraryFolder* NextFolderNode(const CLibraryFolder* folder) const;
    int CountFolders() const;
    bool FolderNameExists(const std::string& name) const;

    // Scene frame numbers: global frames count the frames of all scenes in order, from 1.
    // The first global frame of scene n (from 0); -1 when there are n or fewer scenes.
    int32_t GetSceneStartFrame(int n) const;
    // The same for the first scene with that name (any case); -1 when none has it.
    int32_t GetSceneStartFrameByName(const std::string& name) const;

    // Usage searches over the scenes, groups, buttons, movie clips and graphics in that order. The finders
    // stop at the first use and fill the location (when one is given); the collectors append a location
    // for every use and return how many; every location gets this movie.
    bool FindFirstInstance(int32_t kindIndex, int32_t id, CElementLocation* location);
    int CollectInstances(int32_t kindIndex, int32_t id, std::vector<CElementLocation>& list);
    bool FindFirstSoundKeyframe(int32_t soundId, CElementLocation* location);
    int CollectSoundKeyframes(int32_t soundId, std::vector<CElementLocation>& list);
    // The graphics whose shapes are filled with the image.
    bool FindGraphicUsingImage(const CBitmapElement* image, int32_t& graphicId) const;
    int CollectGraphicsUsingImage(const CBitmapElement* image, std::vector<int32_t>& ids) const;
    // 1, and the shape's id, for the first shape of the list whose fill is the image; else 0.
    int FindShapeUsingImage(const CBitmapElement* image, int32_t* shapeId) const;
    // The frame of the label in scene n (from 1); -1 when the scene or the label does not exist.
    int32_t FindLabelInScene(int sceneNumber, const std::string& label) const;

    // A graphic that only wraps one plain shape (one layer, one frame without script or sound, one instance
    // of a shape with no script, name or effects, and a library item with none of those either) is removed
    // with its library item; returns the shape's id, or 0 and changes nothing.
    int32_t UnwrapSimpleGraphic(int32_t graphicId);

    // Component files (component_file.cpp, item_transfer.cpp): 1 on success, 0 after the error was shown.
    int ImportFile(const std::string& path, int32_t* kindIndex, int32_t* itemId);
    int ExportItemToFile(const std::string& path, int32_t kindIndex, int32_t elementId);
    int SaveInstanceAsComponent(const std::string& path, const CInstance* instance, uint8_t flag);

    // Copies.
    std::unique_ptr<CMovieModel> Clone() const;
    void PushSnapshot(const std::string& caption);
    int PlaceItemInFirstFrame(int32_t kindIndex, int32_t id);

    const std::vector<std::unique_ptr<CMovieModel>>& GetSnapshots() const { return m_snapshots; }
    CMovieModel* GetCurrentSnapshot() const { return m_currentSnapshot; }

    // Settings.
    std::string m_name;
    int32_t m_registryNumber = 0; // given by the editor state; copied, never stored
    int32_t m_actionScriptVersion = 2;
    int32_t m_swfVersion = 7;
    int32_t m_soundSampleRate = 11025;
    int32_t m_soundBitRate = 32;
    int32_t m_soundStereo = 0;
    int32_t m_jpegQuality = 80;
    int32_t m_compress = 0;
    int32_t m_stageWidth = 400;
    int32_t m_stageHeight = 300;
    float m_frameRate = 12.0f;
    int32_t m_background = 0xFFFFFF;

    // Content.
    std::vector<std::unique_ptr<CTimeline>> m_scenes;
    std::vector<std::unique_ptr<CTimeline>> m_groups;
    std::vector<std::unique_ptr<CTimeline>> m_buttons;
    std::vector<std::unique_ptr<CTimeline>> m_movieClips;
    std::vector<std::unique_ptr<CTimeline>> m_graphics;
    std::vector<std::unique_ptr<CInstance>> m_libraryItems;
    std::vector<std::unique_ptr<CShapeElement>> m_shapes;
    std::vector<std::unique_ptr<CTextElement>> m_texts;
    std::vector<std::unique_ptr<CBitmapElement>> m_images;
    std::vector<std::unique_ptr<CSoundElement>> m_sounds;
    std::vector<std::unique_ptr<CEmbeddedFont>> m_embeddedFonts; // fonts kept from an imported SWF
    CLibraryFolder m_folderRoot;
    CFillStyleTable m_fillStyles;
    CLineStyleTable m_lineStyles;

    // Editor state that travels with the movie.
    int32_t m_toolOptions[6] = {1, 0, 0, 1, 6, 5}; // tool, sub-tool, draw-as, corner radius, sides, points
    bool m_lockCurrentTool = false;
    int32_t m_currentTimelineId = 0;
    bool m_showEffectAndSoundNames = true;
    bool m_showTips = true;
    bool m_showAllElements = true;
    uint8_t m_canvasBorder = 1; // the stage draws a border around the canvas (the "Show Canvas Border" option)
    std::string m_snapshotCaption;
    std::unique_ptr<CInstance> m_pendingInstance; // placement settings of the last component file read

    // Counters: each holds the last id given.
    int32_t m_timelineIdCounter = 0; // scenes and symbols
    int32_t m_sceneCounter = 0;      // numbers default scene names
    int32_t m_symbolCounter = 0;     // library item ids
    int32_t m_shapeIdCounter = 0;
    int32_t m_textIdCounter = 0;
    int32_t m_imageIdCounter = 0;
    int32_t m_soundIdCounter = 0;
    int32_t m_folderIdCounter = 0;
    uint32_t m_objectIdCounter = 0; // instance ids; compared unsigned
    int32_t m_reservedValue = 0;

private:
    void SerializeFolders(CArchive& ar, int schema);
    void SerializeEditPath(CArchive& ar, int schema);
    std::unique_ptr<CTimeline> TakeTimeline(int32_t id);
    void ForgetTimeline(const CTimeline* timeline);

    // Every list that look-ups search by id, shown element or name has an index beside it, which follows
    // the list; the operations that change keys in place or replace lists tell it.
    template <typename T> using IdIndex = CListIndex<T, int32_t, &movie_index::IdOf<T>>;
    template <typename T> using NameIndex = CListIndex<T, std::string, &movie_index::NameOf<T>>;
    IdIndex<CShapeElement> m_shapeIndex;
    IdIndex<CTextElement> m_textIndex;
    IdIndex<CBitmapElement> m_imageIndex;
    IdIndex<CSoundElement> m_soundIndex;
    std::array<IdIndex<CTimeline>, 5> m_timelineIndexes; // in the order of AllTimelineLists
    CListIndex<CInstance, int32_t, &movie_index::ItemIdOf> m_itemIndex;
    CListIndex<CInstance, int64_t, &movie_index::ShownElementOf> m_shownIndex;
    CListIndex<CInstance, std::string, &movie_index::ItemNameOf> m_itemNameIndex;
    NameIndex<CBitmapElement> m_imageNameIndex;
    NameIndex<CSoundElement> m_soundNameIndex;

    CTimeline* m_currentTimeline = nullptr;
    CTimeline* m_editPathFirst = nullptr;
    CTimeline* m_editPathLast = nullptr;
    std::vector<std::unique_ptr<CMovieModel>> m_snapshots; // newest first
    CMovieModel* m_currentSnapshot = nullptr;
};

// A fresh movie loaded from the archive. A failed load throws the archive's error and leaves nothing
// behind, so the movie in use is only replaced by a complete one.
std::unique_ptr<CMovieModel> LoadMovieModel(CArchive& ar, int schema);
