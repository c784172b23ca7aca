#pragma once

#include "editor/panels/controls/property_pane_window.h"
#include "editor/panels/instance_pane_core.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

// The instance pane (dialog 170): the selected object's instance name and the links to its symbol, over
// CInstancePaneCore.
class CProperties1 : public CPropertyPaneWindow,
                     public IPanelControls,
                     public IInstancePane,
                     private IInstancePaneHost {
public:
    explicit CProperties1(wxWindow* parent);
    ~CProperties1() override;

    CInstancePaneCore& Core() { return m_core; }

    // IPanelControls.
    int EnableControls(int enable) override {
        m_core.EnableControls(enable != 0);
        return 1;
    }
    // IInstancePane.
    void ShowSelection() override { m_core.ShowSelection(); }
    // The library's Rename command: the "Instance of" link shows the new name.
    void SetSymbolName(const std::string& name);

private:
    void OnLink(int id) override;
    // IInstancePaneHost.
    void ConvertToSymbol() override;
    ILibraryPanel* GetLibrary() override;

    CInstancePaneCore m_core{*this, *this};
};
