#pragma once

#include "swf/model/font_record.h"
#include "swf/model/symbol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class BufManager;
class CProgressJob;
class CStreamSoundMixer;

namespace SWFMovieData {
class CMovie;
class CMovieClip;
struct FrameRecord;
struct LayerRecord;
} // namespace SWFMovieData

// Turns the library symbols of a SWF-side movie into definition tags, and its timelines into frames.
//
// Definitions are written on demand: the frame writer asks for a character right before its first
// placement, and every character a definition names (the bitmaps of its fills, a clip's placed
// characters, a button's characters and sounds, a text's fonts) is written before it, so that each
// one takes a smaller id and stands earlier in the file. Ids are given in the order of writing,
// consecutive from 1 (fresh mode) or after the largest id the movie holds (keep mode, where an
// imported symbol that still carries its definition tag is written from that tag unchanged).
//
// Every routine that appends returns the bytes it appended, including what it wrote on its behalf;
// the sums are exact, and the frame writer uses them as the lengths of timelines.
//
// Symbol indices are 1-based positions in the movie's symbol list; an index outside it throws
// std::out_of_range ("invalid vector<T> subscript").
class CCharacterBuilder {
public:
    using SymbolList = std::vector<std::unique_ptr<SWFMovieData::CSymbol>>;

    enum Mode : int32_t { kFreshIds = 0, kKeepIds = 1 };

    CCharacterBuilder() = default;
    // Bound to a symbol list alone, for the definition writers that only look symbols up.
    explicit CCharacterBuilder(SymbolList& symbols) : m_symbols(&symbols) {}
    virtual ~CCharacterBuilder();
    CCharacterBuilder(const CCharacterBuilder&) = delete;
    CCharacterBuilder& operator=(const CCharacterBuilder&) = delete;

    // Binds the builder to the movie (its property must be set). Keep mode: the last id is the largest
    // id any symbol holds. Fresh mode: the last id is 0 and the symbol list reserves room for 255 more.
    void Init(SWFMovieData::CMovie* movie, int32_t mode);
    void BindSymbols(SymbolList* symbols) { m_symbols = symbols; }
    SymbolList& Symbols() const;
    SWFMovieData::CMovie* Movie() const { return m_movie; }
    int32_t GetMode() const { return m_mode; }
    int32_t LastId() const { return m_lastId; }
    // The SWF version of the bound movie (7 without one).
    int Version() const;

    // --- definitions

    // 0 when the symbol is defined already; else its definition and, when asked, its export.
    uint64_t DefineCharacter(size_t index, BufManager& out, bool withExport = true);
    // Marks the index defined first (so a cycle ends), then writes the stored tag (keep mode) or a new
    // definition.
    uint64_t WriteDefinition(size_t index, BufManager& out);
    // A new definition by the symbol's kind, dependencies first; 0 bytes for a plain symbol.
    uint64_t BuildDefinition(SWFMovieData::CSymbol& symbol, BufManager& out);
    // An ExportAssets of the one symbol when its export name begins with "0"; else nothing.
    uint64_t WriteExport(size_t index, BufManager& out);
    uint64_t WriteExport(const SWFMovieData::CSymbol& symbol, BufManager& out);
    // Keep mode: the stored definition unchanged, after the characters its id list names.
    uint64_t WriteExisting(SWFMovieData::CSymbol& symbol, BufManager& out);

    bool IsDefined(size_t index) const;
    void MarkDefined(size_t index);
    uint16_t NextId();
    // The character id held by the symbol at the 1-based index.
    uint16_t IdOfSymbol(size_t index) const { return CharacterIdOf(index); }
    uint16_t CharacterIdOf(size_t index) const;
    // The 0-based position of the symbol holding the id (positions id - 1, id and id + 1 first), or -1.
    int32_t FindSymbolIndex(int32_t id) const;

    // --- fonts

