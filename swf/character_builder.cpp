/*
 * Turns library symbols into SWF definition tags, appending them to a buffer and returning exact
 * byte counts. Init binds a movie and resets the defined flags and the last id; DefineCharacter
 * then checks a symbol's flag, sets it, and writes either the stored tag or a newly built one,
 * followed by any export. Building recurses into whatever the symbol names before taking an id, so
 * the ids other tags look up through CharacterIdOf are already set. Font records can be added to
 * the symbol list while definitions are being written, so the flags grow on demand.
 */
#include "swf/character_builder.h"

#include "platform/text.h"
#include "swf/glyph_sets.h"
#include "swf/model/button.h"
#include "swf/model/morph_shape.h"
#include "swf/model/movie.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/sound.h"
#include "swf/model/text_field.h"
#include "swf/model/video.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/bitmap_tags.h"
#include "swf/tags/buf_manager.h"
#include "swf/tags/button_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/font_tags.h"
#include "swf/tags/morph_shape_tags.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/sound_tags.h"
#include "swf/tags/sprite_tags.h"
#include "swf/tags/text_tags.h"
#include "swf/tags/video_tags.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using namespace SWFMovieData;

namespace {

[[noreturn]] void BadIndex() {
    throw std::out_of_range("invalid vector<T> subscript");
}

// Appends the record a tag made (nothing when it made none) and returns its size.
uint64_t AppendTag(TagBase& tag, BufManager& out) {
    const uint64_t size = tag.GetBuffer() ? tag.GetTotalSize() : 0;
    if (size)
        out.Append(tag);
    return size;
}

// Bit 0x40 is set in the SWF bitmap fill types 0x40 to 0x43 and clear in solid (0x00) and gradient
// fills (0x10, 0x12). A bitmap fill with no picture attached is left out, so its marker value is
// not looked up as a symbol index.
bool IsBitmapFill(const FillStyleRecord& fill) {
    return (fill.type & 0x40) && fill.bitmap != FillStyleRecord::kNoBitmap;
}

} // namespace

CCharacterBuilder::~CCharacterBuilder() = default;

// The list is reached through a pointer, so even const methods hand out a modifiable one. Either
// Init, BindSymbols or the constructor taking a list must have run before.
CCharacterBuilder::SymbolList& CCharacterBuilder::Symbols() const {
    if (!m_symbols)
        throw std::logic_error("CCharacterBuilder: no movie bound");
    return *m_symbols;
}

namespace {

constexpr int32_t kMaxCharacterId = 0xFFFF;

} // namespace

int CCharacterBuilder::Version() const {
    return m_movie && m_movie->m_property ? m_movie->m_property->m_version : 7;
}

void CCharacterBuilder::Init(CMovie* movie, int32_t mode) {
    if (!movie || !movie->m_property)
        throw std::invalid_argument("CCharacterBuilder::Init: a movie with its property is needed");
    m_movie = movie;
    // Any nonzero mode counts as keep mode.
    m_mode = mode ? kKeepIds : kFreshIds;
    m_symbols = &movie->m_property->m_symbols;
    const size_t count = m_symbols->size();
    m_lastId = 0;
    if (m_mode == kKeepIds) {
        // New ids start above every id in use, so they cannot collide with imported characters:
        // with ids 3, 9 and 5 the next one given is 10. Empty slots in the list are skipped.
        for (const auto& symbol : *m_symbols)
            if (symbol)
                m_lastId = std::max<int32_t>(m_lastId, symbol->m_id);
    } else {
        movie->m_property->Reserve(count + 255);
    }
    m_defined.clear();
    m_defined.reserve(count + 255);
    // One flag per symbol, all unwritten. The spare capacity reserved above serves the font
    // records that DefineFont may append later.
    m_defined.assign(count, 0);
    m_jpegTablesWritten = false;
    // When set, shapes and clips lose their source data once their tags are built, so the movie
    // cannot be written a second time from them.
    m_release = movie->m_writtenOnce;
}

// --- lookups

bool CCharacterBuilder::IsDefined(size_t index) const {
    // An index past the end of the flags reads as not defined, which is the state of a font record
    // appended after Init. Index 0 is not defined either.
    return index >= 1 && index <= m_defined.size() && m_defined[index - 1] != 0;
}

