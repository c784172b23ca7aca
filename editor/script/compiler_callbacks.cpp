/*
 * Answers the compiler's scene and label look-ups from the movie passed as context, with -1 when
 * there is no movie, and registers them together with the class and include callbacks.
 */
#include "editor/script/compiler_callbacks.h"

#include "compiler/swf_compiler.h"
#include "model/movie_model.h"

int SceneStartByName(void* context, const char* sceneName) {
    if (!context || !sceneName)
        return -1;
    return static_cast<CMovieModel*>(context)->GetSceneStartFrameByName(sceneName);
}

int SceneStartByIndex(void* context, int sceneIndex) {
    if (!context)
        return -1;
    return static_cast<CMovieModel*>(context)->GetSceneStartFrame(sceneIndex);
}

int LabelFrameInScene(void* context, int sceneNumber, const char* label) {
    if (!context || !label)
        return -1;
    const int frame = static_cast<CMovieModel*>(context)->FindLabelInScene(sceneNumber, label);
    // A result of 0 becomes -1 too, so the compiler sees one value for a label that was not found.
    return frame > 0 ? frame : -1;
}

// The look-ups cast the context straight back to CMovieModel, so the movie must outlive the
// compiler's calls.
ClassPathSnapshot InitCompilerCallbacks(SWFCompiler& compiler, CMovieModel* movie, std::vector<std::string> classPath) {
    compiler.initialize(SceneStartByName, SceneStartByIndex, LabelFrameInScene, ClassFileCallback, IncludeFileCallback,
                        movie);
    return std::make_shared<const std::vector<std::string>>(std::move(classPath));
}
