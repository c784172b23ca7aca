#pragma once

#include "templates/album/album_wizard_rules.h"
#include "templates/wizard_pages/wizard_page.h"

#include <wx/wizard.h>

#include <memory>
#include <string>
#include <vector>

class AlbumSheet;
class CAlbumBuilder;
class CPhotoListCtrl;
class wxButton;
class wxCheckBox;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

// A page of the album wizard, in its place in the sheet's page sequence; the sheet also calls InitPage when
// it puts a page back.
class AlbumPageBase : public TemplateWizardPage {
public:
    AlbumPageBase(AlbumSheet* sheet, AlbumPage kind);

    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;

protected:
    AlbumSheet* m_sheet;

private:
    AlbumPage m_kind;
};

// The first page: the photos in album order and the choice of the advanced page.
class PhotoList : public AlbumPageBase {
public:
    explicit PhotoList(AlbumSheet* sheet);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override;

    void OnAddPhoto();
    void OnDeletePhoto();
    void OnSelectAll();
    void OnMoveUp();
    void OnMoveDown();
    void UpdateButtons();
    void SyncHighlight();
    void HighlightSelection();
    void CollectInfoTexts();

    CPhotoListCtrl* GetList() const { return m_list; }
    int photoLimit = 0;
    int showAdvanced = 0;
    std::vector<std::string> infoTexts;

private:
    void OnListClick(int item, bool modifiers);
    bool OnArrowKey();

    CPhotoListCtrl* m_list;
    wxButton* m_add;
    wxButton* m_delete;
    wxButton* m_selectAll;
    wxButton* m_up;
    wxButton* m_down;
    wxCheckBox* m_showAdvanced;
};

// The optional second page: the auto-play delay and four options.
class AdvancedSet : public AlbumPageBase {
public:
    explicit AdvancedSet(AlbumSheet* sheet);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override;
    void FixAutoPlay() { fixedAutoPlay = 1; }
    void OnDelayKillFocus();

    int disableLoop = 1;
    int showInfo = 1;
    int fullScreen = 0;
    int autoScale = 0;
    int delay = 0;
    int fixedAutoPlay = 0;

private:
    wxTextCtrl* m_delay;
    wxSpinButton* m_spin;
    wxCheckBox* m_disableLoop;
    wxCheckBox* m_showInfo;
    wxCheckBox* m_fullScreen;
    wxCheckBox* m_autoScale;
};

// The last page: the publish folder and whether the photos go inside the movie.
class ExportProperty : public AlbumPageBase {
public:
    explicit ExportProperty(AlbumSheet* sheet);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override; // Finish
    void SetProductName(const std::string& name) { productName = name; }
    void OnBrowse();
    void OnEmbedded();

    std::string productName;
    std::string folder;
    int embedded = 0;
    std::string note;
    std::string tips;

private:
    void EnableFolder();

    wxTextCtrl* m_folder;
    wxButton* m_browse;
    wxCheckBox* m_embedded;
    wxTextCtrl* m_note;
    wxTextCtrl* m_tips;
};

// The album wizard: its three pages in a sequence the first page changes, the choices the pages leave in
// it, and the album builder made at Finish.
class AlbumSheet : public wxWizard {
public:
    AlbumSheet();
    ~AlbumSheet() override;

    void SetPhotoLimit(int limit);
    void FixAutoPlay();
    // Called at Finish: a new builder whose settings are the pages' choices.
    void CreateBuilder(const std::string& folder, int embedded);
    std::string GetPublishFolder() const;
    CAlbumBuilder* GetBuilder() const { return m_builder.get(); }

    // Runs the wizard modally from the first page; true when it ended with Finish.
    bool RunSheet();

    PhotoList* GetPhotoList() const { return m_photoList; }
    AdvancedSet* GetAdvancedSet() const { return m_advancedSet; }
    ExportProperty* GetExportProperty() const { return m_exportProperty; }
    AlbumPageBase* PageOf(AlbumPage kind) const;
    AlbumPageChain& Chain() { return m_chain; }
    const AlbumPageChain& Chain() const { return m_chain; }

    int interval = 3;
    int disableLoop = 1;
    int showInfo = 1;
    std::vector<std::string> infoTexts;
    int fullScreen = 0;
    int autoScale = 0;

private:
    std::unique_ptr<CAlbumBuilder> m_builder;
    PhotoList* m_photoList;
    AdvancedSet* m_advancedSet;
    ExportProperty* m_exportProperty;
    AlbumPageChain m_chain;
};
