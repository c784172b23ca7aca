/*
 * Builds the start-up frame without a parent window, tied to the given document manager.
 */
#include "editor/shell/plain_main_frame.h"

#include "editor/shell/shell_strings.h"

CPlainMainFrame::CPlainMainFrame(wxDocManager& manager)
    : wxDocParentFrame(&manager, nullptr, wxID_ANY, wxString::FromUTF8(std::string(ShellStrings::kProductName)),
                       wxDefaultPosition, wxSize(1024, 768)) {}
