#pragma once

#include <wx/panel.h>

#include <functional>
#include <string>
#include <vector>

// Whether the window is the outer one or lies inside it (a null window lies nowhere).
bool IsWindowWithin(const wxWindow* outer, const wxWindow* window);

// One docking pane of the main frame: its id, title and options, and the panel window attached to it (none
// until the frame attaches one). The frame owns the panel windows; a pane only shows one.
class CDockPane : public wxPanel {
public:
    CDockPane(wxWindow* parent, int id, const std::string& title, int options);

    int GetPaneId() const { return GetId(); }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    int GetOptions() const { return m_options; }
    void SetOptions(int options) { m_options = options; }

    wxWindow* GetChild() const { return m_child; }
    // Shows the window in the pane (taking it from wherever it was).
    void Attach(wxWindow* window);
    // Gives the window back to the owner, hidden; the pane is empty then.
    wxWindow* Detach(wxWindow* owner);

    bool IsAutoHidden() const { return m_autoHidden; }
    void SetAutoHidden(bool hidden) { m_autoHidden = hidden; }

private:
    std::string m_title;
    int m_options;
    wxWindow* m_child = nullptr;
    bool m_autoHidden = false;
};

class CPaneTabStrip;

// The bottom area of the main frame: a set of panes as tabs. Open, the front pane shows above its strip of
// tabs; auto-hidden, only the strip shows, and a click on a tab opens the area until the focus leaves it.
// The strip's pin button switches the panes between auto-hidden and open.
class CBottomArea : public wxPanel {
public:
    static constexpr int kStripHeight = 24;

    explicit CBottomArea(wxWindow* parent);

    // Called when the area wants another height (the strip alone, or open).
    void SetHeightRequest(std::function<void(int)> request) { m_heightRequest = std::move(request); }

    CDockPane* AddPane(int id, const std::string& title, int options);
    // Every pane goes (their windows must have been detached).
    void RemoveAllPanes();
    const std::vector<CDockPane*>& GetPanes() const { return m_panes; }
    CDockPane* FindPane(int id) const;

    void SelectPane(int id);
    CDockPane* GetSelectedPane() const;

    // Auto-hides (or pins open) every pane.
    void SetAutoHidden(bool hidden);
    bool IsAutoHidden() const;
    // Whether the front pane's content shows (open, or opened from the strip).
    bool IsExpanded() const { return m_expanded; }
    // Opens the area; an auto-hidden one closes again when the focus leaves it.
    void Expand();
    void Collapse();

    int GetOpenHeight() const { return m_openHeight; }
    int GetRequestedHeight() const { return m_expanded ? m_openHeight : kStripHeight; }

    CPaneTabStrip* GetStrip() const { return m_strip; }

    // The tab strip's clicks.
    void OnTabClicked(int id);
    void OnPinClicked();

private:
    void Relayout();
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    wxPanel* m_content;
    CPaneTabStrip* m_strip;
    std::vector<CDockPane*> m_panes;
    int m_selected = -1;
    bool m_expanded = true;
    int m_openHeight;
    std::function<void(int)> m_heightRequest;
};

// The strip of tabs under the bottom area, with the pin button at its right end.
class CPaneTabStrip : public wxWindow {
public:
    explicit CPaneTabStrip(CBottomArea* area);
    // The tab under a point of the strip (its pane id), 0 for none; -1 for the pin button.
    int HitTest(const wxPoint& point) const;
    wxRect GetTabRect(int id) const;
    wxRect GetPinRect() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    std::vector<std::pair<int, wxRect>> TabRects() const;

    CBottomArea* m_area;
};
