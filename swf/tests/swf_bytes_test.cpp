// One table of (value, SWF version, exact bytes) for the shared records and the control, display-list
// and action tags. Every entry that can be written is encoded and compared with its bytes; every entry
// is decoded from its bytes and compared with the value read back (which differs from the value
// written where the encoding rounds).
#include "swf/action_text.h"
#include "swf/record_codecs.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using swftest::Bytes;
using swftest::Hex;
using swftest::MatrixOf;
using swftest::ToHex;

// A row of the table, for records and tags alike: the closures hide the type, so one vector and
// one loop serve unrelated classes. `read` returns text instead of asserting, because the cut
// tests have to tell a refusal from a wrong value.
struct Case {
    std::string name;
    int version;
    Bytes bytes;
    // For tags: bodies shorter than this must be refused (longer ones may be valid on their own).
    size_t refusedBelow = 0;
    // Encodes the value; empty for entries that are only read.
    std::function<Bytes(int version)> write;
    // Decodes the bytes and returns "" when the result is the value read back, else what differs.
    std::function<std::string(const Bytes&, int version)> read;
};

// Readers report a refusal with this prefix; any other difference means a wrong value.
std::string Refused(const std::string& what) {
    // IsRefusal looks for the start of this text, so the two must change together; a mismatch text
    // that began the same way would pass for a refusal in the cut tests.
    return "refused: " + what;
}
bool IsRefusal(const std::string& result) {
    return result.rfind("refused", 0) == 0;
}

// --- record entries

std::string Diff(const char* field, double got, double want) {
    // The comparison is exact, with no tolerance, so a row has to state the value as the encoding
    // holds it: 29.97 comes back as 29.96875. Equal values give an empty string, which lets
    // callers join field results with +.
    if (got == want)
        return {};
    std::ostringstream s;
    s << field << " read " << got << ", expected " << want << "; ";
    return s.str();
}

std::string Compare(const RectRecord& g, const RectRecord& w) {
    return Diff("xMin", g.xMin, w.xMin) + Diff("xMax", g.xMax, w.xMax) + Diff("yMin", g.yMin, w.yMin) +
           Diff("yMax", g.yMax, w.yMax);
}
// All six numbers are compared even where the bytes carry no scale or rotation part; the reader
// then has to come out with scale 1 and skew 0.
std::string Compare(const MatrixRecord& g, const MatrixRecord& w) {
    return Diff("scaleX", g.scaleX, w.scaleX) + Diff("scaleY", g.scaleY, w.scaleY) +
           Diff("rotateSkew0", g.rotateSkew0, w.rotateSkew0) + Diff("rotateSkew1", g.rotateSkew1, w.rotateSkew1) +
           Diff("translateX", g.translateX, w.translateX) + Diff("translateY", g.translateY, w.translateY);
}
std::string Compare(const ColorTransformRecord& g, const ColorTransformRecord& w) {
    return Diff("redMul", g.redMultiplier, w.redMultiplier) + Diff("greenMul", g.greenMultiplier, w.greenMultiplier) +
           Diff("blueMul", g.blueMultiplier, w.blueMultiplier) +
           Diff("alphaMul", g.alphaMultiplier, w.alphaMultiplier) + Diff("redAdd", g.redAdd, w.redAdd) +
           Diff("greenAdd", g.greenAdd, w.greenAdd) + Diff("blueAdd", g.blueAdd, w.blueAdd) +
           Diff("alphaAdd", g.alphaAdd, w.alphaAdd);
}
std::string Compare(const GradientRecord& g, const GradientRecord& w) {
    return g == w ? std::string() : std::string("gradient differs");
}
std::string Compare(double g, double w) {
    return Diff("value", g, w);
}

