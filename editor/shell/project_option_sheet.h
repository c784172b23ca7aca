#pragma once

#include "editor/shell/option_page_values.h"

#include <wx/panel.h>
#include <wx/propdlg.h>

#include <vector>

class CClassPathListBox;
class wxBookCtrlEvent;
class wxCheckBox;
class wxChoice;

// A page of the Options sheet. Its controls are made and filled from the settings the first time the page is
// shown; only a page that was shown writes its values when the sheet's OK is pressed.
class COptionPage : public wxPanel {
public:
    COptionPage(wxWindow* parent, const wxString& title);
    const wxString& GetTitle() const { return m_title; }

    void EnsureInitialised();
    bool IsInitialised() const { return m_initialised; }
    // OK: the controls' values written and applied.
    virtual void OnOK() = 0;

protected:
    virtual void OnInitPage() = 0;
    wxCheckBox* AddCheckBox(wxSizer* sizer, int id, const wxString& text, bool checked, int indent = 0);

private:
    wxString m_title;
    bool m_initialised = false;
};

// "General": the default SWF version of new movies and reloading the last document at start-up.
class CGeneralOptionPage : public COptionPage {
public:
    explicit CGeneralOptionPage(wxWindow* parent) : COptionPage(parent, "General") {}
    void OnOK() override;

    wxChoice* m_version = nullptr;  // 2018
    wxCheckBox* m_reload = nullptr; // 1161

protected:
    void OnInitPage() override;

private:
    CGeneralOptionValues m_values;
    wxCheckBox* m_promptFonts = nullptr; // 1162, hidden
    wxCheckBox* m_contextTips = nullptr; // 1163, hidden
};

// "Timeline": the three display options of the timeline.
class CTimelineOptionPage : public COptionPage {
public:
    explicit CTimelineOptionPage(wxWindow* parent) : COptionPage(parent, "Timeline") {}
    void OnOK() override;

    wxCheckBox* m_boxes[CTimelineOptionValues::kBoxCount] = {}; // 2052, 2053, 2054

protected:
    void OnInitPage() override;

private:
    CTimelineOptionValues m_values;
};

// "Design": the stage's canvas border and tips.
class CDesignOptionPage : public COptionPage {
public:
    explicit CDesignOptionPage(wxWindow* parent) : COptionPage(parent, "Design") {}
    void OnOK() override;

    wxCheckBox* m_border = nullptr;    // 2021
    wxCheckBox* m_tips = nullptr;      // 2022
    wxCheckBox* m_tipsAtTop = nullptr; // 2023, enabled while 2022 is checked
    wxCheckBox* m_animated = nullptr;  // 2024, always hidden

protected:
    void OnInitPage() override;

private:
    CDesignOptionValues m_values;
};

// "ActionScript": the script editors' options, trace in exported movies and the class path.
class CActionScriptOptionPage : public COptionPage {
public:
    explicit CActionScriptOptionPage(wxWindow* parent) : COptionPage(parent, "ActionScript") {}
    void OnOK() override;

    wxCheckBox* m_autoList = nullptr;         // 2022
    wxCheckBox* m_lineNumbers = nullptr;      // 2026
    wxCheckBox* m_omitTrace = nullptr;        // 2027
    CClassPathListBox* m_classPath = nullptr; // 2028

protected:
    void OnInitPage() override;

private:
    CActionScriptOptionValues m_values;
};

// The modal "Options" sheet: General, Timeline, Design and ActionScript, with OK, Cancel and Help (no
// Apply). OK writes the pages that were shown; Cancel and the close box write nothing. Help and F1 open the
// help page "dialog/options.htm".
class CProjectOptionSheet : public wxPropertySheetDialog {
public:
    // captionId: the caption's string id (3098 "Options").
    CProjectOptionSheet(int captionId, wxWindow* parent, int selectPage = 0);

    CGeneralOptionPage* m_general = nullptr;
    CTimelineOptionPage* m_timeline = nullptr;
    CDesignOptionPage* m_design = nullptr;
    CActionScriptOptionPage* m_actionScript = nullptr;

    std::vector<COptionPage*> Pages() const;

private:
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
};

// The help page of the sheet.
inline constexpr char kOptionsHelpTopic[] = "dialog/options.htm";
