#pragma once

#include "templates/wizard_pages/wizard_page.h"
#include "templates/navigator/navigator_rules.h"
#include "templates/navigator/navigator_wizard_ids.h"

#include <wx/dialog.h>
#include <wx/wizard.h>

#include <filesystem>
#include <vector>

class CPropSheet;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;

// The button list page: the rows in a report list and the buttons that add, edit, delete and move them.
class CProp1 : public TemplateWizardPage {
public:
    explicit CProp1(CPropSheet* sheet);

    wxWizardPage* GetPrev() const override { return nullptr; }
    wxWizardPage* GetNext() const override;

    void InitPage() override;
    void MembersToControls() override { ShowRows(); }
    void ControlsToMembers() override {}
    // Next: refused while the list is empty; else the rows become the page's result.
    bool OnWizardNext() override;

    // From the button dialogs.
    int AddButton(const NavigatorButton& button);
    int EditButton(const NavigatorButton& button);

    void OnAddInfo();
    void OnEditInfo();
    void OnDelete();
    void OnDeleteAll();
    void OnMoveUp();
    void OnMoveDown();
    void UpdateButtons();

    ButtonListModel list;
    int32_t maxTextLength = 0;
    std::filesystem::path historyPath;
    // The rows as they were when the user left the page with Next.
    std::vector<NavigatorButton> buttons;

private:
    // The list control shows the model's rows and mark.
    void ShowRows();
    void OnSelection(const wxListEvent& event, bool selected);

    CPropSheet* m_sheet;
    wxListCtrl* m_list;
    wxButton* m_editInfo;
    wxButton* m_delete;
    wxButton* m_deleteAll;
    wxButton* m_moveUp;
    wxButton* m_moveDown;
    bool m_showing = false;
};

// The layout page: a row or a column.
class CProp2 : public TemplateWizardPage {
public:
    explicit CProp2(CPropSheet* sheet);

    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override { return nullptr; }

    void InitPage() override;
    void MembersToControls() override {}
    void ControlsToMembers() override {}
    bool OnWizardNext() override; // Finish

    int32_t layout = CNavigatorBuilder::kHorizontal;

private:
    CPropSheet* m_sheet;
    wxRadioButton* m_horizontal;
    wxRadioButton* m_vertical;
};

// The navigator wizard, "NavigationButton": the button list, then the layout. Cancel asks before the
// wizard closes.
class CPropSheet : public wxWizard {
public:
    CPropSheet();

    // Runs the wizard modally from the first page; true when it ended with Finish.
    bool RunSheet();
    // Cancel pressed on the page: true when the user agrees to quit.
    bool ConfirmQuit(wxWindow* page);

    CProp1* prop1;
    CProp2* prop2;
};

// What the two button dialogs share: the text and link boxes with the history, the target choices and OK.
class ButtonDialogBase : public wxDialog {
public:
    ButtonDialogBase(CProp1* page, const char* caption, const wxSize& sizeDu);

protected:
    // Makes the boxes at their places (dialog units) and fills the choices and the history.
    void MakeBoxes(int textId, const wxRect& text, int linkId, const wxRect& link, int targetId, const wxRect& target);
    void MakeButtons(int y, int okX, int cancelX, int lineY, int lineWidth);
    // OK's checks and the history; the accepted values, or nothing while the dialog stays open.
    bool Accept(NavigatorButton& button);
    virtual void OnOK() = 0;

    CProp1* m_page;
    wxComboBox* m_text = nullptr;
    wxComboBox* m_link = nullptr;
    wxComboBox* m_target = nullptr;
    HistoryLists m_lists;
};

// "Add Button": each OK adds a row; with Continue adding the dialog stays open for the next one.
class CAddButtonDlg : public ButtonDialogBase {
public:
    explicit CAddButtonDlg(CProp1* page);

    int32_t continueFlag = 0;

private:
    void OnOK() override;
    wxCheckBox* m_continue;
};

// "Edit Button": OK changes the page's marked row.
class CEditButtonDlg : public ButtonDialogBase {
public:
    CEditButtonDlg(CProp1* page, const NavigatorButton& row);

private:
    void OnOK() override;
};
