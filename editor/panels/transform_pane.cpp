/*
 * Builds the transform pane's controls and the Set Symbol Size dialog, and carries events and
 * values between them and a core object that decides what they mean. Build creates the controls
 * and files those needed later in m_controls by id; the core then reads and writes them through
 * the small accessors (GetEditText, ShowControl, SetSliderPos and others). User events reach
 * m_core through handlers that usually end in Relayout, because the core may have shown or hidden
 * controls. While it exists, the pane is registered as the transform panel, palette target and
 * name edit. The dialog finds the pane through that registration and works on the same core.
 */
#include "editor/panels/transform_pane.h"

#include "editor/library/advanced_dlg.h"

#include "editor/panels/controls/color_button.h"
#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/windows/wx_stage_commands.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>

using namespace TransformPane;

namespace {

// The controls with these ids are not put into m_controls, so Control() returns null for them and
// the core cannot show, hide or enable them by id.
constexpr int kTopSeparator = 2152, kSideSeparator = 1229, kLeftEdge = 2186, kRightEdge = 2187;
constexpr int kColorKindLabel = 1055, kNameLabel = 1230;

// One palette shared by the whole program. The weak reference turns null by itself when wxWidgets
// destroys the window, which is how OnColorButton knows that it has to create a new one.
wxWeakRef<CColorPalatteDLG>& Palette() {
    static wxWeakRef<CColorPalatteDLG> palette;
    return palette;
}

// The strip's seven icons: width, height, horizontal skew, vertical skew, width and height in percent, and
// the link of the constrain toggles.
void DrawIcon(wxDC& dc, int icon) {
    dc.SetPen(wxPen(wxColour(0x30, 0x30, 0x30)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (icon) {
    case 0: // width: a double arrow across
        // DrawLine leaves out its end point: a line from 2 to 14 paints pixels 2 to 13, so the
        // right arrowhead starts at 13 and not at 14.
        dc.DrawLine(2, 8, 14, 8);
        dc.DrawLine(2, 8, 5, 5), dc.DrawLine(2, 8, 5, 11);
        dc.DrawLine(13, 8, 10, 5), dc.DrawLine(13, 8, 10, 11);
        break;
    case 1: // height: a double arrow up and down
        dc.DrawLine(8, 2, 8, 14);
        dc.DrawLine(8, 2, 5, 5), dc.DrawLine(8, 2, 11, 5);
        dc.DrawLine(8, 13, 5, 10), dc.DrawLine(8, 13, 11, 10);
        break;
    case 2: { // horizontal skew: a leaning box
        const wxPoint box[] = {{5, 3}, {14, 3}, {11, 13}, {2, 13}};
        dc.DrawPolygon(4, box);
        break;
    }
    case 3: { // vertical skew
        const wxPoint box[] = {{3, 5}, {13, 2}, {13, 11}, {3, 14}};
        dc.DrawPolygon(4, box);
        break;
    }
    case 4: // width in percent
    case 5: // height in percent
        dc.DrawRectangle(2, 4, 12, 8);
        if (icon == 4)
            dc.DrawLine(4, 8, 12, 8);
        else
            dc.DrawLine(8, 5, 8, 11);
        break;
    // Every number but 0 to 5 ends here; Build passes 6 for the link.
    default: // the link
        dc.DrawRoundedRectangle(2, 5, 7, 6, 2);
        dc.DrawRoundedRectangle(7, 5, 7, 6, 2);
        break;
    }
}

void DrawKind(wxDC& dc, int kind) {
    const wxColour ink(0x20, 0x20, 0x20);
    dc.SetPen(wxPen(ink));
    // A kind outside 1 to 6 draws nothing and leaves the plain background. Build relies on this
    // with kind 0, before any element has been shown.
    switch (kind) {
    case 1: // text
        dc.SetFont(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_ROMAN).Bold()));
        dc.SetTextForeground(ink);
        dc.DrawText("T", 4, 0);
        break;
    case 2: // shape: a filled blob
        dc.SetBrush(wxBrush(wxColour(0x40, 0x80, 0xE0)));
        dc.DrawEllipse(2, 3, 12, 10);
        break;
    case 3: // graphics
        dc.SetBrush(wxBrush(wxColour(0x50, 0xB0, 0x50)));
        dc.DrawRectangle(2, 2, 7, 7);
        dc.DrawCircle(11, 11, 4);
        break;
    case 4: // group: two boxes
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(2, 2, 8, 8);
        dc.DrawRectangle(6, 6, 8, 8);
        break;
    case 5: // button: a plate
        dc.SetBrush(wxBrush(wxColour(0xC8, 0x96, 0x64)));
        dc.DrawRoundedRectangle(1, 4, 14, 8, 3);
        break;
    case 6: // movie clip: a film frame
        dc.SetBrush(wxBrush(wxColour(0xE0, 0xA0, 0x40)));
        dc.DrawRectangle(1, 3, 14, 10);
        dc.SetBrush(*wxWHITE_BRUSH);
        // The film's holes: x takes 3, 7 and 11, each with one hole at the top and one at the
        // bottom; 15 would lie past the frame.
        for (int x = 3; x < 14; x += 4)
            dc.DrawRectangle(x, 4, 2, 2), dc.DrawRectangle(x, 10, 2, 2);
        break;
    default:
        break;
    }
}

// Runs `draw` on a fresh 16 by 16 bitmap. `pressed` changes nothing but the background colour, so
// a toggle keeps the same drawing in both states.
wxBitmap Picture(bool pressed, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(pressed ? wxColour(0xC0, 0xC8, 0xD8) : wxColour(0xF0, 0xF0, 0xF0)));
    dc.Clear();
    draw(dc);
    // The bitmap must be deselected from the memory DC before it is handed out, since a bitmap
    // still selected into a DC cannot be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

wxBitmap TransformPaneIcon(int icon, bool pressed) {
    return Picture(pressed, [icon](wxDC& dc) { DrawIcon(dc, icon); });
}

wxBitmap TransformKindPicture(int kind) {
    return Picture(false, [kind](wxDC& dc) { DrawKind(dc, kind); });
}

const char* TransformKindLabel(int kind) {
    static constexpr const char* kLabels[] = {"Text", "Shape", "Graphics", "Group", "Button", "Movie Clip"};
    // Kinds count from 1 and the table from 0: kind 3 gives entry 2, "Graphics". Kinds outside 1
    // to 6 give an empty text rather than a read past the table.
    return kind >= 1 && kind <= 6 ? kLabels[kind - 1] : "";
}

// The slider rules run before the slider sees the press: a press that only re-arms it stays its own.
class CTransform::SliderRules : public wxEvtHandler {
public:
    // Pushed onto the slider's handler chain by AddSlider, so both handlers run first. Each ends
    // in Skip, without which the slider would never get the press or the release. When the core
    // answers false to a press, the slider is disarmed before it handles that press.
    SliderRules(CTransformCore& core, CSliderStatic& slider) : m_core(core), m_slider(slider) {
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            if (!m_core.OnSliderPressed(m_slider.GetId()))
                m_slider.SetArmed(false);
            event.Skip();
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            m_core.OnSliderReleased(m_slider.GetId());
            event.Skip();
        });
    }

