#pragma once

#include "editor/library/library_rows.h"
#include "model/element_location.h"

#include <cstdint>
#include <string>
#include <vector>

class CLinkage;
class CMovieModel;

// What the library pane's rules ask of its window: the dialogs it runs and the places it tells of a
// change. The panel window implements it; tests answer in its place.
class ILibraryWindows {
public:
    virtual ~ILibraryWindows() = default;
    // The rows were rebuilt or changed in place: the list repaints.
    virtual void RowsChanged() {}
    // The preview shows nothing ("No preview available").
    virtual void ClearPreview() {}
    // A row became the first selected one: the preview shows its item.
    virtual void ShowPreview(const CLibraryItem& /*item*/) {}
    // The Rename dialog of that kind over the movie's names; true with the new name when it was changed.
    virtual bool RunRename(int kind, const std::string& oldName, CMovieModel& movie, std::string& newName) = 0;
    // The Linkage dialog over the linkage, modal; it writes the linkage on OK itself.
    virtual void RunLinkage(CMovieModel& movie, CLinkage& linkage) = 0;
    // The New Symbol dialog with the folder of the new symbol (0: the top level).
    virtual void RunNewSymbol(int32_t folderId) = 0;
    // The usage lists, modal.
    virtual void ShowInstances(CMovieModel& movie, const std::vector<CElementLocation>& places) = 0;
    virtual void ShowFrames(const std::vector<CElementLocation>& places) = 0;
    virtual void ShowGraphics(CMovieModel& movie, const std::vector<int32_t>& graphicIds) = 0;
    // The properties dialog of a picture (6) or a sound (5), modal.
    virtual void ShowProperties(CMovieModel& movie, int32_t kindIndex, int32_t id) = 0;
    // The import dialog, its files imported and placed on the stage.
    virtual void RunImport() {}
    // The export dialog of the row's item, which is then written to the chosen file.
    virtual void RunExport(const CLibraryItem& /*item*/) {}
    // The instance properties page shows the renamed symbol's name as its "Instance of:".
    virtual void ShowInstanceOfName(const std::string& /*name*/) {}
};

// The Library panel without its window: the rows of the shown movie in the four unsorted passes, the
// remembered selection, the context menu's removals and enabling, the item commands and the drops of
// dragged rows. Every change ends in a full rebuild of the rows through RefreshLibraryPanel (which reaches
// SetMovie); no row survives a rebuild, so what has to outlast one is kept as (kind index, id) pairs.
class CLibraryCore {
public:
    // Context menu 268 and the buttons.
    enum Command : int {
        kNewSymbol = 32880,
        kNewFolder = 32881,
        kCopy = 32883,
        kPaste = 32885,
        kDelete = 32887,
        kDuplicate = 32889,
        kRename = 32891,
        kImport = 32892,
        kExport = 32894,
        kFindFirstInstance = 32896,
        kViewAllInstances = 32898,
        kEditSymbol = 32899,
        kLinkage = 32901,
        kProperties = 32903,
        kTypeMovieClip = 33241,
        kTypeButton = 33242,
        kTypeGraphic = 33244,
        kFindFirstSoundFrame = 33258,
        kViewAllSoundFrames = 33259,
        kFindFirstImageGraphic = 33260,
        kViewAllImageGraphics = 33261,
    };
    // Undo steps.
    static constexpr int kDeleteStep = 216;
    static constexpr int kChangeTypeStep = 218;
    static constexpr int kNewFolderStep = 244;
    static constexpr int kDuplicateStep = 193;
    static constexpr int kPasteStep = 193;
    static constexpr int kRenameFolderStep = 237;
    static constexpr int kMoveStep = 245;
    static constexpr int kLinkageStep = 246;
    // Rename kinds.
    static constexpr int kRenameItem = 1;
    static constexpr int kRenameFolder = 4;

    explicit CLibraryCore(ILibraryWindows& windows);
    ~CLibraryCore();
    CLibraryCore(const CLibraryCore&) = delete;
    CLibraryCore& operator=(const CLibraryCore&) = delete;

    CLibraryRowList& Rows() { return m_rows; }
    const CLibraryRowList& Rows() const { return m_rows; }
    CMovieModel* GetMovie() const { return m_movie; }

    // Another movie forgets the preview and the remembered item; then the rows are rebuilt and the
    // remembered item selected again. Nonzero when an item was selected.
    int SetMovie(CMovieModel* movie);
    // No rows until the next SetMovie; the movie stays.
    void ReloadItems();
    // Selects the item's row (opening the closed folders around it in the model); 0 when none matches.
    int SelectItem(int32_t kindIndex, int32_t id);
    // The list's selection changed: the first selected row is remembered.
    void OnSelectionChanged();
    LibraryItemKey Remembered() const { return m_remembered; }

    // The menu entries removed for the selected row, and each command's state.
    std::vector<int> RemovedMenuEntries() const;
    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;
    // Runs a command of the menu or a button; false for one the pane does not handle.
    bool RunCommand(int command);
    // A double click on the row (the box click already toggled a folder).
    void DoubleClick(CLibraryRow* row, bool onBox);
    // The Delete key of the list: an empty folder (or one holding only folders) goes; nothing else.
    void DeleteKey();

    // Dragging rows: the rows taken when the drag begins, as keys, so that a rebuild on the way (a folder
    // opened under the pointer) leaves the drag going.
    void BeginDrag(CLibraryRow* dragRow);
    bool IsDragging() const { return m_dragging; }
    void CancelDrag() { m_dragging = false; }
    // Drops: on a row (a folder takes the rows), on empty space of the list (the rows go to the top level),
    // on the stage at a stage view point. True when the library changed (one undo step 245 then).
    bool DropOnRow(CLibraryRow* dropRow);
    bool DropOnEmptySpace();
    void DropOnStage(double x, double y);

    // Rows rebuilt from the movie in the four passes (what SetMovie does after its checks).
    void Refresh();
    // The preview shows nothing; the next selected row is previewed again.
    void ClearPreview();

private:
    void NewFolder();
    void NewSymbol();
    void Delete();
    // The selected rows as keys, which stay valid when a command rebuilds the rows.
    std::vector<LibraryItemKey> SelectedKeys() const;
    void Duplicate();
    void Rename();
    void ChangeType(int command);
    void Copy();
    void Paste();
    void FindUses(int command);
    void EditSymbol();
    void Linkage();
    void Properties();
    void AddRows(CMovieModel& movie);
    CLibraryRow* SelectedRow() const { return m_rows.FirstSelected(); }
    int SelectedKind() const;
    void EndMove(const std::vector<LibraryItemKey>& moved);
    // The first selected row is previewed unless it is what the preview shows already.
    void PreviewSelected();
    std::vector<LibraryItemKey> DraggedTops() const;

    ILibraryWindows& m_windows;
    CLibraryRowList m_rows;
    CMovieModel* m_movie = nullptr;
    LibraryItemKey m_remembered;
    LibraryItemKey m_previewed; // what the preview shows; none after a clear
    bool m_dragging = false;
    std::vector<LibraryItemKey> m_dragged;
    LibraryItemKey m_dragRow;
};

// The new name of a duplicate: the source's name with " copy", numbered on from every later item that
// already has the name; the position the copy goes after (the source's when nothing matched).
struct DuplicateName {
    std::string name;
    size_t after = 0;
};
DuplicateName NameForDuplicate(const std::vector<std::string>& names, size_t source);

// The library item, picture, sound or folder a key names in the movie; null for none.
CLibraryFolder* FindLibraryFolder(CMovieModel& movie, int32_t folderId);
