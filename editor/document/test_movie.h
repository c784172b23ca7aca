#pragma once

// What Test Movie decides without a window: the copy of the movie that every build of the editor
// prepares, and the test file's name. The preview's FSCommands: fscommand.h.
#include <filesystem>
#include <string>
#include <string_view>

class CMovieModel;

// Prepares the movie copy of a build: in every scene, each layer with content (not an effect layer, not
// a layer whose first instance has effects, not a layer of scripts alone) reaches the scene's needed
// length, a sound layer whose sound frame is its last reaches the sound's last frame, so that the last
// frames of the movie play out. A sound whose sample rate is 0 is left as it is.
void PrepareBuildCopy(CMovieModel& copy);

// The file Test Movie writes: "~<base>.swf" beside a saved project, else the first free
// "~preview<n>.swf" in the program's temporary folder. The page of the browser preview likewise.
std::string GetTestMovieFileName(const std::string& documentPath);
std::string GetTestHtmlFileName(const std::string& documentPath);
