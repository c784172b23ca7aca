/*
 * Puts a text's characters and format into controls and hands them back on OK. The core supplies
 * the start values; Shown reads the controls back into the same structure, and OnOK gives that to
 * the core, which decides what changed. The colour is the exception: it is kept in m_colour,
 * because the palette reports it by event. Size edit and slider work as a pair on one value.
 */
#include "editor/library/modify_text_dlg.h"

#include "editor/panels/controls/color_button.h"
#include "editor/panels/controls/font_combo.h"
#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/registered_messages.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>

namespace {

constexpr int kText = 1102, kFont = 2045, kSize = 2167, kSlider = 2090, kColourButton = 2169, kBold = 2170,
              kItalic = 2171, kAlign = 2168;
// The alignment entries and their values.
constexpr std::pair<const char*, int32_t> kAlignments[] = {{"Align Left", 1}, {"Align Center", 2}, {"Align Right", 4}};

} // namespace

CModifyTextDlg::CModifyTextDlg(wxWindow* parent, const CTextElement* text)
    : wxDialog(parent, wxID_ANY, "Edit Text"), m_core(text) {
    SetName("CModifyTextDlg");
    const EditTextResult& start = m_core.GetStart();
    m_colour = static_cast<uint32_t>(start.colour);
    // The runs break lines with carriage returns, the edit with line feeds.
    std::string shownText = start.text;
    // Shown turns the line feeds back into carriage returns. Both conversions must stay paired, or
    // an untouched text of several lines would count as changed.
    std::replace(shownText.begin(), shownText.end(), '\r', '\n');
    m_text = new wxTextCtrl(this, kText, wxString::FromUTF8(shownText), wxDefaultPosition, wxSize(260, 60),
                            wxTE_MULTILINE);
    m_font = new CFontComboEx(this, kFont, wxDefaultPosition, wxSize(200, -1));
    m_font->InitControl(start.fontName);
    m_size = new CNumberEdit(this, kSize, wxDefaultPosition, wxSize(50, -1));
    // The edit and the slider below are given the same bounds, 8 and 96; change them together.
    m_size->Setup(std::to_string(start.size), 8, 96, 0, NumberEditMode::Integer, false);
    m_size->SetText(std::to_string(start.size), false, false);
    m_slider = new CSliderStatic(this, kSlider);
    // The slider is handed the size edit, so the edit has to exist first.
    m_slider->Setup(8, 96, start.size, m_size, true);
    m_colourButton = new CMycolorButton(this, kColourButton);
    m_colourButton->SetColor(m_colour);
    m_bold = new wxToggleButton(this, kBold, "B", wxDefaultPosition, wxSize(28, 28));
    // Only a weight of exactly 700 shows as bold, the value Shown writes for a pressed button.
    m_bold->SetValue(start.weight == 700);
    m_italic = new wxToggleButton(this, kItalic, "I", wxDefaultPosition, wxSize(28, 28));
    m_italic->SetValue(start.italic != 0);
    m_align = new wxChoice(this, kAlign);
    for (const auto& [name, value] : kAlignments) {
        m_align->Append(name);
        // The entry was just appended, so its index is the count less one. Alignment 4 matches the
        // third entry and selects index 2.
        if (value == start.alignment)
            m_align->SetSelection(m_align->GetCount() - 1);
    }
    // An alignment that matches no entry, such as 3, shows as the first one, "Align Left".
    if (m_align->GetSelection() == wxNOT_FOUND)
        m_align->SetSelection(0);

    auto* grid = new wxFlexGridSizer(2, 4, 6);
    const auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("&Text:");
    grid->Add(m_text, 1, wxEXPAND);
    label("&Font:");
    grid->Add(m_font);
    label("&Size:");
    auto* size = new wxBoxSizer(wxHORIZONTAL);
    size->Add(m_size);
    size->Add(m_slider, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    grid->Add(size);
    label("&Color:");
    grid->Add(m_colourButton);
    label("&Bold:");
    grid->Add(m_bold);
    label("&Italic:");
    grid->Add(m_italic);
    label("&Align:");
    grid->Add(m_align);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Ca&ncel"), 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 1, wxEXPAND | wxALL, 8);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);

    // One handler takes the button events that reach the dialog and sorts them by id. Cancel is
    // skipped on to wxDialog, whose default handling closes with wxID_CANCEL; OK is not, so OnOK
    // alone ends the dialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == wxID_OK)
            OnOK();
        else if (event.GetId() == kColourButton)
            OnColourButton();
        else
            event.Skip();
    });
    // A new value in the size edit moves the slider along. The id test leaves out events from
    // other number edits.
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent& event) {
        if (event.GetId() == kSize) {
            m_slider->SetPos(m_size->GetInt());
            m_slider->Refresh();
        }
    });
    // The palette sends the picked colour in the event's extra long.
    Bind(EVT_COLOR_PALATTE_VALUE_CHANGED,
         [this](wxCommandEvent& event) { TakePaletteColour(static_cast<uint32_t>(event.GetExtraLong())); });
}

// The palette is a child of the dialog and goes with it.
CModifyTextDlg::~CModifyTextDlg() = default;

EditTextResult CModifyTextDlg::Shown() const {
    EditTextResult shown;
    shown.text = m_text->GetValue().utf8_string();
    // Back to the line breaks the runs use, so the core compares like with like.
    std::replace(shown.text.begin(), shown.text.end(), '\n', '\r');
    shown.fontName = m_font->GetValue().utf8_string();
    shown.size = m_size->GetInt();
    shown.colour = static_cast<int32_t>(m_colour);
    shown.weight = m_bold->GetValue() ? 700 : 400;
    shown.italic = m_italic->GetValue() ? 1 : 0;
    // The selection index leads back to the value through the same table that filled the list:
    // index 1 gives 2, centred. No selection is a negative index and gives 1, left.
    const int k = m_align->GetSelection();
    shown.alignment = k >= 0 && k < 3 ? kAlignments[k].second : 1;
    return shown;
}

void CModifyTextDlg::OnOK() {
    // Apply has to run before EndModal, so that result and changed flag are ready when ShowModal
    // returns.
    m_core.Apply(Shown());
    EndModal(wxID_OK);
}

void CModifyTextDlg::TakePaletteColour(uint32_t colour) {
    // Shown reads m_colour and not the button, so both are set here. The core learns of the colour
    // only on OK.
    m_colour = colour;
    m_colourButton->SetColor(colour);
    m_colourButton->Refresh();
}

void CModifyTextDlg::OnColourButton() {
    // The palette is created on the first click and then reused. The weak reference turns null if
    // the window is destroyed, in which case the next click makes a new one.
    if (!m_palette)
        m_palette = new CColorPalatteDLG(this);
    // Opens at the button's lower right corner in screen coordinates, with the current colour
    // passed along.
    m_palette->Open(kColorTargetModifyText, 0, m_colourButton->GetScreenRect().GetBottomRight(), m_colour);
}
