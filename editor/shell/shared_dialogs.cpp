/*
 * Builds modal dialogs whose controls are laid out in their constructors and whose results callers
 * read through getters once the modal loop has ended. Add category and Select Folder take over the
 * OK button, so the dialog ends only when the input has become a usable folder, and a refusal
 * leaves it open for another try. Work that needs no window, such as making the category folder or
 * reading the licence text, sits in free functions that the dialogs call. The preview progress
 * dialog shares a ConvertJob with a worker: it publishes itself in the job, releases the start,
 * then follows the worker's events until one of them ends it.
 */
#include "editor/shell/shared_dialogs.h"

#include "editor/document/path_utils.h"
#include "editor/shell/registered_messages.h"
#include "editor/shell/shell_strings.h"
#include "platform/message_sink.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#ifndef QUARNEL_SPECIAL_BUILD
// A build that defines this itself must give a string literal, because the value initialises a
// std::string in GetValue. With the fallback the About box reads "Build 0".
#define QUARNEL_SPECIAL_BUILD "0"
#endif

namespace {

// Passes the length explicitly, since a string_view need not end in a zero byte. The bytes must be
// UTF-8 whatever the system locale is.
wxString Text(std::string_view text) {
    return wxString::FromUTF8(text.data(), text.size());
}

constexpr std::string_view kLegalNotice = "Copyright (C) 2026 Dornwick. All rights reserved.";
constexpr std::string_view kMakerWebAddress = "https://www.dornwick.com/quarnel/";
// String 155.
constexpr std::string_view kLegalWarning =
    "Warning: this computer program is protected by copyright law and international treaties. Unauthorized "
    "reproduction or distribution of this program, or any portion of it, may result in severe civil and "
    "criminal penalties.";
constexpr std::string_view kEnterName = "Please enter a name."; // 3095
constexpr std::string_view kCategoryFailed =
    "Failed to create new category. Please check the category name you have input!";              // 273
// ReadLicenseText fills in the "%s" by searching for it, not through printf. The marker has to
// stay in the text: without it find returns npos and replace throws std::out_of_range.
constexpr std::string_view kLicenseOpenFailed = "Failed to open the License file LGPL.txt: \n%s"; // 186
constexpr std::string_view kOpenUrlPrompt = "Prompt\n   You can open a web site or send an e-mail.";

} // namespace

// ---- Version values and the About box ----

CVersionInfo::CVersionInfo() = default;

// The table is built on the first call and shared by every CVersionInfo, which has no data of its
// own. The result is a copy, so it outlives the object it was asked from.
std::string CVersionInfo::GetValue(const std::string& name) const {
    static const std::map<std::string, std::string> values = {
        {"SpecialBuild", QUARNEL_SPECIAL_BUILD},
        {"LegalCopyright", std::string(kLegalNotice)},
        {"ProductName", std::string(ShellStrings::kProductName)},
    };
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

std::string AboutBuildLine(const CVersionInfo& version) {
    return "Build " + version.GetSpecialBuild();
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Quarnel") {
    const CVersionInfo version;
    // Both lines are kept as members as well as shown, so that the getters can return them without
    // searching the child controls.
    m_buildLine = Text(AboutBuildLine(version));
    m_legalLine = Text(version.GetLegalNotice());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, 2090, Text(version.GetValue("ProductName")));
    title->SetFont(title->GetFont().Bold().Larger());
    sizer->Add(title, 0, wxALL, 8);
    sizer->Add(new wxStaticText(this, 2091, m_buildLine), 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(new wxStaticText(this, 2092, m_legalLine), 0, wxALL, 8);
    sizer->Add(new wxHyperlinkCtrl(this, 2093, Text(kMakerWebAddress), Text(kMakerWebAddress)), 0, wxLEFT | wxRIGHT, 8);
    auto* warning = new wxStaticText(this, 2094, Text(kLegalWarning));
    // Wrapping comes before SetSizerAndFit, because the line breaks decide the label's height and
    // the fit measures it. In the other order the dialog would be sized for one very long line.
    warning->Wrap(360);
    sizer->Add(warning, 0, wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}

// ---- Add category ----

std::optional<std::filesystem::path> AddCategoryFolder(const std::filesystem::path& parentFolder,
                                                       const std::string& name) {
    if (name.empty()) {
        quarnel::ShowMessage(std::string(kEnterName), quarnel::MessageKind::Warning);
        return std::nullopt;
    }
    // A category is one folder right below the gallery's: no other level is reachable through its name.
    const bool leaves =
        name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\0') != std::string::npos;
    // The error_code overload reports a failed creation by returning false instead of throwing, so
    // bad input ends in a message. The code itself is not looked at: the user gets the same text
    // for every cause.
    std::error_code error;
    const std::filesystem::path folder = parentFolder / name;
    // The name test comes first, so for a refused name such as "../x" the file system is not
    // touched. create_directory also returns false when the folder already exists, which turns a
    // duplicate category into a failure, and it makes one level only, so parentFolder must exist.
    if (leaves || !std::filesystem::create_directory(folder, error)) {
        quarnel::ShowMessage(std::string(kCategoryFailed), quarnel::MessageKind::Warning);
        return std::nullopt;
    }
    return folder;
}

CAddNewCategory::CAddNewCategory(wxWindow* parent, const std::filesystem::path& parentFolder)
    : wxDialog(parent, wxID_ANY, "Add category"), m_parentFolder(parentFolder) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "&New Category Name:"), 0, wxALL, 8);
    m_edit = new wxTextCtrl(this, 1102, wxString(), wxDefaultPosition, wxSize(260, -1));
    sizer->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    // This handler runs ahead of wxDialog's own OK handling and does not skip the event, so OK
    // closes the dialog only where OnOk calls EndModal.
    Bind(wxEVT_BUTTON, &CAddNewCategory::OnOk, this, wxID_OK);
}

