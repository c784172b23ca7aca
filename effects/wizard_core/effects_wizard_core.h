#pragma once

#include "model/effect_wizard_interface.h"
#include "model/effects_config.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CInstance;
class CMovieModel;

// What an effect leaf of the wizard's tree stands for: the catalogue's category type and the effect's style.
struct PreviewDescriptor {
    int32_t category = 0;
    int32_t effectId = 0;
};

struct EffectTreeLeaf {
    std::string name;
    PreviewDescriptor descriptor;
};

struct EffectTreeCategory {
    std::string name;
    int32_t type = 0;
    std::vector<EffectTreeLeaf> effects;
};

// The tree's content: the categories in ascending type, each with its effects in ascending style.
std::vector<EffectTreeCategory> BuildEffectTree(const EffectsConfig& config);

// The first of folder/"~preview0.swf", "~preview1.swf", ... under which nothing exists; not created.
std::filesystem::path ChooseTempPreviewName(const std::filesystem::path& folder);
// The program's private temporary folder, or the module's folder when there is none.
std::filesystem::path PreviewTempFolder(const std::filesystem::path& moduleFolder);

// Runs the effect library of that file on the instance's last effect entry, whose frame count is first
// set to 0: the symbols it builds are discarded, only what it wrote into the entry stays. False, and
// nothing done, when the library cannot be loaded, lacks an entry, or the instance has no effect entry.
bool RunEffectLibrary(const std::filesystem::path& library, CMovieModel* movie, CInstance* instance);

// The player of the wizard's preview as the wizard drives it (CFlashPlayer in the dialog).
class IEffectPreviewPlayer {
public:
    virtual ~IEffectPreviewPlayer() = default;
    virtual void SetMovie(const std::string& path) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // A Windows colour value, 0x00BBGGRR.
    virtual void SetBackgroundColor(uint32_t windowsColour) = 0;
};

// The effect wizard without its widgets: the catalogue's tree, the previews built on a clone of the
// instance through the host's callback and cached per effect, and OK filling the instance's last entry.
// The effect library and the catalogue lie in the module's folder.
class CEffectsWizardCore {
public:
    static constexpr char kLibraryFile[] = "Effects.so";
    static constexpr char kCatalogueFile[] = "EffectsConfig.xml";
    static constexpr char kNoPreviewMovie[] = "inavailablePreview";
    static constexpr char kPreviewOffMovie[] = "Inavailable.swf";

    // The temporary folder defaults to PreviewTempFolder(moduleFolder).
    CEffectsWizardCore(CMovieModel* movie, CInstance* instance, const std::filesystem::path& moduleFolder,
                       PreviewBuildCallback* callback, IEffectPreviewPlayer& player,
                       std::filesystem::path tempFolder = {});
    // Deletes every cached preview file.
    ~CEffectsWizardCore();
    CEffectsWizardCore(const CEffectsWizardCore&) = delete;
    CEffectsWizardCore& operator=(const CEffectsWizardCore&) = delete;

    const std::vector<EffectTreeCategory>& Tree() const { return m_tree; }

    // The tree's selection changed: an effect leaf, or null for no item or a category. True when OK is to
    // be enabled (an effect); its preview is then shown.
    bool OnSelectionChanged(const PreviewDescriptor* leaf);
    // "Preview" clicked to the state given.
    void OnPreviewClicked(bool checked);
    bool IsPreviewChecked() const { return m_previewChecked; }
    // "Refresh": the current preview built again.
    void OnRefresh();
    // The background colour picked (0x00BBGGRR): the preview only.
    void OnBackgroundColour(uint32_t windowsColour);
    // OK: the selected effect into the instance's last entry, with its frames computed.
    void OnOk();

    // What CreateEffect returns: the last entry's frame count once the effect library ran during the
    // dialog and the instance has an entry, else 0.
    int Result() const;
    bool EffectAdded() const { return m_effectAdded; }
    const PreviewDescriptor* Selected() const { return m_selected; }
    // The preview file cached for a leaf; empty when none.
    std::filesystem::path CachedPreview(const PreviewDescriptor* leaf) const;
    const CInstance& PreviewInstance() const { return *m_previewInstance; }

private:
    void PreviewStep(bool refresh);
    void ShowPreviewFile(const std::filesystem::path& file);
    void RunLibrary(CInstance* instance);

    CMovieModel* m_movie;
    CInstance* m_instance;
    std::filesystem::path m_moduleFolder;
    std::filesystem::path m_tempFolder;
    PreviewBuildCallback* m_callback;
    IEffectPreviewPlayer& m_player;
    std::unique_ptr<CInstance> m_previewInstance;
    EffectsConfig m_catalogue;
    std::vector<EffectTreeCategory> m_tree;
    std::map<const PreviewDescriptor*, std::filesystem::path> m_cache;
    const PreviewDescriptor* m_selected = nullptr;
    bool m_previewChecked = true;
    bool m_effectAdded = false;
};
