/*
 * Builds the library pane's tree of rows from the movie's folders, symbols, pictures and sounds,
 * and carries out the pane's commands and drags on that movie. A typical command edits the movie,
 * adds an undo step and has the pane refreshed, which deletes the rows and builds new ones. Row
 * pointers do not survive that, so the code carries LibraryItemKey values, a kind and an id,
 * across a change and looks things up again. The last selected key is remembered so that SetMovie
 * can select it again after a rebuild, and the previewed key keeps the same preview from being
 * shown twice in a row. Dialogs, lists and previews are reached through ILibraryWindows.
 */
#include "editor/library/library_core.h"

#include "editor/document/usage_lists.h"
#include "editor/library/library_strings.h"
#include "editor/library/string_table.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/library_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/symbol_ops.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/item_transfer.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <climits>
#include <map>
#include <unordered_map>

namespace {

// The kind index that marks a folder's key. Tests throughout this code tell folders from items by
// it, so it must stay different from the element kinds.
constexpr int kFolderKind = 64;
// Cameras get a row and an icon but no type text, and IsTimelineSymbol leaves them out, so
// EditSymbol ignores them.
constexpr int kCameraKind = 12;

struct SymbolLook {
    int kind;
    int typeText; // 0: none
    int icon;
};
// A symbol whose kind is missing here gets no row: LookOf returns null and AddRows skips it.
constexpr SymbolLook kSymbolLooks[] = {
    {ElementKind::Group, LibraryStrings::kGroupType, 5},         {ElementKind::Button, LibraryStrings::kButtonType, 2},
    {ElementKind::MovieClip, LibraryStrings::kMovieClipType, 3}, {ElementKind::Text, LibraryStrings::kTextType, 8},
    {ElementKind::Graphic, LibraryStrings::kGraphicsType, 4},    {kCameraKind, 0, 9},
};

const SymbolLook* LookOf(int kind) {
    for (const SymbolLook& look : kSymbolLooks)
        if (look.kind == kind)
            return &look;
    return nullptr;
}

// These are the kinds whose element id names a timeline, which CopySymbolContent relies on when it
// clones one. Text symbols are left out because their content is a library object.
bool IsTimelineSymbol(int kind) {
    return kind == ElementKind::Group || kind == ElementKind::Button || kind == ElementKind::MovieClip ||
           kind == ElementKind::Graphic;
}

// Adds only the parts that are set, behind the type text, so a position does not tell which part
// it is: an item with a class name but no identifier has the class name at index 1.
void AppendLinkage(CLibraryItem& item, const CLinkage& linkage) {
    if (linkage.m_type == CLinkage::None)
        return;
    if (!linkage.m_identifier.empty())
        item.m_subTexts.push_back(linkage.m_identifier);
    if (!linkage.m_className.empty())
        item.m_subTexts.push_back(linkage.m_className);
}

std::unique_ptr<CLibraryItem> FolderItem(const CLibraryFolder& folder) {
    auto item = std::make_unique<CLibraryItem>(CLibraryItem::kFolder, &folder);
    item->m_text = folder.m_name;
    item->m_icon = 0;
    return item;
}

std::unique_ptr<CLibraryItem> SymbolItem(const CInstance& symbol, const SymbolLook& look) {
    auto item = std::make_unique<CLibraryItem>(CLibraryItem::kSymbol, &symbol);
    item->m_text = symbol.m_libraryName;
    item->m_icon = look.icon;
    // An empty text is added even for a symbol without a type text, so that the type keeps the
    // first place and the linkage follows it.
    item->m_subTexts.emplace_back(look.typeText ? LibraryStrings::Text(look.typeText) : std::string_view());
    AppendLinkage(*item, *symbol.m_linkage);
    return item;
}

template <typename Element>
std::unique_ptr<CLibraryItem> ElementItem(int rowKind, const Element& element, int typeText, int icon) {
    auto item = std::make_unique<CLibraryItem>(rowKind, &element);
    item->m_text = element.m_name;
    item->m_icon = icon;
    item->m_subTexts.emplace_back(LibraryStrings::Text(typeText));
    AppendLinkage(*item, element.m_linkage);
    return item;
}

// Visits the instances placed directly in the frames of the movie's timelines. It walks the live
// vectors, so the visitor may change an instance but must not add or remove instances, frames,
// layers or timelines.
template <typename Visit> void ForEachInstance(CMovieModel& movie, Visit visit) {
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    for (const auto& instance : frame->m_instances)
                        visit(*instance);
}

// A folder counts as inside itself. DropOnRow relies on that to refuse a folder dropped on itself
// as well as on one below it.
bool FolderIsInside(const CLibraryFolder* folder, const CLibraryFolder* ancestor) {
    for (const CLibraryFolder* p = folder; p; p = p->GetParent())
        if (p == ancestor)
            return true;
    return false;
}

// Null is accepted and does nothing, so NewFolder can pass its parent without asking whether there
// is one.
void MarkFolderOpen(CLibraryFolder* folder) {
    if (folder) {
        folder->m_firstValue = 0;
        folder->m_secondValue = 0;
    }
}

// Where an item keeps its folder id and its linkage; both null for a key that names no item (a folder too).
struct ItemFields {
    int32_t* folder = nullptr;
    CLinkage* linkage = nullptr;
};
// The pointers reach into the movie's own elements, so writing through them changes the model, and
// they must not be kept once the element may be gone.
ItemFields FieldsOf(CMovieModel& movie, const LibraryItemKey& key) {
    switch (key.kindIndex) {
    case ElementKind::Image:
        if (CBitmapElement* image = movie.FindImage(key.id))
            return {&image->m_folderId, &image->m_linkage};
        return {};
    case ElementKind::Sound:
        if (CSoundElement* sound = movie.FindSound(key.id))
            return {&sound->m_folderId, &sound->m_linkage};
        return {};
    case kFolderKind:
        return {};
    // Any other kind is looked up by id among the library symbols, which keep their folder id in
    // m_optionWord.
    default:
        if (CInstance* item = movie.FindLibraryItem(key.id))
            return {&item->m_optionWord, &item->m_linkage.Edit()};
        return {};
    }
}

int32_t* FolderFieldOf(CMovieModel& movie, const LibraryItemKey& key) {
    return FieldsOf(movie, key).folder;
}

// Folders need a lookup of their own, because FieldsOf returns null fields for them even when they
// exist.
bool ItemExists(CMovieModel& movie, const LibraryItemKey& key) {
    if (key.kindIndex == kFolderKind)
        return FindLibraryFolder(movie, key.id) != nullptr;
    return FolderFieldOf(movie, key) != nullptr;
}

// Refuses at INT32_MAX, where one more step would overflow a signed integer. On success the raised
// counter is the new element's id.
bool NextCounter(int32_t& counter) {
    if (counter == INT32_MAX)
        return false;
    ++counter;
    return true;
}

template <typename T> std::vector<std::string> NamesOf(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<std::string> names;
    for (const auto& element : list)
        names.push_back(element->m_name);
    return names;
}

// An element that is not in the list gives list.size(), which NameForDuplicate treats as having no
// source.
template <typename T> size_t PositionOf(const std::vector<std::unique_ptr<T>>& list, const T* element) {
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].get() == element)
            return k;
    return list.size();
}

