#pragma once

#include "editor/document/progress_job_runner.h"
#include "model/path_point.h"
#include "platform/progress_job.h"
#include "swf/model/movie.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CInstance;
class CLayer;
class CMovieModel;
class CShapeElement;
class CTextRun;
class CTimeline;

namespace SWFMovieData {
class CBtn;
class FontRecord;
class CPicture;
class CShape;
class CSound;
class CSymbol;
class CTextField;
struct FrameRecord;
struct LayerRecord;
} // namespace SWFMovieData
struct MatrixRecord;
struct ColorTransformRecord;

// The texts of the SWF import.
namespace SwfImportStrings {
inline constexpr int kTitleId = 146;
inline constexpr std::string_view kTitle = "Import SWF";                                 // 146
inline constexpr std::string_view kNotAMovie = "'%s' is not a valid flash movie.";       // 200
inline constexpr std::string_view kCannotRead = "Failed to read the file '%s'.";         // 201
// Why the reader refused a file that holds more than the format can.
inline constexpr std::string_view kBeyondLimits = "It is refused: %s.";
// The memory ran out while the file was read or its movie made.
inline constexpr std::string_view kOutOfMemory = "There is not enough memory to import '%s'.";
// A class name of the file that would put its class file outside the chosen folder.
inline constexpr std::string_view kUnsafeClassName =
    "The class '%s' was not saved: its name leads outside the selected folder.";
// A class file that could not be written; the system's reason follows.
inline constexpr std::string_view kClassNotSaved = "The class '%s' was not saved.";
inline constexpr std::string_view kBuildLayer = "Build layer %d";
inline constexpr std::string_view kBuildButton = "Build button %d";
inline constexpr std::string_view kBuildText = "Build text";
inline constexpr std::string_view kBuildImage = "Build image(%s).\n";
inline constexpr std::string_view kBuildSound = "Build sound(%s).\n";
// A movie whose symbols and shapes need more ids than a movie of the editor has.
inline constexpr std::string_view kTooManySymbols =
    "'%s' has %d symbols and shapes, more than the %d a movie of the editor holds, so it is not opened.";
} // namespace SwfImportStrings

// Frees a parsed movie inside the SWF library.
struct SwfMovieDeleter {
    void operator()(SWFMovieData::CMovie* movie) const;
};
using SwfMoviePtr = std::unique_ptr<SWFMovieData::CMovie, SwfMovieDeleter>;

// One outline while a SWF shape is converted: its chain of points from the start point, its bounds, and
// the 1-based SWF style index it is drawn with (a fill index or a line index).
struct ImportOutline {
    CPoint2D start;
    CPoint2D end;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    bool closed = false;
    int32_t fillIndex = 0;
    int32_t lineIndex = 0;
    std::vector<CPathPoint> points;
};
using ImportOutlines = std::vector<ImportOutline>;

// The state of one SWF import: the target movie, the parsed file and the counters that the build steps
// share. Made on the worker thread; after the progress dialog has ended only the UI thread uses it.
class CSwfImporter {
public:
    // The job may be null: then there is no progress and no cancel check.
    CSwfImporter(CMovieModel& movie, CProgressJob* job, std::string path);
    ~CSwfImporter();
    CSwfImporter(const CSwfImporter&) = delete;
    CSwfImporter& operator=(const CSwfImporter&) = delete;

    // Driver.
    // Reads the file: 1 when it was read; 0 after the message of a refused or unreadable file, or when
    // the user declined.
    int Parse();
    // Fills the movie from the parsed file; the movie when the build ran to its end. A file whose movie
    // clips or buttons place themselves (directly or through others) is refused with message 200 and null.
    CMovieModel* Build();
    void BuildLibrary();
    // The shape elements the shapes will make, one for each fill and line their edges use.
    int32_t CountShapeElements() const;
    // False (after the message) when the movie would take more ids than the limit leaves.
    bool WithinIdLimit(int64_t ids) const;

