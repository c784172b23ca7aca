/*
 * Brings picture files into the movie and takes animated pictures apart. A loaded file becomes one
 * bitmap element, or one for each GIF frame that can be encoded, with delays in hundredths of a
 * second beside them. BuildImageSequenceClip takes such pictures and delays and lays them out as
 * keyframes of a movie clip. Extraction goes another way, from a decoded file straight to PNG
 * files on disk.
 */
#include "editor/stage/operations/picture_factory.h"

#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_strings.h"
#include "model/bitmap_element.h"
#include "model/current_movie.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>

namespace {

constexpr double kSymbolCentre = 2000.0;

struct Encoder {
    std::string_view mimeType;
    quarnel::ImageFormat format;
};
// FindImageEncoder returns the position in this table, so reordering the entries changes its
// results.
constexpr std::array<Encoder, 3> kEncoders = {{
    {"image/bmp", quarnel::ImageFormat::Bmp},
    {"image/jpeg", quarnel::ImageFormat::Jpeg},
    {"image/png", quarnel::ImageFormat::Png},
}};

std::vector<uint8_t> Encode(const quarnel::Image& image, quarnel::ImageFormat format) {
    switch (format) {
    case quarnel::ImageFormat::Bmp:
        return quarnel::EncodeBmp(image);
    case quarnel::ImageFormat::Jpeg:
        return quarnel::EncodeJpeg(image);
    // Any format besides BMP and JPEG, Unknown included, is written as PNG.
    default:
        return quarnel::EncodePng(image);
    }
}

// "<base> <n>".
std::string FrameName(std::string_view base, int n) {
    // Two passes: the base is put into the pattern first, then the number into the result.
    return ModelStrings::FormatPattern(StageStrings::FormatText(StageStrings::kFrameNamePattern, base), n);
}

// The number of frames a picture is held for: its delay (hundredths of a second) at the frame rate,
// rounded; one frame without a delay.
int64_t FramesForDelay(const std::vector<int32_t>& delays, size_t k, double frameRate) {
    if (k >= delays.size())
        return 1;
    // 20 hundredths at 12 frames a second is 2.4, plus 0.5 gives 2.9, cut to 2 frames. A delay of
    // 0 ends at 0.5 and is raised to one frame below.
    const double frames = delays[k] * frameRate * 0.01 + 0.5;
    if (!std::isfinite(frames) || frames < 1)
        return 1;
    // The cap comes before the cast, since converting a double too large for the integer type is
    // undefined.
    return static_cast<int64_t>(std::min(frames, double(std::numeric_limits<int32_t>::max())));
}

} // namespace

int32_t AddImageFileToMovie(const std::string& folder, const std::string& name) {
    std::unique_ptr<CBitmapElement> image = NewBitmapElementFromFile((std::filesystem::path(folder) / name).string());
    // A file that is read but decodes to no picture gives no image either.
    if (!image || !image->GetImage()) {
        quarnel::ShowMessage(std::string(StageStrings::kFailedToCreateImage));
        return 0;
    }
    CMovieModel* movie = GetCurrentMovie();
    // With no current movie the result is 0 as well, but without a message.
    return movie ? movie->AddImage(std::move(image)) : 0;
}

int LoadPictureFile(const std::string& path, std::vector<std::unique_ptr<CBitmapElement>>& list,
                    std::vector<int32_t>& delays) {
    std::unique_ptr<CBitmapElement> file = NewBitmapElementFromFile(path);
    if (!file || !file->GetImage())
        return 0;
    // Other formats skip the frame split and go into the list as the element read from the file;
    // the delays are not touched.
    if (file->GetImageFormat() != quarnel::ImageFormat::Gif) {
        // One picture that keeps the file's bytes (a JPEG is never encoded again).
        file->SetNameAndPath("", "");
        list.push_back(std::move(file));
        return 1;
    }
    quarnel::DecodedImage decoded;
    try {
        // Decodes the bytes the element already holds, so the file is not read a second time.
        decoded = quarnel::DecodeImage(file->GetImageData());
    } catch (const std::exception&) {
        return 0;
    }
    const int added = AddImageFramesToList(decoded, list, std::filesystem::path(path).stem().string());
    // A GIF with a single frame leaves the caller's delays alone; otherwise they are replaced,
    // while pictures are appended to the list.
    if (decoded.frames.size() != 1) {
        delays.clear();
        // Milliseconds become hundredths of a second by whole division: 100 gives 10, 95 gives 9.
        for (const quarnel::ImageFrame& frame : decoded.frames)
            delays.push_back(frame.delayMs / 10);
    }
    return added;
}

