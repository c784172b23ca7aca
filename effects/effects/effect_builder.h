#pragma once

#include "effects/effects/effect_files.h"
#include "effects/effects/effect_shapes.h"
#include "effects/effects/effect_tween.h"
#include "templates/common/template_builder.h"
#include "model/effect_inf.h"
#include "model/layer.h"
#include "model/timeline.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSymbolBundle;
class CTextRun;

// The transform keys of one section of a transform file.
struct SectionTransform {
    double scaleX = 0, scaleY = 0, translateX = 0, translateY = 0;
    double rotationSkew0 = 0, rotationSkew1 = 0, skewXAngle = 0, skewYAngle = 0;
    int colorMultiply[4] = {}; // red, green, blue, alpha
    int colorAdding[4] = {};
    int percent = 0;
};

// The engine behind CreateEffect: turns one effect entry of a placed object into a movie clip (the bundle's
// main timeline) whose frames hold transformed copies of the object or of its pieces, with every
// sub-clip, shape and style it needs added to the bundle under the bundle's ids. One builder per call.
//
// Positions in the clip are relative to (2000, 2000), the symbol origin of the model: every build works on
// a normalised clone of the object (the subject).
class CEffectBuilder : public CTemplateBuilder {
public:
    // The movie owns the object (its style tables are searched first, its texts and groups give the
    // pieces); info is the entry's parameters, which the settings step fills from the category file and
    // the build writes its frame count into. The effect files are read from the folder.
    CEffectBuilder(CMovieModel* movie, CSymbolBundle* bundle, CEffectInf* info, std::filesystem::path effectFolder);

    // The category section: files, frames, stagger, proportional tweening, radius, the entry's defaults and
    // its overrides.
    void ReadSettings();
    // The clip for the instance; returns its frames (the configured frames when the object gives nothing to
    // build).
    int BuildEffect(const CInstance& instance);
    // The clip of an object following a motion path over the entry's frames (20 when it has none).
    int BuildEffectAlongPath(const CInstance& instance, const CShapeElement& path);

    // Pieces: a text's glyphs or a group's members; returns the text's run count or the group's member
    // count (0 for other kinds).
    int BreakApart(const CInstance& subject, InstanceList& pieces);
    // Frames for n pieces within a requested total (0: the configured frames stand).
    void FitPieceFrames(int pieceCount, int requested);

    int Frames() const { return m_frames; }
    int Interval() const { return m_interval; }
    void SetFrames(int frames) { m_frames = frames; }
    void SetInterval(int interval) { m_interval = interval; }
    const std::vector<int>& SegmentFrames() const { return m_segmentFrames; }
    const std::string& FileName(int k) const { return m_fileNames[size_t(k & 1)]; }
    const TweenParams& Tween() const { return m_tween; }

    // Transform files (the states of one file for a base instance, and its frame counts).
    int CountTransformFrames(int file);
    void AdjustLastSegment(int sum);
    int RunTransformFile(InstanceList& states, const CInstance& base, int file, int listPosition);

    // Shapes and instances of effects.
    int32_t LineStyle(float width, uint32_t rgb, uint8_t alpha);
    int32_t FillStyle(int32_t kind, uint32_t rgb, uint8_t alpha, std::span<const CGradientStop> stops = {});
    int32_t AddBundleShape(std::unique_ptr<CShapeElement> shape);
    // A rectangle or ellipse about the origin with the given half sizes, added to the bundle.
    int32_t AddRectShape(double halfWidth, double halfHeight, int32_t lineId, int32_t fillId);
    int32_t AddEllipseShape(double radiusX, double radiusY, int32_t lineId, int32_t fillId, int startPoint);
    int32_t MakeGlyphShape(const ShapeBounds& bounds, std::span<const CPoint2D> points,
                           std::span<const uint8_t> commands, uint32_t glyphColour);
    std::unique_ptr<CInstance> NewShapeInstance(int32_t shapeId, double x, double y) const;
    std::unique_ptr<CInstance> NewShapeInstanceAt(double x, double y, double halfWidth, double halfHeight,
                                                  int32_t shapeId) const;
    std::unique_ptr<CInstance> CopyInstanceAt(const CInstance& instance, double x, double y) const;

private:
    // The clip and its frames.
    std::unique_ptr<CTimeline> NewEffectTimeline() const;
    CLayer* AppendLayer(CTimeline& timeline, LayerKind kind) const;
    CFrame* NewEffectFrame(CLayer& layer) const;
    void PlaceInstance(CFrame& frame, std::unique_ptr<CInstance> instance) const;
    void FillLayerWithCopies(CLayer& layer, const CInstance& instance, int n) const;
    // One state per frame, in order; the states are consumed.
    void FillLayerFromStates(CLayer& layer, InstanceList& states) const;
    // An auxiliary clip joins the bundle; returns its bundle id.
    int32_t AddAuxiliaryClip(std::unique_ptr<CTimeline> clip);
    // A plain instance of a bundle clip at (x, y), with the skew and colour flags.
    std::unique_ptr<CInstance> NewClipInstance(int32_t clipId, double x, double y) const;
    // The clip's first layer becomes a mask with that many masked layers behind it; returns the first
    // masked layer.
    CLayer* MakeMaskLayers(int maskedLayers);
    int RequestedFrames() const;
    void Finish(std::unique_ptr<CTimeline> clip);
    int CappedInterval(int steps) const;

