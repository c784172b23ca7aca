/*
 * Assembles an uncompressed SWF file in memory. Most methods append one finished tag to a shared
 * byte list, so call order becomes tag order in the file: a character has to be defined before it
 * is exported, given init actions or placed. Tags come either from the SWF library's tag classes
 * or, for shapes, buttons and sprites, as hand-written bodies wrapped in a record header. Bytes()
 * puts the file header in front, adds the end tag and fills in the length. The free functions set
 * up a compiler, compile script text through a temporary file, and print bytes.
 */
#include "compiler/tests/test_movie.h"
#include "editor/class_path/class_path.h"

#include "swf/bit_stream.h"
#include "swf/record_codecs.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace scriptloom::test {

namespace {

// Copies one built tag, header included, to the end of `out`. The size is read after the buffer is
// released, so the tag has to keep its size past ReleaseBuffer(). `out` is usually the movie's tag
// list, but SpriteOf passes a sprite body to nest a tag inside it.
void Append(std::vector<unsigned char>& out, TagBase& tag) {
    StreamBuffer record = tag.ReleaseBuffer();
    out.insert(out.end(), record.get(), record.get() + tag.GetTotalSize());
}

// Bytes written through a bit stream.
template <class F> std::vector<unsigned char> Bits(size_t capacity, F write) {
    // The capacity is a fixed upper limit chosen by the caller; only the bytes really written are
    // returned.
    StreamBuffer buffer = AllocStreamBuffer(capacity);
    BitStream s(buffer.get(), capacity);
    write(s);
    // Pads a half-filled last byte, so that ByteLength() counts it and the next structure starts
    // on a byte boundary.
    s.AlignWrite();
    return std::vector<unsigned char>(buffer.get(), buffer.get() + s.ByteLength());
}

} // namespace

TestMovie::TestMovie(int version, double fps) : m_version(version), m_fps(fps) {
    TagBackGroundColor background;
    background.Build(0xFFFFFF);
    Append(m_tags, background);
}

// The length is stored low byte first and counts the body only, not the six header bytes. For code
// 34 the head is 0x08BF, written as BF 08. The code has to fit in the ten bits above the 0x3F
// marker.
void TestMovie::Raw(uint32_t code, const std::vector<unsigned char>& body) {
    // Long record header for every raw tag: UI16 (code << 6) | 0x3F, UI32 length.
    uint32_t head = (code << 6) | 0x3F;
    m_tags.push_back(static_cast<unsigned char>(head));
    m_tags.push_back(static_cast<unsigned char>(head >> 8));
    for (int k = 0; k < 4; ++k)
        m_tags.push_back(static_cast<unsigned char>(body.size() >> (8 * k)));
    m_tags.insert(m_tags.end(), body.begin(), body.end());
}

void TestMovie::DoAction(const std::vector<unsigned char>& actions) {
    TagDoAction tag;
    tag.Build(actions.data(), static_cast<uint32_t>(actions.size()));
    Append(m_tags, tag);
}

void TestMovie::ShowFrame() {
    TagShowFrame tag;
    tag.Build();
    Append(m_tags, tag);
    // Bytes() writes this count into the header, so frames must be added through this method to be
    // counted.
    ++m_frames;
}

// SWF measures in twips, 20 to a pixel: a side of 100 gives t = 2000. The whole record has to fit
// in the 64 bytes reserved below.
void TestMovie::Square(uint16_t id, int side) {
    // DefineShape (2): id, bounds, one solid red fill, no lines, then a closed path of four edges.
    const int t = side * 20;
    Raw(2, Bits(64, [&](BitStream& s) {
            s.WriteUI16(id);
            WriteRect(RectRecord{0, t, 0, t}, s);
            s.AlignWrite();
            s.WriteUI8(1); // fill styles
            s.WriteUI8(0x00);
            s.WriteUI8(0xFF);
            s.WriteUI8(0x00);
            s.WriteUI8(0x00);
            s.WriteUI8(0); // line styles
            // One bit for each fill index and none for line indexes. The style change below
            // therefore writes its fill index in a single bit and has no line index.
            s.WriteBits(1, 4);
            s.WriteBits(0, 4);
            // Style change: move to (0, 0), fill style 0 = 1.
            s.WriteBits(0, 1);
            s.WriteBits(0x03, 5); // StateFillStyle0 and StateMoveTo
            // The move uses one-bit coordinates, so the two zero bits after it are x and y. The
            // fill index follows; indexes count from 1, as 0 means no fill.
            s.WriteBits(1, 5);
            s.WriteBits(0, 1);
            s.WriteBits(0, 1);
            s.WriteBits(1, 1);
            // One bit more than the size needs, for the sign: the last two edges run by -t. The
            // field width is stored as n - 2 in four bits, so n has to stay between 2 and 17,
            // which limits the side.
            const int n = BitsNeeded(t) + 1;
            auto line = [&](bool vertical, int delta) {
                s.WriteBits(1, 1); // edge
                s.WriteBits(1, 1); // straight
                s.WriteBits(static_cast<uint32_t>(n - 2), 4);
                s.WriteBits(0, 1);                           // not a general line
                s.WriteBits(vertical ? 1 : 0, 1);
                // The mask keeps the low n bits of the two's complement value, without which the
                // high one bits of a negative delta would go to WriteBits too. With n = 12, -2000
                // goes out as 0x830.
                s.WriteBits(static_cast<uint32_t>(delta) & ((1u << n) - 1), n);
            };
            line(false, t);
            line(true, t);
            line(false, -t);
            line(true, -t);
            // A zero type bit followed by five zero flags; a style change with no flag set is the
            // end record.
            s.WriteBits(0, 6); // end
        }));
}

