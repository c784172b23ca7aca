#pragma once

#include "editor/shell/panel_seams.h"
#include "editor/stage/controller/stage_controller.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/panel_sync.h"
#include "editor/stage/operations/transform_panel.h"
#include "editor/stage/windows/wx_text_clipboard.h"
#include "editor/stage/view/scene_thumbnails.h"
#include "editor/stage/view/stage_renderer.h"
#include "editor/stage/view/stage_text_editing.h"
#include "editor/stage/view/stage_view_state.h"
#include "editor/stage/windows/wx_text_focus_watch.h"

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/popupwin.h>
#include <wx/scrolbar.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <memory>
#include <string>

class CCanvasZoomDlg;
class CStageCommandRouter;
class CInstance;
class CUntitledFrame;
class wxDocument;
class wxHtmlWindow;

// The stage's two scroll bars (both id 100); over them the pointer is the hand.
class CCustomScrollBar : public wxScrollBar {
public:
    CCustomScrollBar(wxWindow* parent, long style, const wxPoint& pos, const wxSize& size);
};

// The stage's tip: a small framed popup just big enough for the tip text, beside the element it names so
// that it hides none of it (below the pointer, or above it at the top of the mouse, over empty stage). It
// goes at the next press, key, menu or dialog anywhere in the program.
class CStageTip : public wxPopupWindow {
public:
    explicit CStageTip(wxWindow* owner);
    ~CStageTip() override;
    // The element's box and the stage's area in screen coordinates (an empty box: no element).
    void ShowText(const std::string& html, const wxPoint& screenPointer, int placement, const wxRect& element = {},
                  const wxRect& area = {});
    const std::string& GetText() const { return m_text; }
    bool Show(bool show = true) override;

private:
    class Closer;
    wxHtmlWindow* m_html = nullptr;
    std::string m_text;
    std::unique_ptr<Closer> m_closer;
};

// Where the tip goes: with an element, below its box (placement 16: above it), on the other side when the
// area has no room there; without one, placement 16 above the pointer, anything else below and to the
// right of it. Kept inside the area when one is given.
wxPoint StageTipPosition(const wxPoint& pointer, const wxSize& tip, int placement, const wxRect& element = {},
                         const wxRect& area = {});

// The stage: the current frame of the current timeline over the pasteboard, stage and canvas border, from
// a back buffer that StageRenderer paints; rulers along the top and left, the scroll bars and the zoom box
// along the bottom and right. The overlays (guides, ruler markers) are drawn over the blitted buffer at
// paint time.
class CDrawView : public wxWindow, public IStageView, public IMovieFrameStage, private IStageWindow {
public:
    static constexpr int kScrollBarId = 100;
    static constexpr int kCaretTimerId = 1;

    CDrawView(wxWindow* parent, wxDocument* document);
    ~CDrawView() override;

    // The stage of the active document frame, or null.
    static CDrawView* GetActive();

    // IStageView.
    int RedrawNow() override;
    void SetDisplayStale() override { m_state.SetDisplayStale(); }
    void SetRepaintMode(int mode) override { m_state.SetRepaintMode(mode); }
    void ClearViewFitted() override { m_state.ClearViewFitted(); }
    void SetFocus() override { wxWindow::SetFocus(); }
    bool HasTextEditor() const override { return m_text.HasTextEditor(); }
    // The global end of text editing: committed with its undo step.
    void CommitTextEditor() override { m_text.FinishTextEditor(m_controller); }
    void ResetDragState() override { m_controller.CancelDrag(); }
    void UpdateToolCursor() override;
    void ClearFillTransformTarget() override;
    void SetLockTool(bool locked) override { m_lockTool = locked; }
    void SetDrawAsMode(int32_t mode) override { m_drawAs = mode; }
    CInstance* GetMotionPathTarget() const override { return m_motionPathTarget; }
    void ClearMotionPathTarget() override { m_motionPathTarget = nullptr; }
    void SetMotionPathTarget(CInstance* instance) override { m_motionPathTarget = instance; }
    int32_t GetShapeKind() const override;
    bool IsCopyKeyHeld() const override;

    // IMovieFrameStage.
    void SetFrame(CUntitledFrame* frame) override { m_frame = frame; }
    void EnableTips(bool enable) override;
    void PlaceTipsAtTopOfMouse(bool atTop) override { m_tipPlacement = atTop ? 16 : 0; }
    bool EndTextEditing() override { return m_text.EndTextEditing(m_controller) != 0; }
    void BeginEditOperation(int kind) override { m_state.BeginEditOperation(kind); }
    void EndEditOperation() override { m_state.EndEditOperation(); }
    void SetRulerSize(int size) override;

    CUntitledFrame* GetFrame() const { return m_frame; }