void CCharacterBuilder::MarkDefined(size_t index) {
    if (index < 1)
        return;
    if (m_defined.size() < index)
        m_defined.resize(index, 0);
    m_defined[index - 1] = 1;
}

// Ids rise by one per call and are not handed back. From 65534 the call returns 65535, and the
// next one throws instead of wrapping to 0.
uint16_t CCharacterBuilder::NextId() {
    // Ids are 16-bit: one more would take the id of a character written before.
    if (m_lastId >= kMaxCharacterId)
        throw std::length_error("the movie needs more than 65535 characters, more than a SWF file holds");
    return uint16_t(++m_lastId);
}

// An empty slot inside the range comes back as null, so callers must test the result;
// CharacterIdOf throws for the same slot.
CSymbol* CCharacterBuilder::SymbolAt(int32_t index) const {
    const SymbolList& symbols = Symbols();
    if (index < 1 || size_t(index) > symbols.size())
        BadIndex();
    return symbols[size_t(index) - 1].get();
}

// In fresh mode the id is current only once the symbol has been defined in this run; before that,
// it is whatever the symbol held earlier. Define a character before writing a tag that refers to
// it.
uint16_t CCharacterBuilder::CharacterIdOf(size_t index) const {
    const SymbolList& symbols = Symbols();
    if (index < 1 || index > symbols.size() || !symbols[index - 1])
        BadIndex();
    return symbols[index - 1]->m_id;
}

int32_t CCharacterBuilder::FindSymbolIndex(int32_t id) const {
    if (id <= 0)
        return -1;
    const SymbolList& symbols = Symbols();
    // Ids given in list order sit at or near position id - 1, so this usually spares the full scan
    // below. The 64-bit arithmetic keeps id + 1 from overflowing at the largest int32_t. If an id
    // occurs twice, a holder at one of these positions wins over an earlier one elsewhere.
    for (int64_t position : {int64_t(id) - 1, int64_t(id), int64_t(id) + 1})
        if (position >= 0 && size_t(position) < symbols.size() && symbols[size_t(position)] &&
            symbols[size_t(position)]->m_id == id)
            return int32_t(position);
    for (size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i] && symbols[i]->m_id == id)
            return int32_t(i);
    return -1;
}

// --- definitions

uint64_t CCharacterBuilder::DefineCharacter(size_t index, BufManager& out, bool withExport) {
    if (index < 1 || index > Symbols().size())
        BadIndex();
    // Callers may ask for the same character at each use: repeats add no bytes, and a reference
    // back to a symbol still being written stops here.
    if (IsDefined(index))
        return 0;
    // The definition has to run first, because in fresh mode it gives the symbol the id that the
    // export names.
    uint64_t bytes = WriteDefinition(index, out);
    if (withExport)
        bytes += WriteExport(index, out);
    return bytes;
}

uint64_t CCharacterBuilder::WriteDefinition(size_t index, BufManager& out) {
    // Capping the index keeps a huge size_t from turning negative or wrapping into the valid range
    // when narrowed; SymbolAt then does the range check. A bad index throws here, before the flags
    // are touched.
    CSymbol* symbol = SymbolAt(int32_t(std::min<size_t>(index, INT32_MAX)));
    MarkDefined(index);
    if (!symbol)
        return 0;
    // Keep mode still builds symbols that carry no stored tag, such as a font record added during
    // writing; these take ids above the imported ones.
    if (m_mode == kKeepIds && symbol->GetDefinition())
        return WriteExisting(*symbol, out);
    return BuildDefinition(*symbol, out);
}

uint64_t CCharacterBuilder::WriteExport(size_t index, BufManager& out) {
    const CSymbol* symbol = SymbolAt(int32_t(std::min<size_t>(index, INT32_MAX)));
    return symbol ? WriteExport(*symbol, out) : 0;
}