// These Write and Read overloads give the codecs one signature, so RecordCase can pick the right
// one from the record type. The unnamed int is the case's version, which a rectangle does not
// depend on. An overload for a type from outside this namespace has to stand above RecordCase,
// since ordinary name lookup in a template stops at its definition.
void Write(BitStream& s, const RectRecord& v, int) {
    WriteRect(v, s);
}
void Read(BitStream& s, RectRecord& v, int) {
    ReadRect(v, s);
}
void Write(BitStream& s, const MatrixRecord& v, int) {
    WriteMatrix(v, s);
}
void Read(BitStream& s, MatrixRecord& v, int) {
    ReadMatrix(v, s);
}
void Write(BitStream& s, const ColorTransformRecord& v, int) {
    WriteColorTransform(v, s);
}
void Read(BitStream& s, ColorTransformRecord& v, int) {
    ReadColorTransform(v, s);
}
// For gradients the "version" of a case is the shape version.
void Write(BitStream& s, const GradientRecord& v, int shape) {
    // Here the last argument counts: it decides whether alpha is written and how many stops fit,
    // so ten stops become eight for shape 3 and stay ten for shape 4.
    WriteGradient(v, s, shape);
}
void Read(BitStream& s, GradientRecord& v, int shape) {
    ReadGradient(v, s, shape);
}
struct FrameRate {
    double value;
};
void Write(BitStream& s, const FrameRate& v, int) {
    WriteFrameRate(s, v.value);
}
void Read(BitStream& s, FrameRate& v, int) {
    v.value = ReadFrameRate(s);
}
std::string Compare(const FrameRate& g, const FrameRate& w) {
    return Compare(g.value, w.value);
}

template <class T>
Case RecordCase(std::string name, const T& written, const T& readBack, const char* hex, int version = 7) {
    // The closures below capture copies of the values, since the table outlives the arguments.
    // refusedBelow stays 0: a record has no body length, so the short-body test has nothing to do
    // for it.
    Case c{std::move(name), version, Hex(hex), 0, nullptr, nullptr};
    c.write = [written](int v) {
        // The longest record row is the gradient with ten stops, 1 + 10 * 5 = 51 bytes; a row that
        // needs more than 64 has to raise this.
        Bytes buf(64);
        BitStream s(buf.data(), buf.size());
        Write(s, written, v);
        // An ASSERT would not compile here: it returns without a value, and this lambda returns
        // bytes.
        EXPECT_FALSE(s.Failed());
        // A byte that is partly used counts as a whole one: a zero rectangle takes 5 + 4 * 2 = 13
        // bits and leaves two bytes.
        buf.resize(s.ByteLength());
        return buf;
    };
    c.read = [readBack](const Bytes& b, int v) {
        T got{};
        BitStream s(b.data(), b.size());
        Read(s, got, v);
        // Asked before the comparison, because what was read past the end means nothing, and
        // because the cut test accepts this text but not a wrong value.
        if (s.Failed())
            return Refused("reader ran past the end");
        // The reader must use up the row's bytes exactly. Stopping early is reported as a plain
        // difference, so it fails in the cut test too.
        if (s.ByteLength() != b.size())
            return std::string("reader stopped at byte ") + std::to_string(s.ByteLength());
        return Compare(got, readBack);
    };
    return c;
}
template <class T> Case RecordCase(std::string name, const T& value, const char* hex, int version = 7) {
    return RecordCase(std::move(name), value, value, hex, version);
}
// An entry that is only read: bytes the writer never makes.
template <class T> Case ReadOnlyRecordCase(std::string name, const T& readBack, const char* hex, int version = 7) {
    Case c = RecordCase(std::move(name), readBack, hex, version);
    c.write = nullptr;
    return c;
}

ColorTransformRecord Cxform(float rm, float gm, float bm, float am, float ra, float ga, float ba, float aa) {
    return {rm, gm, bm, am, ra, ga, ba, aa};
}
GradientRecord Gradient(uint8_t spread, uint8_t interpolation, std::vector<GradientStop> stops) {
    return {spread, interpolation, std::move(stops)};
}
std::vector<GradientStop> GreyStops(int n) {
    // Each stop gets other numbers, so a lost or swapped stop shows. The ratio is a byte, which
    // allows i up to 12 (240); 13 would give 260 and wrap to 4.
    std::vector<GradientStop> s;
    for (int i = 0; i < n; ++i)
        s.push_back({uint8_t(i * 20), uint8_t(i), uint8_t(i), uint8_t(i), 255});
    return s;
}