private:
    CTransformCore& m_core;
    CSliderStatic& m_slider;
};

CTransform::CTransform(wxWindow* parent) : CResizePane(parent, PanelDialogs::kTransform) {
    SetName("CTransform");
    // Build has to come before Init: accessors such as GetColorKindSelection cast and use their
    // control without a null check, so the core may not call them until the controls exist.
    // Relayout follows Init to fit whatever the core has shown or hidden.
    Build();
    m_core.Init();
    Relayout();
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, &CTransform::OnEditChanged, this);
    Bind(wxEVT_BUTTON, &CTransform::OnButton, this);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (event.GetId() == kServeAsMask)
            m_core.OnServeAsMask(event.IsChecked());
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (event.GetId() != kColorKind)
            return;
        m_core.OnColorTransformKind();
        Relayout();
    });
    // Each setter's result is kept so that the destructor can put back what was registered before
    // this pane.
    m_previousPanel = SetTransformPanel(this);
    m_previousPaletteTarget = SetColorPaletteTarget(kColorTargetTransform, this);
    m_previousNameEdit = SetTransformNameEdit(this);
    // The stage's Set Size command opens the dialog over this pane while the pane exists.
    m_previousSizeDialog = SetSymbolSizeDialog([](wxWindow* parent) { OpenSetSymbolSizeDialog(parent); });
}

