/*
 * Creates a property pane's controls and lets its rules read and write them by id. The Add
 * functions build child windows and register them in a map, leaving out labels without an id. The
 * accessors look a window up there and cast it to the kind they need, so an unknown id gives a
 * neutral answer or does nothing. List entries are also stored in the pane, because the list
 * windows are given only the texts. A slider with a buddy edit gets an extra event handler, which
 * the destructor must remove while the slider still exists.
 */
#include "editor/panels/controls/property_pane_window.h"

#include "editor/panels/controls/number_edit.h"
#include "editor/panels/controls/slider_static.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const wxColour kLinkLive(0x00, 0x00, 0xFF);
const wxColour kLinkDead(0x80, 0x80, 0x80);

} // namespace

// Runs before the slider sees a press, so that a press it refuses only re-arms the slider.
class CPropertyPaneWindow::SliderRules : public wxEvtHandler {
public:
    SliderRules(CSliderStatic& slider, CNumberEdit& buddy, double minimum, double maximum)
        : m_slider(slider), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum) {
        // Skip() lets the press travel on to the slider in either case; by then OnPress() has
        // disarmed it if the text was refused.
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            OnPress();
            event.Skip();
        });
        // Ends the disabling that OnPress() began, then lets the slider handle the release as
        // well.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            m_buddy.Enable(true);
            event.Skip();
        });
    }
    void SetRange(double minimum, double maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    CSliderStatic& Slider() { return m_slider; }

private:
    void OnPress() {
        m_buddy.Enable(false);
        const std::string text = m_buddy.GetValue().utf8_string();
        double value = 0;
        // ToCDouble() expects a decimal point whatever the user's locale, and fails on empty text
        // or trailing characters. With a range of 0 to 100, "40" returns here and leaves the edit
        // disabled for the drag, while "250" or "4x" goes on to the refusal below.
        if (wxString::FromUTF8(text).ToCDouble(&value) && value >= m_minimum && value <= m_maximum)
            return;
        // No drag follows a refused press, so the edit is enabled again at once instead of waiting
        // for the release.
        m_slider.SetArmed(false);
        m_buddy.SetText(text, true, true);
        m_buddy.Enable(true);
    }

    CSliderStatic& m_slider;
    CNumberEdit& m_buddy;
    double m_minimum, m_maximum;
};

CPropertyPaneWindow::CPropertyPaneWindow(wxWindow* parent, int id) : CResizePane(parent, id) {}

CPropertyPaneWindow::~CPropertyPaneWindow() {
    // The child windows are destroyed later, by the base class, so the sliders are still valid
    // here. Each handler has to be off its slider before m_sliderRules frees it; false stops
    // wxWidgets from deleting it too.
    for (const auto& rules : m_sliderRules)
        rules->Slider().PopEventHandler(false);
}

void CPropertyPaneWindow::SetSliderAcceptedRange(int sliderId, double minimum, double maximum) {
    // Changes only the limits tested at a press, not the span the slider got from Setup(). A
    // slider added without a buddy has no rules, so the call does nothing for it.
    for (const auto& rules : m_sliderRules)
        if (rules->Slider().GetId() == sliderId)
            rules->SetRange(minimum, maximum);
}

wxWindow* CPropertyPaneWindow::Keep(int id, wxWindow* window) {
    // The map only refers to the window, which its wxWidgets parent owns. Registering a second
    // window under the same id hides the first from the accessors.
    m_controls[id] = window;
    return window;
}

