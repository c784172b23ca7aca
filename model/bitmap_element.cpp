/*
 * Holds an imported picture as its encoded bytes and, on demand, the image they decode to. Bytes
 * from a file, an encoder or an archive all enter through SetImageBytes, which replaces the shared
 * block instead of editing it, so copies holding the old block are unaffected. Queries about the
 * picture go through GetImage, which starts the one decode; the encoded bytes can be read without
 * it. The pixel buffer and the status text belong to one element and are not shared. File and
 * encoder input then picks the compression from the decoded result, while archive input keeps the
 * compression stored in the record.
 */
#include "model/bitmap_element.h"

#include "platform/progress_job.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <mutex>
#include <new>

using quarnel::Image;
using quarnel::ImageFormat;

// Clears the default flag as well, since m_quality counts only while that flag is 0. The value is
// stored as given, with no range check.
void CBitmapCompression::SetJpegQuality(int32_t quality) {
    m_mode = Jpeg;
    m_useDefaultQuality = 0;
    m_quality = quality;
}

// Leaves m_quality alone, so toggling twice brings back the earlier number; a lossless element
// becomes JPEG on the first toggle.
void CBitmapCompression::ToggleDefaultQuality() {
    m_mode = Jpeg;
    m_useDefaultQuality = m_useDefaultQuality ? 0 : 1;
}

void CBitmapCompression::Serialize(CArchive& ar, int) {
    ar.Field(m_mode);
    ar.Field(m_useDefaultQuality);
    ar.Field(m_quality);
}

// The encoded bytes and, once asked for, what they decode to. Never changed after it is made, but for
// the decode, which runs once under the flag whichever copy of the element asks first.
struct CBitmapElement::ImageData {
    explicit ImageData(std::vector<uint8_t> b) : bytes(std::move(b)), format(quarnel::DetectImageFormat(bytes)) {}

    const ImageData& Decoded() const {
        // A failure caught inside still completes the flag, so a bad picture is tried once and its
        // error kept. An exception of another type would leave the flag open, and the next caller
        // would decode again.
        std::call_once(decodeOnce, [this] {
            try {
                quarnel::DecodeOptions options;
                // Only frames.front() is used below, so the later frames of an animation need not
                // be decoded.
                options.allFrames = false;
                quarnel::DecodedImage decoded = quarnel::DecodeImage(bytes, options);
                hasAlpha = decoded.hasAlpha;
                picture = std::move(decoded.frames.front().image);
                valid = true;
            } catch (const quarnel::ImageError& e) {
                error = e.what();
            } catch (const std::bad_alloc&) {
                error = "not enough memory to decode the picture";
            }
        });
        return *this;
    }

    // Must stay declared before format: members are initialised in declaration order, and the
    // format is detected from this member after the parameter has been moved into it.
    const std::vector<uint8_t> bytes;
    const ImageFormat format;

    // Mutable because elements hold the block as const. The fields below are written only inside
    // the call_once, so read them after Decoded() has returned, which also makes the writes
    // visible to other threads.
    mutable std::once_flag decodeOnce;
    mutable bool valid = false;
    mutable bool hasAlpha = false;
    mutable Image picture;
    mutable std::string error;
};

CBitmapElement::CBitmapElement() = default;

// Copying m_image copies a pointer, so a decode already done serves the copy too. The status text
// is not taken over.
CBitmapElement::CBitmapElement(const CBitmapElement& source)
    : CElement(source), m_id(source.m_id), m_name(source.m_name), m_path(source.m_path), m_linkage(source.m_linkage),
      m_compression(source.m_compression), m_folderId(source.m_folderId), m_image(source.m_image) {}

CBitmapElement::~CBitmapElement() = default;

std::unique_ptr<CBitmapElement> CBitmapElement::Clone() const {
    return CloneBitmapElement(*this);
}

void CBitmapElement::ReleaseImage() {
    m_pixelBuffer = {};
    m_image.reset();
    m_status.clear();
}

// Empty input leaves m_image null, so a file of zero length counts as no image rather than as one
// that fails to decode.
void CBitmapElement::SetImageBytes(std::vector<uint8_t> bytes) {
    ReleaseImage();
    if (!bytes.empty())
        m_image = std::make_shared<const ImageData>(std::move(bytes));
}

bool CBitmapElement::LoadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    {
        std::error_code error;
        // Opening a directory as a stream can succeed on some platforms, so it is ruled out first;
        // the error_code overload keeps this check from throwing.
        if (std::filesystem::is_directory(std::filesystem::path(path), error))
            return false;
        // Opened at the end so that tellg gives the size; the seek back to 0 must come before the
        // read.
        std::ifstream in(std::filesystem::path(path), std::ios::binary | std::ios::ate);
        if (!in)
            return false;
        const std::streamoff size = in.tellg();
        if (size < 0)
            return false;
        in.seekg(0);
        try {
            bytes.resize(size_t(size));
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
            return false;
    }
    // The element is first touched here, after the whole file is in the local vector, so each
    // false return above leaves it as it was.
    Clear();
    m_path = path;
    m_name = std::filesystem::path(path).filename().string();
    SetImageBytes(std::move(bytes));
    // Needs the new bytes in place, because it decodes them; loading from a file therefore pays
    // for the decode at once.
    InitFromImageFormat();
    return true;
}

