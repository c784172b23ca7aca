/*
 * Turns a panel id into a window. CreatePanel first asks the maker installed for the id, then the
 * built-in classes, and finally makes a placeholder, so an unknown id still yields a window.
 * Installed makers sit in one map shared by the whole program; SetPanelFactory replaces an entry
 * and hands the old one back so that the caller can restore it.
 */
#include "editor/shell/panel_registry.h"

#include "editor/panels/frame_pane.h"
#include "editor/panels/instance_pane.h"
#include "editor/panels/layer_view.h"
#include "editor/panels/movie_pane.h"
#include "editor/panels/layout_pane.h"
#include "editor/panels/movie_explorer.h"
#include "editor/panels/scene_pane.h"
#include "editor/panels/scene_properties_pane.h"
#include "editor/panels/stroke_fill_pane.h"
#include "editor/panels/text_pane.h"
#include "editor/panels/timeline_buttons.h"
#include "editor/panels/timeline_view.h"
#include "editor/panels/transform_pane.h"
#include "editor/script/windows/action_panel.h"
#include "editor/script/windows/compiler_inf_panel.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/output_panel.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <map>
#include <utility>

namespace {

struct PanelName {
    int id;
    std::string_view title;
};

// Dialog ids and FrameViews ids share this one table, so they must not collide: PanelTitle takes
// the first match.
constexpr PanelName kPanelNames[] = {
    {PanelDialogs::kStrokeFill, "Shape"},
    {PanelDialogs::kScene, "Scene"},
    {PanelDialogs::kLibrary, "Library"},
    {PanelDialogs::kMovieExplorer, "Movie Explorer"},
    {PanelDialogs::kActions, "Action"},
    {PanelDialogs::kOutput, "Output"},
    {PanelDialogs::kCompilerInf, "Compiler Information"},
    {PanelDialogs::kLayout, "Layout"},
    {PanelDialogs::kTransform, "Transform"},
    {PanelDialogs::kMovieProperties, "Movie Properties"},
    {PanelDialogs::kInstanceProperties, "Instance Properties"},
    {PanelDialogs::kFrameProperties, "Frame Properties"},
    {PanelDialogs::kTextProperties, "Text Properties"},
    {PanelDialogs::kSceneProperties, "Scene Properties"},
    {PanelDialogs::kTools, "Tools"},
    {PanelDialogs::kResourceGallery, "Resources"},
    {PanelDialogs::kTimelineButtons, "Timeline Buttons"},
    {FrameViews::kLayerList, "Layers"},
    {FrameViews::kTimeline, "Timeline"},
    {FrameViews::kStage, "Stage"},
};

// A function-local static is built on first use, so a maker can be installed even while other
// files' static objects are still being initialised.
std::map<int, PanelFactory>& Factories() {
    static std::map<int, PanelFactory> factories;
    return factories;
}

// The panels this layer already has in full.
wxWindow* MakeBuiltIn(int id, wxWindow* parent, wxDocument* document) {
    if (id == PanelDialogs::kOutput)
        return new COutputPanel(parent);
    if (id == PanelDialogs::kCompilerInf)
        return new CCompilerInfPanel(parent);
    if (id == PanelDialogs::kActions)
        return new CActionPanel(parent);
    if (id == PanelDialogs::kScene)
        return new CScene(parent);
    if (id == PanelDialogs::kMovieExplorer)
        return new CMovieexplorer(parent);
    if (id == PanelDialogs::kLayout)
        return new CLayout(parent);
    if (id == PanelDialogs::kTransform)
        return new CTransform(parent);
    if (id == PanelDialogs::kTextProperties)
        return new CProperties3(parent);
    if (id == PanelDialogs::kMovieProperties)
        return new CProperties(parent);
    if (id == PanelDialogs::kInstanceProperties)
        return new CProperties1(parent);
    if (id == PanelDialogs::kFrameProperties)
        return new CProperties2(parent);
    if (id == PanelDialogs::kSceneProperties)
        return new CProperties4(parent);
    if (id == PanelDialogs::kStrokeFill)
        return new CShape(parent);
    // From here on a document is required as well; without one these ids fall through to null and
    // get a placeholder.
    if (id == PanelDialogs::kTimelineButtons && document)
        return new CTMBTNDlg(parent);
    if (id == FrameViews::kTimeline && document)
        return new CTimeLineView(parent, document);
    if (id == FrameViews::kLayerList && document)
        return new CLayerView(parent, document);
    // Titled ids without a class here, such as kLibrary, kTools and kStage, also end up here.
    return nullptr;
}

} // namespace

PanelFactory SetPanelFactory(int id, PanelFactory factory) {
    // Stays empty when nothing was installed. Passing that empty value back later just removes the
    // entry, which is how ScopedPanelFactory undoes a first installation.
    PanelFactory previous;
    auto it = Factories().find(id);
    if (it != Factories().end()) {
        previous = std::move(it->second);
        Factories().erase(it);
    }
    // An empty maker is not stored, because CreatePanel would call it and an empty std::function
    // throws.
    if (factory)
        Factories()[id] = std::move(factory);
    return previous;
}

wxWindow* CreatePanel(int id, wxWindow* parent, wxDocument* document) {
    // An installed maker goes before the built-in class and may return null to decline. It runs
    // from inside the map, so it must not replace its own entry during the call.
    auto it = Factories().find(id);
    if (it != Factories().end())
        if (wxWindow* window = it->second(parent, document))
            return window;
    if (wxWindow* window = MakeBuiltIn(id, parent, document))
        return window;
    return new CPlaceholderPanel(parent, id, PanelTitle(id));
}

std::string_view PanelTitle(int id) {
    for (const PanelName& name : kPanelNames)
        if (name.id == id)
            return name.title;
    return {};
}

// The title is copied into m_title, as the string behind a string_view need not outlive the call.
CPlaceholderPanel::CPlaceholderPanel(wxWindow* parent, int id, std::string_view title)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(60, 22)), m_title(title) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_PAINT, &CPlaceholderPanel::OnPaint, this);
    // The title is centred, so a new size moves it and the whole panel has to be repainted, not
    // just the uncovered part.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
}

void CPlaceholderPanel::OnPaint(wxPaintEvent&) {
    // A paint handler must create a wxPaintDC, or some platforms keep sending paint events.
    wxPaintDC dc(this);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    dc.SetFont(GetFont());
    const wxString text = wxString::FromUTF8(m_title);
    const wxSize extent = dc.GetTextExtent(text);
    const wxSize size = GetClientSize();
    // A 60-pixel title in a 200-pixel panel starts at x = 70. A 100-pixel title in a 60-pixel
    // panel would start at -20, so 4 is used and its beginning stays visible.
    dc.DrawText(text, std::max(4, (size.x - extent.x) / 2), std::max(2, (size.y - extent.y) / 2));
}
