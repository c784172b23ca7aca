/*
 * Answers the pane's reads from plain members that a test can fill, and stores the pane's writes
 * in the same members for the test to check. The controls send no events and do not affect one
 * another, so a test that changes a value must call the pane's handler itself. The stage half
 * appends calls to lists in the order they came and touches no movie.
 */
#pragma once

// Stand-ins for the Transform pane's controls (texts, shown and enabled controls by id) and a stage that
// records what the pane hands it, for the pane's tests without its window.
#include "editor/panels/transform_pane_core.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeControls : public ITransformPaneControls {
public:
    // Asking for an id that was never set returns an empty text and leaves an entry for it in the
    // map.
    std::string GetEditText(int id) override { return texts[id]; }
    void SetEditText(int id, const std::string& text) override { texts[id] = text; }
    int GetColorKindSelection() override { return selection; }
    void SetColorKindSelection(int index) override { selection = index; }
    uint32_t GetTintColor() override { return tint; }
    void ShowControl(int id, bool show) override {
        if (show)
            shown.insert(id);
        else
            shown.erase(id);
    }
    bool IsControlShown(int id) override { return shown.count(id) > 0; }
    void EnableControl(int id, bool enable) override {
        if (enable)
            enabled.insert(id);
        else
            enabled.erase(id);
    }
    void SetSliderPos(int sliderId, int position) override { sliders[sliderId] = position; }
    void SetChecked(int id, bool checked) override { this->checked[id] = checked; }
    void SetToggle(int id, bool on) override { toggles[id] = on; }
    void ShowElementKind(int kind) override { kinds.push_back(kind); }

    std::map<int, std::string> texts;
    int selection = -1;
    uint32_t tint = 0;
    // Both start empty, so a control counts as hidden and disabled until the pane says otherwise.
    std::set<int> shown, enabled;
    std::map<int, int> sliders;
    std::map<int, bool> checked, toggles;
    std::vector<int> kinds;
};

class RecordingStage : public ITransformPaneStage {
public:
    void ApplyTransform(const TransformPanelValues& values) override { applied.push_back(values); }
    void SetInstanceName(const std::string& name) override { names.push_back(name); }
    void UpdatePanel() override {
        ++updates;
        // The hook is optional. A test sets it when an update must put values into the pane; the
        // call is counted either way.
        if (fill)
            fill();
    }
    ColorTransformAccess GetColorAccess() override { return access; }
    void ServeAsMask(bool serve) override { masks.push_back(serve); }

    std::vector<TransformPanelValues> applied;
    std::vector<std::string> names;
    int updates = 0;
    std::function<void()> fill;
    ColorTransformAccess access = ColorTransformAccess::Allowed;
    std::vector<bool> masks;
};

