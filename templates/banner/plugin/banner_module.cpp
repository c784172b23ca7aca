// The banner plug-in in the banner's template folder: its exports, by ordinal.
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/plugin_exports.h"

#include <exception>
#include <filesystem>

namespace {

// The folder of this plug-in's own file, where Banner.xml and the style folders lie; worked out once.
const std::filesystem::path& GetPluginFolder() {
    static const std::filesystem::path folder = quarnel::ThisModuleFolder();
    return folder;
}

// CreateBanner and CreateBannerByQuarnel: read the style, run the wizard, build, hand the movie over.
int RunBannerTemplate(CTemplateContext* context, uint8_t editorFlag) {
    if (!context || context->GetTemplateId() < 0)
        return -1;
    GetEditorState().SetMovie(nullptr);
    // A build that fails leaves its movie with the builder, which frees it.
    CBannerBuilder builder;
    builder.SetEditorFlag(editorFlag);
    if (!builder.LoadTemplate(context->GetTemplateId(), GetPluginFolder()) || !builder.RunWizard() ||
        !builder.BuildMovie())
        return -1;
    // The context holds the movie from here, and only Uninitialize frees it.
    context->SetMovie(builder.TakeCreatedMovie().release());
    return 0;
}

int Guarded(CTemplateContext* context, uint8_t editorFlag) {
    try {
        return RunBannerTemplate(context, editorFlag);
    } catch (const std::exception& e) {
        quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error, quarnel::MessageButtons::Ok,
                             BannerStrings::kCaption);
        return -1;
    }
}

void Initialize() {}

int CreateBanner(CTemplateContext* context) {
    return Guarded(context, 0);
}

int Uninitialize(CTemplateContext* context) {
    if (context)
        context->ReleaseMovie();
    return 0;
}

int CreateBannerByQuarnel(CTemplateContext* context) {
    return Guarded(context, 1);
}

} // namespace

QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateBanner),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(5, CreateBannerByQuarnel))
