#pragma once

#include <wx/panel.h>

#include <vector>

// A corner's anchor: the fractions (0 or 1 in practice) of the pane's change in width and height that the
// corner follows.
struct PaneAnchor {
    double x = 0, y = 0;
};
inline constexpr PaneAnchor kAnchorTopLeft{0, 0};
inline constexpr PaneAnchor kAnchorTopRight{1, 0};
inline constexpr PaneAnchor kAnchorBottomLeft{0, 1};
inline constexpr PaneAnchor kAnchorBottomRight{1, 1};

// Where a control anchored by its two corners lies after the pane went from one size to another.
wxRect AnchoredRect(const wxRect& original, const wxSize& originalPane, const wxSize& pane, PaneAnchor topLeft,
                    PaneAnchor bottomRight);

// A docked pane: controls keep their distances to the edges they are anchored to as the pane is resized,
// and Enter and Escape never close it (they reach the focused control and stop there; a multi-line text
// or script editor takes Return as anywhere else).
class CResizePane : public wxPanel {
public:
    CResizePane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Anchors the control at its present place in the pane's present size.
    void AddAnchor(wxWindow* control, PaneAnchor topLeft, PaneAnchor bottomRight);
    // Places the anchored controls for the present size.
    void ArrangeAnchored();

private:
    struct Anchored {
        wxWindow* control;
        wxRect original;
        wxSize pane;
        PaneAnchor topLeft, bottomRight;
    };

    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);

    std::vector<Anchored> m_anchored;
};
