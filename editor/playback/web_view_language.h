#pragma once

#include <string>
#include <string_view>

// The language the editor's web views report to their pages. The web engine takes it from the process
// locale and makes "C" of a C locale (LANG=C.UTF-8), which is no language tag: the movie player then fails
// to start. A real tag is given instead.

// The tag of a locale name as setlocale gives it: "de_DE.UTF-8" gives "de-DE", "pt_BR@latin" "pt-BR";
// "C", "POSIX", "C.UTF-8", an empty name and anything that makes no tag give "en-US".
std::string LanguageTagOfLocale(std::string_view locale);
// The tag of the process's message locale (LC_MESSAGES) as it is now.
std::string ProcessLanguageTag();
// Gives the web engine's default context the tag as its preferred language, so that every web view
// made afterwards reports it; false when no web engine is loaded in the process.
bool ApplyWebViewLanguage(const std::string& tag);
