#pragma once

#include "effects/wizard_core/effects_wizard_core.h"
#include "templates/preview_host/flash_player.h"

#include <wx/dialog.h>

#include <filesystem>
#include <memory>

class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxStaticBox;
class wxTreeCtrl;

// "Effect Wizard": the catalogue's tree, the preview of the selected effect on the object inside its frame,
// the preview switch, the background colour and Refresh. Resizing grows the tree downward and the preview
// both ways; OK and Cancel keep to the lower right corner. CEffectsWizardCore holds its rules.
class CEffectsWizardDlg : public wxDialog {
public:
    CEffectsWizardDlg(wxWindow* parent, CMovieModel* movie, CInstance* instance,
                      const std::filesystem::path& moduleFolder, PreviewBuildCallback* callback);
    ~CEffectsWizardDlg() override;

    CEffectsWizardCore& Core() { return *m_core; }

private:
    class PlayerAdapter : public IEffectPreviewPlayer {
    public:
        void SetMovie(const std::string& path) override;
        void Play() override;
        void Stop() override;
        void SetBackgroundColor(uint32_t windowsColour) override;
        CFlashPlayer* m_player = nullptr;
    };

    void CreateControls();
    void FillTree();
    void LayOutPreview();
    void OnSelectionChanged();
    void OnOk();

    PlayerAdapter m_adapter;
    std::unique_ptr<CEffectsWizardCore> m_core;
    wxTreeCtrl* m_tree = nullptr;
    wxStaticBox* m_frame = nullptr;
    CFlashPlayer* m_preview = nullptr;
    wxCheckBox* m_previewCheck = nullptr;
    wxColourPickerCtrl* m_background = nullptr;
    wxButton* m_ok = nullptr;
};

// CreateEffect: the dialog run modally on the instance; its result.
int RunEffectsWizard(const std::filesystem::path& moduleFolder, PreviewBuildCallback* callback, CMovieModel* movie,
                     CInstance* instance);