    // The first font record whose name equals the given one ignoring case and whose style is equal:
    // its 1-based index (0 when none), or the record itself (null when none).
    size_t FindFontRecordIndex(std::string_view fontName, uint8_t style) const;
    SWFMovieData::FontRecord* FindFontRecord(std::string_view fontName, uint8_t style) const;
    // Appends a new font record of that name and style; its 1-based index.
    size_t AddFontRecord(std::string_view fontName, uint8_t style);
    // Collects the characters of every text that uses the record and zeroes one advance per character.
    void PrepareFontRecord(SWFMovieData::FontRecord& font);
    // The largest character count of the movie's font records (0 when none).
    uint32_t MaxGlyphCount() const;
    // The largest pixel-rounded advance at `height` twips over every glyph of every font record (in keep
    // mode from the stored font's advance table when it has one).
    int32_t MaxAdvance(int32_t height) const;
    // Keep mode, a font record read from a file without layout: advances from the glyphs' widths,
    // ascent and descent from the tallest glyph.
    static void ComputeFontLayout(SWFMovieData::FontRecord& font);

    // --- timelines

    // A scene's frames (keep mode with a stored DefineSprite: that sprite's tags unchanged).
    uint64_t BuildTimeline(SWFMovieData::CMovieClip& clip, BufManager& out, CProgressJob* job, int budget);
    // Every frame of the timeline into `frames`; the sprite form starts with the UI16 frame count.
    uint64_t BuildFrames(SWFMovieData::CMovieClip& clip, bool sceneForm, BufManager& frames, CProgressJob* job,
                         int budget);

private:
    struct Timeline;

    uint64_t DefineFontsOf(const SWFMovieData::CSymbol& field, BufManager& out);
    uint64_t DefineFont(std::string_view fontName, uint8_t style, BufManager& out);
    uint64_t DefineFillBitmaps(const SWFMovieData::CSymbol& shape, BufManager& out);
    uint64_t BuildSprite(SWFMovieData::CMovieClip& clip, BufManager& out);

    uint64_t WriteKeyframe(Timeline& t, BufManager& out, const SWFMovieData::FrameRecord& record,
                           const SWFMovieData::FrameRecord* previous, int32_t frame, size_t layer);
    uint64_t WritePlacement(Timeline& t, BufManager& out, const SWFMovieData::FrameRecord& record,
                            const SWFMovieData::FrameRecord* previous, size_t placement, int32_t frame, size_t layer);
    uint64_t WriteMotionStep(Timeline& t, BufManager& out, const SWFMovieData::FrameRecord& previous,
                             const SWFMovieData::FrameRecord& record, size_t placement, int32_t frame, size_t layer);
    uint64_t WriteShapeTweenStep(Timeline& t, BufManager& out, const SWFMovieData::FrameRecord& record,
                                 const SWFMovieData::FrameRecord& next, int32_t frame, size_t layer);
    uint64_t WriteVideoAdvance(Timeline& t, BufManager& out, const SWFMovieData::FrameRecord& record, int32_t spanStart,
                               int32_t frame, size_t layer);
    uint64_t WriteRemove(Timeline& t, BufManager& out, size_t placement, size_t layer);
    uint64_t WriteStreamBlock(Timeline& t, BufManager& out);
    uint64_t WriteFrameActions(Timeline& t, BufManager& out, const std::vector<size_t>& current, int32_t frame,
                               bool last);
    bool IsLastScene(const SWFMovieData::CMovieClip& clip) const;
    SWFMovieData::CSymbol* SymbolAt(int32_t index) const;

    SWFMovieData::CMovie* m_movie = nullptr;
    std::vector<int32_t> m_defined;
    int32_t m_lastId = 0;
    int32_t m_mode = kFreshIds;
    bool m_jpegTablesWritten = false;
    bool m_release = false; // the movie is written once: what is written is freed

    SymbolList* m_symbols = nullptr;
};

// An advance in 1/1024 em at `height` twips, as static texts place glyphs: whole pixels rounded down,
// plus one pixel: ((advance x height / 1024, kept to 16 bits) / 20 + 1) x 20 twips.
int32_t PixelRoundedAdvance(int32_t advance, int32_t height);