// The place is limited to the end of the list: with three elements and after = 2 the copy goes to
// index 3, which appends it.
template <typename T> void InsertAfter(std::vector<std::unique_ptr<T>>& list, size_t after, std::unique_ptr<T> copy) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(after + 1, list.size())), std::move(copy));
}

// The copy of a symbol shows a copy of the source's timeline, whose shapes are copied too (once per source
// shape, so that frames that shared a shape still share one); symbols placed inside stay shared.
bool CopySymbolContent(CMovieModel& movie, CInstance& copy) {
    // Duplicate has already turned away symbols without refs, which front() below depends on.
    // False means that the source's content was not found; nothing has been added to the movie by
    // then, so the caller can simply drop the copy.
    const int kind = copy.FirstKind();
    const int32_t id = copy.FirstElementId();
    if (IsTimelineSymbol(kind)) {
        const CTimeline* source = movie.FindTimeline(id);
        if (!source)
            return false;
        std::unique_ptr<CTimeline> clone = source->Clone();
        clone->m_name = copy.m_libraryName;
        CTimeline* attached = movie.AttachTimeline(clone);
        // Until this line the copy still refers to the source's timeline, so editing the copy
        // would change the source as well.
        copy.m_refs.front().m_elementId = attached->m_id;
        std::unordered_map<int32_t, int32_t> shapes;
        for (const auto& layer : attached->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances) {
                    if (instance->FirstKind() != ElementKind::Shape)
                        continue;
                    const int32_t shapeId = instance->FirstElementId();
                    // Maps a source shape's id to that of its copy. If shape 7 stands in two
                    // frames, the first adds a copy, say 12, and the second finds 12 in the map
                    // and uses it too.
                    auto it = shapes.find(shapeId);
                    if (it == shapes.end()) {
                        const CShapeElement* shape = movie.FindShape(shapeId);
                        // A shape the movie does not have cannot be copied, so the instance keeps
                        // its reference.
                        if (!shape)
                            continue;
                        it = shapes.emplace(shapeId, movie.AddShape(shape->Clone())).first;
                    }
                    instance->m_refs.front().m_elementId = it->second;
                }
    } else if (kind == ElementKind::Text) {
        const CTextElement* text = movie.FindLibraryObject(id);
        if (!text)
            return false;
        copy.m_refs.front().m_elementId = movie.AddLibraryObject(text->Clone());
    }
    // A symbol of another kind has nothing cloned: its copy keeps the same refs and shares the
    // element.
    return true;
}

void ShowNotFound(int text) {
    quarnel::ShowMessage(std::string(LibraryStrings::Text(text)), quarnel::MessageKind::Warning);
}

} // namespace

// Id 0 stands for the top level, where an item lies in no folder, so it gives null without a
// search, as an unknown id does after one.
CLibraryFolder* FindLibraryFolder(CMovieModel& movie, int32_t folderId) {
    if (folderId == 0)
        return nullptr;
    for (CLibraryFolder* f = movie.NextFolderNode(nullptr); f; f = movie.NextFolderNode(f))
        if (f->m_id == folderId)
            return f;
    return nullptr;
}

// Works out the copy's name and the position it goes behind, in one pass over the names after the
// source. Call the name with the suffix X. For the list A, X, B and source 0, the name starts as
// X, meets X at 1 and becomes X with number 1, to go behind position 1. With both X and X number 1
// following in that order, the result is X with number 2. A source outside the list gives the
// default result.
DuplicateName NameForDuplicate(const std::vector<std::string>& names, size_t source) {
    DuplicateName out;
    if (source >= names.size())
        return out;
    const std::string base = names[source] + std::string(LibraryStrings::kCopySuffix);
    out.name = base;
    out.after = source;
    int k = 0;
    for (size_t i = source + 1; i < names.size(); ++i)
        if (names[i] == out.name) {
            out.name = base + FormatTableText(LibraryStrings::kCopyNumber, {FormatArg(++k)});
            out.after = i;
        }
    return out;
}

