#pragma once

#include "editor/panels/color_spectrum_core.h"
#include "editor/panels/controls/pane_style_records.h"
#include "editor/panels/gradient_strip_core.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CMovieModel;
class CShapeElement;

// The stroke and fill pane's control ids and its layout (pane client pixels).
namespace ShapePane {
enum Id : int {
    kRed = 1174,
    kGreen = 1175,
    kBlue = 1176,
    kHex = 1179,
    kWidth = 1180,
    kKind = 1184,
    kBitmapList = 1196,
    kImport = 1197,
    kTiled = 1199,
    kScroll = 1203,
    kAlpha = 2146,
    kOptionButton = 2148,
    kCorner = 2147,
    kSides = 2150,
    kPoints = 2151,
    kWidthSlider = 1298,
    kRedSlider = 1299,
    kGreenSlider = 1300,
    kBlueSlider = 1301,
    kAlphaSlider = 1302,
    kSidesSlider = 2149,
    kCornerSlider = 2152,
    kPointsSlider = 2153,
};
enum Target : int { kStroke = 1, kFill = 2 };
enum FillKind : int { kNone = 0, kSolid = 1, kLinear = 2, kRadial = 3, kBitmap = 4 };
// The drawn areas a change repaints.
enum Area : int { kSpectrumArea, kHueArea, kBarArea, kColorStripArea, kStrokeSwatch, kFillSwatch, kBitmapArea };

struct Rect {
    int x, y, width, height;
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
};
inline constexpr Rect kStrokeSwatchRect{8, 4, 50, 26};
inline constexpr Rect kFillSwatchRect{8, 34, 50, 26};
inline constexpr Rect kWidthBox{62, 6, 44, 22};
inline constexpr Rect kKindBox{62, 36, 82, 22};
inline constexpr Rect kSquare{kKindBox.x + kKindBox.width + 2, 6, Spectrum::kSquareWidth, Spectrum::kSquareHeight};
inline constexpr Rect kHueStrip{kSquare.x + kSquare.width + 10, kSquare.y, 19, Spectrum::kSquareHeight};
inline constexpr Rect kGradientBar{9, 70, kWidthBox.x + kWidthBox.width + 2 - 9, 9};
inline constexpr Rect kColorStrip{kHueStrip.x + kHueStrip.width + 18, kSquare.Bottom() - 58, 65, 58};
inline constexpr Rect kHexBox{kColorStrip.x, 6, 80, 24};
// The inner square of a swatch: half its width less 2 in, 3 down, half its width wide, its height less 4.
inline Rect SwatchSquare(const Rect& s) {
    return {s.x + s.width / 2 - 2, s.y + 3, s.width / 2, s.height - 4};
}
// Where the colour palette opens for the stroke and for the fill.
inline constexpr int kPaletteX = 40, kStrokePaletteY = 34, kFillPaletteY = 61;
} // namespace ShapePane

// What the pane core asks of its window.
class IShapePaneView {
public:
    virtual ~IShapePaneView() = default;
    virtual std::string GetEditText(int id) = 0;
    // Shown without a check or a notification.
    virtual void SetEditText(int id, const std::string& text) = 0;
    virtual int GetKindSelection() = 0;
    virtual void SetKindSelection(int index) = 0;
    virtual void ShowControl(int id, bool show) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void SetSliderPos(int id, int position) = 0;
    virtual bool IsTiled() = 0;
    virtual void SetTiled(bool tiled) = 0;
    // The bitmap list: its selected index (-1 none), the image with an id selected, its layout again.
    virtual int GetBitmapSelection() = 0;
    virtual void SetBitmapSelection(int index) = 0;
    virtual void SelectBitmapById(int32_t id) = 0;
    virtual void RefreshBitmapList() = 0;
    virtual void ReloadBitmapImages() = 0;
    virtual void SetOptionIcon(int icon) = 0;
    virtual void Repaint(ShapePane::Area area) = 0;
    // The shared colour palette for the target (pane point given).
    virtual void OpenColorPalette(int target, int x, int y, uint32_t colour) = 0;
    // The picture files chosen in an open-file dialog; false when it was cancelled.
    virtual bool ChooseImageFiles(std::vector<std::string>& paths) = 0;
};