// --- tag entries

// A tag entry: `build` makes the written tag, `check` reads the parsed one.
template <class T>
Case TagCase(std::string name, int version, const std::string& hex, std::function<void(T&, int)> build,
             std::function<std::string(T&, int)> check, std::optional<size_t> refusedBelow = std::nullopt) {
    Case c{std::move(name), version, Hex(hex), 0, nullptr, nullptr};
    TagRecord header;
    // Without an explicit limit the whole body is needed, so any shorter one must be refused. A
    // row passes its own limit where a shorter body is complete by itself, such as 0 for DoAction,
    // where no body is too short.
    if (ReadTagRecord(c.bytes.data(), c.bytes.size(), 0, header))
        c.refusedBelow = refusedBelow.value_or(header.length);
    if (build) {
        c.write = [build](int v) {
            T tag;
            build(tag, v);
            return swftest::RecordBytes(tag);
        };
    }
    c.read = [check](const Bytes& b, int v) {
        TagRecord record;
        // A cut buffer has to be stopped here already: the size check that follows returns a plain
        // difference, which the cut test does not accept.
        if (!ReadTagRecord(b.data(), b.size(), 0, record))
            return Refused("record header");
        if (record.headerSize + record.length != b.size())
            return std::string("record size differs");
        std::unique_ptr<TagBase> tag = MakeTag(record);
        // The cast gives null when the catalogue made another class, so a wrong catalogue entry is
        // reported by the tag's name.
        T* typed = dynamic_cast<T*>(tag.get());
        if (!typed)
            return std::string("made a ") + tag->GetName();
        return check(*typed, v);
    };
    return c;
}

std::string Expect(bool ok, const std::string& what) {
    return ok ? std::string() : what + "; ";
}

std::string CheckPlacement(CPlaceObjectTagBase& t, int version, uint16_t depth, std::optional<uint16_t> character,
                           const MatrixRecord& matrix, std::optional<ColorTransformRecord> cx) {
    if (!t.Read(version))
        return Refused("Read");
    std::string r = Expect(t.m_depth == depth, "depth " + std::to_string(t.m_depth));
    r += Expect(t.m_hasCharacter == character.has_value(), "has character");
    if (character)
        r += Expect(t.m_characterId == *character, "character " + std::to_string(t.m_characterId));
    // Compared even for a tag without a matrix; the caller passes the identity then, so Read must
    // leave the matrix at identity.
    r += Compare(t.m_matrix, matrix);
    r += Expect(t.m_hasColorTransform == cx.has_value(), "has colour transform");
    if (cx)
        r += Compare(t.m_colorTransform, *cx);
    return r;
}

// Passed through the tag as opaque bytes: the row that uses them holds the same 21 bytes after the
// character id. Static storage keeps the pointer given to the tag valid.
const uint8_t kActionBlockClipActions[] = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x06,
                                0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const uint8_t kThreeActions[] = {0x96, 0x00, 0x00}; // a Push with no values, ahead of no end flag

