#pragma once

// CUntitledView: the movie document's view.

#include <wx/docview.h>

class wxDocManager;

// The view class the movie projects' document template names. It draws nothing: the movie's frame makes
// its own views (stage, layer list, timeline). Inside the editor's main frame it makes that frame; without
// one (documents opened by tools and tests) there is no frame.
class CUntitledView : public wxView {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC*) override {}

    wxDECLARE_DYNAMIC_CLASS(CUntitledView);
};

// The document template of movie projects: CUntitledDoc with CUntitledView, the filter
// "Quarnel Project (.qnp)" on *.qnp, the default extension "qnp". The manager owns it.
wxDocTemplate* CreateMovieDocTemplate(wxDocManager& manager);
