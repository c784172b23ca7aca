#pragma once

#include <wx/panel.h>

#include <functional>
#include <string>
#include <string_view>

class wxDocument;

// The makers of the panel windows the main frame shows in its panes and of the views of a movie document
// frame, by dialog id (the views by the ids of FrameViews). Each starts as a placeholder that shows its
// title and nothing else; the panel's own code installs its maker in its place.
using PanelFactory = std::function<wxWindow*(wxWindow* parent, wxDocument* document)>;

// The three views of a movie document frame, which have no dialog of their own.
namespace FrameViews {
inline constexpr int kLayerList = 1; // CLayerView
inline constexpr int kTimeline = 2;  // CTimeLineView
inline constexpr int kStage = 3;     // CDrawView
} // namespace FrameViews

// Installs the maker of that panel (an empty one: the placeholder again); returns the previous one.
PanelFactory SetPanelFactory(int id, PanelFactory factory);
// A new window of that panel (a placeholder while no maker is installed); the document is the frame's for
// the views of a movie document frame, else null.
wxWindow* CreatePanel(int id, wxWindow* parent, wxDocument* document = nullptr);
// The panel's title, as its placeholder shows it; empty for an id that names no panel.
std::string_view PanelTitle(int id);

// A panel that is not there yet: its title in grey on an empty ground, nothing to click.
class CPlaceholderPanel : public wxPanel {
public:
    CPlaceholderPanel(wxWindow* parent, int id, std::string_view title);
    const std::string& GetPanelTitle() const { return m_title; }

private:
    void OnPaint(wxPaintEvent& event);
    std::string m_title;
};

// Installs a maker for its life and puts the previous one back (tests).
class ScopedPanelFactory {
public:
    ScopedPanelFactory(int id, PanelFactory factory) : m_id(id), m_previous(SetPanelFactory(id, std::move(factory))) {}
    ~ScopedPanelFactory() { SetPanelFactory(m_id, std::move(m_previous)); }
    ScopedPanelFactory(const ScopedPanelFactory&) = delete;
    ScopedPanelFactory& operator=(const ScopedPanelFactory&) = delete;

private:
    int m_id;
    PanelFactory m_previous;
};
