/*
 * Turns the tag stream of one timeline into a clip's layers of frame records, and files the
 * characters it defines in the movie's symbol table. Parse walks the records and hands each to the
 * handler its code selects; handlers stamp their records with the current frame number, and
 * ShowFrame closes that frame and advances it. Display-list tags edit the clip's layers at once,
 * whereas scripts and sounds wait in pending members until the frame closes. Label, action and
 * sound layers stay apart until Finish appends them. A nested sprite gets a parser of its own that
 * shares the movie and the SpriteParseShared state.
 */
#include "swf/sprite_parser.h"

#include "platform/progress_job.h"
#include "swf/model/button.h"
#include "swf/model/font_record.h"
#include "swf/model/morph_shape.h"
#include "swf/model/movie.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/text_field.h"
#include "swf/model/video.h"
#include "swf/sound/sound_impl.h"
#include "swf/swf_texts.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/bitmap_tags.h"
#include "swf/tags/button_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/font_tags.h"
#include "swf/tags/morph_shape_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/sound_tags.h"
#include "swf/tags/sprite_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "swf/tags/text_tags.h"
#include "swf/tags/video_tags.h"
#include "swf/transform_tests.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <stdexcept>

using namespace SWFMovieData;

namespace {

// Sprites never hold sprites in a valid file; a damaged one could nest them until the stack runs out.
constexpr int32_t kMaxSpriteNesting = 32;
// Ids are 16 bits wide and id n sits in slot n - 1, so the symbol table needs at most 65535 slots.
constexpr size_t kMaxCharacterId = 0xFFFF;

// The result is cut at 63 characters, and the format must take exactly one int.
std::string Formatted(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::unique_ptr<LayerRecord> NewLayer(std::string name, int32_t frameCount = 0) {
    auto layer = std::make_unique<LayerRecord>();
    layer->name = std::move(name);
    layer->flags = LayerRecord::kNormal;
    layer->frameCount = frameCount;
    return layer;
}

// Reads a little-endian value from the stream; bytes beyond its end read as zeros.
uint32_t ReadLE(const uint8_t* data, size_t length, size_t offset, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        if (offset + size_t(i) < length)
            v |= uint32_t(data[offset + size_t(i)]) << (8 * i);
    return v;
}

// A record as NewRecord makes it, whatever its start frame.
bool IsBlank(const FrameRecord& r) {
    // PutRecord recycles a record only when this holds. A content field added to FrameRecord has
    // to be tested here as well, or its old value would leak into a reused record.
    return r.tweenKind == FrameRecord::kKeyframe && r.placements.empty() && !r.sound && r.label.empty() &&
           r.actionScript.empty() && r.actions.Empty();
}

// The tag as the class of its code: each handler is reached only for codes MakeTag makes that class
// (or a class derived from it) for, so no run-time type test is needed.
template <class T> T* As(TagBase* tag) {
    // Builds with NDEBUG drop this check; the cast below then rests entirely on HandlerOf and
    // MakeTag agreeing on the class for a code.
    assert(dynamic_cast<T*>(tag) == tag);
    return static_cast<T*>(tag);
}

} // namespace

// Style numbers count from 1, with 0 for no style, so a number equal to the size is still valid:
// with 3 fills, 3 stays and 4 becomes 0. The symbol must really be a CShape, since the cast does
// not test it.
void ClampStyleSets(CSymbol& symbol) {
    auto& shape = static_cast<CShape&>(symbol);
    const size_t fills = shape.m_fillStyles.size(), lines = shape.m_lineStyles.size();
    for (StyleSetRecord& set : shape.m_styleSets) {
        if (set.fillStyle0 > fills)
            set.fillStyle0 = 0;
        if (set.fillStyle1 > fills)
            set.fillStyle1 = 0;
        if (set.lineStyle > lines)
            set.lineStyle = 0;
    }
    // The points need no clamping: the shape readers add each style set before a point names it, and
    // they never drop one.
}

// Null data counts as an empty stream, whatever length says. The bytes, the movie, the clip and
// the shared state must stay valid while the parser works on them.
CSpriteParser::CSpriteParser(CMovie& movie, CMovieClip& clip, SpriteParseShared& shared, const uint8_t* data,
                             size_t length, CProgressJob* job, int span)
    : m_movie(movie), m_clip(clip), m_shared(shared), m_data(data), m_length(data ? length : 0), m_job(job),
      m_span(span) {
    // The handlers reach through m_property without testing it, so a movie that lacks one is
    // refused here.
    if (!m_movie.m_property)
        throw std::invalid_argument("CSpriteParser: the movie has no property");
}

CSpriteParser::~CSpriteParser() = default;

CSpriteParser::Handler CSpriteParser::HandlerOf(uint32_t code) {
    // Filled once for the process; every code without an entry is an unknown tag.
    static const std::array<Handler, 1024> table = [] {
        // A tag code has 10 bits, so 1024 slots cover the whole range. A slot left null is
        // answered with OnUnknown below.
        std::array<Handler, 1024> t{};
        const auto set = [&](std::initializer_list<uint32_t> codes, Handler h) {
            for (uint32_t c : codes)
                t[c] = h;
        };
        set({TagEnd::kCode}, &CSpriteParser::OnEnd);
        set({TagShowFrame::kCode}, &CSpriteParser::OnShowFrame);
        set({TagDefineShape::kCode,      TagDefineShape2::kCode,     TagDefineShape3::kCode,
             TagDefineShape4::kCode,     TagDefBits::kCode,          TagDefBitsJpeg2::kCode,
             TagDefBitsJpeg3::kCode,     TagDefBitsLossless::kCode,  TagDefBitsLossLess2::kCode,
             TagDefineButton::kCode,     TagDefineButton2::kCode,    TagDefineFont::kCode,
             TagDefineFont2::kCode,      TagDefineFont3::kCode,      TagDefineText::kCode,
             TagDefineText2::kCode,      TagDefineEditText::kCode,   TagDefineSound::kCode,
             TagDefineSprite::kCode,     TagDefineMorphShape::kCode, TagDefineMorphShape2::kCode,
             TagDefineVideoStream::kCode},
            &CSpriteParser::OnDefinition);
        set({TagPlaceObject::kCode}, &CSpriteParser::OnPlaceObject);
        set({TagRemoveObject::kCode, TagRemoveObject2::kCode}, &CSpriteParser::OnRemoveObject);
        set({TagJpegTables::kCode}, &CSpriteParser::OnJpegTables);
        set({TagBackGroundColor::kCode}, &CSpriteParser::OnBackground);
        set({TagDoAction::kCode}, &CSpriteParser::OnFrameAction);
        set({TagDefineFontInfo::kCode, TagDefineFontInfo2::kCode}, &CSpriteParser::OnFontInfo);
        set({TagStartSound::kCode}, &CSpriteParser::OnEventSound);
        set({TagDefineButtonSound::kCode}, &CSpriteParser::OnButtonSounds);
        set({TagSoundStreamHead::kCode, TagSoundStreamHead2::kCode}, &CSpriteParser::OnStreamHead);
        set({TagSoundStreamBlock::kCode}, &CSpriteParser::OnStreamBlock);
        set({TagPlaceObject2::kCode, TagPlaceObject3::kCode}, &CSpriteParser::OnPlaceObject2);
        set({TagFrameLabel::kCode}, &CSpriteParser::OnLabel);
        set({TagExportAssets::kCode}, &CSpriteParser::OnExportNames);
        set({TagDoInitAction::kCode}, &CSpriteParser::OnInitAction);
        set({TagVideoFrame::kCode}, &CSpriteParser::OnVideoFrame);
        set({TagDoABC::kCode}, &CSpriteParser::OnAbc);
        return t;
    }();
    const Handler h = table[code & 1023];
    return h ? h : &CSpriteParser::OnUnknown;
}

int CSpriteParser::Version() const {
    return m_movie.m_property->m_version;
}

// The result can be null, because a tag may name an id that has not been defined. Callers that
// cast it test its kind first.
SWFMovieData::CSymbol* CSpriteParser::SymbolWithId(uint32_t id) const {
    return FindSymbolById(m_movie.m_property->m_symbols, id);
}

// Returns 1 however the stream ends; m_endReached tells whether OnEnd ran. An exception other than
// CParseException leaves before Finish, so the separately kept layers do not reach the clip. The
// depth list and those layers are not reset here, which is why a parser serves one Parse.
int CSpriteParser::Parse(int32_t mode) {
    m_mode = mode;
    m_currentFrame = 1;
    m_streamGap = 0;
    m_pendingScript.clear();
    m_context = std::make_unique<CFrameTagContext>();
    const int base = m_job ? m_job->GetPos() : 0;
    size_t position = 0;
    bool ended = false;
    try {
        while (position < m_length) {
            if (m_job) {
                // Progress runs from base to base + span in proportion to the bytes passed: with a
                // span of 200 and 250 of 1000 bytes behind, the job stands at base + 50. The
                // product is taken in 64 bits because a long stream times the span can exceed 32.
                const int64_t consumed = int64_t(position) * m_span / int64_t(std::max<size_t>(m_length, 1));
                m_job->Step(base + int(consumed), true);
                if (m_job->IsCancelled())
                    m_job->Cancel();
            }
            TagRecord record;
            // The low 6 bits hold the length and the upper 10 the code: the bytes 0x43 0x02 read
            // as 0x0243, which is code 9 with a body of 3 bytes.
            const uint32_t word = ReadLE(m_data, m_length, position, 2);
            record.code = word >> 6;
            uint64_t declared = word & 0x3F;
            record.headerSize = 2;
            // A length field of 63 says that the real length follows in 4 bytes, so a body of
            // exactly 63 bytes needs the long form too.
            if (declared == 0x3F) {
                declared = ReadLE(m_data, m_length, position + 2, 4);
                record.headerSize = 6;
            }
            const size_t bodyStart = position + record.headerSize;
            // A header cut by the end puts bodyStart behind m_length; the test keeps the unsigned
            // subtraction from wrapping and makes the body empty.
            const size_t available = bodyStart < m_length ? m_length - bodyStart : 0;
            record.length = uint32_t(std::min<uint64_t>(declared, available));
            // A record cut by the end of the stream keeps the bytes present; its header lies inside
            // the buffer or in the zeros behind it.
            record.buffer = m_data + position;
            // With 1 byte left in the stream, headerSize drops from 2 to 1, so header and body
            // together stay within the buffer.
            if (bodyStart > m_length)
                record.headerSize = uint32_t(m_length - position);
            const uint32_t code = record.code;
            (this->*HandlerOf(code))(MakeTag(record));
            if (code == TagEnd::kCode) {
                ended = true;
                break;
            }
            // Each round moves on by at least the 2 header bytes or reaches the end, so the loop
            // terminates. The sum is 64-bit because a declared length can be as large as
            // 0xFFFFFFFF.
            position = size_t(std::min<uint64_t>(uint64_t(bodyStart) + declared, m_length));
        }
        // Whatever lies behind the stream reads as zeros: a stream without its End ends as if one
        // followed.
        if (!ended) {
            // Static so that the bytes outlive this call: OnEnd may hand the tag to the clip as a
            // frame's closing tag.
            static const uint8_t kEnd[2] = {0, 0};
            OnEnd(MakeTag(TagRecord{0, 0, kEnd, 2}));
        }
    } catch (const CParseException&) {
        // A removal of a depth that has no layer: what was read stays.
    }
    // Also runs after a CParseException, so labels, actions and sounds of the frames closed before
    // it reach the clip. OnEnd has not run in that case, and the layer lengths stay as the
    // handlers left them.
    Finish();
    return 1;
}

// Appends the separate layers behind the depth layers in the order event sounds, stream, labels,
// actions. It must come last: afterwards m_clip.m_layers no longer matches m_depths index for
// index, which LayerOfDepth and InsertLayer depend on.
void CSpriteParser::Finish() {
    for (auto& layer : m_eventSoundLayers)
        m_clip.m_layers.push_back(std::move(layer));
    m_eventSoundLayers.clear();
    if (m_streamLayer)
        m_clip.m_layers.push_back(std::move(m_streamLayer));
    for (auto& layer : m_labelLayers)
        m_clip.m_layers.push_back(std::move(layer));
    m_labelLayers.clear();
    if (m_actionLayer)
        m_clip.m_layers.push_back(std::move(m_actionLayer));
    // Sounds met after the last ShowFrame have no frame: the stream items among them stay reachable
    // for the reader until it is done.
    for (auto& pending : m_pendingSounds)
        if (pending && (pending->sync & SoundInfo::kStream))
            m_shared.unplacedItems.push_back(std::move(pending));
    m_pendingSounds.clear();
}

// Takes the blank record PutRecord set aside, if there is one, and saves an allocation. Setting
// startFrame is enough, since such a record is otherwise as good as new.
std::unique_ptr<FrameRecord> CSpriteParser::NewRecord() {
    auto record = m_spareRecord ? std::move(m_spareRecord) : std::make_unique<FrameRecord>();
    record->startFrame = m_currentFrame;
    return record;
}

// m_depths[i] is the depth of m_clip.m_layers[i]. This needs a clip that starts without layers and
// InsertLayer as the one place that adds any before Finish. A depth can occur twice among
// mask-group layers (see OnPlaceObject2); searching from the back finds the later one.
LayerRecord* CSpriteParser::LayerOfDepth(int32_t depth) const {
    for (size_t i = m_depths.size(); i-- > 0;)
        if (m_depths[i] == depth)
            return m_clip.m_layers[i].get();
    return nullptr;
}

// Inserts at the same index in both lists to keep them parallel. The layers are held by
// unique_ptr, so pointers and references to them survive the shifting of the vector.
LayerRecord& CSpriteParser::InsertLayer(size_t position, int32_t depth, int32_t flags) {
    auto layer = NewLayer(Formatted(kLayerNameFormat, depth));
    layer->flags = flags;
    layer->depth = depth;
    LayerRecord& result = *layer;
    m_clip.m_layers.insert(m_clip.m_layers.begin() + std::ptrdiff_t(position), std::move(layer));
    m_depths.insert(m_depths.begin() + std::ptrdiff_t(position), depth);
    return result;
}

// Appends a record and marks the layer as still in use: a frameCount of 0 stands until a removal
// or OnEnd sets a length. A last record that starts in the current frame is replaced, so a removal
// followed by a placement in frame 5 leaves just the new record for that frame.
void CSpriteParser::PutRecord(LayerRecord& layer, std::unique_ptr<FrameRecord> record) {
    layer.frameCount = 0;
    if (!layer.frames.empty() && layer.frames.back()->startFrame == m_currentFrame) {
        // Most often the empty record a removal left just before: kept for the next new record.
        std::unique_ptr<FrameRecord>& replaced = layer.frames.back();
        if (IsBlank(*replaced))
            m_spareRecord = std::move(replaced);
        layer.frames.pop_back();
    }
    layer.frames.push_back(std::move(record));
}

// Gives the tag to the context of the open frame. Handlers call this last: without a context the
// tag is destroyed on return, and their raw pointer to it would then dangle.
void CSpriteParser::ToDisplayList(std::unique_ptr<TagBase> tag) {
    if (m_context)
        m_context->m_displayListTags.push_back(std::move(tag));
}

// --- definitions

void CSpriteParser::OnDefinition(std::unique_ptr<TagBase> tag) {
    // The symbol is built completely before it enters the table, so an exception on the way leaves
    // the slot of its id as it was.
    const uint32_t code = tag->GetCode();
    const int version = Version();
    auto& symbols = m_movie.m_property->m_symbols;
    std::unique_ptr<CSymbol> symbol;
    switch (code) {
    case TagDefineShape::kCode:
    case TagDefineShape2::kCode:
    case TagDefineShape3::kCode:
    case TagDefineShape4::kCode: {
        if (code == TagDefineShape4::kCode)
            Unsupported();
        auto shape = std::make_unique<CShape>();
        As<CShapeTagBase>(tag.get())->Parse(*shape);
        ClampStyleSets(*shape);
        symbol = std::move(shape);
        break;
    }
    case TagDefineMorphShape::kCode:
    case TagDefineMorphShape2::kCode: {
        Unsupported();
        auto morph = std::make_unique<CMorphShape>();
        As<CMorphShapeTagBase>(tag.get())->Parse(*morph);
        if (morph->m_startShape)
            ClampStyleSets(*morph->m_startShape);
        if (morph->m_endShape)
            ClampStyleSets(*morph->m_endShape);
        symbol = std::move(morph);
        break;
    }
    case TagDefineButton::kCode:
    case TagDefineButton2::kCode: {
        auto button = std::make_unique<CBtn>();
        As<CButtonTagBase>(tag.get())->Parse(*button, version);
        symbol = std::move(button);
        break;
    }
    case TagDefineSprite::kCode: {
        auto clip = std::make_unique<CMovieClip>();
        clip->m_isSprite = true;
        auto* sprite = As<TagDefineSprite>(tag.get());
        // A header that cannot be read, or nesting at the limit, skips the inner timeline, but the
        // clip is still attached and stored like other symbols. If the count starts at 0, 32
        // levels are parsed and the 33rd stays without content.
        if (sprite->ReadHeader() && m_shared.nesting < kMaxSpriteNesting) {
            ++m_shared.nesting;
            // shared outlives this call, so the count has to be taken back when an exception
            // passes through as well.
            try {
                // The inner parse gets no job: it neither reports progress nor checks for
                // cancelling, and its bytes count once the outer loop has moved past the sprite.
                ParseSprite(m_movie, *clip, m_shared, sprite->SpriteTags(), sprite->SpriteTagsLength(), nullptr, 0,
                            m_mode);
            } catch (...) {
                --m_shared.nesting;
                throw;
            }
            --m_shared.nesting;
        }
        sprite->AttachTo(*clip);
        symbol = std::move(clip);
        break;
    }
    case TagDefBits::kCode:
    case TagDefBitsJpeg2::kCode:
    case TagDefBitsJpeg3::kCode:
    case TagDefBitsLossless::kCode:
    case TagDefBitsLossLess2::kCode: {
        auto picture = std::make_unique<CPicture>();
        if (code == TagDefBits::kCode)
            As<TagDefBits>(tag.get())->Decode(*picture, m_jpegTables);
        else if (code == TagDefBitsJpeg2::kCode)
            As<TagDefBitsJpeg2>(tag.get())->Decode(*picture);
        else if (code == TagDefBitsJpeg3::kCode)
            As<TagDefBitsJpeg3>(tag.get())->Decode(*picture);
        else if (code == TagDefBitsLossless::kCode)
            As<TagDefBitsLossless>(tag.get())->Decode(*picture);
        else
            As<TagDefBitsLossLess2>(tag.get())->Decode(*picture);
        symbol = std::move(picture);
        break;
    }
    case TagDefineFont::kCode:
    case TagDefineFont2::kCode:
    case TagDefineFont3::kCode: {
        if (code == TagDefineFont3::kCode)
            Unsupported();
        auto font = std::make_unique<FontRecord>();
        As<CFontTagBase>(tag.get())->Parse(*font, version);
        symbol = std::move(font);
        break;
    }
    case TagDefineText::kCode:
    case TagDefineText2::kCode:
    case TagDefineEditText::kCode: {
        auto field = std::make_unique<CTextField>();
        As<CTextTagBase>(tag.get())->Parse(*field, symbols, version);
        symbol = std::move(field);
        break;
    }
    case TagDefineSound::kCode: {
        auto sound = std::make_unique<CSoundImpl>();
        As<TagDefineSound>(tag.get())->Parse(*sound);
        symbol = std::move(sound);
        break;
    }
    case TagDefineVideoStream::kCode: {
        auto video = std::make_unique<CVideo>();
        As<TagDefineVideoStream>(tag.get())->Parse(*video);
        symbol = std::move(video);
        break;
    }
    // Reached only when HandlerOf lists a code for this handler that the switch lacks; the tag is
    // then dropped.
    default:
        return;
    }
    // The symbol owns the tag from here on, and OnFontInfo finds a font's tag again through
    // GetDefinition.
    symbol->SetDefinition(std::move(tag));
    const uint16_t id = symbol->m_id;
    if (id == 0)
        return; // a body too short to name its character: nothing can refer to it
    // Grows the table with null slots in between: id 7 in a table of 3 makes it 7 long and leaves
    // the slots of ids 4 to 6 null. Code that walks or indexes the table has to test for that.
    if (symbols.size() < id)
        symbols.resize(std::min<size_t>(id, kMaxCharacterId));
    // When an id is defined again, the earlier symbol is set aside instead of destroyed, so
    // pointers taken to it stay valid.
    if (symbols[id - 1])
        m_movie.m_supersededSymbols.push_back(std::move(symbols[id - 1]));
    symbols[id - 1] = std::move(symbol);
    // Ids are listed in the order their symbols are finished: characters inside a nested sprite
    // come before the sprite, and an id defined twice appears twice.
    m_shared.definedIds.push_back(id);
}

// --- display list

void CSpriteParser::OnPlaceObject(std::unique_ptr<TagBase> tag) {
    auto* place = As<TagPlaceObject>(tag.get());
    place->ReadBody();
    m_clip.AddDependency(place->m_characterId);
    auto placement = std::make_unique<PlaceRecord>();
    placement->symbolIndex = place->m_characterId;
    placement->placedAnew = true;
    placement->matrix = place->m_matrix;
    if (place->m_hasColorTransform)
        placement->colorTransform = place->m_colorTransform;
    auto record = NewRecord();
    record->placements.push_back(std::move(placement));

    const int32_t depth = place->m_depth;
    // Stops at the first layer that is not below the depth. With depths 1, 4 and 7, depth 4 finds
    // its layer at position 1, while depth 5 gets a new layer at position 2.
    size_t position = 0;
    while (position < m_depths.size() && m_depths[position] < depth)
        ++position;
    if (position == m_depths.size() || m_depths[position] > depth)
        InsertLayer(position, depth, LayerRecord::kNormal);
    PutRecord(*LayerOfDepth(depth), std::move(record));
    ToDisplayList(std::move(tag));
}

void CSpriteParser::OnPlaceObject2(std::unique_ptr<TagBase> tag) {
    // The move and character flags choose the case: a character without a move is placed anew, a
    // move alone changes what the depth holds, and both together swap the character. The tag joins
    // the frame's display-list tags in each case, even when no layer changes.
    auto* place = As<CPlaceObjectTagBase>(tag.get());
    if (place->IsPlaceObject3())
        Unsupported();
    place->Read(Version());
    const int32_t depth = place->m_depth;
    // A matrix or color transform missing from the tag comes from the placement it follows. A
    // fresh placement passes null and keeps the defaults of PlaceRecord.
    const auto copyInto = [&](PlaceRecord& placement, const PlaceRecord* inherited) {
        if (place->m_hasMatrix)
            placement.matrix = place->m_matrix;
        else if (inherited)
            placement.matrix = inherited->matrix;
        if (place->m_hasColorTransform)
            placement.colorTransform = place->m_colorTransform;
        else if (inherited)
            placement.colorTransform = inherited->colorTransform;
    };
    // Handlers do not take layers out, so this is also set for a depth whose character was
    // removed. The last record then has no placements, which the branches below test before they
    // read it.
    LayerRecord* existing = LayerOfDepth(depth);
    const bool newPlacement = !place->m_move && place->m_hasCharacter;
    // A replacement at a depth that holds nothing places the character there.
    const bool replacement = place->m_move && place->m_hasCharacter && existing;

    if (newPlacement || (place->m_move && place->m_hasCharacter && !existing)) {
        m_clip.AddDependency(place->m_characterId);
        auto placement = std::make_unique<PlaceRecord>();
        placement->symbolIndex = place->m_characterId;
        // False for the other case this branch serves, a replacement at a depth that has no layer.
        placement->placedAnew = newPlacement;
        if (!place->m_clipActionText.empty())
            placement->clipActionScript = place->m_clipActionText;
        // The object keeps its address when its owner moves into the record, so the element
        // context below can point to it.
        PlaceRecord* raw = placement.get();
        copyInto(*placement, nullptr);
        auto record = NewRecord();
        record->placements.push_back(std::move(placement));

        // A placement without a clip depth steps over mask-group layers whatever their depth, and
        // is not inserted directly in front of one. With depths 1, 3 and 4, where 3 and 4 belong
        // to a mask group, depth 2 goes to position 3. m_depths is therefore not strictly sorted
        // once masks occur, and a second layer of the same depth can arise.
        size_t position = 0;
        while (position < m_depths.size() &&
               (m_depths[position] < depth ||
                (!place->m_hasClipDepth && (m_clip.m_layers[position]->flags & LayerRecord::kMaskGroup))))
            ++position;
        if (position == m_depths.size() || m_depths[position] > depth) {
            int32_t flags = LayerRecord::kNormal;
            // A clip depth opens a mask: depth 3 with clip depth 6 records the range 3 to 6, and
            // new layers at 4, 5 and 6 join the group, while 3 is the mask itself. Flags are
            // chosen when a layer is created; a placement into an existing layer leaves them
            // alone.
            if (place->m_hasClipDepth) {
                flags = LayerRecord::kNormal | LayerRecord::kMaskGroup | LayerRecord::kMask;
                m_maskRanges.emplace_back(depth, place->m_clipDepth);
            } else if (std::any_of(m_maskRanges.begin(), m_maskRanges.end(),
                                   [&](const auto& r) { return r.first < depth && depth <= r.second; })) {
                flags |= LayerRecord::kMaskGroup;
            }
            InsertLayer(position, depth, flags);
        }
        if (place->m_hasName) {
            raw->instanceName = place->m_name;
            auto context = std::make_unique<CElementContext>();
            context->m_placeRecord = raw;
            context->m_clip = &m_clip;
            context->m_depth = depth;
            context->m_frame = m_currentFrame;
            m_movie.m_elementContexts.push_back(std::move(context));
        }
        PutRecord(*LayerOfDepth(depth), std::move(record));
    } else if (place->m_move && !place->m_hasCharacter && existing && !existing->frames.empty() &&
               !existing->frames.back()->placements.empty()) {
        LayerRecord& layer = *existing;
        // The last record is lifted out so that the one before it can be examined as the possible
        // start of a tween, and is put back afterwards.
        std::unique_ptr<FrameRecord> last = std::move(layer.frames.back());
        layer.frames.pop_back();
        const PlaceRecord& before = *last->placements.back();
        FrameRecord* earlier = layer.frames.empty() ? nullptr : layer.frames.back().get();
        bool candidate =
            earlier && !earlier->placements.empty() && earlier->placements.back()->symbolIndex == before.symbolIndex;
        layer.frameCount = 0;
        // If the earlier record starts in the current frame too, it is superseded and dropped.
        // Clearing the pointer and the candidate flag keeps the destroyed record from being used
        // below.
        if (earlier && earlier->startFrame == m_currentFrame) {
            layer.frames.pop_back();
            candidate = false;
            earlier = nullptr;
        }
        FrameRecord& kept = *last;
        layer.frames.push_back(std::move(last));

        auto next = std::make_unique<PlaceRecord>();
        next->symbolIndex = before.symbolIndex;
        next->clipActionScript = before.clipActionScript;
        next->instanceName = place->m_hasName ? place->m_name : before.instanceName;
        copyInto(*next, &before);
        // Copied now, because next is moved away below and before is destroyed when kept gets a
        // new placement or is itself replaced.
        const int32_t symbolIndex = next->symbolIndex;
        // Folds frame-by-frame moves into one tween. With records at frames 1 and 2, a move in
        // frame 3 that CanExtendTween accepts shifts the second record to frame 3 instead of
        // adding a third, so a motion accepted up to frame 10 ends as records at 1 and 10. A mode
        // other than 0 skips the folding.
        if (candidate && m_mode == 0 && CanExtendTween(*earlier, kept, *next)) {
            kept.startFrame = m_currentFrame;
            kept.placements.back() = std::move(next);
        } else {
            // A move in the very next frame turns the kept record into the start of a motion
            // tween. After a pause, such as a record at frame 2 and a move in frame 5, its tween
            // kind is left as it was.
            if (kept.startFrame + 1 == m_currentFrame)
                kept.tweenKind = FrameRecord::kMotionTween;
            auto record = NewRecord();
            record->placements.push_back(std::move(next));
            PutRecord(layer, std::move(record));
        }
        if (place->m_hasRatio && place->m_ratio != 0 && symbolIndex > 0) {
            auto& symbols = m_movie.m_property->m_symbols;
            if (size_t(symbolIndex) <= symbols.size() && symbols[size_t(symbolIndex) - 1] &&
                symbols[size_t(symbolIndex) - 1]->GetKind() == kMorphShape) {
                auto& morph = static_cast<CMorphShape&>(*symbols[size_t(symbolIndex) - 1]);
                // The first non-zero ratio is taken as the step of one frame: 6553 gives 65535 /
                // 6553 + 1 = 11 frames. The result is at least 2, so later ratios do not change
                // it.
                if (morph.m_frameCount == 0)
                    morph.m_frameCount = 65535 / place->m_ratio + 1;
            }
        }
    } else if (replacement) {
        LayerRecord& layer = *existing;
        // Null after a removal, whose blank record has no placement to inherit from.
        const PlaceRecord* before = !layer.frames.empty() && !layer.frames.back()->placements.empty()
                                        ? layer.frames.back()->placements.back().get()
                                        : nullptr;
        auto placement = std::make_unique<PlaceRecord>();
        placement->symbolIndex = place->m_characterId;
        // Script and instance name come from the tag alone. Unlike a plain move, a replacement
        // inherits just the matrix and the color transform, through copyInto.
        if (!place->m_clipActionText.empty())
            placement->clipActionScript = place->m_clipActionText;
        if (place->m_hasName)
            placement->instanceName = place->m_name;
        copyInto(*placement, before);
        m_clip.AddDependency(place->m_characterId);
        auto record = NewRecord();
        record->placements.push_back(std::move(placement));
        PutRecord(layer, std::move(record));
    }
    // A move of a depth that holds nothing changes nothing.
    ToDisplayList(std::move(tag));
}

void CSpriteParser::OnRemoveObject(std::unique_ptr<TagBase> tag) {
    tag->ReadBody();
    const int32_t depth = As<CRemoveObjectTagBase>(tag.get())->m_depth;
    LayerRecord* layer = LayerOfDepth(depth);
    // Parse catches this and goes straight to Finish, so the rest of the stream is not read and
    // m_endReached stays unset.
    if (!layer)
        throw CParseException{1, {}};
    layer->frameCount = m_currentFrame - 1;
    // Records are kept in frame order and none starts after the current frame: only the last ones can
    // start here.
    bool startsHere = false;
    for (size_t i = layer->frames.size(); i-- > 0 && layer->frames[i]->startFrame >= m_currentFrame;)
        startsHere = startsHere || layer->frames[i]->startFrame == m_currentFrame;
    // A blank record ends what the depth showed: a character placed in frame 2 and removed in
    // frame 6 gets one that starts at 6. If the same frame places something there again, PutRecord
    // replaces the blank record.
    if (!startsHere) {
        layer->frames.push_back(NewRecord());
        layer->frameCount = m_currentFrame;
    }
    ToDisplayList(std::move(tag));
}

// --- frames, labels and actions

void CSpriteParser::OnLabel(std::unique_ptr<TagBase> tag) {
    auto record = NewRecord();
    std::string label;
    As<TagFrameLabel>(tag.get())->GetLabel(label, Version());
    record->label = std::move(label);
    // A label layer takes one label per frame. The first label of frame 3 raises the first layer's
    // frameCount to 3, so a second label in frame 3 passes that layer by and goes to the next one,
    // which is created if needed.
    size_t index = 0;
    while (index < m_labelLayers.size() && m_labelLayers[index]->frameCount >= m_currentFrame)
        ++index;
    if (index == m_labelLayers.size())
        m_labelLayers.push_back(NewLayer(kLabelLayerName));
    LayerRecord& layer = *m_labelLayers[index];
    layer.frameCount = m_currentFrame;
    auto context = std::make_unique<CFrameContext>();
    context->m_frameRecord = record.get();
    context->m_clip = &m_clip;
    // Counted from 1, unlike index.
    context->m_labelLayer = int32_t(index + 1);
    context->m_frame = m_currentFrame;
    m_movie.m_frameContexts.push_back(std::move(context));
    layer.frames.push_back(std::move(record));
}

void CSpriteParser::OnFrameAction(std::unique_ptr<TagBase> tag) {
    std::string text;
    As<TagDoAction>(tag.get())->GetScript(text, Version());
    // A player queues a frame's actions in the order it meets them among the frame's placements.
    if (m_pendingScript.empty())
        m_pendingScriptLast = m_context && !m_context->m_displayListTags.empty();
    // The action tags of a frame add up to one script, which CloseFrame turns into a single
    // record. The order flag above is settled by the first tag that contributes text, and is true
    // when a display-list tag came before it in the frame.
    m_pendingScript += text;
    if (m_context)
        m_context->m_actionTags.push_back(std::move(tag));
}

void CSpriteParser::OnInitAction(std::unique_ptr<TagBase> tag) {
    std::string text;
    auto* init = As<TagDoInitAction>(tag.get());
    // The sprite has to be defined already: a tag with id 0, an id without a symbol or one of
    // another kind is dropped.
    if (!init->GetScript(text, Version()) || init->m_spriteId == 0)
        return;
    auto& symbols = m_movie.m_property->m_symbols;
    const size_t id = init->m_spriteId;
    if (id > symbols.size() || !symbols[id - 1] || symbols[id - 1]->GetKind() != kMovieClip)
        return;
    auto& clip = static_cast<CMovieClip&>(*symbols[id - 1]);
    clip.m_initActionScript = text;
    // Ownership passes to a pointer of the derived type. Nothing that can throw stands between the
    // release and the new unique_ptr, so the tag cannot leak.
    tag.release();
    clip.SetInitAction(std::unique_ptr<TagDoInitAction>(init));
}

void CSpriteParser::OnShowFrame(std::unique_ptr<TagBase> tag) {
    CloseFrame();
    size_t tagsBefore = 0;
    if (m_context) {
        tagsBefore = m_context->m_displayListTags.size();
        // The finished context moves to the clip together with the ShowFrame tag that closes it,
        // and a fresh one collects the tags of the next frame.
        m_context->m_closingTag = std::move(tag);
        m_clip.m_frameTagContexts.push_back(std::move(m_context));
    }
    m_context = std::make_unique<CFrameTagContext>();
    // Frames of a timeline tend to place alike: room for as many display-list tags as the last one had.
    m_context->m_displayListTags.reserve(tagsBefore);
}

// Writes out what waited for the end of the frame, then advances m_currentFrame. The advance must
// be the last step, because NewRecord stamps records with that number and the sound search
// compares against it.
void CSpriteParser::CloseFrame() {
    if (!m_pendingScript.empty()) {
        auto record = NewRecord();
        record->actionScript = std::move(m_pendingScript);
        record->actionsLast = m_pendingScriptLast;
        // A string that was moved from has an unspecified value. Without the clear, the next frame
        // could start with leftover text.
        m_pendingScript.clear();
        if (!m_actionLayer)
            m_actionLayer = NewLayer(kActionLayerName);
        m_actionLayer->frameCount = m_currentFrame;
        m_actionLayer->frames.push_back(std::move(record));
    }
    if (m_streamLayer) {
        // A stream layer shorter than the current frame got no block for it. With blocks in frames
        // 1 and 2 and none in 3, the length is still 2 when frame 3 closes, so m_streamGap becomes
        // 1 and the next block opens a new segment.
        if (m_streamLayer->frameCount < m_currentFrame && m_streamGap == 0) {
            m_streamGap = 1;
            m_streamLayer->frameCount = m_currentFrame;
        }
        if (m_streamGap == 1)
            ++m_streamLayer->frameCount;
    }
    PlacePendingSounds();
    ++m_currentFrame;
}

void CSpriteParser::PlacePendingSounds() {
    for (auto& item : m_pendingSounds) {
        if (item->sync & SoundInfo::kStream) {
            if (!m_streamLayer)
                m_streamLayer = NewLayer(kStreamSoundLayerName, m_currentFrame);
            // One stream record can start per frame. A further segment of the same frame goes to
            // unplacedItems, which keeps it alive, because m_shared.streamItems holds a plain
            // pointer to it.
            if (!m_streamLayer->frames.empty() && m_streamLayer->frames.back()->startFrame >= m_currentFrame) {
                m_shared.unplacedItems.push_back(std::move(item));
                continue;
            }
            auto record = NewRecord();
            record->sound = std::move(item);
            m_streamLayer->frames.push_back(std::move(record));
            continue;
        }
        // An event sound joins a record of this frame that has no sound yet.
        // The records of this frame are the last of their layer (they are kept in frame order).
        const auto takes = [&](LayerRecord& layer) {
            size_t first = layer.frames.size();
            while (first > 0 && layer.frames[first - 1]->startFrame >= m_currentFrame)
                --first;
            for (size_t i = first; i < layer.frames.size(); ++i)
                if (auto& record = layer.frames[i]; record->startFrame == m_currentFrame && !record->sound) {
                    // The item is moved only on success, so after a failed try the next layer can
                    // still be offered it.
                    record->sound = std::move(item);
                    return true;
                }
            return false;
        };
        // Label layers are tried first, then the clip's layers, both from the last to the first. A
        // sound that finds no record goes to a layer made for event sounds.
        bool placed = false;
        for (size_t i = m_labelLayers.size(); !placed && i-- > 0;)
            placed = takes(*m_labelLayers[i]);
        for (size_t i = m_clip.m_layers.size(); !placed && i-- > 0;)
            placed = takes(*m_clip.m_layers[i]);
        if (placed)
            continue;
        // A sound layer is free when its last record starts before this frame. Two leftover sounds
        // of one frame therefore land in two layers, and both layers can be used again in a later
        // frame.
        LayerRecord* free = nullptr;
        for (auto& layer : m_eventSoundLayers)
            if (layer->frames.empty() || layer->frames.back()->startFrame < m_currentFrame) {
                free = layer.get();
                break;
            }
        if (!free) {
            m_eventSoundLayers.push_back(
                NewLayer(Formatted(kEventSoundLayerFormat, int(m_eventSoundLayers.size()) + 1)));
            free = m_eventSoundLayers.back().get();
        }
        free->frameCount = m_currentFrame;
        auto record = NewRecord();
        record->sound = std::move(item);
        free->frames.push_back(std::move(record));
    }
    m_pendingSounds.clear();
}

void CSpriteParser::OnEnd(std::unique_ptr<TagBase> tag) {
    m_endReached = true;
    // A timeline without ShowFrame still shows its first frame: players run the tags up to its End.
    if (m_currentFrame == 1 && (!m_pendingScript.empty() || !m_clip.m_layers.empty()))
        CloseFrame();
    // m_currentFrame is one past the last closed frame: after three ShowFrame tags it is 4 and the
    // clip has 3 frames. Tags behind the last ShowFrame add no frame.
    m_clip.m_framesRead = m_currentFrame - 1;
    // Layers that end early are stretched to the last frame. With 10 frames read, a layer whose
    // character was removed in frame 4 goes from length 4 to 10, and its blank record covers the
    // rest. Label, action and sound layers keep their own lengths, as Finish adds them later.
    for (auto& layer : m_clip.m_layers)
        if (layer->frameCount == 0 || layer->frameCount <= m_currentFrame - 1)
            layer->frameCount = m_currentFrame - 1;
    if (m_context) {
        // Tags behind the last ShowFrame still get a context, so the clip can hold one context
        // more than it has frames. An empty context is dropped.
        if (!m_context->m_displayListTags.empty() || !m_context->m_actionTags.empty()) {
            m_context->m_closingTag = std::move(tag);
            m_clip.m_frameTagContexts.push_back(std::move(m_context));
        }
        m_context.reset();
    }
}

// --- sounds

void CSpriteParser::OnEventSound(std::unique_ptr<TagBase> tag) {
    auto info = std::make_unique<SoundInfo>();
    As<TagStartSound>(tag.get())->Parse(*info);
    // Held back until the frame closes, when the records of the whole frame exist and one of them
    // may take the sound.
    m_pendingSounds.push_back(std::move(info));
}

// Opens a new stream sound and queues the item that will place it on the timeline. A stream head
// passes null and fills the format in by itself; a restart after a gap passes the running sound,
// whose format is copied because no new head comes with the block.
void CSpriteParser::StartStreamSegment(const CSoundImpl* formatOf) {
    auto sound = std::make_unique<CSoundImpl>();
    if (formatOf) {
        sound->m_formatCode = formatOf->m_formatCode;
        sound->m_rateCode = formatOf->m_rateCode;
        sound->m_is16Bit = formatOf->m_is16Bit;
        sound->m_isStereo = formatOf->m_isStereo;
        sound->m_seekSamples = formatOf->m_seekSamples;
    }
    m_streamSound = sound.get();
    m_shared.streamSounds.push_back(std::move(sound));
    auto item = std::make_unique<SoundInfo>();
    item->sync = SoundInfo::kStream;
    // Grows in step with streamSounds, so equal indexes in the two lists belong to one segment.
    // The pointer is borrowed: the item itself belongs to the pending list, then to a frame record
    // or unplacedItems.
    m_shared.streamItems.push_back(item.get());
    m_pendingSounds.push_back(std::move(item));
}

void CSpriteParser::OnStreamHead(std::unique_ptr<TagBase> tag) {
    StartStreamSegment(nullptr);
    auto* head = As<CStreamSoundTagBase>(tag.get());
    head->Parse(*m_streamSound);
    // Kept in the parser because StartStreamSegment does not copy it, and blocks of a segment
    // restarted after a gap need it too.
    m_streamBlockSamples = head->m_blockSamples;
    m_streamSound->SetDefinition(std::move(tag));
}

void CSpriteParser::OnStreamBlock(std::unique_ptr<TagBase> tag) {
    // Without a head before it, a block has no sound to join and is dropped.
    if (!m_streamSound)
        return;
    if (m_streamGap == 1) {
        StartStreamSegment(m_streamSound);
        m_streamGap = 0;
    }
    As<TagSoundStreamBlock>(tag.get())->Parse(*m_streamSound, m_streamBlockSamples);
    // Marks this frame as covered, which CloseFrame checks to detect a gap. In the stream's first
    // frame there is no layer yet; PlacePendingSounds creates it with the length already right.
    if (m_streamLayer)
        ++m_streamLayer->frameCount;
}

void CSpriteParser::OnButtonSounds(std::unique_ptr<TagBase> tag) {
    As<TagDefineButtonSound>(tag.get())->Read(m_movie.m_property->m_symbols);
}

// --- other tags

void CSpriteParser::OnFontInfo(std::unique_ptr<TagBase> tag) {
    auto* info = As<CFontInfTagBase>(tag.get());
    try {
        info->Parse(m_movie.m_property->m_symbols, Version());
    } catch (const std::out_of_range&) {
        return; // no font of that id: the tag adds nothing
    }
    // The font's tag refers to its info: the font keeps it.
    CSymbol* symbol = SymbolWithId(info->m_fontId);
    if (symbol && symbol->GetKind() == kFontRecord) {
        auto& font = static_cast<FontRecord&>(*symbol);
        // Gives null for a missing definition or one of another class. An info tag that the font's
        // tag does not point to is destroyed on return.
        auto* fontTag = dynamic_cast<CFontTagBase*>(font.GetDefinition());
        if (fontTag && fontTag->m_fontInfo == info)
            font.m_fontInfoTag = std::move(tag);
    }
}

void CSpriteParser::OnJpegTables(std::unique_ptr<TagBase> tag) {
    auto* tables = As<TagJpegTables>(tag.get());
    // A borrowed pointer for the TagDefBits pictures that follow. The movie owns the tag, and a
    // later tables tag replaces it.
    m_jpegTables = tables;
    tag.release();
    m_movie.m_jpegTables.reset(tables);
}

void CSpriteParser::OnBackground(std::unique_ptr<TagBase> tag) {
    auto* background = As<TagBackGroundColor>(tag.get());
    // Red goes into the lowest byte: red 255, green 128 and blue 0 give 0x80FF. When the body
    // cannot be read, the former color stays.
    if (background->ReadBody())
        m_movie.m_property->m_background =
            uint32_t(background->m_red) | uint32_t(background->m_green) << 8 | uint32_t(background->m_blue) << 16;
}

void CSpriteParser::OnExportNames(std::unique_ptr<TagBase> tag) {
    auto* exports = As<TagExportAssets>(tag.get());
    exports->Read(Version());
    // Each name is stored with a 1 in front, so hero becomes 1hero, and code that compares
    // m_exportName with a plain name must allow for it. If a character is exported twice, the
    // later name stands.
    for (const auto& entry : exports->m_entries)
        if (entry.characterId != 0)
            if (CSymbol* symbol = SymbolWithId(entry.characterId))
                symbol->m_exportName = "1" + entry.name;
}

void CSpriteParser::OnVideoFrame(std::unique_ptr<TagBase> tag) {
    auto* frame = As<TagVideoFrame>(tag.get());
    CSymbol* symbol = SymbolWithId(frame->StreamId());
    // A frame whose stream id names no symbol, or one that is not a video, is dropped, so the
    // definition has to come earlier in the stream.
    if (symbol && symbol->GetKind() == kVideo)
        frame->Parse(static_cast<CVideo&>(*symbol));
}

void CSpriteParser::OnAbc(std::unique_ptr<TagBase> tag) {
    Unsupported();
    auto* abc = As<TagDoABC>(tag.get());
    std::string text;
    abc->GetScript(text);
    // The movie holds one tag of this kind, and a later one replaces and destroys the earlier.
    // Nothing between release and reset can throw, so the tag has an owner again at once.
    tag.release();
    m_movie.m_abcTag.reset(abc);
}

void CSpriteParser::OnUnknown(std::unique_ptr<TagBase> tag) {
    Unsupported();
    // Nested sprites add to this same list, so it follows the order in which tags are met across
    // the whole movie.
    m_movie.m_unknownTags.push_back(std::move(tag));
}

// Parses one timeline with a fresh parser. A stream that merely stops counts as ended, because
// Parse supplies an End itself; the result is false when a CParseException broke the parse off.
// The clip must come without layers, since the parser matches layers to depths by index.
bool ParseSprite(CMovie& movie, CMovieClip& clip, SpriteParseShared& shared, const uint8_t* data, size_t length,
                 CProgressJob* job, int span, int32_t mode) {
    CSpriteParser parser(movie, clip, shared, data, length, job, span);
    parser.Parse(mode);
    return parser.EndReached();
}