// The editing operations the pane calls; the real ones are the stage's.
class IShapePaneOps {
public:
    virtual ~IShapePaneOps() = default;
    virtual CMovieModel* Movie() = 0;
    virtual void SetLineStyle(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo) = 0;
    virtual void SetStrokeWidth(float width, bool undo) = 0;
    virtual void SetStrokeColor(uint32_t colour, bool undo) = 0;
    virtual void SetStrokeAlpha(uint8_t alpha, bool undo) = 0;
    virtual void SetFillStyle(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                              const int32_t* colours, int32_t bitmapId, bool undo) = 0;
    virtual void SetFillAlpha(uint8_t alpha, bool undo) = 0;
    virtual void BeginEditOperation(int kind) = 0;
    virtual void SelectTool(int32_t tool, int32_t subTool) = 0;
    virtual void SetRectangleCornerRadius(int32_t radius) = 0;
    virtual void SetPolygonSides(int32_t sides) = 0;
    virtual void SetStarPoints(int32_t points) = 0;
    // The shape of the first element of the selection's layer: null when there is no element (isElement
    // false) or the element shows no shape (isElement true).
    virtual CShapeElement* SelectionShape(bool& isElement) = 0;
    virtual CShapeElement* FindShapeById(int32_t id) = 0;
    virtual int32_t AddImageFile(const std::string& folder, const std::string& name) = 0;
    virtual std::vector<std::string> ExtractFramesAsPng(const std::string& path, const std::string& prefix) = 0;
    virtual void AddUndoStep(int step) = 0;
    // The characters that use the shape are rebuilt.
    virtual void RefreshChangedCharacters(const std::vector<int32_t>& shapeIds) = 0;
};

// The Edit Shape page that hosts the pane bound to one shape: told which style ids the shape gave up and
// when its preview must be rebuilt.
class IEditShapePage {
public:
    virtual ~IEditShapePage() = default;
    virtual void OnLineStyleReplaced(int32_t oldId) = 0;
    virtual void OnFillStyleReplaced(int32_t oldId) = 0;
    virtual void RefreshShapePreview() = 0;
};

struct PaneStyleRecord {
    PaneStrokeRecord stroke{1, 0, 0, 0};
    PaneFillRecord fill{1, 0, 0, 0, {}, {}, 0};
};

// The stroke and fill pane without its window: stroke and fill shown and edited, the hue strip and the
// saturation-value square, the gradient stops and the remembered style that decides what an edit applies.
class CShapeCore {
public:
    CShapeCore(IShapePaneView& view, IShapePaneOps& ops);

    // ---- Filled by the stage (nothing applied) ----
    void SetStroke(float width, uint32_t colour, uint8_t alpha);
    void SetSolidFill(uint32_t colour, uint8_t alpha);
    void SetLinearFill(const int32_t* positions, const int32_t* words, int32_t count);
    void SetRadialFill(const int32_t* positions, const int32_t* words, int32_t count);
    void SetNoFill();
    void SetBitmapFill(int32_t bitmapId);
    void SetFillKind(int kind);
    void OnFillKindChanged();
    void SetToolMode(int mode);
    void SetTarget(int target);
    void UpdateControls();
    void EnableControls(bool enable);
    uint32_t GetCurrentColor() const { return m_target == ShapePane::kFill ? m_fillColour : m_strokeColour; }
    uint8_t GetCurrentAlpha() const { return m_target == ShapePane::kFill ? m_fillAlpha : m_strokeAlpha; }
    // The default gradient and the starting styles sent to the editor, once.
    void InitDefaultStyle();

