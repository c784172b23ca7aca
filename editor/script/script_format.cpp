/*
 * Formats script text through one formatter shared by all calls.
 */
#include "editor/script/script_format.h"

#include "decompiler/format/source_formatter.h"

std::string FormatScriptText(std::string_view text) {
    static scriptlens::CSourceFormatter formatter;
    return formatter.FormatScript(text);
}