// Restores the four registrations in the reverse order of the constructor, then takes the slider
// rules off their sliders.
CTransform::~CTransform() {
    SetSymbolSizeDialog(m_previousSizeDialog);
    SetTransformNameEdit(m_previousNameEdit);
    SetColorPaletteTarget(kColorTargetTransform, m_previousPaletteTarget);
    SetTransformPanel(m_previousPanel);
    // The rules belong to m_sliderRules, hence the false, which keeps PopEventHandler from
    // deleting them. They must come off here, because the members are destroyed before the base
    // class destroys the child windows, and the sliders would be left with dead handlers. Any
    // control given an id in this range must have had a handler pushed.
    for (int id = kAlphaSlider; id <= kLastAdvancedSlider; ++id)
        if (wxWindow* slider = Control(id))
            slider->PopEventHandler(false);
}

CTransform* FindTransformPane() {
    // Null when no panel is registered or when the registered one is not a CTransform; callers
    // have to check.
    return dynamic_cast<CTransform*>(GetTransformPanel());
}

CColorPalatteDLG* CTransform::GetPalette() {
    return Palette().get();
}

// Creates an edit and files it under its id. The window belongs to m_content, its parent;
// m_controls just refers to it. A null `tip` means no tooltip. The value range is left for the
// caller to set.
CNumberEdit* CTransform::AddEdit(int id, int width, const char* tip) {
    auto* edit = new CNumberEdit(m_content, id, wxDefaultPosition, wxSize(width, -1));
    if (tip)
        edit->SetToolTip(tip);
    m_controls[id] = edit;
    return edit;
}

// Creates a slider tied to `edit`, which must therefore exist first. The rules object is stored in
// m_sliderRules before its raw pointer is pushed, as the handler chain does not own it; the
// destructor pops it again.
CSliderStatic* CTransform::AddSlider(int id, CNumberEdit* edit, int minimum, int maximum, int value) {
    auto* slider = new CSliderStatic(m_content, id);
    slider->Setup(minimum, maximum, value, edit, true);
    m_controls[id] = slider;
    m_sliderRules.push_back(std::make_unique<SliderRules>(m_core, *slider));
    slider->PushEventHandler(m_sliderRules.back().get());
    return slider;
}