    // ---- The remembered style and applying ----
    int CaptureStyle();
    void StoreStyle();
    int ApplyToSelection(int what);
    void ApplyCurrentStyle();
    // The fill colour the fill swatch shows: when it differs from the one shown, the swatch repaints.
    void ShowStyleInSwatch(uint32_t colour);
    std::optional<uint32_t> SwatchColour() const { return m_swatchColour; }
    int ApplyToEditShape();
    int ApplyStyleToShape(CShapeElement& shape);
    // The pane edits that shape directly until ResetShapeBinding; the page hears of its style changes.
    void BindShape(int32_t shapeId, IEditShapePage* page);
    void ResetShapeBinding();
    int32_t BoundShapeId() const { return m_boundShape; }
    const std::optional<PaneStyleRecord>& Remembered() const { return m_record; }

    // ---- Edits ----
    void OnWidthChanged();
    void OnColorEditChanged(int id); // R, G or B
    void OnAlphaEditChanged();
    void OnHexChanged(bool fromFocusLoss);
    void OnFillKindSelected();
    void OnFillKindDropDown();
    void OnImportClicked();
    void OnTiledClicked();
    void OnOptionChanged(int id);
    int ImportBitmapFill();
    // A press on a slider picture disables its box for the drag; a box holding text out of its range
    // shows its stored value again and the press does not slide (false). The release enables the box.
    bool OnSliderPressed(int sliderId);
    void OnSliderReleased(int sliderId);
    // A colour chosen in the colour palette or with the eyedropper: a stroke that had none gets width 1, a
    // fill without one becomes Solid; then applied. No colour takes the stroke away or sets the fill None.
    void ApplyPaletteColor(uint32_t colour);
    void ApplyNoColor();
    // A colour picked from the stage: the stroke colour while the stroke is edited, else a solid fill.
    void ApplyPickedColor(uint32_t colour);
    // The boxes show the colour; false when it was shown already.
    bool SetColorEdits(uint32_t colour);
    bool ApplyHexText(const std::string& text);
    bool SetAlpha(int alpha);
    void SyncSpectrumToColor();
    void SyncSlidersToEdits();

    // ---- Spectrum and stops ----
    const std::vector<uint32_t>& HueTable() const { return m_hues; }
    const std::vector<std::vector<uint32_t>>& Palettes() const { return m_palettes; }
    int CurrentHue() const { return m_hue; }
    void SetHueFromY(int y);
    void PickPaletteColor(int x, int y);
    int AddStop(int position, uint32_t colour, int alpha);
    int AddStopAt(int x);
    void RemoveStop(int id);
    // Removes the stop at that index when more than one is left, and selects the next one as a right click
    // does; false when nothing was removed.
    bool RemoveStopAndSelect(int index);
    void MoveStop(int id, int position);
    void SetStopsFromArrays(const int32_t* positions, const int32_t* words, int32_t count);
    std::vector<ColorStop> SortStops() const { return SortColorStops(m_stops.data(), int(m_stops.size())); }
    const std::vector<ColorStop>& Stops() const { return m_stops; }
    int SelectedStop() const { return m_selected; }
    void SelectStop(int index) { m_selected = index; }
    int StopX(int index) const;
    int PositionFromX(int x) const;

    // ---- Mouse (pane client points); true when the window should hold the mouse ----
    bool OnLeftDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLeftUp();
    void OnRightUp(int x, int y);
    bool HitHueStrip(int x, int y) const;
    bool HitHueMarker(int x, int y) const;
    bool HitPalette(int x, int y) const;
    bool HitGradientBar(int x, int y) const;
    bool HitStopMarker(int x, int y, int& index) const;
    bool HitStrokeSwatch(int x, int y, bool& onSquare) const;
    bool HitFillSwatch(int x, int y, bool& onSquare) const;

    // ---- State ----
    int Target() const { return m_target; }
    int FillKind() const { return m_fillKind; }
    bool HasStroke() const { return m_hasStroke; }
    int ToolMode() const { return m_toolMode; }
    bool IsEnabled() const { return m_enabled; }
    bool SpectrumShown() const { return m_spectrumShown; }
    bool GradientBarShown() const { return m_barShown; }
    bool HueStripShown() const { return m_hueShown; }
    bool ColorStripShown() const { return m_stripShown; }
    bool FillAllowed() const;
    int CurrentAlpha() const { return m_alpha; }
    uint32_t StrokeColor() const { return m_strokeColour; }
    uint32_t FillColor() const { return m_fillColour; }
    uint8_t FillAlpha() const { return m_fillAlpha; }

