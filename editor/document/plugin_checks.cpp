/*
 * Decides whether optional modules are installed by looking for fixed names below a base folder.
 * The public functions differ only in their lists and messages; Check walks the list, returns 0 at
 * the first absent entry and 1 when it reaches the end. No result is kept, so each call looks at
 * the disk again.
 */
#include "editor/document/plugin_checks.h"

#include "editor/document/document_strings.h"
#include "editor/document/path_utils.h"
#include "platform/message_sink.h"

#include <initializer_list>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// These names must stay relative: joining an absolute path with "/" would replace the base folder.
constexpr std::string_view kWizard = "Wizard.so";
constexpr std::string_view kTemplates = "Templates";
constexpr std::string_view kEffectWizard = "Effects/Glintcraft.so";
constexpr std::string_view kEffectLibrary = "Effects/Effects.so";
constexpr std::string_view kEffectCatalogue = "Effects/EffectsConfig.xml";

struct Entry {
    std::string_view name;
    bool folder;
};

int Check(std::initializer_list<Entry> entries, std::string_view message, bool showMessage,
          const fs::path& programFolder) {
    const fs::path base = programFolder.empty() ? GetAppDirectory() : programFolder;
    for (const Entry& e : entries) {
        std::error_code ec;
        const fs::path p = base / e.name;
        // Both tests follow links, and an error counts as absent. A plain file called "Templates"
        // does not pass as the folder.
        bool present = e.folder ? fs::is_directory(p, ec) : fs::exists(p, ec);
        if (!present) {
            if (showMessage)
                quarnel::ShowMessage(DocumentStrings::FormatText(message, DocumentStrings::kProductName),
                                     quarnel::MessageKind::Warning);
            return 0;
        }
    }
    return 1;
}

} // namespace

int CheckTemplatesInstalled(bool showMessage, const fs::path& programFolder) {
    return Check({{kWizard, false}, {kTemplates, true}}, DocumentStrings::kNoTemplates, showMessage, programFolder);
}

int CheckEffectsInstalled(bool showMessage, const fs::path& programFolder) {
    return Check({{kEffectWizard, false}, {kEffectLibrary, false}, {kEffectCatalogue, false}},
                 DocumentStrings::kNoEffects, showMessage, programFolder);
}

// Passes whenever CheckEffectsInstalled does, as its list is that one without kEffectWizard.
int CheckEffectsLibraryInstalled(bool showMessage, const fs::path& programFolder) {
    return Check({{kEffectLibrary, false}, {kEffectCatalogue, false}}, DocumentStrings::kNoEffects, showMessage,
                 programFolder);
}