wxWindow* CPropertyPaneWindow::Control(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

CNumberEdit* CPropertyPaneWindow::Edit(int id) const {
    return dynamic_cast<CNumberEdit*>(Control(id));
}

int CPropertyPaneWindow::GetSelection(int id) const {
    // The drop-down list and the read-only combo box share this base class, so one cast serves
    // both; a null window also ends up as -1.
    auto* list = dynamic_cast<wxItemContainerImmutable*>(Control(id));
    return list ? list->GetSelection() : -1;
}

void CPropertyPaneWindow::SetSelection(int id, int index) {
    if (auto* list = dynamic_cast<wxItemContainerImmutable*>(Control(id)))
        if (index < static_cast<int>(list->GetCount()))
            list->SetSelection(index);
}

void CPropertyPaneWindow::SetListEntries(int id, const ListEntries& entries) {
    auto* list = dynamic_cast<wxItemContainer*>(Control(id));
    if (!list)
        return;
    // The stored entries and the visible lines must keep the same order, since a selected position
    // is used as an index into the stored ones. Change list contents through this method only.
    m_entries[id] = entries;
    list->Clear();
    for (const auto& entry : entries)
        list->Append(wxString::FromUTF8(entry.first));
}

IPropertyControls::ListEntries CPropertyPaneWindow::GetListEntries(int id) const {
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? ListEntries{} : it->second;
}

std::string CPropertyPaneWindow::GetText(int id) const {
    wxWindow* window = Control(id);
    // A text box answers with its content, other controls with their label, and an unknown id with
    // an empty string.
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        return text->GetValue().utf8_string();
    return window ? window->GetLabel().utf8_string() : std::string();
}

// A plain text box is set with ChangeValue() because SetValue() would send a text event.
void CPropertyPaneWindow::SetText(int id, const std::string& text) {
    wxWindow* window = Control(id);
    // What the pane shows of the movie is shown as it is, in range of the box or not (an imported stage
    // wider than the box takes): only what the user types is checked, and a check here would warn about
    // nothing typed and keep the focus in the box.
    if (auto* edit = dynamic_cast<CNumberEdit*>(window))
        edit->SetText(text, false, false);
    else if (auto* box = dynamic_cast<wxTextCtrl*>(window))
        box->ChangeValue(wxString::FromUTF8(text));
    else if (window)
        window->SetLabel(wxString::FromUTF8(text));
}

bool CPropertyPaneWindow::IsChecked(int id) const {
    auto* box = dynamic_cast<wxCheckBox*>(Control(id));
    return box && box->GetValue();
}

void CPropertyPaneWindow::SetChecked(int id, bool checked) {
    if (auto* box = dynamic_cast<wxCheckBox*>(Control(id)))
        box->SetValue(checked);
}

void CPropertyPaneWindow::EnableControl(int id, bool enable) {
    wxWindow* window = Control(id);
    if (!window)
        return;
    window->Enable(enable);
    if (window->GetClientData() == this) { // a link
        window->SetForegroundColour(enable ? kLinkLive : kLinkDead);
        window->Refresh();
    }
}

bool CPropertyPaneWindow::IsControlEnabled(int id) const {
    wxWindow* window = Control(id);
    // Asks for the control's own flag; IsEnabled() would also be false whenever a parent is
    // disabled.
    return window && window->IsThisEnabled();
}

void CPropertyPaneWindow::ShowControl(int id, bool show) {
    if (wxWindow* window = Control(id))
        window->Show(show);
}

void CPropertyPaneWindow::SetSliderPos(int sliderId, int position) {
    if (auto* slider = dynamic_cast<CSliderStatic*>(Control(sliderId))) {
        slider->SetPos(position);
        slider->Refresh();
    }
}

wxWindow* CPropertyPaneWindow::AddChoice(int id, int width, bool dropDownEvent) {
    // Only the combo box reports its list dropping down.
    if (dropDownEvent)
        return Keep(id, new wxComboBox(Body(), id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0, nullptr,
                                       wxCB_READONLY));
    return Keep(id, new wxChoice(Body(), id, wxDefaultPosition, wxSize(width, -1)));
}

CNumberEdit* CPropertyPaneWindow::AddEdit(int id, int width, double minimum, double maximum, int decimals,
                                          bool isSigned, const std::string& text) {
    auto* edit = new CNumberEdit(Body(), id, wxDefaultPosition, wxSize(width, -1));
    // Zero decimals selects integer mode, anything above it decimal mode.
    edit->Setup(text, minimum, maximum, decimals, decimals > 0 ? NumberEditMode::Decimal : NumberEditMode::Integer,
                isSigned);
    // Set once more without the check, so that a starting text outside the limits is shown as
    // given.
    edit->SetText(text, false, false);
    Keep(id, edit);
    return edit;
}

CSliderStatic* CPropertyPaneWindow::AddSlider(int id, CNumberEdit* buddy, int minimum, int maximum, int value) {
    auto* slider = new CSliderStatic(Body(), id);
    slider->Setup(minimum, maximum, value, buddy, true);
    if (buddy) {
        // The pushed handler gets mouse events ahead of the slider. The slider holds a plain
        // pointer to it, which stays valid when the vector grows because each handler is allocated
        // separately.
        m_sliderRules.push_back(std::make_unique<SliderRules>(*slider, *buddy, minimum, maximum));
        slider->PushEventHandler(m_sliderRules.back().get());
    }
    Keep(id, slider);
    return slider;
}

wxWindow* CPropertyPaneWindow::AddCheck(int id, const char* label) {
    return Keep(id, new wxCheckBox(Body(), id, wxString::FromUTF8(label)));
}

wxWindow* CPropertyPaneWindow::AddLabel(int id, const char* text) {
    auto* label = new wxStaticText(Body(), id, wxString::FromUTF8(text));
    // Labels with wxID_ANY would all share one map key and replace each other, so they are
    // returned unregistered.
    return id == wxID_ANY ? label : Keep(id, label);
}

wxWindow* CPropertyPaneWindow::AddLink(int id, const char* text) {
    auto* link = new wxStaticText(Body(), id, wxString::FromUTF8(text));
    // The pane's own address as client data marks the label as a link; EnableControl() looks for
    // it to decide whether to recolour. Other controls in the pane must not carry this value.
    link->SetClientData(this);
    link->SetForegroundColour(kLinkLive);
    link->SetCursor(wxCursor(wxCURSOR_HAND));
    link->Bind(wxEVT_LEFT_UP, [this, link, id](wxMouseEvent&) {
        // The flag is read at the time of the click, so a later EnableControl() takes effect
        // without binding again.
        if (link->IsThisEnabled())
            OnLink(id);
    });
    return Keep(id, link);
}

wxWindow* CPropertyPaneWindow::AddButton(int id, const char* label) {
    return Keep(id, new wxButton(Body(), id, wxString::FromUTF8(label), wxDefaultPosition, wxDefaultSize,
                                 wxBU_EXACTFIT));
}

wxSizer* CPropertyPaneWindow::RowOf(std::initializer_list<wxWindow*> windows) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 0 keeps each window at its own width; the 4-pixel gap follows every window, the
    // last one included.
    for (wxWindow* window : windows)
        row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    return row;
}
