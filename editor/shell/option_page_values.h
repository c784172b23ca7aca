#pragma once

#include <array>
#include <string>
#include <vector>

// What each page of the Options sheet shows, read from and written to the settings, and what its OK
// applies, without the page's window.

// General: the default SWF version of new movies and the start-up document.
class CGeneralOptionValues {
public:
    static constexpr int kFirstVersion = 6; // item 0 of the version list
    static constexpr int kVersionCount = 2;

    void Load();
    // The version is the selected item plus 6; with no item selected (a stored version other than 6 or 7)
    // the default, 7, is stored.
    void Save() const;

    int m_versionIndex = 1; // -1: no item selected
    bool m_reloadLastDocument = false;
    bool m_promptToSubstituteFonts = true; // hidden on the page: kept as loaded
    bool m_showContextTips = true;         // hidden on the page: kept as loaded
};

// Design: the stage's canvas border and tips.
class CDesignOptionValues {
public:
    void Load();
    // "Always show tips at top of the mouse" is offered only while the design tips are on; it keeps its state
    // either way.
    bool IsTipsAtTopEnabled() const { return m_showDesignTips; }
    void Save() const;
    // Gives the active movie document frame the values and repaints its stage; nothing without one.
    void Apply() const;

    bool m_showCanvasBorder = true;
    bool m_showDesignTips = true;
    bool m_tipsAtTopOfMouse = true;
    bool m_showAnimatedRects = true; // always hidden: kept as loaded
};

// ActionScript: the script editors' options, trace in exported movies and the class path.
class CActionScriptOptionValues {
public:
    void Load();
    void Save() const;
    // The open script views and the Actions panel take the editor options at once; nothing before the
    // main window exists.
    void Apply() const;

    bool m_autoListMembers = true;
    bool m_showLineNumbers = true;
    bool m_omitTrace = true;
    std::vector<std::string> m_classPath{"."};
};

// Timeline: three display options, each also kept in the current movie and in the editor state.
class CTimelineOptionValues {
public:
    enum Box { kShowNames, kShowTips, kShowAllElements, kBoxCount };

    void Load();
    // The user clicked the box: its value and its changed flag.
    void Set(Box box, bool checked);
    bool Get(Box box) const { return m_values[box]; }
    // Writes the three values; then, with a current movie, gives each changed value to the movie and the
    // editor state and clears its flag, and refreshes the timeline view when names or all-elements were
    // among them.
    void Apply();

private:
    std::array<bool, kBoxCount> m_values{true, true, true};
    std::array<bool, kBoxCount> m_changed{true, true, true}; // all set at construction
};