CLibraryCore::CLibraryCore(ILibraryWindows& windows) : m_windows(windows) {
    // The callback captures nothing and goes through RefreshLibraryPanel, not through this
    // object's own Refresh.
    m_rows.m_rebuild = [] { RefreshLibraryPanel(); };
}

CLibraryCore::~CLibraryCore() {
    m_rows.DeleteAllRows();
}

// Also serves to refresh the same movie: the rows are rebuilt and the remembered item is selected
// again. For another movie the preview and the remembered key are dropped first, since an old id
// could match an unrelated item there. The result is 1 only when the remembered item was selected.
int CLibraryCore::SetMovie(CMovieModel* movie) {
    if (movie != m_movie) {
        ClearPreview();
        m_remembered = {};
    }
    m_movie = movie;
    Refresh();
    if (m_rows.GetCount() > 0 && m_remembered.id != 0)
        return SelectItem(m_remembered.kindIndex, m_remembered.id);
    return 0;
}

// Only empties the list and the preview, in spite of its name; Refresh is what fills the rows from
// the movie.
void CLibraryCore::ReloadItems() {
    m_rows.DeleteAllRows();
    ClearPreview();
    m_windows.RowsChanged();
}

// Without a movie the list stays empty, and the window is told of the change in both cases.
void CLibraryCore::Refresh() {
    m_rows.DeleteAllRows();
    if (m_movie)
        AddRows(*m_movie);
    m_windows.RowsChanged();
}

// Folders go in first and are noted by id in folderRows, because the items after them look up
// their parent row there.
void CLibraryCore::AddRows(CMovieModel& movie) {
    std::unordered_map<int32_t, CLibraryRow*> folderRows;
    for (CLibraryFolder* f = movie.NextFolderNode(nullptr); f; f = movie.NextFolderNode(f)) {
        CLibraryFolder* parent = f->GetParent();
        // A child folder finds its parent's row only if the parent was visited earlier. One whose
        // parent is the root, or has no row yet, goes to the top level.
        auto it = parent && parent != &movie.m_folderRoot ? folderRows.find(parent->m_id) : folderRows.end();
        CLibraryRow* row = it == folderRows.end()
                               ? m_rows.InsertRootRow(FolderItem(*f))
                               : m_rows.InsertChildRow(it->second, FolderItem(*f), f->m_firstValue != 0 ? 1 : 0);
        folderRows[f->m_id] = row;
    }
    auto add = [&](int32_t folderId, std::unique_ptr<CLibraryItem> item) {
        auto it = folderId != 0 ? folderRows.find(folderId) : folderRows.end();
        // An item whose folder id is 0 or names no known folder is shown at the top level, so a
        // stale id does not hide it.
        if (it == folderRows.end())
            m_rows.InsertRootRow(std::move(item));
        else
            m_rows.InsertChildRow(it->second, std::move(item), 1);
    };
    for (const auto& symbol : movie.m_libraryItems)
        if (const SymbolLook* look = LookOf(symbol->FirstKind()))
            add(symbol->m_optionWord, SymbolItem(*symbol, *look));
    for (const auto& image : movie.m_images)
        add(image->m_folderId, ElementItem(CLibraryItem::kPicture, *image, LibraryStrings::kImageType, 7));
    for (const auto& sound : movie.m_sounds)
        add(sound->m_folderId, ElementItem(CLibraryItem::kSound, *sound, LibraryStrings::kSoundType, 6));
}

// Selects the item's row, opening the folders around it if needed, and shows its preview. Returns
// 1 when the row is selected, and 0 when the item has no row or the row is still not in the
// visible list.
int CLibraryCore::SelectItem(int32_t kindIndex, int32_t id) {
    const LibraryItemKey key{kindIndex, id};
    CLibraryRow* row = m_rows.FindRow(key);
    if (!row)
        return 0;
    m_remembered = key;
    if (row->m_listIndex < 0) {
        // Inside closed folders: they open in the model, and the rebuild shows the row.
        for (CLibraryRow* p = row->m_parent; p; p = p->m_parent)
            if (p->m_closed)
                SetFolderClosed(*p, 0);
        Refresh();
        // Refresh has deleted the old rows, so the earlier pointer is dead and the row must be
        // found again by its key.
        row = m_rows.FindRow(key);
        if (!row || row->m_listIndex < 0)
            return 0;
    }
    m_rows.ClearSelection();
    m_rows.SetSelected(row, true);
    m_rows.m_focused = row;
    m_windows.RowsChanged();
    PreviewSelected();
    return 1;
}

void CLibraryCore::OnSelectionChanged() {
    // With nothing selected the remembered key stays, so a later SetMovie can still go back to the
    // last item.
    if (CLibraryRow* row = SelectedRow())
        m_remembered = row->Key();
    PreviewSelected();
}

// Does nothing when the selected row's key is already the previewed one, so selecting the same
// item again after a rebuild does not restart its preview. ClearPreview resets the key, and the
// next call then shows the item anew.
void CLibraryCore::PreviewSelected() {
    const CLibraryRow* row = SelectedRow();
    if (!row || !row->m_item || row->Key() == m_previewed)
        return;
    m_previewed = row->Key();
    m_windows.ShowPreview(*row->m_item);
}

void CLibraryCore::ClearPreview() {
    m_previewed = {};
    m_windows.ClearPreview();
}

// Gives -1 when no row is selected, which the callers tell apart from a folder's kind.
int CLibraryCore::SelectedKind() const {
    const CLibraryRow* row = SelectedRow();
    return row ? row->Key().kindIndex : -1;
}

