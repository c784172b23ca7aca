#pragma once

#include "editor/document/import/select_folder.h"

#include <wx/dialog.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <semaphore>
#include <string>

class wxComboBox;
class wxGauge;
class wxTextCtrl;

// The small modal dialogs of the shell: the About box with the program's version values, the gallery's
// Add category, the Actions panel's Open URL, the Select Folder of the SWF import, the components
// information box with the LGPL text, and the progress of the gallery's preview conversion.

// The program's version values, from the build: "SpecialBuild" (the build number), the legal notice and the
// product name. A name it does not hold gives an empty string.
class CVersionInfo {
public:
    CVersionInfo();
    std::string GetValue(const std::string& name) const;
    std::string GetSpecialBuild() const { return GetValue("SpecialBuild"); }
    std::string GetLegalNotice() const { return GetValue("LegalCopyright"); }
};

// "Build %s" with the build number.
std::string AboutBuildLine(const CVersionInfo& version);

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
    const wxString& GetBuildLine() const { return m_buildLine; }
    const wxString& GetLegalLine() const { return m_legalLine; }

private:
    wxString m_buildLine;
    wxString m_legalLine;
};

// Add category's OK without a window: the new folder parent/name, made. An empty name gives message 3095;
// a name that would leave the parent (".", "..", a "/" in it) or a folder that cannot be made (one of that
// name exists) gives message 273. The folder made, or nothing when the dialog stays open.
std::optional<std::filesystem::path> AddCategoryFolder(const std::filesystem::path& parentFolder,
                                                       const std::string& name);

class CAddNewCategory : public wxDialog {
public:
    CAddNewCategory(wxWindow* parent, const std::filesystem::path& parentFolder);
    const std::string& GetCategoryName() const { return m_name; }
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    void OnOk(wxCommandEvent& event);
    std::filesystem::path m_parentFolder;
    std::string m_name;
    wxTextCtrl* m_edit = nullptr;
};

class COpenURLDlg : public wxDialog {
public:
    explicit COpenURLDlg(wxWindow* parent);
    std::string GetURL() const;
    std::string GetTargetWindow() const;
    wxTextCtrl* GetUrlEdit() const { return m_url; }
    wxComboBox* GetTargetCombo() const { return m_target; }

private:
    wxComboBox* m_target = nullptr;
    wxTextCtrl* m_url = nullptr;
};

// "Select Folder": where the SWF import saves the class files; OK makes a relative folder absolute under
// the base folder and creates it when needed.
class CSelectFolderDialog : public wxDialog {
public:
    CSelectFolderDialog(const std::string& baseFolder, wxWindow* parent);
    // The chosen folder, absolute.
    std::string GetFolder() const { return m_folder; }
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    std::string m_folder = ".";
    std::string m_baseFolder;
    wxTextCtrl* m_edit = nullptr;
};

// The import's folder prompt: the dialog, owned by the main window.
class CSelectFolderPrompt : public IFolderPrompt {
public:
    std::optional<std::string> SelectFolder(const std::string& baseFolder) override;
};

// The licence text of the file read whole up to its first zero byte, form feeds removed; when the file
// cannot be opened, string 186 with the reason.
std::string ReadLicenseText(const std::filesystem::path& file);
// "LGPL.txt" in the program folder, read once per process.
const std::string& LoadLicenseText();

class CThirdPartyInfDlg : public wxDialog {
public:
    explicit CThirdPartyInfDlg(wxWindow* parent);
    wxTextCtrl* GetLicenseEdit() const { return m_license; }

private:
    wxTextCtrl* m_license = nullptr;
};

// The gallery's preview conversion as its progress dialog sees it: the worker waits for the start, posts
// EVT_SET_PREVIEW_PROGRESS (GetInt the position, GetString a status text) and ends with
// EVT_CREATE_PREVIEW_SUCCEEDED or EVT_CANCEL_CREATE_PREVIEW to the dialog; it stops when the running flag
// goes to 0.
struct ConvertJob {
    std::atomic<int> m_running{1};
    std::atomic<wxEvtHandler*> m_dialog{nullptr};
    std::binary_semaphore m_start{0};
    int m_firstStep = 0;
    int m_stepCount = 100;
};

class CCreatePreviewProgress : public wxDialog {
public:
    CCreatePreviewProgress(wxWindow* parent, ConvertJob& job);
    int ShowModal() override;
    wxGauge* GetBar() const { return m_bar; }
    wxTextCtrl* GetStatus() const { return m_status; }

private:
    ConvertJob& m_job;
    wxGauge* m_bar = nullptr;
    wxTextCtrl* m_status = nullptr;
};
