#include "editor/shell/template_wizard.h"

#include "editor/document/document_shell.h"
#include "editor/stage/text/text_layout.h"
#include "editor/frames/movie_document.h"
#include "editor/shell/document_router.h"
#include "editor/shell/shell_strings.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"
#include "platform/plugin_library.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using InitializeEntry = void();
using CreateTemplateEntry = int(CTemplateContext*);
using UninitializeEntry = int();

// The wizard's three entries, all there or none.
struct WizardEntries {
    InitializeEntry* initialize;
    CreateTemplateEntry* create;
    UninitializeEntry* uninitialize;
};

std::optional<WizardEntries> FindEntries(const quarnel::PluginLibrary& plugin) {
    WizardEntries entries{plugin.FindEntry<InitializeEntry>(1), plugin.FindEntry<CreateTemplateEntry>(4),
                          plugin.FindEntry<UninitializeEntry>(3)};
    if (!entries.initialize || !entries.create || !entries.uninitialize)
        return std::nullopt;
    return entries;
}

// The new document with a copy of the built movie, current in the editor; its path is the plug-in's save
// folder when it gave one, but nothing is written.
CUntitledDoc* AdoptTemplateMovie(const CTemplateContext& context, ITemplateDocumentHost& host) {
    CMovieModel* built = context.GetMovie();
    for (const auto& text : built->m_texts)
        LayoutTextLines(*text);
    std::unique_ptr<CMovieModel> clone = built->Clone();
    CUntitledDoc* doc = host.NewMovieDocument();
    if (!doc)
        return nullptr;
    CMovieModel* copy = clone.get();
    std::unique_ptr<CMovieModel> replaced = doc->SetMovie(std::move(clone));
    ReplaceMovieInEditorState(replaced.get(), copy, true);
    replaced.reset();
    GetEditorState().SetMovie(copy);
    doc->InstallUndoHistory();
    std::error_code ec;
    if (context.HasSavePath() && std::filesystem::is_directory(context.GetSavePath(), ec)) {
        const std::filesystem::path file =
            std::filesystem::path(context.GetSavePath()) / (doc->GetTitle().utf8_string() + ".qnp");
        doc->SetFilename(wxString::FromUTF8(file.string()), true);
    }
    return doc;
}

} // namespace

int RunTemplateWizard(const std::filesystem::path& pluginFile, ITemplateDocumentHost& host) {
    int result = 0;
    // The context outlives the plug-in: unloading lets the wizard clean up after a run it still holds.
    CTemplateContext context(0, 0, std::string(ShellStrings::kEarlierProductName));
    context.SetProductName(std::string(ShellStrings::kProductName));
    std::unique_ptr<quarnel::PluginLibrary> plugin;
    std::optional<WizardEntries> entries;
    try {
        plugin = std::make_unique<quarnel::PluginLibrary>(pluginFile);
        entries = FindEntries(*plugin);
    } catch (const quarnel::PluginError&) {
    }
    if (!entries) {
        quarnel::ShowMessage(std::string(ShellStrings::kWizardNotLoaded), quarnel::MessageKind::Error);
    } else {
        int answer;
        {
            PluginCallGuard guard;
            entries->initialize();
            answer = entries->create(&context);
        }
        if (answer == 0 && context.GetMovie()) {
            CUntitledDoc* doc = AdoptTemplateMovie(context, host);
            {
                PluginCallGuard guard;
                entries->uninitialize();
            }
            if (doc) {
                result = 1;
                CheckMissingFonts(*doc);
                if (context.GetTemplateType() != 2 && context.GetTemplateType() != 3)
                    MergeScenesAfterOpen(*doc);
                doc->ResetHistory();
                // A built movie is the user's work, not yet saved anywhere: closing it asks first.
                doc->Modify(true);
                RefreshAllViews();
                // The library pane still lists the empty movie the new document started with.
                RefreshLibraryPanel();
                SetActionTarget(0);
            }
        }
    }
    plugin.reset();
    GetDocumentShell().ShowPropertiesPages(1, 1);
    return result;
}
