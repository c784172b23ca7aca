/*
 * Holds the state of a pane's controls in maps and sets keyed by control id, so a pane core can
 * run and be checked without widgets. A test sets values as a user would, calls the core's handler
 * itself, and then reads what the core wrote back. Setting a value here notifies nobody.
 */
#pragma once

// The property panes' controls as plain values by id, for their rules without a window. Every control
// starts enabled and shown.
#include "editor/panels/controls/property_controls.h"

#include <map>
#include <set>

class FakePropertyControls : public IPropertyControls {
public:
    int GetSelection(int id) const override { return Find(selection, id, -1); }
    void SetSelection(int id, int index) override { selection[id] = index; }
    // New entries drop the choice, so a pane that refills a list has to choose its entry again.
    void SetListEntries(int id, const ListEntries& e) override {
        entries[id] = e;
        selection[id] = -1;
    }
    ListEntries GetListEntries(int id) const override { return Find(entries, id, ListEntries{}); }
    std::string GetText(int id) const override { return Find(texts, id, std::string()); }
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    bool IsChecked(int id) const override { return Find(checked, id, false); }
    void SetChecked(int id, bool on) override { checked[id] = on; }
    void EnableControl(int id, bool enable) override {
        if (enable)
            disabled.erase(id);
        else
            disabled.insert(id);
    }
    bool IsControlEnabled(int id) const override { return disabled.count(id) == 0; }
    void ShowControl(int id, bool show) override {
        if (show)
            hidden.erase(id);
        else
            hidden.insert(id);
    }
    void SetSliderPos(int id, int position) override { sliders[id] = position; }

    // The chosen entry's text.
    std::string Chosen(int id) const {
        const int k = GetSelection(id);
        const ListEntries e = GetListEntries(id);
        return k >= 0 && k < static_cast<int>(e.size()) ? e[static_cast<size_t>(k)].first : std::string("<none>");
    }
    // Chooses the entry with that text (as the user would).
    void Choose(int id, const std::string& text) {
        // A text that is not in the list leaves the earlier choice as it was.
        const ListEntries e = GetListEntries(id);
        for (size_t k = 0; k < e.size(); ++k)
            if (e[k].first == text)
                selection[id] = static_cast<int>(k);
    }

    std::map<int, int> selection;
    std::map<int, ListEntries> entries;
    std::map<int, std::string> texts;
    std::map<int, bool> checked;
    // Only the exceptions are kept: an id in neither set is enabled and shown.
    std::set<int> disabled, hidden;
    std::map<int, int> sliders;

private:
    // Looks up without inserting, so reading an id that was never set gives the fallback and
    // leaves the map unchanged.
    template <typename Map, typename V> static V Find(const Map& map, int id, V fallback) {
        const auto it = map.find(id);
        return it == map.end() ? fallback : it->second;
    }
};
