#pragma once

#include <filesystem>

class CUntitledDoc;

// The template wizard's run from the editor: the plug-in "Wizard.so" of the program folder is loaded for
// one run, asked for a movie, and the movie it built is copied into a new untitled document.
inline constexpr char kWizardPluginName[] = "Wizard.so";

// What a run needs of the application: a new untitled movie document, shown.
class ITemplateDocumentHost {
public:
    virtual ~ITemplateDocumentHost() = default;
    virtual CUntitledDoc* NewMovieDocument() = 0;
};

// Runs the wizard plug-in of that file: 1 when it made a movie and a new document shows it, else 0. A
// plug-in that cannot be loaded or lacks one of its three entries (Initialize 1, CreateTemplateByQuarnel 4,
// Uninitialize 3) gives message 191 before anything of it is called. The editor's current movie, its undo
// history and its open movies are the same after each call into the plug-in as before it. The new document
// counts as modified (it asks before it is closed) and the library pane shows its movie. Ends by showing
// the property pages of an empty selection.
int RunTemplateWizard(const std::filesystem::path& plugin, ITemplateDocumentHost& host);
