/*
 * Maps tag codes to their descriptions and classes, and finds records in raw bytes. A reader first
 * has ReadTagRecord check and split the header at an offset, then passes the resulting record to
 * MakeTag, which builds the matching object over the same bytes. The table and the switch in
 * MakeTag are separate lists, so a new tag class needs an entry in both.
 */
#include "swf/tags/tag_catalogue.h"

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
#include "swf/tags/text_tags.h"
#include "swf/tags/video_tags.h"

#include <algorithm>

namespace {

// Must stay in ascending order of code, because FindTagInfo searches it by halving.
constexpr TagInfo kCatalogue[] = {
    {0, "End", true},
    {1, "ShowFrame", true},
    {2, "DefineShape", false},
    {4, "PlaceObject", false},
    {5, "RemoveObject", false},
    {6, "DefBits", false},
    {7, "DefineButton", false},
    {8, "JpegTables", false},
    {9, "BackGroundColor", true},
    {10, "DefineFont", false},
    {11, "DefineText", false},
    {12, "DoAction", true},
    {13, "DefineFontInfo", false},
    {14, "DefineSound", true},
    {15, "StartSound", true},
    {17, "DefineButtonSound", true},
    {18, "SoundStreamHead", true},
    {19, "SoundStreamBlock", true},
    {20, "DefBitsLossless", true},
    {21, "DefBitsJpeg2", true},
    {22, "DefineShape2", false},
    {26, "PlaceObject2", true},
    {28, "RemoveObject2", true},
    {32, "DefineShape3", true},
    {33, "DefineText2", true},
    {34, "DefineButton2", true},
    {35, "DefBitsJpeg3", true},
    {36, "DefBitsLossLess2", true},
    {37, "DefineEditText", true},
    {39, "DefineSprite", true},
    {43, "FrameLabel", true},
    {45, "SoundStreamHead2", false},
    {46, "DefineMorphShape", true},
    {48, "DefineFont2", true},
    {56, "ExportAssets", true},
    {59, "DoInitAction", true},
    {60, "DefineVideoStream", true},
    {61, "VideoFrame", true},
    {62, "DefineFontInfo2", false},
    {70, "PlaceObject3", false},
    {75, "DefineFont3", false},
    {82, "DoABC", false},
    {83, "DefineShape4", false},
    {84, "DefineMorphShape2", false},
};

// The new expression inside make_unique uses TagBase's own operator new, so the objects come from
// the record arena.
template <class T> std::unique_ptr<TagBase> Make(const TagRecord& r) {
    return std::make_unique<T>(r);
}

} // namespace

std::span<const TagInfo> TagCatalogue() {
    return kCatalogue;
}

const TagInfo* FindTagInfo(uint32_t code) {
    auto it = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), code,
                               [](const TagInfo& info, uint32_t c) { return info.code < c; });
    // lower_bound stops at the first code not below the one asked for. For 3 that is the entry of
    // 4, so equality has to be checked.
    return it != std::end(kCatalogue) && it->code == code ? it : nullptr;
}

// On false the record may already be partly filled in and must not be used. On success the next
// record starts at offset + headerSize + length.
bool ReadTagRecord(const uint8_t* data, size_t size, size_t offset, TagRecord& record) {
    // The offset is compared first, so that size - offset cannot wrap around.
    if (!data || offset > size || size - offset < 2)
        return false;
    const uint8_t* p = data + offset;
    // The bytes BF 06 give 0x06BF: code 26 and length 0x3F, so a UI32 length follows. The bytes 40
    // 00 give code 1 with an empty body.
    const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    record.code = word >> 6;
    record.length = word & 0x3F;
    record.headerSize = 2;
    if (record.length == 0x3F) {
        // The long form needs four more bytes before its length can be read.
        if (size - offset < 6)
            return false;
        record.length = uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 24;
        record.headerSize = 6;
    }
    record.buffer = p;
    // The header is known to fit here, so the subtraction cannot go below zero. Adding length to
    // offset instead could overflow with a length near the UI32 maximum.
    return record.length <= size - offset - record.headerSize;
}

