#pragma once

#include "editor/panels/controls/shape_flyout.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/tools/tool_panel_state.h"

#include <wx/panel.h>

#include <map>

class CNumberEdit;
class CSliderStatic;
class wxBitmapButton;
class wxStaticText;

// The tools panel (dialog 169): its sixteen tool buttons, the shape tool's option row (corner radius,
// polygon sides, star points), the "Draw As:" row and the shape flyout, over ToolPanelState.
class CGraphicsToolDlg : public wxPanel,
                         public IToolButtons,
                         public IToolsPanel,
                         public IPanelControls,
                         public IShapeToolHost,
                         private IToolPanelHost {
public:
    explicit CGraphicsToolDlg(wxWindow* parent);
    ~CGraphicsToolDlg() override;

    ToolPanelState& State() { return m_state; }
    wxWindow* Control(int id) const;
    void EnableTools(bool enable);
    void RestoreTool();

    // IToolButtons.
    bool IsToolButtonEnabled(int buttonId) const override;
    void PressButton(int buttonId) override;
    void OnTransform() override;
    void OnReshape() override;
    void OnLockCurrentTool() override;
    void ShowShapeOptions() override { ShowPolygonToolOptions(); }
    void ShowPolygonOptions() override { ShowStarToolOptions(); }
    void ShowRectangleOptions() override;
    void ShowRoundRectangleOptions() override;

    // IToolsPanel.
    void PressTransformButton() override { OnTransform(); }
    void SetToolButtonState(int32_t state) override;

    // IPanelControls.
    int EnableControls(int enable) override {
        EnableTools(enable != 0);
        return 1;
    }

    // IShapeToolHost.
    void OpenShapeFlyout() override;
    void ShowPolygonToolOptions() override;
    void ShowStarToolOptions() override;
    void UpdateShapeToolOptions() override;
    void OnShapeFlyoutDestroyed() override { m_flyout = nullptr; }

    CToolsPopMenuPane* GetFlyout() const { return m_flyout; }

private:
    // IToolPanelHost.
    void SelectTool(int32_t tool, int32_t subTool, bool clearSelection, bool repaint) override;
    bool HasToolsPane() const override;
    void ShowPropertiesPages(int first, int second) override;
    bool SetStrokeFillToolMode(int mode) override;
    void ApplyPaintBucketSetting() override;
    void SetLockCurrentTool(int32_t state) override;
    void SetDrawAsMode(int32_t mode) override;
    int32_t CurrentDrawAsMode() const override;
    void SetRectangleCornerRadius(int32_t radius) override;
    void SetPolygonSides(int32_t sides) override;
    void SetStarPoints(int32_t points) override;
    void SetShapeOptionMode(int mode) override;

    void OnCommand(wxCommandEvent& event);
    void OnEditChanged(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The controls shown, pressed and enabled as the state says.
    void SyncLook();

    ToolPanelState m_state{*this};
    std::map<int, wxWindow*> m_controls;
    CNumberEdit* m_edits[3] = {};
    CSliderStatic* m_arrows[3] = {};
    wxStaticText* m_drawAsLabel = nullptr;
    CToolsPopMenuPane* m_flyout = nullptr;
    bool m_syncing = false;
};

// The tool buttons' pictures (20 x 20): icon numbers 0-27 as the panel uses them, drawn pressed or not.
wxBitmap ToolPanelIcon(int icon, bool pressed);

// Installs the tools panel as the main frame's panel 169.
void InstallToolsPanel();
