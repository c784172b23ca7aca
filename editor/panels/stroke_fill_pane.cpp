/*
 * Shows a panel for editing stroke and fill, and turns wxWidgets events into calls on m_core. The
 * core gets the pane as its view and an IShapePaneOps for its work on the movie, so control values
 * flow back through methods such as GetEditText(), SetEditText() and Repaint(). The flag m_filling
 * marks the times when the pane itself is setting controls, and handlers that check it then stay
 * quiet. Controls are found by id in m_controls, which Build() fills, so Build() has to run before
 * the view methods are used. Swatches and other drawn areas are painted on the pane, while the
 * spectrum, gradient bar and colour strip are child windows that send their mouse input back to
 * it.
 */
#include "editor/panels/stroke_fill_pane.h"

#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/number_edit_event.h"
#include "editor/panels/controls/pixel_bitmap.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/picture_factory.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/operations/tools.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/bitmap_element.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/shape_element.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/stattext.h>

using namespace ShapePane;

namespace {

constexpr const char* kImportFilter =
    "All Image Files (*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|"
    "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|GIF Files (*.gif)|*.gif|"
    "PNG Files (*.png)|*.png"; // 157

// Packs red into the lowest byte and blue into the third, and drops alpha. For example, the colour
// 0x33, 0x99, 0xFF becomes 0xFF9933.
uint32_t ColorRefOf(const wxColour& c) {
    return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
}

// The stage's operations.
class StageShapePaneOps : public IShapePaneOps {
public:
    CMovieModel* Movie() override { return GetCurrentMovie(); }
    // The leading :: here and below selects the free function. Without it the name would find the
    // member itself, and a call with the same arguments would recurse without end.
    void SetLineStyle(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo) override {
        ::SetLineStyle(on, width, colour, alpha, undo);
    }
    void SetStrokeWidth(float width, bool undo) override { ::SetStrokeWidth(width, undo); }
    void SetStrokeColor(uint32_t colour, bool undo) override { ::SetStrokeColor(colour, undo); }
    void SetStrokeAlpha(uint8_t alpha, bool undo) override { ::SetStrokeAlpha(alpha, undo); }
    void SetFillStyle(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                      const int32_t* colours, int32_t bitmapId, bool undo) override {
        ::SetFillStyle(kind, colour, alpha, count, ratios, colours, bitmapId, undo);
    }
    void SetFillAlpha(uint8_t alpha, bool undo) override { ::SetFillAlpha(alpha, undo); }
    // The cast yields null both when there is no stage and when the stage is another kind of view,
    // and in either case the call does nothing.
    void BeginEditOperation(int kind) override {
        if (auto* stage = dynamic_cast<CDrawView*>(GetActiveViews().stage))
            stage->BeginEditOperation(kind);
    }
    void SelectTool(int32_t tool, int32_t subTool) override { ::SelectTool(tool, subTool, true, true); }
    void SetRectangleCornerRadius(int32_t radius) override { ::SetRectangleCornerRadius(radius); }
    void SetPolygonSides(int32_t sides) override { ::SetPolygonSides(sides); }
    void SetStarPoints(int32_t points) override { ::SetStarPoints(points); }
    // Gives two answers: isElement tells whether the selection resolves to an instance at all, and
    // the return value is its shape. A true isElement with a null result therefore means that
    // something is selected but no shape was found for it, or that there is no current movie.
    CShapeElement* SelectionShape(bool& isElement) override {
        CInstance* element = GetInstanceOfElement(GetSelection());
        isElement = element != nullptr;
        CMovieModel* movie = GetCurrentMovie();
        if (!element || !movie || element->FirstKind() != 1)
            return nullptr;
        return movie->FindShape(element->FirstElementId());
    }
    CShapeElement* FindShapeById(int32_t id) override { return ::FindShapeById(id); }
    int32_t AddImageFile(const std::string& folder, const std::string& name) override {
        return AddImageFileToMovie(folder, name);
    }
    std::vector<std::string> ExtractFramesAsPng(const std::string& path, const std::string& prefix) override {
        return ExtractImageFramesAsPng(path, prefix);
    }
    void AddUndoStep(int step) override { ::AddUndoStep(step); }
    // The characters that show the shape, inside symbols too (whose outlines hold copies of the shape's
    // contours), are rebuilt with the stage's next paint.
    void RefreshChangedCharacters(const std::vector<int32_t>& ids) override {
        // All ids are invalidated before the single redraw, so one paint covers the whole batch.
        // Without a stage the invalidation still happens.
        for (const int32_t id : ids)
            InvalidateShapeUsers(id);
        if (IStageView* stage = GetActiveViews().stage) {
            stage->SetDisplayStale();
            stage->RedrawNow();
        }
    }
};

} // namespace