// m_name is stored before the folder is tried, so after a refusal it holds the rejected text.
// GetCategoryName is meaningful only once ShowModal has returned wxID_OK.
void CAddNewCategory::OnOk(wxCommandEvent&) {
    m_name = m_edit->GetValue().utf8_string();
    if (AddCategoryFolder(m_parentFolder, m_name))
        EndModal(wxID_OK);
}

// ---- Open URL ----

COpenURLDlg::COpenURLDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Open URL") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, Text(kOpenUrlPrompt)), 0, wxALL, 8);
    sizer->Add(new wxStaticText(this, wxID_ANY, "&URL:"), 0, wxLEFT | wxRIGHT, 8);
    m_url = new wxTextCtrl(this, 1102, wxString(), wxDefaultPosition, wxSize(300, -1));
    sizer->Add(m_url, 0, wxEXPAND | wxALL, 8);
    const wxString targets[] = {"_blank", "_self", "_parent", "_top"};
    // The combo box is not read-only: the four entries are suggestions and the user may type
    // another window name. It starts empty, so GetTargetWindow gives an empty string when nothing
    // is chosen.
    m_target = new wxComboBox(this, 2045, wxString(), wxDefaultPosition, wxDefaultSize, 4, targets);
    sizer->Add(m_target, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    m_url->SetFocus();
}

// Reads the live control rather than a saved copy, so the caller must ask while the dialog object
// still exists; this holds for GetTargetWindow too.
std::string COpenURLDlg::GetURL() const {
    return m_url->GetValue().utf8_string();
}

std::string COpenURLDlg::GetTargetWindow() const {
    return m_target->GetValue().utf8_string();
}

// ---- Select Folder ----

CSelectFolderDialog::CSelectFolderDialog(const std::string& baseFolder, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Text(SelectFolderStrings::kTitle)), m_baseFolder(baseFolder) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* explanation = new wxStaticText(this, wxID_ANY, Text(SelectFolderStrings::kExplanation));
    explanation->Wrap(360);
    sizer->Add(explanation, 0, wxALL, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // m_folder still has its initial "." here, so accepting the dialog unchanged hands "." to
    // AcceptSelectedFolder together with the base folder.
    m_edit = new wxTextCtrl(this, 1102, Text(m_folder), wxDefaultPosition, wxSize(280, -1));
    row->Add(m_edit, 1, wxRIGHT, 6);
    row->Add(new wxButton(this, 3, "&Browse..."), 0);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "&OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "&Cancel"));
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CSelectFolderDialog::OnBrowse, this, 3);
    Bind(wxEVT_BUTTON, &CSelectFolderDialog::OnOk, this, wxID_OK);
}

void CSelectFolderDialog::OnBrowse(wxCommandEvent&) {
    // The typed text goes into m_folder first, so the browser opens at what the user sees in the
    // edit. If the browser is cancelled, m_folder keeps that text, which may be relative; OnOk
    // reads the edit again and replaces it.
    m_folder = m_edit->GetValue().utf8_string();
    wxDirDialog browser(this, Text(SelectFolderStrings::kBrowseTitle), Text(m_folder));
    if (browser.ShowModal() == wxID_OK) {
        m_folder = browser.GetPath().utf8_string();
        m_edit->SetValue(browser.GetPath());
    }
}

void CSelectFolderDialog::OnOk(wxCommandEvent&) {
    // An empty result keeps the dialog open with the user's text in place. Only the accepted form
    // reaches m_folder, so GetFolder is to be relied on after wxID_OK alone.
    if (std::optional<std::string> folder = AcceptSelectedFolder(m_edit->GetValue().utf8_string(), m_baseFolder)) {
        m_folder = *folder;
        EndModal(wxID_OK);
    }
}