void CTransform::Build() {
    // The controls sit in a scrolled area, so that a low pane still reaches all of them.
    m_content = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    // A scrolled window does not scroll without a scroll rate. The extent it scrolls over comes
    // from FitInside in Relayout.
    m_content->SetScrollRate(8, 8);
    auto* pane = new wxBoxSizer(wxVERTICAL);
    pane->Add(m_content, 1, wxEXPAND);
    SetSizer(pane);
    wxWindow* w = m_content;

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(new wxStaticLine(w, kLeftEdge, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL), 0, wxEXPAND);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticLine(w, kTopSeparator), 0, wxEXPAND | wxBOTTOM, 2);
    top->Add(body, 1, wxEXPAND);
    outer->Add(top, 1, wxEXPAND | wxLEFT | wxRIGHT, 3);
    outer->Add(new wxStaticLine(w, kRightEdge, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL), 0, wxEXPAND);

    // Position, size, scale and skew, each edit behind its label or icon; the constrain toggles at the end
    // of the rows they bind.
    const auto icon = [&](int id, int number) {
        // Pictures that only label the edits and show the toggles' state: nothing to click.
        auto* picture = new wxStaticBitmap(w, id, TransformPaneIcon(number));
        m_controls[id] = picture;
        return picture;
    };
    // A toggle is a plain bitmap button, which has no on or off state of its own; SetToggle shows
    // the state by changing its bitmap. The button and its indicator get separate ids in
    // m_controls.
    const auto toggle = [&](int id, int indicator, const char* tip) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* button = new wxBitmapButton(w, id, TransformPaneIcon(6), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(tip);
        m_controls[id] = button;
        row->Add(button);
        row->Add(icon(indicator, 6), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        return row;
    };
    // Six columns, filled strictly in order: label, edit, label, edit, trailing text, toggle.
    // Every row must add exactly six items, which is why empty texts and spacers are added where a
    // row has nothing to show; leaving one out would shift all later cells.
    auto* geometry = new wxFlexGridSizer(6, 2, 3);
    const auto cell = [&](wxWindow* window) { geometry->Add(window, 0, wxALIGN_CENTER_VERTICAL); };
    const auto text = [&](int id, const char* s) { return new wxStaticText(w, id, s); };
    struct Row {
        wxWindow* first;
        int firstEdit;
        const char* firstTip;
        wxWindow* second;
        int secondEdit;
        const char* secondTip;
        const char* after;
    };
    const Row rows[] = {
        {text(1051, "  &X:"), kX, "X Location", text(1056, "  &Y:"), kY, "Y Location", ""},
        {icon(1019, 0), kWidth, "Width", icon(1020, 1), kHeight, "Height", ""},
        {icon(1023, 4), kWidthPercent, "Width in Percent", icon(1024, 5), kHeightPercent, "Height in Percent", "%"},
        {icon(1021, 2), kSkewHorizontal, "Skew Horizontally", icon(1022, 3), kSkewVertical, "Skew Vertically", ""},
    };
    for (const Row& r : rows) {
        cell(r.first);
        cell(AddEdit(r.firstEdit, 56, r.firstTip));
        cell(r.second);
        cell(AddEdit(r.secondEdit, 56, r.secondTip));
        cell(text(wxID_ANY, r.after));
        if (r.firstEdit == kWidth) {
            auto* size = new wxBoxSizer(wxHORIZONTAL);
            size->Add(icon(1025, 6), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
            size->Add(toggle(kConstrainSize, kSizeIndicator, "Constrain Size"));
            geometry->Add(size, 0, wxALIGN_CENTER_VERTICAL);
        } else if (r.firstEdit == kSkewHorizontal) {
            auto* angle = new wxBoxSizer(wxHORIZONTAL);
            angle->Add(icon(1026, 6), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
            angle->Add(toggle(kConstrainAngle, kAngleIndicator, "Constrain Angle"));
            geometry->Add(angle, 0, wxALIGN_CENTER_VERTICAL);
        } else {
            geometry->AddSpacer(1);
        }
    }
    body->Add(geometry, 0);
    body->Add(new wxStaticLine(w, kSideSeparator, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL), 0,
              wxEXPAND | wxLEFT | wxRIGHT, 3);

    // The ids from kX to kHeightPercent must be consecutive and each must have an edit by now,
    // since Edit(id) is used unchecked.
    for (int id = kX; id <= kHeightPercent; ++id) {
        const bool signedValue = id == kX || id == kY || id == kSkewHorizontal || id == kSkewVertical;
        // These limits stand as they are for width and height. Locations reach down to -3276.7,
        // skews run from -180 to 180 and percentages from 0.01 to 32767. The edits whose minimum
        // is negative are the ones marked as signed.
        double minimum = 0.05, maximum = 3276.7;
        if (id == kX || id == kY)
            minimum = -3276.7;
        else if (id == kSkewHorizontal || id == kSkewVertical)
            minimum = -180, maximum = 180;
        else if (id == kWidthPercent || id == kHeightPercent)
            minimum = 0.01, maximum = 32767;
        Edit(id)->Setup("0", minimum, maximum, 2, NumberEditMode::Decimal, signedValue);
    }

    // The colour transform: the list, the Alpha and Color row, and the Advanced rows two by two.
    auto* colour = new wxBoxSizer(wxVERTICAL);
    auto* kindLine = new wxBoxSizer(wxHORIZONTAL);
    kindLine->Add(text(kColorKindLabel, "&Color transform:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // The order of the names fixes the indices that GetColorKindSelection and
    // SetColorKindSelection exchange with the core: 0 None, 1 Alpha, 2 Color, 3 Advanced.
    auto* kinds = new wxChoice(w, kColorKind);
    for (const char* name : {"None", "Alpha", "Color", "Advanced"})
        kinds->Append(name);
    m_controls[kColorKind] = kinds;
    kindLine->Add(kinds);
    colour->Add(kindLine, 0, wxBOTTOM, 3);

    // Alpha and Color share this row, so it holds an edit and a slider for both. Sizers give
    // hidden windows no room, so the controls left visible close up at the next Relayout.
    auto* simple = new wxBoxSizer(wxHORIZONTAL);
    auto* button = new CMycolorButton(w, kColorButton);
    button->SetColor(0x000000);
    m_controls[kColorButton] = button;
    simple->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    CNumberEdit* alpha = AddEdit(kAlpha, 44, nullptr);
    // The start values of the edits, 100 for alpha and 50 for tint, are repeated in the AddSlider
    // calls below; change them together.
    alpha->InitDouble(100, 0, 100, 0, NumberEditMode::Integer, false);
    CNumberEdit* tint = AddEdit(kTint, 44, nullptr);
    tint->InitDouble(50, 0, 100, 0, NumberEditMode::Integer, false);
    simple->Add(alpha, 0, wxALIGN_CENTER_VERTICAL);
    simple->Add(tint, 0, wxALIGN_CENTER_VERTICAL);
    auto* percent = text(kPercentLabel, "%");
    m_controls[kPercentLabel] = percent;
    simple->Add(percent, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    simple->Add(AddSlider(kAlphaSlider, alpha, 0, 100, 100), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    simple->Add(AddSlider(kTintSlider, tint, 0, 100, 50), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    colour->Add(simple);

    // One channel takes seven items: label, edit, slider, label, edit, slider, label. Fourteen
    // columns therefore put two channels on a line, R and G above B and A.
    auto* advanced = new wxFlexGridSizer(14, 2, 2);
    const char* channels[] = {"R = ( R x", "G = ( G x", "B = ( B x", "A = ( A x"};
    for (int row = 0; row < 4; ++row) {
        // Unlike bare text(), this files the label in m_controls, so that it can be shown and
        // hidden by id together with its edits and sliders.
        const auto label = [&](int id, const char* s, int gap = 0) {
            m_controls[id] = text(id, s);
            advanced->Add(m_controls[id], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
        };
        // kAdvancedEdits alternates multiply and add ids. Row 2, the B channel, takes its entries
        // 4 and 5, the sliders at kFirstAdvancedSlider + 4 and + 5, and the labels at
        // kFirstAdvancedLabel + 6 to + 8.
        const int multiply = kAdvancedEdits[size_t(row) * 2], add = kAdvancedEdits[size_t(row) * 2 + 1];
        const int firstSlider = kFirstAdvancedSlider + row * 2;
        // Odd rows, G and A, are the right half of a line and get a gap of 6 before them.
        label(kFirstAdvancedLabel + row * 3, channels[row], row % 2 ? 6 : 0);
        CNumberEdit* m = AddEdit(multiply, 44, nullptr);
        // The multiplier starts at 100 percent and the addend below at 0, which together leave a
        // channel unchanged. The ranges are repeated for the sliders and must match.
        m->InitDouble(100, -100, 100, 0, NumberEditMode::Integer, true);
        advanced->Add(m, 0, wxALIGN_CENTER_VERTICAL);
        advanced->Add(AddSlider(firstSlider, m, -100, 100, 100), 0, wxALIGN_CENTER_VERTICAL);
        label(kFirstAdvancedLabel + row * 3 + 1, "% +");
        CNumberEdit* a = AddEdit(add, 44, nullptr);
        a->InitDouble(0, -255, 255, 0, NumberEditMode::Integer, true);
        advanced->Add(a, 0, wxALIGN_CENTER_VERTICAL);
        advanced->Add(AddSlider(firstSlider + 1, a, -255, 255, 0), 0, wxALIGN_CENTER_VERTICAL);
        label(kFirstAdvancedLabel + row * 3 + 2, ")");
    }
    colour->Add(advanced, 0, wxTOP, 2);
    body->Add(colour, 0);
    body->Add(new wxStaticLine(w, wxID_ANY, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL), 0,
              wxEXPAND | wxLEFT | wxRIGHT, 3);

    // The kind of the selected element, the instance name, Serve as mask and Advanced...
    auto* element = new wxBoxSizer(wxVERTICAL);
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    auto* picture = new wxStaticBitmap(w, kKindPicture, TransformKindPicture(0));
    m_controls[kKindPicture] = picture;
    m_controls[kKindLabel] = text(kKindLabel, "Text");
    kindRow->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    kindRow->Add(m_controls[kKindLabel], 0, wxALIGN_CENTER_VERTICAL);
    element->Add(kindRow, 0, wxBOTTOM, 3);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(text(kNameLabel, "N&ame:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // The name is held in a CNumberEdit too, switched to free text, so GetEditText, SetEditText
    // and OnEditChanged serve it just like the number edits.
    CNumberEdit* name = AddEdit(kName, 90, nullptr);
    name->SetFreeText("");
    nameRow->Add(name, 0, wxALIGN_CENTER_VERTICAL);
    element->Add(nameRow, 0, wxBOTTOM, 3);
    auto* mask = new wxCheckBox(w, kServeAsMask, "Serve as &mask");
    m_controls[kServeAsMask] = mask;
    element->Add(mask, 0, wxBOTTOM, 3);
    auto* more = new wxButton(w, kAdvanced, "&Advanced...");
    m_controls[kAdvanced] = more;
    element->Add(more);
    body->Add(element, 0);
    m_content->SetSizer(outer);
}

wxWindow* CTransform::Control(int id) const {
    // Null for an id that was never filed. The lookup uses find, as operator[] would insert an
    // empty entry for an unknown id.
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

CNumberEdit* CTransform::Edit(int id) const {
    // Also null when the id belongs to a control of another type, such as a slider.
    return dynamic_cast<CNumberEdit*>(Control(id));
}

void CTransform::Relayout() {
    // Layout places the controls in the scrolled area, FitInside then adjusts the scrollable
    // extent to them, and the last Layout fits the area into the pane. Needed after controls were
    // shown or hidden, since Show alone moves nothing.
    m_content->Layout();
    m_content->FitInside();
    Layout();
    Refresh();
}

// ---- The controls as the core uses them ----

std::string CTransform::GetEditText(int id) {
    // The text is passed on as UTF-8; a missing edit reads as empty.
    CNumberEdit* edit = Edit(id);
    return edit ? edit->GetValue().utf8_string() : std::string();
}

void CTransform::SetEditText(int id, const std::string& text) {
    if (CNumberEdit* edit = Edit(id))
        edit->SetText(text, false, false);
}

int CTransform::GetColorKindSelection() {
    // Gives wxNOT_FOUND (-1) while nothing is selected.
    return static_cast<wxChoice*>(Control(kColorKind))->GetSelection();
}

void CTransform::SetColorKindSelection(int index) {
    // Setting the selection from code sends no wxEVT_CHOICE, so this does not lead back into
    // OnColorTransformKind.
    static_cast<wxChoice*>(Control(kColorKind))->SetSelection(index);
}

uint32_t CTransform::GetTintColor() {
    return static_cast<CMycolorButton*>(Control(kColorButton))->GetColor();
}

void CTransform::ShowControl(int id, bool show) {
    // Does not lay out again, so the core can switch many controls in a row; callers such as
    // ShowSelection and OnEditChanged run Relayout once afterwards.
    if (wxWindow* control = Control(id))
        control->Show(show);
}

bool CTransform::IsControlShown(int id) {
    wxWindow* control = Control(id);
    // IsShown reports the control's own flag, so a control counts as shown even while the pane
    // around it is hidden.
    return control && control->IsShown();
}

void CTransform::EnableControl(int id, bool enable) {
    if (wxWindow* control = Control(id))
        control->Enable(enable);
}

void CTransform::SetSliderPos(int sliderId, int position) {
    if (auto* slider = dynamic_cast<CSliderStatic*>(Control(sliderId)))
        slider->SetPos(position);
}

void CTransform::SetChecked(int id, bool checked) {
    // SetValue sends no wxEVT_CHECKBOX, so OnServeAsMask runs for the user's clicks and not for
    // this call.
    if (auto* box = dynamic_cast<wxCheckBox*>(Control(id)))
        box->SetValue(checked);
}

void CTransform::SetToggle(int id, bool on) {
    // An `on` toggle is the link icon on the pressed background. Ids that are not bitmap buttons
    // are ignored.
    if (auto* button = dynamic_cast<wxBitmapButton*>(Control(id)))
        button->SetBitmap(TransformPaneIcon(6, on));
}

void CTransform::ShowElementKind(int kind) {
    // An unknown kind leaves the previous picture and label in place instead of blanking them.
    if (kind < 1 || kind > 6)
        return;
    static_cast<wxStaticBitmap*>(Control(kKindPicture))->SetBitmap(TransformKindPicture(kind));
    static_cast<wxStaticText*>(Control(kKindLabel))->SetLabel(TransformKindLabel(kind));
}

// ---- Events ----

void CTransform::OnEditChanged(wxCommandEvent& event) {
    // Edits anywhere in the pane arrive here, so the id is checked against the ones the core deals
    // with. The core is not told which edit changed.
    const int id = event.GetId();
    const bool handled = (id >= kX && id <= kHeightPercent) || id == kAlpha || id == kTint || id == kName ||
                         std::find(kAdvancedEdits.begin(), kAdvancedEdits.end(), id) != kAdvancedEdits.end();
    if (!handled)
        return;
    m_core.OnValueChanged();
    Relayout();
}

void CTransform::OnButton(wxCommandEvent& event) {
    // The two constrain toggles break out to the shared Relayout. The colour and Advanced buttons
    // return directly, and unknown buttons are skipped so that other handlers still get them.
    switch (event.GetId()) {
    case kConstrainAngle:
        m_core.OnConstrainAngle();
        break;
    case kConstrainSize:
        m_core.OnConstrainSize();
        break;
    case kColorButton:
        OnColorButton();
        return;
    case kAdvanced:
        OnAdvanced();
        return;
    default:
        event.Skip();
        return;
    }
    Relayout();
}

void CTransform::OnAdvanced() {
    RunContentReplacement(this);
}

void CTransform::OnColorButton() {
    auto* button = static_cast<CMycolorButton*>(Control(kColorButton));
    // Created on first use and kept for later clicks. The pane is its parent, so it is destroyed
    // with the pane at the latest. It opens at the button's lower right corner, in screen
    // coordinates, with the button's present colour; kColorTargetTransform is the target under
    // which the constructor registered this pane.
    if (!Palette())
        Palette() = new CColorPalatteDLG(this);
    const wxRect r = button->GetScreenRect();
    Palette()->Open(kColorTargetTransform, 0, r.GetBottomRight(), button->GetColor());
}

void CTransform::ApplyPaletteColor(uint32_t colour) {
    auto* button = static_cast<CMycolorButton*>(Control(kColorButton));
    // The button takes the colour before the core is called, because GetTintColor reads it from
    // the button. Update paints it at once instead of after the core's work.
    button->SetColor(colour);
    button->Refresh();
    button->Update();
    m_core.OnPaletteColor();
}

int CTransform::EnableControls(int enable) {
    // Any nonzero value enables; the result is 1 in either case.
    m_core.EnableControls(enable != 0);
    Relayout();
    return 1;
}

void CTransform::ShowSelection(const TransformPanelShown& shown) {
    m_core.ShowSelection(shown);
    Relayout();
}

// ---- Set Symbol Size ----

// Enter in either edit is the OK button, before the edit could commit it.
class CSetSymbolSize::EnterIsOK : public wxEvtHandler {
public:
    explicit EnterIsOK(CSetSymbolSize& dialog) : m_dialog(dialog) {
        // Pushed onto each edit, so it sees the key before the edit does. Enter is not skipped and
        // ends here, so the dialog's own OnCharHook does not run OnOK a second time; other keys go
        // on.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            const int key = event.GetKeyCode();
            if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
                m_dialog.OnOK();
            else
                event.Skip();
        });
    }

private:
    CSetSymbolSize& m_dialog;
};

CSetSymbolSize::CSetSymbolSize(wxWindow* parent) : wxDialog(parent, 468, "Set Symbol Size") {
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    m_width = new CNumberEdit(this, 1102, wxDefaultPosition, wxSize(90, -1));
    m_height = new CNumberEdit(this, 1103, wxDefaultPosition, wxSize(90, -1));
    for (CNumberEdit* edit : {m_width, m_height})
        edit->Setup("", CTransformCore::kMinSize, CTransformCore::kMaxSize, 2, NumberEditMode::Decimal, false);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Width:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_width);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Height:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_height);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // The event is not skipped, so the default handling of wxID_OK does not close the dialog; OnOK
    // closes it once the size has been applied.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &CSetSymbolSize::OnCharHook, this);
    for (CNumberEdit* edit : {m_width, m_height}) {
        m_enter.push_back(std::make_unique<EnterIsOK>(*this));
        edit->PushEventHandler(m_enter.back().get());
    }
    // Comes last, since it writes into the edits created and set up above.
    LoadSize();
}

// As with the pane's sliders, the handlers belong to m_enter and have to leave the edits before
// m_enter is destroyed.
CSetSymbolSize::~CSetSymbolSize() {
    for (CNumberEdit* edit : {m_width, m_height})
        edit->PopEventHandler(false);
}

void CSetSymbolSize::LoadSize() {
    std::string width, height;
    // Without a pane the core pointer is null. When the load reports false, both edits stay as the
    // constructor set them up.
    if (!SetSymbolSize::LoadSize(FindTransformPane() ? &FindTransformPane()->Core() : nullptr, width, height))
        return;
    m_width->SetText(width, false, false);
    m_height->SetText(height, false, false);
}

bool CSetSymbolSize::ApplySize() {
    std::string width = m_width->GetValue().utf8_string(), height = m_height->GetValue().utf8_string();
    CTransform* pane = FindTransformPane();
    const bool applied = SetSymbolSize::ApplySize(pane ? &pane->Core() : nullptr, width, height);
    // After a refusal with a pane present, both strings are written back into the edits. Without a
    // pane the edits keep what was typed.
    if (!applied && pane) {
        m_width->SetText(width, false, false);
        m_height->SetText(height, false, false);
    }
    return applied;
}

void CSetSymbolSize::OnOK() {
    // A refused size leaves the dialog open for another try. EndModal requires that the dialog was
    // opened with ShowModal, as OpenSetSymbolSizeDialog does.
    if (ApplySize())
        EndModal(wxID_OK);
}

void CSetSymbolSize::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Catches Enter while the focus is on something other than the two edits, a button for
    // example. Skipping the other keys keeps the dialog's usual handling, such as Escape for
    // cancel.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        OnOK();
        return;
    }
    event.Skip();
}

int OpenSetSymbolSizeDialog(wxWindow* parent) {
    // The dialog lives on the stack, as ShowModal does not return until it is closed. The result
    // is wxID_OK after a size was applied and wxID_CANCEL after a cancel.
    CSetSymbolSize dialog(parent);
    return dialog.ShowModal();
}