uint64_t CCharacterBuilder::WriteExport(const CSymbol& symbol, BufManager& out) {
    // The leading "0" is a marker, not part of the name: "0Ball" is exported as "Ball", while
    // "Ball" is not exported at all. The empty test must come first, since the next one reads the
    // first character.
    if (symbol.m_exportName.empty() || symbol.m_exportName.str()[0] != '0')
        return 0;
    TagExportAssets tag;
    tag.Add(symbol.m_id, symbol.m_exportName.str().substr(1));
    tag.Build(Version());
    return AppendTag(tag, out);
}

// The cast is unchecked, so the argument must really be a CShape. A bitmap shared by several fills
// is written at its first use and adds 0 bytes afterwards.
uint64_t CCharacterBuilder::DefineFillBitmaps(const CSymbol& shape, BufManager& out) {
    uint64_t bytes = 0;
    for (const FillStyleRecord& fill : static_cast<const CShape&>(shape).m_fillStyles)
        if (IsBitmapFill(fill))
            bytes += DefineCharacter(fill.bitmap, out);
    return bytes;
}

namespace {

// What the definition of a shape written needs no more.
void ReleaseOutline(CShape& shape) {
    shape.ReleaseRecords();
    shape.m_packedBody.reset();
    shape.m_packedLength = 0;
}

bool HasBitmapFill(const CShape& shape) {
    return std::any_of(shape.m_fillStyles.begin(), shape.m_fillStyles.end(), IsBitmapFill);
}

// The shape as the file needs it: its bitmap fills name the written character ids. The movie keeps its
// symbol indices, so that the same movie can be written again.
void CopyWithBitmapIds(const CShape& shape, const CCharacterBuilder& builder, CShape& copy) {
    // Only the fields listed here reach the tag when a shape has bitmap fills. A field that the
    // shape writer starts to read must be copied here too, or it will be lost for those shapes
    // alone.
    copy.m_lineStyles = shape.m_lineStyles;
    copy.m_fillStyles = shape.m_fillStyles;
    copy.m_styleSets = shape.m_styleSets;
    copy.m_points = shape.m_points;
    copy.m_bounds = shape.m_bounds;
    // The bitmaps must have been defined already. A fill naming symbol 12, whose picture was
    // written with id 4, becomes 4 in the copy and stays 12 in the movie.
    for (FillStyleRecord& fill : copy.m_fillStyles)
        if (IsBitmapFill(fill))
            fill.bitmap = builder.CharacterIdOf(fill.bitmap);
}

} // namespace

