#pragma once

#include "editor/document/class_path.h"
#include "model/timeline_kind.h"
#include "swf/model/button.h"
#include "swf/model/movie.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/text_field.h"
#include "swf/model/timeline_records.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class CBitmapElement;
class CEmbeddedFont;
class CFillStyle;
class CFrame;
class CFrameSound;
class CInstance;
class CLayer;
class CLineStyle;
class CLinkage;
class CMovieModel;
class CProgressJob;
class CShapeElement;
class CSoundElement;
class CSoundImpl;
class CSymbolBundle;
class CTextElement;
class CTimeline;
class SWFCompiler;

// What one build is asked for; the caller gives all of it (the builder reads no settings).
struct MovieBuildOptions {
    bool omitTrace = false;   // "Omit Trace While Release": trace() compiles to nothing
    bool testBuild = false;   // Test Movie
    std::string documentPath; // the active document's path, empty for an unsaved document
    // The folders the compiler searches, in order: by default the program's own class folder and ".",
    // what a profile without a "Class Path" gives.
    std::vector<std::string> classPath = MakeClassPath({}, SplitClassPathSetting(kClassPathDefault));
    // Nothing reads the movie after the build: a shape's regions go once it is encoded, so that the movie
    // and the built movie do not both hold every outline.
    bool releaseBuiltShapes = false;
    // Frame, button and clip scripts are compiled as ActionScript 1, without the type checks (the
    // decompiled scripts of an imported movie); classes keep every check.
    bool scriptsAsActionScript1 = false;
};

// A movie the builder refuses to build: a symbol that contains itself (directly or through others) or
// symbols nested deeper than the builder follows. The message names the symbol; nothing is written.
class CBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the editor's movie into the SWF library's movie and writes it. One builder serves one build on
// one thread: construct it with a private copy of the movie, run BuildMovie or BuildPreview once, then
// WriteSwf. Ids of SWF-side symbols are their 1-based positions in the property's symbol list; a symbol
// is appended only after everything it contains, so references always point backwards.
class CMovieBuilder {
public:
    // Symbol-table keys besides the element kind indexes of shapes, groups, movie clips, texts, graphics.
    static constexpr int32_t kSoundKey = 5;
    static constexpr int32_t kPictureKey = 6;

    // The progress record takes the build's progress, is checked for a cancel and receives the compiler's
    // reports; it may be null (previews): then there is none of these.
    explicit CMovieBuilder(CMovieModel* movie, CProgressJob* progress = nullptr, MovieBuildOptions options = {});
    ~CMovieBuilder();
    CMovieBuilder(const CMovieBuilder&) = delete;
    CMovieBuilder& operator=(const CMovieBuilder&) = delete;

    // The whole movie: every scene, the exported items nothing placed, the compiled classes. A cancel
    // leaves as CWorkCancel, a symbol that contains itself as CBuildError.
    SWFMovieData::CMovie* BuildMovie();
    // A one-scene movie of width × height pixels showing the instance, which the caller has positioned
    // for a scene origin of (1800, 1850).
    SWFMovieData::CMovie* BuildPreview(CInstance* instance, double width, double height);
    // BuildSWF's result: 1 written, -1 the file cannot be created or written. Once only: the built movie
    // loses the outlines and timelines it has written.
    int WriteSwf(const std::string& path);

    SWFMovieData::CMovie* GetResult() const { return m_result.get(); }
    CMovieModel* GetMovie() const { return m_movie; }
    CProgressJob* GetProgress() const { return m_job; }
    const MovieBuildOptions& GetOptions() const { return m_options; }
    SWFCompiler* GetCompiler() const { return m_compiler.get(); }
    int GetSceneNumber() const { return m_sceneNumber; }

    // The place being converted: the tops of the three stacks (null when empty).
    CTimeline* CurrentTimeline() const { return m_timelines.empty() ? nullptr : m_timelines.back(); }
    CLayer* CurrentLayer() const { return m_layers.empty() ? nullptr : m_layers.back(); }
    CFrame* CurrentFrame() const { return m_frames.empty() ? nullptr : m_frames.back(); }
    void PushTimeline(CTimeline* timeline) { m_timelines.push_back(timeline); }
    void PopTimeline() { m_timelines.pop_back(); }
    size_t TimelineDepth() const { return m_timelines.size(); }
    size_t LayerDepth() const { return m_layers.size(); }
    size_t FrameDepth() const { return m_frames.size(); }

    // The origin that placements of the current timeline are relative to: a symbol's (2000, 2000), a
    // scene's own.
    void CurrentOrigin(double& x, double& y) const;
    // The placement matrix of an instance relative to an origin, in twips.
    static MatrixRecord InstanceMatrix(const CInstance& instance, double originX, double originY);
    // The instance's colour transform, none when its flag is clear.
    static std::optional<ColorTransformRecord> InstanceColorTransform(const CInstance& instance);