std::unique_ptr<IShapePaneOps> MakeStageShapePaneOps() {
    return std::make_unique<StageShapePaneOps>();
}

// ---- Drawn children ----

CGradientStrip::CGradientStrip(wxWindow* parent, CGradientStripCore& core, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE), m_core(core) {
    // wxAutoBufferedPaintDC in OnPaint() needs this background style. It also stops the system
    // from erasing the window before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The core learns its size here and no size handler is bound, so resizing the window later
    // would need another call to the core.
    m_core.SetClientSize(size.x, size.y);
    Bind(wxEVT_PAINT, &CGradientStrip::OnPaint, this);
}

void CGradientStrip::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The parent's background goes to the core as a packed colour, so the strip can blend with the
    // pane around it. Displays of 24 bits or more ask for the 32-bit form, others for the 16-bit
    // one.
    const uint32_t background = ColorRefOf(GetParent()->GetBackgroundColour());
    dc.DrawBitmap(PixelBufferBitmap(m_core.Paint(wxDisplayDepth() >= 24 ? 32 : 16, background)), 0, 0);
}

CColorSpectrum::CColorSpectrum(wxWindow* parent, CColorSpectrumCore& core, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE), m_core(core) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_core.SetSize(size.x, size.y);
    Bind(wxEVT_PAINT, &CColorSpectrum::OnPaint, this);
}

void CColorSpectrum::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // While the marker is dragged the picture holds the XOR-drawn cross; it is shown as it is.
    dc.DrawBitmap(PixelBufferBitmap(m_core.IsDragging() ? m_core.Picture() : m_core.Paint()), 0, 0);
}

// ---- The pane ----

CShape::CShape(wxWindow* parent) : CShape(parent, MakeStageShapePaneOps()) {}

// The core is built from *m_ops, so m_ops must be initialised first. That order comes from the
// member declarations in the class, not from this list. The core also receives the pane before any
// control exists.
CShape::CShape(wxWindow* parent, std::unique_ptr<IShapePaneOps> ops)
    : CResizePane(parent, PanelDialogs::kStrokeFill), m_ops(std::move(ops)), m_core(*this, *m_ops) {
    SetName("CShape");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Must come before the core's first calls into the view: GetKindSelection() and others use the
    // looked-up control without a null check.
    Build();
    // The earlier target is kept so that the destructor can put it back.
    m_previousPaletteTarget = SetColorPaletteTarget(kColorTargetShape, this);
    Bind(wxEVT_PAINT, &CShape::OnPaint, this);
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, &CShape::OnEditChanged, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { MouseDown(e.GetPosition()); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { MouseMove(e.GetPosition()); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { MouseUp(); });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { MouseRightUp(e.GetPosition()); });
    // The capture is already gone when this arrives, so nothing is released here. The core is
    // still told that the button is up, otherwise a drag would stay open. wxWidgets expects a
    // window that captures the mouse to handle this event.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_captured = false;
        m_core.OnLeftUp();
    });
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent&) {
            if (!m_filling)
                m_core.OnFillKindSelected();
        },
        kKind);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.OnImportClicked(); }, kImport);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_core.OnTiledClicked(); }, kTiled);
    // Tracking events scroll the list while the thumb is dragged, and the changed event covers the
    // final position.
    m_scroll->Bind(wxEVT_SCROLL_CHANGED, &CShape::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_THUMBTRACK, &CShape::OnScroll, this);

    // The starting state: the default gradient and styles, the kind, the controls.
    m_core.InitDefaultStyle();
    SetKindSelection(m_core.FillKind());
    m_core.UpdateControls();
    RefreshBitmapList();
}

