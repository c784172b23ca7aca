#pragma once

#include "model/current_movie.h"

#include <cstdint>
#include <string>
#include <utility>

class CFrameSound;
class CMovieModel;

// The docked panes and the main frame as the editing operations see them. The main frame implements
// IMainFrame; a pane accessor gives null while that pane's window does not exist, and the operations then
// pass it over.

// The stroke and fill pane (CShape), so far its bitmap list.
class IShapePane {
public:
    virtual ~IShapePane() = default;
    // No image selected in the bitmap list.
    virtual void ClearBitmapSelection() = 0;
    // The bitmap list rebuilds its images at its next paint.
    virtual void SetBitmapListReload() = 0;
    // The image at that position of the movie's image list was deleted: the bitmap list drops it, reloads
    // and repaints, and the fill swatch is redrawn.
    virtual void OnImageDeleted(int index) = 0;

    // The stroke and fill shown (nothing applied). Width 0 shows no stroke.
    virtual void SetStroke(float /*width*/, uint32_t /*colour*/, uint8_t /*alpha*/) {}
    virtual void SetNoFill() {}
    virtual void SetSolidFill(uint32_t /*colour*/, uint8_t /*alpha*/) {}
    // Gradient stops as parallel arrays of ratios and colour words.
    virtual void SetLinearFill(const int32_t* /*ratios*/, const int32_t* /*colours*/, int32_t /*count*/) {}
    virtual void SetRadialFill(const int32_t* /*ratios*/, const int32_t* /*colours*/, int32_t /*count*/) {}
    virtual void SetBitmapFill(int32_t /*bitmapId*/) {}
    // The colour spectrum follows the colour edits; the pane's remembered style from its controls.
    virtual void SyncSpectrumToColor() {}
    virtual void StoreStyle() {}
    virtual void SetToolMode(int32_t /*mode*/) {}
    virtual uint8_t GetFillAlpha() const { return 100; }
    // The fill kind box (1 Solid), the colour area and the controls.
    virtual void SetFillKind(int32_t /*kind*/) {}
    virtual void RepaintColourArea() {}
    virtual void UpdateControls() {}
    // The bitmap list's selected image (-1 none), the fill swatch.
    virtual int32_t GetBitmapSelection() const { return -1; }
    virtual void SetBitmapSelection(int32_t /*index*/) {}
    virtual void RepaintFillSwatch() {}
    virtual void RepaintBitmapList() {}
    // A colour picked from the stage: the stroke colour while the pane edits the stroke, else a solid fill
    // colour; then the pane applies it to the selection through the stroke and fill setters.
    virtual bool EditsStroke() const { return false; }
    virtual void TakePickedColour(uint32_t /*colour*/) {}
    // The pane edits the fill (not the stroke) from now on, and reacts to its fill kind box as to a change.
    virtual void EditFill() {}
    virtual void OnFillKindChanged() {}
    // The pane's stroke or fill applied to the selection (1: the edited one as it stands), as its own
    // controls apply it.
    virtual void ApplyToSelection(int /*what*/) {}
};

// The library pane (CLibrary).
class ILibraryPane {
public:
    virtual ~ILibraryPane() = default;
    // Shows the movie's items (null: none); the pane's result.
    virtual int SetMovie(CMovieModel* movie) = 0;
};

// The scene pane (CScene).
class IScenePane {
public:
    virtual ~IScenePane() = default;
    virtual void RefreshList() = 0;
};

// The movie properties pane (CProperties).
class IMoviePropertiesPane {
public:
    virtual ~IMoviePropertiesPane() = default;
    virtual void FillSoundList() = 0;
    // Shows the current movie's settings.
    virtual void UpdateFromMovie() = 0;
    // The sound list (2134) and its options disabled or enabled (the options updated); the sound id of the
    // list's selected item (0 none); the item of that id selected with the options updated (false when the
    // list has none); the list reloaded with the options updated.
    virtual void DisableSound() {}
    virtual void EnableSound() {}
    virtual int32_t GetSelectedSoundId() const { return 0; }
    virtual bool SelectSound(int32_t /*soundId*/) { return false; }
    virtual void RefreshSound() { FillSoundList(); }
    // The document page's frame rate, width and height edits (1074, 1075, 1076) show the texts and its
    // background colour button the colour; the page updates its controls and repaints the button.
    virtual void ShowMovieSettings(const std::string& /*rate*/, const std::string& /*width*/,
                                   const std::string& /*height*/, int32_t /*background*/) {}
};