    // In-place text editing: an existing text instance, or (null) a new text in the box of window pixels.
    bool BeginTextEditing(CInstance* instance, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        return m_text.BeginTextEditing(instance, left, top, right, bottom);
    }
    void FinishTextEditor() { m_text.FinishTextEditor(m_controller); }
    StageTextEditing& TextEditing() { return m_text; }
    // The commands the stage sends itself while a text is edited (Ctrl+Z, Ctrl+Y and menu 332's).
    bool OnTextCommand(int command);
    // The editing commands of the menus, the context menu and the keys (wx_stage_commands.h).
    CStageCommandRouter& Commands() { return *m_commands; }
    StageViewState& State() { return m_state; }
    StageController& Controller() { return m_controller; }
    // A drag of the stage runs (tool keys then do nothing).
    bool IsDragging() const override { return m_controller.IsDragging() || m_controller.GetBorderMode() != 0; }
    const StageRenderer& Renderer() const { return m_renderer; }

    // Coordinates and zoom.
    bool FitView(bool symbol) { return m_state.FitView(symbol); }
    bool ZoomAt(int32_t x, int32_t y, double zoom) { return m_state.ZoomAt(x, y, zoom); }
    int SetZoomPercent(int percent) { return m_state.SetZoomPercent(percent); }
    // The stage fitted into the window about the client centre, repainted in full.
    void OnFitInWindow();
    void ShowZoomBox();
    void LayoutScrollBars();
    CCanvasZoomDlg* GetZoomBox() const { return m_zoomBox; }
    wxScrollBar* GetScrollBar(int axis) const { return axis == 0 ? m_hScrollBar : m_vScrollBar; }

    // Cursors by resource id; an id without a cursor of its own shows the arrow.
    void SetCursorId(int id);
    int GetCursorId() const { return m_cursorId; }
    // The tip's placement flags: 0 default, 16 at the top of the mouse.
    void SetTipPlacement() { m_tipPlacement = 0; }
    int GetTipPlacement() const { return m_tipPlacement; }
    bool TipsEnabled() const { return m_tipsEnabled; }
    void SetTipText(const std::string& text) { m_tipText = text; }
    CStageTip* GetTip() const { return m_tip; }

    // Scene thumbnails: the files the renders wrote, by movie and scene, deleted with the stage.
    SceneThumbnails& Thumbnails() { return m_thumbnails; }
    SceneThumbnailMap GetThumbnailMap() const { return m_thumbnails.GetThumbnailMap(); }
    void RenameSceneThumbnail(int32_t sceneId, const std::string& name) { m_thumbnails.RenameSceneThumbnail(sceneId, name); }
    int CopySceneThumbnail(int32_t sourceId, int32_t newId, const std::string& name) {
        return m_thumbnails.CopySceneThumbnail(sourceId, newId, name);
    }
    void DeleteSceneThumbnail(int32_t sceneId) { m_thumbnails.DeleteSceneThumbnail(sceneId); }

    // Rulers, guides and the grid.
    void DrawRulerMarkers(const wxPoint& point);
    void SnapToGrid(int32_t& x, int32_t& y) const { m_state.SnapToGrid(x, y); }
    void OnEditGridSettings();

private:
    // What the controller asks of the window.
    class Surface : public IStageSurface {
    public:
        explicit Surface(CDrawView& view) : m_view(view) {}
        int32_t ClientWidth() const override { return m_view.GetClientSize().x; }
        int32_t ClientHeight() const override { return m_view.GetClientSize().y; }
        int32_t RulerSize() const override { return m_view.m_state.RulerSize(); }
        void CaptureMouse() override;
        void ReleaseMouse() override;
        void ShowCursor(int id) override;
        void OverlayChanged() override;
        void TakeFocus() override { m_view.wxWindow::SetFocus(); }
        void ClickToolButton(int buttonId) override;
        bool SnapPoint(int32_t& x, int32_t& y) const override;
        void SetTipActive(bool active) override { m_view.m_tipActive = active; }
        void BeginEditOperation(int kind) override { m_view.m_state.BeginEditOperation(kind); }
        void EndEditOperation() override { m_view.m_state.EndEditOperation(); }
        bool HasTextEditor() const override { return m_view.HasTextEditor(); }
        void SyncTimelineToSelection() override;
        void EndTextEditing() override { m_view.EndTextEditing(); }
        void ShowTextFormatInPane() override { ::ShowTextFormatInPane(); }
        void UpdateTransformPanel() override { ::UpdateTransformPanel(); }
        void EditTextOnDoubleClick(int x, int y) override;
        IStageTextBranch* TextBranch() override { return &m_view.m_text; }
        void BeginTextEditing(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
            m_view.BeginTextEditing(nullptr, left, top, right, bottom);
        }
        void ZoomAt(int32_t x, int32_t y, double zoom) override;
        bool ReadStagePixel(int32_t x, int32_t y, uint32_t& colour) const override;
        void ScrollStage(int axis, int count, bool page) override;

