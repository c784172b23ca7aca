#pragma once

#include "editor/player_control/shockwave_flash.h"
#include "model/element_location.h"

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class CMovieModel;
class wxButton;
class wxListCtrl;

// The library items that may replace what the instances show: every item but those that show the same
// element as one of them, and those whose symbol is, or contains, a timeline holding one of them (placing
// it there would nest a symbol in itself). In library order.
std::vector<CInstance*> ReplaceSymbolCandidates(CMovieModel& movie, const std::vector<CInstance*>& instances,
                                                const std::vector<CElementLocation>& locations);
// Every instance shows the element under the name; the layers holding them refill their spans.
void ReplaceSymbolOfInstances(const std::vector<CInstance*>& instances,
                              const std::vector<CElementLocation>& locations, int32_t kind, int32_t id,
                              const std::string& name);

// The Replace Symbol dialog (346): the offered library items with a preview of the selected one; Replace
// re-points the instances in one undo step (224), Cancel deletes the previews it built.
class CReplaceSymbolPane : public wxDialog {
public:
    static constexpr int kList = 2041;
    CReplaceSymbolPane(CMovieModel& movie, const std::vector<CElementLocation>& locations, wxWindow* parent);
    ~CReplaceSymbolPane() override;

    bool RunModal();
    void FillList(CMovieModel& movie);
    void OnSelectionChanged();
    void OnReplace();
    void OnCancel();
    void ReplaceInstances(int32_t kind, int32_t id, const std::string& name);

    wxListCtrl* GetList() const { return m_list; }
    wxButton* GetReplaceButton() const { return m_replace; }
    const std::vector<CInstance*>& Rows() const { return m_rows; }
    const std::vector<std::string>& PreviewFiles() const { return m_previewFiles; }
    // The path last handed to the player.
    const std::string& ShownMovie() const { return m_shown; }

private:
    int SelectedRow() const;

    wxListCtrl* m_list = nullptr;
    std::vector<CInstance*> m_rows;
    std::vector<std::string> m_previewFiles;
    CShockwaveflash m_player;
    CMovieModel& m_movie;
    const std::vector<CElementLocation>& m_locations;
    std::vector<CInstance*> m_instances;
    wxButton* m_replace = nullptr;
    wxButton* m_cancel = nullptr;
    std::string m_shown;
};

// The View Instances list's Replace Symbol commands run this dialog from now on.
void InstallReplaceSymbolDialog();