CShape::~CShape() {
    if (m_captured && HasCapture())
        ReleaseMouse();
    // The handlers must be popped while the sliders still exist, since the base class destroys
    // child windows later. Passing false keeps wxWidgets from deleting them, because m_sliderRules
    // owns them.
    for (CSliderStatic* slider : m_sliders)
        slider->PopEventHandler(false);
    SetColorPaletteTarget(kColorTargetShape, m_previousPaletteTarget);
}

// An unknown id gives null. Callers that use dynamic_cast or test the pointer accept this, while
// those with static_cast rely on Build() having registered the control.
wxWindow* CShape::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// The parent window owns the new box, and m_controls just keeps a plain pointer for lookup. The
// caller still has to set its range and format with InitDouble().
CNumberEdit* CShape::AddEdit(int id, const wxRect& rect, const char* tip) {
    auto* edit = new CNumberEdit(this, id, rect.GetPosition(), rect.GetSize());
    if (tip)
        edit->SetToolTip(tip);
    m_controls[id] = edit;
    return edit;
}

CSliderStatic* CShape::AddSlider(int id, CNumberEdit* edit, const wxPoint& at, int minimum, int maximum, int value) {
    auto* slider = new CSliderStatic(this, id, at);
    slider->Setup(minimum, maximum, value, edit, id != kWidthSlider);
    m_controls[id] = slider;
    // A press first checks the box's text: a pushed handler sees it before the slider does.
    auto rules = std::make_unique<wxEvtHandler>();
    // When the core refuses the press, the slider is disarmed before it sees the event. Skip()
    // then passes the event on; without it the slider would never receive the click.
    rules->Bind(wxEVT_LEFT_DOWN, [this, slider](wxMouseEvent& event) {
        if (!m_core.OnSliderPressed(slider->GetId()))
            slider->SetArmed(false);
        event.Skip();
    });
    rules->Bind(wxEVT_LEFT_UP, [this, slider](wxMouseEvent& event) {
        m_core.OnSliderReleased(slider->GetId());
        event.Skip();
    });
    // The slider gets a raw pointer while ownership moves into m_sliderRules. Moving the
    // unique_ptr, or growing the vector, leaves the handler at the same address.
    slider->PushEventHandler(rules.get());
    m_sliderRules.push_back(std::move(rules));
    m_sliders.push_back(slider);
    return slider;
}

