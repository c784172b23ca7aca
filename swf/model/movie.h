#pragma once

#include "swf/bit_stream.h"
#include "swf/model/import_contexts.h"
#include "swf/model/movie_clip.h"
#include "swf/model/movie_property.h"
#include "swf/model/record_arena.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/bitmap_tags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SWFMovieData {

// The SWF-side movie: what the editor's builder fills and hands to BuildSWF, and what ParseSWF returns.
// Whoever receives one from the library frees it (DeleteMovie, or its destructor).
class CMovie {
public:
    CMovie() = default;
    // In this order: the property (with its symbols), the scenes, the unknown tags, the element and
    // frame contexts (each list last first), the file bytes, the JPEG tables and the ABC block. The
    // blocks of records this empties are kept for the next read (RecordArena::Retiring).
    virtual ~CMovie();
    CMovie(const CMovie&) = delete;
    CMovie& operator=(const CMovie&) = delete;

    std::unique_ptr<CMovieProperty> m_property;          // null until a builder or the reader sets it
    std::vector<std::unique_ptr<CMovieClip>> m_scenes;   // in play order
    std::unique_ptr<TagJpegTables> m_jpegTables;         // a file's JPEGTables, written before stored DefineBits
    std::unique_ptr<TagDoABC> m_abcTag;                  // ActionScript 3 code kept unchanged
    std::vector<std::unique_ptr<TagBase>> m_unknownTags; // tags the reader does not understand
    std::vector<std::unique_ptr<CElementContext>> m_elementContexts; // one per named placement read
    std::vector<std::unique_ptr<CFrameContext>> m_frameContexts;     // one per frame label read
    // Symbols whose character id a later definition of the file took again, and a main timeline that
    // was cut short: kept because the contexts read before may still point into them.
    std::vector<std::unique_ptr<CSymbol>> m_supersededSymbols;

    // The decompressed file (header included) when ParseSWF was asked to keep it; null and 0 otherwise.
    const uint8_t* m_rawFile = nullptr;
    uint32_t m_rawLength = 0;
    // The bytes of the file read: every tag read from it points into them, so they live as long as the
    // movie (m_rawFile shows them when asked to).
    StreamBuffer m_fileBytes;
    uint32_t m_fileLength = 0;
    // Set by a caller that writes the movie once (the editor's builder): BuildSWF then frees what it has
    // written and needs no more (the outlines and styles of shapes, the timelines of sprites, the
    // placements of frame records behind the frame written), so that the file's pieces take its room.
    bool m_writtenOnce = false;
    // Where ParseSWF puts the records it reads (record_arena.h); a record may outlive it.
    RecordArena m_recordArena;
    // Why ParseSWF refused a file that holds more than the format can (a timeline of more frames than it
    // counts, a bitmap larger than the players show); empty otherwise.
    std::string m_readProblem;
};

} // namespace SWFMovieData

extern "C" {
// Frees a movie that ParseSWF returned; null is ignored.
void DeleteMovie(SWFMovieData::CMovie* movie);
}
