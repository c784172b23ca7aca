#pragma once

// The content replacement dialog (461) with its tab control and the Shape, Text and Sound pages (462 to
// 464), and the command that runs it: OK commits the pages' live changes as one undo step, anything else
// reverts them.
#include "editor/library/content_replacement.h"
#include "editor/player_control/shockwave_flash.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class wxButton;
class wxListBox;
class CEditCpxTabCtrl;

// What the stroke and fill pane tells the shape page while the Edit Shape dialog changes its shape live.
class IShapeEditPage {
public:
    virtual ~IShapeEditPage() = default;
    // Rebuild the preview of the selected shape.
    virtual void OnRefreshPreview() = 0;
    // The shape stopped using the style: it goes unless a listed shape holds it; -1 for an id below 1.
    virtual int OnFillStyleReleased(int32_t styleId) = 0;
    virtual int OnLineStyleReleased(int32_t styleId) = 0;
};

// What the dialog uses of windows that others own: the Edit Shape and Edit Text dialogs, the resource
// gallery, the stage's text drawing, the file chooser. Installed by their owners; the default has no Edit
// Shape or Edit Text dialog and no gallery, and chooses files with the toolkit's dialog.
class IContentReplacementSeams {
public:
    virtual ~IContentReplacementSeams() = default;
    // Runs Edit Shape modally over the shape; its result (wxID_OK or another).
    virtual int RunEditShape(wxWindow* parent, IShapeEditPage& page, int32_t shapeId);
    // The stroke and fill pane lets go of the shape it edited for the dialog.
    virtual void ClearEditShapeLink() {}
    // Runs Edit Text modally; true when it ended with OK and changed something.
    virtual bool RunEditText(wxWindow* parent, CTextElement& text, EditTextResult& result);
    // The resource gallery's window exists.
    virtual bool HasGallery() { return false; }
    virtual std::vector<std::string> ListUserCategories() { return {}; }
    virtual void SaveElementToGallery(const CInstance& instance, const std::string& category,
                                      const std::string& extension, bool flag);
    // Draws the text of the instance on the stage; false stops the redraw.
    virtual bool RenderTextElement(CInstance& instance, CTextElement& text, double offsetX, double offsetY);
    // An existing file chosen in an open-file dialog; empty when cancelled.
    virtual std::string ChooseOpenFile(wxWindow* parent, const std::string& title, const std::string& filter);
    virtual void ShowMessage(wxWindow* parent, const std::string& text);
    // The progress dialog a sound import runs under.
    virtual ProgressJobRunner SoundImportRunner();
};
IContentReplacementSeams& GetContentReplacementSeams();
// Installs seams (null: the default); returns the previous ones.
IContentReplacementSeams* SetContentReplacementSeams(IContentReplacementSeams* seams);

// What the pages share: their list, player, preview files and the gallery button.
class CContentPage : public wxPanel {
public:
    CContentPage(CEditCpxTabCtrl& tabs, int kind, const char* listLabel, int listId, bool preview);
    ~CContentPage() override;

    wxListBox* GetList() const { return m_list; }
    CShockwaveflash& GetPlayer() { return m_player; }
    const std::map<int32_t, std::filesystem::path>& PreviewFiles() const { return m_previewFiles; }
    // The selected row's id, 0 without one.
    int32_t SelectedId() const;
    void FillList(const std::map<int32_t, std::string>& names);
    // Refilled, row 0 selected and shown.
    void Reload();
    // The gallery menu's command for a category.
    void SaveAsResource(int commandId);

protected:
    wxButton* AddButton(int id, const char* label);
    void FinishLayout();
    virtual const std::map<int32_t, std::string>& Names() const = 0;
    virtual void ShowPreview(int32_t /*id*/, bool /*force*/) {}
    // A preview movie of the instance into a new temporary file, which replaces the id's previous one.
    void BuildPreview(int32_t id, CMovieModel& movie, const CInstance& instance);
    void OnSaveButton();
    void SetSaveButtonState();