void CShape::Build() {
    SetMinSize(wxSize(kHexBox.Right() + 90, 128));
    SetSize(GetMinSize());
    // Keeps value and focus events raised during construction from reaching the core while some
    // controls are not created yet.
    m_filling = true;
    CNumberEdit* width =
        AddEdit(kWidth, {kWidthBox.x, kWidthBox.y, kWidthBox.width, kWidthBox.height + 2}, "Line Width");
    width->InitDouble(0, 0, 10, 2, NumberEditMode::Decimal, false);
    // The slider runs from 0 to 40 while its box runs from 0 to 10, so a position can't be read
    // directly as a width. The channel sliders below share the range of their boxes.
    AddSlider(kWidthSlider, width, {kWidthBox.Right() + 1, kWidthBox.y + 4}, 0, 40, 0);
    auto* kind = new wxChoice(this, kKind, {kKindBox.x, kKindBox.y - 2}, {kKindBox.width, -1});
    // The position of an item is its fill kind, because SetKindSelection() receives
    // m_core.FillKind() as an index. Reordering these strings alone would show the wrong kind.
    for (const char* item : {"None", "Solid", "Linear", "Radial", "Bitmap"})
        kind->Append(item);
    kind->SetToolTip("Fill Style");
    // Opening the kind box makes the fill the edited part.
    kind->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        // Focus events have to be skipped so that the native control can finish its own focus
        // handling.
        e.Skip();
        if (!m_filling)
            m_core.OnFillKindDropDown();
    });
    m_controls[kKind] = kind;

    // Alpha is held as a percentage from 0 to 100, unlike the colour channels, which run from 0 to
    // 255.
    static const struct {
        int id, slider;
        const char* tip;
        int value, maximum;
    } kChannels[] = {{kRed, kRedSlider, "Red", 0, 255},
                     {kGreen, kGreenSlider, "Green", 255, 255},
                     {kBlue, kBlueSlider, "Blue", 255, 255},
                     {kAlpha, kAlphaSlider, "Alpha", 100, 100}};
    // Rows start at 6 and step by 24, giving 6, 30, 54 and 78. The percent sign's 6 + 3 * 24 + 3 =
    // 81 therefore puts it beside the fourth row, alpha.
    int y = 6;
    for (const auto& c : kChannels) {
        CNumberEdit* edit = AddEdit(c.id, {kHexBox.Right() + 8, y, 50, 22}, c.tip);
        edit->InitDouble(c.value, 0, c.maximum, 0, NumberEditMode::Integer, false);
        AddSlider(c.slider, edit, {kHexBox.Right() + 59, y + 4}, 0, c.maximum, c.value);
        y += 24;
    }
    new wxStaticText(this, wxID_ANY, "%", {kHexBox.Right() + 72, 6 + 3 * 24 + 3});
    CNumberEdit* hex = AddEdit(kHex, {kHexBox.x, kHexBox.y, kHexBox.width, kHexBox.height}, "Hex");
    // The upper limit 16777215 is 0xFFFFFF, the largest 24-bit colour. The length limit of 7
    // leaves room for six digits and one more character.
    hex->InitDouble(0, 0, 16777215, 0, NumberEditMode::HexColor, false);
    hex->SetMaxLength(7);
    // Leaving the box reports the text with true, while changes during editing arrive through
    // OnEditChanged() with false.
    hex->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (!m_filling)
            m_core.OnHexChanged(true);
    });

    // The list and its scroll bar start at the same corner as the spectrum created below, so
    // visibility decides which of them the user sees. The list takes 182 pixels, then comes a gap
    // of 2 and a bar of 16.
    m_list = new CImageGridCtrl(this, kBitmapList, this, {kSquare.x, kSquare.y}, {182, kSquare.height});
    m_controls[kBitmapList] = m_list;
    m_list->SetCursor(wxCursor(wxCURSOR_HAND));
    m_scroll = new wxScrollBar(this, kScroll, {kSquare.x + 184, kSquare.y}, {16, kSquare.height}, wxSB_VERTICAL);
    m_controls[kScroll] = m_scroll;
    auto* import = new wxBitmapButton(
        this, kImport,
        DrawnBitmap(
            16, 16, *wxWHITE,
            [](wxDC& dc) {
                dc.SetPen(*wxBLACK_PEN);
                dc.SetBrush(wxBrush(wxColour(0x33, 0x99, 0xFF)));
                dc.DrawRectangle(1, 3, 14, 11);
                dc.SetBrush(*wxGREEN_BRUSH);
                dc.DrawPolygon(3, std::array<wxPoint, 3>{wxPoint(3, 12), wxPoint(8, 6), wxPoint(13, 12)}.data());
            }),
        {62, 64}, {24, 24});
    import->SetToolTip("Import Image");
    m_controls[kImport] = import;
    m_controls[kTiled] = new wxCheckBox(this, kTiled, "Tile&d", {90, 68});

    // The blank bitmap is a placeholder of the size that SetOptionIcon() draws.
    auto* option = new wxBitmapButton(this, kOptionButton, wxBitmap(20, 20), {8, 100}, {26, 24});
    m_controls[kOptionButton] = option;
    static const struct {
        int id, slider, value, minimum;
    } kOptions[] = {{kCorner, kCornerSlider, 1, 1}, {kSides, kSidesSlider, 6, 3}, {kPoints, kPointsSlider, 5, 3}};
    // The three boxes share one position, and so do their sliders, so showing one pair has to go
    // along with hiding the others. Sides and points start at 3, the fewest that make a polygon.
    for (const auto& o : kOptions) {
        CNumberEdit* edit = AddEdit(o.id, {38, 101, 40, 22}, nullptr);
        edit->InitDouble(o.value, o.minimum, 50, 0, NumberEditMode::Integer, false);
        AddSlider(o.slider, edit, {79, 105}, o.minimum, 50, o.value);
    }

    m_spectrum =
        new CColorSpectrum(this, m_core.SpectrumView(), {kSquare.x, kSquare.y}, {kSquare.width, kSquare.height});
    m_spectrum->SetToolTip("Saturation, Value");
    // The window is one pixel larger than kGradientBar on each side.
    m_bar = new CGradientStrip(this, m_core.Bar(), {kGradientBar.x - 1, kGradientBar.y - 1},
                               {kGradientBar.width + 2, kGradientBar.height + 2});
    m_bar->SetToolTip("Click to add Gradient Pointer.Right click to remove. ");
    m_strip = new CGradientStrip(this, m_core.ColorStrip(), {kColorStrip.x, kColorStrip.y},
                                 {kColorStrip.width, kColorStrip.height});
    for (wxWindow* child :
         {static_cast<wxWindow*>(m_spectrum), static_cast<wxWindow*>(m_bar), static_cast<wxWindow*>(m_strip)})
        ForwardMouse(child);
    m_filling = false;
}