// Lists what to take out of the menu, not what to keep: symbols keep the two instance commands,
// sounds the two frame commands and pictures the two graphic commands. A folder or an empty
// selection ends in the default case and loses all six.
std::vector<int> CLibraryCore::RemovedMenuEntries() const {
    switch (SelectedKind()) {
    case ElementKind::Group:
    case ElementKind::Button:
    case ElementKind::MovieClip:
    case ElementKind::Text:
    case ElementKind::Graphic:
        return {kFindFirstImageGraphic, kViewAllImageGraphics, kFindFirstSoundFrame, kViewAllSoundFrames};
    case ElementKind::Sound:
        return {kFindFirstInstance, kViewAllInstances, kFindFirstImageGraphic, kViewAllImageGraphics};
    case ElementKind::Image:
        return {kFindFirstInstance, kViewAllInstances, kFindFirstSoundFrame, kViewAllSoundFrames};
    default:
        return {kFindFirstInstance,    kViewAllInstances,    kFindFirstImageGraphic,
                kViewAllImageGraphics, kFindFirstSoundFrame, kViewAllSoundFrames};
    }
}

// Answers only whether a command is offered. RunCommand does not ask it, so the command methods
// check their own preconditions again.
bool CLibraryCore::IsCommandEnabled(int command) const {
    const int kind = SelectedKind();
    const bool row = kind != -1;
    const bool item = row && kind != kFolderKind;
    const bool picture = kind == ElementKind::Image, sound = kind == ElementKind::Sound;
    switch (command) {
    case kNewSymbol:
        return GetCurrentMovie() != nullptr;
    case kNewFolder:
        return true;
    case kCopy:
    case kDuplicate:
    case kLinkage:
        return item;
    case kPaste:
        return GetEditorState().GetLibraryClipboard() != nullptr;
    case kDelete:
    case kRename:
        return row;
    case kTypeMovieClip:
    case kTypeButton:
    case kTypeGraphic:
        // The type a symbol already has is enabled too, and IsCommandChecked marks it; choosing it
        // does nothing, because ChangeType finds no matching entry.
        return kind == ElementKind::Button || kind == ElementKind::MovieClip || kind == ElementKind::Graphic;
    case kFindFirstInstance:
    case kViewAllInstances:
        return item && !picture && !sound;
    case kFindFirstSoundFrame:
    case kViewAllSoundFrames:
        return sound;
    case kFindFirstImageGraphic:
    case kViewAllImageGraphics:
        return picture;
    case kEditSymbol:
        return IsTimelineSymbol(kind);
    case kProperties:
        return picture || sound;
    case kImport:
        return GetCurrentMovie() != nullptr;
    case kExport:
        return item;
    default:
        return false;
    }
}

bool CLibraryCore::IsCommandChecked(int command) const {
    const int kind = SelectedKind();
    return (command == kTypeMovieClip && kind == ElementKind::MovieClip) ||
           (command == kTypeButton && kind == ElementKind::Button) ||
           (command == kTypeGraphic && kind == ElementKind::Graphic);
}

// True means that the command is one of the library's, even if it had nothing to act on, such as
// an empty selection; an unknown command gives false.
bool CLibraryCore::RunCommand(int command) {
    switch (command) {
    case kNewSymbol:
        NewSymbol();
        break;
    case kNewFolder:
        NewFolder();
        break;
    case kCopy:
        Copy();
        break;
    case kPaste:
        Paste();
        break;
    case kDelete:
        Delete();
        break;
    case kDuplicate:
        Duplicate();
        break;
    case kRename:
        Rename();
        break;
    case kTypeMovieClip:
    case kTypeButton:
    case kTypeGraphic:
        ChangeType(command);
        break;
    case kFindFirstInstance:
    case kViewAllInstances:
    case kFindFirstSoundFrame:
    case kViewAllSoundFrames:
    case kFindFirstImageGraphic:
    case kViewAllImageGraphics:
        FindUses(command);
        break;
    case kEditSymbol:
        EditSymbol();
        break;
    case kLinkage:
        Linkage();
        break;
    case kProperties:
        Properties();
        break;
    case kImport:
        if (GetCurrentMovie())
            m_windows.RunImport();
        break;
    case kExport:
        if (const CLibraryRow* row = SelectedRow(); row && !row->IsFolder() && m_movie) {
            // A copy: the dialog runs before the item is written, and the row may not outlive it.
            const CLibraryItem item = *row->m_item;
            m_windows.RunExport(item);
        }
        break;
    default:
        return false;
    }
    return true;
}

void CLibraryCore::DoubleClick(CLibraryRow* row, bool onBox) {
    if (!row)
        return;
    // The clicked row only decides which action runs. EditSymbol and Properties then work on the
    // selected row, so the click must have selected it first.
    const int kind = row->Key().kindIndex;
    if (IsTimelineSymbol(kind)) {
        EditSymbol();
    } else if (kind == ElementKind::Sound || kind == ElementKind::Image) {
        Properties();
    } else if (kind == kFolderKind && !onBox) {
        m_rows.ToggleRow(SelectedRow() ? SelectedRow() : row);
        m_windows.RowsChanged();
    }
}

// ---- Commands ----

void CLibraryCore::NewFolder() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // A null parent means the top level, which is used when nothing or an item that is not a
    // folder is selected.
    CLibraryFolder* parent = nullptr;
    if (const CLibraryRow* row = SelectedRow(); row && row->IsFolder())
        parent = FindLibraryFolder(*movie, row->Key().id);
    // A project never holds a chain of folders it would refuse to open.
    if (parent && parent->Depth() >= kMaxFolderNesting) {
        quarnel::ShowMessage(FoldersNestedTooDeeplyMessage(*parent), quarnel::MessageKind::Warning);
        return;
    }
    MarkFolderOpen(parent);
    std::unique_ptr<CLibraryFolder> folder = movie->NewFolder();
    // AddLibraryFolder takes the folder over, and the undo step follows only when it reports
    // success.
    if (AddLibraryFolder(std::move(folder), parent))
        AddUndoStep(kNewFolderStep);
}

