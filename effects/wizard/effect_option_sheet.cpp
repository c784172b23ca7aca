/*
 * Lets the user edit the text and motion settings of one effect in a two-page modal sheet. Each
 * page takes its starting values from the CEffectInf when it is built and keeps them in its
 * controls; the parameters are not touched until OK, when the pages that were shown write their
 * fields back. Which controls are enabled follows from three check boxes, by rules that live in
 * the core functions together with the conversions to and from CEffectInf. The colour mixer is a
 * display beside the fill controls and takes no part in the writing.
 */
#include "effects/wizard/effect_option_sheet.h"

#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/slider_static.h"
#include "effects/wizard/glintcraft_pictures.h"
#include "effects/wizard/glintcraft_strings.h"
#include "model/effect_inf.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

using namespace GlintcraftStrings;
namespace Ids = GlintcraftIds;

// Takes red from the low byte and drops the top one: 0xFF8000 gives red 0, green 128 and blue 255,
// the reverse of how the same digits read in web notation.
wxColour ColourOf(uint32_t redLow) {
    return wxColour(redLow & 0xFF, (redLow >> 8) & 0xFF, (redLow >> 16) & 0xFF);
}

// The inverse of ColourOf for the low 24 bits; the top byte comes out as 0, so a colour's alpha is
// lost.
uint32_t ColourWordOf(const wxColour& colour) {
    return static_cast<uint32_t>(colour.Red()) | (static_cast<uint32_t>(colour.Green()) << 8) |
           (static_cast<uint32_t>(colour.Blue()) << 16);
}

// One of the mixer's sample windows: a small swatch of a colour, drawn by itself.
class MixerSample : public wxWindow {
public:
    MixerSample(wxWindow* parent, const wxString& text, const wxRect& rect, uint32_t colour)
        : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_SIMPLE), m_colour(colour) {
        SetLabel(text);
        // wxAutoBufferedPaintDC needs this style set, and the paint handler then has to fill the
        // whole window itself, because the system no longer erases the background.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(wxBrush(ColourOf(m_colour)));
            dc.Clear();
        });
    }
    void SetColour(uint32_t colour) {
        // The stored colour is read again at the next paint, so without the Refresh the old one
        // would stay on screen.
        m_colour = colour;
        Refresh();
    }

private:
    uint32_t m_colour;
};

} // namespace

// ---- The colour mixer ----

CColourMixer::CColourMixer(wxWindow* parent, const CEffectInf& info)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(2 * kSpectrumSteps + 24, kSwatchHeight + 44)),
      m_picked(static_cast<uint32_t>(info.m_fillColour) & 0xFFFFFF) {
    SetMinSize(GetSize());
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (info.m_fillGradient)
        for (int i = 0; i < info.m_fillGradient->UsedStops(); ++i)
            m_stops.push_back({info.m_fillGradient->m_stops[i].m_ratio, info.m_fillGradient->m_stops[i].m_colour});
    // Without a gradient the strip runs from white to black. It also keeps the list from being
    // empty, which the front() and back() calls here and in OnPaint rely on.
    if (m_stops.empty())
        m_stops = {{0, 0xFFFFFF}, {255, 0x000000}};
    // The samples show the picked colour, then the first and the last gradient stop. Only the
    // first one changes later, when the spectrum is clicked.
    const uint32_t colours[3] = {m_picked, m_stops.front().second & 0xFFFFFF, m_stops.back().second & 0xFFFFFF};
    // GetRight is the last pixel inside the swatch, 86, so the samples start at x = 94. Their tops
    // at 4, 34 and 64 make the last one end level with the swatch at 88.
    const int left = SwatchRect().GetRight() + 8;
    for (int i = 0; i < 3; ++i)
        m_samples[i] = new MixerSample(this, kMixerSamples[i], wxRect(left, 4 + i * 30, 24, 24), colours[i]);
    Bind(wxEVT_PAINT, &CColourMixer::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CColourMixer::OnLeftDown, this);
}