// Mouse events don't travel up to the parent in wxWidgets, so clicks on a drawn child would be
// lost to the pane. Positions are shifted into pane coordinates: a child at (10, 20) hit at (3, 4)
// reports (13, 24).
void CShape::ForwardMouse(wxWindow* child) {
    const auto at = [child](wxMouseEvent& e) { return child->GetPosition() + e.GetPosition(); };
    child->Bind(wxEVT_LEFT_DOWN, [this, at](wxMouseEvent& e) { MouseDown(at(e)); });
    child->Bind(wxEVT_MOTION, [this, at](wxMouseEvent& e) { MouseMove(at(e)); });
    child->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { MouseUp(); });
    child->Bind(wxEVT_RIGHT_UP, [this, at](wxMouseEvent& e) { MouseRightUp(at(e)); });
}

void CShape::MouseDown(const wxPoint& p) {
    // The core decides whether the press starts something that needs the capture. Capturing sends
    // later moves and the release to the pane even when the press began on a child or the pointer
    // leaves the window.
    if (m_core.OnLeftDown(p.x, p.y) && !HasCapture()) {
        CaptureMouse();
        m_captured = true;
    }
    Refresh();
}

void CShape::MouseMove(const wxPoint& p) {
    // The drawn areas' tips, by where the pointer is.
    const auto within = [&p](const Rect& r) { return p.x >= r.x && p.x < r.Right() && p.y >= r.y && p.y < r.Bottom(); };
    const char* tip = within(SwatchSquare(kStrokeSwatchRect))       ? "Line Color"
                      : within(SwatchSquare(kFillSwatchRect))       ? "Fill Color"
                      : m_core.HueStripShown() && within(kHueStrip) ? "Hue"
                                                                    : nullptr;
    // The tip is changed just when it differs, so moving within one area doesn't set it again with
    // each event.
    if (tip && GetToolTipText() != tip)
        SetToolTip(tip);
    else if (!tip && !GetToolTipText().empty())
        UnsetToolTip();
    m_core.OnMouseMove(p.x, p.y);
    if (m_core.SpectrumView().IsDragging())
        m_spectrum->Refresh();
}

void CShape::MouseUp() {
    // The capture is released just when this pane took it and still holds it. The core hears of
    // the release in either case.
    if (m_captured && HasCapture())
        ReleaseMouse();
    m_captured = false;
    m_core.OnLeftUp();
    Refresh();
}

void CShape::MouseRightUp(const wxPoint& p) {
    m_core.OnRightUp(p.x, p.y);
    Refresh();
}

void CShape::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The buffer is kept between paints and replaced when the client size differs. The lower bound
    // of 1 avoids an empty buffer when the pane has no width or height.
    if (m_areas.Width() != size.x || m_areas.Height() != size.y)
        m_areas = quarnel::PixelBuffer(std::max(size.x, 1), std::max(size.y, 1));
    PaintShapePaneAreas(m_core, m_areas, ColorRefOf(GetBackgroundColour()));
    dc.DrawBitmap(PixelBufferBitmap(m_areas), 0, 0);
    // The bitmap fill's picture in the fill swatch's square, on white when it has transparency.
    CMovieModel* movie = m_ops->Movie();
    // The index can be -1 after ClearBitmapSelection(), or lie past the end once images are
    // removed, so both bounds are checked before the lookup.
    const int index = m_list->GetSelectedIndex();
    if (m_core.FillKind() == kBitmap && movie && index >= 0 && index < movie->GetImageCount())
        if (const CBitmapElement* element = movie->GetImageAt(index))
            if (const quarnel::Image* image = element->GetImage(); image && !image->IsEmpty()) {
                const Rect s = SwatchSquare(kFillSwatchRect);
                const quarnel::PixelBuffer picture = quarnel::PixelBuffer::FromImage(*image);
                // The picture is stretched to the square less 6 pixels and drawn 3 pixels in,
                // leaving a 3-pixel rim: a 20-pixel square would hold a 14-pixel picture. The
                // aspect ratio is not kept.
                wxImage scaled =
                    PixelBufferBitmap(picture).ConvertToImage().Scale(s.width - 6, s.height - 6, wxIMAGE_QUALITY_HIGH);
                dc.DrawBitmap(wxBitmap(scaled), s.x + 3, s.y + 3);
            }
}