    // Appends a built symbol; its new id (1-based position).
    int AppendSymbol(std::unique_ptr<SWFMovieData::CSymbol> symbol);
    // The symbol table: the SWF id recorded for {kind, model id}, 0 when none.
    int FindSymbol(int32_t kind, int32_t modelId) const;
    void RecordSymbol(int32_t kind, int32_t modelId, int swfId);

    // Element operations: each returns the SWF character id, built on first use when create is set (0
    // when absent and not created). Shapes, movie clips and graphics are looked up in the movie first,
    // then in the bundle.
    int SymbolIdForShape(int32_t id, bool create, CSymbolBundle* bundle = nullptr);
    int SymbolIdForGroup(int32_t id, bool create);
    int SymbolIdForMovieClip(int32_t id, bool create, CSymbolBundle* bundle = nullptr);
    int SymbolIdForGraphic(int32_t id, bool create, CSymbolBundle* bundle = nullptr);
    int SymbolIdForText(int32_t id, bool create);
    int SymbolIdForPicture(CBitmapElement* element);
    int SymbolIdForPicture(int32_t id, bool create = true);
    int SymbolIdForSound(CSoundElement* element);
    int SymbolIdForSound(int32_t id, bool create = true);
    // Buttons are built per placed instance (button table).
    int SymbolIdForButton(CInstance* instance, bool create = true);

    // Timeline walk.
    std::unique_ptr<SWFMovieData::CMovieClip> BuildTimeline(CTimeline* scene, int step);
    std::unique_ptr<SWFMovieData::LayerRecord> BuildLayer(CLayer* layer, int step, CSymbolBundle* bundle);
    // `before`: the layer's last frame before `frame` that made a record (a keyframe or a tween mark), or none.
    std::unique_ptr<SWFMovieData::FrameRecord> BuildFrame(CFrame* frame, const CFrame* before, int step,
                                                          CSymbolBundle* bundle);
    std::unique_ptr<SWFMovieData::PlaceRecord> BuildInstance(CInstance* instance, CSymbolBundle* bundle);
    // Inserts a layer record as scenes and sprites order them: bottom first, a masked layer right above
    // its mask.
    static void InsertLayerRecord(std::vector<std::unique_ptr<SWFMovieData::LayerRecord>>& layers,
                                  std::unique_ptr<SWFMovieData::LayerRecord> record);
    void BuildExportedItems();
    // A movie that needs more characters than a SWF file has ids for is refused (CBuildError naming the
    // count): the ids would wrap and name characters written before.
    void CheckCharacterCount() const;

    // Shapes.
    std::unique_ptr<SWFMovieData::CShape> BuildShape(CShapeElement* shape, CSymbolBundle* bundle);
    SWFMovieData::FillStyleRecord ConvertFillStyle(const CFillStyle& style, const CShapeElement& shape);
    static SWFMovieData::LineStyleRecord ConvertLineStyle(const CLineStyle& style);

    // Symbol timelines, pictures, sounds, linkage.
    std::unique_ptr<SWFMovieData::CMovieClip> BuildSymbolTimeline(CTimeline* timeline, bool isGroupOrGraphic,
                                                                  CSymbolBundle* bundle);
    int BuildWrapperSprite(CTimeline* timeline);
    // The shapes of a graphic that is no more than shapes on one frame, each unmoved and painted in an
    // order one SWF shape keeps (its fills below its lines), bottom first; none otherwise. Such a graphic
    // (every SWF shape imports as one) is written as one shape rather than a sprite, as a player holds it.
    std::vector<CShapeElement*> PlainShapesOf(const CTimeline& graphic, CSymbolBundle* bundle) const;
    std::unique_ptr<SWFMovieData::CShape> BuildMergedShape(const std::vector<CShapeElement*>& shapes,
                                                           CSymbolBundle* bundle);
    int BuildSpriteFromBundle(CSymbolBundle* bundle);
    // A one-frame movie clip around a copy of the instance with its transform reset.
    int BuildWrapperSpriteFor(const CInstance& instance);
    std::unique_ptr<SWFMovieData::CPicture> BuildPictureSymbol(CBitmapElement* element);
    std::unique_ptr<CSoundImpl> BuildSoundSymbol(CSoundElement* element);
    std::unique_ptr<SWFMovieData::SoundInfo> BuildFrameSoundInfo(const CFrameSound& sound);
    void ApplyLinkage(SWFMovieData::CSymbol& symbol, const CLinkage& linkage);