    // The dispatch on (category, effect number).
    int BuildFrames(CLayer& layer, const CInstance& subject, InstanceList* pieces);
    bool IsWholeObjectRecipe() const;
    bool Is(int category, int effect) const;

    // Transforms of transform-file sections.
    const EffectIniFile& TransformFile(int file);
    void ReadTransformKeys(const EffectIniFile& file, std::string_view section);
    void ReadEaseKeys(const EffectIniFile& file, std::string_view section);
    void ApplyTransform(CInstance& state) const;
    void ApplyTransformWithOverrides(CInstance& state) const;
    void BuildTransformSegment(InstanceList& states, std::unique_ptr<CInstance>& current, const CInstance& base,
                               int file, int index, int listPosition);

    // Frame layouts and the transform-file recipes.
    int LayFrames(CLayer& layer, InstanceList& states);
    int LayStaggeredFrames(CLayer& layer, const InstanceList& pieces, InstanceList& deltas);
    int BuildFromTransformFile(CLayer& layer, const CInstance& subject, InstanceList* pieces, int file);
    int BuildDefault(CLayer& layer, const CInstance& subject, InstanceList* pieces);
    int BuildMirroredPair(CLayer& layer, const CInstance& subject, InstanceList* pieces);
    void SpreadMirroredPair(CLayer& first, CLayer& second, const InstanceList* pieces, int result);
    int BuildTwoFileSequence(CLayer& layer, const CInstance& subject, InstanceList* pieces);
    int BuildOrbit(CLayer& layer, const CInstance& subject, InstanceList* pieces, bool elliptic);
    int BuildCarousel(CLayer& layer, const CInstance& subject, InstanceList* pieces);
    std::unique_ptr<CShapeElement> OrbitPath(bool elliptic) const;

    // The special recipes.
    int BuildTypewriter(CLayer& layer, const CInstance& subject, InstanceList* pieces);
    int BuildDotReveal(CLayer& layer, const CInstance& subject);
    int BuildBlinds(CLayer& layer, const CInstance& subject, bool leaving);
    int BuildIris(CLayer& layer, const CInstance& subject, bool leaving);
    int BuildStripWipe(CLayer& layer, const CInstance& subject, bool leaving);
    int BuildBoardScript(CLayer& layer, const CInstance& subject, bool leaving);
    int BuildEcho(CLayer& layer, const CInstance& subject);
    int BuildPassWipe(CLayer& layer, const CInstance& subject);
    int BuildShine(CLayer& layer, const CInstance& subject);
    int BuildRainbowSweep(CLayer& layer, const CInstance& subject);
    // The states of a tween of two states over the frames: first, intermediates, second; just the single
    // state for one frame, nothing for none.
    InstanceList TweenChain(const CInstance& first, const CInstance& second, const CInstance& single) const;
    // Such a tween, one state per frame, in a new auxiliary clip; returns the clip's bundle id.
    int32_t TweenIntoClip(const CInstance& first, const CInstance& second, const CInstance& single);

    // Pieces.
    void MakeGlyphPiece(const CTextRun& run, const CInstance& text, InstanceList& pieces);

    CSymbolBundle* m_bundle;
    CEffectInf* m_info;
    std::filesystem::path m_folder;
    std::optional<EffectIniFile> m_transformFiles[2]; // opened on first use
    CTimeline* m_clip = nullptr;                      // while a build runs

    bool m_loop = true;
    int m_pieceOrder = 0;
    int m_frames = 0;
    std::vector<int> m_segmentFrames;
    int m_minimumPieceFrames = 1;
    int m_interval = 0;
    bool m_proportional = false;
    bool m_breakApart = true;
    bool m_border = false;
    float m_borderWidth = 0;
    uint32_t m_borderColour = 0;
    bool m_customFill = false;
    int m_fillKind = 0;
    uint32_t m_fillColour = 0;
    std::vector<CGradientStop> m_gradientStops;
    int m_gradientAngle = 0;
    TweenParams m_tween;
    std::string m_fileNames[2];
    std::unique_ptr<CShapeElement> m_pathShape; // the motion path of every tween while set
    const CShapeElement* m_path = nullptr;
    int m_fileRadius = 0;
    std::optional<double> m_overrideScaleX, m_overrideScaleY;
    std::optional<double> m_overrideMoveX, m_overrideMoveY, m_overrideSkewX, m_overrideSkewY, m_overrideRadius;
    SectionTransform m_section;
};
