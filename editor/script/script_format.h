#pragma once

#include <string>
#include <string_view>

// Auto Format's layout of a script: the source formatter with an opening brace on a line of its own,
// spaces around operators, comments kept and CR LF line ends. The editor keeps one formatter while it
// runs: the first text it formats after the start gets the whitespace that followed its last token, later
// ones do not.
std::string FormatScriptText(std::string_view text);
