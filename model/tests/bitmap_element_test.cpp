/*
 * Tests how a bitmap element takes in picture bytes, decodes them, and stores, copies, compares
 * and exports them. The tests feed it encoded files from a temporary folder, images built in
 * memory or hand-written records, then look at both the decoded pixels and the raw bytes it holds.
 * Serialized records are compared byte for byte, so a change to the record's layout shows up here
 * even when loading and storing still agree with each other. Failing input is covered as well:
 * undecodable bytes are expected to be kept, while a truncated record must throw.
 */
#include "model/bitmap_element.h"

#include "model_test_util.h"
#include "platform/progress_job.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quarnel::Image;
using quarnel::ImageFormat;

// A directory that lives as long as the object. Tests declare it before the elements that load
// from it, so it is removed after they are gone.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the directory's real name over the six X characters in place, so the
        // pattern has to be a modifiable string. The pointer it returns points into that string,
        // and m_path takes its own copy before the string goes.
        std::string pattern = (fs::temp_directory_path() / "quarnel-bitmap-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload reports a failure instead of throwing it; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const fs::path file = m_path / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a caller can open the returned path at once.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file.string();
    }
    fs::path Path() const { return m_path; }

private:
    fs::path m_path;
};

// Stream-buffer iterators take the bytes raw, without skipping white space. A file that cannot be
// opened gives an empty result, which then fails the caller's comparison.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Colours are ARGB with the alpha in the top byte, so 0x80 in kHalfRed is an alpha of 128 out of
// 255.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kHalfRed = 0x80FF0000, kClear = 0x00000000;

// 3 × 2: red, green, blue over half-transparent red, transparent, opaque blue.
Image Picture(bool withAlpha) {
    Image image(3, 2);
    // Listed row by row: entry k lands at x = k % 3, y = k / 3, so entry 3 is (0, 1). That is the
    // pixel in which the two variants differ first: half-transparent red with alpha, opaque red
    // without.
    const uint32_t pixels[] = {kRed, kGreen, kBlue, withAlpha ? kHalfRed : kRed, withAlpha ? kClear : kGreen, kBlue};
    for (int k = 0; k < 6; ++k)
        image.SetPixel(k % 3, k / 3, pixels[k]);
    return image;
}

Image Solid(int width, int height, uint32_t argb) {
    return Image(width, height, argb);
}

// A 1 × 1 GIF whose only pixel is the palette's transparent index.
const Bytes kTransparentGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                               0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                               0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Fills the fields directly, not through the setters, so that an expected value does not depend on
// the operations under test.
CBitmapCompression Compression(int32_t mode, int32_t useDefault, int32_t quality) {
    CBitmapCompression c;
    c.m_mode = mode;
    c.m_useDefaultQuality = useDefault;
    c.m_quality = quality;
    return c;
}

// Channels within the tolerance; a transparent pixel's colour does not count.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    // The order of the arguments matters: b is the expected pixel, and its alpha decides whether
    // the colour is compared at all.
    if (quarnel::AlphaOf(b) == 0)
        return quarnel::AlphaOf(a) == 0;
    // Visits the four bytes, alpha included. Both are converted to int before subtracting, as an
    // unsigned difference would wrap around. With a tolerance of 6, 0x33 against 0x39 passes and
    // 0x33 against 0x3A does not.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace

