#pragma once

// The content replacement dialog's rules without its windows: the subject symbol of the stage selection, the
// shapes, texts and sounds it uses (nested symbols too), the live changes of its three pages, and the commit
// and revert that the dialog's command runs when it closes.
#include "editor/document/progress_job_runner.h"
#include "editor/library/modify_text_core.h"
#include "model/effect_entry.h"
#include "model/fill_geometry.h"
#include "model/point_2d.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CFrame;
class CInstance;
class CMovieModel;
class CShapeElement;
class CSoundElement;
class CTextElement;
class CTimeline;
class wxWindow;

namespace ContentReplacementStrings {
inline constexpr std::string_view kCaption = "Advanced";
inline constexpr std::string_view kShapeTab = "Shape"; // 3023
inline constexpr std::string_view kTextTab = "Text";   // 224
inline constexpr std::string_view kSoundTab = "Sound"; // 225
inline constexpr std::string_view kSymbolName = "Symbol %d"; // 250
inline constexpr std::string_view kReplaceShapeTitle = "Replace Shape"; // 271
inline constexpr std::string_view kComponentFilter = "Movie Component Files(*.qnc)|*.qnc"; // 192
inline constexpr std::string_view kComponentExtension = ".qnc"; // 275
inline constexpr std::string_view kReplaceSoundTitle = "Replace Sound"; // 272
inline constexpr std::string_view kSoundFilter =
    "All Sound Files (*.mp3;*.wav)|*.mp3;*.wav|MP3 Sound (*.mp3)|*.mp3|Wave Sound (*.wav)|*.wav"; // 147
inline constexpr std::string_view kUnknownExtension =
    "Unknown file extension.Please change the file extension to one of the recognizable format."; // 131
inline constexpr std::string_view kReplaceSymbolCaption = "Replace Symbol";
inline constexpr std::string_view kSymbolColumn = "Symbol"; // 3089
inline constexpr std::string_view kHelpTopic = "dialog/advanced.htm";
inline constexpr int kCommitStep = 200;
inline constexpr int kReplaceSymbolStep = 224;
inline constexpr int kFirstCategoryCommand = 10000;
// Stage edit operation kind recorded when the replaced content is redrawn.
inline constexpr int kRefreshEditKind = 12;
} // namespace ContentReplacementStrings

// A new empty file "~preview<n>.swf" of the program's temporary folder, made for this process alone. Throws
// std::filesystem::filesystem_error.
std::filesystem::path CreatePreviewFile();

// "Symbol %d" with the id.
std::string ContentSymbolName(int32_t id);

using StyleIdMap = std::map<int32_t, int32_t>;
// Some value of the map is the id (keys are not looked at).
bool ContainsId(const StyleIdMap& map, int32_t id);

// What the Edit Shape dialog may change of a shape's geometry: its centre and where its fill sits.
struct ShapeGeometryRecord {
    CPoint2D m_centre;
    FillGeometry m_fill;
    static ShapeGeometryRecord Make(const CShapeElement& shape);
    void ApplyTo(CShapeElement& shape) const;
};

// The fields of an instance that taking the placement of an imported component overwrites.
struct InstanceStateRecord {
    std::string m_libraryName;
    std::string m_instanceName;
    uint8_t m_transformKind = 0;
    double m_transform[6] = {1.0, 1.0, 1.0, 0.0, 0.0, 1.0}; // scale x, scale y, a, b, c, d
    double m_pivot[2] = {0.0, 0.0};
    uint8_t m_colourOn = 0;
    int32_t m_colour[9] = {100, 100, 100, 100, 0, 0, 0, 0, 0}; // multiply r g b a, add r g b a, tint
    std::vector<EffectEntry> m_effects;
    static InstanceStateRecord Capture(const CInstance& instance);
    void RestoreInto(CInstance& instance) const;
};

struct ShapeReplacementRecord {
    int32_t m_oldId = 0;
    InstanceStateRecord m_state;
    CInstance* m_instance = nullptr; // not owned
};

