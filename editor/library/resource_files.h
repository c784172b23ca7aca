#pragma once

#include "editor/document/progress_job_runner.h"
#include "editor/stage/view/resource_file_info.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The resource gallery without its window: its folders, its table of categories and files, the file
// records, and the operations that change what lies on disk. Category paths name folders relative to the
// gallery with '/' between their parts ("Animals", "My Resources/Animals"); the built-in categories lie
// in the program data (read-only when installed), "My Resources" in the user's data folder and the
// component previews in the user's cache, mirroring the category paths.

namespace GalleryStrings {
inline constexpr char kResourceFolder[] = "Resource";          // 257
inline constexpr char kFileNotFound[] = "The file couldn't be found."; // 258
inline constexpr char kUserRoot[] = "My Resources";            // the caption of button 2105
inline constexpr char kOverwrite[] = "The resource %s has existed. Would you like to overwrite it?"; // 274
inline constexpr char kBadFileName[] = "The filename is error! Please check it!";                     // 284
inline constexpr char kSoundFile[] = "Sound file";                                                    // 285
inline constexpr char kDeleteFolder[] = "Are you sure to delete the resources folder?";               // 296
inline constexpr char kPreviewFolder[] = "Component Image";                                           // 297
inline constexpr char kCreatePreview[] = "Create preview image for %s";                               // 298
inline constexpr char kCopyFailed[] = "The file %s could not be copied into the gallery.";
inline constexpr char kUnsafeName[] =
    "\"%s\" cannot name a gallery file or category: it must not be empty, \".\" or \"..\", nor hold \"/\".";
inline constexpr char kMoveFailed[] = "The file %s could not be renamed.";
inline constexpr char kDeleteFailed[] = "The file %s could not be deleted.";
} // namespace GalleryStrings

// Orders names without regard to case, and names that differ only in case by their bytes, so that two
// files whose names differ only in case both have their place.
struct GalleryNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The file table of one category: full path -> record; and the category table: category path -> files.
using CategoryFiles = std::map<std::string, ResourceFileInfo, GalleryNameLess>;
using GalleryIndex = std::map<std::string, CategoryFiles, GalleryNameLess>;

enum class GalleryFileKind { Other, Picture, Sound, Component };

// The extension (without the dot) tests, without regard to case.
bool IsComponentFile(std::string_view extension);
bool IsPictureExtension(std::string_view extension);
bool IsSoundExtension(std::string_view extension);
GalleryFileKind GalleryKindOf(std::string_view path);

// Name, location, size and the three times from the file system (the creation time where the file system
// keeps one, else 0); the other fields stay. False, the record unchanged, when the file cannot be opened.
bool ReadFileInfo(ResourceFileInfo& info, const std::string& path);
// Duration, bit rate and channels from the decoded sound, loaded under the progress dialog "Import
// Sound"; false when the import fails or is cancelled. A sample rate of 0 gives a duration of 0.
bool ReadSoundInfo(ResourceFileInfo& info, const std::string& path, const ProgressJobRunner& runDialog);

// The thumbnail list's tip for a record.
std::string FormatInfoTip(const ResourceFileInfo& info);

// Where a w x h picture is drawn in a tw x th cell: scaled down by its larger side when it does not fit,
// centred.
struct GalleryThumbPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};
GalleryThumbPlacement PlaceGalleryThumbnail(int width, int height, int cellWidth = 45, int cellHeight = 50);

// The pane's accordion of category rows: the rows up to the open one at the top, then the tree, the
// splitter bar and the list, then the other rows (and the three action buttons while "My Resources" is
// open) at the bottom. No button is narrower than its best width.
struct GalleryRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GalleryRect&) const = default;
};
struct GalleryLayoutInput {
    GalleryRect client;
    int marginX = 0, marginY = 0, rowHeight = 0, splitterHeight = 0;
    int treeHeight = 0, listHeight = 0; // as they stand: their ratio is kept
    int builtinCount = 0;
    int openIndex = 1; // 1 .. n + 1, n + 1 being "My Resources"
    int addWidth = 0, deleteWidth = 0, loadWidth = 0; // the action buttons' best widths
};
struct GalleryLayout {
    GalleryRect line;                 // the thin line down the left edge
    std::vector<GalleryRect> buttons; // the n built-in buttons, then "My Resources"
    GalleryRect tree, splitter, list;
    bool actionButtons = false; // "&Add", "&Delete" and "&Load Resource..." shown
    // "&Add" and "&Delete" at the bottom-left, "&Load Resource..." beside them up to the right margin, or
    // in a row of its own under them at the bottom-right where the pane is too narrow for all three.
    GalleryRect addButton, deleteButton, loadButton;
    int treeHeight = 0, listHeight = 0;
    int splitterUp = 0, splitterDown = 0; // how far the bar may travel from its centre
};
GalleryLayout ComputeGalleryLayout(const GalleryLayoutInput& in);

