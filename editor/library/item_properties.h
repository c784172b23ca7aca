#pragma once

#include "editor/library/item_properties_core.h"

#include <wx/dialog.h>

#include <memory>

class CBitmapElement;
class CMovieModel;
class CSoundElement;

// The library item Properties dialog (dialog 348) for one picture or sound, over CPropertiesPaneCore. The
// library pane's "Propert&ies..." command makes it, calls one of the setters and runs it modally.
class CPropertiesPane : public wxDialog, private IItemPropertiesHost {
public:
    explicit CPropertiesPane(wxWindow* parent);
    ~CPropertiesPane() override;

    void SetPicture(CBitmapElement* picture, CMovieModel* movie) { m_core->SetPicture(picture, movie); }
    void SetSound(CSoundElement* sound, CMovieModel* movie) { m_core->SetSound(sound, movie); }
    // The controls filled for the item (ShowModal does it first).
    void InitItem();
    int ShowModal() override;

    CPropertiesPaneCore& Core() { return *m_core; }
    IPropertyControls& Controls();
    wxWindow* Control(int id);

private:
    class Body;
    // IItemPropertiesHost.
    int ImportSound(CSoundImpl* target, SoundFormat* format, const std::string& path) override;
    bool ValidateQuality() override;
    void ItemChanged(bool picture) override;

    void OnBrowse();

    Body* m_body = nullptr;
    std::unique_ptr<CPropertiesPaneCore> m_core;
};

// The library pane's Properties command for a sound (kind index 5) or picture (6) of the movie.
void RunItemPropertiesDialog(wxWindow* parent, CMovieModel& movie, int32_t kindIndex, int32_t id);
