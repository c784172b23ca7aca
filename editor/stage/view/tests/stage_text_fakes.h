/*
 * Lets tests run the text editing and the stage controller without a real window. The editing is
 * built on a FakeTextHost, the TextSurface on that editing and the controller on the surface, so a
 * press passes from the controller through TextBranch() to the editing, which answers through the
 * host. Build them in that order, since each refers to the one before. Public fields keep the
 * latest state or a count for the test to read.
 */
#pragma once

// The window of the stage's text editing and the controller's surface over it, recording what they are asked.
#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/view/stage_text_editing.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A clipboard of one text.
class FakeClipboard : public ITextClipboard {
public:
    bool Open() override { return true; }
    void Close() override {}
    bool PutText(const std::string& text) override {
        m_text = text;
        return true;
    }
    std::optional<std::string> GetText() override { return m_text; }
    // Empty until the first PutText, which keeps "nothing copied" apart from an empty text.
    std::optional<std::string> m_text;
};

class FakeTextHost : public IStageTextHost {
public:
    int32_t ClientWidth() const override { return 800; }
    int32_t ClientHeight() const override { return 600; }
    int32_t ScrollBarWidth() const override { return 17; }
    int32_t ScrollBarHeight() const override { return 17; }
    // The interval doubles as the running flag: 400 means a 400 ms timer, 0 a stopped one.
    void StartCaretTimer(int ms) override { timer = ms; }
    void StopCaretTimer() override { timer = 0; }
    void RepaintFull() override { ++fullRepaints; }
    void RepaintEditor() override { ++editorRepaints; }
    // Returns at once with menuChoice, so set that before the menu opens; the flags are kept in
    // the order cut, copy, paste, delete.
    int TrackTextMenu(int32_t, int32_t, bool cut, bool copy, bool paste, bool deleteEnabled) override {
        menus.push_back({cut, copy, paste, deleteEnabled});
        return menuChoice;
    }
    ITextClipboard* Clipboard() override { return &clipboard; }
    void PressTransformUnlessLocked() override { ++transformPresses; }
    void RedrawTimelineViews() override {}

    int timer = 0, fullRepaints = 0, editorRepaints = 0, transformPresses = 0;
    int menuChoice = 0;
    std::vector<std::array<bool, 4>> menus;
    FakeClipboard clipboard;
};

// The controller's window, with the text editing as its text branch.
class TextSurface : public IStageSurface {
public:
    explicit TextSurface(StageTextEditing& text) : m_text(text) {}
    int32_t ClientWidth() const override { return 800; }
    int32_t ClientHeight() const override { return 600; }
    int32_t RulerSize() const override { return 0; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    void ShowCursor(int id) override { cursor = id; }
    void OverlayChanged() override {}
    void TakeFocus() override {}
    void ClickToolButton(int) override {}
    bool SnapPoint(int32_t&, int32_t&) const override { return false; }
    void SetTipActive(bool) override {}
    void BeginEditOperation(int) override {}
    void EndEditOperation() override {}
    bool HasTextEditor() const override { return m_text.HasTextEditor(); }
    IStageTextBranch* TextBranch() override { return &m_text; }

    bool captured = false;
    // Last id only; 0 is also the start value, so reading 0 does not prove a call.
    int cursor = 0;

private:
    // Not owned; the editing must outlive the surface.
    StageTextEditing& m_text;
};