    CGradientStripCore& Bar() { return m_bar; }
    CGradientStripCore& ColorStrip() { return m_strip; }
    CColorSpectrumCore& SpectrumView() { return m_spectrum; }

private:
    void SetGradientFill(int kind, const int32_t* positions, const int32_t* words, int32_t count);
    void UpdateGradientStrips();
    void ShowSelectedStop();
    void ApplyColorToSelectedStop();
    void ApplyAlphaToSelectedStop();
    void ShowCurrentHue();
    void GiveStopsAndRepaint();
    uint32_t ColorFromEdits() const { return uint32_t(m_r) | uint32_t(m_g) << 8 | uint32_t(m_b) << 16; }
    float WidthFromEdit();
    int IntFromEdit(int id);
    PaneFillRecord FillFromControls(bool& ok);

    IShapePaneView& m_view;
    IShapePaneOps& m_ops;

    int m_target = ShapePane::kFill;
    int m_fillKind = ShapePane::kNone;
    uint32_t m_strokeColour = 0x0000FF, m_fillColour = 0x0000FF;
    std::optional<uint32_t> m_swatchColour; // what the fill swatch was last given to show
    uint8_t m_strokeAlpha = 100, m_fillAlpha = 100;
    bool m_hasStroke = false;
    int m_alpha = 100;
    int m_r = 0, m_g = 255, m_b = 255;
    int m_colourSource = 0;
    std::vector<ColorStop> m_stops;
    int m_selected = 0;
    bool m_gradientInitialised = false;
    std::vector<uint32_t> m_hues;
    std::vector<std::vector<uint32_t>> m_palettes;
    int m_hue = 0, m_previousHue = 0;
    int m_pickedX = 0, m_pickedY = 0; // relative to the square
    bool m_spectrumShown = false, m_barShown = false, m_hueShown = false, m_stripShown = true;
    bool m_live = false;
    // A live apply happened since the press: the release records its one undo step even though the
    // remembered style already holds what the drag applied.
    bool m_liveApplied = false;
    bool m_stopDrag = false, m_hueDrag = false, m_spectrumDrag = false;
    int m_toolMode = 0;
    bool m_enabled = true;
    std::string m_shownWidth = "0";
    int m_corner = 1, m_sides = 6, m_points = 5;
    int32_t m_boundShape = 0, m_boundLine = -1, m_boundFill = -1;
    IEditShapePage* m_page = nullptr;
    std::optional<PaneStyleRecord> m_record;
    CGradientStripCore m_bar, m_strip;
    CColorSpectrumCore m_spectrum;
};

// The hex box's text for a colour: "#" and two lowercase digits per channel, red first.
std::string HexColorText(uint32_t colour);
// The colour of a hex text read from the right (six digits at most, "#" skipped, others as 0); COLORREF.
uint32_t ParseHexColorText(const std::string& text);
// The picture type of a file by its extension: bmp 1, jpe 2, jpeg 3, jpg 4, gif 5, png 6, else -1.
int ImageFileType(const std::string& path);

// The areas the pane draws itself, into a pane-sized picture: the hue strip with its frame and marker, the
// stop markers under the gradient bar (when it is shown) and both swatches (the bitmap fill's picture is
// drawn over its square by the window).
void PaintShapePaneAreas(CShapeCore& core, quarnel::PixelBuffer& pane, uint32_t background);
// The inside of the fill swatch's square for a gradient: columns of the linear table, or a quarter of the
// rings about the lower right corner.
void DrawGradientPreview(quarnel::PixelBuffer& pane, const CGradientStripCore& bar, int kind, int x, int y, int width,
                         int height);
