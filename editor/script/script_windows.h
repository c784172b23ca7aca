#pragma once

#include <string>

class wxWindow;

// The editor's windows as the script layer shows a script through them. This layer has no windows: the
// editor installs its windows (SetScriptWindows) when it starts, and tests install fakes. The frame
// windows are only passed on, never looked into here.
class IScriptWindows {
public:
    virtual ~IScriptWindows() = default;
    // Makes the frame the active document frame of the main frame; true when it is the active one
    // afterwards.
    virtual bool ActivateFrame(wxWindow* frame) = 0;
    // The Actions panel's caret on the line (1-based) and column (0-based).
    virtual void GoToActionLine(int line, int column) = 0;
    // The frame's active script view: the caret on the line and column, and the focus.
    virtual void GoToViewLine(wxWindow* frame, int line, int column) = 0;
    // Opens the file as a document through the application and, when that gives a script document, puts
    // its caret on the line and column. Nothing more when the file cannot be opened.
    virtual void OpenFileAtLine(const std::string& path, int line, int column) = 0;
};

// The installed windows, or null.
IScriptWindows* GetScriptWindows();
// Installs them (null: none); returns the previous ones.
IScriptWindows* SetScriptWindows(IScriptWindows* windows);

// What the editor's script windows answer, for the windows that show scripts to implement.
// The Actions panel.
class IActionLineTarget {
public:
    virtual ~IActionLineTarget() = default;
    virtual void GoToActionLine(int line, int column) = 0;
};
// A script view or script document: the caret on the line (1-based) and column (0-based); a view also
// takes the focus.
class IScriptLineTarget {
public:
    virtual ~IScriptLineTarget() = default;
    virtual void GoToLine(int line, int column) = 0;
};
