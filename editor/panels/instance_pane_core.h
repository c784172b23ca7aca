#pragma once

#include "editor/panels/controls/property_controls.h"

// The instance pane's controls (dialog 170); the five links are 1217 to 1222.
namespace InstancePane {
inline constexpr int kKind = 1099, kName = 1102;
inline constexpr int kSymbolLink = 1217, kEffectLink = 1219, kConvertLink = 1220, kReplaceLink = 1221,
                     kEditLink = 1222;
inline constexpr int kLinks[] = {kSymbolLink, kEffectLink, kConvertLink, kReplaceLink, kEditLink};
} // namespace InstancePane

class ILibraryPanel;

// What the instance pane asks of the windows around it.
class IInstancePaneHost {
public:
    virtual ~IInstancePaneHost() = default;
    // The stage view's Convert to Symbol command.
    virtual void ConvertToSymbol() = 0;
    // The library pane, null while it has no window.
    virtual ILibraryPanel* GetLibrary() = 0;
};

// The instance pane's rules without a window: which links are live for the stage selection, and what the
// links and the name edit do. A link is enabled exactly when it is live (the window shows it blue then).
class CInstancePaneCore {
public:
    CInstancePaneCore(IPropertyControls& controls, IInstancePaneHost& host) : m_c(controls), m_host(host) {}

    void EnableControls(bool enable);
    // The stage selection's first element: the kind of its layer, the instance name, the library item it
    // is an instance of; then the links enabled for it.
    void ShowSelection();
    // "Instance of": the library selects the item of the selected instance.
    void OnSymbolLink();
    void OnConvertLink();
    // Every commit names the first selected instance, the same name again included; a new name is an undo
    // step.
    void OnNameCommitted();

private:
    IPropertyControls& m_c;
    IInstancePaneHost& m_host;
};