    private:
        CDrawView& m_view;
    };

    // What the text editing asks of the window.
    class TextHost : public IStageTextHost {
    public:
        explicit TextHost(CDrawView& view) : m_view(view) {}
        int32_t ClientWidth() const override { return m_view.GetClientSize().x; }
        int32_t ClientHeight() const override { return m_view.GetClientSize().y; }
        int32_t ScrollBarWidth() const override;
        int32_t ScrollBarHeight() const override;
        void StartCaretTimer(int ms) override { m_view.m_caretTimer.Start(ms); }
        void StopCaretTimer() override { m_view.m_caretTimer.Stop(); }
        // Rendered anew: the text the editor committed or took over changes what the frame shows.
        void RepaintFull() override {
            m_view.m_state.SetDisplayStale();
            m_view.RedrawNow();
        }
        void RepaintEditor() override { m_view.m_surface.OverlayChanged(); }
        int TrackTextMenu(int32_t x, int32_t y, bool cut, bool copy, bool paste, bool deleteEnabled) override;
        ITextClipboard* Clipboard() override { return &m_clipboard; }
        void PressTransformUnlessLocked() override;
        void RedrawTimelineViews() override;
        void EditingChanged(bool active) override;
        void ScrollIntoView(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const quarnel::IntRect& clip) override {
            m_view.m_state.ScrollIntoView(left, top, right, bottom, clip.x, clip.y, clip.x + clip.width,
                                          clip.y + clip.height);
        }

    private:
        CDrawView& m_view;
        CWxTextClipboard m_clipboard;
    };

    // IStageWindow.
    int32_t ClientWidth() const override { return GetClientSize().x; }
    int32_t ClientHeight() const override { return GetClientSize().y; }
    void RepaintNow() override;
    void RestoreToolLater() override;
    void ApplyDesignOptions() override;
    void SetScrollBar(int axis, int32_t minimum, int32_t maximum, int32_t page, int32_t position) override;
    void SetScrollPosition(int axis, int32_t position) override;
    void RulerSizeChanged() override;
    void StopCaret() override { m_caretTimer.Stop(); }
    void StartCaret() override { m_caretTimer.Start(330); }

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnBarScroll(wxScrollEvent& event, int axis);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseButton(wxMouseEvent& event);
    void OnRightButton(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    // A key for the text editor before the frame's keys see it; false when it goes on as a character.
    bool OnTextKey(const wxKeyEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void DrawControllerOverlay(wxDC& dc);
    void TakeFocusOnPress();
    // Presents the buffer again when the controller's marks and previews are no longer what was drawn.
    void FollowOverlay();
    void OnFocus(wxFocusEvent& event);
    void SuppressTip();
    void DrawOverlays(wxDC& dc);
    void UpdateTip(const wxPoint& point);

    SceneThumbnails m_thumbnails;
    StageViewState m_state;
    StageRenderer m_renderer;
    wxBitmap m_frameBitmap; // the back buffer as last blitted
    CUntitledFrame* m_frame = nullptr;
    CCustomScrollBar* m_hScrollBar = nullptr;
    CCustomScrollBar* m_vScrollBar = nullptr;
    CCanvasZoomDlg* m_zoomBox = nullptr;
    wxTimer m_caretTimer;
    CStageTip* m_tip = nullptr;
    bool m_tipsEnabled = false;
    int m_tipPlacement = 0;
    std::string m_tipText;
    std::string m_controllerTip;
    // The controller's marks and previews as the last paint drew them.
    std::vector<OverlayShape> m_drawnOverlay;
    bool m_painting = false;
    bool m_hasFocus = true;
    bool m_tipActive = true;
    // A press, a key or the wheel puts the tip away until the pointer moves again.
    bool m_tipSuppressed = false;
    bool m_lockTool = false;
    int32_t m_drawAs = 0;
    int32_t m_subTool = 0;
    int32_t m_tool = 1;
    int32_t m_cornerRadius = 12, m_polygonSides = 6, m_starPoints = 5;
    bool m_toolSettingsRead = false;
    CInstance* m_motionPathTarget = nullptr;
    int m_cursorId = 292;
    int m_shownCursorId = 0;
    Surface m_surface{*this};
    StageController m_controller{m_surface};
    TextHost m_textHost{*this};
    StageTextEditing m_text{m_textHost};
    bool m_inTextMenu = false;
    // The focus went to a pane that formats the text being edited.
    CTextFocusWatch m_focusWatch{[this] { EndTextEditing(); }};
    // The frame's letter keys, put away while a text is edited.
    std::unique_ptr<wxAcceleratorTable> m_savedKeys;
    std::unique_ptr<CStageCommandRouter> m_commands;
};

// The cursor the stage shows for a cursor resource id.
wxStockCursor StageCursorFor(int id);

// Installs the stage as the view of every movie document frame.
void InstallStageView();
