#pragma once

#include "editor/document/builder/build_job.h"
#include "editor/script/compiler_inf_list.h"
#include "editor/shell/panel_seams.h"

#include <wx/dataview.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>

class wxMenu;
class wxStaticText;
class wxThreadEvent;

// The compiler information list (control 1267): a row per message with its place, description and source,
// over the rows and kept units of a CCompilerInfList. A double click or "Go to Error/Warning" shows the
// place of the row's message; the frame whose scripts were compiled is kept weakly, so a closed frame is
// simply gone.
class CCompilerInfReportCtr : public wxDataViewListCtrl {
public:
    static constexpr int kControlId = 1267;
    explicit CCompilerInfReportCtr(wxWindow* parent);

    CCompilerInfList& GetList() { return m_list; }
    int ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit);
    void RemoveAllMessages();
    void AttachToFrame(wxWindow* frame) { m_frame = frame; }
    wxWindow* GetFrame() const { return m_frame.get(); }

    void GoToMessage(int row);
    // The row of the focused item, -1 when none.
    int GetFocusedRow() const;
    std::vector<size_t> GetSelectedRows() const;
    bool IsColumnShown(int column) const;
    void ShowColumn(int column, bool show);
    void CopySelectedRows();

    // Menu 316 with each item enabled and checked as it is now; its commands reach this control.
    std::unique_ptr<wxMenu> CreateContextMenu() const;
    void ShowContextMenu(const wxPoint& screenPoint);

private:
    void AddRows(size_t from);
    CCompilerInfList::ShownColumns ShownColumns() const;
    void OnCommand(wxCommandEvent& event);

    CCompilerInfList m_list;
    wxWeakRef<wxWindow> m_frame;
};

// The compiler information panel (dialog 315): the list over the summary line (1270) of error and warning
// counts. It lists the messages of the script view's check and of movie builds and keeps their compile units
// until it is cleared.
class CCompilerInfPanel : public wxPanel, public IPanelControls, public ICompilerInfPanel {
public:
    static constexpr int kSummaryId = 1270;

    explicit CCompilerInfPanel(wxWindow* parent);
    ~CCompilerInfPanel() override;

    // Counts 0, no rows, no kept units, an empty summary.
    void Clear() override;
    // Keeps the main frame's active document frame (through AttachToFrame(frame)).
    void AttachToActiveFrame();
    void AttachToFrame(wxWindow* frame) override { m_list->AttachToFrame(frame); }
    void EnableList(int enable) override { m_list->Enable(enable != 0); }
    int EnableControls(int enable) override {
        EnableList(enable);
        return 1;
    }
    int ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit = nullptr) override;

    CCompilerInfReportCtr* GetReportControl() const { return m_list; }
    std::string GetSummaryText() const;

    // Where a movie build sends its compiler reports: each list goes, from whatever thread, as the event
    // "CompilerInf Dialog Notify Message, Report Compiling Message!" to the application, where the panel
    // that exists then lists it under the place the build recorded and keeps its unit.
    static CompilerReportTarget MakeReportTarget();

private:
    void OnSize(wxSizeEvent& event);
    void OnReport(wxThreadEvent& event);

    CCompilerInfReportCtr* m_list;
    wxStaticText* m_summary;
};
