#pragma once

#include <wx/docview.h>

class wxDocManager;

// The view class the movie projects' document template names. It draws nothing: the movie's frame makes
// its own views (stage, layer list, timeline).
class CUntitledView : public wxView {
public:
    void OnDraw(wxDC*) override {}

    wxDECLARE_DYNAMIC_CLASS(CUntitledView);
};

// The document template of movie projects: CUntitledDoc with CUntitledView, the filter
// "Quarnel Project (.qnp)" on *.qnp, the default extension "qnp". The manager owns it.
wxDocTemplate* CreateMovieDocTemplate(wxDocManager& manager);
