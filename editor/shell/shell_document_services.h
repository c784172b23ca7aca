#pragma once

#include "editor/document/document_shell.h"

// The application shell's side of the document layer: the progress and missing-fonts dialogs over the main
// window, and the main frame's panels, pages and no-document state. Without a main frame the frame's
// calls do nothing.
class CShellDocumentServices : public HeadlessDocumentShell {
public:
    bool EndTextEditing(CUntitledDoc& doc) override;
    void SetNoDocumentState(int noDocument) override;
    void EnablePanels(int enable) override;
    void ReloadLibraryItems() override;
    void ClearSceneList() override;
    void ClearSoundList() override;
    void ShowPropertiesPages(int pageKind, int tabSet) override;
    bool RunProgressDialog(int titleId, CProgressJob& job) override;
    bool RunMissingFontsDialog(CFontSubstituter& substituter) override;
    std::function<void(int, std::shared_ptr<InfsMgr>)> PrepareCompilerReports() override;
};
