#pragma once

#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/stroke_fill_core.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/image_grid_ctrl.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>

class CNumberEdit;
class CSliderStatic;
class wxChoice;
class wxCheckBox;
class wxScrollBar;
class wxBitmapButton;

// The editing operations of the stage, as the pane calls them.
std::unique_ptr<IShapePaneOps> MakeStageShapePaneOps();

// The gradient bar and the colour strip of the stroke and fill pane: they paint their core's picture and
// hand the mouse to the pane, which does the hit tests.
class CGradientStrip : public wxWindow {
public:
    CGradientStrip(wxWindow* parent, CGradientStripCore& core, const wxPoint& pos, const wxSize& size);
    CGradientStripCore& Core() { return m_core; }

private:
    void OnPaint(wxPaintEvent& event);
    CGradientStripCore& m_core;
};

// The saturation-value square.
class CColorSpectrum : public wxWindow {
public:
    CColorSpectrum(wxWindow* parent, CColorSpectrumCore& core, const wxPoint& pos, const wxSize& size);
    CColorSpectrumCore& Core() { return m_core; }

private:
    void OnPaint(wxPaintEvent& event);
    CColorSpectrumCore& m_core;
};

// The stroke and fill pane (dialog 182), over CShapeCore: stroke width and colour, the fill kind, the colour
// boxes, hue strip and square, the gradient stops, the bitmap fills and the drawing tool's option box. The
// stage fills it (IShapePane) and every change goes back through the stage's style setters; bound to a shape
// (BindShape) it writes that shape's styles instead.
class CShape : public CResizePane,
               public IShapePane,
               public IStrokeFillPanel,
               public IPanelControls,
               public IColorPaletteTarget,
               public IImageGridHost,
               private IShapePaneView {
public:
    explicit CShape(wxWindow* parent);
    // Tests give their own operations.
    CShape(wxWindow* parent, std::unique_ptr<IShapePaneOps> ops);
    ~CShape() override;

    CShapeCore& Core() { return m_core; }
    wxWindow* Control(int id) const;
    CGradientStrip* GradientBar() const { return m_bar; }
    CGradientStrip* ColorStrip() const { return m_strip; }
    CColorSpectrum* SpectrumWindow() const { return m_spectrum; }
    // The pane's drawn areas as last painted.
    const quarnel::PixelBuffer& PaneAreas() const { return m_areas; }
    // The open-file dialog's stand-in for tests: the files chosen, false for Cancel.
    void SetFileChooser(std::function<bool(std::vector<std::string>&)> chooser) { m_chooser = std::move(chooser); }

    // The Edit Shape page binds the pane to its shape and releases it.
    void BindShape(int32_t shapeId, IEditShapePage* page) { m_core.BindShape(shapeId, page); }
    void ResetShapeBinding() { m_core.ResetShapeBinding(); }

    // IShapePane.
    void ClearBitmapSelection() override;
    void SetBitmapListReload() override;
    void OnImageDeleted(int index) override;
    void SetStroke(float width, uint32_t colour, uint8_t alpha) override { m_core.SetStroke(width, colour, alpha); }
    void SetNoFill() override { m_core.SetNoFill(); }
    void SetSolidFill(uint32_t colour, uint8_t alpha) override { m_core.SetSolidFill(colour, alpha); }
    void SetLinearFill(const int32_t* ratios, const int32_t* colours, int32_t count) override {
        m_core.SetLinearFill(ratios, colours, count);
    }
    void SetRadialFill(const int32_t* ratios, const int32_t* colours, int32_t count) override {
        m_core.SetRadialFill(ratios, colours, count);
    }
    void SetBitmapFill(int32_t bitmapId) override { m_core.SetBitmapFill(bitmapId); }
    void SyncSpectrumToColor() override { m_core.SyncSpectrumToColor(); }
    void StoreStyle() override { m_core.StoreStyle(); }
    void SetToolMode(int32_t mode) override { m_core.SetToolMode(mode); }
    uint8_t GetFillAlpha() const override { return m_core.FillAlpha(); }
    void SetFillKind(int32_t kind) override { m_core.SetFillKind(kind); }
    void RepaintColourArea() override { Refresh(); }
    void UpdateControls() override { m_core.UpdateControls(); }
    int32_t GetBitmapSelection() const override;
    void SetBitmapSelection(int32_t index) override;
    void RepaintFillSwatch() override { Repaint(ShapePane::kFillSwatch); }
    void RepaintBitmapList() override;
    bool EditsStroke() const override { return m_core.Target() == ShapePane::kStroke; }
    void EditFill() override { m_core.SetTarget(ShapePane::kFill); }
    // Showing a fill kind updates the controls; it applies nothing to the selection, which already has it.
    void OnFillKindChanged() override { m_core.UpdateControls(); }
    void TakePickedColour(uint32_t colour) override { m_core.ApplyPickedColor(colour); }
    // IStrokeFillPanel (SetToolMode above serves both).
    void ReloadBitmapList(CMovieModel& movie) override;
    void OnShownAsPropertiesPage() override {}
    // IPanelControls.
    int EnableControls(int enable) override;
    // IColorPaletteTarget.
    void ApplyPaletteColor(uint32_t colour) override { m_core.ApplyPaletteColor(colour); }
    void ApplyNoColor() override { m_core.ApplyNoColor(); }
    // IImageGridHost.
    void RedrawFillSwatch() override { Repaint(ShapePane::kFillSwatch); }
    void ApplyToSelection(int what) override { m_core.ApplyToSelection(what); }

    // The mouse at a pane point, as the window's handlers pass it on (also from the drawn children).
    void MouseDown(const wxPoint& p);
    void MouseMove(const wxPoint& p);
    void MouseUp();
    void MouseRightUp(const wxPoint& p);

private:
    // IShapePaneView.
    std::string GetEditText(int id) override;
    void SetEditText(int id, const std::string& text) override;
    int GetKindSelection() override;
    void SetKindSelection(int index) override;
    void ShowControl(int id, bool show) override;
    void EnableControl(int id, bool enable) override;
    void SetSliderPos(int id, int position) override;
    bool IsTiled() override;
    void SetTiled(bool tiled) override;
    int GetBitmapSelection() override;
    void SelectBitmapById(int32_t id) override;
    void RefreshBitmapList() override;
    void ReloadBitmapImages() override;
    void SetOptionIcon(int icon) override;
    void Repaint(ShapePane::Area area) override;
    void OpenColorPalette(int target, int x, int y, uint32_t colour) override;
    bool ChooseImageFiles(std::vector<std::string>& paths) override;

    void Build();
    CNumberEdit* AddEdit(int id, const wxRect& rect, const char* tip);
    CSliderStatic* AddSlider(int id, CNumberEdit* edit, const wxPoint& at, int minimum, int maximum, int value);
    void OnPaint(wxPaintEvent& event);
    void OnEditChanged(wxCommandEvent& event);
    void OnScroll(wxScrollEvent& event);
    void ForwardMouse(wxWindow* child);

    std::unique_ptr<IShapePaneOps> m_ops;
    CShapeCore m_core;
    std::map<int, wxWindow*> m_controls;
    std::vector<std::unique_ptr<wxEvtHandler>> m_sliderRules;
    std::vector<CSliderStatic*> m_sliders;
    CGradientStrip* m_bar = nullptr;
    CGradientStrip* m_strip = nullptr;
    CColorSpectrum* m_spectrum = nullptr;
    CImageGridCtrl* m_list = nullptr;
    wxScrollBar* m_scroll = nullptr;
    quarnel::PixelBuffer m_areas;
    bool m_filling = false; // the pane writes a box: no handler runs
    bool m_captured = false;
    wxWeakRef<CColorPalatteDLG> m_palette;
    IColorPaletteTarget* m_previousPaletteTarget = nullptr;
    std::function<bool(std::vector<std::string>&)> m_chooser;
};
