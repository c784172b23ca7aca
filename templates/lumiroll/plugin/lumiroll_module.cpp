// The slide-show plug-in in its template folder: its exports, by ordinal.
#include "templates/lumiroll/lumiroll_builder.h"
#include "templates/lumiroll/lumiroll_strings.h"
#include "templates/lumiroll/plugin/slide_sheet.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/message_sink.h"
#include "platform/plugin_exports.h"

#include <exception>
#include <string>

namespace {

using lumiroll::CLumirollBuilder;
using lumiroll::SlideSheet;

// CreateLumiroll and CreateLumirollByQuarnel: the wizard, then the movie and the publish folder handed to
// the context. 0 after Finish and after Cancel alike; whether a movie came is the context's to say.
int RunLumirollWizard(CTemplateContext* context, uint8_t editorFlag) {
    if (!context)
        return 0;
    GetEditorState().SetMovie(nullptr);
    SlideSheet sheet;
    sheet.SetProductName(context->GetProductName());
    // A sheet that could not be shown made no builder: no movie then.
    if (!sheet.RunSheet() || !sheet.GetBuilder())
        return 0;
    CLumirollBuilder& builder = *sheet.GetBuilder();
    builder.SetEditorFlag(editorFlag);
    if (builder.Build()) {
        // The built movie itself: the context holds it from here, and only Uninitialize frees it.
        context->SetMovie(builder.TakeCreatedMovie().release());
        context->SetSavePath(sheet.GetPublishFolder());
    }
    return 0;
}

int Run(CTemplateContext* context, uint8_t editorFlag) {
    try {
        return RunLumirollWizard(context, editorFlag);
    } catch (const std::exception& e) {
        quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error, quarnel::MessageButtons::Ok,
                             LumirollStrings::kTitle);
        return 0;
    }
}

void Initialize() {}

int CreateLumiroll(CTemplateContext* context) {
    return Run(context, 0);
}

int Uninitialize(CTemplateContext* context) {
    if (context && context->GetMovie())
        context->ReleaseMovie();
    return 0;
}

int CreateLumirollByQuarnel(CTemplateContext* context) {
    return Run(context, 1);
}

} // namespace

QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateLumiroll),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(5, CreateLumirollByQuarnel))