void CLibraryCore::NewSymbol() {
    // Stays 0, for the top level, unless the selected row is a folder that the current movie still
    // has.
    int32_t folderId = 0;
    if (const CLibraryRow* row = SelectedRow(); row && row->IsFolder() && GetCurrentMovie()) {
        if (CLibraryFolder* folder = FindLibraryFolder(*GetCurrentMovie(), row->Key().id)) {
            folder->m_firstValue = 0;
            folderId = folder->m_id;
        }
    }
    m_windows.RunNewSymbol(folderId);
}

std::vector<LibraryItemKey> CLibraryCore::SelectedKeys() const {
    std::vector<LibraryItemKey> keys;
    for (const CLibraryRow* row : m_rows.SelectedRows())
        keys.push_back(row->Key());
    return keys;
}

void CLibraryCore::Delete() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // Every deletion rebuilds the rows: the selection is taken as keys first, then handled from the last.
    const std::vector<LibraryItemKey> keys = SelectedKeys();
    // When the selected rows come in list order, going backwards reaches the items in a folder
    // before the folder itself. A folder selected together with its only item is then empty by the
    // time it is tested.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const LibraryItemKey key = *it;
        if (key.kindIndex == kFolderKind) {
            CLibraryFolder* folder = FindLibraryFolder(*movie, key.id);
            const CLibraryRow* row = m_rows.FindRow(key);
            // Either may be gone through an earlier pass of this loop, for example a folder that
            // stood inside one already deleted.
            if (!folder || !row)
                continue;
            // Empty folders inside do not keep a folder from being deleted, but an item at any
            // depth does; the loop then goes on with the other keys.
            if (!row->SubtreeHoldsOnlyFolders()) {
                quarnel::ShowMessage(std::string(LibraryStrings::Text(LibraryStrings::kFolderNotEmpty)),
                                     quarnel::MessageKind::Warning, quarnel::MessageButtons::Ok,
                                     std::string(LibraryStrings::Text(LibraryStrings::kDeleteFolderCaption)));
                continue;
            }
            DeleteLibraryFolder(folder);
            // The step is added inside the loop, so deleting three folders takes three undos to
            // take back.
            AddUndoStep(kDeleteStep);
            continue;
        }
        DeleteLibraryItem(key.id, key.kindIndex);
        if (ItemExists(*movie, key))
            continue; // refused with the operation's warning
        ClearPreview();
        // The shapes nothing shows any more go before the step, so that the step holds the movie as it is.
        DeleteUnusedShapes();
        AddUndoStep(kDeleteStep);
    }
    if (IMovieExplorer* explorer = GetMoviePane(&IMainFrame::GetMovieExplorer))
        explorer->Rebuild();
}

// Narrower than Delete: it handles one selected folder that holds nothing but folders, and in
// other cases returns without a message.
void CLibraryCore::DeleteKey() {
    CMovieModel* movie = GetCurrentMovie();
    const CLibraryRow* row = SelectedRow();
    if (!movie || !row || !row->IsFolder() || !row->SubtreeHoldsOnlyFolders())
        return;
    if (CLibraryFolder* folder = FindLibraryFolder(*movie, row->Key().id)) {
        DeleteLibraryFolder(folder);
        AddUndoStep(kDeleteStep);
    }
}

void CLibraryCore::Duplicate() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // The keys are taken once, so the copies made in the loop are not duplicated in turn. One undo
    // step and one refresh after the loop cover all of them.
    const std::vector<LibraryItemKey> keys = SelectedKeys();
    bool changed = false;
    for (const LibraryItemKey& key : keys) {
        if (key.kindIndex == ElementKind::Image) {
            const CBitmapElement* source = movie->FindImage(key.id);
            // The counter is raised only once the source is known to exist, and its new value
            // becomes the copy's id below.
            if (!source || !NextCounter(movie->m_imageIdCounter))
                continue;
            // Worked out afresh for each key, because copies made earlier in the loop are already
            // in the list and count for both the name and the position.
            const DuplicateName name = NameForDuplicate(NamesOf(movie->m_images), PositionOf(movie->m_images, source));
            auto copy = CloneBitmapElement(*source);
            copy->m_id = movie->m_imageIdCounter;
            copy->m_name = name.name;
            copy->m_linkage = CLinkage();
            InsertAfter(movie->m_images, name.after, std::move(copy));
        } else if (key.kindIndex == ElementKind::Sound) {
            const CSoundElement* source = movie->FindSound(key.id);
            if (!source || !NextCounter(movie->m_soundIdCounter))
                continue;
            const DuplicateName name = NameForDuplicate(NamesOf(movie->m_sounds), PositionOf(movie->m_sounds, source));
            auto copy = source->Clone();
            copy->m_id = movie->m_soundIdCounter;
            copy->m_name = name.name;
            copy->m_linkage = CLinkage();
            InsertAfter(movie->m_sounds, name.after, std::move(copy));
        } else if (key.kindIndex != kFolderKind) {
            const CInstance* source = movie->FindLibraryItem(key.id);
            // The counter is only checked here and raised near the end, so a copy that
            // CopySymbolContent refuses does not use up a number at that point.
            if (!source || source->m_refs.empty() || movie->m_symbolCounter == INT32_MAX)
                continue;
            std::vector<std::string> names;
            for (const auto& item : movie->m_libraryItems)
                names.push_back(item->m_libraryName);
            const DuplicateName name = NameForDuplicate(names, PositionOf(movie->m_libraryItems, source));
            auto copy = source->Clone();
            // The name must be set before CopySymbolContent, which gives the cloned timeline the
            // copy's library name.
            copy->m_libraryName = name.name;
            // The copy is another symbol: an identifier or class it shared would name two items, which
            // the Linkage dialog itself refuses.
            copy->m_linkage.Reset();
            if (!CopySymbolContent(*movie, *copy))
                continue;
            copy->m_instanceId = ++movie->m_symbolCounter;
            InsertAfter(movie->m_libraryItems, name.after, std::move(copy));
        } else {
            continue;
        }
        changed = true;
    }
    if (!changed)
        return;
    // The lists were changed directly, so the movie's indexes are dropped before the undo step and
    // the refresh use it.
    movie->ForgetIndexes();
    AddUndoStep(kDuplicateStep);
    RefreshLibraryPanel();
}