std::vector<Case> Table() {
    const MatrixRecord identity;
    const ColorTransformRecord noColor;
    // The bits can be followed by hand. 10 C9 9C is two zero flags (no scale, no rotation), the
    // width 01000 = 8, then 01100100 = 100 and 11001110 = -50, and one padding bit. Scales are
    // 16.16 and a pair shares the width of its wider member: in the -0.5 row, 1.0 is 65536 and
    // needs 18 signed bits, so -32768 takes 18 as well. Fractions are cut off: 0.3 * 65536 =
    // 19660.8 is written as 19660, and 0.3 * 256 = 76.8 as 76.
    std::vector<Case> t = {
        // RECT: five bits of field width, then four signed fields; zero needs 2 bits, -1 two, -2 three.
        RecordCase("rect zero", RectRecord{0, 0, 0, 0}, "10 00"),
        RecordCase("rect minus one", RectRecord{-1, 0, 0, 0}, "16 00"),
        RecordCase("rect minus two", RectRecord{-2, 0, 0, 0}, "1E 00 00"),
        RecordCase("rect stage 400x300", RectRecord{0, 8000, 0, 6000}, "70 00 0F A0 00 00 BB 80"),
        RecordCase("rect negative", RectRecord{-200, 300, -4000, 1}, "6F CE 02 59 06 00 00 80"),
        // Frame rate: fraction byte first; 29.97 keeps 248/256 of its fraction.
        RecordCase("rate 12", FrameRate{12.0}, "00 0C"),
        RecordCase("rate 29.97", FrameRate{29.97}, FrameRate{29.96875}, "F8 1D"),
        RecordCase("rate 0.5", FrameRate{0.5}, "80 00"),
        // The integer byte is unsigned: files of other writers carry 128 fps and more.
        ReadOnlyRecordCase("rate 200 (read only)", FrameRate{200.0}, "00 C8"),
        ReadOnlyRecordCase("rate 255.5 (read only)", FrameRate{255.5}, "80 FF"),
        // MATRIX
        RecordCase("matrix identity", identity, "04 00"),
        RecordCase("matrix translate", MatrixOf(1, 0, 0, 1, 100, -50), "10 C9 9C"),
        RecordCase("matrix negative translate", MatrixOf(1, 0, 0, 1, -1, -1), "05 E0"),
        RecordCase("matrix translate truncated", MatrixOf(1, 0, 0, 1, 100.9f, -50.9f), MatrixOf(1, 0, 0, 1, 100, -50),
                   "10 C9 9C"),
        RecordCase("matrix scale", MatrixOf(2, 0, 0, 0.5f, 0, 0), "CD 00 00 08 00 00 80"),
        RecordCase("matrix scale -0.5 takes 18 bits", MatrixOf(-0.5f, 0, 0, 1, 0, 0), "CB 80 00 40 00 02 00"),
        RecordCase("matrix scale just above one", MatrixOf(1 + 1.0f / 65536, 0, 0, 1, 0, 0), "C9 00 01 40 00 02 00"),
        RecordCase("matrix quarter turn", MatrixOf(0, 1, -1, 0, 2000, -3000), "88 32 40 00 30 00 06 9F 42 89 00"),
        RecordCase("matrix scale rounds down", MatrixOf(0.3f, 0, 0, 0.3f, 0, 0),
                   MatrixOf(19660.0f / 65536, 0, 0, 19660.0f / 65536, 0, 0), "C1 33 31 33 30 20"),
        // CXFORMWITHALPHA: add terms are plain integers, multipliers 8.8.
        RecordCase("cxform identity", noColor, "00"),
        RecordCase("cxform alpha multiplier", Cxform(1, 1, 1, 0.5f, 0, 0, 0, 0), "69 00 40 10 02 00"),
        RecordCase("cxform add terms", Cxform(1, 1, 1, 1, 255, 0, 0, -255), "A8 FF 00 00 0C 04"),
        RecordCase("cxform both", Cxform(0.5f, 1, 1, 1, 0, 0, 0, -128), "E8 80 40 10 04 00 00 00 00 0E 00"),
        RecordCase("cxform multiplier rounds down", Cxform(0.3f, 1, 1, 1, 0, 0, 0, 0),
                   Cxform(0.296875f, 1, 1, 1, 0, 0, 0, 0), "68 4C 40 10 04 00"),
        // GRADIENT (the version is the shape version): no alpha up to 2, at most 8 stops below 4.
        RecordCase("gradient shape 3", Gradient(1, 0, {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 128}}),
                   "42 00 FF 00 00 FF FF 00 00 FF 80", 3),
        RecordCase("gradient shape 2 reads alpha 255", Gradient(0, 0, {{0, 1, 2, 3, 99}, {255, 4, 5, 6, 99}}),
                   Gradient(0, 0, {{0, 1, 2, 3, 255}, {255, 4, 5, 6, 255}}), "02 00 01 02 03 FF 04 05 06", 2),
        RecordCase("gradient 10 stops shape 3 keeps 8", Gradient(0, 0, GreyStops(10)), Gradient(0, 0, GreyStops(8)),
                   "08 00 00 00 00 FF 14 01 01 01 FF 28 02 02 02 FF 3C 03 03 03 FF 50 04 04 04 FF 64 05 05 05 FF "
                   "78 06 06 06 FF 8C 07 07 07 FF",
                   3),
        RecordCase("gradient 10 stops shape 4", Gradient(0, 1, GreyStops(10)),
                   "1A 00 00 00 00 FF 14 01 01 01 FF 28 02 02 02 FF 3C 03 03 03 FF 50 04 04 04 FF 64 05 05 05 FF "
                   "78 06 06 06 FF 8C 07 07 07 FF A0 08 08 08 FF B4 09 09 09 FF",
                   4),
    };

    // --- control tags
    t.push_back(TagCase<TagEnd>(
        "End", 7, "00 00", [](TagEnd& tag, int) { tag.Build(); },
        [](TagEnd& tag, int) { return Expect(tag.GetLength() == 0, "body not empty"); }));
    t.push_back(TagCase<TagShowFrame>(
        "ShowFrame", 7, "40 00", [](TagShowFrame& tag, int) { tag.Build(); },
        [](TagShowFrame& tag, int) { return Expect(tag.GetLength() == 0, "body not empty"); }));
    // One text makes both halves of a row, the builder and the check. The closures keep the
    // pointer and not a copy, so pass string literals, which outlive the table.
    const auto label = [](const char* text) {
        return std::make_pair(
            std::function<void(TagFrameLabel&, int)>([text](TagFrameLabel& tag, int v) { tag.Build(text, v); }),
            std::function<std::string(TagFrameLabel&, int)>([text](TagFrameLabel& tag, int v) {
                std::string got;
                // A body without the closing zero has to fail here: the rows set no limit of their
                // own, so "abc" cut to three bytes must be refused.
                if (!tag.GetLabel(got, v))
                    return Refused("GetLabel");
                return Expect(got == text, "label " + got);
            }));
    };
    auto abc = label("abc");
    t.push_back(TagCase<TagFrameLabel>("FrameLabel", 7, "C4 0A 61 62 63 00", abc.first, abc.second));
    // The text is UTF-8 on both sides of the tag. From SWF 6 the last letter stays C3 A9 and the
    // body is 6 bytes; up to SWF 5 it becomes the single byte E9, the body is 5, and reading turns
    // it back.
    auto cafe = label("caf\xC3\xA9");
    t.push_back(
        TagCase<TagFrameLabel>("FrameLabel UTF-8 from SWF 6", 6, "C6 0A 63 61 66 C3 A9 00", cafe.first, cafe.second));
    t.push_back(
        TagCase<TagFrameLabel>("FrameLabel code page up to SWF 5", 5, "C5 0A 63 61 66 E9 00", cafe.first, cafe.second));
    // Build takes the colour with red in the lowest byte, 0x00BBGGRR, while the body holds red,
    // green, blue: 0x00332211 becomes 11 22 33.
    t.push_back(TagCase<TagBackGroundColor>(
        "SetBackgroundColor", 7, "43 02 11 22 33", [](TagBackGroundColor& tag, int) { tag.Build(0x00332211); },
        [](TagBackGroundColor& tag, int) {
            if (!tag.ReadBody())
                return Refused("ReadBody");
            return Expect(tag.m_red == 0x11 && tag.m_green == 0x22 && tag.m_blue == 0x33, "colour");
        }));
    t.push_back(TagCase<TagRemoveObject2>(
        "RemoveObject2", 7, "02 07 01 00", [](TagRemoveObject2& tag, int) { tag.Build(1); },
        [](TagRemoveObject2& tag, int) {
            if (!tag.ReadBody())
                return Refused("ReadBody");
            return Expect(tag.m_depth == 1, "depth");
        }));
    t.push_back(TagCase<TagRemoveObject>("RemoveObject (read only)", 7, "44 01 05 00 03 00", nullptr,
                                         [](TagRemoveObject& tag, int) {
                                             if (!tag.ReadBody())
                                                 return Refused("ReadBody");
                                             return Expect(tag.m_characterId == 5 && tag.m_depth == 3, "fields");
                                         }));
    // Add collects the entries and Build writes them, so Add has to come first. The body is a
    // two-byte count, then for each entry a two-byte id and a zero-ended name: 2 + 2 + 4 = 8
    // bytes.
    t.push_back(TagCase<TagExportAssets>(
        "ExportAssets one entry", 7, "08 0E 01 00 05 00 61 62 63 00",
        [](TagExportAssets& tag, int v) {
            tag.Add(5, "abc");
            tag.Build(v);
        },
        [](TagExportAssets& tag, int v) {
            if (!tag.Read(v))
                return Refused("Read");
            return Expect(tag.m_entries == std::vector<TagExportAssets::Entry>{{5, "abc"}}, "entries");
        }));
    // The entries keep the order of the Add calls. A body that ends after the first entry is
    // refused, because the count announces two: 2 + 17 + 4 = 23 bytes are needed.
    t.push_back(TagCase<TagExportAssets>(
        "ExportAssets two entries", 7, "17 0E 02 00 01 00 5F 5F 50 61 63 6B 61 67 65 73 2E 46 6F 6F 00 02 00 62 00",
        [](TagExportAssets& tag, int v) {
            tag.Add(1, "__Packages.Foo");
            tag.Add(2, "b");
            tag.Build(v);
        },
        [](TagExportAssets& tag, int v) {
            if (!tag.Read(v))
                return Refused("Read");
            return Expect(tag.m_entries == std::vector<TagExportAssets::Entry>{{1, "__Packages.Foo"}, {2, "b"}},
                          "entries");
        }));

    // --- placements
    t.push_back(TagCase<TagPlaceObject2>(
        "PlaceObject2 move only", 7, "83 06 01 03 00",
        [](TagPlaceObject2& tag, int v) {
            tag.m_move = true;
            tag.m_depth = 3;
            tag.Build(v);
        },
        [identity](TagPlaceObject2& tag, int v) {
            std::string r = CheckPlacement(tag, v, 3, std::nullopt, identity, std::nullopt);
            return r + Expect(tag.m_move && !tag.m_hasMatrix && !tag.m_hasName, "flags");
        }));
    // The flag byte 66 is 0x40 clip depth + 0x20 name + 0x04 matrix + 0x02 character. The fields
    // follow in a fixed order: depth, character, matrix, name, clip depth.
    t.push_back(TagCase<TagPlaceObject2>(
        "PlaceObject2 character, matrix, name, clip depth", 7, "8F 06 66 01 00 02 00 10 C9 9C 62 61 6C 6C 00 0A 00",
        [](TagPlaceObject2& tag, int v) {
            tag.m_hasCharacter = tag.m_hasMatrix = tag.m_hasName = tag.m_hasClipDepth = true;
            tag.m_depth = 1;
            tag.m_characterId = 2;
            tag.m_matrix = MatrixOf(1, 0, 0, 1, 100, -50);
            tag.m_name = "ball";
            tag.m_clipDepth = 10;
            tag.Build(v);
        },
        [](TagPlaceObject2& tag, int v) {
            std::string r = CheckPlacement(tag, v, 1, 2, MatrixOf(1, 0, 0, 1, 100, -50), std::nullopt);
            return r + Expect(tag.m_name == "ball", "name " + tag.m_name) +
                   Expect(tag.m_hasClipDepth && tag.m_clipDepth == 10, "clip depth") +
                   Expect(!tag.m_hasClipActions && tag.m_clipActionLength == 0, "clip actions");
        }));
    // The flag byte 1D is 0x10 ratio + 0x08 colour transform + 0x04 matrix + 0x01 move. The
    // transform's 46 bits are padded to 6 bytes, so the ratio 300 starts on a new byte as 2C 01.
    t.push_back(TagCase<TagPlaceObject2>(
        "PlaceObject2 move with scale, colour transform and ratio", 7,
        "93 06 1D 05 00 CD 00 00 08 00 01 F6 28 69 00 40 10 02 00 2C 01",
        [](TagPlaceObject2& tag, int v) {
            tag.m_move = tag.m_hasMatrix = tag.m_hasColorTransform = tag.m_hasRatio = true;
            tag.m_depth = 5;
            tag.m_matrix = MatrixOf(2, 0, 0, 0.5f, -20, 40);
            tag.m_colorTransform = Cxform(1, 1, 1, 0.5f, 0, 0, 0, 0);
            tag.m_ratio = 300;
            tag.Build(v);
            tag.Build(v); // building twice gives the same record: the transform is not changed by writing
        },
        [](TagPlaceObject2& tag, int v) {
            std::string r = CheckPlacement(tag, v, 5, std::nullopt, MatrixOf(2, 0, 0, 0.5f, -20, 40),
                                           Cxform(1, 1, 1, 0.5f, 0, 0, 0, 0));
            return r + Expect(tag.m_hasRatio && tag.m_ratio == 300, "ratio");
        }));
    // The limit of 5 is made of the flag byte, two bytes of depth and two of character id.
    t.push_back(TagCase<TagPlaceObject2>(
        "PlaceObject2 with clip actions", 7,
        "9A 06 82 02 00 03 00 00 00 01 00 00 00 01 00 00 00 06 00 00 00 07 00 00 00 00 00 00",
        [](TagPlaceObject2& tag, int v) {
            tag.m_hasClipActions = tag.m_hasCharacter = true;
            tag.m_depth = 2;
            tag.m_characterId = 3;
            tag.m_clipActions = kActionBlockClipActions;
            tag.m_clipActionLength = sizeof kActionBlockClipActions;
            tag.Build(v);
        },
        [identity](TagPlaceObject2& tag, int v) {
            std::string r = CheckPlacement(tag, v, 2, 3, identity, std::nullopt);
            const auto actions = tag.GetClipActions();
            return r + Expect(tag.HasClipActions(), "has clip actions") +
                   Expect(Bytes(actions.data, actions.data + actions.length) ==
                              Bytes(std::begin(kActionBlockClipActions), std::end(kActionBlockClipActions)),
                          "clip action bytes") +
                   Expect(tag.m_clipActionText.empty(), "text without a decompiler");
        },
        5)); // the clip actions run to the end of the body, whatever their length
    t.push_back(TagCase<TagPlaceObject>(
        "PlaceObject without colour transform (read only)", 7, "06 01 01 00 01 00 04 00", nullptr,
        [identity](TagPlaceObject& tag, int v) { return CheckPlacement(tag, v, 1, 1, identity, std::nullopt); }));
    // The transform is the form without alpha, so alpha must come out as 1. Its bits are 0 for
    // add, 1 for multiply, the width 1010 = 10, then 128, 256 and 64, which are 0.5, 1 and 0.25 in
    // 8.8. The limit 7 is character, depth and the three bytes of the matrix.
    t.push_back(TagCase<TagPlaceObject>(
        "PlaceObject with multipliers only keeps alpha (read only)", 7, "0C 01 07 00 02 00 0F 60 A0 68 80 40 04 00",
        nullptr,
        [](TagPlaceObject& tag, int v) {
            return CheckPlacement(tag, v, 2, 7, MatrixOf(1, 0, 0, 1, -40, 20), Cxform(0.5f, 1, 0.25f, 1, 0, 0, 0, 0));
        },
        7)); // without the colour transform the placement is complete
    // A second flag byte follows the first: 22 is name and character, 0A is class name and blend
    // mode. The class name comes before the character id and the instance name after it.
    t.push_back(TagCase<TagPlaceObject3>("PlaceObject3 class name, name and blend mode (read only)", 8,
                                         "8E 11 22 0A 04 00 46 6F 6F 00 09 00 6D 63 00 03", nullptr,
                                         [identity](TagPlaceObject3& tag, int v) {
                                             std::string r = CheckPlacement(tag, v, 4, 9, identity, std::nullopt);
                                             return r + Expect(tag.m_className == "Foo", "class " + tag.m_className) +
                                                    Expect(tag.m_name == "mc", "name " + tag.m_name) +
                                                    Expect(tag.m_hasBlendMode && tag.m_blendMode == 3, "blend mode");
                                         }));

    // --- actions: always the long header
    t.push_back(TagCase<TagDoAction>(
        "DoAction of 3 bytes", 7, "3F 03 03 00 00 00 96 00 00",
        [](TagDoAction& tag, int) { tag.Build(kThreeActions, 3); },
        [](TagDoAction& tag, int v) {
            std::string text;
            if (!tag.GetScript(text, v))
                return Refused("GetScript");
            return Expect(tag.m_actionLength == 3 && tag.m_actions == tag.GetBody(), "action bytes") +
                   Expect(text.empty(), "text without a decompiler");
        },
        0));
    t.push_back(TagCase<TagDoInitAction>(
        "DoInitAction", 7, "FF 0E 03 00 00 00 07 00 00",
        [](TagDoInitAction& tag, int) {
            // This byte is gone once the lambda returns, and the record is taken after that, so
            // Build has to have its own copy by then. The sprite id is set first because Build
            // writes it in front of the actions.
            const uint8_t end = 0;
            tag.m_spriteId = 7;
            tag.Build(&end, 1);
        },
        [](TagDoInitAction& tag, int v) {
            std::string text;
            if (!tag.GetScript(text, v))
                return Refused("GetScript");
            // The actions start behind the two-byte sprite id. The id alone makes a complete body,
            // hence the limit 2.
            return Expect(tag.m_spriteId == 7, "sprite id") +
                   Expect(tag.m_actionLength == 1 && tag.m_actions == tag.GetBody() + 2, "action bytes");
        },
        2));
    return t;
}

