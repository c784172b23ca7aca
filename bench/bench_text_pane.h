#pragma once

#include "editor/stage/text/text_pane.h"

namespace bench {

// The format of new characters, as a freshly made text pane would give it, in DejaVu Sans 20.
class BenchPane : public ITextPane {
public:
    BenchPane() {
        m_controls.fontName = "DejaVu Sans";
        m_controls.size = 20;
    }
    TextPaneControls& Controls() override { return m_controls; }
    TextPaneShownValues& ShownValues() override { return m_shown; }
    bool SelectFont(std::string_view) override { return true; }
    void ShowControls(unsigned) override {}

private:
    TextPaneControls m_controls;
    TextPaneShownValues m_shown;
};

} // namespace bench