// Only picks the class and hands it the record; the body is not decoded here. The object refers to
// the record's bytes, which therefore have to outlive its use.
std::unique_ptr<TagBase> MakeTag(const TagRecord& r) {
    switch (r.code) {
    case TagEnd::kCode:
        return Make<TagEnd>(r);
    case TagShowFrame::kCode:
        return Make<TagShowFrame>(r);
    case TagDefineShape::kCode:
        return Make<TagDefineShape>(r);
    case TagPlaceObject::kCode:
        return Make<TagPlaceObject>(r);
    case TagRemoveObject::kCode:
        return Make<TagRemoveObject>(r);
    case TagDefBits::kCode:
        return Make<TagDefBits>(r);
    case TagDefineButton::kCode:
        return Make<TagDefineButton>(r);
    case TagJpegTables::kCode:
        return Make<TagJpegTables>(r);
    case TagBackGroundColor::kCode:
        return Make<TagBackGroundColor>(r);
    case TagDefineFont::kCode:
        return Make<TagDefineFont>(r);
    case TagDefineText::kCode:
        return Make<TagDefineText>(r);
    case TagDoAction::kCode:
        return Make<TagDoAction>(r);
    case TagDefineFontInfo::kCode:
        return Make<TagDefineFontInfo>(r);
    case TagDefineSound::kCode:
        return Make<TagDefineSound>(r);
    case TagStartSound::kCode:
        return Make<TagStartSound>(r);
    case TagDefineButtonSound::kCode:
        return Make<TagDefineButtonSound>(r);
    case TagSoundStreamHead::kCode:
        return Make<TagSoundStreamHead>(r);
    case TagSoundStreamBlock::kCode:
        return Make<TagSoundStreamBlock>(r);
    case TagDefBitsLossless::kCode:
        return Make<TagDefBitsLossless>(r);
    case TagDefBitsJpeg2::kCode:
        return Make<TagDefBitsJpeg2>(r);
    case TagDefineShape2::kCode:
        return Make<TagDefineShape2>(r);
    case TagPlaceObject2::kCode:
        return Make<TagPlaceObject2>(r);
    case TagRemoveObject2::kCode:
        return Make<TagRemoveObject2>(r);
    case TagDefineShape3::kCode:
        return Make<TagDefineShape3>(r);
    case TagDefineText2::kCode:
        return Make<TagDefineText2>(r);
    case TagDefineButton2::kCode:
        return Make<TagDefineButton2>(r);
    case TagDefBitsJpeg3::kCode:
        return Make<TagDefBitsJpeg3>(r);
    case TagDefBitsLossLess2::kCode:
        return Make<TagDefBitsLossLess2>(r);
    case TagDefineEditText::kCode:
        return Make<TagDefineEditText>(r);
    case TagDefineSprite::kCode:
        return Make<TagDefineSprite>(r);
    case TagFrameLabel::kCode:
        return Make<TagFrameLabel>(r);
    case TagSoundStreamHead2::kCode:
        return Make<TagSoundStreamHead2>(r);
    case TagDefineMorphShape::kCode:
        return Make<TagDefineMorphShape>(r);
    case TagDefineFont2::kCode:
        return Make<TagDefineFont2>(r);
    case TagExportAssets::kCode:
        return Make<TagExportAssets>(r);
    case TagDoInitAction::kCode:
        return Make<TagDoInitAction>(r);
    case TagDefineVideoStream::kCode:
        return Make<TagDefineVideoStream>(r);
    case TagVideoFrame::kCode:
        return Make<TagVideoFrame>(r);
    case TagDefineFontInfo2::kCode:
        return Make<TagDefineFontInfo2>(r);
    case TagPlaceObject3::kCode:
        return Make<TagPlaceObject3>(r);
    case TagDefineFont3::kCode:
        return Make<TagDefineFont3>(r);
    case TagDoABC::kCode:
        return Make<TagDoABC>(r);
    case TagDefineShape4::kCode:
        return Make<TagDefineShape4>(r);
    case TagDefineMorphShape2::kCode:
        return Make<TagDefineMorphShape2>(r);
    default:
        // An unlisted code is no error: the plain object still gives access to code, length and
        // body, so such a record can be carried along.
        return std::make_unique<TagBase>(r);
    }
}