// Imported files of every format: size, alpha, pixels and compression as decoded; the file's own bytes
// are what the element holds, stores, reloads and hands to its copies, so a JPEG never loses quality.
TEST(BitmapElement, ImportedFilesDecodeAndSurviveStoreLoadAndCopyWithTheirBytes) {
    TempFolder folder;
    struct Case {
        const char* file;
        Bytes bytes;
        int width, height;
        bool alpha;
        int32_t mode, useDefault;
        uint32_t pixel00, pixel01; // (0, 0) and (0, 1)
        int tolerance;
    };
    // PNG and GIF are expected to get mode 2, JPEG and BMP mode 1 with the default quality on. The
    // GIF reports no alpha although its one pixel decodes as transparent. Only the JPEG needs a
    // tolerance, because its encoding is lossy.
    const Case cases[] = {
        {"alpha.png", quarnel::EncodePng(Picture(true)), 3, 2, true, 2, 0, kRed, kHalfRed, 0},
        {"opaque.png", quarnel::EncodePng(Picture(false)), 3, 2, false, 2, 0, kRed, kRed, 0},
        {"photo.jpg", quarnel::EncodeJpeg(Solid(16, 8, 0xFF3366CC), 75), 16, 8, false, 1, 1, 0xFF3366CC, 0xFF3366CC, 6},
        {"alpha.bmp", quarnel::EncodeBmp(Picture(true)), 3, 2, true, 1, 1, kRed, kHalfRed, 0},
        {"plain.bmp", quarnel::EncodeBmp(Picture(false)), 3, 2, false, 1, 1, kRed, kRed, 0},
        {"clear.gif", kTransparentGif, 1, 1, false, 2, 0, kClear, kClear, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.Write(c.file, c.bytes);
        auto element = NewBitmapElementFromFile(path);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->m_name, c.file);
        EXPECT_EQ(element->m_path, path);
        EXPECT_EQ(element->GetWidth(), c.width);
        EXPECT_EQ(element->GetHeight(), c.height);
        EXPECT_EQ(element->HasAlpha(), c.alpha);
        // The quality is 80 in each row, also for the JPEG that was encoded at 75: the setting is
        // not taken from the file.
        EXPECT_EQ(element->m_compression, Compression(c.mode, c.useDefault, 80));
        EXPECT_EQ(element->GetImageDataSize(), c.bytes.size());
        EXPECT_TRUE(element->GetStatus().empty()) << element->GetStatus();
        ASSERT_TRUE(element->GetImage());
        EXPECT_TRUE(Near(element->GetImage()->Pixel(0, 0), c.pixel00, c.tolerance));
        // The last row stands for (0, 1): it is that pixel in the two-row pictures, (0, 7) in the
        // JPEG and (0, 0) again in the one-pixel GIF.
        EXPECT_TRUE(Near(element->GetImage()->Pixel(0, c.height - 1), c.pixel01, c.tolerance));

        // Values other than zero, so that a field lost on the way through the record cannot pass
        // for a default.
        element->m_id = 7;
        element->m_folderId = 3;
        const Bytes stored = StoreBytes(*element);
        // Must stop the test on failure, since the next check steps back from the end by the
        // file's size and would leave a shorter record.
        ASSERT_GE(stored.size(), c.bytes.size());
        EXPECT_EQ(Bytes(stored.end() - c.bytes.size(), stored.end()), c.bytes) << "the file's own bytes are stored";
        auto loaded = LoadBytes<CBitmapElement>(stored);
        EXPECT_EQ(loaded->m_id, 7);
        EXPECT_EQ(loaded->m_folderId, 3);
        EXPECT_EQ(loaded->m_name, c.file);
        EXPECT_EQ(loaded->GetWidth(), c.width);
        EXPECT_EQ(loaded->HasAlpha(), c.alpha);
        EXPECT_TRUE(loaded->IsSameImage(*element));
        EXPECT_EQ(StoreBytes(*loaded), stored);

        auto copy = element->Clone();
        EXPECT_TRUE(std::ranges::equal(copy->GetImageData(), c.bytes));
        // Equal records mean that the clone carries the id, folder, name and path too, not just
        // the picture.
        EXPECT_EQ(StoreBytes(*copy), stored);
        EXPECT_TRUE(copy->IsSameImage(*element));
    }
}

