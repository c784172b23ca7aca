// The navigator plug-in in the navigator's template folder: its exports, by ordinal.
#include "templates/navigator/navigator_builder.h"
#include "templates/navigator/navigator_history.h"
#include "templates/navigator/navigator_strings.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/plugin_exports.h"

#include <exception>
#include <filesystem>

namespace {

// The folder of this plug-in's own file, where Templatename.xml and the style folders lie; worked out once.
const std::filesystem::path& GetPluginFolder() {
    static const std::filesystem::path folder = quarnel::ThisModuleFolder();
    return folder;
}

// CreateNavigator and CreateNavigatorByQuarnel: read the style, run the wizard, build, hand the movie over.
// A cancelled wizard still gives 0, with no movie in the context.
int RunNavigator(CTemplateContext* context, uint8_t editorFlag) {
    // The ids of Templatename.xml start at 1.
    if (!context || context->GetTemplateId() <= 0)
        return -1;
    GetEditorState().SetMovie(nullptr);
    // A movie that is not handed over stays with the builder, which frees it.
    CNavigatorBuilder builder;
    builder.SetEditorFlag(editorFlag);
    if (!builder.ReadTemplate(context->GetTemplateId(), GetPluginFolder()) || !EnsureHistoryFile(GetHistoryFolder()))
        return -1;
    // The context holds the movie from here, and only Uninitialize frees it.
    context->SetMovie(builder.BuildMovie() ? builder.TakeCreatedMovie().release() : nullptr);
    return 0;
}

int Guarded(CTemplateContext* context, uint8_t editorFlag) {
    try {
        return RunNavigator(context, editorFlag);
    } catch (const std::exception& e) {
        quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error, quarnel::MessageButtons::Ok,
                             NavigatorStrings::kCaption);
        return -1;
    }
}

void Initialize() {}

int CreateNavigator(CTemplateContext* context) {
    return Guarded(context, 0);
}

int Uninitialize(CTemplateContext* context) {
    if (context)
        context->ReleaseMovie();
    return 0;
}

int CreateNavigatorByQuarnel(CTemplateContext* context) {
    return Guarded(context, 1);
}

} // namespace

QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateNavigator),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(5, CreateNavigatorByQuarnel))