uint32_t CColourMixer::SpectrumColour(int step) {
    // Spreads the steps over six ramps of 256 values. Step 29 gives 29 × 1536 / 87 = 512, ramp 2
    // with f = 0, which is pure green; step 58 gives 1024, pure blue. Step 86 stops at 1518, just
    // short of red, so red is not drawn twice, and step 87 wraps round to step 0.
    const int hue = (step % kSpectrumSteps) * 1536 / kSpectrumSteps;
    const int f = hue % 256;
    int r = 0, g = 0, b = 0;
    switch (hue / 256) {
    case 0: r = 255, g = f; break;         // red to yellow
    case 1: r = 255 - f, g = 255; break;   // yellow to green
    case 2: g = 255, b = f; break;         // green to cyan
    case 3: g = 255 - f, b = 255; break;   // cyan to blue
    case 4: r = f, b = 255; break;         // blue to magenta
    default: r = 255, b = 255 - f; break;  // magenta to red
    }
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// Two pixels for each step, 174 in all. OnPaint and OnLeftDown both depend on this factor, so a
// different width has to be changed in all three places.
wxRect CColourMixer::SpectrumRect() const {
    return wxRect(0, kSwatchHeight + 8, kSpectrumSteps * 2, 14);
}

wxRect CColourMixer::SwatchRect() const {
    return wxRect(0, 0, kSwatchWidth, kSwatchHeight);
}

// Starts at y = 114, below the spectrum, and ends at 125; the stop markers reach 5 pixels further,
// to 130, which still fits the panel's height of 132.
wxRect CColourMixer::GradientRect() const {
    return wxRect(0, kSwatchHeight + 26, kSpectrumSteps * 2, 12);
}

void CColourMixer::SetFillType(int fillType) {
    // Types 2 and 3 are the gradient fills. The numbers are also the positions in the fill type
    // list, whose selection is passed in unchanged.
    m_gradientShown = fillType == 2 || fillType == 3;
    Refresh();
}

void CColourMixer::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // With the paint background style nothing is erased beforehand, so the area around the swatch
    // is filled with the parent's colour to blend in.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(ColourOf(m_picked)));
    dc.DrawRectangle(SwatchRect());
    const wxRect spectrum = SpectrumRect();
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < kSpectrumSteps; ++i) {
        dc.SetBrush(wxBrush(ColourOf(SpectrumColour(i))));
        dc.DrawRectangle(spectrum.x + i * 2, spectrum.y, 2, spectrum.height);
    }
    // The strip and its markers are drawn last, so leaving here skips just them; the Clear above
    // has already removed an earlier strip.
    if (!m_gradientShown)
        return;
    const wxRect strip = GradientRect();
    dc.GradientFillLinear(strip, ColourOf(m_stops.front().second), ColourOf(m_stops.back().second));
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& [ratio, colour] : m_stops) {
        // Maps ratio 0 to the first pixel of the strip and 255 to the last. With a width of 174,
        // ratio 128 lands at 128 × 173 / 255 = 86, near the middle.
        const int x = strip.x + ratio * (strip.width - 1) / 255;
        dc.SetBrush(wxBrush(ColourOf(colour)));
        const wxPoint marker[3] = {{x, strip.GetBottom()}, {x - 3, strip.GetBottom() + 5}, {x + 3, strip.GetBottom() + 5}};
        dc.DrawPolygon(3, marker);
    }
}

void CColourMixer::OnLeftDown(wxMouseEvent& event) {
    const wxRect spectrum = SpectrumRect();
    if (spectrum.Contains(event.GetPosition())) {
        // Contains limits the offset to 0 to 173, so the step stays within 0 to 86; a click 58
        // pixels in picks step 29, green.
        m_picked = SpectrumColour((event.GetPosition().x - spectrum.x) / 2);
        // The header holds the samples as plain wxWindow pointers because MixerSample is local to
        // this source; the cast holds since the constructor stores nothing else there.
        static_cast<MixerSample*>(m_samples[0])->SetColour(m_picked);
        Refresh();
    }
    // Passes the click on, so that the default handling of the mouse press still runs.
    event.Skip();
}

// ---- Text page ----