void CLibraryCore::Rename() {
    CMovieModel* movie = m_movie;
    const CLibraryRow* row = SelectedRow();
    if (!movie || !row)
        return;
    // The key and the folder flag are copied before the dialog runs, since the row may be gone by
    // the time it returns; the code after it looks the folder or item up by key.
    const LibraryItemKey key = row->Key();
    const bool folder = row->IsFolder();
    std::string name;
    if (!m_windows.RunRename(folder ? kRenameFolder : kRenameItem, row->m_item->m_text, *movie, name))
        return;
    if (folder) {
        CLibraryFolder* target = FindLibraryFolder(*movie, key.id);
        if (!target)
            return;
        target->m_name = name;
        RefreshLibraryPanel();
        AddUndoStep(kRenameFolderStep);
        return;
    }
    RenameLibraryItem(key.id, key.kindIndex, name);
    m_windows.ShowInstanceOfName(name);
}

// Turns a button, movie clip or graphic symbol into another of these three. Its timeline is taken
// out of the movie, given the new kind and attached again, possibly under another id, so the
// library item and the instances that show it must be pointed at the new kind and id.
void CLibraryCore::ChangeType(int command) {
    struct Change {
        int command;
        int from1, from2;
        TimelineKind kind;
        int kindIndex;
    };
    // from1 and from2 are the two kinds a command can convert. Any other kind, the command's own
    // included, finds no entry, and the method ends without a change.
    static constexpr Change kChanges[] = {
        {kTypeMovieClip, ElementKind::Button, ElementKind::Graphic, TimelineKind::MovieClip, ElementKind::MovieClip},
        {kTypeButton, ElementKind::MovieClip, ElementKind::Graphic, TimelineKind::Button, ElementKind::Button},
        {kTypeGraphic, ElementKind::Button, ElementKind::MovieClip, TimelineKind::Graphic, ElementKind::Graphic},
    };
    CMovieModel* movie = GetCurrentMovie();
    const CLibraryRow* row = SelectedRow();
    if (!movie || !row)
        return;
    const LibraryItemKey key = row->Key();
    const Change* change = nullptr;
    for (const Change& c : kChanges)
        if (c.command == command && (key.kindIndex == c.from1 || key.kindIndex == c.from2))
            change = &c;
    CInstance* item = change ? movie->FindLibraryItem(key.id) : nullptr;
    if (!item || item->m_refs.empty())
        return;
    // The old kind and id are read before the item's ref is overwritten, because the loop over the
    // instances recognises its targets by them.
    const int oldKind = item->FirstKind();
    const int32_t oldId = item->FirstElementId();
    // The current timeline and the edit path are taken before DetachTimeline, so that both can be
    // put back if they held this timeline.
    CTimeline* current = GetCurrentTimeline();
    const std::vector<CTimeline*> path = movie->GetEditPath();
    std::unique_ptr<CTimeline> timeline = movie->DetachTimeline(oldId);
    if (!timeline)
        return;
    timeline->m_kind = change->kind;
    CTimeline* attached = movie->AttachTimeline(timeline);
    const int32_t newId = attached->m_id;
    item->m_refs.front().m_kindIndex = change->kindIndex;
    item->m_refs.front().m_elementId = newId;
    // Taking the timeline out cut the edit path at it; the symbol being edited stays edited.
    if (std::find(path.begin(), path.end(), attached) != path.end())
        movie->SetEditPath(path);
    if (current == attached)
        movie->SetCurrentTimelineRef(attached);
    // Kind and id must both match. If button 4 becomes movie clip 9, a ref to button 4 is
    // rewritten to movie clip 9, while refs to button 5 or graphic 4 stay. Instances that were
    // rewritten also drop their contours.
    ForEachInstance(*movie, [&](CInstance& instance) {
        bool shows = false;
        for (CElementRef& ref : instance.m_refs)
            if (ref.m_kindIndex == oldKind && ref.m_elementId == oldId) {
                ref.m_kindIndex = change->kindIndex;
                ref.m_elementId = newId;
                shows = true;
            }
        if (shows)
            instance.InvalidateContours();
    });
    // The references were rewritten in place, so the indexes are dropped before the panes below
    // redraw from the movie.
    movie->ForgetIndexes();
    RedrawLayerList();
    RedrawTimeline();
    RedrawStage(true);
    RefreshMovieExplorer();
    RefreshLibraryPanel();
    GetEditingSeams().UpdatePanelsForSelection(GetSelectionEntries(), 3);
    AddUndoStep(kChangeTypeStep);
}