// The character must already be defined. The 0x0F in its record turns on the up, over, down and
// hit states together, so the button looks the same in each and the character is also its hit
// area.
void TestMovie::Button(uint16_t id, uint16_t character, const std::vector<unsigned char>& conditionActions) {
    // DefineButton2 (34): id, flags, ActionOffset, one record for all states, the end byte, the actions.
    std::vector<unsigned char> record = Bits(32, [&](BitStream& s) {
        s.WriteUI8(0x0F);
        s.WriteUI16(character);
        s.WriteUI16(1);
        MatrixRecord identity;
        WriteMatrix(identity, s);
        s.AlignWrite();
        s.WriteBits(0, 6); // colour transform without terms
        s.AlignWrite();
    });
    std::vector<unsigned char> body = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8), 0};
    // ActionOffset counts from its own first byte: two bytes for the field, the button record, and
    // one end byte. A record of 7 bytes gives 10. Zero tells the player that there are no actions.
    const size_t offset = conditionActions.empty() ? 0 : 2 + record.size() + 1;
    body.push_back(static_cast<unsigned char>(offset));
    body.push_back(static_cast<unsigned char>(offset >> 8));
    body.insert(body.end(), record.begin(), record.end());
    // Ends the list of button records; it is needed even when no actions follow, and the offset
    // above counts it.
    body.push_back(0);
    body.insert(body.end(), conditionActions.begin(), conditionActions.end());
    Raw(34, body);
}

void TestMovie::EmptySprite(uint16_t id) {
    // DefineSprite (39): id, frame count 1, ShowFrame, End.
    Raw(39, {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8), 1, 0, 0x40, 0x00, 0x00, 0x00});
}

void TestMovie::SpriteOf(uint16_t id, uint16_t character) {
    // DefineSprite (39): id, frame count 1, then PlaceObject2 of the character at depth 1, ShowFrame, End.
    TagPlaceObject2 place;
    place.Reset();
    place.m_depth = 1;
    place.m_hasCharacter = true;
    place.m_characterId = character;
    place.Build(m_version);
    std::vector<unsigned char> body = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8), 1, 0};
    // Goes into the sprite's own body, not the movie's tag list, so the character is placed on the
    // clip's timeline.
    Append(body, place);
    // ShowFrame and End as short records: 0x40 0x00 is code 1 with length 0, and two zero bytes
    // are code 0 with length 0.
    body.insert(body.end(), {0x40, 0x00, 0x00, 0x00});
    Raw(39, body);
}

void TestMovie::Export(uint16_t id, const std::string& name) {
    TagExportAssets tag;
    tag.Add(id, name);
    tag.Build(m_version);
    Append(m_tags, tag);
}

void TestMovie::InitAction(uint16_t sprite, const std::vector<unsigned char>& actions) {
    TagDoInitAction tag;
    tag.m_spriteId = sprite;
    tag.Build(actions.data(), static_cast<uint32_t>(actions.size()));
    Append(m_tags, tag);
}

// Run this after the scripts are compiled, as their compiles can add classes to the walk. The ids
// from firstId upward must be free in the movie, one for each class with code.
void TestMovie::ClassSprites(SWFCompiler& compiler, uint16_t firstId, std::string& messages,
                             std::vector<std::string>* names) {
    uint16_t id = firstId;
    for (void* pos = compiler.GetFirstClassPosition(); pos;) {
        SWFClassInf record;
        compiler.GetNextClass(record, pos);
        // Messages are collected before the check below, so a class that failed still reports why.
        // Only the file name is kept, which makes the text independent of the folder.
        for (CompilationInf* m = record.infs.begin(); m != record.infs.end(); m = m->next)
            messages += std::filesystem::path(m->file).filename().string() + ":" + std::to_string(m->line) + ": " +
                        m->description + "\n";
        // A skipped class uses up no id. With firstId 3 and a second class without code, the first
        // and third classes get 3 and 4.
        if (record.status == SWFClassInf::STATUS_FAILED || !record.hasCode)
            continue;
        EmptySprite(id);
        Export(id, "__Packages." + record.className);
        InitAction(id, record.bin.bytes());
        if (names)
            names->push_back(record.className);
        ++id;
    }
}

