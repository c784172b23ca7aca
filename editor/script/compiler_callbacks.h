#pragma once

#include "editor/class_path/class_path.h"

#include <string>
#include <vector>

class CMovieModel;
class SWFCompiler;

// What a build answers the ActionScript compiler: scene and label frames of the movie, and the files of
// classes and includes (class_path.h). The movie is the callbacks' context (null for syntax checks, when
// the frame look-ups answer -1).

// The 1-based main-timeline frame where the scene of that name (any case) starts; -1 when none.
int SceneStartByName(void* context, const char* sceneName);
// The same for the scene with that 0-based index; -1 past the last scene.
int SceneStartByIndex(void* context, int sceneIndex);
// The frame of the label in the 1-based scene when it is above 0; else -1.
int LabelFrameInScene(void* context, int sceneNumber, const char* label);

// Hands the compiler the five callbacks with the movie as their context, and returns the class path given
// as this compiler's own (bind it with CClassPathScope around its calls): nothing else, neither the
// settings nor the process-wide list, decides what it finds.
ClassPathSnapshot InitCompilerCallbacks(SWFCompiler& compiler, CMovieModel* movie, std::vector<std::string> classPath);
