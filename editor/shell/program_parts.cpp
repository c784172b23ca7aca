/*
 * Connects the editor's parts to the shell by running each part's own installer in turn; it keeps
 * no state and returns nothing to check.
 */
#include "editor/shell/program_parts.h"

#include "editor/library/library_panel.h"
#include "editor/library/replace_symbol_pane.h"
#include "editor/library/resource_dlg.h"
#include "editor/shell/content_replacement_host.h"
#include "editor/stage/windows/wx_graphics_tool_dlg.h"
#include "editor/stage/windows/wx_draw_view.h"

void InstallProgramParts() {
    InstallStageView();
    InstallLibraryPanel();
    InstallReplaceSymbolDialog();
    InstallResourceGallery();
    InstallContentReplacementHost();
    InstallToolsPanel();
}
