// The whole movie's archive layout: the body of project files and of undo snapshots.
#include "model/movie_model.h"

#include <algorithm>
#include <deque>

namespace {

// A list count read from a file. Every element's record takes at least one byte, so a count beyond the bytes
// left can only fail; failing at once spares making that many empty elements first. (An element kind whose
// record is empty, as the sounds' still is, breaks that rule: a movie holding more of them than bytes follow
// them would not load again.)
int32_t ReadListCount(CArchive& ar) {
    int32_t n = ar.ReadInt32();
    if (n > 0 && static_cast<uint64_t>(n) > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "a list longer than the rest of the file");
    return n;
}

template <typename T> void SerializeList(CArchive& ar, int schema, std::vector<std::unique_ptr<T>>& list) {
    if (ar.IsStoring()) {
        SerializeChain(ar, schema, list);
        return;
    }
    for (int32_t k = 0, n = ReadListCount(ar); k < n; ++k) {
        auto item = std::make_unique<T>();
        item->Serialize(ar, schema);
        list.push_back(std::move(item));
    }
}

} // namespace

// string name; int32 stage width, stage height; float32 frame rate; int32 background colour;
// int32 × 6 tool options; bool8 lock current tool; int32 ActionScript version, sound sample rate, sound
// bit rate, sound stereo, JPEG quality, SWF version, compress; int32 current timeline id (read again below);
// int32 × 10 counters: timeline id, scene, symbol, shape, text, image, sound, folder, object, reserved;
// the folder root; int32 folder count and the folders below the root, breadth first;
// count and elements of: scenes, groups, buttons, movie clips, graphics, library items, shapes, texts,
// images, sounds; the fill style table; the line style table;
// int32 edit path count, the path's timeline ids outermost first; int32 current timeline id;
// bool8 show effect and sound names, show tips, show all elements;
// from schema 2 on: int32 count and the fonts kept from an imported SWF.
// Files of the older component formats (old-format flag set) lack the three options, and unless their
// schema is 2 or 3 the edit path and the second current timeline id as well.
void CMovieModel::Serialize(CArchive& ar, int schema) {
    if (ar.IsLoading())
        DeleteContents();
    ar.Field(m_name);
    ar.Field(m_stageWidth);
    ar.Field(m_stageHeight);
    ar.Field(m_frameRate);
    ar.Field(m_background);
    for (int32_t& option : m_toolOptions)
        ar.Field(option);
    ar.Field(m_lockCurrentTool);
    for (int32_t* v : {&m_actionScriptVersion, &m_soundSampleRate, &m_soundBitRate, &m_soundStereo, &m_jpegQuality,
                       &m_swfVersion, &m_compress, &m_currentTimelineId})
        ar.Field(*v);
    for (int32_t* v : {&m_timelineIdCounter, &m_sceneCounter, &m_symbolCounter, &m_shapeIdCounter, &m_textIdCounter,
                       &m_imageIdCounter, &m_soundIdCounter, &m_folderIdCounter})
        ar.Field(*v);
    ar.Field(m_objectIdCounter);
    ar.Field(m_reservedValue);

    m_folderRoot.Serialize(ar, schema);
    SerializeFolders(ar, schema);

    SerializeList(ar, schema, m_scenes);
    SerializeList(ar, schema, m_groups);
    SerializeList(ar, schema, m_buttons);
    SerializeList(ar, schema, m_movieClips);
    SerializeList(ar, schema, m_graphics);
    if (ar.IsLoading())
        AdoptTimelines();
    SerializeList(ar, schema, m_libraryItems);
    SerializeList(ar, schema, m_shapes);
    SerializeList(ar, schema, m_texts);
    SerializeList(ar, schema, m_images);
    SerializeList(ar, schema, m_sounds);
    m_fillStyles.Serialize(ar, schema);
    m_lineStyles.Serialize(ar, schema);

    SerializeEditPath(ar, schema);
    if (ar.IsStoring() || !GetOldFormatFlag()) {
        ar.Field(m_showEffectAndSoundNames);
        ar.Field(m_showTips);
        ar.Field(m_showAllElements);
    } else {
        m_showEffectAndSoundNames = m_showTips = m_showAllElements = true;
    }
    if (schema >= 2 && !(ar.IsLoading() && GetOldFormatFlag()))
        SerializeList(ar, schema, m_embeddedFonts);
    if (ar.IsLoading()) {
        m_snapshots.clear();
        m_currentSnapshot = nullptr;
        ForgetIndexes();
    }
}

