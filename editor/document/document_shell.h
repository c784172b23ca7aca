#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFontSubstituter;
class InfsMgr;
class CProgressJob;
class CUntitledDoc;

// What the document layer asks of the application shell, the stage and the panels: ending an in-place
// text edit, telling the main frame whether a document is open, resetting the panels after the last
// movie document closed, and the modal dialogs (progress, missing fonts). The shell installs its
// implementation; without one the headless behaviour below applies.
class IDocumentShell {
public:
    virtual ~IDocumentShell() = default;

    // The stage of the document's frame commits an in-place text edit; true when one was active.
    virtual bool EndTextEditing(CUntitledDoc& doc) = 0;
    // The main frame's no-document state: 1 when no document is open, 0 when one is.
    virtual void SetNoDocumentState(int noDocument) = 0;
    // The main frame's panels, enabled (1) or disabled (0).
    virtual void EnablePanels(int enable) = 0;
    // Empties the library pane's items and resets its preview.
    virtual void ReloadLibraryItems() = 0;
    // Empties the scene pane's list.
    virtual void ClearSceneList() = 0;
    // Empties the movie sound list of the properties pane, when that window exists.
    virtual void ClearSoundList() = 0;
    // Selects the properties pages of that page kind and tab set.
    virtual void ShowPropertiesPages(int pageKind, int tabSet) = 0;
    // Runs the modal progress dialog of the job, with the title of that string id, until the worker
    // reports its end; true when it ended with OK (the work succeeded).
    virtual bool RunProgressDialog(int titleId, CProgressJob& job) = 0;
    // Runs the missing-fonts dialog over the substituter's records; true when the user confirmed (the
    // dialog has then written the substitutes into the records).
    virtual bool RunMissingFontsDialog(CFontSubstituter& substituter) = 0;
    // Before a movie build: the compiler information panel emptied and given the active document frame.
    // Returns where the build's compiler reports go (callable from the build's thread; empty: nowhere).
    virtual std::function<void(int result, std::shared_ptr<InfsMgr> messages)> PrepareCompilerReports() = 0;
};

// The installed shell, or the headless one.
IDocumentShell& GetDocumentShell();
// Installs a shell (null: the headless one again). Returns the previous one.
IDocumentShell* SetDocumentShell(IDocumentShell* shell);

// No windows: there is no text edit to end and no frame or panel to tell; a job runs to its end with no
// dialog (CHeadlessProgress); the missing-fonts dialog is declined, so no text changes.
class HeadlessDocumentShell : public IDocumentShell {
public:
    bool EndTextEditing(CUntitledDoc&) override { return false; }
    void SetNoDocumentState(int) override {}
    void EnablePanels(int) override {}
    void ReloadLibraryItems() override {}
    void ClearSceneList() override {}
    void ClearSoundList() override {}
    void ShowPropertiesPages(int, int) override {}
    bool RunProgressDialog(int titleId, CProgressJob& job) override;
    bool RunMissingFontsDialog(CFontSubstituter&) override { return false; }
    std::function<void(int, std::shared_ptr<InfsMgr>)> PrepareCompilerReports() override { return {}; }
};

// Installs itself while it lives and records each call as a line ("SetNoDocumentState 1"); the dialogs
// answer through the hooks (headless when a hook is empty).
class RecordingDocumentShell : public HeadlessDocumentShell {
public:
    RecordingDocumentShell();
    ~RecordingDocumentShell() override;
    RecordingDocumentShell(const RecordingDocumentShell&) = delete;
    RecordingDocumentShell& operator=(const RecordingDocumentShell&) = delete;

    bool EndTextEditing(CUntitledDoc& doc) override;
    void SetNoDocumentState(int noDocument) override;
    void EnablePanels(int enable) override;
    void ReloadLibraryItems() override;
    void ClearSceneList() override;
    void ClearSoundList() override;
    void ShowPropertiesPages(int pageKind, int tabSet) override;
    bool RunProgressDialog(int titleId, CProgressJob& job) override;
    bool RunMissingFontsDialog(CFontSubstituter& substituter) override;

    std::vector<std::string> m_calls;
    bool m_textEditActive = false; // what EndTextEditing answers
    std::function<bool(int, CProgressJob&)> m_progressDialog;
    std::function<bool(CFontSubstituter&)> m_missingFontsDialog;

private:
    IDocumentShell* m_previous;
};