// Byte layout of the record, including the long form of the image byte count and the old component
// format's extra word.
TEST(BitmapElement, RecordLayout) {
    CBitmapElement element;
    element.m_id = 0x0102;
    element.m_name = "ab";
    element.m_path = "c";
    element.m_folderId = 5;
    element.m_compression.SetJpegQuality(90);
    // 36 bytes: 4 of id, 3 of name, 2 of path, 4 of folder, 11 of linkage and 12 of compression.
    // The image byte count follows directly. Integers are little-endian and a short string has one
    // length byte.
    const Bytes head = {
        0x02, 0x01, 0,   0,                            // id
        2,    'a',  'b', 1, 'c',                       // name, path
        5,    0,    0,   0,                            // folder
        0,    0,    0,   0, 0,   0, 0, 0, 0,  0, 0,    // linkage: none, three empty strings, flag
        1,    0,    0,   0, 0,   0, 0, 0, 90, 0, 0, 0, // JPEG, custom quality 90
    };
    Bytes expected = head;
    expected.insert(expected.end(), {0, 0}); // no image
    EXPECT_EQ(StoreBytes(element), expected);

    // Bytes that decode to nothing are kept all the same.
    struct Size {
        size_t n;
        Bytes countBytes;
    };
    // Counts up to 65534 take two bytes. 0xFFFF marks the long form, so 65535 itself already needs
    // it: the marker, then the count in four bytes. 70000 is 0x00011170, stored as 70 11 01 00.
    for (const Size& s : {Size{3, {3, 0}}, Size{65534, {0xFE, 0xFF}}, Size{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
                          Size{70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}}) {
        SCOPED_TRACE(s.n);
        Bytes record = head;
        record.insert(record.end(), s.countBytes.begin(), s.countBytes.end());
        record.resize(record.size() + s.n, 0x5A);
        auto loaded = LoadBytes<CBitmapElement>(record);
        EXPECT_EQ(loaded->GetImageDataSize(), s.n);
        EXPECT_EQ(loaded->GetImage(), nullptr);
        EXPECT_FALSE(loaded->GetStatus().empty());
        EXPECT_EQ(StoreBytes(*loaded), record);
    }

    // Schema 0 of the older component formats carries one more int32 after the path.
    Bytes old = head;
    // Offset 9 is the end of the path: 4 bytes of id, 3 of name and 2 of path.
    old.insert(old.begin() + 9, {9, 9, 9, 9});
    old.insert(old.end(), {0, 0});
    {
        // The inner block ends this scope before the schema 1 load below, whose record has no
        // extra word.
        OldFormatScope scope;
        auto loaded = LoadBytes<CBitmapElement>(old);
        // Had the extra word been taken for the folder, this would be 0x09090909.
        EXPECT_EQ(loaded->m_folderId, 5);
        EXPECT_EQ(loaded->m_compression.m_quality, 90);
    }
    auto schema1 = LoadBytes<CBitmapElement>(expected, 1);
    EXPECT_EQ(schema1->m_folderId, 5);
}

TEST(BitmapElement, TruncatedOrOverlongImageBytesFailWithTheArchiveError) {
    CBitmapElement element;
    element.SetImage(Picture(true));
    const Bytes stored = StoreBytes(element);
    // The name and path are empty here, so the fields before the image count take 33 bytes. A cut
    // at 3 ends inside the id, one at 30 inside the compression's quality, and the last one loses
    // a single byte of the image.
    for (size_t cut : {size_t(3), size_t(30), stored.size() - 1}) {
        Bytes part(stored.begin(), stored.begin() + cut);
        CArchive ar(CArchive::Mode::Load, part);
        CBitmapElement loaded;
        EXPECT_THROW(loaded.Serialize(ar, 0), quarnel::ArchiveError) << cut;
    }
    // A count far beyond what the record holds is refused before anything is allocated.
    Bytes huge(stored.begin(), stored.begin() + 33);
    // The long-form marker and a count of 0x7FFFFFFF, about two thousand million bytes, with three
    // bytes behind it. The 33 bytes kept above end just before the count, so this one takes its
    // place.
    huge.insert(huge.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
    CArchive ar(CArchive::Mode::Load, huge);
    CBitmapElement loaded;
    EXPECT_THROW(loaded.Serialize(ar, 0), quarnel::ArchiveError);
}

// Pictures made in memory: PNG when they have transparent pixels, BMP when not, or the encoder asked for.
TEST(BitmapElement, PicturesFromMemoryPickTheirEncoder) {
    struct Case {
        Image image;
        std::optional<ImageFormat> encoder;
        ImageFormat stored;
        bool alpha;
        int32_t mode;
    };
    const Case cases[] = {
        {Picture(true), std::nullopt, ImageFormat::Png, true, 2},
        {Picture(false), std::nullopt, ImageFormat::Bmp, false, 1},
        {Picture(false), ImageFormat::Png, ImageFormat::Png, false, 2},
        {Solid(8, 8, kBlue), ImageFormat::Jpeg, ImageFormat::Jpeg, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(quarnel::ImageFormatName(c.stored));
        auto element = NewBitmapElementFromImage(c.image, c.encoder);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->GetImageFormat(), c.stored);
        EXPECT_EQ(quarnel::DetectImageFormat(element->GetImageData()), c.stored);
        EXPECT_EQ(element->HasAlpha(), c.alpha);
        EXPECT_EQ(element->m_compression.m_mode, c.mode);
        EXPECT_EQ(element->GetWidth(), c.image.Width());
        // JPEG is lossy, so its decoded pixels need not equal the source; the other formats must
        // give them back exactly.
        if (c.stored != ImageFormat::Jpeg) {
            EXPECT_EQ(*element->GetImage(), c.image);
        }
    }
    EXPECT_EQ(NewBitmapElementFromImage(Image()), nullptr);
    // GIF can be imported but is not an encoder to ask for: the request gives no element.
    EXPECT_EQ(NewBitmapElementFromImage(Picture(true), ImageFormat::Gif), nullptr);

    // A failed encoding leaves no image behind, and says why.
    CBitmapElement element;
    element.m_name = "kept";
    // A good image has to be in place first, or the size check after the failure would prove
    // nothing.
    ASSERT_TRUE(element.SetImage(Picture(true)));
    EXPECT_FALSE(element.SetImage(Image()));
    EXPECT_EQ(element.GetImageDataSize(), 0u);
    EXPECT_FALSE(element.GetStatus().empty());
    EXPECT_EQ(element.m_name, "kept");
}

TEST(BitmapElement, FilesThatCannotBeReadOrDecoded) {
    TempFolder folder;
    CBitmapElement element;
    element.m_name = "before";
    EXPECT_FALSE(element.LoadFromFile((folder.Path() / "missing.png").string()));
    // A folder's path exists but is no file to read, and it is refused like a missing one.
    EXPECT_FALSE(element.LoadFromFile(folder.Path().string()));
    EXPECT_EQ(element.m_name, "before");
    EXPECT_EQ(NewBitmapElementFromFile((folder.Path() / "missing.png").string()), nullptr);

    // Undecodable bytes load, show nothing, publish as JPEG, and are kept to the byte.
    const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // Loading succeeds once the bytes are read, whether or not they decode; the status and the
    // zero size tell that there is no picture.
    ASSERT_TRUE(element.LoadFromFile(folder.Write("junk.png", junk)));
    EXPECT_EQ(element.m_name, "junk.png");
    EXPECT_EQ(element.GetWidth(), 0);
    EXPECT_EQ(element.GetHeight(), 0);
    EXPECT_FALSE(element.HasAlpha());
    EXPECT_FALSE(element.GetStatus().empty());
    EXPECT_EQ(element.m_compression, Compression(1, 1, 80));
    // No picture is not an error here: the call succeeds and leaves the buffer empty.
    EXPECT_TRUE(element.MakeArgbBuffer());
    EXPECT_TRUE(element.GetArgbBuffer().empty());
    EXPECT_TRUE(std::ranges::equal(LoadBytes<CBitmapElement>(StoreBytes(element))->GetImageData(), junk));

    // Replacing the file takes the new picture and the given name; a JPEG setting the user made stays.
    element.m_compression.SetJpegQuality(40);
    ASSERT_TRUE(element.ReplaceFile("Photo", folder.Write("p.jpg", quarnel::EncodeJpeg(Solid(4, 4, kRed)))));
    EXPECT_EQ(element.m_name, "Photo");
    EXPECT_EQ(element.GetWidth(), 4);
    EXPECT_TRUE(element.GetStatus().empty());
    // A fresh JPEG import would give default quality on and 80; the custom 40 set above outlives
    // the new file.
    EXPECT_EQ(element.m_compression, Compression(1, 0, 40));
    ASSERT_TRUE(element.ReplaceFile("Icon", folder.Write("i.png", quarnel::EncodePng(Picture(true)))));
    // Only the mode follows the new PNG. The custom quality stays in the other two fields.
    EXPECT_EQ(element.m_compression, Compression(2, 0, 40));
}

TEST(BitmapElement, ArgbBufferHoldsBlueGreenRedAndOpacityPercent) {
    CBitmapElement element;
    Image image(2, 2);
    image.SetPixel(0, 0, 0xFF102030);
    image.SetPixel(1, 0, 0x80405060);
    image.SetPixel(0, 1, 0x00708090);
    image.SetPixel(1, 1, 0x01A0B0C0);
    ASSERT_TRUE(element.SetImage(image));
    ASSERT_TRUE(element.MakeArgbBuffer());
    // Four bytes a pixel, row by row. The opacity is the alpha scaled to 100: 0x80 gives 128 × 100
    // / 255 = 50, and 0x01 gives 0. Colours are not multiplied by the alpha, so the fully
    // transparent pixel keeps its 0x90, 0x80, 0x70.
    const Bytes expected = {0x30, 0x20, 0x10, 100, 0x60, 0x50, 0x40, 50, 0x90, 0x80, 0x70, 0, 0xC0, 0xB0, 0xA0, 0};
    EXPECT_EQ(element.GetArgbBuffer(), expected);

    // Copies start without a buffer; a new image drops it.
    EXPECT_TRUE(CBitmapElement(element).GetArgbBuffer().empty());
    element.SetImage(Picture(false));
    EXPECT_TRUE(element.GetArgbBuffer().empty());
}

TEST(BitmapElement, ArgbBufferReportsProgressAndStopsOnCancel) {
    CBitmapElement element;
    ASSERT_TRUE(element.SetImage(Solid(2, 300, kRed)));
    CProgressJob job(0, 1000);
    // Starts the job away from zero, so the check below shows that the buffer's progress is added
    // to the position already reached.
    job.Step(10, false);
    // 150 steps over 300 rows is half a step a row. Rounding each row down would add nothing;
    // carrying the fractions takes the position from 10 to 160.
    ASSERT_TRUE(element.MakeArgbBuffer(&job, 150));
    EXPECT_EQ(job.GetPos(), 160) << "half a step a row still adds up";
    EXPECT_EQ(element.GetArgbBuffer().size(), 2u * 300 * 4);

    job.RequestCancel();
    EXPECT_THROW(element.MakeArgbBuffer(&job, 150), CWorkCancel);
    // The buffer finished by the earlier call is gone too, so a cancelled run leaves neither old
    // nor partial data.
    EXPECT_TRUE(element.GetArgbBuffer().empty());
}

TEST(BitmapElement, SameImageComparesPixelsFormatAndAlpha) {
    TempFolder folder;
    const std::string path = folder.Write("a.png", quarnel::EncodePng(Picture(true)));
    auto a = NewBitmapElementFromFile(path);
    auto b = NewBitmapElementFromFile(path);
    EXPECT_TRUE(a->IsSameImage(*b));
    // The same pixels in another format, or other pixels, are another image.
    auto bmp = NewBitmapElementFromImage(Picture(true), ImageFormat::Bmp);
    // Settles that the pixels agree, so the difference found next can only come from the format.
    EXPECT_EQ(*bmp->GetImage(), *a->GetImage());
    EXPECT_TRUE(a->IsDifferentImage(*bmp));
    Image changed = Picture(true);
    // Turns opaque blue into opaque green: size, alpha and format stay the same and one pixel's
    // colour decides.
    changed.SetPixel(2, 1, kGreen);
    EXPECT_TRUE(a->IsDifferentImage(*NewBitmapElementFromImage(changed, ImageFormat::Png)));
    EXPECT_TRUE(a->IsDifferentImage(CBitmapElement()));
    EXPECT_TRUE(CBitmapElement().IsSameImage(CBitmapElement()));
}

TEST(BitmapElement, SaveImageToFileWritesTheHeldBytes) {
    TempFolder folder;
    const Bytes jpeg = quarnel::EncodeJpeg(Picture(false), 50);
    auto element = NewBitmapElementFromFile(folder.Write("in.jpg", jpeg));
    const std::string out = (folder.Path() / "out.jpg").string();
    ASSERT_TRUE(element->SaveImageToFile(out));
    // Equality to the byte shows that the picture was not encoded again on the way out.
    EXPECT_EQ(ReadFile(out), jpeg);

    CBitmapElement empty;
    EXPECT_FALSE(empty.SaveImageToFile(out));
    EXPECT_FALSE(empty.GetStatus().empty());
    // in.jpg is a regular file, so no path below it can be created, whatever rights the test runs
    // with.
    EXPECT_FALSE(element->SaveImageToFile((folder.Path() / "in.jpg" / "x.jpg").string()));
    EXPECT_FALSE(element->GetStatus().empty());
}

TEST(BitmapElement, ClearAndCompressionOperations) {
    auto element = NewBitmapElementFromImage(Picture(true));
    // A null path is accepted and leaves an empty string.
    element->SetNameAndPath("n", nullptr);
    EXPECT_EQ(element->m_name, "n");
    EXPECT_EQ(element->m_path, "");
    // Gives Clear a buffer to drop; without it the emptiness check below would hold anyway.
    element->MakeArgbBuffer();
    element->Clear();
    EXPECT_EQ(element->m_name, "");
    EXPECT_EQ(element->GetImageDataSize(), 0u);
    EXPECT_TRUE(element->GetArgbBuffer().empty());
    EXPECT_EQ(element->GetWidth(), 0);

    CBitmapCompression c;
    EXPECT_EQ(c, Compression(0, 0, 80));
    c.SetLossless();
    EXPECT_TRUE(c.IsLossless());
    // The steps build on one another: toggling the default quality from lossless switches to JPEG
    // with the default on, and setting a quality of its own then turns the default off.
    c.ToggleDefaultQuality();
    EXPECT_EQ(c, Compression(1, 1, 80));
    c.SetJpegQuality(33);
    EXPECT_EQ(c, Compression(1, 0, 33));
    EXPECT_TRUE(c.IsJpeg());
}
