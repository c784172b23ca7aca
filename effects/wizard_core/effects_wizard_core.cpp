/*
 * Turns the effect catalogue into a tree, plays a preview of the selected leaf and fills the
 * instance's last entry on OK. Selecting, refreshing and re-checking the preview all go through
 * PreviewStep, which puts one entry on the clone, runs the library on it, has the callback write a
 * file and plays that file. OnOk runs the same library on the real instance. A leaf's address
 * inside m_tree is both the selection and the cache key, so the tree must stay unchanged after
 * construction.
 */
#include "effects/wizard_core/effects_wizard_core.h"

#include "model/instance.h"
#include "model/symbol_bundle.h"
#include "platform/paths.h"
#include "platform/plugin_library.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

using LibraryCreateEffect = int(CMovieModel*, CInstance*, CSymbolBundle*, int);
using LibraryUninitialize = int(CSymbolBundle*);

} // namespace

std::vector<EffectTreeCategory> BuildEffectTree(const EffectsConfig& config) {
    std::vector<EffectTreeCategory> tree;
    for (const auto& [type, category] : config) {
        EffectTreeCategory node{category.m_name, type, {}};
        for (const auto& [style, name] : category.m_effects)
            node.effects.push_back({name, {type, style}});
        tree.push_back(std::move(node));
    }
    return tree;
}