void TestMovie::Place(uint16_t character, uint16_t depth, int x, int y, const std::vector<unsigned char>& clipActions,
                      const std::string& name) {
    TagPlaceObject2 tag;
    tag.Reset();
    tag.m_depth = depth;
    tag.m_hasCharacter = true;
    tag.m_characterId = character;
    tag.m_hasMatrix = true;
    // Pixels to twips: x = 100 becomes 2000.
    tag.m_matrix.translateX = static_cast<float>(x * 20);
    tag.m_matrix.translateY = static_cast<float>(y * 20);
    if (!name.empty()) {
        tag.m_hasName = true;
        tag.m_name = name;
    }
    if (!clipActions.empty()) {
        tag.m_hasClipActions = true;
        // The tag gets a pointer and a length, so the caller's bytes have to stay alive until
        // Build() has run.
        tag.m_clipActions = clipActions.data();
        tag.m_clipActionLength = static_cast<uint32_t>(clipActions.size());
    }
    tag.Build(m_version);
    Append(m_tags, tag);
}

// Leaves the movie unchanged, so it can be called again after more tags are added.
std::vector<unsigned char> TestMovie::Bytes() const {
    std::vector<unsigned char> header = Bits(32, [&](BitStream& s) {
        WriteRect(RectRecord{0, 550 * 20, 0, 400 * 20}, s);
        s.AlignWrite();
        // The frame rate is 8.8 fixed point: 24 becomes 6144, or 0x1800, written low byte first.
        // It has to stay below 256.
        s.WriteUI16(static_cast<uint32_t>(std::lround(m_fps * 256)));
        s.WriteUI16(static_cast<uint32_t>(m_frames));
    });
    // The four zeros hold the place of the file length, which is known only once everything has
    // been added.
    std::vector<unsigned char> file = {'F', 'W', 'S', static_cast<unsigned char>(m_version), 0, 0, 0, 0};
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), m_tags.begin(), m_tags.end());
    file.push_back(0); // End
    file.push_back(0);
    const uint32_t length = static_cast<uint32_t>(file.size());
    // The length covers the whole file, including these first eight bytes and the end tag.
    for (int k = 0; k < 4; ++k)
        file[4 + static_cast<size_t>(k)] = static_cast<unsigned char>(length >> (8 * k));
    return file;
}

// The leading :: on the last call matters: inside this namespace the plain name finds this
// function, which hides the global one.
void SetClassPath(std::vector<std::filesystem::path> folders) {
    std::vector<std::string> list = {(std::filesystem::path(QUARNEL_PROGRAM_DIR) / "Classes" / "FP7").string()};
    for (const auto& folder : folders)
        list.push_back(folder.string());
    ::SetClassPath(std::move(list));
}

void UseClassPath(SWFCompiler& compiler) {
    // The first three callbacks, for scenes and labels, stay null; only class and include look-ups
    // are connected.
    compiler.initialize(nullptr, nullptr, nullptr, ClassFileCallback, IncludeFileCallback, nullptr);
}

// Build() reads from a path, so the text goes through a file. The process id keeps test programs
// running side by side apart, but calls within one process share the name and must not overlap.
Compiled CompileText(SWFCompiler& compiler, _CODE_TYPE type, const std::string& text, int sceneNumber) {
    namespace fs = std::filesystem;
    fs::path path = fs::temp_directory_path() / ("scriptloom-movie-" + std::to_string(::getpid()) + ".as");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // Build() opens the file.
    std::ofstream(path, std::ios::binary) << text;
    BinCode bin;
    InfsMgr infs;
    Compiled c;
    c.result = compiler.Build(type, path.c_str(), bin, infs, sceneNumber, nullptr);
    c.bytes = bin.bytes();
    for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
        c.messages += std::to_string(m->line) + ": " + m->description + "\n";
    fs::remove(path);
    return c;
}

std::string Hex(const std::vector<unsigned char>& bytes) {
    std::string s;
    // Two digits, the space and the terminating zero.
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        s += b;
    }
    // Drops the space after the last pair; empty input has none, and pop_back() on an empty string
    // is undefined.
    if (!s.empty())
        s.pop_back();
    return s;
}

} // namespace scriptloom::test
