#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The controls of the property panes by dialog id, as their rules without a window read and set them. A
// list entry carries a number of its own (the element id of a sound, the value of an alignment).
class IPropertyControls {
public:
    virtual ~IPropertyControls() = default;
    using ListEntries = std::vector<std::pair<std::string, int32_t>>;

    // The position of the chosen entry, -1 for none.
    virtual int GetSelection(int id) const = 0;
    virtual void SetSelection(int id, int index) = 0;
    virtual void SetListEntries(int id, const ListEntries& entries) = 0;
    virtual ListEntries GetListEntries(int id) const = 0;
    // The text of an edit or label; setting it sends no value-changed notification.
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    virtual bool IsChecked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual bool IsControlEnabled(int id) const = 0;
    virtual void ShowControl(int id, bool show) = 0;
    virtual void SetSliderPos(int sliderId, int position) = 0;
};

// The number of the chosen entry; 0 when none is chosen.
int32_t SelectedEntryData(const IPropertyControls& controls, int id);
// Chooses the entry that carries that number; false (and the first entry chosen) when none does.
bool SelectEntryWithData(IPropertyControls& controls, int id, int32_t data);
// The integer an edit shows; the fallback for a text that is not one.
int32_t EditInteger(const IPropertyControls& controls, int id, int32_t fallback = 0);
void EnableControls(IPropertyControls& controls, std::initializer_list<int> ids, bool enable);