    // Texts.
    std::unique_ptr<SWFMovieData::CTextField> BuildTextField(CTextElement* text);
    // The fonts the field uses that the movie keeps from an imported SWF join the symbols (once each), so
    // that the writer finds them instead of making those fonts from the installed ones.
    void UseKeptFonts(const SWFMovieData::CTextField& field);

    // Buttons.
    std::unique_ptr<SWFMovieData::CBtn> BuildButton(CInstance* instance);
    static uint8_t ButtonStateFlags(const CLayer& layer, const CFrame& frame, bool hasHitFrame);
    bool AddButtonSounds(CTimeline* timeline, SWFMovieData::CBtn& button);
    void FlattenHitArea(CInstance* instance, std::vector<SWFMovieData::ButtonRecord>& records,
                        const MatrixRecord& parent);
    int SymbolIdForInstance(CInstance* instance);

    // ActionScript. The constructor calls CreateCompiler; every compile reports its messages through the
    // job and leaves the bytecode it got (possibly none) in the destination.
    void CreateCompiler();
    void CompileFrameScript(CFrame* frame, SWFMovieData::FrameRecord& record);
    // The instance's clip script as clip event handlers (nothing for an empty script).
    void CompileClipActions(CInstance* instance, SWFMovieData::ActionBytes& out);
    // The button instance's clip script as button handlers (nothing for an empty script).
    void CompileButtonHandlers(CInstance* instance, SWFMovieData::ActionBytes& out);
    // A symbol timeline's init script: `script` (the timeline's own script text), and for a movie clip
    // exported with a class, its Object.registerClass line after it (the class sprites come before the
    // clip). Nothing is compiled when both are empty.
    void CompileInitScript(CTimeline* timeline, const std::string& script, SWFMovieData::ActionBytes& out);
    // Queues a class named by export linkage for the end of the build.
    void LoadClass(const std::string& className);
    int AddCompiledClasses();

    // Effects: true when the instance's effects were built into the record.
    bool BuildEffectInstance(SWFMovieData::PlaceRecord& record, CInstance* instance);

private:
    // The symbols being built or flattened, outermost first: entering one that is already open (a symbol
    // that contains itself), or one more than kMaxSymbolNesting deep, throws CBuildError.
    static constexpr size_t kMaxSymbolNesting = ::kMaxSymbolNesting;
    class OpenSymbol {
    public:
        OpenSymbol(CMovieBuilder& builder, const CTimeline& timeline);
        ~OpenSymbol() { m_open.pop_back(); }
        OpenSymbol(const OpenSymbol&) = delete;
        OpenSymbol& operator=(const OpenSymbol&) = delete;

    private:
        std::vector<const CTimeline*>& m_open;
    };
    std::vector<const CTimeline*> m_openSymbols;
    std::string SymbolNameOf(const CTimeline& timeline) const;

    // Progress position helpers (no job: nothing).
    int JobPosition() const;
    void SetStatus(int position, const std::string& text);
    void Step(int position);
    void CheckCancel();

    CMovieModel* m_movie;                           // not owned
    std::unique_ptr<SWFMovieData::CMovie> m_result; // until the builder goes
    std::unordered_map<int64_t, int> m_symbolTable; // (kind, model id) → the SWF id first recorded
    std::map<const CInstance*, int> m_buttonTable;
    CProgressJob* m_job;
    MovieBuildOptions m_options;
    std::unique_ptr<SWFCompiler> m_compiler;
    std::vector<CTimeline*> m_timelines;
    std::vector<CLayer*> m_layers;
    std::vector<CFrame*> m_frames;
    int m_sceneNumber = 1;
    int32_t m_savedShapeCounter = 0;    // effect bundles continue from here
    int32_t m_savedTimelineCounter = 0;

    // ActionScript and effects (build_scripts.cpp, build_effects.cpp).
    // One compile call for the script of the place; its messages go to the job with the unit.
    int CompileScript(CTimeline* timeline, CLayer* layer, CFrame* frame, CInstance* instance, int sceneNumber,
                      SWFMovieData::ActionBytes& out);
    // The scene number handed to the compiler for scripts of the timeline: 0 off the main timeline.
    int SceneNumberFor(const CTimeline* placing) const;
    // Class sprites for the compiler's class records not added yet; returns how many records were new.
    int AddClassSprites();
    // An empty bundle whose ids continue above the movie's and earlier effect bundles'.
    void PrepareBundle(CSymbolBundle& bundle) const;
    std::set<const CEmbeddedFont*> m_keptFontsUsed;
    std::shared_ptr<const std::vector<std::string>> m_classPath; // the compiler's class path
    size_t m_classRecordsDone = 0;                                // class records already turned into sprites
};
