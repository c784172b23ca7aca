/*
 * Decodes the three kinds of placement tag and encodes PlaceObject2. PlaceObject2 and PlaceObject3
 * go through the same helpers on one BitStream, in body order: flags, depth, shared fields, clip
 * actions. Each helper starts where the last one stopped, so the calls can't be swapped. The flags
 * decide which fields are read or written, and a value whose flag is clear means nothing. Clip
 * actions are held as a pointer and a length, so the bytes behind them must outlive their use.
 */
#include "swf/tags/place_object_tags.h"

#include "decompiler/scriptlens.h"
#include "swf/action_text.h"
#include "swf/record_codecs.h"
#include "swf/swf_strings.h"
#include "swf/tags/global_temp_buffer.h"

#include <cstring>

// Clears the flags and puts the depth back to 1. The matrix, ratio, name and other values are not
// touched here, since Build writes them only when their flag is set.
void CPlaceObjectTagBase::ClearPlacementFlags() {
    m_hasClipActions = m_hasClipDepth = m_hasName = m_hasRatio = false;
    m_hasColorTransform = m_hasMatrix = m_hasCharacter = m_move = false;
    m_depth = 1;
}

void CPlaceObjectTagBase::ReadPlacementFlags(BitStream& s) {
    // The highest bit comes first in the body. For example 0x26 is 0x20 + 0x04 + 0x02: a name, a
    // matrix and a character.
    const uint32_t flags = s.ReadUI8();
    m_hasClipActions = flags & 0x80;
    m_hasClipDepth = flags & 0x40;
    m_hasName = flags & 0x20;
    m_hasRatio = flags & 0x10;
    m_hasColorTransform = flags & 0x08;
    m_hasMatrix = flags & 0x04;
    m_hasCharacter = flags & 0x02;
    m_move = flags & 0x01;
}

int CPlaceObjectTagBase::ReadPlacementFields(BitStream& s, int version) {
    if (m_hasCharacter)
        m_characterId = uint16_t(s.ReadUI16());
    if (m_hasMatrix)
        ReadMatrix(m_matrix, s);
    if (m_hasColorTransform)
        ReadColorTransform(m_colorTransform, s);
    // The matrix and colour transform are packed in bits and may end inside a byte, while the
    // ratio starts on a whole one.
    s.AlignRead();
    if (m_hasRatio)
        m_ratio = uint16_t(s.ReadUI16());
    if (m_hasName && !ReadSwfString(s, version, m_name))
        return 0;
    if (m_hasClipDepth)
        m_clipDepth = uint16_t(s.ReadUI16());
    return s.Failed() ? 0 : 1;
}

void CPlaceObjectTagBase::ReadClipActions(BitStream& s, int version) {
    if (!m_hasClipActions)
        return;
    s.AlignRead();
    // Takes everything left in the body, so this has to be the last read.
    m_clipActions = s.ReadPosition();
    m_clipActionLength = uint32_t(s.BytesLeft());
    m_clipActionText = DecompileActions(m_clipActions, m_clipActionLength, kActionBlockClipActions, version);
}

// --- PlaceObject

int TagPlaceObject::ReadBody() {
    BitStream s = BodyStream();
    // This tag has no flags byte; setting the two flags lets users of the base class treat it like
    // the later kinds.
    m_hasCharacter = m_hasMatrix = true;
    m_characterId = uint16_t(s.ReadUI16());
    m_depth = uint16_t(s.ReadUI16());
    ReadMatrix(m_matrix, s);
    s.AlignRead();
    // No flag announces the colour transform: bytes left after the aligned matrix do.
    m_hasColorTransform = !s.Failed() && s.BytesLeft() > 0;
    if (m_hasColorTransform)
        ReadColorTransformNoAlpha(m_colorTransform, s);
    return s.Failed() ? 0 : 1;
}

// --- PlaceObject2

void TagPlaceObject2::Reset() {
    CPlaceObjectTagBase::Reset();
    ClearPlacementFlags();
}

int TagPlaceObject2::Read(int version) {
    BitStream s = BodyStream();
    ReadPlacementFlags(s);
    m_depth = uint16_t(s.ReadUI16());
    if (!ReadPlacementFields(s, version))
        return 0;
    ReadClipActions(s, version);
    return 1;
}

int TagPlaceObject2::Build(int version, int) {
    const std::string name = m_hasName ? EncodeSwfString(m_name, version) : std::string();
    const bool clipActions = m_hasClipActions && m_clipActions && m_clipActionLength;
    auto body = WriteToScratch(name.size() + 64, [&](BitStream& s) {
        // The same order as the masks in ReadPlacementFlags, 0x80 down to 0x01.
        s.WriteFlag(clipActions);
        s.WriteFlag(m_hasClipDepth);
        s.WriteFlag(m_hasName);
        s.WriteFlag(m_hasRatio);
        s.WriteFlag(m_hasColorTransform);
        s.WriteFlag(m_hasMatrix);
        s.WriteFlag(m_hasCharacter);
        s.WriteFlag(m_move);
        s.WriteUI16(m_depth);
        if (m_hasCharacter)
            s.WriteUI16(m_characterId);
        if (m_hasMatrix)
            WriteMatrix(m_matrix, s);
        if (m_hasColorTransform)
            WriteColorTransform(m_colorTransform, s);
        s.AlignWrite();
        if (m_hasRatio)
            s.WriteUI16(m_ratio);
        if (m_hasName) {
            s.WriteBytes(name.data(), name.size());
            s.WriteUI8(0);
        }
        if (m_hasClipDepth)
            s.WriteUI16(m_clipDepth);
    });
    if (!body)
        return 0;
    const uint32_t length = uint32_t(body->size());
    // The clip actions skip the scratch buffer and are copied straight behind the fields: 20 bytes
    // of fields and 30 of actions make a body of 50, with the actions at offset 20.
    BeginTag(kCode, length + (clipActions ? m_clipActionLength : 0));
    std::memcpy(MutableBody(), body->data(), length);
    if (clipActions)
        std::memcpy(MutableBody() + length, m_clipActions, m_clipActionLength);
    return 1;
}

// --- PlaceObject3

void TagPlaceObject3::Reset() {
    CPlaceObjectTagBase::Reset();
    ClearPlacementFlags();
    m_hasImage = m_hasClassName = m_hasCacheAsBitmap = m_hasBlendMode = m_hasFilterList = false;
}

int TagPlaceObject3::Read(int version) {
    BitStream s = BodyStream();
    ReadPlacementFlags(s);
    s.SkipBits(3);
    m_hasImage = s.ReadFlag();
    m_hasClassName = s.ReadFlag();
    m_hasCacheAsBitmap = s.ReadFlag();
    m_hasBlendMode = s.ReadFlag();
    m_hasFilterList = s.ReadFlag();
    m_depth = uint16_t(s.ReadUI16());
    // An image placed with a character also brings a class name, even when the class name flag is
    // clear.
    if ((m_hasClassName || (m_hasImage && m_hasCharacter)) && !ReadSwfString(s, version, m_className))
        return 0;
    if (!ReadPlacementFields(s, version))
        return 0;
    // The list would come before the blend mode, and without decoding it the start of the later
    // fields is unknown. The fields read so far stay set.
    if (m_hasFilterList)
        return 0;
    if (m_hasBlendMode)
        m_blendMode = uint8_t(s.ReadUI8());
    if (s.Failed())
        return 0;
    ReadClipActions(s, version);
    return 1;
}
