#pragma once

#include "swf/model/import_contexts.h"
#include "swf/model/timeline_records.h"
#include "swf/tags/tag_base.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CProgressJob;
class CSoundImpl;
class TagJpegTables;

namespace SWFMovieData {
class CMovie;
class CMovieClip;
} // namespace SWFMovieData

// What the parsers of one file share: the main timeline's parser and the nested parsers of its sprites
// add to the same lists.
struct SpriteParseShared {
    std::vector<int32_t> definedIds; // every definition's id in file order
    // One sound per stream-sound segment, with its stream item (the sound of a frame record of a stream
    // sound layer, or kept in unplacedItems when no record took it).
    std::vector<std::unique_ptr<CSoundImpl>> streamSounds;
    std::vector<SWFMovieData::SoundInfo*> streamItems;
    std::vector<std::unique_ptr<SWFMovieData::SoundInfo>> unplacedItems;
    // 1 until content the import cannot keep is met (DefineShape4, morph shapes, DefineFont3,
    // PlaceObject3, DoABC, tags without a handler; the reader adds stream sounds it cannot keep).
    int32_t supported = 1;
    int32_t nesting = 0; // sprites being parsed inside sprites
};

// Reads one SWF tag stream (a file's body after its header fields, or a DefineSprite's tags) into the
// movie and a clip: every definition becomes a symbol at position id - 1 of the movie's symbol list,
// the display list becomes one layer per depth (in ascending depth) with a frame record per change,
// and labels, frame actions and sounds go to layers of their own, appended after the display layers:
// event sound layers, the stream sound layer, label layers, the action layer. Runs of moves at the
// same rate fold into motion tweens unless the mode is nonzero.
//
// The stream's bytes must outlive the movie's use of its tags (the reader keeps them in the movie).
// Tag headers and bodies are read within [data, data + length): what lies beyond reads as zeros, so a
// cut stream ends as if an End tag followed. A removal of a depth without a layer ends the stream at
// once (the clip keeps what was read, but a main timeline cut so is not added to the scenes).
//
// Cancelling the job throws CWorkCancel; nothing is finished then.
class CSpriteParser {
public:
    CSpriteParser(SWFMovieData::CMovie& movie, SWFMovieData::CMovieClip& clip, SpriteParseShared& shared,
                  const uint8_t* data, size_t length, CProgressJob* job, int span);
    virtual ~CSpriteParser();
    CSpriteParser(const CSpriteParser&) = delete;
    CSpriteParser& operator=(const CSpriteParser&) = delete;

    // Always 1.
    virtual int Parse(int32_t mode);
    // Whether the stream ended with its End tag (a main timeline then joins the movie's scenes).
    bool EndReached() const { return m_endReached; }

    class CParseException {
    public:
        int32_t m_code = 1;
        std::string m_message;
    };

private:
    using Handler = void (CSpriteParser::*)(std::unique_ptr<TagBase>);
    static Handler HandlerOf(uint32_t code);

    void OnEnd(std::unique_ptr<TagBase> tag);
    void OnShowFrame(std::unique_ptr<TagBase> tag);
    void OnDefinition(std::unique_ptr<TagBase> tag);
    void OnPlaceObject(std::unique_ptr<TagBase> tag);
    void OnPlaceObject2(std::unique_ptr<TagBase> tag);
    void OnRemoveObject(std::unique_ptr<TagBase> tag);
    void OnJpegTables(std::unique_ptr<TagBase> tag);
    void OnBackground(std::unique_ptr<TagBase> tag);
    void OnFrameAction(std::unique_ptr<TagBase> tag);
    void OnFontInfo(std::unique_ptr<TagBase> tag);
    void OnEventSound(std::unique_ptr<TagBase> tag);
    void OnButtonSounds(std::unique_ptr<TagBase> tag);
    void OnStreamHead(std::unique_ptr<TagBase> tag);
    void OnStreamBlock(std::unique_ptr<TagBase> tag);
    void OnLabel(std::unique_ptr<TagBase> tag);
    void OnExportNames(std::unique_ptr<TagBase> tag);
    void OnInitAction(std::unique_ptr<TagBase> tag);
    void OnVideoFrame(std::unique_ptr<TagBase> tag);
    void OnAbc(std::unique_ptr<TagBase> tag);
    void OnUnknown(std::unique_ptr<TagBase> tag);

    void Unsupported() { m_shared.supported = 0; }
    int Version() const;
    SWFMovieData::CSymbol* SymbolWithId(uint32_t id) const;
    // The display layer of the depth, searched from the end; null when none.
    SWFMovieData::LayerRecord* LayerOfDepth(int32_t depth) const;
    // Makes a display layer for the depth at the position (in both lists).
    SWFMovieData::LayerRecord& InsertLayer(size_t position, int32_t depth, int32_t flags);
    // Sets the layer open-ended, drops its record at the current frame and appends the new one.
    void PutRecord(SWFMovieData::LayerRecord& layer, std::unique_ptr<SWFMovieData::FrameRecord> record);
    std::unique_ptr<SWFMovieData::FrameRecord> NewRecord();
    void ToDisplayList(std::unique_ptr<TagBase> tag);
    void StartStreamSegment(const CSoundImpl* formatOf);
    void PlacePendingSounds();
    // The frame's actions and sounds join their layers; the next frame begins.
    void CloseFrame();
    void Finish();

    SWFMovieData::CMovie& m_movie;
    SWFMovieData::CMovieClip& m_clip;
    SpriteParseShared& m_shared;
    const uint8_t* m_data;
    size_t m_length;
    CProgressJob* m_job;
    int m_span;

    std::unique_ptr<SWFMovieData::CFrameTagContext> m_context;
    std::unique_ptr<SWFMovieData::FrameRecord> m_spareRecord; // a blank record for NewRecord to reuse
    int32_t m_mode = 0;
    int32_t m_currentFrame = 1;
    int32_t m_streamGap = 0;
    std::string m_pendingScript;
    bool m_pendingScriptLast = false; // the frame's first DoAction came after display-list tags
    std::unique_ptr<SWFMovieData::LayerRecord> m_actionLayer;
    std::unique_ptr<SWFMovieData::LayerRecord> m_streamLayer;
    const TagJpegTables* m_jpegTables = nullptr;
    CSoundImpl* m_streamSound = nullptr;
    uint32_t m_streamBlockSamples = 0; // the samples per block the stream's head announced
    std::vector<std::unique_ptr<SWFMovieData::LayerRecord>> m_labelLayers;
    std::vector<int32_t> m_depths;                         // parallel to the clip's display layers, ascending
    std::vector<std::pair<int32_t, int32_t>> m_maskRanges; // (depth, clip depth)
    std::vector<std::unique_ptr<SWFMovieData::SoundInfo>> m_pendingSounds;
    std::vector<std::unique_ptr<SWFMovieData::LayerRecord>> m_eventSoundLayers;
    bool m_endReached = false;
};

// Runs a parser over the stream and destroys it, also when an exception passes; whether the End tag
// was reached.
bool ParseSprite(SWFMovieData::CMovie& movie, SWFMovieData::CMovieClip& clip, SpriteParseShared& shared,
                 const uint8_t* data, size_t length, CProgressJob* job, int span, int32_t mode);

// Style sets of a shape read from a file name styles by position; a position beyond the shape's
// lists becomes 0 (none), so that every reader of the shape may index the lists.
void ClampStyleSets(SWFMovieData::CSymbol& shape);