// The subject: the first instance of the layer of the current timeline's first selected item, and the symbol
// it shows. Both null when anything on the way is missing; the symbol alone null when it shows no timeline.
struct ContentSubject {
    CInstance* instance = nullptr;
    CTimeline* symbol = nullptr;
};
ContentSubject FindContentSubject();
// The pair only when both parts are present.
ContentSubject GetSelectedInstanceAndSymbol();

// Marks stale the outlines of the first frames' instances that show one of the ids (ids ascending), looking
// into the symbols the others show; a symbol is looked into once.
void InvalidateChangedUses(CMovieModel& movie, CTimeline* timeline, const std::vector<int32_t>& ids);
// The stage after the elements with these ids changed: the subject's outlines stale, edit operation 12, the
// stage redrawn with its elements re-collected.
void RefreshChangedCharacters(std::vector<int32_t> ids);

// The content of the subject, as the tab control lists it and the pages keep it up to date.
class ContentLists {
public:
    // Nothing when the subject instance shows a shape, a text or kind 10, or no timeline.
    void CollectFromSubject();
    // Keyframes only; nested symbols recursively, each once per walk (a damaged file may nest a symbol in
    // itself). Listing a shape renames it "Symbol %d".
    void CollectContent(CMovieModel& movie, CTimeline* timeline);
    // The initial maps and counts from what was collected.
    void FinishInitial();

    bool RemoveSoundEntry(int32_t id);
    bool UpdateSoundEntry(const CSoundElement& sound);
    bool IsInitialShape(int32_t id) const;
    bool IsInitialSound(int32_t id) const;

    // The lists' part of a shape replacement: a replacement of this dialog replaced in turn is deleted now;
    // the old id's entries go and the new element's content comes in. False when the old id was not fully
    // listed (then nothing more changed).
    bool ApplyShapeReplaced(CMovieModel& movie, int32_t oldId, int32_t newId, int32_t newKind);

    std::map<int32_t, std::string> m_soundNames;
    std::map<int32_t, std::string> m_shapeNames;
    std::map<int32_t, std::string> m_textNames;
    std::multimap<int32_t, CInstance*> m_textUses;
    std::map<int32_t, ShapeGeometryRecord> m_geometry;
    // The geometry as listed, kept whole: a replaced shape leaves m_geometry, yet Cancel puts it back.
    std::map<int32_t, ShapeGeometryRecord> m_initialGeometry;
    StyleIdMap m_lineIds;
    StyleIdMap m_fillIds;
    StyleIdMap m_initialFillIds;
    StyleIdMap m_initialLineIds;
    std::vector<int32_t> m_initialShapeIds;
    std::vector<int32_t> m_initialSoundIds;
    int m_shownTextCount = 0;
    int m_shownSoundCount = 0;

private:
    void Collect(CMovieModel& movie, CTimeline* timeline, std::set<const CTimeline*>& visited);
};

// Shapes.
struct KeptStyleSets {
    StyleIdMap m_initialFillIds;
    StyleIdMap m_initialLineIds;
    CMovieModel* m_movie = nullptr;
};
// The shape and its styles, each unless one of the kept initial styles or still used by another shape.
void DeleteShapeWithStyles(const KeptStyleSets& kept, int32_t id);
// A symbol brought in by a replacement, with everything inside it.
void DeleteSymbolWithContents(const KeptStyleSets& kept, int32_t id, int32_t kind);
// Re-points the timeline's (and its nested symbols') instances of the old shape to the new element; a
// record for each when the old shape is an initial one. Each symbol is walked once.
void ReplaceShapeUses(CMovieModel& movie, CTimeline* timeline, int32_t oldId, int32_t newId, int32_t newKind,
                      bool initial, std::vector<ShapeReplacementRecord>& records,
                      std::map<int32_t, int32_t>& newElements);
void CommitShapeReplacements(const StyleIdMap& initialFill, const StyleIdMap& initialLine, const StyleIdMap& fill,
                             const StyleIdMap& line);
void RevertShapeReplacements(const StyleIdMap& initialFill, const StyleIdMap& initialLine,
                             const std::map<int32_t, ShapeGeometryRecord>& geometry);
void RevertShapeReplacementList(const std::map<int32_t, int32_t>& newElements,
                                const std::vector<ShapeReplacementRecord>& replacements,
                                const StyleIdMap& initialFill, const StyleIdMap& initialLine);