// The cases share one order: write what the symbol names, take the id, build the tag, append it.
// Taking the id earlier would give the symbol a smaller id than its dependencies.
uint64_t CCharacterBuilder::BuildDefinition(CSymbol& symbol, BufManager& out) {
    uint64_t bytes = 0;
    switch (symbol.GetKind()) {
    case kShape: {
        auto& shape = static_cast<CShape&>(symbol);
        bytes += DefineFillBitmaps(shape, out);
        TagDefineShape3 tag;
        shape.m_id = NextId();
        tag.SetCharacterId(shape.m_id);
        // A packed body is used ahead of the shape's records, whatever its fills are.
        if (shape.m_packedBody) {
            tag.BuildPacked(shape);
        } else if (HasBitmapFill(shape)) {
            CShape copy;
            CopyWithBitmapIds(shape, *this, copy);
            tag.Build(copy);
        } else {
            tag.Build(shape);
        }
        // The outline is freed before the tag is appended, so the tag must hold its own bytes by
        // this point and not point into the shape.
        if (m_release)
            ReleaseOutline(shape);
        return bytes + AppendTag(tag, out);
    }
    case kMovieClip:
        return BuildSprite(static_cast<CMovieClip&>(symbol), out);
    case kButton: {
        auto& button = static_cast<CBtn&>(symbol);
        // Despite its name, characterId holds a 1-based symbol index here, and a 0 would throw.
        for (const ButtonRecord& record : button.m_records)
            bytes += DefineCharacter(record.characterId, out);
        bool withSound = false;
        // A sound index of 0 means the button event has no sound. The flag is set even when the
        // sound was defined earlier and adds no bytes, because the button still needs its
        // DefineButtonSound.
        for (const SoundInfo& sound : button.m_sounds)
            if (sound.soundIndex) {
                bytes += DefineCharacter(sound.soundIndex, out);
                withSound = true;
            }
        TagDefineButton2 tag;
        button.m_id = NextId();
        tag.SetCharacterId(button.m_id);
        tag.Build(button, *this);
        bytes += AppendTag(tag, out);
        // The sound tag refers to the button by id, so it follows the button's own definition.
        if (withSound) {
            TagDefineButtonSound sounds;
            sounds.Build(button, *this, button.m_id);
            bytes += AppendTag(sounds, out);
        }
        return bytes;
    }
    case kTextField: {
        auto& field = static_cast<CTextField&>(symbol);
        bytes += DefineFontsOf(field, out);
        field.m_id = NextId();
        if (field.m_textKind != CTextField::kStatic) {
            TagDefineEditText tag;
            tag.SetCharacterId(field.m_id);
            tag.Build(field, *this);
            return bytes + AppendTag(tag, out);
        }
        TagDefineText2 tag;
        tag.SetCharacterId(field.m_id);
        tag.m_textMatrix = MatrixRecord{}; // identity
        tag.Build(field, *this);
        return bytes + AppendTag(tag, out);
    }
    case kSound: {
        auto& sound = static_cast<CSound&>(symbol);
        TagDefineSound tag;
        sound.m_id = NextId();
        tag.SetCharacterId(sound.m_id);
        tag.Build(sound);
        return AppendTag(tag, out);
    }
    case kPicture: {
        auto& picture = static_cast<CPicture&>(symbol);
        picture.m_id = NextId();
        // Compression and alpha together choose one of four tags: JPEG gives DefineBitsJPEG3 with
        // alpha and DefineBitsJPEG2 without, anything else gives DefineBitsLossless2 or
        // DefineBitsLossless.
        const bool jpeg = picture.m_compression == CPicture::kJpeg;
        if (jpeg && picture.m_hasAlpha) {
            TagDefBitsJpeg3 tag;
            tag.SetCharacterId(picture.m_id);
            tag.Encode(picture);
            return AppendTag(tag, out);
        }
        if (jpeg) {
            TagDefBitsJpeg2 tag;
            tag.SetCharacterId(picture.m_id);
            tag.Encode(picture);
            return AppendTag(tag, out);
        }
        if (picture.m_hasAlpha) {
            TagDefBitsLossLess2 tag;
            tag.SetCharacterId(picture.m_id);
            tag.Encode(picture);
            return AppendTag(tag, out);
        }
        TagDefBitsLossless tag;
        tag.SetCharacterId(picture.m_id);
        tag.Encode(picture);
        return AppendTag(tag, out);
    }
    case kVideo: {
        auto& video = static_cast<CVideo&>(symbol);
        TagDefineVideoStream tag;
        video.m_id = NextId();
        video.m_streamId = video.m_id;
        // The file writer stores the frames written into its NumFrames (m_frameCountField) at the end.
        tag.Build(video);
        return AppendTag(tag, out);
    }
    case kMorphShape: {
        auto& morph = static_cast<CMorphShape&>(symbol);
        if (morph.m_startShape)
            bytes += DefineFillBitmaps(*morph.m_startShape, out);
        if (morph.m_endShape)
            bytes += DefineFillBitmaps(*morph.m_endShape, out);
        TagDefineMorphShape tag;
        morph.m_id = NextId();
        tag.SetCharacterId(morph.m_id);
        const bool withBitmaps = (morph.m_startShape && HasBitmapFill(*morph.m_startShape)) ||
                                 (morph.m_endShape && HasBitmapFill(*morph.m_endShape));
        // Declared outside the branch below because the tag is built through a pointer that may
        // refer to it.
        CMorphShape copy;
        const CMorphShape* written = &morph;
        if (withBitmaps && morph.m_startShape && morph.m_endShape) {
            copy.m_startShape = std::make_unique<CShape>();
            copy.m_endShape = std::make_unique<CShape>();
            CopyWithBitmapIds(*morph.m_startShape, *this, *copy.m_startShape);
            CopyWithBitmapIds(*morph.m_endShape, *this, *copy.m_endShape);
            copy.m_frameCount = morph.m_frameCount;
            written = &copy;
        }
        tag.Build(*written);
        return bytes + AppendTag(tag, out);
    }
    case kFontRecord: {
        auto& font = static_cast<FontRecord&>(symbol);
        TagDefineFont2 tag;
        font.m_id = NextId();
        // A font that carries its own tag (one kept from a file) is written as it came, glyphs and all.
        const auto* stored = dynamic_cast<const CFontTagBase*>(font.GetDefinition());
        // Through WriteDefinition this is reached only in fresh mode, as keep mode sends stored
        // tags to WriteExisting. The body starts with the 16-bit font id, which must be replaced
        // by the new one, hence the minimum of 2 bytes. A plain DefineFont is rebuilt as
        // DefineFont2 instead.
        if (stored && stored->GetBody() && stored->GetLength() >= 2 && !stored->IsDefineFont()) {
            tag.CopyRecordWithId(*stored, font.m_id);
            return AppendTag(tag, out);
        }
        tag.SetCharacterId(font.m_id);
        tag.BuildDefineFont2(font);
        return AppendTag(tag, out);
    }
    // Such a symbol stays marked as defined but uses up no id.
    default:
        return 0;
    }
}

