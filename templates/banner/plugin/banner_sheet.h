#pragma once

#include "templates/banner/banner_pages.h"
#include "templates/banner/banner_wizard_ids.h"
#include "templates/wizard_pages/wizard_page.h"

#include <wx/wizard.h>

#include <vector>

class CPropSheet;
class wxCheckBox;
class wxComboBox;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

// A page of the banner wizard, in its place in the sheet's page order.
class BannerPageBase : public TemplateWizardPage {
public:
    BannerPageBase(CPropSheet* sheet, int widthDu, int heightDu);

    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;

protected:
    CPropSheet* m_sheet;
};

// Background and size.
class CProp1 : public BannerPageBase {
public:
    explicit CProp1(CPropSheet* sheet);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override;
    void OnBrowse();
    void OnWidthChanged();
    void OnHeightChanged();
    void OnKeepRatio();
    void ShowBackgroundChoice();

    BannerBackgroundPage rules;

private:
    void SizeChanged(wxTextCtrl* typed, wxTextCtrl* other, bool widthTyped);

    wxTextCtrl* m_fileName;
    wxComboBox* m_position;
    wxTextCtrl* m_width;
    wxTextCtrl* m_height;
    wxSpinButton* m_widthSpin;
    wxSpinButton* m_heightSpin;
    wxCheckBox* m_keepRatio;
    wxStaticText* m_ownBackground;
    std::vector<wxWindow*> m_choiceControls;
};

// One of the three text pages (CProp2, CProp4 and CProp5 differ only in their ids and tips).
class BannerTextWindow : public BannerPageBase {
public:
    BannerTextWindow(CPropSheet* sheet, int editId, const char* tip);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override;

    BannerTextPage rules;

private:
    wxTextCtrl* m_text;
};

class CProp2 : public BannerTextWindow {
public:
    explicit CProp2(CPropSheet* sheet);
};
class CProp4 : public BannerTextWindow {
public:
    explicit CProp4(CPropSheet* sheet);
};
class CProp5 : public BannerTextWindow {
public:
    explicit CProp5(CPropSheet* sheet);
};

// The link.
class CProp3 : public BannerPageBase {
public:
    explicit CProp3(CPropSheet* sheet);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override; // Finish

    BannerLinkPage rules;

private:
    wxComboBox* m_url;
    wxComboBox* m_target;
};

// The banner wizard, "User Wizard": the background page, the text pages the style's text count keeps and
// the link page, in that order. Cancel asks before the wizard closes.
class CPropSheet : public wxWizard {
public:
    CPropSheet();

    // Keeps the first `count` text pages (0 to 3) and takes the others out of the order.
    void KeepTextPages(int count);
    // Runs the wizard modally from the first page; true when it ended with Finish.
    bool RunSheet();
    // Cancel pressed on the page: true when the user agrees to quit.
    bool ConfirmQuit(wxWindow* page);

    wxWizardPage* Neighbour(const wxWizardPage* page, int step) const;

    CProp1* prop1;
    CProp2* prop2;
    CProp3* prop3;
    CProp4* prop4;
    CProp5* prop5;

private:
    std::vector<BannerPageBase*> m_order;
};
