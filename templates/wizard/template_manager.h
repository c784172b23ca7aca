#pragma once

#include "templates/preview_host/flash_player.h"
#include "templates/wizard_core/template_folders.h"
#include "templates/wizard_core/template_plugin.h"

#include <wx/dialog.h>
#include <wx/listbook.h>
#include <wx/panel.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CTemplateContext;
class CTemplatePage;
class CTemplateWizardSheet;
class wxCheckBox;
class wxImageList;
class wxListBox;
class wxStaticBox;
class wxTextCtrl;

// Control ids and texts of the wizard's windows.
namespace WizardIds {
inline constexpr int kTemplateList = 24000;
inline constexpr int kDescription = 24002;
inline constexpr int kPreview = 24003;
inline constexpr int kPreviewFrame = 24004;
inline constexpr int kStartupCheck = 24012;
inline constexpr int kNavigator = 1000;
inline constexpr int kIconSize = 48;
} // namespace WizardIds

namespace WizardStrings {
inline constexpr char kSheetTitle[] = "New from Template";
inline constexpr char kShowAtStartup[] = "Show wizard at startup";
inline constexpr char kCategory[] = "Category";
inline constexpr char kTemplatesLabel[] = "&Templates";
inline constexpr char kPreviewLabel[] = "Preview";
inline constexpr char kDescriptionLabel[] = "&Description";
} // namespace WizardStrings

// One template folder's page: its templates in a sorted list (each line carrying its template id), the
// selected template's preview and description. It runs the folder's plug-in after OK and keeps it loaded
// until the clean-up. Its controls are made the first time the sheet shows it. The preview is the sheet's
// one player, which the page takes into its frame while it is shown: a player's start takes seconds, its
// next movie a moment.
class CTemplatePage : public wxPanel {
public:
    CTemplatePage(wxWindow* parent, TemplatePageInfo info, CFlashPlayer* preview);
    ~CTemplatePage() override;

    // Makes the controls on the first call; later calls do nothing.
    void InitPage();
    bool IsInitialised() const { return m_list != nullptr; }
    // The page is shown: the preview moves into its frame and shows its current template's movie (hidden
    // while that template has none).
    void TakePreview();

    // The selection step: a line that names another template than the current one shows its description
    // and loads its preview.
    void OnSelectionChanged();

    // SetTemplate with the folder's type and the current template id, then the folder's plug-in.
    void RunPlugin(CTemplateContext& context, bool editorMode);
    void ReleasePlugin() { m_plugin.Release(); }
    bool HasLoadedPlugin() const { return m_plugin.IsLoaded(); }

    const TemplatePageInfo& Info() const { return m_info; }
    int32_t GetCurrentTemplateId() const { return m_currentId; }
    wxListBox* GetList() const { return m_list; }
    wxTextCtrl* GetDescription() const { return m_description; }
    // The preview while the page holds it, else null.
    CFlashPlayer* GetPreview() const { return HoldsPreview() ? m_preview : nullptr; }
    wxStaticBox* GetPreviewFrame() const { return m_frame; }

private:
    bool HoldsPreview() const { return m_preview && m_preview->GetParent() == this; }
    void LayOutPreview();
    // The current template's movie in the preview, when the page holds it.
    void ShowCurrentMovie();

    TemplatePageInfo m_info;
    int32_t m_currentId = 0;
    std::string m_moviePath; // the current template's preview movie; empty for none
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxStaticBox* m_frame = nullptr;
    CFlashPlayer* m_preview; // the sheet's
    CTemplatePlugin m_plugin;
};

// The navigator on the left: one item per page with its icon (48 × 48) under the group caption; choosing an
// item shows its page, and it knows the page the sheet showed last.
class CTemplateNavigator : public wxListbook {
public:
    CTemplateNavigator(wxWindow* parent, const wxString& groupCaption);

    void AddTemplatePage(CTemplatePage* page, const wxBitmap& icon);
    CTemplatePage* GetCurrentPage() const { return m_current; }
    CTemplatePage* GetTemplatePage(size_t i) const;
    // Makes the selected page current and its controls ready.
    void ActivateSelection();

private:
    wxImageList* m_images;
    CTemplatePage* m_current = nullptr;
};

// The modal sheet "New from Template": the navigator, and a button row with the start-up check box, OK and
// Cancel. The check box writes Wizard.ini at once. Its one preview player is started with the sheet, before
// any page shows, and passes from page to page.
class CTemplateWizardSheet : public wxDialog {
public:
    CTemplateWizardSheet(const std::vector<TemplatePageInfo>& pages, std::filesystem::path wizardFolder);

    CTemplateNavigator* GetNavigator() const { return m_navigator; }
    CFlashPlayer* GetPreview() const { return m_preview; }
    wxCheckBox* GetStartupCheck() const { return m_check; }
    // The page shown when the sheet was closed, or null when there is none.
    CTemplatePage* GetCurrentPage() const { return m_navigator->GetCurrentPage(); }
    int ShowModal() override;

private:
    void OnStartupCheck(wxCommandEvent& event);

    std::filesystem::path m_wizardFolder;
    CTemplateNavigator* m_navigator;
    CFlashPlayer* m_preview = nullptr;
    wxCheckBox* m_check;
};

// The wizard of one load of the module: the scan, the sheet and its pages, and the run.
class CTemplateManager {
public:
    explicit CTemplateManager(const std::filesystem::path& wizardFolder);
    ~CTemplateManager();
    CTemplateManager(const CTemplateManager&) = delete;
    CTemplateManager& operator=(const CTemplateManager&) = delete;

    // Releases the plug-in of the last run, shows the sheet modally and, after OK, runs the current page's
    // plug-in with the context: 0 after OK, -1 after Cancel.
    int Run(CTemplateContext* context, bool editorMode);
    // The clean-up of the last run.
    void CleanUp();

    CTemplateWizardSheet& GetSheet() { return *m_sheet; }

private:
    std::unique_ptr<CTemplateWizardSheet> m_sheet;
    CTemplateContext* m_context = nullptr;
    bool m_editorMode = false;
};

// The built-in navigator icon.
wxBitmap BuiltInTemplateIcon();
// The icon file at 48 × 48, or the built-in icon when it cannot be read.
wxBitmap LoadTemplateIcon(const std::filesystem::path& file);
