#pragma once

#include "model/linkage.h"
#include "platform/image_codec.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CProgressJob;

// How a picture is compressed when the movie is published.
class CBitmapCompression : public CModelObject {
public:
    enum Mode : int32_t { NotSet = 0, Jpeg = 1, Lossless = 2 }; // the builder treats NotSet as Jpeg

    void SetJpegQuality(int32_t quality);
    void SetLossless() { m_mode = Lossless; }
    bool IsJpeg() const { return m_mode == Jpeg; }
    bool IsLossless() const { return m_mode == Lossless; }
    // JPEG, with the use-default-quality flag inverted.
    void ToggleDefaultQuality();

    // int32 mode; int32 use default quality; int32 quality.
    void Serialize(CArchive& ar, int schema) override;

    bool operator==(const CBitmapCompression& o) const {
        return m_mode == o.m_mode && m_useDefaultQuality == o.m_useDefaultQuality && m_quality == o.m_quality;
    }

    int32_t m_mode = NotSet;
    int32_t m_useDefaultQuality = 0; // 1: the movie's default JPEG quality; 0: m_quality
    int32_t m_quality = 80;          // 0 to 100
};

// A picture of the movie's library: the image file's bytes as imported, and the picture they decode to.
//
// The encoded bytes are what the element stores and what its copies carry, unchanged: a JPEG is never
// encoded again (each new encoding would lose quality), a file in a format that cannot be decoded here
// is kept as it came. Bytes and picture are immutable and shared between an element and its copies, so
// that cloning a movie copies no image; they change together, only when the element is given another
// image (LoadFromFile, SetImage, loading). The picture is decoded on first use, once for all copies;
// any thread may ask for it.
class CBitmapElement : public CElement {
public:
    CBitmapElement();
    // Id, name, path, linkage, compression and folder copied; the image shared; no pixel buffer.
    CBitmapElement(const CBitmapElement& source);
    CBitmapElement& operator=(const CBitmapElement&) = delete;
    ~CBitmapElement() override;

    bool IsBitmap() const override { return true; }

    std::unique_ptr<CBitmapElement> Clone() const;

    // Reads the file and takes its bytes as the image, its path as the path and its file name as the
    // name. False only when the file cannot be read (the element is unchanged then); a file that does not
    // decode gives true and an element without a picture (GetStatus says why).
    bool LoadFromFile(const std::string& path);
    // Encodes the picture with the given encoder or, without one, as PNG when it has transparent pixels
    // and BMP when not. False when encoding fails (GetStatus says why); the earlier image is gone then.
    bool SetImage(const quarnel::Image& image, std::optional<quarnel::ImageFormat> encoder = std::nullopt);
    // LoadFromFile, then the given name.
    bool ReplaceFile(const std::string& name, const std::string& path);
    // Null gives an empty string.
    void SetNameAndPath(const char* name, const char* path);
    // Frees the image and the pixel buffer and empties path and name.
    void Clear();
    // PNG and GIF pictures are published lossless; any other (JPEG, BMP, a picture that does not decode)
    // as JPEG: with the movie's default quality, unless the element was JPEG already (a replaced file
    // keeps the quality setting).
    void InitFromImageFormat();

    // The format the bytes are in (from their signature); Unknown without bytes or when none matches.
    quarnel::ImageFormat GetImageFormat() const;
    // The decoded picture (for a GIF its first frame); null without one.
    const quarnel::Image* GetImage() const;
    // The picture's pixel format carries an alpha channel (PNG with alpha or tRNS, BMP with an alpha
    // mask). A GIF's transparent colour is no alpha channel; its pixels carry alpha 0 all the same.
    bool HasAlpha() const;
    int GetWidth() const;  // 0 without a picture
    int GetHeight() const; // 0 without a picture
    // The encoded bytes and their count.
    std::span<const uint8_t> GetImageData() const;
    uint64_t GetImageDataSize() const { return GetImageData().size(); }
    // Empty when the last image operation went well; else what failed ("PNG: truncated image data").
    const std::string& GetStatus() const;

    // Makes the pixel buffer: width × height pixels, rows from the top, four bytes each: blue, green,
    // red, opacity in percent (alpha × 100 / 255). With a job, it is checked for a cancel before each row
    // (CWorkCancel, leaving no buffer) and advanced by `range` over the rows. False when the buffer
    // cannot be allocated.
    bool MakeArgbBuffer(CProgressJob* job = nullptr, int range = 0);
    const std::vector<uint8_t>& GetArgbBuffer() const { return m_pixelBuffer; }

    // Writes the encoded bytes to the file (replacing it only once they are all written). False, with
    // the reason in GetStatus, when there is no image or the file cannot be written.
    bool SaveImageToFile(const std::string& path);

    // Same size, format, alpha channel and pixels. Two elements without a picture are the same when
    // their bytes are.
    bool IsSameImage(const CBitmapElement& other) const;
    bool IsDifferentImage(const CBitmapElement& other) const { return !IsSameImage(other); }

    void Serialize(CArchive& ar, int schema) override;

    int32_t m_id = 0;
    std::string m_name;
    std::string m_path;
    CLinkage m_linkage;
    CBitmapCompression m_compression;
    int32_t m_folderId = 0;

private:
    struct ImageData;

    void SetImageBytes(std::vector<uint8_t> bytes);
    void ReleaseImage();

    std::shared_ptr<const ImageData> m_image; // null: no image
    std::vector<uint8_t> m_pixelBuffer;
    std::string m_status;
};

// A copy of the element for another list or movie.
std::unique_ptr<CBitmapElement> CloneBitmapElement(const CBitmapElement& source);
// A new element holding the file's image; null when the file cannot be read.
std::unique_ptr<CBitmapElement> NewBitmapElementFromFile(const std::string& path);
// A new element holding the picture; null when it cannot be encoded.
std::unique_ptr<CBitmapElement> NewBitmapElementFromImage(const quarnel::Image& image,
                                                          std::optional<quarnel::ImageFormat> encoder = std::nullopt);