uint64_t CCharacterBuilder::BuildSprite(CMovieClip& clip, BufManager& out) {
    uint64_t bytes = 0;
    // Everything the sprite's frames name comes first, in layer, frame and placement order. Stream
    // sounds are mixed into the sprite's own stream and never defined.
    for (const auto& layer : clip.m_layers)
        for (const auto& frame : layer->frames) {
            // Event sounds need a character of their own. The bit test excludes stream sounds even
            // if other sync bits are set.
            if (frame->sound && frame->sound->soundIndex && !(frame->sound->sync & SoundInfo::kStream))
                bytes += DefineCharacter(frame->sound->soundIndex, out);
            // A negative index becomes 0, which DefineCharacter rejects with out_of_range.
            for (const auto& placement : frame->placements)
                bytes += DefineCharacter(size_t(std::max(placement->symbolIndex, 0)), out);
        }
    clip.m_id = NextId();
    BufManager frames;
    // SWF allows no definitions inside a sprite, so everything was defined into the outer buffer
    // above. The frames go to a separate buffer that becomes the tag's body; the returned length
    // is ignored because AppendTag counts those bytes with the tag.
    BuildFrames(clip, false, frames, nullptr, 0);
    TagDefineSprite tag;
    tag.SetCharacterId(clip.m_id);
    tag.Build(frames);
    bytes += AppendTag(tag, out);
    // The init actions name the sprite by id and so come after its definition.
    if (clip.m_initAction.Length() > 0) {
        TagDoInitAction init;
        init.m_spriteId = clip.m_id;
        init.Build(clip.m_initAction.Data(), clip.m_initAction.Length());
        bytes += AppendTag(init, out);
    }
    if (m_release) {
        // Swapping with an empty vector frees the storage as well as the layers. The clip keeps
        // its id, so later placements can still refer to it.
        std::vector<std::unique_ptr<LayerRecord>>().swap(clip.m_layers);
        clip.m_initAction.Clear();
    }
    return bytes;
}

// A text may name a font the library lacks; a record is then added and filled with the characters
// in use before it is written. A record that already exists is written without being prepared
// here.
uint64_t CCharacterBuilder::DefineFont(std::string_view fontName, uint8_t style, BufManager& out) {
    size_t index = FindFontRecordIndex(fontName, style);
    if (index == 0) {
        index = AddFontRecord(fontName, style);
        PrepareFontRecord(static_cast<FontRecord&>(*Symbols()[index - 1]));
    }
    return DefineCharacter(index, out);
}

