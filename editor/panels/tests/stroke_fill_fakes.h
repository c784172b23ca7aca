/*
 * Keeps the pane's two outside interfaces in plain public fields, so a test can run the pane's
 * logic and then read what it did. The view half holds the last value written, and its getters
 * hand back that same field, whether the pane or the test set it. The operations half changes no
 * shape or movie: each setter appends its arguments to a list, so order within a list is call
 * order. Answers the pane needs back come from fields or hooks that the test fills in before the
 * call.
 */
#pragma once

// Stand-ins for the stroke and fill pane's window and for the editing operations it calls, recording what
// the pane does, for its tests without a window.
#include "editor/panels/stroke_fill_core.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class FakeShapeView : public IShapePaneView {
public:
    // Reading an id with no text gives an empty string and adds that id to the map, so an entry in
    // texts does not prove that SetEditText was called.
    std::string GetEditText(int id) override { return texts[id]; }
    void SetEditText(int id, const std::string& text) override { texts[id] = text; }
    int GetKindSelection() override { return kind; }
    void SetKindSelection(int index) override { kind = index; }
    // The casts to void give both branches one type, since insert returns a pair and erase a
    // count.
    void ShowControl(int id, bool show) override { show ? (void)shown.insert(id) : (void)shown.erase(id); }
    void EnableControl(int id, bool enable) override { enable ? (void)enabled.insert(id) : (void)enabled.erase(id); }
    void SetSliderPos(int id, int position) override { sliders[id] = position; }
    bool IsTiled() override { return tiled; }
    void SetTiled(bool t) override { tiled = t; }
    int GetBitmapSelection() override { return bitmap; }
    void SetBitmapSelection(int index) override { bitmap = index; }
    // Records the id only. The bitmap index stays as it was, so a test that needs the list to
    // follow must set it.
    void SelectBitmapById(int32_t id) override { selectedById = id; }
    void RefreshBitmapList() override { ++listRefreshes; }
    void ReloadBitmapImages() override { ++reloads; }
    void SetOptionIcon(int i) override { icon = i; }
    void Repaint(ShapePane::Area area) override { ++repaints[area]; }
    void OpenColorPalette(int target, int x, int y, uint32_t) override { palettes.push_back({target, x, y}); }
    bool ChooseImageFiles(std::vector<std::string>& paths) override {
        // The paths are filled in even when chooseOk is false, so a test can check that a
        // cancelled choice is ignored.
        paths = files;
        return chooseOk;
    }

    std::map<int, std::string> texts;
    int kind = -1;
    std::set<int> shown, enabled;
    std::map<int, int> sliders;
    bool tiled = false;
    int bitmap = -1;
    int32_t selectedById = 0;
    int listRefreshes = 0, reloads = 0, icon = 0;
    std::map<int, int> repaints; // by area
    std::vector<std::vector<int>> palettes;
    std::vector<std::string> files;
    bool chooseOk = true;
};

// One setter call as the pane made it.
struct StyleCall {
    // The setters fill this struct by position, so a field moved or inserted here shifts their
    // values. Fields a setter has no argument for stay zero or empty.
    std::string name;
    int32_t kind = 0;
    float width = 0;
    uint32_t colour = 0;
    int alpha = 0;
    std::vector<int32_t> ratios, words;
    int32_t bitmap = 0;
    bool undo = false;
};

class RecordingShapeOps : public IShapePaneOps {
public:
    CMovieModel* Movie() override { return movie; }
    void SetLineStyle(int32_t on, float width, uint32_t colour, uint8_t alpha, bool undo) override {
        calls.push_back({"line", on, width, colour, alpha, {}, {}, 0, undo});
    }
    void SetStrokeWidth(float width, bool undo) override {
        calls.push_back({"width", 0, width, 0, 0, {}, {}, 0, undo});
    }
    void SetStrokeColor(uint32_t colour, bool undo) override {
        calls.push_back({"strokeColour", 0, 0, colour, 0, {}, {}, 0, undo});
    }
    void SetStrokeAlpha(uint8_t alpha, bool undo) override {
        calls.push_back({"strokeAlpha", 0, 0, 0, alpha, {}, {}, 0, undo});
    }
    void SetFillStyle(int32_t kind, uint32_t colour, uint8_t alpha, int32_t count, const int32_t* ratios,
                      const int32_t* colours, int32_t bitmapId, bool undo) override {
        // The stops are copied, so the record outlives the caller's arrays. With count 2 and
        // ratios 0 and 255, ratios becomes {0, 255} and words the two colours at the same indexes;
        // with count 0 neither pointer is read.
        StyleCall c{"fill", kind, 0, colour, alpha, {}, {}, bitmapId, undo};
        for (int32_t i = 0; i < count; ++i) {
            c.ratios.push_back(ratios[i]);
            c.words.push_back(colours[i]);
        }
        calls.push_back(c);
    }
    void SetFillAlpha(uint8_t alpha, bool undo) override {
        calls.push_back({"fillAlpha", 0, 0, 0, alpha, {}, {}, 0, undo});
    }
    void BeginEditOperation(int kind) override { edits.push_back(kind); }
    void SelectTool(int32_t tool, int32_t subTool) override { tools.push_back({tool, subTool}); }
    // Three setters share the options list, told apart by the first number: a radius of 5 is
    // stored as {2147, 5}.
    void SetRectangleCornerRadius(int32_t r) override { options.push_back({2147, r}); }
    void SetPolygonSides(int32_t s) override { options.push_back({2150, s}); }
    void SetStarPoints(int32_t p) override { options.push_back({2151, p}); }
    CShapeElement* SelectionShape(bool& isElement) override {
        isElement = selectionIsElement;
        return selection;
    }
    // Calling an empty std::function throws, so an unset hook is answered with null here, and with
    // 0 or an empty list below.
    CShapeElement* FindShapeById(int32_t id) override { return find ? find(id) : nullptr; }
    int32_t AddImageFile(const std::string& folder, const std::string& name) override {
        return addImage ? addImage(folder, name) : 0;
    }
    std::vector<std::string> ExtractFramesAsPng(const std::string& path, const std::string& prefix) override {
        return extract ? extract(path, prefix) : std::vector<std::string>{};
    }
    void AddUndoStep(int step) override { undoSteps.push_back(step); }
    void RefreshChangedCharacters(const std::vector<int32_t>& ids) override { refreshed.push_back(ids); }

    // Counts the setter calls that asked for undo; steps from AddUndoStep are kept apart in
    // undoSteps.
    int UndoCalls() const {
        int n = 0;
        for (const StyleCall& c : calls)
            n += c.undo ? 1 : 0;
        return n;
    }

    // Not owned: the test keeps the movie and the selection alive while the pane uses them.
    CMovieModel* movie = nullptr;
    std::vector<StyleCall> calls;
    std::vector<int> edits;
    std::vector<std::pair<int, int>> tools, options;
    CShapeElement* selection = nullptr;
    bool selectionIsElement = false;
    std::function<CShapeElement*(int32_t)> find;
    std::function<int32_t(const std::string&, const std::string&)> addImage;
    std::function<std::vector<std::string>(const std::string&, const std::string&)> extract;
    std::vector<int> undoSteps;
    std::vector<std::vector<int32_t>> refreshed;
};
