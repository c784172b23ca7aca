#pragma once

#include "editor/panels/layer_view_core.h"
#include "editor/stage/operations/active_views.h"
#include "platform/pixel_buffer.h"

#include <wx/window.h>

class CTimelineGrid;
class wxDocument;

// The layer list of a movie document frame, left of the timeline: one row per listed layer with its eye,
// lock and expander, the header that shows, hides, locks or unlocks every layer, rows dragged to a new
// place with a drop line, the arrow keys and the wheel, and the two context menus (264 and 449) with the
// commands the timeline view and the button bar forward to it.
class CLayerView : public wxWindow, public ILayerView, public ILayerViewHost {
public:
    CLayerView(wxWindow* parent, wxDocument* document);

    // ILayerView.
    void Redraw() override;
    void SelectLayerElements(CLayer* layer) override { m_core.SelectLayerElements(layer); }
    void SelectCurrentLayer() override { m_core.SelectCurrentLayer(); }
    void SetDropTarget(CLayer* dragged, CLayer* target, bool above) override {
        m_core.SetDropTarget(dragged, target, above);
    }
    bool MoveDraggedLayer() override { return m_core.MoveDraggedLayer(); }
    // The window's own drop target stays reachable beside the layer list's.
    using wxWindow::SetDropTarget;

    // ILayerViewHost.
    void RedrawList() override { Redraw(); }
    bool IsTimelineShown() const override;
    bool BeginStageEdit(int kind) override;
    void EndStageEdit() override;

    // The button bar's Move Up and Move Down, and its Remove, by the rules.
    void UpdateMoveButtons();
    void UpdateRemoveButton();

    LayerViewCore& GetCore() { return m_core; }
    // What the view last painted, without the drop line; and the drop line's y on screen (0: none).
    const quarnel::PixelBuffer& GetImage() const { return m_image; }

private:
    CTimelineGrid* Grid() const;
    void Paint();
    wxWindow* ButtonBarWindow() const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void SoundInformation();

    wxDocument* m_document;
    LayerViewCore m_core{*this};
    quarnel::PixelBuffer m_image;
    bool m_fullRepaint = true;
    int m_stageEdits = 0;
};
