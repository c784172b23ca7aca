/*
 * Turns shapes into DefineShape records and back. Build encodes from the shape's points and
 * styles; PackShape does so early through a temporary DefineShape3 tag and keeps only the bytes.
 * BuildPacked later writes those bytes under the final character id, and is the way to write a
 * packed shape, as its records are gone.
 */
#include "swf/tags/shape_tags.h"

#include "swf/record_codecs.h"
#include "swf/shape_records.h"
#include "swf/tags/global_temp_buffer.h"

#include <cstring>

int CShapeTagBase::Build(const SWFMovieData::CShape& shape) {
    const int version = ShapeVersion();
    if (shape.m_bounds)
        m_shapeBounds = *shape.m_bounds;
    else
        shape.ComputeBounds(m_shapeBounds);
    // Set inside the callback, as the scratch writer reports only its own failure.
    bool fits = true;
    auto body = WriteToScratch(EstimateShapeSize(shape), [&](BitStream& s) {
        s.WriteUI16(m_characterId);
        WriteRect(m_shapeBounds, s);
        fits = WriteShapeWithStyle(s, shape, version);
    });
    if (!body || !fits)
        return 0;
    const uint32_t code = version == 1 ? 2 : version == 2 ? 22 : 32;
    WriteRecord(code, body->data(), uint32_t(body->size()));
    return 1;
}

int CShapeTagBase::BuildPacked(const SWFMovieData::CShape& shape) {
    // The id is written over the first two bytes, so they must exist.
    if (!shape.m_packedBody || shape.m_packedLength < 2)
        return 0;
    WriteRecord(TagDefineShape3::kCode, shape.m_packedBody.get(), shape.m_packedLength);
    uint8_t* body = MutableBody();
    // Low byte first: id 0x0102 becomes 02 01.
    body[0] = uint8_t(m_characterId);
    body[1] = uint8_t(m_characterId >> 8);
    return 1;
}

bool PackShape(SWFMovieData::CShape& shape) {
    for (const SWFMovieData::FillStyleRecord& fill : shape.m_fillStyles)
        if (fill.type & 0x40)
            return false;
    TagDefineShape3 tag;
    if (!tag.Build(shape) || !tag.GetBuffer())
        return false;
    shape.m_packedLength = tag.GetLength();
    shape.m_packedBody = std::make_unique<uint8_t[]>(shape.m_packedLength);
    std::memcpy(shape.m_packedBody.get(), tag.GetBody(), shape.m_packedLength);
    // Comes last, after the copy: each refusal above leaves the shape as it was.
    shape.ReleaseRecords();
    return true;
}

int CShapeTagBase::Parse(SWFMovieData::CShape& shape) {
    BitStream s = BodyStream();
    m_characterId = uint16_t(s.ReadUI16());
    ReadRect(m_shapeBounds, s);
    if (ShapeVersion() == 4) {
        ReadRect(m_edgeBounds, s);
        s.AlignRead();
        s.ReadUI8();
    }
    const int result = s.Failed() ? 0 : ReadShapeWithStyle(s, shape, ShapeVersion());
    // Written again as the file declared them: players measure a shape by its bounds.
    shape.m_bounds = m_shapeBounds;
    // Bounds and tag are set even when the content was refused.
    AttachTo(shape);
    return result;
}