// Path and name are left as they were; only the image, its status and the compression change.
bool CBitmapElement::SetImage(const Image& image, std::optional<ImageFormat> encoder) {
    ReleaseImage();
    const ImageFormat format = encoder.value_or(image.IsOpaque() ? ImageFormat::Bmp : ImageFormat::Png);
    std::vector<uint8_t> bytes;
    try {
        switch (format) {
        case ImageFormat::Png:
            bytes = quarnel::EncodePng(image);
            break;
        case ImageFormat::Jpeg:
            bytes = quarnel::EncodeJpeg(image);
            break;
        case ImageFormat::Bmp:
            bytes = quarnel::EncodeBmp(image);
            break;
        default:
            // Set after ReleaseImage has emptied the status; with no image left, this text is what
            // GetStatus returns.
            m_status = std::string("no encoder for ") + quarnel::ImageFormatName(format);
            return false;
        }
    } catch (const quarnel::ImageError& e) {
        m_status = e.what();
        return false;
    }
    SetImageBytes(std::move(bytes));
    InitFromImageFormat();
    return true;
}

bool CBitmapElement::ReplaceFile(const std::string& name, const std::string& path) {
    const bool loaded = LoadFromFile(path);
    // Comes after the load because LoadFromFile puts the file's own name here. It is set even when
    // the load fails.
    m_name = name;
    return loaded;
}

void CBitmapElement::SetNameAndPath(const char* name, const char* path) {
    m_name = name ? name : "";
    m_path = path ? path : "";
}

// Id, folder, linkage and compression survive, which is how InitFromImageFormat can still see the
// JPEG setting of a replaced picture.
void CBitmapElement::Clear() {
    ReleaseImage();
    m_path.clear();
    m_name.clear();
}

void CBitmapElement::InitFromImageFormat() {
    // Goes by the decode and not by the signature alone: a truncated PNG that fails to decode
    // counts as Unknown and takes the JPEG branch.
    const ImageFormat format = GetImage() ? GetImageFormat() : ImageFormat::Unknown;
    if (format == ImageFormat::Png || format == ImageFormat::Gif) {
        m_compression.m_mode = CBitmapCompression::Lossless;
        return;
    }
    // A picture that was JPEG already keeps the quality choice its user made; any other starts with the
    // movie's default quality.
    if (!m_compression.IsJpeg()) {
        // m_quality is not reset. An element at quality 60 that became lossless through a PNG and
        // then receives a JPEG uses the default quality, but still holds 60 for a later toggle.
        m_compression.m_mode = CBitmapCompression::Jpeg;
        m_compression.m_useDefaultQuality = 1;
    }
}

ImageFormat CBitmapElement::GetImageFormat() const {
    return m_image ? m_image->format : ImageFormat::Unknown;
}

// The pointer leads into the shared block, so it must not be used after the last element holding
// that block has released it.
const Image* CBitmapElement::GetImage() const {
    if (!m_image)
        return nullptr;
    const ImageData& data = m_image->Decoded();
    return data.valid ? &data.picture : nullptr;
}

bool CBitmapElement::HasAlpha() const {
    // GetImage has to come first: it proves m_image is not null and runs the decode that fills
    // hasAlpha.
    return GetImage() && m_image->hasAlpha;
}

int CBitmapElement::GetWidth() const {
    const Image* picture = GetImage();
    return picture ? picture->Width() : 0;
}

int CBitmapElement::GetHeight() const {
    const Image* picture = GetImage();
    return picture ? picture->Height() : 0;
}

std::span<const uint8_t> CBitmapElement::GetImageData() const {
    return m_image ? std::span<const uint8_t>(m_image->bytes) : std::span<const uint8_t>();
}

// The element's own message wins over the decode error. Asking may itself start the decode.
const std::string& CBitmapElement::GetStatus() const {
    if (m_status.empty() && m_image)
        return m_image->Decoded().error;
    return m_status;
}