void CShape::OnEditChanged(wxCommandEvent& event) {
    if (m_filling)
        return;
    switch (event.GetId()) {
    case kWidth:
        m_core.OnWidthChanged();
        break;
    case kRed:
    case kGreen:
    case kBlue:
        m_core.OnColorEditChanged(event.GetId());
        break;
    case kAlpha:
        m_core.OnAlphaEditChanged();
        break;
    case kHex:
        m_core.OnHexChanged(false);
        break;
    case kCorner:
    case kSides:
    case kPoints:
        m_core.OnOptionChanged(event.GetId());
        break;
    default:
        // Ids that the pane doesn't handle are passed on, without a repaint.
        event.Skip();
        return;
    }
    Refresh();
}

void CShape::OnScroll(wxScrollEvent& event) {
    // Rows count from 1, so the scroll positions 0 and 1 both show the first row.
    m_list->SetFirstVisibleRow(std::max(1, event.GetPosition()));
    m_list->Refresh();
}

// ---- IShapePaneView ----

std::string CShape::GetEditText(int id) {
    auto* edit = dynamic_cast<CNumberEdit*>(Control(id));
    return edit ? edit->GetText() : std::string();
}

void CShape::SetEditText(int id, const std::string& text) {
    if (auto* edit = dynamic_cast<CNumberEdit*>(Control(id))) {
        // The earlier flag is restored instead of being cleared, so a call made during a longer
        // fill, such as Build(), doesn't end that fill early.
        const bool filling = m_filling;
        m_filling = true;
        edit->SetText(text, false, false);
        m_filling = filling;
    }
}

int CShape::GetKindSelection() {
    return static_cast<wxChoice*>(Control(kKind))->GetSelection();
}

void CShape::SetKindSelection(int index) {
    const bool filling = m_filling;
    m_filling = true;
    static_cast<wxChoice*>(Control(kKind))->SetSelection(index);
    m_filling = filling;
}

void CShape::ShowControl(int id, bool show) {
    if (wxWindow* w = Control(id))
        w->Show(show);
    // The spectrum, bar and strip are not in m_controls, so they follow the hex box. Their
    // visibility comes from the core and not from show, which means the core's state must be
    // current before it shows or hides kHex.
    if (id == kHex) {
        m_spectrum->Show(m_core.SpectrumShown());
        m_bar->Show(m_core.GradientBarShown());
        m_strip->Show(m_core.ColorStripShown());
    }
}

void CShape::EnableControl(int id, bool enable) {
    if (wxWindow* w = Control(id))
        w->Enable(enable);
}

void CShape::SetSliderPos(int id, int position) {
    if (auto* slider = dynamic_cast<CSliderStatic*>(Control(id))) {
        slider->SetPos(position);
        slider->Refresh();
    }
}

bool CShape::IsTiled() {
    return static_cast<wxCheckBox*>(Control(kTiled))->GetValue();
}
void CShape::SetTiled(bool tiled) {
    static_cast<wxCheckBox*>(Control(kTiled))->SetValue(tiled);
}
int CShape::GetBitmapSelection() {
    return m_list->GetSelectedIndex();
}
int32_t CShape::GetBitmapSelection() const {
    return m_list->GetSelectedIndex();
}

void CShape::SetBitmapSelection(int32_t index) {
    m_list->SetSelectedIndex(index);
    m_list->Refresh();
}

void CShape::SelectBitmapById(int32_t id) {
    m_list->SelectImage(id);
}

