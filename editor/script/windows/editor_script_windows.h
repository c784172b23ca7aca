#pragma once

#include "editor/script/script_windows.h"

// The script windows of the running editor: document frames are the main frame's tab children, the
// Actions panel is the main frame's panel, and script views and documents answer IScriptLineTarget.
class CEditorScriptWindows : public IScriptWindows {
public:
    bool ActivateFrame(wxWindow* frame) override;
    void GoToActionLine(int line, int column) override;
    void GoToViewLine(wxWindow* frame, int line, int column) override;
    void OpenFileAtLine(const std::string& path, int line, int column) override;
};

// Installs the editor's script windows for its own lifetime (the application holds one).
class CScriptWindowsInstaller {
public:
    CScriptWindowsInstaller() : m_previous(SetScriptWindows(&m_windows)) {}
    ~CScriptWindowsInstaller() { SetScriptWindows(m_previous); }
    CScriptWindowsInstaller(const CScriptWindowsInstaller&) = delete;
    CScriptWindowsInstaller& operator=(const CScriptWindowsInstaller&) = delete;

private:
    CEditorScriptWindows m_windows;
    IScriptWindows* m_previous;
};