void CLibraryCore::Copy() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    CEditorState& state = GetEditorState();
    // The old clipboard goes first, so a selection with nothing to copy still replaces it, with an
    // empty bundle.
    state.ClearLibraryClipboard();
    auto bundle = std::make_unique<CIdCollector>();
    CItemTransfer transfer(movie);
    for (const CLibraryRow* row : m_rows.SelectedRows()) {
        const LibraryItemKey key = row->Key();
        switch (key.kindIndex) {
        case ElementKind::Group:
        case ElementKind::Button:
        case ElementKind::MovieClip:
        case ElementKind::Text:
        case ElementKind::Graphic:
            if (const CInstance* item = movie->FindLibraryItem(key.id))
                transfer.AddInstanceElement(*item);
            break;
        case ElementKind::Image:
        case ElementKind::Sound:
            transfer.AddElement(key.kindIndex, key.id);
            break;
        // Folders are skipped, and what lies in them is copied only if it is selected itself.
        default:
            break;
        }
    }
    // The bundle is filled once, after the loop, and the editor state then owns it.
    transfer.HandOver(*bundle);
    state.SetLibraryClipboard(std::move(bundle));
}

void CLibraryCore::Paste() {
    CMovieModel* movie = GetCurrentMovie();
    const CIdCollector* bundle = GetEditorState().GetLibraryClipboard();
    if (!movie || !bundle)
        return;
    CPasteTransfer paste(movie, bundle);
    // Pictures and sounds are mapped before the library entries, so that they are in place when
    // the symbols that may use them are copied. The bundle is only read, so it can be pasted
    // again.
    for (const auto& image : bundle->m_images)
        paste.MapImage(*image);
    for (const auto& sound : bundle->m_sounds)
        paste.MapSound(*sound);
    for (const auto& entry : bundle->m_libraryEntries)
        paste.CopyItem(*entry);
    RefreshLibraryPanel();
    AddUndoStep(kPasteStep);
}

// Find-first commands go to one place, view-all commands open a list, and both show a message when
// there is no use. The command must suit the selected kind, since the key's id is looked up as a
// symbol, sound or picture accordingly.
void CLibraryCore::FindUses(int command) {
    CMovieModel* movie = GetCurrentMovie();
    const CLibraryRow* row = SelectedRow();
    if (!movie || !row)
        return;
    const LibraryItemKey key = row->Key();
    CElementLocation place;
    std::vector<CElementLocation> places;
    switch (command) {
    case kFindFirstInstance:
    case kViewAllInstances: {
        // The key holds the library item's id, but instances refer to the element it shows, so the
        // search uses the item's first kind and element id.
        const CInstance* item = movie->FindLibraryItem(key.id);
        if (!item || item->m_refs.empty())
            return;
        if (command == kFindFirstInstance) {
            if (movie->FindFirstInstance(item->FirstKind(), item->FirstElementId(), &place))
                GetUsageListActions().GoToLocation(place);
            else
                ShowNotFound(LibraryStrings::kNoInstanceFound);
        } else if (movie->CollectInstances(item->FirstKind(), item->FirstElementId(), places) > 0) {
            m_windows.ShowInstances(*movie, places);
        } else {
            ShowNotFound(LibraryStrings::kNoInstanceFound);
        }
        return;
    }
    case kFindFirstSoundFrame:
        if (movie->FindFirstSoundKeyframe(key.id, &place))
            GetUsageListActions().GoToLocation(place);
        else
            ShowNotFound(LibraryStrings::kNoFrameFound);
        return;
    case kViewAllSoundFrames:
        if (movie->CollectSoundKeyframes(key.id, places) > 0)
            m_windows.ShowFrames(places);
        else
            ShowNotFound(LibraryStrings::kNoFrameFound);
        return;
    case kFindFirstImageGraphic:
    case kViewAllImageGraphics: {
        const CBitmapElement* image = movie->FindImage(key.id);
        if (!image)
            return;
        std::vector<int32_t> graphics;
        int32_t graphicId = 0, itemId = 0;
        if (command == kFindFirstImageGraphic) {
            // The found graphic is selected in the library instead of on the stage. SelectItem
            // needs a library item's id, so the graphic's element id is translated first, and a
            // graphic without a library item counts as not found.
            if (movie->FindGraphicUsingImage(image, graphicId) &&
                movie->GetLibraryItemId(ElementKind::Graphic, graphicId, itemId))
                SelectItem(ElementKind::Graphic, itemId);
            else
                ShowNotFound(LibraryStrings::kNoGraphicFound);
        } else if (movie->CollectGraphicsUsingImage(image, graphics) > 0) {
            m_windows.ShowGraphics(*movie, graphics);
        } else {
            ShowNotFound(LibraryStrings::kNoGraphicFound);
        }
        return;
    }
    default:
        return;
    }
}

void CLibraryCore::EditSymbol() {
    const CLibraryRow* row = SelectedRow();
    if (!row || !IsTimelineSymbol(row->Key().kindIndex))
        return;
    EditSymbolByItem(row->Key().id, row->Key().kindIndex);
}

void CLibraryCore::Linkage() {
    CMovieModel* movie = m_movie;
    const CLibraryRow* row = SelectedRow();
    if (!movie || !row)
        return;
    bool changed = false;
    // A folder has no linkage, so for one the dialog is not run and only the refresh below
    // happens.
    if (CLinkage* linkage = FieldsOf(*movie, row->Key()).linkage) {
        // Comparing with a copy shows whether anything changed without a result from the dialog,
        // so closing it with the same values adds no undo step.
        const CLinkage before = *linkage;
        m_windows.RunLinkage(*movie, *linkage);
        changed = !(*linkage == before);
    }
    RefreshLibraryPanel();
    // The dialog edits the movie's own linkage: a change is the document's like any other.
    if (changed)
        AddUndoStep(kLinkageStep);
}

void CLibraryCore::Properties() {
    const CLibraryRow* row = SelectedRow();
    if (!m_movie || !row)
        return;
    const int kind = row->Key().kindIndex;
    if (kind == ElementKind::Image || kind == ElementKind::Sound)
        m_windows.ShowProperties(*m_movie, kind, row->Key().id);
}

