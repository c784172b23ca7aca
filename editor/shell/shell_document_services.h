#pragma once

#include "editor/document/document_shell.h"

// The application shell's side of the document layer: the progress dialog over the main window. The frame,
// panel and stage calls stay without effect until the main frame with its panels takes them over.
class CShellDocumentServices : public HeadlessDocumentShell {
public:
    bool RunProgressDialog(int titleId, CProgressJob& job) override;
};