CTextOptionPage::CTextOptionPage(wxWindow* parent, const CEffectInf& info) : wxPanel(parent, wxID_ANY) {
    const TextOptionValues values = TextOptionsOf(info);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_breakApart = new wxCheckBox(this, Ids::kBreakApart, kBreakApart);
    sizer->Add(m_breakApart, 0, wxALL, 6);
    m_addBorder = new wxCheckBox(this, Ids::kAddBorder, kAddBorder);
    sizer->Add(m_addBorder, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* border = new wxBoxSizer(wxHORIZONTAL);
    border->Add(new wxStaticText(this, wxID_ANY, kWidthLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_width = new CNumberEdit(this, Ids::kBorderWidth, wxDefaultPosition, wxSize(60, -1));
    border->Add(m_width, 0, wxALIGN_CENTER_VERTICAL);
    m_slider = new CSliderStatic(this, Ids::kBorderSlider);
    border->Add(m_slider, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    border->Add(new wxStaticText(this, wxID_ANY, kColorLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_colour = new wxColourPickerCtrl(this, Ids::kBorderColor, ColourOf(values.borderColour), wxDefaultPosition,
                                      wxDefaultSize, wxCLRP_DEFAULT_STYLE, wxDefaultValidator, kBorderColor);
    border->Add(m_colour, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(border, 0, wxLEFT | wxRIGHT | wxBOTTOM, 18);

    auto* fill = new wxBoxSizer(wxHORIZONTAL);
    m_customFill = new wxCheckBox(this, Ids::kCustomFill, kCustomFill);
    fill->Add(m_customFill, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    wxArrayString types;
    for (const char* type : kFillTypes)
        types.Add(type);
    m_fillType = new wxChoice(this, Ids::kFillType, wxDefaultPosition, wxDefaultSize, types);
    fill->Add(m_fillType, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(fill, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    m_mixer = new CColourMixer(this, info);
    sizer->Add(m_mixer, 0, wxLEFT | wxRIGHT | wxBOTTOM, 18);
    SetSizer(sizer);

    m_breakApart->SetValue(values.breakApart);
    m_addBorder->SetValue(values.addBorder);
    m_customFill->SetValue(values.customFill);
    // The slider is handed the width edit to work with, so the edit has to be created before this
    // call. Both start from the same border width.
    m_slider->Setup(kBorderSliderMinimum, kBorderSliderMaximum, BorderSliderValue(values.borderWidth), m_width, false);
    m_slider->SetBitmaps(GlintcraftPictures::SliderNormal(), GlintcraftPictures::SliderHot(),
                         GlintcraftPictures::SliderDisabled());
    m_width->InitDouble(values.borderWidth, kBorderWidthMinimum, kBorderWidthMaximum, kBorderWidthDecimals,
                        NumberEditMode::Decimal, false);
    m_fillType->SetSelection(FillTypeSelection(values.fillType));
    // Kept for ReadControls, which returns it when the list has no selection, so opening the page
    // and pressing OK does not change a type the list cannot show.
    m_initialFillType = values.fillType;
    m_mixer->SetFillType(values.fillType);
    // Setting a check box from code sends no wxEVT_CHECKBOX, so the enabling has to be worked out
    // once by hand after the values are in.
    ApplyEnabling();

    for (wxCheckBox* box : {m_breakApart, m_addBorder, m_customFill})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyEnabling(); });
    m_fillType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_mixer->SetFillType(m_fillType->GetSelection()); });
}

// Reads disabled controls too, so a border width is returned even while Add border is off; what is
// then stored is up to ApplyTextOptions.
TextOptionValues CTextOptionPage::ReadControls() const {
    TextOptionValues values;
    values.breakApart = m_breakApart->GetValue();
    values.addBorder = m_addBorder->GetValue();
    values.borderWidth = m_width->GetDouble();
    values.borderColour = ColourWordOf(m_colour->GetColour());
    values.customFill = m_customFill->GetValue();
    // A type the list has no item for stays as it was.
    const int selection = m_fillType->GetSelection();
    values.fillType = selection == wxNOT_FOUND ? m_initialFillType : selection;
    return values;
}

bool CTextOptionPage::CheckData() {
    return !m_width->IsEnabled() || m_width->ValidateText(kNumberMessageBox);
}

void CTextOptionPage::Apply(CEffectInf& info) const {
    ApplyTextOptions(ReadControls(), info);
}

void CTextOptionPage::ApplyEnabling() {
    // Only the three check boxes are copied in, as they are what the user can click to change the
    // enabling. The result also decides whether CheckData looks at the width, since a disabled
    // edit passes unchecked.
    TextOptionValues checks;
    checks.breakApart = m_breakApart->GetValue();
    checks.addBorder = m_addBorder->GetValue();
    checks.customFill = m_customFill->GetValue();
    const TextOptionEnabling enabling = TextOptionEnablingOf(checks);
    m_addBorder->Enable(enabling.addBorder);
    m_customFill->Enable(enabling.customFill);
    m_width->Enable(enabling.borderWidth);
    m_slider->Enable(enabling.borderWidth);
    m_colour->Enable(enabling.borderColour);
    m_fillType->Enable(enabling.fillType);
}

// ---- Motion page ----

CMotionOptionPage::CMotionOptionPage(wxWindow* parent, const CEffectInf& info) : wxPanel(parent, wxID_ANY) {
    const MotionOptionValues values = MotionOptionsOf(info);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_loop = new wxCheckBox(this, Ids::kLoop, kLoop);
    sizer->Add(m_loop, 0, wxALL, 6);
    auto* interval = new wxBoxSizer(wxHORIZONTAL);
    interval->Add(new wxStaticText(this, wxID_ANY, kIntervalLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_interval = new wxSlider(this, Ids::kInterval, values.interval, kIntervalMinimum, kIntervalMaximum,
                              wxDefaultPosition, wxSize(200, -1), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    interval->Add(m_interval, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(interval, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    sizer->Add(new wxStaticText(this, wxID_ANY, kMovieDirection), 0, wxALL, 6);
    SetSizer(sizer);
    m_loop->SetValue(values.loop);
}

MotionOptionValues CMotionOptionPage::ReadControls() const {
    // Filled by position: loop first, then interval, which has to match the order of the members
    // in MotionOptionValues.
    return {m_loop->GetValue(), m_interval->GetValue()};
}

void CMotionOptionPage::Apply(CEffectInf& info) const {
    ApplyMotionOptions(ReadControls(), info);
}

// ---- The sheet ----

CEffectOptionSheet::CEffectOptionSheet(wxWindow* parent, CEffectInf* info) : m_info(info) {
    // Create makes the book control that serves as parent of both pages, so it has to come first;
    // LayoutDialog comes after the pages so that the sheet is sized to hold them.
    Create(parent, wxID_ANY, kSheetCaption);
    CreateButtons(wxOK | wxCANCEL);
    m_text = new CTextOptionPage(GetBookCtrl(), *info);
    m_motion = new CMotionOptionPage(GetBookCtrl(), *info);
    GetBookCtrl()->AddPage(m_text, kTextPage, true);
    GetBookCtrl()->AddPage(m_motion, kMotionPage, false);
    LayoutDialog();
    // Records which pages have been opened, for OnOk. The text page is selected at the start and
    // already marked in m_shown; the range check keeps a selection of −1 from being used as an
    // index.
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetSelection() >= 0 && event.GetSelection() < static_cast<int>(m_shown.size()))
            m_shown[event.GetSelection()] = true;
        event.Skip();
    });
    // The event is not skipped, so wxDialog's own OK handling does not run and closing is left to
    // OnOk.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CEffectOptionSheet::OnOk() {
    // Returning here leaves the sheet open with nothing written, so the user can correct the
    // width.
    if (GetBookCtrl()->GetCurrentPage() == m_text && !m_text->CheckData())
        return;
    // A page never shown writes nothing.
    if (m_shown[0])
        m_text->Apply(*m_info);
    if (m_shown[1])
        m_motion->Apply(*m_info);
    EndModal(wxID_OK);
}

// Null parameters return 0 without opening a sheet, the same answer as Cancel. With no application
// object the sheet opens without a parent.
int RunEffectOptionSheet(CEffectInf* info) {
    if (!info)
        return 0;
    CEffectOptionSheet sheet(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, info);
    return sheet.ShowModal() == wxID_OK ? 1 : 0;
}
