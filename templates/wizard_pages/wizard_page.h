#pragma once

#include <wx/wizard.h>

// A page of a template plug-in's wizard: its fields exchanged with its controls on demand (shown again on
// every activation after the first, kept when the user leaves by Back or Next), Next refused while the page
// says so, and positions given in dialog units.
class TemplateWizardPage : public wxWizardPage {
public:
    TemplateWizardPage(wxWizard* sheet, const wxSize& sizeDu) : wxWizardPage(sheet) {
        SetMinSize(ConvertDialogToPixels(sizeDu));
        Bind(wxEVT_WIZARD_PAGE_SHOWN, [this](wxWizardEvent& event) {
            if (m_activated)
                MembersToControls();
            m_activated = true;
            event.Skip();
        });
        Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& event) {
            ControlsToMembers();
            event.Skip();
        });
        Bind(wxEVT_WIZARD_BEFORE_PAGE_CHANGED, [this](wxWizardEvent& event) {
            if (event.GetDirection() && !OnWizardNext())
                event.Veto();
        });
    }

    // The page's start, as when its window is made.
    virtual void InitPage() = 0;
    virtual void MembersToControls() = 0;
    virtual void ControlsToMembers() = 0;
    // Next (or Finish): false keeps the wizard on the page.
    virtual bool OnWizardNext() = 0;

protected:
    wxPoint At(int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); }
    wxSize Size(int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); }

private:
    bool m_activated = false;
};