// Puts the listed style and geometry of a shape back after a cancelled Edit Shape; whether anything changed.
bool RestoreListedShape(CMovieModel& movie, CShapeElement& shape, const ContentLists& lists);

// Texts: a clone of each text from before its first change, owned here until OK drops them or Cancel puts
// them back.
using KeptTexts = std::map<int32_t, std::unique_ptr<CTextElement>>;
// The edit applied to the text: cloned into the kept texts before its first change, its wording laid out in
// its box (grown to its last run), its format stored.
void ApplyTextEdit(CTextElement& text, const EditTextResult& edit, KeptTexts& kept);
void RevertTextReplacements(KeptTexts& kept);

// Sounds.
// The element each initial sound had, and its place in the movie's sound list, so that a revert puts it back
// where it was.
struct KeptSound {
    std::unique_ptr<CSoundElement> m_element;
    size_t m_position = 0;
};
using KeptSounds = std::map<int32_t, KeptSound>;
struct ClearedFrameSound {
    CFrame* m_frame = nullptr;
    int32_t m_soundId = 0;
};
// Replaces the movie's sound of that id by the file's sound under the same id (path not empty); returns the
// new element, null when nothing was replaced. The old element is kept when it is an initial sound not kept
// yet, else deleted.
CSoundElement* ReplaceLibrarySound(const std::vector<int32_t>& initialIds, KeptSounds& kept, int32_t id,
                                   const std::string& path, const ProgressJobRunner& runDialog);
// Clears the sound from every frame of the timeline and its nested symbols (each once); records the cleared
// frames when asked.
void ClearSoundUses(CTimeline* timeline, int32_t id, std::vector<ClearedFrameSound>* cleared);
// Removal: the sound goes from every frame of the subject; the library sound only when no other frame of the
// movie uses it. Whether the sound was found.
bool RemoveSubjectSound(const std::vector<int32_t>& initialIds, KeptSounds& kept, int32_t id,
                        std::vector<ClearedFrameSound>& cleared);
void RevertSoundReplacements(KeptSounds& kept, const std::vector<ClearedFrameSound>& cleared);

// The id counters of the movie, which the dialog's imports advance: restored on Cancel, so that a reverted
// dialog leaves the movie as it found it.
struct MovieIdCounters {
    int32_t values[9] = {};
    uint32_t objects = 0;
    static MovieIdCounters Capture(const CMovieModel& movie);
    void RestoreInto(CMovieModel& movie) const;
};

// One run of the content replacement dialog without its windows: the lists collected when it opens, what the
// pages did and kept, and the command's end: Commit (OK) or Revert (any other result).
class ContentReplacementSession {
public:
    // Collects the subject's content now.
    ContentReplacementSession();
    ~ContentReplacementSession();
    ContentReplacementSession(const ContentReplacementSession&) = delete;
    ContentReplacementSession& operator=(const ContentReplacementSession&) = delete;

    // The shape page: the component file imported and shown wherever the subject showed the old shape; the
    // new element's kind and id, or false when the import failed (nothing changed then).
    bool ReplaceShape(int32_t oldId, const std::string& componentPath, int32_t& newKind, int32_t& newId);
    void ReplaceInSelectedSymbol(int32_t oldId, int32_t newId, int32_t newKind);
    // The text page: an Edit Text result applied to the text of that id.
    bool EditText(int32_t id, const EditTextResult& edit);
    // The sound page.
    CSoundElement* ReplaceSound(int32_t id, const std::string& path, const ProgressJobRunner& runDialog);
    // Whether the id was listed (the page's row then goes).
    bool RemoveSound(int32_t id);

    // OK: the replaced shapes' unused styles removed, the kept objects dropped, one undo step.
    void Commit();
    // Cancel: every change of the dialog undone, no undo step.
    void Revert();

    ContentLists m_lists;
    std::map<int32_t, int32_t> m_newElements;
    std::vector<ShapeReplacementRecord> m_replacements;
    KeptTexts m_keptTexts;
    KeptSounds m_keptSounds;
    std::vector<ClearedFrameSound> m_clearedFrames;

private:
    MovieIdCounters m_counters;
    bool m_hadMovie = false;
};
