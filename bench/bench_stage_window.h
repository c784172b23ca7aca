#pragma once

// The stage view's window as the paint benchmarks stand it in: a client area of a given size that
// scrolls, repaints and shows carets nowhere.
#include "editor/stage/view/stage_view_state.h"

namespace bench {

class BenchWindow : public IStageWindow {
public:
    BenchWindow(int32_t width, int32_t height) : m_width(width), m_height(height) {}
    int32_t ClientWidth() const override { return m_width; }
    int32_t ClientHeight() const override { return m_height; }
    void RepaintNow() override {}
    void RestoreToolLater() override {}
    void ApplyDesignOptions() override {}
    void SetScrollBar(int, int32_t, int32_t, int32_t, int32_t) override {}
    void SetScrollPosition(int, int32_t) override {}
    void RulerSizeChanged() override {}
    void StopCaret() override {}
    void StartCaret() override {}

private:
    int32_t m_width, m_height;
};

} // namespace bench