TEST(SwfBytes, EveryEntryWritesItsBytesAndReadsBackItsValue) {
    // The action texts are checked without a decompiler.
    const ActionDecompiler previous = SetActionDecompiler(nullptr);
    for (const Case& c : Table()) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            EXPECT_EQ(ToHex(c.write(c.version)), ToHex(c.bytes));
        }
        EXPECT_EQ(c.read(c.bytes, c.version), "");
    }
    SetActionDecompiler(previous);
}

// Every prefix of an entry's bytes, given to the reader as the whole buffer (so that a read beyond it
// is a read outside the allocation, which the sanitizer build reports), must be refused.
TEST(SwfBytes, EveryEntryCutShortIsRefused) {
    for (const Case& c : Table()) {
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            SCOPED_TRACE(c.name + " cut to " + std::to_string(n) + " bytes");
            // A vector of exactly n bytes: passing the full buffer with a smaller length would let
            // a read too far land in valid memory unseen.
            const Bytes cut(c.bytes.begin(), c.bytes.begin() + std::ptrdiff_t(n));
            EXPECT_TRUE(IsRefusal(c.read(cut, c.version)));
        }
    }
}

// A tag whose header announces a shorter body than its fields need: the tag reader itself must refuse
// it without looking past the body.
TEST(SwfBytes, EveryTagBodyCutShortIsRefusedByItsReader) {
    for (const Case& c : Table()) {
        TagRecord full;
        // Should a record's bytes happen to parse as a tag, its refusedBelow of 0 still leaves the
        // loop below empty.
        if (!ReadTagRecord(c.bytes.data(), c.bytes.size(), 0, full))
            continue; // a record entry
        for (size_t n = 0; n < c.refusedBelow; ++n) {
            SCOPED_TRACE(c.name + " with a body of " + std::to_string(n) + " bytes");
            // The long header is used whatever the length, so six bytes of header come first. For
            // FrameLabel, 43 * 64 + 63 = 0x0AFF is stored as FF 0A.
            const uint32_t word = full.code << 6 | 0x3F;
            Bytes cut(6 + n);
            cut[0] = uint8_t(word);
            cut[1] = uint8_t(word >> 8);
            // The other three length bytes stay 0 from the vector's construction, which holds for
            // bodies below 256 bytes.
            cut[2] = uint8_t(n);
            std::copy(full.Body(), full.Body() + n, cut.begin() + 6);
            // The header and the buffer agree here, so the record is well formed and the refusal
            // has to come from the tag's own reader.
            EXPECT_TRUE(IsRefusal(c.read(cut, c.version)));
        }
    }
}

} // namespace
