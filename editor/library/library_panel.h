#pragma once

#include "editor/library/library_core.h"
#include "editor/library/library_import.h"
#include "editor/library/library_preview.h"
#include "editor/player_control/shockwave_flash.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <string>

class CImageCtr;
class CLibraryListCtrl;
class wxBoxSizer;
class wxButton;
class wxStaticText;
class wxWindow;

// The Library panel (dialog 184): the item list of the current movie with its buttons and context menu,
// over the preview area. Its rules are CLibraryCore's; the panel runs the dialogs they ask for.
class CLibrary : public wxPanel,
                 public ILibraryPanel,
                 public ILibraryPane,
                 public IPanelControls,
                 private ILibraryWindows,
                 private IPreviewWindows {
public:
    static constexpr int kPlayStop = 1139, kNewSymbolButton = 1140, kNewFolderButton = 1141, kDeleteButton = 1142,
                         kBackColor = 1143, kPlayerControl = 2077, kNoPreviewLabel = 2079, kPictureControl = 2080;

    explicit CLibrary(wxWindow* parent);
    ~CLibrary() override;

    // ILibraryPane
    int SetMovie(CMovieModel* movie) override;
    // ILibraryPanel
    void ImportFromDialog() override;
    void ImportFile(const std::string& path, int flag, int& kindIndex, int& itemId) override;
    void NewSymbol() override;
    void ReloadItems() override;
    void SelectItem(int kindIndex, int itemId) override;
    // IPanelControls
    int EnableControls(int enable) override;

    CLibraryCore& Core() { return m_core; }
    CLibraryImport& Import() { return m_import; }
    CLibraryListCtrl* GetList() const { return m_list; }
    wxButton* GetButton(int id) const;
    wxStaticText* GetNoPreviewLabel() const { return m_noPreview; }
    CImageCtr* GetPictureControl() const { return m_picture; }
    CShockwaveflash& GetPlayer() { return m_flash; }
    CLibraryPreview& Preview() { return *m_preview; }
    wxWindow* GetBackColorButton() const { return m_backColor; }
    CColorPalatteDLG* GetPalette() const { return m_palette; }
    int GetPlayIcon() const { return m_playIcon; }
    // The Play/Stop button, the colour chosen in the palette (0xRRGGBB), the sound player's events.
    void PlayStop();
    void SetPreviewBackground(uint32_t rgb);
    void OnMediaEvent();

private:
    // The import dialog: every chosen path in the dialog's order; none after Cancel.
    std::vector<std::string> ChooseImportFiles();
    void RowsChanged() override;
    void ClearPreview() override;
    void ShowPreview(const CLibraryItem& item) override;
    void OpenBackColorPalette();
    // IPreviewWindows
    void ShowControl(Control control) override;
    void SetPicture(const CBitmapElement* picture, uint32_t rgb) override;
    void SetBackColor(uint32_t rgb) override;
    void SetPlayIcon(int icon) override;
    bool RunRename(int kind, const std::string& oldName, CMovieModel& movie, std::string& newName) override;
    void RunLinkage(CMovieModel& movie, CLinkage& linkage) override;
    void RunNewSymbol(int32_t folderId) override;
    void ShowInstances(CMovieModel& movie, const std::vector<CElementLocation>& places) override;
    void ShowFrames(const std::vector<CElementLocation>& places) override;
    void ShowGraphics(CMovieModel& movie, const std::vector<int32_t>& graphicIds) override;
    void ShowProperties(CMovieModel& movie, int32_t kindIndex, int32_t id) override;
    void ShowInstanceOfName(const std::string& name) override;
    void RunImport() override { ImportFromDialog(); }
    void RunExport(const CLibraryItem& item) override;

    CLibraryCore m_core;
    CLibraryImport m_import;
    CLibraryListCtrl* m_list = nullptr;
    wxStaticText* m_noPreview = nullptr;
    wxButton* m_buttons[4] = {};
    wxWindow* m_backColor = nullptr;
    wxPanel* m_previewArea = nullptr;
    wxBoxSizer* m_labelSizer = nullptr;
    CImageCtr* m_picture = nullptr;
    CShockwaveflash m_flash;
    std::unique_ptr<IPreviewMovie> m_previewMovie;
    std::unique_ptr<CLibraryPreview> m_preview;
    wxTimer m_mediaPoll;
    wxWeakRef<CColorPalatteDLG> m_palette;
    int m_playIcon = LibraryPreviewStrings::kPlayIcon;
};

// Seams of panes that come with their own issues: the picture and sound properties dialog and the instance
// properties page's "Instance of:" label. Without one installed the panel does nothing there.
using LibraryPropertiesRunner = std::function<void(CMovieModel& movie, int32_t kindIndex, int32_t id)>;
void SetLibraryPropertiesRunner(LibraryPropertiesRunner runner);
using InstanceOfLabelSetter = std::function<void(const std::string& name)>;
void SetInstanceOfLabelSetter(InstanceOfLabelSetter setter);

// Installs the panel's maker in the panel registry.
void InstallLibraryPanel();
