#pragma once

#include "editor/shell/command_ids.h"
#include "model/element_location.h"

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMovieModel;
class wxListCtrl;
class wxListEvent;

// The three lists of where a library item is used: the key frames that play a sound, the graphics whose
// shapes an image fills, the placed instances of a symbol. A row click takes the editor there; the
// instances list hands instances to the Replace Symbol dialog.

// The rows without a window: places give parent symbol (the timeline's name), layer, frame and, for the
// instances list, the instance; graphics give the graphic's library item name.
std::vector<std::vector<std::string>> PlaceRows(const std::vector<CElementLocation>& places, bool withInstance);
std::vector<std::string> GraphicRows(const std::vector<int32_t>& graphicIds, const CMovieModel& movie);

// What a row click and the Replace Symbol commands do; the default goes to the place on the stage, selects
// in the library pane and runs the installed Replace Symbol dialog.
class IUsageListActions {
public:
    virtual ~IUsageListActions() = default;
    virtual void GoToLocation(const CElementLocation& place) = 0;
    virtual void SelectLibraryItem(int32_t kindIndex, int32_t itemId) = 0;
    // Runs the Replace Symbol dialog over the places; false when there is none to run.
    virtual bool ReplaceSymbol(CMovieModel& movie, const std::vector<CElementLocation>& places) = 0;
};
IUsageListActions& GetUsageListActions();
// Installs actions (null: the default). Returns the previous one.
IUsageListActions* SetUsageListActions(IUsageListActions* actions);
// The Replace Symbol dialog the default actions run (the library's own code installs it).
using ReplaceSymbolRunner = std::function<void(CMovieModel&, const std::vector<CElementLocation>&)>;
void SetReplaceSymbolRunner(ReplaceSymbolRunner runner);
bool HasReplaceSymbolRunner();

class CUsageListDialog : public wxDialog {
public:
    wxListCtrl* GetList() const { return m_list; }

protected:
    CUsageListDialog(wxWindow* parent, const wxString& caption, const wxString& label, long listStyle,
                     const std::vector<std::pair<wxString, int>>& columns);
    void FinishLayout(wxWindow* lowerLeft, const wxString& closeText);
    virtual void OnRowClick(long row) = 0;
    wxListCtrl* m_list = nullptr;
};

// "View Frames": the key frames that play a sound.
class CViewFramesPane : public CUsageListDialog {
public:
    CViewFramesPane(const std::vector<CElementLocation>& places, wxWindow* parent);

private:
    void OnRowClick(long row) override;
    const std::vector<CElementLocation>& m_places;
};

// "View Graphics": the graphics whose shapes an image fills.
class CViewGraphicsPane : public CUsageListDialog {
public:
    CViewGraphicsPane(const std::vector<int32_t>& graphicIds, CMovieModel& movie, wxWindow* parent);

private:
    void OnRowClick(long row) override;
    const std::vector<int32_t>& m_ids;
    CMovieModel& m_movie;
};

// "View Instances": the placed instances of a symbol, with menu 345's Replace Symbol commands.
class CViewInstancesPane : public CUsageListDialog {
public:
    static constexpr int kReplaceSelected = CommandIds::Cmd(33133);
    static constexpr int kReplaceAll = CommandIds::Cmd(33134);

    CViewInstancesPane(const std::vector<CElementLocation>& places, CMovieModel& movie, wxWindow* parent);

    // The places of the selected rows, in list order.
    std::vector<CElementLocation> SelectedPlaces() const;
    // Menu 345's first submenu with its items enabled as they stand now.
    wxMenu* CreateReplaceMenu() const;
    void ReplaceSelected();
    void ReplaceAll();

private:
    void OnRowClick(long row) override;
    void ShowReplaceMenu(const wxPoint& clientPoint);
    const std::vector<CElementLocation>& m_places;
    CMovieModel& m_movie;
};
