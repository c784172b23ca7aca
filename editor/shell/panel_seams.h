#pragma once

#include <memory>
#include <string>

class CMovieModel;
class CScriptCompileUnit;
class wxWindow;
class CUntitledFrame;
class InfsMgr;

// What the main frame and the movie document frame ask of the panels and views that their own code
// brings, beyond what the editing operations ask (editor/stage/operations: main_frame_panes.h,
// active_views.h). A panel window implements the interfaces of what it answers; the frames find them with
// dynamic_cast and skip a window that has none (a placeholder answers none).

// Every panel: its controls enabled or disabled as a whole.
class IPanelControls {
public:
    virtual ~IPanelControls() = default;
    virtual int EnableControls(int enable) = 0;
};

// The stroke and fill panel (dialog 182).
class IStrokeFillPanel {
public:
    virtual ~IStrokeFillPanel() = default;
    // Selects the Draw tool with the shape kind of the mode (1 Line ... 8 Pen).
    virtual void SetToolMode(int mode) = 0;
    virtual void ReloadBitmapList(CMovieModel& movie) = 0;
    // The panel has become the Properties page: the control that only that page uses is enabled.
    virtual void OnShownAsPropertiesPage() = 0;
};

// The scene panel (dialog 183).
class IScenePanel {
public:
    virtual ~IScenePanel() = default;
    virtual void UpdateButtons() = 0;
    virtual void OnAddScene() = 0;
    // Empties its scene list (the last movie document closed).
    virtual void ClearSceneList() = 0;
};

// The library panel (dialog 184).
class ILibraryPanel {
public:
    virtual ~ILibraryPanel() = default;
    virtual void ImportFromDialog() = 0;
    // Imports one file; the two results are set to what was made (kind and item), -1 when nothing.
    virtual void ImportFile(const std::string& path, int flag, int& kindIndex, int& itemId) = 0;
    // The New Symbol command of the movie document frame.
    virtual void NewSymbol() = 0;
    // Empties its item list and resets its preview.
    virtual void ReloadItems() = 0;
    // Selects the item of that element kind index and item id, as the usage lists ask.
    virtual void SelectItem(int /*kindIndex*/, int /*itemId*/) {}
};

// The resource gallery (dialog 434).
class IResourceGalleryPanel {
public:
    virtual ~IResourceGalleryPanel() = default;
    virtual void LoadResources() = 0;
    // Shows its present folder again.
    virtual void ShowFolder() = 0;
};

// The tools panel (dialog 169): its buttons 1088 to 1102 and commands, as the toolbar and the tool keys
// use them (the editing operations' side is IToolsPanel of editor/stage/operations).
class IToolButtons {
public:
    virtual ~IToolButtons() = default;
    virtual bool IsToolButtonEnabled(int buttonId) const = 0;
    // The button's own click (a command notification with the button as the control).
    virtual void PressButton(int buttonId) = 0;
    virtual void OnTransform() = 0;
    virtual void OnReshape() = 0;
    virtual void OnLockCurrentTool() = 0;
    virtual void ShowShapeOptions() = 0;
    virtual void ShowPolygonOptions() = 0;
    // The keys R and D: the shape tool with the Rectangle or the Round Rectangle.
    virtual void ShowRectangleOptions() {}
    virtual void ShowRoundRectangleOptions() {}
};

// The compiler information panel (dialog 315).
class ICompilerInfPanel {
public:
    virtual ~ICompilerInfPanel() = default;
    virtual void EnableList(int enable) = 0;
    // Lists the messages, which name the unit handed over with them (it may be null); the count added.
    virtual int ShowMessages(InfsMgr& messages, std::unique_ptr<CScriptCompileUnit> unit) = 0;
    // Empties the list, deleting the units it kept.
    virtual void Clear() = 0;
    // Keeps the frame window whose scripts the next check or build compiles (null: none).
    virtual void AttachToFrame(wxWindow* frame) = 0;
};

// The Actions panel (dialog 187): its script editor's options, as the options sheet changes them.
class IActionPanel {
public:
    virtual ~IActionPanel() = default;
    virtual void EnableAutoListMembers(int enable) = 0;
    // Shows or hides the line numbers without saving the choice.
    virtual void ShowLineNumbers(int show) = 0;
};

// The movie properties page (dialog 159), beside IMoviePropertiesPane of the editing operations.
class IMoviePropertiesPanel {
public:
    virtual ~IMoviePropertiesPanel() = default;
    virtual void ClearSoundList() = 0;
};

// The scene properties page (dialog 446).
class IScenePropertiesPanel {
public:
    virtual ~IScenePropertiesPanel() = default;
    virtual void ShowSceneName() = 0;
};

// The timeline button bar of a movie document frame (dialog 444).
class ITimelineButtonsPanel {
public:
    virtual ~ITimelineButtonsPanel() = default;
    // Whether its "Add &Effects" button (2122) is enabled.
    virtual bool IsAddEffectsEnabled() const = 0;
    virtual void OnAddSounds() = 0;
};

// The stage of a movie document frame, as the frame uses it. Its editing commands (cut, copy, paste,
// align, arrange, add effect) reach it as the frame's command events, which it handles itself.
class IMovieFrameStage {
public:
    virtual ~IMovieFrameStage() = default;
    virtual void SetFrame(CUntitledFrame* frame) = 0;
    virtual void EnableTips(bool enable) = 0;
    // Tips at the top of the mouse (true) or at the default place.
    virtual void PlaceTipsAtTopOfMouse(bool atTop) = 0;
    // Commits an in-place text edit; true when one was active (it recorded a step then).
    virtual bool EndTextEditing() = 0;
    virtual void BeginEditOperation(int kind) = 0;
    virtual void EndEditOperation() = 0;
    // The new ruler size, then the zoom box and scroll bars placed again and the stage repainted at once.
    virtual void SetRulerSize(int size) = 0;
    // A drag of the stage runs: the tool keys do nothing meanwhile.
    virtual bool IsDragging() const { return false; }
};

// The timeline view of a movie document frame.
class IMovieFrameTimeline {
public:
    virtual ~IMovieFrameTimeline() = default;
    virtual void ClearFirstShowFlag() = 0;
};

// Panel windows as one of those interfaces, null when they have none.
template <class Interface, class Window> Interface* PanelAs(Window* window) {
    return dynamic_cast<Interface*>(window);
}
