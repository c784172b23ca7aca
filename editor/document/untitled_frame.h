#pragma once

#include "editor/shell/child_frame.h"
#include "editor/shell/option_targets.h"

#include <string>
#include <vector>

class CCtrlSplitterWnd;
class CMovieModel;
class CUntitledDoc;
class wxFileHistory;
class wxSplitterWindow;

// The frame of a movie document inside the main frame: the timeline button bar along its top, under it the
// layer list and the timeline side by side above the stage (the timeline area starts hidden). Activated,
// it makes its movie and its views the current ones. It carries the movie's commands of menu 129: undo and
// redo through the document's history, the grid and ruler switches, the timeline area, the inserts, the
// tool keys, and the editing commands it hands to its stage.
class CUntitledFrame : public CChildFrame, public IDesignOptionTarget {
public:
    // The timeline area's and the layer list's sizes when no movie is current.
    static constexpr int kTimelineHeight = 130;
    static constexpr int kLayerListWidth = 250;

    CUntitledFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent);
    ~CUntitledFrame() override;

    // The movie document frame activated last, while it exists.
    static CUntitledFrame* GetActive();
    // The movie document frame a window lies in, or null.
    static CUntitledFrame* Of(const wxWindow* window);

    CUntitledDoc* GetUntitledDoc() const;
    CMovieModel* GetMovie() override;

    // The design options (tips on the stage and where they show).
    void ShowDesignTips(int show) override;
    void SetTipsAtTopOfMouse(int atTop) override;
    void RedrawStageFull(int stale) override;

    // Becoming the active document frame: its movie and views current, the panels for its selection.
    void OnChildActivate();

    // The views.
    CCtrlSplitterWnd* GetOuterSplitter() const { return m_outer; }
    wxSplitterWindow* GetInnerSplitter() const { return m_inner; }
    wxWindow* GetLayerView() const { return m_layerView; }
    wxWindow* GetTimelineView() const { return m_timelineView; }
    wxWindow* GetStage() const { return m_stage; }
    wxWindow* GetButtonBar() const { return m_buttonBar; }
    // Whether the layer list and the timeline both show (the Ti&meline item's check mark).
    bool IsTimelineShown() const;

    // What the previews and exports of this frame leave: files deleted with the frame, the last export.
    void AddTemporaryFile(const std::string& path) { m_temporaryFiles.push_back(path); }
    const std::vector<std::string>& GetTemporaryFiles() const { return m_temporaryFiles; }
    std::string m_lastExportPath;
    int m_lastExportKind = 0; // 0 none yet, 1 SWF, 2 projector

    // Test Movie, the exports, the previews, Publish and the e-mail (untitled_frame_export.cpp).
    bool TestMovie();
    // Clones the movie, prepares and builds the copy into the file; whether the build finished.
    bool BuildMovieFile(CMovieModel* movie, const std::string& path, int testFlag);
    std::string GetTestMovieFileName() const;
    std::string GetTestHtmlFileName() const;
    bool GetPublishFileNames(std::string& swf, std::string& html);
    // Where a page's web player comes from: a copy beside the page (Publish), or the program's own (the
    // browser preview, whose files go with the frame).
    enum class PagePlayer { Beside, Program };
    std::string WriteHtmlPage(const std::string& swf, PagePlayer player = PagePlayer::Beside);
    bool SaveHtmlPage(const std::string& swf, const std::string& html, PagePlayer player = PagePlayer::Beside);
    bool BuildAndOpenPage(const std::string& swf, const std::string& html, PagePlayer player = PagePlayer::Beside);
    // The project's path, empty for a document never saved.
    std::string GetDocumentPath() const;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void CreateClient();
    wxWindow* ActiveStage() const;
    bool FocusInViews() const;
    static bool IsFrameKeyCommand(int id);
    void BindCommands();
    void BindExportCommands();
    void PrepareForBuild(bool clearSelection);
    bool ExportProjectorTo(const std::string& exe);
    void OnExportMovie(wxCommandEvent& event);
    void OnExportProjector(wxCommandEvent& event);
    void OnFastExport(wxCommandEvent& event);
    void OnProjectorFromSwf(wxCommandEvent& event);
    void OnPreviewPlayer(wxCommandEvent& event);
    void OnPreviewBrowser(wxCommandEvent& event);
    void OnPublish(wxCommandEvent& event);
    void OnSendEmail(wxCommandEvent& event);

    // After any history step: the timeline follows the restored selection and shows it.
    void FollowHistoryStep();
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnUndoList(wxCommandEvent& event);
    void OnRedoList(wxCommandEvent& event);
    void OnStageCommand(wxCommandEvent& event);
    void OnUpdateStageCommand(wxUpdateUIEvent& event);
    void OnSelectionCommand(wxCommandEvent& event);
    void OnUpdateSelectionCommand(wxUpdateUIEvent& event);
    void OnRulers(wxCommandEvent& event);
    void OnTimeline(wxCommandEvent& event);
    void OnInsertImage(wxCommandEvent& event);
    void OnToolKey(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    CCtrlSplitterWnd* m_outer = nullptr;
    wxSplitterWindow* m_inner = nullptr;
    wxWindow* m_buttonBar = nullptr;
    wxWindow* m_layerView = nullptr;
    wxWindow* m_timelineView = nullptr;
    wxWindow* m_stage = nullptr;
    std::vector<std::string> m_temporaryFiles;
    wxMenu* m_fileMenu = nullptr;
    wxFileHistory* m_history = nullptr;
};
