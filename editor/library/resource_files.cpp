/*
 * Keeps an index of categories, each with its files and their records, in step with the folders on
 * disk, and computes the pane's geometry. Initialise must run first: it scans the built-in folder
 * and the user's, entering paths with empty records. ShowFiles fills those records when a category
 * is shown and reuses them later. Importing, renaming and deleting change both the disk and the
 * index, and hand dialogs, progress and drawing to callbacks. The first part of a category path
 * decides whether its files lie in the user's folder or in the built-in one.
 */
#include "editor/library/resource_files.h"

#include "editor/document/import_file_job.h"
#include "editor/document/path_utils.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "swf/sound/sound_impl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace fs = std::filesystem;

namespace {

// A plain text replacement of the first "%s", not printf formatting: percent signs within the
// value stay as they are, and a pattern without "%s" comes back unchanged.
std::string Format1(const char* pattern, const std::string& value) {
    std::string out = pattern;
    if (const size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}

void Report(const char* pattern, const std::string& value) {
    quarnel::ShowMessage(Format1(pattern, value), quarnel::MessageKind::Error);
}

bool AskOverwrite(const std::string& name) {
    return quarnel::ShowMessage(Format1(GalleryStrings::kOverwrite, name), quarnel::MessageKind::Question,
                                quarnel::MessageButtons::YesNo) == quarnel::MessageAnswer::Yes;
}

std::string AfterLastSlash(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first component of a category path, and the second ("" when there is none).
std::string Component(const std::string& path, size_t index) {
    // For "A/B/C" and index 1 the loop steps past the first slash to position 2, the next slash is
    // at 3, and the result is "B". For "A" and index 1 there is no slash to pass, so the result is
    // empty.
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            return {};
        start = slash + 1;
    }
    const size_t end = path.find('/', start);
    return path.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Takes the error code instead of an exception, so a file that is missing or can't be removed
// doesn't stop the caller.
void RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

// Orders names without regard to case and falls back to the exact text for a tie. So "a.png" and
// "A.png" stand side by side but remain two keys, as they can be two files.
bool GalleryNameLess::operator()(const std::string& a, const std::string& b) const {
    const int folded = quarnel::CompareNoCase(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

bool IsComponentFile(std::string_view extension) {
    return quarnel::EqualsNoCase(extension, "qnc") || quarnel::EqualsNoCase(extension, "lkc");
}

bool IsPictureExtension(std::string_view extension) {
    for (const char* e : {"bmp", "jpe", "jpeg", "jpg", "gif", "png"})
        if (quarnel::EqualsNoCase(extension, e))
            return true;
    return false;
}

bool IsSoundExtension(std::string_view extension) {
    return quarnel::EqualsNoCase(extension, "mp3") || quarnel::EqualsNoCase(extension, "wav");
}

// Judges by the extension alone, in any case of letters; the file isn't opened.
GalleryFileKind GalleryKindOf(std::string_view path) {
    const std::string extension = GetFileExtension(path, false);
    if (IsPictureExtension(extension))
        return GalleryFileKind::Picture;
    if (IsSoundExtension(extension))
        return GalleryFileKind::Sound;
    if (IsComponentFile(extension))
        return GalleryFileKind::Component;
    return GalleryFileKind::Other;
}

// Fills in the size, the times, the name and the location, and leaves the kind, the dimensions and
// the preview path to the caller. On failure the record is untouched.
bool ReadFileInfo(ResourceFileInfo& info, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct statx status {};
    // With an empty path and this flag, statx describes the open file itself, so the path isn't
    // resolved a second time.
    const bool ok = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) == 0;
    ::close(fd);
    if (!ok)
        return false;
    // Bytes become kilobytes of 1024: 1536 bytes give 1.5.
    info.sizeKilobytes = static_cast<float>(static_cast<double>(status.stx_size) * (1.0 / 1024));
    // Not every file system records a creation time; the mask tells, and 0 stands for an unknown
    // one.
    info.created = (status.stx_mask & STATX_BTIME) ? std::time_t(status.stx_btime.tv_sec) : 0;
    info.modified = std::time_t(status.stx_mtime.tv_sec);
    info.accessed = std::time_t(status.stx_atime.tv_sec);
    const size_t slash = path.rfind('/');
    info.name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The location has no slash at its end, so callers add the name with a path join.
    info.location = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return true;
}

// Imports the sound into a movie that exists just for this call and reads the details from there.
// Any failure returns before the record is written to.
bool ReadSoundInfo(ResourceFileInfo& info, const std::string& path, const ProgressJobRunner& runDialog) {
    auto movie = std::make_unique<CMovieModel>();
    auto sound = std::make_unique<CSoundElement>();
    sound->LoadFile(path);
    if (!ImportFileWithProgress(sound->GetSound(), sound->GetFormat(), path, runDialog))
        return false;
    if (movie->AddSound(std::move(sound)) <= 0 || movie->m_sounds.empty())
        return false;
    // The movie took over the sound element when it was added, so the data has to be fetched back
    // from it.
    const CSoundImpl* data = movie->m_sounds.front()->GetSound();
    if (!data)
        return false;
    info.channel = data->m_isStereo ? 1 : 0;
    // Bits per second become units of 1024: 131072 gives 128.
    info.bitRate = int32_t(uint32_t(data->m_bitRate) >> 10);
    const uint32_t rate = uint32_t(data->m_rate);
    // Samples divided by samples per second: 441000 at 44100 is 10 seconds. A rate of 0 gives a
    // length of 0 instead of a division by it.
    info.lengthSeconds = rate == 0 ? 0.0f : float(double(uint32_t(data->m_sampleCount)) / double(rate));
    return true;
}

// Makes the lines of the tooltip; a sound has no dimensions, so that line is left out for it.
std::string FormatInfoTip(const ResourceFileInfo& info) {
    // The C locale's numbers, whatever the user's locale.
    char size[64];
    // One byte is held back for the terminator. Even the largest float needs just 39 digits, the
    // point and two decimals, so the buffer can't run out.
    const auto written = std::to_chars(size, size + sizeof size - 1, double(info.sizeKilobytes),
                                       std::chars_format::fixed, 2);
    *written.ptr = '\0';
    std::string text = "Name : " + info.name + "\n";
    if (info.kind != 2)
        text += "Dimension : " + std::to_string(info.width) + " X " + std::to_string(info.height) + "\n";
    return text + "Size : " + size + "KB";
}

// Centres a picture in its cell, shrinking one that is too large but never enlarging. In a cell of
// 100 by 100, a picture of 400 by 200 becomes 100 by 50 and is placed at 0, 25, while one of 40 by
// 20 keeps its size and goes to 30, 40.
GalleryThumbPlacement PlaceGalleryThumbnail(int width, int height, int cellWidth, int cellHeight) {
    GalleryThumbPlacement p{0, 0, width, height};
    if (width > cellWidth || height > cellHeight) {
        // The products below are formed in 64 bits, since a large width times the cell size might
        // not fit an int.
        const int64_t larger = std::max(width, height);
        p.width = int(int64_t(width) * cellWidth / larger);
        p.height = int(int64_t(height) * cellHeight / larger);
    }
    p.x = (cellWidth - p.width) / 2;
    p.y = (cellHeight - p.height) / 2;
    return p;
}

// Shares out the height in this order: one row for each category button, the action buttons if
// shown, the splitter bar, and what remains for the tree and the list. It touches no windows, and
// the caller feeds the resulting heights back in next time.
GalleryLayout ComputeGalleryLayout(const GalleryLayoutInput& in) {
    GalleryLayout out;
    const GalleryRect& c = in.client;
    const int n = std::max(in.builtinCount, 0);
    // An open index outside 1 to n + 1 is brought to the nearest valid one, so some category is
    // always open.
    const int k = std::clamp(in.openIndex, 1, n + 1);
    const int r = in.rowHeight, s = in.splitterHeight, mx = in.marginX, my = in.marginY;
    out.line = {c.x, c.y, 2, c.height};
    const int room = c.height - 2 * my;
    // Add, Delete and Load belong to My Resources, so they show while it is open or when there is
    // no built-in category.
    out.actionButtons = !(n > 0 && k != n + 1);
    // The action buttons' rows, from actionTop to the bottom margin.
    int actionTop = c.y + c.height - my;
    if (out.actionButtons) {
        const int gap = 2, right = c.x + c.width - mx, bottom = c.y + c.height - my - r;
        // Where Load would start if it stood beside the other two. With a left edge at 0, a margin
        // of 4, a gap of 2 and widths 60, 60 and 120 this is 128; Load then ends at 248, so a pane
        // at least 252 wide has one row. A narrower one puts Load on a row of its own at the
        // bottom.
        const int beside = c.x + mx + in.addWidth + gap + in.deleteWidth + gap;
        const bool oneRow = beside + in.loadWidth <= right;
        actionTop = oneRow ? bottom : bottom - r - gap;
        out.addButton = {c.x + mx, actionTop, in.addWidth, r};
        out.deleteButton = {c.x + mx + in.addWidth + gap, actionTop, in.deleteWidth, r};
        // In a single row Load stretches to the right margin. On its own row it keeps its width at
        // the right, but doesn't begin left of the margin.
        out.loadButton = oneRow ? GalleryRect{beside, bottom, right - beside, r}
                                : GalleryRect{std::max(c.x + mx, right - in.loadWidth), bottom, in.loadWidth, r};
    }
    // What is left for the tree and the list together. The term with actionTop is the height of
    // the action rows: 0 without them, r for one row, 2r + 2 for two. With a height of 289,
    // margins of 4, four rows of 24, a bar of 5 and no action rows, 180 remain.
    const int free = std::max(0, room - (n + 1) * r - (c.y + c.height - my - actionTop) - s);
    // The two heights keep their ratio; a pane too small for them gives 0, never a division by 0.
    const double sum = double(std::max(in.treeHeight, 0)) + double(std::max(in.listHeight, 0));
    const double f = sum > 0 ? free / sum : 0.0;
    // Stored heights of 120 and 240 with 180 free give a factor of 0.5, so 60 and 120. Fractions
    // are cut off. When both stored heights are 0, the room is halved.
    out.treeHeight = sum > 0 ? int(f * std::max(in.treeHeight, 0)) : free / 2;
    out.listHeight = sum > 0 ? int(f * std::max(in.listHeight, 0)) : free - free / 2;
    const int t = out.treeHeight, l = out.listHeight;
    const int width = std::max(0, c.width - 2 * mx);
    for (int j = 1; j <= n; ++j) {
        // Buttons up to the open one stay stacked at the top; later ones move below the tree and
        // the list. With rows of 24, a margin of 4, 180 free and a bar of 5, opening the second of
        // three puts them at 4, 28 and 237.
        const int y = c.y + my + (j - 1) * r + (j <= k ? 0 : free + s);
        out.buttons.push_back({c.x + mx, y, width, r});
    }
    out.buttons.push_back({c.x + mx, c.y + my + n * r + (k == n + 1 ? 0 : t + l + s), width, r});
    // The tree starts right below the open category's own button.
    const int top = c.y + my + k * r;
    out.tree = {c.x + mx, top, width, t};
    out.splitter = {c.x + mx, top + t, width, s};
    // The list gives up two pixels at its lower edge, and with action buttons it also has to end
    // above them.
    int listHeight = std::max(0, l - 2);
    if (out.actionButtons)
        listHeight = std::max(0, std::min(listHeight, actionTop - (top + t + s)));
    out.list = {c.x + mx, top + t + s, width, listHeight};
    // The bar's travel is counted from its middle, hence half its height is added in both
    // directions: up over the tree, down over the list.
    out.splitterUp = t + s / 2;
    out.splitterDown = listHeight + s / 2;
    return out;
}

// Tells the user about a refused name itself, so callers simply give up when this returns false.
bool CheckGalleryName(const std::string& name) {
    if (quarnel::IsSafeName(name))
        return true;
    Report(GalleryStrings::kUnsafeName, name);
    return false;
}

// ---- CResourceGallery ----

CResourceGallery::Folders CResourceGallery::DefaultFolders() {
    return {quarnel::ProgramFolder() / GalleryStrings::kResourceFolder, quarnel::DataFolder(),
            quarnel::CacheFolder() / GalleryStrings::kPreviewFolder};
}

CResourceGallery::CResourceGallery(Folders folders) : m_folders(std::move(folders)) {}

// A path whose first part is the user's root, in the same case, lies below the user's base folder,
// any other below the built-in one. The category path is appended whole, its first part included.
fs::path CResourceGallery::CategoryFolder(const std::string& category) const {
    const std::string first = Component(category, 0);
    return (first == m_root ? m_folders.userBase : m_folders.builtin) / category;
}

// The preview keeps the file's base name but ends in .bmp, in a folder laid out like the
// categories: "box.qnc" in "A/B" has its preview at A/B/box.bmp below the preview folder.
std::string CResourceGallery::PreviewPathFor(const std::string& category, const std::string& fileName) const {
    return (m_folders.preview / category / (GetFileBaseName(fileName) + ".bmp")).string();
}

// Rebuilds the index and the built-in names from the disk, so all records read earlier are lost.
// The built-in folder is scanned first, because the names found there decide which user categories
// are made at the end.
void CResourceGallery::Initialise() {
    m_index.clear();
    m_builtin.clear();
    std::error_code ec;
    fs::create_directories(m_folders.builtin, ec);
    ScanFolder(m_folders.builtin, m_folders.builtin, {});
    // "My Resources" lives in the user's own folder; one in the program data is not the user's.
    m_index.erase(m_root);
    // The categories below the root go too; erase gives the next element, which keeps the loop
    // valid while it removes.
    for (auto it = m_index.begin(); it != m_index.end();)
        it = Component(it->first, 0) == m_root ? m_index.erase(it) : std::next(it);
    // Only top-level keys become built-in names, in the order of the index.
    for (const auto& [path, files] : m_index)
        if (path.find('/') == std::string::npos)
            m_builtin.push_back(path);
    const fs::path userRoot = m_folders.userBase / m_root;
    if (fs::is_directory(userRoot, ec)) {
        m_index.emplace(m_root, CategoryFiles{});
        // The user's root joins the built-in names for a moment as a sign that its folder exists;
        // EnsureUserCategories reads the sign and takes it out.
        m_builtin.push_back(m_root);
        ScanFolder(m_folders.userBase, userRoot, m_root);
    }
    EnsureUserCategories();
}

// Enters each folder below as a category and each file under the category of its folder, going
// down recursively. The prefix is the category path so far and is empty at a built-in root. A
// folder that can't be read ends its own scan without an exception.
void CResourceGallery::ScanFolder(const fs::path& root, const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string path = (folder / name).string();
        if (it->is_directory(ec)) {
            const std::string category = prefix.empty() ? name : prefix + "/" + name;
            // The category must be entered before its folder is scanned, since files are added
            // only to a category that is found.
            m_index.try_emplace(category);
            ScanFolder(root, it->path(), category);
            continue;
        }
        // Files directly in a root belong to no category.
        if (prefix.empty() || quarnel::EqualsNoCase(name, "Thumbs.db"))
            continue;
        // The record starts empty; ShowFiles reads the details when the category is first shown,
        // so the scan stays short.
        if (auto found = m_index.find(prefix); found != m_index.end())
            found->second.try_emplace(path);
    }
}

// Sees to it that each built-in category has a namesake below the user's root, on disk and in the
// index.
void CResourceGallery::EnsureUserCategories() {
    const auto mine = std::find(m_builtin.begin(), m_builtin.end(), m_root);
    const bool present = mine != m_builtin.end();
    // From here on the list holds real built-in names alone, which IsBuiltinName depends on.
    if (present)
        m_builtin.erase(mine);
    const fs::path userRoot = m_folders.userBase / m_root;
    std::vector<std::string> missing;
    if (!present) {
        std::error_code ec;
        fs::create_directories(userRoot, ec);
        if (!fs::is_directory(userRoot, ec))
            return;
        m_index.try_emplace(m_root);
        // A root that was just made has no categories yet, so all the names are needed.
        missing = m_builtin;
    } else {
        for (const std::string& name : m_builtin) {
            bool found = false;
            std::error_code ec;
            // Case is ignored, so a folder "cars" serves for the built-in "Cars" and no second one
            // is made.
            for (fs::directory_iterator it(userRoot, ec), end; !ec && it != end && !found; it.increment(ec))
                found = it->is_directory(ec) && quarnel::EqualsNoCase(it->path().filename().string(), name);
            if (!found)
                missing.push_back(name);
        }
    }
    for (const std::string& name : missing) {
        std::error_code ec;
        fs::create_directories(userRoot / name, ec);
        // The first folder that can't be made ends the work; the index gets only those that exist.
        if (!fs::is_directory(userRoot / name, ec))
            break;
        m_index.try_emplace(m_root + "/" + name);
    }
}

// Gives each first-level category once, even if deeper ones exist: "R/A", "R/A/x" and "R/B" under
// the root "R" give A and B.
std::vector<std::string> CResourceGallery::ListUserCategories() const {
    std::vector<std::string> names;
    for (const auto& [path, files] : m_index) {
        if (!quarnel::EqualsNoCase(Component(path, 0), m_root))
            continue;
        const std::string second = Component(path, 1);
        if (!second.empty() && std::find(names.begin(), names.end(), second) == names.end())
            names.push_back(second);
    }
    return names;
}

bool CResourceGallery::IsBuiltinName(const std::string& name) const {
    return std::find(m_builtin.begin(), m_builtin.end(), name) != m_builtin.end();
}

// Returns a copy, so changes have to go back through StoreFileInfo. An unknown category or file
// gives a default record, whose kind is 0 just like that of a component.
ResourceFileInfo CResourceGallery::FindFileInfo(const std::string& category, const std::string& path) const {
    if (auto c = m_index.find(category); c != m_index.end())
        if (auto f = c->second.find(path); f != c->second.end())
            return f->second;
    return {};
}

void CResourceGallery::StoreFileInfo(const std::string& category, const std::string& path,
                                     const ResourceFileInfo& info) {
    if (auto c = m_index.find(category); c != m_index.end())
        if (auto f = c->second.find(path); f != c->second.end())
            f->second = info;
}

// Refills the list with one category. A record that is already complete is shown from memory;
// otherwise the file is read again, and the result is kept only if the list accepted the item.
// Without a stage the list is merely cleared.
void CResourceGallery::ShowFiles(const std::string& category, IGalleryThumbnails& list, bool hasStage,
                                 const ComponentRenderer& render) {
    list.ClearItems();
    auto found = m_index.find(category);
    if (found == m_index.end() || found->second.empty() || !hasStage)
        return;
    // The record is a reference into the index, so assigning to it below is what saves the details
    // for the next time.
    for (auto& [path, stored] : found->second) {
        const std::string extension = GetFileExtension(path, false);
        switch (GalleryKindOf(path)) {
        case GalleryFileKind::Picture:
            // A picture counts as known once its dimensions are; until then it is read anew each
            // time.
            if (stored.kind == 1 && stored.width > 0 && stored.height > 0) {
                list.AddPictureItem(stored, (fs::path(stored.location) / stored.name).string());
            } else {
                ResourceFileInfo info;
                info.kind = 1;
                if (ReadFileInfo(info, path) && list.AddPictureItem(info, path))
                    stored = info;
            }
            break;
        case GalleryFileKind::Sound:
            // A sound counts as known once it has a bit rate, which PropertiesRecord obtains by
            // importing the sound.
            if (stored.kind == 2 && stored.bitRate >= 1) {
                list.AddSoundItem(stored, extension);
            } else {
                ResourceFileInfo info;
                info.kind = 2;
                if (ReadFileInfo(info, path) && list.AddSoundItem(info, extension))
                    stored = info;
            }
            break;
        case GalleryFileKind::Component:
            if (stored.kind == 0 && !stored.previewPath.empty()) {
                list.AddPictureItem(stored, stored.previewPath);
            } else {
                ResourceFileInfo info;
                info.kind = 0;
                if (!ReadFileInfo(info, path))
                    break;
                info.previewPath = PreviewPathFor(category, info.name);
                std::error_code ec;
                // A preview already on disk is used as it is, and drawing one is the slower way
                // out. Without a renderer, a component that has no preview is not listed.
                const bool have = fs::is_regular_file(info.previewPath, ec) || (render && render(info));
                if (have && list.AddPictureItem(info, info.previewPath))
                    stored = info;
            }
            break;
        case GalleryFileKind::Other:
            break;
        }
    }
}

// Enters a category whose folder is already there and returns its path in the index, or an empty
// string if the name is refused or the folder missing. Adding a known category again changes
// nothing.
std::string CResourceGallery::AddCategory(const std::string& name) {
    if (!CheckGalleryName(name))
        return {};
    std::error_code ec;
    if (!fs::is_directory(m_folders.userBase / m_root / name, ec))
        return {};
    const std::string category = m_root + "/" + name;
    m_index.try_emplace(category);
    return category;
}

// Removes a user category from the index and then its folder from the disk. The categories below
// are matched by the path with a slash after it, so deleting "R/Car" takes "R/Car/old" but leaves
// "R/Cars".
bool CResourceGallery::DeleteCategory(const std::string& category) {
    // Only a user category below the root, named by safe parts, whose first level is not a built-in's
    // namesake at the first level.
    if (Component(category, 0) != m_root || category.size() <= m_root.size() + 1)
        return false;
    const std::string rest = category.substr(m_root.size() + 1);
    size_t start = 0;
    while (true) {
        const size_t slash = rest.find('/', start);
        // Checks one part per round: for "A/b" first "A", then "b". An empty or unfit part stops
        // the deletion before anything is removed, as these parts become a path that is deleted
        // with all its contents.
        if (!quarnel::IsSafeName(rest.substr(start, slash == std::string::npos ? slash : slash - start)))
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (rest.find('/') == std::string::npos && IsBuiltinName(rest))
        return false;
    // The categories below it go with its folder, so that no menu offers them afterwards.
    for (auto it = m_index.begin(); it != m_index.end();)
        it = it->first == category || it->first.rfind(category + "/", 0) == 0 ? m_index.erase(it) : std::next(it);
    DeletePathRecursive(m_folders.userBase / category);
    return true;
}

// Copies the files into the category's folder and enters them. An unsuitable or unreadable file
// stops the run, while a refused overwrite or a failed copy skips just that file. Components are
// set aside until their previews have been made in one go.
void CResourceGallery::ImportFiles(const std::string& category, const std::vector<std::string>& paths,
                                   const std::function<void(const std::string&)>& removeRow,
                                   const PreviewConversionRunner& convert) {
    auto found = m_index.find(category);
    if (category.empty() || found == m_index.end() || paths.empty())
        return;
    CategoryFiles& files = found->second;
    const fs::path folder = CategoryFolder(category);
    std::vector<std::string> present;
    for (const auto& [path, info] : files)
        present.push_back(AfterLastSlash(path));
    // The binary search below needs this plain order, which isn't the one the index uses. Names
    // are therefore compared with their case.
    std::sort(present.begin(), present.end());

    CategoryFiles components;
    bool stopped = false;
    for (const std::string& source : paths) {
        const std::string name = AfterLastSlash(source);
        const GalleryFileKind kind = GalleryKindOf(name);
        if (kind == GalleryFileKind::Other || !quarnel::IsSafeName(name)) {
            quarnel::ShowMessage(GalleryStrings::kBadFileName, quarnel::MessageKind::Error);
            stopped = true;
            break;
        }
        const std::string target = (folder / name).string();
        if (std::binary_search(present.begin(), present.end(), name)) {
            if (!AskOverwrite(name))
                continue;
            // After consent every trace of the old file goes before the copy: the file, its row, a
            // component's preview and the record. A preview left behind would be shown for the new
            // component.
            RemoveQuietly(target);
            if (removeRow)
                removeRow(target);
            if (auto old = files.find(target); old != files.end()) {
                if (old->second.kind == 0 && !old->second.previewPath.empty())
                    RemoveQuietly(old->second.previewPath);
                files.erase(old);
            }
        }
        ResourceFileInfo info;
        // Size and times are read from the source before copying, so the record has the source's
        // dates.
        if (!ReadFileInfo(info, source)) {
            stopped = true;
            break;
        }
        // The name and the location must point to the copy, as the file's path is later built from
        // these two.
        info.name = name;
        info.location = folder.string();
        info.kind = kind == GalleryFileKind::Picture ? 1 : kind == GalleryFileKind::Sound ? 2 : 0;
        std::error_code ec;
        // A copy that fails is reported and gives no record.
        if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) {
            Report(GalleryStrings::kCopyFailed, name);
            continue;
        }
        if (kind == GalleryFileKind::Component)
            components.insert_or_assign(target, info);
        else
            files.insert_or_assign(target, info);
    }
    // Components copied before a stop are listed all the same; their previews come when they are shown.
    if (stopped) {
        files.merge(components);
    } else if (!components.empty()) {
        // The converter works on a table of the new components alone and may change their records,
        // so they are copied back from the table afterwards.
        GalleryIndex table;
        table.emplace(category, components);
        if (convert)
            convert(table, m_folders.preview.string(), int(components.size()));
        for (auto& [path, info] : table[category])
            files.insert_or_assign(path, info);
    }
}

// Deletes the file and then its record. An unknown category or path is ignored.
void CResourceGallery::DeleteFile(const std::string& category, const std::string& path) {
    auto found = m_index.find(category);
    if (found == m_index.end())
        return;
    auto entry = found->second.find(path);
    if (entry == found->second.end())
        return;
    std::error_code ec;
    // Removing a file that is already gone returns false without an error, so its record is
    // dropped as well. After a real error the record stays, since the file does too.
    if (!fs::remove(path, ec) && ec) {
        Report(GalleryStrings::kDeleteFailed, AfterLastSlash(path));
        return;
    }
    found->second.erase(entry);
}

// Renames the file on disk and moves its record, and a component's preview, to the new name. It
// returns the new path, or an empty string if nothing was renamed.
std::string CResourceGallery::RenameFile(const std::string& category, std::string newName,
                                         const std::string& oldPath) {
    // The typed name is checked as typed: an empty one would otherwise become ".png".
    if (category.empty() || !CheckGalleryName(newName))
        return {};
    const std::string oldExtension = GetFileExtension(oldPath, false);
    const std::string newExtension = GetFileExtension(newName, false);
    // The file keeps its type: for "dog.png", typing "cat" gives "cat.png" and "cat.jpg" gives
    // "cat.jpg.png", while "cat.PNG" is taken as typed.
    if (!oldExtension.empty() && (newExtension.empty() || !quarnel::EqualsNoCase(newExtension, oldExtension)))
        newName += "." + oldExtension;
    auto found = m_index.find(category);
    if (found == m_index.end())
        return {};
    CategoryFiles& files = found->second;
    const std::string newPath = (CategoryFolder(category) / newName).string();
    // An unchanged name must leave here, or the file would be found below as its own obstacle and
    // be deleted.
    if (newPath == oldPath)
        return {};
    if (auto taken = files.find(newPath); taken != files.end()) {
        if (!AskOverwrite(newName))
            return {};
        if (taken->second.kind == 0 && !taken->second.previewPath.empty())
            RemoveQuietly(taken->second.previewPath);
        RemoveQuietly(newPath);
        files.erase(taken);
    }
    auto old = files.find(oldPath);
    if (old == files.end())
        return {};
    // A copy is needed because the old entry is erased before the new one is entered.
    ResourceFileInfo copy = old->second;
    copy.name = newName;
    copy.modified = std::time(nullptr);
    const std::string oldPreview = copy.previewPath;
    const bool component = copy.kind == 0;
    if (component)
        copy.previewPath = PreviewPathFor(category, newName);
    std::error_code ec;
    // The disk comes before the index, so that an error leaves the index describing the file as it
    // still is.
    fs::rename(oldPath, newPath, ec);
    if (ec) {
        // The table keeps the file under the name it still has.
        Report(GalleryStrings::kMoveFailed, AfterLastSlash(oldPath));
        return {};
    }
    files.erase(old);
    files.insert_or_assign(newPath, copy);
    if (component && !oldPreview.empty()) {
        std::error_code previewError;
        // The preview follows its component. If it can't be moved, the rename still stands.
        fs::rename(oldPreview, copy.previewPath, previewError);
    }
    return newPath;
}

// Gives the record for the properties dialog. A sound with a bit rate of 0 hasn't been examined
// yet, so it is read now and stored, which spares the work next time. False comes only from a
// failed reading; an unknown file gives an empty record and true.
bool CResourceGallery::PropertiesRecord(const std::string& category, const std::string& path,
                                        const ProgressJobRunner& runDialog, ResourceFileInfo& info) {
    info = FindFileInfo(category, path);
    if (info.kind == 2 && info.bitRate == 0) {
        if (!ReadSoundInfo(info, path, runDialog))
            return false;
        StoreFileInfo(category, path, info);
    }
    return true;
}

// Here the category is named without the user's root, which is put in front for the lookup. A file
// already listed keeps its record and counts as added.
bool CResourceGallery::AddFile(const std::string& path, const std::string& category) {
    if (path.empty())
        return false;
    auto found = m_index.find(m_root + "/" + category);
    if (found == m_index.end())
        return false;
    found->second.try_emplace(path);
    return true;
}

// Makes all component previews anew. The preview folder is emptied, the component records move
// from the index to a table, the converter works through that table, and the records move back.
void CResourceGallery::LoadResources(const PreviewConversionRunner& convert) {
    ClearFolder(m_folders.preview, false);
    std::error_code ec;
    fs::create_directories(m_folders.preview, ec);
    GalleryIndex table;
    int count = 0;
    for (auto& [category, files] : m_index)
        for (auto it = files.begin(); it != files.end();) {
            if (IsComponentFile(GetFileExtension(it->first, false))) {
                // Extracting moves the entry itself without copying it. The iterator is advanced
                // first, because afterwards it would no longer belong to this map.
                table[category].insert(files.extract(it++));
                ++count;
            } else {
                ++it;
            }
        }
    if (count < 1)
        return;
    if (convert)
        convert(table, m_folders.preview.string(), count);
    // The components have to return even if no converter was given, otherwise they would vanish
    // from their categories.
    for (auto& [category, files] : table)
        m_index[category].merge(files);
}