std::optional<std::string> CSelectFolderPrompt::SelectFolder(const std::string& baseFolder) {
    CSelectFolderDialog dialog(baseFolder, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // GetFolder returns a copy, which is needed because the dialog is a local and dies on return.
    return dialog.GetFolder();
}

// ---- The components information box ----

std::string ReadLicenseText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string reason = std::strerror(errno);
        // Caps the system's reason at 255 bytes; a shorter one keeps its length.
        reason.resize(std::min<size_t>(reason.size(), 255));
        std::string text(kLicenseOpenFailed);
        text.replace(text.find("%s"), 2, reason);
        return text;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    // When there is no zero byte, find returns npos, the largest size_t, so min picks the full
    // size and nothing is cut. For "ab\0cd" the sizes are 5 and 2, and "ab" remains.
    text.resize(std::min(text.size(), text.find('\0')));
    std::erase(text, '\f');
    return text;
}

const std::string& LoadLicenseText() {
    // The result of the first call stays for the whole process, including the failure message: a
    // file put in place later is not picked up until a restart.
    static const std::string text = ReadLicenseText(GetAppDirectory() / "LGPL.txt");
    return text;
}

CThirdPartyInfDlg::CThirdPartyInfDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Third-party Components", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Quarnel uses LAME and zlib."), 0, wxALL, 8);
    auto* links = new wxFlexGridSizer(2, 4, 8);
    links->Add(new wxStaticText(this, wxID_ANY, "LAME:"));
    links->Add(new wxHyperlinkCtrl(this, 2088, "https://lame.sourceforge.io/", "https://lame.sourceforge.io/"));
    links->Add(new wxStaticText(this, wxID_ANY, "zlib:"));
    links->Add(new wxHyperlinkCtrl(this, 2089, "https://zlib.net/", "https://zlib.net/"));
    sizer->Add(links, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(
        new wxStaticText(this, wxID_ANY, "LAME is distributed under the GNU Lesser General Public License(LGPL):"), 0,
        wxALL, 8);
    m_license = new wxTextCtrl(this, 1102, wxString::FromUTF8(LoadLicenseText()), wxDefaultPosition, wxSize(520, 300),
                               wxTE_MULTILINE | wxTE_READONLY);
    sizer->Add(m_license, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}

// ---- The preview conversion's progress ----

CCreatePreviewProgress::CCreatePreviewProgress(wxWindow* parent, ConvertJob& job)
    : wxDialog(parent, wxID_ANY, "Create Preview Image For Components"), m_job(job) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_bar = new wxGauge(this, 2125, 100, wxDefaultPosition, wxSize(320, -1));
    sizer->Add(m_bar, 0, wxEXPAND | wxALL, 8);
    m_status = new wxTextCtrl(this, 1102, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    sizer->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER | wxALL, 8);
    SetSizerAndFit(sizer);
    // Cancel and the close box only ask the worker to stop; the dialog waits for its answer.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_job.m_running = 0; }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_job.m_running = 0; });
    // Stops wxWidgets from translating Escape into a press of the Cancel button; the key hook
    // below handles it and passes all other keys on.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            m_job.m_running = 0;
        else
            event.Skip();
    });
    // With a first step of 20 and a step count of 120 the range is 100, and position 70 shows as
    // 50. Positions outside the range are clamped, and an empty text leaves the last status
    // standing.
    Bind(EVT_SET_PREVIEW_PROGRESS, [this](wxThreadEvent& event) {
        // The gauge counts from 0: the range first step to step count moves down by the first step.
        m_bar->SetValue(std::clamp(event.GetInt() - m_job.m_firstStep, 0, m_bar->GetRange()));
        if (!event.GetString().empty())
            m_status->SetValue(event.GetString());
    });
    Bind(EVT_CREATE_PREVIEW_SUCCEEDED, [this](wxThreadEvent&) { EndModal(wxID_OK); });
    Bind(EVT_CANCEL_CREATE_PREVIEW, [this](wxThreadEvent&) { EndModal(wxID_CANCEL); });
}

int CCreatePreviewProgress::ShowModal() {
    // The range is at least 1, so a job whose step count does not exceed its first step still
    // gives the gauge a valid range.
    m_bar->SetRange(std::max(m_job.m_stepCount - m_job.m_firstStep, 1));
    m_bar->SetValue(0);
    // Set before the start is released, so a worker that has passed the semaphore finds the dialog
    // to post to. It goes back to null after the modal loop, because the dialog may be destroyed
    // soon after.
    m_job.m_dialog = this;
    // The worker starts once the dialog can hear it.
    CallAfter([this] { m_job.m_start.release(); });
    const int result = wxDialog::ShowModal();
    m_job.m_dialog = nullptr;
    return result;
}
