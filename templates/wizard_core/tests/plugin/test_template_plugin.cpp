// A stand-in for a template plug-in, for the wizard's tests. Its answer comes from the environment variable
// QUARNEL_TEST_TEMPLATE: "ok" builds a movie of one scene and puts it into the context, "cancel" returns -1
// without one, "cancel0" returns 0 without one. Every call is noted, one a line, in the file that
// QUARNEL_TEST_TEMPLATE_LOG names: the entry with the context's template type and id and product name, the
// deletion of its movie and the module's unload. Like a real plug-in, it makes its movie the current one and
// registers it; only its Uninitialize frees it. The build without Uninitialize stands for a damaged plug-in.
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/plugin_exports.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void Note(const std::string& line) {
    if (const char* log = std::getenv("QUARNEL_TEST_TEMPLATE_LOG"))
        std::ofstream(log, std::ios::app) << line << "\n";
}

// Counts its deletion, so that a test sees which module freed it and when.
class NotedMovie : public CMovieModel {
public:
    ~NotedMovie() override { Note("movie deleted"); }
};

void Initialize() {
    Note("Initialize");
}

int Create(CTemplateContext* context, const char* entry) {
    Note(std::string(entry) + " type=" + std::to_string(context->GetTemplateType()) +
         " id=" + std::to_string(context->GetTemplateId()) + " product=" + context->GetProductName());
    const char* answer = std::getenv("QUARNEL_TEST_TEMPLATE");
    const std::string text = answer ? answer : "cancel";
    if (text != "ok")
        return text == "cancel0" ? 0 : -1;
    auto* movie = new NotedMovie;
    movie->CreateScene("");
    movie->m_name = "Made from template " + std::to_string(context->GetTemplateId());
    GetEditorState().RegisterNewMovie(movie);
    GetEditorState().SetMovie(movie);
    context->SetMovie(movie);
    return 0;
}

int CreateTest(CTemplateContext* context) {
    return Create(context, "CreateTest");
}

int CreateTestByQuarnel(CTemplateContext* context) {
    return Create(context, "CreateTestByQuarnel");
}

#ifndef TEST_TEMPLATE_WITHOUT_UNINITIALIZE
int Uninitialize(CTemplateContext* context) {
    Note("Uninitialize");
    if (CMovieModel* movie = context->GetMovie())
        GetEditorState().UnregisterMovie(movie);
    context->ReleaseMovie();
    return 0;
}
#endif

void Unload() {
    Note("unload");
}

} // namespace

QUARNEL_PLUGIN_UNLOAD(Unload)
#ifdef TEST_TEMPLATE_WITHOUT_UNINITIALIZE
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateTest),
                       QUARNEL_PLUGIN_ENTRY(5, CreateTestByQuarnel))
#else
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateTest),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(5, CreateTestByQuarnel))
#endif
