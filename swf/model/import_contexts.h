#pragma once

#include "swf/model/record_arena.h"
#include "swf/tags/tag_base.h"

#include <memory>
#include <vector>

// What the reader leaves beside the timelines, so that the editor's import can find afterwards what a
// named instance or a labelled frame came from. Read ones live in the movie's record arena.
namespace SWFMovieData {

class CMovieClip;
struct FrameRecord;
struct PlaceRecord;

// One per new placement that carries an instance name.
class CElementContext {
public:
    static void* operator new(size_t bytes) { return RecordArena::Allocate(bytes, RecordLane::kTags); }
    static void operator delete(void* context) noexcept { RecordArena::Free(context); }
    virtual ~CElementContext() = default;

    PlaceRecord* m_placeRecord = nullptr; // not owned
    CMovieClip* m_clip = nullptr;         // not owned
    int32_t m_depth = 0;
    int32_t m_frame = 0; // 1-based
};

// One per frame label.
class CFrameContext {
public:
    static void* operator new(size_t bytes) { return RecordArena::Allocate(bytes, RecordLane::kTags); }
    static void operator delete(void* context) noexcept { RecordArena::Free(context); }
    virtual ~CFrameContext() = default;

    FrameRecord* m_frameRecord = nullptr; // not owned
    CMovieClip* m_clip = nullptr;         // not owned
    int32_t m_labelLayer = 0;             // 1-based among the clip's label layers
    int32_t m_frame = 0;                  // 1-based
};

// The tags of one frame as read: the ShowFrame (or, for the last frame, End) that closed it, its
// display-list tags and its action tags, in file order.
class CFrameTagContext {
public:
    static void* operator new(size_t bytes) { return RecordArena::Allocate(bytes, RecordLane::kTags); }
    static void operator delete(void* context) noexcept { RecordArena::Free(context); }
    virtual ~CFrameTagContext();

    std::unique_ptr<TagBase> m_closingTag;
    RecordVector<std::unique_ptr<TagBase>, RecordLane::kTags> m_displayListTags;
    RecordVector<std::unique_ptr<TagBase>, RecordLane::kTags> m_actionTags;
};

} // namespace SWFMovieData