    CEditCpxTabCtrl& m_tabs;
    const int m_kind; // 1 shape, 2 text, 3 sound
    wxListBox* m_list = nullptr;
    wxButton* m_save = nullptr;
    wxWindow* m_playerWindow = nullptr;
    CShockwaveflash m_player;
    std::map<int32_t, std::filesystem::path> m_previewFiles;
    wxBoxSizer* m_buttons = nullptr;
    wxBoxSizer* m_body = nullptr;
};

class CEditShapeDlg : public CContentPage, public IShapeEditPage {
public:
    static constexpr int kList = 2041, kEdit = 2158, kReplace = 2159;
    explicit CEditShapeDlg(CEditCpxTabCtrl& tabs);

    void ShowPreview(int32_t id, bool force) override;
    void OnEditShape();
    void OnReplaceShape();
    // The replacement with a chosen component file.
    void ReplaceShapeWith(const std::string& path);
    void OnRefreshPreview() override;
    int OnFillStyleReleased(int32_t styleId) override;
    int OnLineStyleReleased(int32_t styleId) override;

private:
    const std::map<int32_t, std::string>& Names() const override;
};

class CEditTextDlg : public CContentPage {
public:
    static constexpr int kList = 2161, kEdit = 2162;
    explicit CEditTextDlg(CEditCpxTabCtrl& tabs);

    void ShowPreview(int32_t id, bool force) override;
    void OnEditText();
    void RedrawTextInstances(CTextElement& text);

private:
    const std::map<int32_t, std::string>& Names() const override;
};

class CEditSoundDlg : public CContentPage {
public:
    static constexpr int kList = 2163, kPlay = 2164, kRemove = 2165, kReplace = 2166;
    explicit CEditSoundDlg(CEditCpxTabCtrl& tabs);

    void OnPlaySound();
    void OnReplaceSound();
    void ReplaceSoundWith(const std::string& path);
    void OnRemoveSound();

private:
    const std::map<int32_t, std::string>& Names() const override;
};

// The tab control (2016): the content of the subject collected when it is made, one tab per kind that has
// content, the pages made when their tab first comes.
class CEditCpxTabCtrl : public wxNotebook {
public:
    explicit CEditCpxTabCtrl(wxWindow* parent);

    ContentReplacementSession& Session() { return m_session; }
    ContentLists& Lists() { return m_session.m_lists; }
    CEditShapeDlg* ShapePage() const { return m_shapePage; }
    CEditTextDlg* TextPage() const { return m_textPage; }
    CEditSoundDlg* SoundPage() const { return m_soundPage; }
    // The captions of the tabs in order.
    std::vector<std::string> TabCaptions() const;

    void CreatePages();
    void OnSelChange();
    void OnSoundTabEmpty();
    void OnShapeReplaced(int32_t oldId, int32_t newId, int32_t newKind);
    // The gallery's categories read for the menu; false when the gallery is closed or has none.
    bool LoadResourceCategories();
    void ShowResourceMenu(const wxPoint& point, int pageKind);
    void SaveAsResource(int elementKind, int32_t elementId, int commandId);

private:
    void InsertTab(wxWindow* page, size_t index, std::string_view caption);

    ContentReplacementSession m_session;
    std::map<std::string, int> m_tabKinds;
    std::vector<std::string> m_categories;
    CEditShapeDlg* m_shapePage = nullptr;
    CEditTextDlg* m_textPage = nullptr;
    CEditSoundDlg* m_soundPage = nullptr;
};

class CAdvancedDlg : public wxDialog {
public:
    static constexpr int kHelp = 2156, kTabs = 2016;
    explicit CAdvancedDlg(wxWindow* parent);

    CEditCpxTabCtrl& Tabs() { return *m_tabs; }
    void OnHelp();

private:
    CEditCpxTabCtrl* m_tabs = nullptr;
};

// The Transform pane's "&Advanced...": runs the dialog over the parent and commits or reverts what it did;
// the dialog's result.
int RunContentReplacement(wxWindow* parent);
// The command's end: Commit for wxID_OK, else Revert.
void FinishContentReplacement(CAdvancedDlg& dialog, int result);