// What the gallery's list shows while a category is shown.
class IGalleryThumbnails {
public:
    virtual ~IGalleryThumbnails() = default;
    virtual void ClearItems() = 0;
    // A picture item (the file itself, or a component's preview), measured into the record's width and
    // height; false when the picture does not load.
    virtual bool AddPictureItem(ResourceFileInfo& info, const std::string& path) = 0;
    // A sound item with the icon of its extension; false when there is no icon.
    virtual bool AddSoundItem(const ResourceFileInfo& info, const std::string& extension) = 0;
};

// The converter run over a table of component records (the batch preview maker); fills the records.
using PreviewConversionRunner = std::function<void(GalleryIndex& table, const std::string& folder, int count)>;
// Renders one component into the bitmap named by the record's preview path's folder; fills the preview
// path and size; false on failure.
using ComponentRenderer = std::function<bool(ResourceFileInfo& info)>;

class CResourceGallery {
public:
    struct Folders {
        std::filesystem::path builtin;  // holds the built-in category folders
        std::filesystem::path userBase; // holds "My Resources"
        std::filesystem::path preview;  // the previews, by category path
    };
    // Program folder/Resource, the user's data folder and the user's cache's "Component Image".
    static Folders DefaultFolders();

    explicit CResourceGallery(Folders folders);

    const Folders& GetFolders() const { return m_folders; }
    const std::string& GetRootFolder() const { return m_root; }
    GalleryIndex& Index() { return m_index; }
    const GalleryIndex& Index() const { return m_index; }
    const std::vector<std::string>& BuiltinNames() const { return m_builtin; }

    // The folder of a category path: under the user base for "My Resources" and below it, else under the
    // built-in folder.
    std::filesystem::path CategoryFolder(const std::string& category) const;
    std::string PreviewPathFor(const std::string& category, const std::string& fileName) const;

    // Builds the table from the disk: every folder becomes a category, every file of a category folder
    // (but Thumbs.db) an unread record; files directly in the roots belong to none. The built-in names
    // are the top-level categories; then the user root is kept in step with them.
    void Initialise();
    void ScanFolder(const std::filesystem::path& root, const std::filesystem::path& folder,
                    const std::string& prefix);
    // Makes "My Resources" and one sub-folder of it per built-in category where missing.
    void EnsureUserCategories();

    // The first-level categories under "My Resources", once each, in table order.
    std::vector<std::string> ListUserCategories() const;
    bool IsBuiltinName(const std::string& name) const;

    ResourceFileInfo FindFileInfo(const std::string& category, const std::string& path) const;
    void StoreFileInfo(const std::string& category, const std::string& path, const ResourceFileInfo& info);

    // The record "&Properties..." shows: a sound's details are decoded the first time and kept; false when
    // the sound cannot be decoded (no dialog then).
    bool PropertiesRecord(const std::string& category, const std::string& path, const ProgressJobRunner& runDialog,
                          ResourceFileInfo& info);
    // Fills the list with the category's files, reading and storing the records it needs; components
    // without a preview bitmap are rendered. Nothing is listed without a stage.
    void ShowFiles(const std::string& category, IGalleryThumbnails& list, bool hasStage,
                   const ComponentRenderer& render);

    // Registers the category folder that the add-category dialog made under "My Resources": refused (with
    // a message) when the name is not a single safe name. The new category path, or empty.
    std::string AddCategory(const std::string& name);
    // Removes a user category (not the root, not a built-in's namesake), the categories below it and its
    // folder with everything in it; false when refused.
    bool DeleteCategory(const std::string& category);

    // Copies the chosen files into the category (questions and messages through the message sink); rows
    // replaced are named to the callback. New components get their previews through the runner.
    void ImportFiles(const std::string& category, const std::vector<std::string>& paths,
                     const std::function<void(const std::string&)>& removeRow,
                     const PreviewConversionRunner& convert);
    // Removes the file's record and the file.
    void DeleteFile(const std::string& category, const std::string& path);
    // Renames a file of the category, keeping its extension and moving a component's preview; the new
    // path, or empty when nothing was renamed.
    std::string RenameFile(const std::string& category, std::string newName, const std::string& oldPath);
    // Registers a file another part of the editor saved into "My Resources/category"; false when the
    // category is unknown.
    bool AddFile(const std::string& path, const std::string& category);
    // Remakes the previews of every component file through the runner.
    void LoadResources(const PreviewConversionRunner& convert);

private:
    Folders m_folders;
    std::string m_root = GalleryStrings::kUserRoot;
    GalleryIndex m_index;
    std::vector<std::string> m_builtin;
};

// A name typed by the user for a category or a file: not empty, not "." or "..", no separator; else the
// message is shown and false returned.
bool CheckGalleryName(const std::string& name);