// The nine tween values of a keyframe as the frame pane shows them: the kinds are list positions, the eases
// and the rotation count numbers.
struct FrameTweenValues {
    int32_t moveKind = 0, moveEase = 0;
    int32_t rotateKind = 0, rotateEase = 0, rotateTimes = 0;
    int32_t scaleKind = 0, scaleEase = 0;
    int32_t colourKind = 0, colourEase = 0;
};

// The frame pane (CProperties2).
class IFramePane {
public:
    virtual ~IFramePane() = default;
    // The "Create motion twee&n" box.
    virtual void SetTweenChecked(bool checked) = 0;
    virtual FrameTweenValues GetTweenValues() const = 0;
    // The element id of the sound chosen in the Sound list; 0 for None.
    virtual int32_t GetSelectedSoundId() const = 0;
    // Enables the tween controls when the current frame carries the tween mark, else disables them.
    virtual void UpdateTweenControls() = 0;
    virtual void EnableControls(bool enable) = 0;
    // Neither changes the movie.
    virtual void ShowTween(int32_t tweenMark, const FrameTweenValues& values) = 0;
    virtual void ShowSound(const CFrameSound& sound) = 0;
};

// The instance pane (CProperties1).
class IInstancePane {
public:
    virtual ~IInstancePane() = default;
    // Shows the stage selection's first element: the kind of its layer, its instance name and its symbol,
    // with the links enabled for it.
    virtual void ShowSelection() = 0;
};

// The movie explorer (CMovieexplorer).
class IMovieExplorer {
public:
    virtual ~IMovieExplorer() = default;
    virtual void SaveExpanded() = 0;
    virtual void Rebuild() = 0;
    virtual void RestoreExpanded() = 0;
};

// The tools panel (CGraphicsToolDlg).
class IToolsPanel {
public:
    virtual ~IToolsPanel() = default;
    // Presses the Transform button, as a click on it would.
    virtual void PressTransformButton() = 0;
    // The "Lock Current Tool" option button: stores the state and repaints the button.
    virtual void SetToolButtonState(int32_t state) = 0;
};

// The main frame (CMainFrame).
class IMainFrame {
public:
    virtual ~IMainFrame() = default;

    virtual IShapePane* GetShapePane() = 0;
    virtual ILibraryPane* GetLibraryPane() = 0;
    virtual IScenePane* GetScenePane() = 0;
    virtual IMoviePropertiesPane* GetMoviePropertiesPane() = 0;
    virtual IFramePane* GetFramePane() = 0;
    virtual IMovieExplorer* GetMovieExplorer() = 0;
    virtual IToolsPanel* GetToolsPanel() = 0;
    virtual IInstancePane* GetInstancePane() { return nullptr; }

    // The pair of page numbers the properties pane shows (page kind, tab set), and the stored one it shows
    // next.
    virtual std::pair<int, int> GetPropertiesPage() const = 0;
    virtual void SetPropertiesPage(std::pair<int, int> pages) = 0;
    // Shows the stored pages at once.
    virtual void ShowPropertiesPages() = 0;

    // Tells the Actions panel that the object it edits changed ("Action Context Changed Notify Message").
    virtual void NotifyActionContextChanged() = 0;
    // The design options of the settings applied to the active document frame.
    virtual void ApplyDesignOptions() = 0;
    virtual void EnablePanels(bool enable) = 0;
};

// The page pair of frames chosen in the timeline: the frame pane in the properties pane, with the Actions
// and Output tabs beside it.
inline constexpr int kFramePageKind = 11;
inline constexpr int kFrameTabSet = 4;

// The installed main frame, or null.
IMainFrame* GetMainFrame();
// Installs the main frame (null: none). Returns the previous one.
IMainFrame* SetMainFrame(IMainFrame* frame);

// A pane of the main frame while a movie is current: without one the panes keep what they show.
template <typename Pane> Pane* GetMoviePane(Pane* (IMainFrame::*get)()) {
    IMainFrame* frame = GetMainFrame();
    return frame && GetCurrentMovie() ? (frame->*get)() : nullptr;
}
