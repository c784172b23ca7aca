/*
 * Turns a POSIX locale name into a language tag and hands a tag to the web engine.
 * ProcessLanguageTag feeds the current message locale to LanguageTagOfLocale, which falls back to
 * "en-US". ApplyWebViewLanguage takes its tag from the caller, and has to run before the web views
 * that should report it are made.
 */
#include "editor/playback/web_view_language.h"

#include <clocale>
#include <dlfcn.h>

namespace {

// True for an empty text, so the caller checks the length itself.
bool IsLowerLetters(std::string_view s) {
    for (char c : s)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

// Two capital letters such as "DE", or three digits such as "419".
bool IsRegion(std::string_view s) {
    if (s.size() == 2) {
        for (char c : s)
            if (c < 'A' || c > 'Z')
                return false;
        return true;
    }
    if (s.size() == 3) {
        for (char c : s)
            if (c < '0' || c > '9')
                return false;
        return true;
    }
    return false;
}

} // namespace

std::string LanguageTagOfLocale(std::string_view locale) {
    static const std::string kFallback = "en-US";
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const size_t underscore = name.find('_');
    // Without an underscore the position is npos and the whole name is taken. "C.UTF-8" leaves
    // "C", too short for a language.
    const std::string_view language = name.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3 || !IsLowerLetters(language))
        return kFallback;
    if (underscore == std::string_view::npos)
        return std::string(language);
    const std::string_view region = name.substr(underscore + 1);
    // A malformed region costs only the region: "de_de" gives "de".
    if (!IsRegion(region))
        return std::string(language);
    return std::string(language) + "-" + std::string(region);
}

std::string ProcessLanguageTag() {
    // A null locale argument asks for the current setting without changing it.
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    return LanguageTagOfLocale(locale ? locale : "");
}

bool ApplyWebViewLanguage(const std::string& tag) {
    // The web engine comes with the web view library the editor links; its functions are looked up in the
    // process rather than linked, as no development files of the engine are installed.
    using GetDefault = void* (*)();
    using SetLanguages = void (*)(void*, const char* const*);
    auto getDefault = reinterpret_cast<GetDefault>(::dlsym(RTLD_DEFAULT, "webkit_web_context_get_default"));
    auto setLanguages =
        reinterpret_cast<SetLanguages>(::dlsym(RTLD_DEFAULT, "webkit_web_context_set_preferred_languages"));
    if (!getDefault || !setLanguages)
        return false;
    void* context = getDefault();
    if (!context)
        return false;
    // The engine finds the end of the list by its null entry.
    const char* languages[] = {tag.c_str(), nullptr};
    setLanguages(context, languages);
    return true;
}