// Breadth first: the root's children in order, then the children of each of them in turn, level by level.
// Each folder is written with the id of the folder it hangs from (0 for the root), which is what the reader
// links by: when that field and the tree disagree, the tree is what the user sees and what is kept.
// Reading links each folder as the next sibling of the one before when both name the same parent, else as
// the last child of the first folder, in reading order, with the id it names; folders passed over on the
// way never take children again.
void CMovieModel::SerializeFolders(CArchive& ar, int schema) {
    if (ar.IsStoring()) {
        ar.WriteInt32(CountFolders());
        std::deque<const CLibraryFolder*> parents{&m_folderRoot};
        while (!parents.empty()) {
            const CLibraryFolder* parent = parents.front();
            parents.pop_front();
            const int32_t parentId = parent == &m_folderRoot ? 0 : parent->m_id;
            for (const auto& child : parent->m_children) {
                auto record = child->Clone();
                record->m_parentId = parentId;
                record->Serialize(ar, schema);
                parents.push_back(child.get());
            }
        }
        return;
    }
    std::deque<CLibraryFolder*> read;
    CLibraryFolder* previous = nullptr;
    for (int32_t k = 0, n = ReadListCount(ar); k < n; ++k) {
        auto folder = std::make_unique<CLibraryFolder>();
        folder->Serialize(ar, schema);
        CLibraryFolder* parent = nullptr;
        if (!previous) {
            parent = &m_folderRoot;
        } else if (folder->m_parentId == previous->m_parentId) {
            parent = previous->m_parent;
        } else {
            while (!read.empty() && read.front()->m_id != folder->m_parentId)
                read.pop_front();
            if (read.empty())
                throw quarnel::ArchiveError(quarnel::ArchiveError::Generic,
                                            "a library folder names a parent that is not before it");
            parent = read.front();
        }
        previous = parent->AppendChild(std::move(folder));
        // Refused as soon as a chain passes the limit: the tree so far stays shallow enough to go.
        if (previous->Depth() > kMaxFolderNesting)
            throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, FoldersNestedTooDeeplyMessage(*previous));
        read.push_back(previous);
    }
}

void CMovieModel::SerializeEditPath(CArchive& ar, int schema) {
    if (ar.IsStoring()) {
        std::vector<CTimeline*> path = GetEditPath();
        ar.WriteInt32(static_cast<int32_t>(path.size()));
        for (const CTimeline* t : path)
            ar.WriteInt32(t->m_id);
        ar.WriteInt32(m_currentTimelineId);
        return;
    }
    if (GetOldFormatFlag() && schema != 2 && schema != 3) {
        CTimeline* first = m_scenes.empty() ? nullptr : m_scenes.front().get();
        SetEditPath(first ? std::vector<CTimeline*>{first} : std::vector<CTimeline*>{});
        SetCurrentTimelineRef(first);
        return;
    }
    // Damaged or foreign ids are passed over: a path keeps the timelines that exist, each once.
    const int32_t n = ar.ReadInt32();
    if (n > 0 && static_cast<uint64_t>(n) * 4 > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "an edit path longer than the rest of the file");
    std::vector<CTimeline*> path;
    for (int32_t k = 0; k < n; ++k) {
        CTimeline* t = FindTimeline(ar.ReadInt32());
        if (t && std::find(path.begin(), path.end(), t) == path.end())
            path.push_back(t);
    }
    SetEditPath(path);
    m_currentTimelineId = ar.ReadInt32();
    m_currentTimeline = FindTimeline(m_currentTimelineId);
}

std::unique_ptr<CMovieModel> LoadMovieModel(CArchive& ar, int schema) {
    auto movie = std::make_unique<CMovieModel>();
    movie->Serialize(ar, schema);
    return movie;
}
