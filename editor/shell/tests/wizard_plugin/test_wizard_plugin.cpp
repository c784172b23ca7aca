// A stand-in for the template wizard plug-in, for the shell's tests: its answer comes from the
// environment variable QUARNEL_TEST_WIZARD, as "ok" or "cancel", then optionally ",type=N" (the template
// type) and ",save=FOLDER" (the save path). Each run builds a movie of two scenes with the shared model
// library and, as a real plug-in may, registers it and makes it the editor's current movie; "ok" hands
// it over. Every call is noted, one name a line, in the file QUARNEL_TEST_WIZARD_LOG names. The build
// without Uninitialize (ordinal 3) stands for a damaged plug-in.
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/plugin_exports.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CMovieModel> s_movie;

void Note(const char* call) {
    if (const char* log = std::getenv("QUARNEL_TEST_WIZARD_LOG"))
        std::ofstream(log, std::ios::app) << call << "\n";
}

std::string Option(const std::string& text, const std::string& key) {
    const size_t at = text.find("," + key + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find(',', start) - start);
}

void Initialize() {
    Note("Initialize");
}

int CreateTemplateByQuarnel(CTemplateContext* context) {
    Note("CreateTemplateByQuarnel");
    const char* answer = std::getenv("QUARNEL_TEST_WIZARD");
    const std::string text = answer ? answer : "cancel";
    s_movie = std::make_unique<CMovieModel>();
    GetEditorState().RegisterNewMovie(s_movie.get());
    s_movie->CreateScene("");
    GetEditorState().SetMovie(s_movie.get());
    s_movie->m_name = "Built by the wizard";
    if (text.rfind("ok", 0) != 0)
        return -1;
    const std::string type = Option(text, "type");
    context->SetTemplate(type.empty() ? 1 : std::atoi(type.c_str()), 7);
    const std::string save = Option(text, "save");
    if (!save.empty()) {
        context->SetSavePath(save);
    }
    context->SetMovie(s_movie.get());
    return 0;
}

#ifndef TEST_WIZARD_WITHOUT_UNINITIALIZE
int Uninitialize() {
    Note("Uninitialize");
    s_movie.reset();
    return 0;
}
#endif

} // namespace

#ifdef TEST_WIZARD_WITHOUT_UNINITIALIZE
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(4, CreateTemplateByQuarnel))
#else
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(3, Uninitialize),
                       QUARNEL_PLUGIN_ENTRY(4, CreateTemplateByQuarnel))
#endif
