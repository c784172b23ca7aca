#pragma once

#include "editor/panels/instance_pane_core.h"
#include "editor/panels/controls/property_pane_window.h"
#include "editor/shell/panel_seams.h"

// The instance pane (dialog 170): the selected object's instance name and the links to its symbol, over
// CInstancePaneCore.
class CProperties1 : public CPropertyPaneWindow, public IPanelControls, private IInstancePaneHost {
public:
    explicit CProperties1(wxWindow* parent);
    ~CProperties1() override;

    CInstancePaneCore& Core() { return m_core; }

    // IPanelControls.
    int EnableControls(int enable) override {
        m_core.EnableControls(enable != 0);
        return 1;
    }
    // The library's Rename command: the "Instance of" link shows the new name.
    void SetSymbolName(const std::string& name);

private:
    void OnLink(int id) override;
    // IInstancePaneHost.
    void ConvertToSymbol() override;
    ILibraryPanel* GetLibrary() override;

    CInstancePaneCore m_core{*this, *this};
};