    // Timelines, layers, frames and instances.
    void BuildScenes();
    CTimeline* BuildMovieClip(SWFMovieData::CMovieClip& clip, int32_t id, int step);
    int BuildLayers(SWFMovieData::CMovieClip& clip, int step);
    // A timeline the file gave more frames than its layers fill (empty frames at its end) keeps them all.
    void KeepFrameCount(CTimeline& timeline, int32_t frames);
    void BuildFrames(CLayer& layer, const SWFMovieData::LayerRecord& record, int32_t layerId, int per);
    std::unique_ptr<CInstance> CreateInstance(const SWFMovieData::FrameRecord& record, int32_t layerId,
                                              int32_t frameNumber);
    void ApplyMatrix(CInstance& instance, const MatrixRecord* matrix);
    // The element kind an instance of the symbol gets: a graphic (when its graphic exists), a movie clip, a
    // button or a text; 0 when the symbol cannot be placed.
    int32_t PlacedKindOf(const SWFMovieData::CSymbol& symbol, int32_t id) const;
    // A text's box is moved to (0, 0) after the import, so its instances carry the box's offset.
    void AddTextOffset(CInstance& instance, int32_t id) const;
    // The colour transform of a placement or a button record onto the instance.
    static void ApplyColorTransform(CInstance& instance, const ColorTransformRecord& transform);

    // A library item of the movie for the character: item id and element id are the character id.
    static CInstance* AddLibraryItem(CMovieModel& movie, int32_t kindIndex, int32_t id);

    // Shapes and styles (shape_import.cpp).
    // The shape's elements with their styles: in a graphic symbol with its library item, one layer a style
    // section; or, for a shape of one element that one placement shows (PlacedOnce), the element alone,
    // which that placement shows itself (ShapeElementOf).
    void BuildShapeSymbol(const SWFMovieData::CShape& shape, int32_t id, int step);
    // Whether one frame record of the movie places the character (without a name), and no button does.
    bool PlacedOnce(int32_t id) const {
        return id >= 0 && size_t(id) < m_placements.size() && m_placements[size_t(id)] == 1;
    }
    // The shape element a shape's placement shows in place of a graphic; 0 when it has a graphic.
    int32_t ShapeElementOf(int32_t id) const {
        return id >= 0 && size_t(id) < m_shapeElementOf.size() ? m_shapeElementOf[size_t(id)] : 0;
    }
    // Counts the placements of each character (PlacedOnce).
    void CountPlacements();
    // The shape elements of one style section, from the point record at `index` on; `index` is left
    // after the section.
    std::vector<std::unique_ptr<CShapeElement>> BuildShapeGroup(const SWFMovieData::CShape& shape, size_t& index);
    std::vector<std::unique_ptr<CShapeElement>> GroupOutlines(ImportOutlines& fills, ImportOutlines& lines);
    void JoinOutlines(ImportOutlines& outlines);
    // Q joins P when one of its ends meets one of P's; true when it did (the caller drops Q).
    bool JoinPiece(ImportOutline& p, ImportOutline& q);
    void NestHoles(ImportOutlines& outlines);
    bool IsPointInOutline(const ImportOutline& outline, int x, int y);
    void AppendHoles(ImportOutline& outline, ImportOutlines& holes);
    int32_t ConvertLineStyle(const SWFMovieData::CShape& shape, int index);
    int32_t ConvertFillStyle(CShapeElement& element, const SWFMovieData::CShape& shape, int index);

    // Texts (text_import.cpp).
    void BuildText(const SWFMovieData::CTextField& field, int32_t id, int step);
    void ParseParagraphAttributes(CTextRun& format, std::string_view attributes);
    void ParseFontAttributes(CTextRun& format, std::string_view attributes);
    void ParseAnchorAttributes(CTextRun& format, std::string_view attributes);
    void EntityToChar(CTextRun& run, std::string_view name);

    // ActionScript classes and class registrations.
    static bool IsClassClip(const SWFMovieData::CSymbol* symbol);
    static std::string ClassNameOf(const SWFMovieData::CMovieClip& clip);
    int ApplyClassRegistration(CInstance& item, CTimeline& timeline);
    bool HasClassClips() const;
    void SetClassFolder(const std::string& folder) { m_classFolder = folder; }
    // Refuse (message kTooManySymbols, Build gives null) a movie whose symbols and shapes leave the movie
    // fewer than two ids below the limit for its scene and the symbol its scenes are merged into; 0: any.
    void SetIdLimit(int32_t limit) { m_idLimit = limit; }
    const std::string& GetClassFolder() const { return m_classFolder; }
    // Writes every class file; returns how many were written. Each one that was not (after its message)
    // counts in UnsavedClassFiles.
    int SaveClassFiles();
    int UnsavedClassFiles() const { return m_unsavedClassFiles; }
    bool SaveClassFile(const SWFMovieData::CSymbol* symbol);
    // The file of the class under the class folder, its folder created; empty (after a message) when the
    // name would lead outside the class folder.
    std::string ClassFilePath(const std::string& name);
    bool WriteClassFile(const std::string& name, const std::string& text);

