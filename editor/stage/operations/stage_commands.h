#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CInstance;
class CLayer;

// The stage's commands on the selection as a whole (its context menu, its keys and the frame's Edit,
// Modify and Insert menus): the clipboard, delete, select and deselect all, align and stacking order,
// group, ungroup, break apart, adding an effect, exporting a component and saving a resource. The window
// maps its command ids to these numbers and supplies what needs a window through the virtual steps of
// CStageCommands; everything else acts on the current movie and is testable without a display.

// The command numbers.
namespace StageCommand {
inline constexpr int kCut = 32965;
inline constexpr int kCopy = 32973;
inline constexpr int kPaste = 32972;
inline constexpr int kPasteInPlace = 32968;
inline constexpr int kDelete = 32969;
inline constexpr int kSelectAll = 33143;
inline constexpr int kDeselectAll = 33147;
inline constexpr int kAlignLeft = 33322;
inline constexpr int kAlignTop = 33323;
inline constexpr int kAlignRight = 33324;
inline constexpr int kAlignBottom = 33325;
inline constexpr int kAlignCenter = 33326;
inline constexpr int kAlignMiddle = 33327;
inline constexpr int kBringToFront = 33328;
inline constexpr int kSendToBack = 33329;
inline constexpr int kBringForward = 33330;
inline constexpr int kSendBackward = 33331;
inline constexpr int kGroup = 32970;
inline constexpr int kUngroup = 32971;
inline constexpr int kBreakApart = 33127;
inline constexpr int kExport = 33333;
inline constexpr int kAddEffect = 33247;
inline constexpr int kSetSize = 33370;
inline constexpr int kConvertToSymbol = 32979;
inline constexpr int kSelectInLibrary = 32981;
inline constexpr int kStageRedo = 32360;
inline constexpr int kStageUndo = 32361;
inline constexpr int kTextCopy = 33091;
// The Save As Resource submenu: category n is kFirstCategory + n.
inline constexpr int kFirstCategory = 10000;
// What the stage's undo and redo send to its frame.
inline constexpr int kFrameUndo = 32884;
inline constexpr int kFrameRedo = 32886;
} // namespace StageCommand

// Undo steps of these commands.
inline constexpr int kArrangeUndoStep = 194;
inline constexpr int kCutUndoStep = 201;
inline constexpr int kPasteUndoStep = 202;
inline constexpr int kGroupUndoStep = 203;
inline constexpr int kUngroupUndoStep = 204;
inline constexpr int kBringForwardUndoStep = 212;
inline constexpr int kSendBackwardUndoStep = 213;
inline constexpr int kBringToFrontUndoStep = 214;
inline constexpr int kSendToBackUndoStep = 215;
inline constexpr int kAddEffectUndoStep = 247;

// The component file extension and the defaults of its file dialog.
inline constexpr char kComponentExtension[] = "qnc";

// ---- The operations ----

// Copies the selected elements (effect rows left out) with everything they show into the editor's
// clipboard, ordered by their layers' positions; an element that cannot be found leaves the clipboard
// empty. No undo step, the selection unchanged.
void CopySelectionToClipboard();
// Deletes the selected elements: an entry whose layer, frame or instance is missing is passed over and the
// others are still deleted; then the selection and the layers' displays are cleared, the layers left
// without elements removed (with their effect rows), unused shapes deleted and the timeline and layer list
// refreshed. 1, or 0 without a current movie and timeline. No undo step (the callers record theirs).
int DeleteSelectedElements();
// Pastes the editor's clipboard onto new layers of the current timeline, in place or centred on the stage;
// the placed elements become the selection. The number placed.
int PasteClipboard(bool inPlace);
// Copy, then delete; the caller repaints.
void CutSelectionToClipboard();

// Gives the layer frames up to the end frame of the instance's effects; nothing without a layer or effects.
void ExtendLayerToEffect(CLayer* layer, CInstance* instance);
// A new effect row for the layer after its folder run (it copies the layer's visibility); with select the
// instance becomes the selection on it; the new row becomes the current layer. The row, or null.
CLayer* InsertLayerForEffect(CLayer* layer, bool select, CInstance* instance);

// The selection is one element (one entry, or an element with its effect row): its layer and that layer's
// first element.
bool GetSingleElement(CLayer*& layer, CInstance*& instance);

// Writes the instance's item as a component file; false after "Failed to export" was shown.
bool ExportInstanceAsComponent(CInstance* instance, const std::string& path);

