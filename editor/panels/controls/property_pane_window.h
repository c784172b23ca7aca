#pragma once

#include "editor/panels/controls/property_controls.h"
#include "editor/control_kit/number_edit.h"
#include "editor/panels/controls/resize_pane.h"
#include "editor/control_kit/slider_static.h"

#include <map>
#include <memory>
#include <vector>
#include <string>

class CNumberEdit;
class CSliderStatic;
class wxSizer;

// The window side of a property pane: its controls by dialog id, read and set for the pane's rules.
// Lists are drop-down lists (a read-only combo box where the pane needs to hear of the drop-down); links
// are labels drawn blue while enabled and grey while disabled, which take a click only while enabled.
class CPropertyPaneWindow : public CResizePane, public IPropertyControls {
public:
    CPropertyPaneWindow(wxWindow* parent, int id);
    ~CPropertyPaneWindow() override;

    wxWindow* Control(int id) const;
    CNumberEdit* Edit(int id) const;

    // IPropertyControls.
    int GetSelection(int id) const override;
    void SetSelection(int id, int index) override;
    void SetListEntries(int id, const ListEntries& entries) override;
    ListEntries GetListEntries(int id) const override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    bool IsChecked(int id) const override;
    void SetChecked(int id, bool checked) override;
    void EnableControl(int id, bool enable) override;
    bool IsControlEnabled(int id) const override;
    void ShowControl(int id, bool show) override;
    void SetSliderPos(int sliderId, int position) override;

protected:
    wxWindow* AddChoice(int id, int width = 100, bool dropDownEvent = false);
    CNumberEdit* AddEdit(int id, int width, double minimum, double maximum, int decimals, bool isSigned,
                         const std::string& text);
    // The buddy edit is disabled while the slider is dragged; a press while the edit's text lies outside the
    // accepted range (the slider's own when none is given) does not open the slider but hands the text to
    // the edit again, whose range check keeps or restores a valid value.
    CSliderStatic* AddSlider(int id, CNumberEdit* buddy, int minimum, int maximum, int value);
    void SetSliderAcceptedRange(int sliderId, double minimum, double maximum);
    wxWindow* AddCheck(int id, const char* label);
    wxWindow* AddLabel(int id, const char* text);
    wxWindow* AddLink(int id, const char* text);
    wxWindow* AddButton(int id, const char* label);
    // A label, then the control, in a row.
    wxSizer* RowOf(std::initializer_list<wxWindow*> windows);
    template <typename... Windows> wxSizer* Row(Windows*... windows) {
        return RowOf({static_cast<wxWindow*>(windows)...});
    }
    // The panel that holds the controls.
    wxWindow* Body() { return this; }

    // A click on an enabled link.
    virtual void OnLink(int /*id*/) {}

    // Registers a control made by the pane itself.
    wxWindow* Keep(int id, wxWindow* window);

private:
    class SliderRules;

    std::map<int, wxWindow*> m_controls;
    std::vector<std::unique_ptr<SliderRules>> m_sliderRules;
    std::map<int, ListEntries> m_entries;
};