fs::path ChooseTempPreviewName(const fs::path& folder) {
    // The search restarts at 0 on each call, so a removed file's name is used again. Nothing
    // reserves the name: two calls with no file written between them return the same one.
    for (long long n = 0;; ++n) {
        fs::path candidate = folder / ("~preview" + std::to_string(n) + ".swf");
        std::error_code ec;
        // A dangling link counts as taken: the host must not write through it.
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

fs::path PreviewTempFolder(const fs::path& moduleFolder) {
    try {
        return quarnel::TempFolder();
    } catch (const quarnel::PathError&) {
        return moduleFolder;
    }
}

bool RunEffectLibrary(const fs::path& library, CMovieModel* movie, CInstance* instance) {
    if (!instance || instance->m_effects.empty())
        return false;
    try {
        // Declared before the bundle, so the bundle is destroyed first, while the library object
        // still exists.
        quarnel::PluginLibrary effects(library);
        auto* create = effects.FindEntry<LibraryCreateEffect>("CreateEffect");
        auto* uninitialize = effects.FindEntry<LibraryUninitialize>("Uninitialize");
        if (!create || !uninitialize)
            return false;
        // Cleared so that a count left by an earlier run cannot pass for this run's result.
        instance->m_effects.back().m_params.m_frameCount = 0;
        CSymbolBundle bundle;
        create(movie, instance, &bundle, static_cast<int>(instance->m_effects.size()) - 1);
        uninitialize(&bundle);
        // True means both calls were made; what create returned is not looked at.
        return true;
    } catch (const quarnel::PluginError&) {
        return false;
    }
}

// The instance is cloned here, so it must not be null. The player is held by reference and must
// outlive the wizard.
CEffectsWizardCore::CEffectsWizardCore(CMovieModel* movie, CInstance* instance, const fs::path& moduleFolder,
                                       PreviewBuildCallback* callback, IEffectPreviewPlayer& player,
                                       fs::path tempFolder)
    : m_movie(movie), m_instance(instance), m_moduleFolder(moduleFolder),
      m_tempFolder(tempFolder.empty() ? PreviewTempFolder(moduleFolder) : std::move(tempFolder)),
      m_callback(callback), m_player(player), m_previewInstance(instance->Clone()) {
    std::error_code ec;
    const fs::path catalogue = moduleFolder / kCatalogueFile;
    // Without the file the catalogue, and with it the tree, stays empty.
    if (fs::is_regular_file(catalogue, ec))
        m_catalogue = ReadEffectsConfig(catalogue);
    m_tree = BuildEffectTree(m_catalogue);
}

CEffectsWizardCore::~CEffectsWizardCore() {
    for (const auto& [leaf, file] : m_cache) {
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove(file, ec);
    }
}

bool CEffectsWizardCore::OnSelectionChanged(const PreviewDescriptor* leaf) {
    // Kept even while the preview is unchecked, so that checking it again can build this leaf.
    m_selected = leaf;
    if (!leaf)
        return false;
    PreviewStep(false);
    return true;
}

void CEffectsWizardCore::OnPreviewClicked(bool checked) {
    m_previewChecked = checked;
    if (checked) {
        PreviewStep(false);
    } else {
        m_player.Stop();
        m_player.SetMovie(kPreviewOffMovie);
    }
}

void CEffectsWizardCore::OnRefresh() {
    PreviewStep(true);
}

void CEffectsWizardCore::OnBackgroundColour(uint32_t windowsColour) {
    m_player.SetBackgroundColor(windowsColour);
}

void CEffectsWizardCore::PreviewStep(bool refresh) {
    if (!m_previewChecked || !m_selected)
        return;
    if (auto cached = m_cache.find(m_selected); cached != m_cache.end()) {
        if (!refresh) {
            ShowPreviewFile(cached->second);
            return;
        }
        std::error_code ec;
        fs::remove(cached->second, ec);
        // Dropped before the rebuild, so a failed build leaves no entry naming a deleted file.
        m_cache.erase(cached);
    }
    const fs::path file = ChooseTempPreviewName(m_tempFolder);
    m_previewInstance->m_effects.clear();
    EffectEntry entry;
    entry.m_startFrame = 1;
    entry.m_endFrame = 0;
    entry.m_params = CEffectInf(m_selected->category, m_selected->effectId);
    m_previewInstance->m_effects.push_back(std::move(entry));
    // The callback below is asked for a file even when the library could not run; the entry then
    // has no computed frames.
    RunLibrary(m_previewInstance.get());
    // Only a result above 0 is a written file: the editor's builder gives -1 for a file it could not write.
    if (m_callback && m_callback(m_movie, m_previewInstance.get(), file.string()) > 0) {
        m_cache[m_selected] = file;
        ShowPreviewFile(file);
    }
}

void CEffectsWizardCore::ShowPreviewFile(const fs::path& file) {
    m_player.Stop();
    // A refreshed file can have the same path as the one just shown; the placeholder in between
    // makes it a change of movie for the player.
    m_player.SetMovie(kNoPreviewMovie);
    m_player.SetMovie(file.string());
    m_player.Play();
}

void CEffectsWizardCore::RunLibrary(CInstance* instance) {
    // Previews set this flag too, so Result also depends on the real entry's own frame count.
    if (RunEffectLibrary(m_moduleFolder / kLibraryFile, m_movie, instance))
        m_effectAdded = true;
}

void CEffectsWizardCore::OnOk() {
    // Without an entry to fill there is nothing to compute into.
    if (!m_selected || m_instance->m_effects.empty())
        return;
    EffectEntry& entry = m_instance->m_effects.back();
    entry.m_params.m_category = m_selected->category;
    entry.m_params.m_effectId = m_selected->effectId;
    const auto category = m_catalogue.find(m_selected->category);
    if (category == m_catalogue.end())
        return;
    const auto effect = category->second.m_effects.find(m_selected->effectId);
    if (effect == category->second.m_effects.end())
        return;
    entry.m_name = effect->second;
    RunLibrary(m_instance);
}

int CEffectsWizardCore::Result() const {
    if (!m_effectAdded || m_instance->m_effects.empty())
        return 0;
    return m_instance->m_effects.back().m_params.m_frameCount;
}

fs::path CEffectsWizardCore::CachedPreview(const PreviewDescriptor* leaf) const {
    // A null leaf is never a key, because PreviewStep returns before caching without a selection.
    const auto found = m_cache.find(leaf);
    return found == m_cache.end() ? fs::path() : found->second;
}