// The path a chosen export name stands for: the component extension appended (after a dot) unless the
// file name already ends in it, in any case.
std::string ComponentExportPath(const std::string& chosen);
// The export dialog's round: the chooser shows the file dialog (nullopt: cancelled); the chosen name takes
// the component extension; a file that exists is asked about, and No shows the dialog again.
std::optional<std::string> PromptComponentPath(const std::function<std::optional<std::string>()>& choose);
// Whether a library item or sound name may become a file name: not when it holds a path separator, is
// "." or "..", or is empty, so a name never writes outside its folder.
bool IsSafeResourceName(const std::string& name);
// The first free file in the folder for the base name and extension (".qnc"): the name itself, else with
// 0, 1, 2, ... before the extension.
std::string UniqueResourcePath(const std::string& folder, const std::string& base, const std::string& extension);

// The resource gallery, as the stage saves into it.
class IResourceGallery {
public:
    virtual ~IResourceGallery() = default;
    // The folder the gallery root lies in, and the root folder's name.
    virtual std::string GetBaseFolder() const = 0;
    virtual std::string GetRootFolder() const = 0;
    // The category names in display order.
    virtual std::vector<std::string> ListFolderFiles() const = 0;
    virtual void AddFile(const std::string& path, const std::string& category) = 0;
};

// Saves the item into the gallery category: a symbol or picture item as a component file named after it
// (an unnamed item first gets "Symbol %d" with its id), a sound through its sound object (".mp3" for MP3
// data, else ".wav"); a taken name gets a number. The path written, or empty when nothing was written.
std::string SaveItemAsResource(IResourceGallery* gallery, CInstance* item, const std::string& category,
                               const std::string& extension);
// Saves an element the movie holds into the gallery category: a shape or text that is no library item as a
// component file named after the instance (else "Symbol %d" with its element id), anything else as
// SaveItemAsResource does. The path written, or empty when nothing was written.
std::string SaveElementToGallery(IResourceGallery* gallery, const CInstance& instance, const std::string& category,
                                 const std::string& extension);

// ---- The commands ----

// The commands by number, with their enable rules. The window derives from it for the steps that need a
// window (focus, dialogs, the frame, the library pane, the gallery, the effect wizard's button bar).
class CStageCommands {
public:
    virtual ~CStageCommands() = default;

    // Runs the command; false for a number that is not one of these.
    bool Execute(int command);
    // The update rule; nullopt for a number without one.
    std::optional<bool> IsEnabled(int command);

    // The categories of the last built Save As Resource submenu.
    const std::vector<std::string>& KeptCategories() const { return m_categories; }
    // The menu's submenu: the gallery's categories replace the kept ones when the selection is one object;
    // the names to offer (empty: no submenu).
    std::vector<std::string> BuildSaveAsResourceMenu();

    // What the window supplies.
    virtual bool StageHasFocus() const { return true; }
    virtual bool HasTextEditor() const { return false; }
    virtual void EndTextEditing() {}
    virtual void SyncTimelineToSelection() {}
    virtual void SendFrameCommand(int /*command*/) {}
    virtual bool CanUndo() const { return false; }
    virtual bool CanRedo() const { return false; }
    virtual void RunConvertToSymbol() {}
    virtual void RunSetSymbolSize() {}
    virtual void SelectInLibrary(int32_t /*kindIndex*/, int32_t /*elementId*/) {}
    virtual void CopyTextSelection() {}
    // The text editor's change list walked back (-1) or forward (1).
    virtual void StepTextHistory(int /*direction*/) {}
    // The export file dialog; the final path, or nullopt when cancelled.
    virtual std::optional<std::string> ChooseExportPath(const std::string& /*defaultName*/) { return std::nullopt; }
    virtual IResourceGallery* Gallery() { return nullptr; }
    // The timeline button bar's Remove button after Add Effect.
    virtual void UpdateRemoveButton() {}

private:
    void Cut();
    void Paste(bool inPlace);
    void Delete();
    void SelectAll();
    void DeselectAll();
    void Align(int32_t code);
    void Restack(void (*operation)(), int undoStep);
    void Group();
    void Ungroup();
    void BreakApart();
    void ExportComponent();
    void AddEffect();
    void SaveSelectionAsResource(size_t category);
    void SelectLibraryItemOfSelection();
    // After an ungroup or break apart: the layers renumbered, no current layer, the old elements deleted
    // and the released ones selected.
    void FinishRelease(const std::vector<int32_t>& layers, const std::vector<int32_t>& frames,
                       const std::vector<int32_t>& ids);

    std::vector<std::string> m_categories;
};
