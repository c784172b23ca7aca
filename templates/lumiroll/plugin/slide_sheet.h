#pragma once

#include "templates/wizard_pages/wizard_page.h"
#include "templates/lumiroll/lumiroll_rules.h"

#include <wx/wizard.h>

#include <memory>
#include <string>
#include <vector>

class CPhotoListCtrl;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxSpinButton;
class wxStaticBitmap;
class wxTextCtrl;

namespace lumiroll {

class CColorPaletteButton;
class CLumirollBuilder;
class SlideSheet;

// A page of the slide-show wizard, in its fixed place between the others.
class SlidePage : public TemplateWizardPage {
public:
    SlidePage(SlideSheet* sheet, int index, const wxSize& sizeDu);
    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;

protected:
    SlideSheet* m_sheet;

private:
    int m_index;
};

// The first page: the photos, in show order.
class PhotoList : public SlidePage {
public:
    explicit PhotoList(SlideSheet* sheet);

    void InitPage() override;
    void MembersToControls() override {}
    void ControlsToMembers() override {}
    bool OnWizardNext() override;

    void OnAddPhoto();
    void OnDeleteAll();
    void UpdateButtons();
    CPhotoListCtrl* GetList() const { return m_list; }

private:
    CPhotoListCtrl* m_list;
    wxButton* m_add;
    wxButton* m_delete;
    wxButton* m_deleteAll;
    wxButton* m_up;
    wxButton* m_down;
};

// The middle page: the movie's size and margins, the background colour, the play control and a preview.
class Property : public SlidePage {
public:
    explicit Property(SlideSheet* sheet);

    void InitPage() override;
    void MembersToControls() override;
    void ControlsToMembers() override;
    bool OnWizardNext() override;

    // The photo page's Next: the photos and the default movie size they give.
    void SetPhotos(const std::vector<std::string>& photos);
    void OnWidthKillFocus();
    void OnHeightKillFocus();
    void OnHMarginKillFocus();
    void OnVMarginKillFocus();
    void OnIntervalKillFocus();
    void DrawPreview();
    void PreviewNext();

    PropertyRules rules;
    double scale = 1.0;
    int fullScreen = 0, nextOnClick = 1, autoPlay = 1;
    bool initialised = false;
    CColorPaletteButton* GetColourButton() const { return m_colour; }
    int GetButtonPosition() const;
    const wxBitmap& GetPreviewBitmap() const { return m_previewBitmap; }

private:
    // A number edit with its up-down.
    struct NumberBox {
        wxTextCtrl* edit = nullptr;
        wxSpinButton* spin = nullptr;
        int Read() const;
        void Show(int value) const;
    };
    NumberBox MakeNumberBox(int editId, int spinId, const wxPoint& at, int low, int high);
    void WhenFocusLeaves(const NumberBox& box, void (Property::*check)());
    void Refuse(const NumberBox& box, const PropertyRules::Check& check);
    int PreviewSize() const { return 150; }

    std::vector<std::string> m_photos;
    NumberBox m_width, m_height, m_interval, m_hMargin, m_vMargin;
    wxChoice* m_position;
    wxCheckBox* m_fullScreen;
    wxCheckBox* m_nextOnClick;
    wxCheckBox* m_autoPlay;
    CColorPaletteButton* m_colour;
    wxStaticBitmap* m_preview;
    wxButton* m_previewNext;
    wxBitmap m_previewBitmap;
    bool m_checksEnabled = false;
};

// The last page: where published photos go, or whether they go inside the movie.
class ExportProperty : public SlidePage {
public:
    explicit ExportProperty(SlideSheet* sheet);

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

private:
    void EnableFolder();

    wxTextCtrl* m_folder;
    wxButton* m_browse;
    wxCheckBox* m_embedded;
};

// The slide-show wizard: its three pages and the builder made at Finish.
class SlideSheet : public wxWizard {
public:
    SlideSheet();
    ~SlideSheet() override;

    void SetProductName(const std::string& name);
    // A new builder (replacing one of an earlier Finish) whose settings are the pages' choices.
    void CollectSettings();
    std::string GetPublishFolder() const;
    CLumirollBuilder* GetBuilder() const { return m_builder.get(); }
    // Runs the wizard modally from the first page; true when it ended with Finish.
    bool RunSheet();

    SlidePage* PageAt(int index) const;
    PhotoList* GetPhotoList() const { return m_photoList; }
    Property* GetProperty() const { return m_property; }
    ExportProperty* GetExportProperty() const { return m_exportProperty; }

    std::vector<std::string> photoPaths;

private:
    std::unique_ptr<CLumirollBuilder> m_builder;
    Property* m_property;
    PhotoList* m_photoList;
    ExportProperty* m_exportProperty;
};

} // namespace lumiroll