uint64_t CCharacterBuilder::DefineFontsOf(const CSymbol& symbol, BufManager& out) {
    const auto& field = static_cast<const CTextField&>(symbol);
    uint64_t bytes = 0;
    if (field.m_textKind == CTextField::kHtmlEdit)
        for (const TextFontUse& use : field.m_htmlFonts)
            bytes += DefineFont(use.fontName, use.style, out);
    if (field.m_textKind == CTextField::kEdit)
        bytes += DefineFont(field.m_fontName, field.m_fontStyle, out);
    // This loop runs for every text kind, in addition to the fonts gathered above. Runs sharing a
    // font cost nothing after the first.
    for (const TextParagraph& paragraph : field.m_paragraphs)
        for (const TextRun& run : paragraph.runs)
            bytes += DefineFont(run.fontName, run.style, out);
    return bytes;
}

uint64_t CCharacterBuilder::WriteExisting(CSymbol& symbol, BufManager& out) {
    uint64_t bytes = 0;
    // A copy: defining a dependency never changes this list, but the list must not be walked while
    // something could append to it.
    const std::vector<int32_t> dependencies = symbol.m_dependencies;
    // The list holds character ids, not symbol indices, so each is looked up and its 0-based
    // position turned into a 1-based index. Ids that no symbol holds are skipped.
    for (int32_t id : dependencies) {
        const int32_t position = FindSymbolIndex(id);
        if (position >= 0)
            bytes += DefineCharacter(size_t(position) + 1, out);
    }
    TagBase* stored = symbol.GetDefinition();
    // DefineBits data lacks its JPEG encoding tables, which live in a single JPEGTables tag. That
    // tag is written once, ahead of the first such picture, and counted in the returned length.
    if (symbol.GetKind() == kPicture && stored && stored->GetCode() == TagDefBits::kCode && !m_jpegTablesWritten &&
        m_movie && m_movie->m_jpegTables && m_movie->m_jpegTables->GetBuffer()) {
        out.Append(m_movie->m_jpegTables->GetBuffer(), m_movie->m_jpegTables->GetTotalSize());
        bytes += m_movie->m_jpegTables->GetTotalSize();
        m_jpegTablesWritten = true;
    }
    if (symbol.GetKind() == kFontRecord) {
        auto* font = dynamic_cast<CFontTagBase*>(stored);
        // Only the font record receives the computed metrics; the stored tag goes out below as it
        // is.
        if (font && !(font->m_flags & CFontTagBase::kHasLayout))
            ComputeFontLayout(static_cast<FontRecord&>(symbol));
    }
    if (stored && stored->GetBuffer()) {
        out.Append(stored->GetBuffer(), stored->GetTotalSize());
        bytes += stored->GetTotalSize();
    }
    return bytes;
}

// --- fonts

size_t CCharacterBuilder::FindFontRecordIndex(std::string_view fontName, uint8_t style) const {
    const SymbolList& symbols = Symbols();
    for (size_t i = 0; i < symbols.size(); ++i) {
        if (!symbols[i] || symbols[i]->GetKind() != kFontRecord)
            continue;
        const auto& font = static_cast<const FontRecord&>(*symbols[i]);
        if (font.m_style == style && quarnel::EqualsNoCase(font.m_fontName, fontName))
            return i + 1;
    }
    return 0;
}

FontRecord* CCharacterBuilder::FindFontRecord(std::string_view fontName, uint8_t style) const {
    const size_t index = FindFontRecordIndex(fontName, style);
    return index ? static_cast<FontRecord*>(Symbols()[index - 1].get()) : nullptr;
}

size_t CCharacterBuilder::AddFontRecord(std::string_view fontName, uint8_t style) {
    auto font = std::make_unique<FontRecord>();
    font->m_fontName = std::string(fontName);
    font->m_style = style;
    SymbolList& symbols = Symbols();
    // The movie's own list grows through the property's AddSymbol; a list bound on its own is
    // appended to directly.
    if (m_movie && m_movie->m_property && &m_movie->m_property->m_symbols == &symbols)
        return m_movie->m_property->AddSymbol(std::move(font));
    symbols.push_back(std::move(font));
    return symbols.size();
}

void CCharacterBuilder::PrepareFontRecord(FontRecord& font) {
    // The characters must be collected first, because the advances are allocated one per
    // character.
    CollectFontChars(font, Symbols());
    font.AllocAdvances();
}

