// The album plug-in in the album's template folder: its exports, by ordinal.
#include "templates/album/album_builder.h"
#include "templates/album/album_strings.h"
#include "templates/album/album_wizard_rules.h"
#include "templates/album/plugin/album_sheet.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/plugin_exports.h"

#include <exception>
#include <memory>
#include <string>

namespace {

// The folder of this plug-in's own file, where its template files lie; worked out once.
const std::string& PluginFolder() {
    static const std::string folder = quarnel::ThisModuleFolder().string();
    return folder;
}

// Shows the exception's text and gives the failure code, so that a standard exception ends in a
// message and -1 instead of leaving the exported function.
int ReportFailure(const std::exception& e) {
    quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error, quarnel::MessageButtons::Ok,
                         AlbumWizardStrings::kTitle);
    return -1;
}

// CreateAlbum and CreateAlbumByQuarnel: the wizard, then the album built into the context.
int RunAlbumWizard(CTemplateContext* context, uint8_t editorFlag) {
    if (!context)
        return -1;
    GetEditorState().SetMovie(nullptr);
    const std::string& folder = PluginFolder();
    const int templateId = context->GetTemplateId();
    int limit = 0;
    {
        // This builder only answers how many photos the template takes, and is gone before the
        // wizard opens. A limit of zero or less ends the run without showing a window.
        CAlbumBuilder probe;
        limit = probe.GetPhotoCapacity(folder, templateId);
    }
    if (limit <= 0)
        return -1;

    // The product name, the fixed delay and the photo limit must be set before RunSheet, because
    // RunSheet fills the pages from the first two and the photo page checks the limit at Next.
    AlbumSheet sheet;
    sheet.GetExportProperty()->SetProductName(context->GetProductName());
    if (templateId == AlbumWizardIds::kFixedAutoPlayTemplate)
        sheet.FixAutoPlay();
    sheet.SetPhotoLimit(limit);
    // The sheet has a builder only after the publish page has accepted its folder, so both a
    // cancelled wizard and a missing builder end here.
    if (!sheet.RunSheet() || !sheet.GetBuilder())
        return -1;
    const std::string publishFolder = sheet.GetPublishFolder();
    // The builder still belongs to the sheet; this reference is good only while the sheet lives,
    // which is until the function returns.
    CAlbumBuilder& builder = *sheet.GetBuilder();
    if (!builder.SelectStyle(folder, templateId))
        return -1;
    builder.SetEditorFlag(editorFlag);
    if (!builder.BuildMovie())
        return -1;
    // The built movie itself: the context holds it from here, and only Uninitialize frees it.
    context->SetMovie(builder.TakeCreatedMovie().release());
    context->SetSavePath(publishFolder);
    return 0;
}

void Initialize() {}

// Differs from CreateAlbumByQuarnel only in the editor flag handed to the builder: 0 here, 1
// there.
int CreateAlbum(CTemplateContext* context) {
    try {
        return RunAlbumWizard(context, 0);
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
}

// Having nothing to free, whether no context or no movie in it, counts as success.
int Uninitialize(CTemplateContext* context) {
    if (!context || !context->GetMovie())
        return 0;
    context->ReleaseMovie();
    return 0;
}

// Builds an album without the wizard, from the caller's settings. The style is looked up in the
// plug-in's folder extended by the relative path read from that folder, where the wizard uses the
// plain folder.
int CreateAlbumQuickly(CTemplateContext* context, QuickAlbumSettings* settings) {
    if (!context || !settings)
        return -1;
    try {
        GetEditorState().SetMovie(nullptr);
        const int templateId = context->GetTemplateId();
        CAlbumBuilder builder;
        builder.CopySettings(*settings);
        const std::string savePath = settings->publishFolder;
        const std::string folder = PluginFolder() + CAlbumBuilder::ReadRelativePath(PluginFolder());
        if (!builder.SelectStyle(folder, templateId))
            return -1;
        CMovieModel* movie = builder.BuildMovie();
        if (!movie)
            return -1;
        // The builder is a local object, so the context is given a separate clone, and release
        // hands over its ownership.
        std::unique_ptr<CMovieModel> copy = movie->Clone();
        if (!copy)
            return -1;
        context->SetMovie(copy.release());
        context->SetSavePath(savePath);
        return 0;
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
}

int CreateAlbumByQuarnel(CTemplateContext* context) {
    try {
        return RunAlbumWizard(context, 1);
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
}

} // namespace

// The numbers are the ordinals by which a host finds these functions, so an entry must keep its
// number when others are added or reordered.
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateAlbum),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(4, CreateAlbumQuickly),
                       QUARNEL_PLUGIN_ENTRY(5, CreateAlbumByQuarnel))