bool CBitmapElement::MakeArgbBuffer(CProgressJob* job, int range) {
    // The old buffer goes first and the new one is moved in only at the end, so a cancel thrown
    // between rows leaves the buffer empty. Without a picture both sizes are 0 and the result is
    // an empty buffer and true.
    m_pixelBuffer = {};
    const Image* picture = GetImage();
    const int width = picture ? picture->Width() : 0;
    const int height = picture ? picture->Height() : 0;
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The position advances by range / height a row; accumulated from where the job stood, so that
    // steps below one still add up.
    const double start = job ? job->GetPos() : 0;
    // With range 10, 40 rows and a start of 5 the step is 0.25: row 0 reports int(5.25) = 5, row 3
    // reports 6 and the last row 15.
    const double step = job && height > 0 ? double(range) / height : 0.0;
    uint8_t* out = buffer.data();
    for (int y = 0; y < height; ++y) {
        if (job)
            job->CancelIfRequested();
        for (const uint32_t argb : std::span(picture->Row(y), size_t(width))) {
            // The opacity is an integer division, rounding down: alpha 255 gives 100, 128 gives
            // 50, and 2 gives 0.
            const quarnel::Rgba c = quarnel::UnpackArgb(argb);
            *out++ = c.b;
            *out++ = c.g;
            *out++ = c.r;
            *out++ = uint8_t(c.a * 100 / 255);
        }
        if (job)
            job->Step(int(start + step * (y + 1)), true);
    }
    m_pixelBuffer = std::move(buffer);
    return true;
}

// Writes the bytes as held, without decoding, so a picture that cannot be decoded can still be
// exported.
bool CBitmapElement::SaveImageToFile(const std::string& path) {
    if (!m_image) {
        m_status = "the picture holds no image";
        return false;
    }
    try {
        quarnel::WriteImageFile(std::filesystem::path(path), m_image->bytes);
    } catch (const quarnel::ImageError& e) {
        m_status = e.what();
        return false;
    }
    return true;
}

bool CBitmapElement::IsSameImage(const CBitmapElement& other) const {
    // Copies that share a block, or two elements without any image, are settled here without
    // decoding.
    if (m_image == other.m_image)
        return true;
    const Image* a = GetImage();
    const Image* b = other.GetImage();
    if (!a || !b)
        return !a && !b && std::ranges::equal(GetImageData(), other.GetImageData());
    // Encoded bytes are not compared: two PNG files compressed differently but with equal pixels
    // are the same image, while a BMP and a PNG with equal pixels are not.
    return GetImageFormat() == other.GetImageFormat() && m_image->hasAlpha == other.m_image->hasAlpha && *a == *b;
}

// Archive record:
//   int32 id; string name; string path;
//   [int32, ignored: schema 0 files of the older component formats only; never written]
//   int32 folder id; linkage record; int32 compression mode, use default quality, quality;
//   uint16 n when n < 0xFFFF, else uint16 0xFFFF and uint32 n; n bytes of the encoded image (none: n = 0).
void CBitmapElement::Serialize(CArchive& ar, int schema) {
    ar.Field(m_id);
    ar.Field(m_name);
    ar.Field(m_path);
    // The extra integer must be consumed exactly in this case; otherwise the following fields
    // would be read four bytes off.
    if (ar.IsLoading() && schema == 0 && GetOldFormatFlag())
        ar.ReadInt32();
    ar.Field(m_folderId);
    m_linkage.Serialize(ar, schema);
    m_compression.Serialize(ar, schema);

    // Marks the long form, so a count equal to it cannot use the short one: 65534 bytes are stored
    // with a 16-bit count, 65535 with the marker and a 32-bit count.
    constexpr uint16_t kLongForm = 0xFFFF;
    if (ar.IsStoring()) {
        const std::span<const uint8_t> bytes = GetImageData();
        if (bytes.size() < kLongForm) {
            ar.WriteUInt16(uint16_t(bytes.size()));
        } else {
            if (bytes.size() > std::numeric_limits<uint32_t>::max())
                throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, "picture larger than 4 GB");
            ar.WriteUInt16(kLongForm);
            ar.WriteUInt32(uint32_t(bytes.size()));
        }
        ar.WriteBytes(bytes.data(), bytes.size());
        return;
    }
    uint64_t n = ar.ReadUInt16();
    if (n == kLongForm)
        n = ar.ReadUInt32();
    // Checked before the allocation, so that a damaged count cannot request gigabytes for a short
    // archive.
    if (n > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "picture bytes beyond the end");
    std::vector<uint8_t> bytes(n);
    ar.ReadBytes(bytes.data(), bytes.size());
    // The decode stays deferred here, so opening a movie does not decode its pictures.
    SetImageBytes(std::move(bytes));
}

std::unique_ptr<CBitmapElement> CloneBitmapElement(const CBitmapElement& source) {
    return std::make_unique<CBitmapElement>(source);
}

// A file that reads but does not decode still gives an element, one without a picture.
std::unique_ptr<CBitmapElement> NewBitmapElementFromFile(const std::string& path) {
    auto element = std::make_unique<CBitmapElement>();
    if (!element->LoadFromFile(path))
        return nullptr;
    return element;
}

// On failure the element is dropped together with its status text; to learn the reason, call
// SetImage on an element of your own.
std::unique_ptr<CBitmapElement> NewBitmapElementFromImage(const Image& image, std::optional<ImageFormat> encoder) {
    auto element = std::make_unique<CBitmapElement>();
    if (!element->SetImage(image, encoder))
        return nullptr;
    return element;
}
