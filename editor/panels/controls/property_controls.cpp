/*
 * Small rules on top of the IPropertyControls interface, so they work without a real window. List
 * choices are translated between positions and the numbers the entries carry.
 */
#include "editor/panels/controls/property_controls.h"

#include <charconv>

int32_t SelectedEntryData(const IPropertyControls& controls, int id) {
    const int index = controls.GetSelection(id);
    const IPropertyControls::ListEntries entries = controls.GetListEntries(id);
    // The size is cast to int so that -1 is compared as a signed number.
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(index)].second : 0;
}

bool SelectEntryWithData(IPropertyControls& controls, int id, int32_t data) {
    const IPropertyControls::ListEntries entries = controls.GetListEntries(id);
    // If several entries carry the number, the first one wins.
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].second == data) {
            controls.SetSelection(id, static_cast<int>(k));
            return true;
        }
    // An empty list has no first entry, so its selection is cleared with -1.
    controls.SetSelection(id, entries.empty() ? -1 : 0);
    return false;
}

int32_t EditInteger(const IPropertyControls& controls, int id, int32_t fallback) {
    const std::string text = controls.GetText(id);
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are stepped over
    // first.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    int32_t value = 0;
    const auto [rest, error] = std::from_chars(begin, end, value);
    // Parsing stops at the first character that is no digit: " +12.5" gives 12. Text without
    // leading digits, or a number too large for int32_t, gives the fallback.
    return error == std::errc() && rest != begin ? value : fallback;
}

void EnableControls(IPropertyControls& controls, std::initializer_list<int> ids, bool enable) {
    for (int id : ids)
        controls.EnableControl(id, enable);
}
