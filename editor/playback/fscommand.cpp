/*
 * Routes a previewed movie's FSCommands to calls on a preview target. DispatchFSCommand picks the
 * call by command name and, for the on/off commands, passes the argument through
 * IsFSCommandArgumentTrue. Unknown commands are shown as text, so they stay visible to the user.
 */
#include "editor/playback/fscommand.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// Folds only a, and only its ASCII letters, so b has to be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

locale_t CLocale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

bool IsFSCommandArgumentTrue(std::string_view argument) {
    if (EqualsNoCase(argument, "false"))
        return false;
    if (argument.empty())
        return true;
    // strtod_l needs a terminating zero, which a string_view does not promise.
    const std::string text(argument);
    char* end = nullptr;
    const double value = ::strtod_l(text.c_str(), &end, CLocale());
    // No number at all, or text left after it as in "0abc", counts as true.
    if (end == text.c_str() || *end != '\0')
        return true;
    // "-0.2" truncates to -0.0, which equals 0.0 and so is false; NaN equals nothing and is true.
    return !(std::trunc(value) == 0.0);
}

void DispatchFSCommand(IPreviewCommandTarget& target, const std::string& command, const std::string& argument) {
    if (command == "trace") {
        target.ShowOutput(argument + "\n");
    } else if (command == "fullscreen") {
        target.SetFullScreen(IsFSCommandArgumentTrue(argument));
    } else if (command == "allowscale") {
        target.SetScaleMode(IsFSCommandArgumentTrue(argument) ? kScaleShowAll : kScaleNoScale);
    } else if (command == "showmenu") {
        target.SetMenu(IsFSCommandArgumentTrue(argument));
    } else if (command == "exec" || command == "trapallkeys") {
        // Nothing: a previewed movie starts no program and keeps no keys to itself.
    } else {
        target.ShowOutput("fscommand: " + command + ", " + argument + "\n");
    }
}