void CShape::RefreshBitmapList() {
    m_list->ComputeLayout();
    CMovieModel* movie = m_ops->Movie();
    const int count = movie ? movie->GetImageCount() : 0;
    // With no images the scroll bar keeps its earlier range.
    if (count <= 0)
        return;
    const int columns = std::max(1, m_list->GetColumns());
    // The range is the row count plus one, since rows count from 1. With 10 images in 4 columns it
    // is 9 / 4 + 2 = 4, and a thumb of 1 leaves 3 as the highest position, which is the last of
    // the 3 rows.
    m_scroll->SetScrollbar(m_scroll->GetThumbPosition(), 1, (count - 1) / columns + 2, 1);
}

void CShape::ReloadBitmapImages() {
    m_list->SetReload(true);
    m_list->Refresh();
}

void CShape::SetOptionIcon(int icon) {
    auto* button = static_cast<wxBitmapButton*>(Control(kOptionButton));
    button->SetBitmap(DrawnBitmap(20, 20, GetBackgroundColour(), [icon](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Icon 24 draws a rounded rectangle, and any other number draws a pentagon.
        if (icon == 24) {
            dc.DrawRoundedRectangle(3, 5, 14, 10, 3);
        } else {
            const wxPoint points[] = {{10, 3}, {17, 8}, {14, 16}, {6, 16}, {3, 8}};
            dc.DrawPolygon(5, points);
        }
    }));
}

void CShape::Repaint(Area area) {
    switch (area) {
    case kSpectrumArea:
        m_spectrum->Refresh();
        break;
    case kBarArea:
        m_bar->Refresh();
        // The area below the bar belongs to the pane and not to the bar's window, so it needs its
        // own invalidation. It reaches 8 pixels past the bar at both ends.
        RefreshRect(wxRect(kGradientBar.x - 8, kGradientBar.Bottom(), kGradientBar.width + 16, 16));
        break;
    case kColorStripArea:
        m_strip->Refresh();
        break;
    case kBitmapArea:
        m_list->Refresh();
        // OnPaint() draws the selected image inside the fill swatch, so a change in the list makes
        // the swatch stale too.
        RefreshRect(wxRect(kFillSwatchRect.x, kFillSwatchRect.y, kFillSwatchRect.width, kFillSwatchRect.height));
        break;
    case kHueArea:
        RefreshRect(wxRect(kHueStrip.x - 1, kHueStrip.y - 6, kHueStrip.width + 8, kHueStrip.height + 12));
        break;
    case kStrokeSwatch:
        RefreshRect(
            wxRect(kStrokeSwatchRect.x, kStrokeSwatchRect.y, kStrokeSwatchRect.width, kStrokeSwatchRect.height));
        break;
    case kFillSwatch:
        RefreshRect(wxRect(kFillSwatchRect.x, kFillSwatchRect.y, kFillSwatchRect.width, kFillSwatchRect.height));
        break;
    }
}

// The palette is created on first use and then reused, and as a child of the pane it is destroyed
// with it. The position comes in pane coordinates and is converted for the screen.
void CShape::OpenColorPalette(int, int x, int y, uint32_t colour) {
    if (!m_palette)
        m_palette = new CColorPalatteDLG(this);
    m_palette->Open(kColorTargetShape, 1, ClientToScreen(wxPoint(x, y)), colour);
    Refresh();
}

// A set m_chooser takes the place of the dialog. Chosen paths are appended as UTF-8 to whatever
// the caller already holds, and cancelling returns false with the list untouched.
bool CShape::ChooseImageFiles(std::vector<std::string>& paths) {
    if (m_chooser)
        return m_chooser(paths);
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, kImportFilter,
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    for (const wxString& path : chosen)
        paths.push_back(path.utf8_string());
    return true;
}

// ---- IShapePane and the frame ----

void CShape::ClearBitmapSelection() {
    // Doesn't repaint the list, unlike SetBitmapSelection().
    m_list->SetSelectedIndex(-1);
}
void CShape::SetBitmapListReload() {
    m_list->SetReload(true);
}

void CShape::OnImageDeleted(int index) {
    m_list->OnImageDeleted(index);
    Repaint(kFillSwatch);
}

void CShape::RepaintBitmapList() {
    m_list->Refresh();
}

// The movie passed in is not used; the image count comes from m_ops->Movie(). The layout and
// scroll range are updated before the list is marked for reloading and repainted.
void CShape::ReloadBitmapList(CMovieModel&) {
    RefreshBitmapList();
    ReloadBitmapImages();
}

int CShape::EnableControls(int enable) {
    m_core.EnableControls(enable != 0);
    return 1;
}