uint32_t CCharacterBuilder::MaxGlyphCount() const {
    uint32_t count = 0;
    for (const auto& symbol : Symbols())
        if (symbol && symbol->GetKind() == kFontRecord)
            count = std::max(count, static_cast<const FontRecord&>(*symbol).CharacterCount());
    return count;
}

int32_t CCharacterBuilder::MaxAdvance(int32_t height) const {
    int32_t largest = 0;
    for (const auto& symbol : Symbols()) {
        if (!symbol || symbol->GetKind() != kFontRecord)
            continue;
        const auto& font = static_cast<const FontRecord&>(*symbol);
        // In fresh mode the stored table is ignored and the record's own advances count.
        const auto* stored = m_mode == kKeepIds ? dynamic_cast<const CFontTagBase*>(font.GetDefinition()) : nullptr;
        if (stored && stored->m_advanceTable) {
            // The stored table lies inside the font's body: one SI16 per glyph.
            const uint8_t* p = stored->m_advanceTable;
            // Each advance is read as two little-endian bytes, which also works at odd addresses:
            // 34 12 gives 0x1234 = 4660, and FF FF gives -1 through the signed cast.
            for (uint32_t i = 0; i < stored->m_glyphCount; ++i, p += 2)
                largest = std::max(largest, PixelRoundedAdvance(int16_t(p[0] | p[1] << 8), height));
            continue;
        }
        for (int16_t advance : font.m_advances)
            largest = std::max(largest, PixelRoundedAdvance(advance, height));
    }
    return largest;
}

void CCharacterBuilder::ComputeFontLayout(FontRecord& font) {
    const auto* stored = dynamic_cast<const CFontTagBase*>(font.GetDefinition());
    if (!stored)
        return;
    std::vector<std::unique_ptr<CShape>> glyphs;
    // When the glyphs cannot be parsed, the record keeps the metrics it had.
    if (!stored->ParseGlyphs(glyphs))
        return;
    font.AllocAdvances();
    int64_t tallest = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const CShape& glyph = *glyphs[i];
        int64_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        for (size_t p = 0; p < glyph.m_points.size(); ++p) {
            const ShapePoint& point = glyph.m_points[p];
            // The first point seeds the box; starting from 0 would stretch it to the origin for
            // glyphs that lie away from it.
            if (p == 0) {
                xMin = xMax = point.x;
                yMin = yMax = point.y;
            }
            xMin = std::min<int64_t>(xMin, point.x);
            xMax = std::max<int64_t>(xMax, point.x);
            yMin = std::min<int64_t>(yMin, point.y);
            yMax = std::max<int64_t>(yMax, point.y);
        }
        int64_t width = std::llabs(xMax - xMin);
        // Widths above 5000 are scaled down by 20, and a glyph without width counts as 400. A
        // width of 10240 becomes 512, and the factor 1.21 below makes it 619 after truncation.
        if (width > 5000)
            width /= 20;
        if (width == 0)
            width = 400;
        if (i < font.m_advances.size())
            font.m_advances[i] = int16_t(std::clamp<int64_t>(int64_t(double(width) * 1.21), INT16_MIN, INT16_MAX));
        tallest = std::max<int64_t>(tallest, std::llabs(yMax - yMin));
    }
    // The height is scaled once for the whole font, after the tallest glyph is known. A tallest
    // glyph of 1010 gives a height of 1222, split into an ascent of 814 and a descent of 407.
    if (tallest > 5000)
        tallest /= 20;
    const int64_t height = int64_t(double(tallest) * 1.21);
    font.m_ascent = int16_t(std::clamp<int64_t>(int64_t(double(2 * height) / 3), INT16_MIN, INT16_MAX));
    font.m_descent = int16_t(std::clamp<int64_t>(int64_t(double(height) / 3), INT16_MIN, INT16_MAX));
    font.m_leading = 0;
}

int32_t PixelRoundedAdvance(int32_t advance, int32_t height) {
    // The product is formed in 64 bits so that it cannot overflow. An advance of 512 at height 240
    // scales to 120 twips, which is 6 pixels, and the result is 140: the extra pixel is added even
    // when the division leaves no remainder.
    const auto scaled = int16_t(int64_t(advance) * height / 1024);
    return (scaled / 20 + 1) * 20;
}
