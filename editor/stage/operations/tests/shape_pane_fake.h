/*
 * Turns each setter or notification the pane receives into a line of text, so a test can compare
 * what the pane was told and in which order. The getters answer from public fields that a test
 * sets beforehand and leave no line. A picked colour is the one call that goes further, since
 * after its line it is handed to the style functions as stroke or fill. The frame class hands out
 * its pane while it is marked open and null otherwise.
 */
#pragma once

// A stroke and fill pane that records what it is shown and, given a picked colour, applies it as the pane
// does: the stroke colour while it edits the stroke, else a solid fill.
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/style_ops.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/editor_state.h"

#include <string>
#include <vector>

class RecordingShapePane : public IShapePane {
public:
    void ClearBitmapSelection() override { Log("ClearBitmapSelection"); }
    void SetBitmapListReload() override { Log("SetBitmapListReload"); }
    void OnImageDeleted(int index) override { Log("OnImageDeleted " + std::to_string(index)); }
    void SetStroke(float width, uint32_t colour, uint8_t alpha) override {
        Log("SetStroke " + Number(width) + " " + Hex(colour) + " " + std::to_string(alpha));
    }
    void SetNoFill() override { Log("SetNoFill"); }
    void SetSolidFill(uint32_t colour, uint8_t alpha) override {
        Log("SetSolidFill " + Hex(colour) + " " + std::to_string(alpha));
    }
    // The two arrays are left unread and only their length is logged, so two gradients of the same
    // length give the same line.
    void SetLinearFill(const int32_t*, const int32_t*, int32_t count) override {
        Log("SetLinearFill " + std::to_string(count));
    }
    void SetRadialFill(const int32_t*, const int32_t*, int32_t count) override {
        Log("SetRadialFill " + std::to_string(count));
    }
    void SetBitmapFill(int32_t id) override { Log("SetBitmapFill " + std::to_string(id)); }
    void SyncSpectrumToColor() override { Log("SyncSpectrumToColor"); }
    void StoreStyle() override { Log("StoreStyle"); }
    void SetToolMode(int32_t mode) override { Log("SetToolMode " + std::to_string(mode)); }
    uint8_t GetFillAlpha() const override { return m_fillAlpha; }
    void SetFillKind(int32_t kind) override { Log("SetFillKind " + std::to_string(kind)); }
    void RepaintColourArea() override { Log("RepaintColourArea"); }
    void UpdateControls() override { Log("UpdateControls"); }
    int32_t GetBitmapSelection() const override { return m_bitmapSelection; }
    // Stored as well as logged, so a later GetBitmapSelection sees it. The other setters keep
    // nothing.
    void SetBitmapSelection(int32_t index) override {
        m_bitmapSelection = index;
        Log("SetBitmapSelection " + std::to_string(index));
    }
    void RepaintFillSwatch() override { Log("RepaintFillSwatch"); }
    void RepaintBitmapList() override { Log("RepaintBitmapList"); }
    bool EditsStroke() const override { return m_editsStroke; }
    // Logged before the style call, so whatever that call sends back to this pane follows it in
    // the log.
    void TakePickedColour(uint32_t colour) override {
        Log("TakePickedColour " + Hex(colour));
        // The fill keeps the editor state's alpha; m_fillAlpha serves only GetFillAlpha.
        const CEditorState& s = GetEditorState();
        if (m_editsStroke)
            SetStrokeColor(colour, true);
        else
            SetFillStyle(1, colour, s.m_fillAlpha, 0, nullptr, nullptr, 0, true);
    }

    std::vector<std::string> m_log;
    bool m_editsStroke = false;
    uint8_t m_fillAlpha = 100;
    int32_t m_bitmapSelection = -1;

private:
    void Log(const std::string& s) { m_log.push_back(s); }
    static std::string Hex(uint32_t v) {
        char buffer[16];
        // Pads to six digits but cuts nothing: 0xFF gives "0000FF".
        std::snprintf(buffer, sizeof buffer, "%06X", v);
        return buffer;
    }
    static std::string Number(float v) {
        char buffer[32];
        // %g drops trailing zeros, so 2.0f is logged as "2".
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
};

// The main frame's fakes with this pane as the stroke and fill pane.
class ShapePaneFrame : public FakeMainFrame {
public:
    using FakeMainFrame::FakeMainFrame;
    IShapePane* GetShapePane() override { return m_open ? &pane : nullptr; }
    RecordingShapePane pane;
    bool m_open = true;
};