    // Pictures, sounds and buttons.
    void BuildImage(const SWFMovieData::CPicture& picture, int32_t id, int step);
    void BuildSound(SWFMovieData::CSound& sound, int32_t id, int step);
    // Keeps a font that carries its layout with the movie (m_embeddedFonts).
    void KeepFont(const SWFMovieData::FontRecord& font);
    void BuildButton(const SWFMovieData::CBtn& button, int32_t id, int step);

    // Progress on the job (none without one).
    int JobPosition() const;
    int JobMinimum() const;
    int JobMaximum() const;
    void StepTo(int position);
    void SetJobText(const std::string& text);
    void CheckCancel();

    // The symbol of a character id, null beyond the list or in a gap.
    SWFMovieData::CSymbol* SymbolAt(int32_t id) const;
    int32_t SymbolCount() const;
    SWFMovieData::CMovie* GetSwfMovie() const { return m_swfMovie.get(); }
    // Takes a parsed movie (tests, and callers that read the file themselves).
    void SetSwfMovie(SwfMoviePtr movie) { m_swfMovie = std::move(movie); }
    CMovieModel& GetMovie() const { return m_movie; }
    int32_t GetElementCount() const { return m_elementCount; }
    int32_t GetExtraCount() const { return m_extraCount; }

private:
    CMovieModel& m_movie;
    std::string m_path;
    double m_originX = 0.0; // where SWF (0, 0) of the main timeline lies on the stage
    double m_originY = 0.0;
    SwfMoviePtr m_swfMovie;
    bool m_insideSymbol = false; // a movie clip or button timeline is being built
    CProgressJob* m_job;
    std::string m_classFolder;
    int32_t m_elementCount = 0; // the symbol count, then one more for every shape element made
    int32_t m_extraCount = 0;   // the shape elements made
    int m_unsavedClassFiles = 0;
    int32_t m_idLimit = 0;
    std::vector<uint8_t> m_placements;    // by character id: 0 none, 1 one placement, 2 more or named
    std::vector<int32_t> m_shapeElementOf; // by character id
    // The movie's styles made for the file's shapes, by their records.
    std::unordered_map<std::string, int32_t> m_fillStyleIds, m_lineStyleIds;
    // Sound elements made, by character id: they take their parsed sound once the build is done.
    std::vector<int32_t> m_soundIds;
};

// The import job: the target movie, the file and the importer the worker made.
class CSwfImportJob : public CProgressJob {
public:
    CSwfImportJob(int minimum, int maximum, CMovieModel& movie, std::string path)
        : CProgressJob(minimum, maximum), m_movie(movie), m_path(std::move(path)) {}

    CMovieModel& m_movie;
    std::string m_path;
    int32_t m_idLimit = 0; // CSwfImporter::SetIdLimit
    std::unique_ptr<CSwfImporter> m_importer;
};

// The worker: parse and build; success finishes the job, a failure ends it as cancelled.
void SwfImportWorker(CSwfImportJob& job);

// Where the ActionScript classes of an imported file go: asked only for a file that carries classes, with
// the file's folder; the folder, or nothing when none is chosen.
using ClassFolderChoice = std::function<std::optional<std::string>(const std::string& baseFolder)>;
// The choice of the installed folder prompt (none without one).
std::optional<std::string> AskFolderPrompt(const std::string& baseFolder);

// Fills the movie from the SWF or projector file behind the progress dialog "Import SWF", then, when
// the file carries ActionScript classes, takes their folder from the choice and writes them there. 1 when
// the movie was filled and its class files written; 0 when the file was refused, the import cancelled, no
// folder chosen or a class file not written (the caller closes the document then). The classes whose files
// were not written (each after its message) count in `unsavedClasses` when given.
int ImportSwfToDocument(CMovieModel& movie, const std::string& path, const ClassFolderChoice& classFolder,
                        const ProgressJobRunner& runDialog, int* unsavedClasses = nullptr, int32_t idLimit = 0);
// The same with the installed folder prompt, as opening a file in the editor does: a movie the editor
// cannot hold (more symbols and shapes than kSceneLimit leaves room for) is refused before it is built.
int ImportSwfToDocument(CMovieModel& movie, const std::string& path, const ProgressJobRunner& runDialog);
int ImportSwfToDocument(CMovieModel& movie, const std::string& path);