// ---- Dragging ----

std::vector<LibraryItemKey> CLibraryCore::DraggedTops() const {
    // Leaves out rows that lie inside another selected row, because they move along with it: with
    // folder F and its item A both selected, only F is kept. Moving A as well would take it out of
    // F. The test also compares a row with itself, so it needs IsInside to be false for that.
    const std::vector<CLibraryRow*> selected = m_rows.SelectedRows();
    std::vector<LibraryItemKey> keys;
    for (const CLibraryRow* row : selected) {
        const bool nested = std::any_of(selected.begin(), selected.end(),
                                        [&](const CLibraryRow* other) { return row->IsInside(other); });
        if (!nested)
            keys.push_back(row->Key());
    }
    return keys;
}

// Keys are stored, not rows, since the rows may be rebuilt before the drop. DropOnRow reads an id
// of 0 in m_dragRow as no grabbed row.
void CLibraryCore::BeginDrag(CLibraryRow* dragRow) {
    m_dragRow = dragRow ? dragRow->Key() : LibraryItemKey{};
    m_dragged = DraggedTops();
    m_dragging = true;
}

bool CLibraryCore::DropOnRow(CLibraryRow* dropRow) {
    // Cleared before the checks, so that a refused drop ends the drag as well.
    m_dragging = false;
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !dropRow || m_dragRow.id == 0 || dropRow->Key() == m_dragRow || !dropRow->IsFolder())
        return false;
    CLibraryFolder* target = FindLibraryFolder(*movie, dropRow->Key().id);
    if (!target)
        return false;
    std::vector<LibraryItemKey> moved;
    for (const LibraryItemKey& key : m_dragged) {
        // The target can be among the dragged keys when several rows are selected, and it is
        // skipped while the others move into it.
        if (key == dropRow->Key())
            continue;
        if (key.kindIndex == kFolderKind) {
            CLibraryFolder* folder = FindLibraryFolder(*movie, key.id);
            // Not into itself or below itself; not where it stands already.
            if (!folder || FolderIsInside(target, folder) || folder->GetParent() == target)
                continue;
            // The whole branch has to fit, not just its top folder: a target at depth 3 and a
            // folder of height 2 give 5, which is refused if it is above the limit. The other
            // dragged keys are still tried.
            if (target->Depth() + folder->Height() > kMaxFolderNesting) {
                quarnel::ShowMessage(FoldersNestedTooDeeplyMessage(*target), quarnel::MessageKind::Warning);
                continue;
            }
            MarkFolderOpen(target);
            MoveLibraryFolder(folder, target);
        } else {
            int32_t* field = FolderFieldOf(*movie, key);
            // An item already in the target folder is not a move, so dropping it there does not by
            // itself cause an undo step.
            if (!field || *field == target->m_id)
                continue;
            MarkFolderOpen(target);
            *field = target->m_id;
        }
        moved.push_back(key);
    }
    if (moved.empty())
        return false;
    // One moved key is enough to get here, and EndMove is then given all the dragged keys, so
    // those that stayed where they were are selected again too.
    EndMove(m_dragged);
    return true;
}

bool CLibraryCore::DropOnEmptySpace() {
    m_dragging = false;
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    bool changed = false;
    for (const LibraryItemKey& key : m_dragged) {
        if (key.kindIndex == kFolderKind) {
            CLibraryFolder* folder = FindLibraryFolder(*movie, key.id);
            // A top-level folder's parent is the movie's root node, so that is what tells that it
            // is there already. Nesting needs no check, as moving to the top cannot make a branch
            // deeper.
            if (!folder || folder->GetParent() == &movie->m_folderRoot)
                continue;
            MoveLibraryFolder(folder, nullptr);
        } else {
            int32_t* field = FolderFieldOf(*movie, key);
            if (!field || *field == 0)
                continue;
            *field = 0;
        }
        changed = true;
    }
    if (!changed)
        return false;
    EndMove(m_dragged);
    return true;
}

// Ends a move with one undo step for the whole drop. The refresh comes first, so that the rows
// found by key are the new ones.
void CLibraryCore::EndMove(const std::vector<LibraryItemKey>& moved) {
    RefreshLibraryPanel();
    m_rows.ClearSelection();
    for (const LibraryItemKey& key : moved) {
        CLibraryRow* row = m_rows.FindRow(key);
        // A row with a negative list index is not in the visible list, for example inside a closed
        // folder, and stays unselected. The focus ends on the last visible row.
        if (row && row->m_listIndex >= 0) {
            m_rows.SetSelected(row, true);
            m_rows.m_focused = row;
        }
    }
    m_windows.RowsChanged();
    AddUndoStep(kMoveStep);
}

void CLibraryCore::DropOnStage(double x, double y) {
    m_dragging = false;
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // Every placement may rebuild the rows: the items are listed first, a folder's in its row order.
    std::vector<LibraryItemKey> items;
    // The lambda calls itself, which needs a std::function with a stated type. Folders are not
    // listed themselves, only the items in them at any depth.
    std::function<void(const CLibraryRow&)> collect = [&](const CLibraryRow& row) {
        if (!row.IsFolder()) {
            items.push_back(row.Key());
            return;
        }
        for (const auto& child : row.m_children)
            collect(*child);
    };
    for (const LibraryItemKey& key : m_dragged)
        if (const CLibraryRow* row = m_rows.FindRow(key))
            collect(*row);
    // The items get the same x and y, so a dropped folder's contents are all placed at one point.
    for (const LibraryItemKey& key : items)
        PlaceLibraryItemOnStage(key.id, key.kindIndex, x, y, movie);
}