int AddImageFramesToList(const quarnel::DecodedImage& image, std::vector<std::unique_ptr<CBitmapElement>>& list,
                         const std::string& baseName) {
    int added = 0;
    for (size_t i = 0; i < image.frames.size(); ++i) {
        // A frame that cannot be encoded is passed over.
        std::unique_ptr<CBitmapElement> picture = NewBitmapElementFromImage(image.frames[i].image);
        if (!picture)
            continue;
        // The number is the frame's place in the file, so a frame passed over leaves a gap: 1, 3
        // when the second fails.
        const std::string name = FrameName(baseName, static_cast<int>(i + 1));
        picture->SetNameAndPath(name.c_str(), "");
        list.push_back(std::move(picture));
        ++added;
    }
    return added;
}

CTimeline* BuildImageSequenceClip(const std::vector<const CBitmapElement*>& pictures, CMovieModel& movie,
                                  const std::vector<int32_t>& delays) {
    CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "");
    // Without a first layer there is nowhere to put keyframes, and the clip, or null, goes back as
    // it is.
    if (!clip || clip->m_layers.empty())
        return clip;
    CLayer* layer = clip->m_layers.front().get();
    // Held in 64 bits so that adding long delays cannot overflow; the loop ends before the frame
    // number leaves the 32-bit range.
    int64_t at = 1;
    for (size_t k = 0; k < pictures.size() && at < std::numeric_limits<int32_t>::max(); ++k) {
        const int frame = static_cast<int>(at);
        // The keyframe has to exist before GetFrame is asked for it. A picture that gives no shape
        // still takes up its time, as an empty keyframe.
        layer->InsertKeyframe(frame, 1);
        if (const CShapeElement* shape = NewShapeFromBitmap(pictures[k], &movie))
            layer->GetFrame(frame)->AddInstance(
                NewShapeInstanceAt(shape->m_id, kSymbolCentre, kSymbolCentre, kSymbolCentre, kSymbolCentre, &movie),
                movie);
        // With delays 20 and 10 at 12 frames a second the first picture holds frames 1 and 2 and
        // the second starts at 3. The cap keeps the last held frame below the 32-bit limit.
        const int64_t held =
            std::min<int64_t>(FramesForDelay(delays, k, movie.m_frameRate), std::numeric_limits<int32_t>::max() - at);
        if (held > 1) {
            layer->AddFrame(static_cast<int>(at + held - 1));
            at += held - 1;
        }
        ++at;
    }
    // Done once after all insertions, not for each picture.
    layer->RenumberFrames();
    layer->RefreshSpans();
    return clip;
}

std::vector<std::string> ExtractImageFramesAsPng(const std::string& path, const std::string& prefix) {
    std::vector<std::string> names;
    quarnel::ImageFormat png = quarnel::ImageFormat::Unknown;
    FindImageEncoder("image/png", png);
    quarnel::DecodedImage decoded;
    try {
        decoded = quarnel::DecodeImageFile(path);
    } catch (const std::exception&) {
        // A file that cannot be decoded gives an empty list.
        return names;
    }
    for (size_t i = 0; i < decoded.frames.size(); ++i) {
        const std::string name = FrameName(prefix, static_cast<int>(i + 1));
        try {
            quarnel::WriteImageFile(name + std::string(StageStrings::kPngExtension),
                                    Encode(decoded.frames[i].image, png));
        } catch (const std::exception&) {
            // A frame that fails to encode or write is left out of the names, and the rest still
            // follow under their own numbers.
            continue;
        }
        // The names returned carry no extension, unlike the files written.
        names.push_back(name);
    }
    return names;
}

int FindImageEncoder(std::string_view mimeType, quarnel::ImageFormat& format) {
    // The comparison is exact, case included. Without a match the caller's format keeps its value.
    for (size_t i = 0; i < kEncoders.size(); ++i)
        if (kEncoders[i].mimeType == mimeType) {
            format = kEncoders[i].format;
            return static_cast<int>(i);
        }
    return -1;
}
