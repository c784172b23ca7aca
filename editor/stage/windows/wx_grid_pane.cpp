/*
 * Runs the Grid dialog on its own copy of the grid settings, m_values. The constructor lays out
 * the controls, fills them from the copy and only then binds the handlers, which write each change
 * straight back into it. A colour takes a longer way: the button opens a palette, and the
 * palette's choice returns as an event. The snap box and the two radio buttons together make up
 * the single snapMode value, through ReadSnapMode.
 */
#include "editor/stage/windows/wx_grid_pane.h"

#include "editor/panels/controls/color_button.h"
#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/registered_messages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CGridPane::CGridPane(const GridPaneValues& values, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Grid"), m_values(values) {
    SetName("CGridPane");
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(new wxStaticText(this, wxID_ANY, "&Grid color:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_colourButton = new CMycolorButton(this, kColour);
    m_colourButton->SetColor(m_values.colour);
    colourRow->Add(m_colourButton, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(colourRow, 0, wxALL, 8);

    auto* spacing = new wxStaticBoxSizer(wxVERTICAL, this, "Grid spacing");
    // Builds one row of label, field and slider and hands the two controls back through the
    // reference parameters. The field is created before the slider because Setup takes it as an
    // argument.
    auto spacingRow = [&](const char* label, int id, int arrowId, int value, CNumberEdit*& edit, CSliderStatic*& arrow) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(spacing->GetStaticBox(), wxID_ANY, label, wxDefaultPosition, wxSize(60, -1)), 0,
                 wxALIGN_CENTER_VERTICAL);
        edit = new CNumberEdit(spacing->GetStaticBox(), id, wxDefaultPosition, wxSize(60, -1));
        // The field's parent is the static box, so the dialog has to be named as owner separately.
        edit->SetOwner(this);
        edit->InitDouble(value, kGridSpacingMin, kGridSpacingMax, 0, NumberEditMode::Integer, false);
        row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        arrow = new CSliderStatic(spacing->GetStaticBox(), arrowId);
        arrow->Setup(kGridSpacingMin, kGridSpacingMax, value, edit, true);
        row->Add(arrow, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        spacing->Add(row, 0, wxALL, 4);
    };
    spacingRow("&Width:", kWidth, kWidthArrow, m_values.width, m_width, m_widthArrow);
    spacingRow("&Height:", kHeight, kHeightArrow, m_values.height, m_height, m_heightArrow);
    top->Add(spacing, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, "Options");
    wxWindow* box = options->GetStaticBox();
    m_show = new wxCheckBox(box, kShowGrid, "&Show grid");
    m_snap = new wxCheckBox(box, kSnapToGrid, "Sn&ap to grid");
    // wxRB_GROUP starts a new group, and the Exact button joins it by being created next. Another
    // radio button placed between them would join the group as well.
    m_normal = new wxRadioButton(box, kNormal, "&Normal", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_exact = new wxRadioButton(box, kExact, "&Exact");
    options->Add(m_show, 0, wxALL, 3);
    options->Add(m_snap, 0, wxALL, 3);
    options->Add(m_normal, 0, wxLEFT | wxALL, 3);
    options->Add(m_exact, 0, wxLEFT | wxALL, 3);
    top->Add(options, 0, wxEXPAND | wxALL, 8);

    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);

    // The controls from the values.
    m_show->SetValue(m_values.show != 0);
    // Normal is chosen first, so that one button is selected even when SnapControlsFor leaves the
    // radio buttons untouched. In that case both also stay enabled.
    m_normal->SetValue(true);
    const GridSnapControls snap = SnapControlsFor(m_values.snapMode);
    m_snap->SetValue(snap.snapChecked);
    if (snap.radiosTouched) {
        m_normal->SetValue(snap.normalChecked);
        m_exact->SetValue(snap.exactChecked);
        m_normal->Enable(snap.radiosEnabled);
        m_exact->Enable(snap.radiosEnabled);
    }

    m_colourButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColourButton(); });
    Bind(EVT_COLOR_PALATTE_VALUE_CHANGED,
         [this](wxCommandEvent& event) { OnColourChanged(static_cast<uint32_t>(event.GetExtraLong())); });
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent& event) {
        // Notices from ids other than the two spacing fields are ignored. For the width field, a
        // new value of 24 moves the width slider to 24 and stores 24 in m_values.width.
        CNumberEdit* edit = event.GetId() == kWidth ? m_width : event.GetId() == kHeight ? m_height : nullptr;
        if (!edit)
            return;
        const int value = edit->GetInt();
        (edit == m_width ? m_widthArrow : m_heightArrow)->SetPos(value);
        (edit == m_width ? m_values.width : m_values.height) = value;
    });
    // Flips the stored value instead of reading the box. The two stay in step because the box
    // started from the same value: a stored 5 shows as checked, the first click stores 0 and the
    // next stores 1.
    m_show->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_values.show = m_values.show ? 0 : 1; });
    // The radio buttons can be used only while snapping is on. Disabling them does not clear their
    // choice, so ticking the box again brings back the earlier one.
    m_snap->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_normal->Enable(m_snap->GetValue());
        m_exact->Enable(m_snap->GetValue());
        ReadSnapMode();
    });
    m_normal->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ReadSnapMode(); });
    m_exact->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ReadSnapMode(); });
    // OK takes the values typed but not yet committed.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // Both commits must come before Skip(), which lets the dialog's standard OK handling
            // run and close it. Without Skip() the dialog would stay open.
            m_width->Commit(true, true);
            m_height->Commit(true, true);
            event.Skip();
        },
        wxID_OK);
}

// Reading Normal is enough, since the two radio buttons exclude each other. The leading :: calls
// the free function and not this method again.
void CGridPane::ReadSnapMode() {
    m_values.snapMode = ::ReadSnapMode(m_snap->GetValue(), m_normal->GetValue());
}

void CGridPane::OnColourButton() {
    // The pane's own palette, made once and then only shown again; it tells the pane the colour picked.
    if (!m_palette)
        m_palette = new CColorPalatteDLG(this);
    // Opens with the current colour, at a point given in the dialog's client area and converted to
    // screen coordinates.
    m_palette->Open(kColorTargetGrid, 0, ClientToScreen(wxPoint(65, 30)), m_values.colour);
}

void CGridPane::OnColourChanged(uint32_t colour) {
    // Keeps the low 24 bits, so anything in the top byte is dropped: 0xFF336699 is stored as
    // 0x336699. The button then shows the stored value, not the raw one.
    m_values.colour = colour & 0xFFFFFF;
    m_colourButton->SetColor(m_values.colour);
}
