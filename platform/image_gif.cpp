// GIF through giflib's record interface (not DGifSlurp, which allocates each frame's raster before we
// could check its size). Every frame is composed onto the logical screen as a viewer shows it: pixels of
// the transparent index leave what lies below, and the previous frame's disposal (leave, clear its
// rectangle to transparent, or restore what was there before it) is applied first.
#include "platform/image_formats.h"
#include "platform/pixel_rect.h"

#include <cstdint>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace quarnel::image_detail {

namespace {

constexpr ImageFormat kGif = ImageFormat::Gif;

// The read position over the caller's bytes. giflib keeps a plain pointer to this object, so it
// must outlive the GifPtr; both callers declare it first, which destroys it last.
struct MemoryInput {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// giflib's read callback. It hands out what is left when less than the request remains: with 10
// bytes, pos 8 and length 5 it returns 2, then 0, which giflib takes as a failed read. As pos
// grows by no more than the remainder, the subtraction cannot wrap.
int ReadInput(GifFileType* gif, GifByteType* buffer, int length) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    if (length <= 0)
        return 0;
    const size_t n = std::min(size_t(length), in->bytes.size() - in->pos);
    std::memcpy(buffer, in->bytes.data() + in->pos, n);
    in->pos += n;
    return int(n);
}

// Closes the handle on every way out, including the exceptions thrown by Fail in the middle of a
// record.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// DGifOpen already reads the signature and the screen descriptor, so the screen size and global
// colour table can be used as soon as this returns. GifErrorString gives null for a code it does
// not know, hence the fallback text.
GifPtr Open(MemoryInput& input) {
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadInput, &error);
    if (!gif) {
        const char* text = GifErrorString(error);
        Fail(kGif, text ? text : "cannot read the file");
    }
    return GifPtr(gif);
}

[[noreturn]] void FailFrom(const GifPtr& gif, const char* fallback) {
    // A read failure is the end of the data: say so in plain words.
    if (gif->Error == D_GIF_ERR_READ_FAILED || gif->Error == 0)
        Fail(kGif, fallback);
    const char* text = GifErrorString(gif->Error);
    Fail(kGif, text ? text : fallback);
}

// What a graphics control extension says about the image after it. The defaults serve an image
// without one; NO_TRANSPARENT_COLOR is -1, which no 8-bit pixel index equals.
struct Control {
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delayMs = 0;
};

} // namespace

ImageInfo ReadGifInfo(std::span<const uint8_t> bytes) {
    MemoryInput input{bytes};
    GifPtr gif = Open(input);
    ImageInfo info{kGif, gif->SWidth, gif->SHeight, 8, 0};
    const bool screenKnown = gif->SWidth > 0 && gif->SHeight > 0;
    // The frames are counted by walking the records, their pixel data skipped undecoded. A screen of size 0
    // takes the first frame's extent, as decoding does. Past the first frame a damaged record ends the count.
    auto fail = [&](const char* what) {
        // Throws only while no size is known; otherwise it returns, so callers must break after it
        // to keep the count reached so far.
        if (!screenKnown && info.frameCount == 0)
            FailFrom(gif, what);
    };
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            fail("truncated file");
            break;
        }
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            bool ok = DGifGetExtension(gif.get(), &code, &block) != GIF_ERROR;
            // The sub-blocks have to be read up to the null block, or the next record type would
            // be read from the middle of this extension.
            while (ok && block)
                ok = DGifGetExtensionNext(gif.get(), &block) != GIF_ERROR;
            if (!ok) {
                fail("truncated extension");
                break;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            if (!screenKnown && info.frameCount == 0)
                Fail(kGif, "no image in the file");
            break;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            fail("truncated image descriptor");
            break;
        }
        if (info.frameCount == 0 && !screenKnown) {
            const GifImageDesc& desc = gif->Image;
            // For a screen of width 0 and a first frame at Left 10 with Width 100 this gives 110.
            const int64_t w = std::max<int64_t>(gif->SWidth, int64_t(desc.Left) + desc.Width);
            const int64_t h = std::max<int64_t>(gif->SHeight, int64_t(desc.Top) + desc.Height);
            if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
                Fail(kGif, "invalid image size");
            info.width = int(w);
            info.height = int(h);
        }
        // Counted before its data is walked, so a frame cut short is included here although
        // DecodeGif throws for it.
        ++info.frameCount;
        int codeSize = 0;
        GifByteType* block = nullptr;
        bool ok = DGifGetCode(gif.get(), &codeSize, &block) != GIF_ERROR;
        while (ok && block)
            ok = DGifGetCodeNext(gif.get(), &block) != GIF_ERROR;
        if (!ok)
            break;
    }
    return info;
}

// Draws the frames one after another on a single canvas and stores a full copy after each. For one
// image the order matters: check the sizes, save the canvas if it must be restored, draw, store
// the copy, then apply the disposal, which the next frame builds on.
DecodedImage DecodeGif(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    MemoryInput input{bytes};
    GifPtr gif = Open(input);
    DecodedImage out;
    out.format = kGif;
    Image canvas;
    Image beforeFrame; // for "restore to previous"
    Control control;
    uint64_t decodedPixels = 0;
    std::vector<GifPixelType> line;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            if (!out.frames.empty() && gif->Error == D_GIF_ERR_READ_FAILED)
                break; // only the trailer is missing
            FailFrom(gif, "truncated file");
        }
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                FailFrom(gif, "truncated extension");
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb{};
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                // The file counts delays in hundredths of a second, so 5 becomes 50 ms. If several
                // such extensions precede an image, the last one read wins.
                control = {gcb.DisposalMode, gcb.TransparentColor, gcb.DelayTime * 10};
            }
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    FailFrom(gif, "truncated extension");
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            Fail(kGif, "unknown record");
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            FailFrom(gif, "truncated image descriptor");

        const GifImageDesc& desc = gif->Image;
        // A frame's own colour table takes precedence over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || !map->Colors)
            Fail(kGif, "no colour table");
        CheckSize(kGif, desc.Width, desc.Height, options.limits);
        // True for the first frame only, since CheckSize refuses a size of zero. Later frames that
        // reach beyond the canvas are clipped, not given more room.
        if (canvas.IsEmpty()) {
            // A screen smaller than the first frame (or of size 0) grows to hold it.
            const int64_t w = std::max<int64_t>(gif->SWidth, int64_t(desc.Left) + desc.Width);
            const int64_t h = std::max<int64_t>(gif->SHeight, int64_t(desc.Top) + desc.Height);
            CheckSize(kGif, w, h, options.limits);
            canvas = Image(int(w), int(h), 0);
        }
        // Charges the whole canvas per frame, however small the frame, because a full copy is
        // stored. On a 1000 x 1000 screen the default total of 268435456 pixels admits 268 frames.
        CheckSize(kGif, canvas.Width(), canvas.Height(), options.limits, decodedPixels);
        decodedPixels += uint64_t(canvas.Width()) * uint64_t(canvas.Height());
        // Must happen before drawing. The later move empties beforeFrame, which is harmless
        // because it is filled again here before its next use.
        if (control.disposal == DISPOSE_PREVIOUS)
            beforeFrame = canvas;
        if (control.transparent != NO_TRANSPARENT_COLOR)
            out.hasTransparentColour = true;

        // Interlaced rows arrive in four passes. For a height of 10 the order is 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9. The passes cover each row once, so pass stays within the
        // tables. The loop below is a while because a pass can be empty: with height 3 the second
        // one would start at row 4.
        static constexpr int kPassStart[] = {0, 4, 2, 1};
        static constexpr int kPassStep[] = {8, 8, 4, 2};
        line.resize(size_t(desc.Width));
        int pass = 0, next = 0;
        for (int i = 0; i < desc.Height; ++i) {
            int row = i;
            if (desc.Interlace) {
                while (next >= desc.Height)
                    next = kPassStart[++pass];
                row = next;
                next += kPassStep[pass];
            }
            // Lines come from one compressed stream, so a row below the canvas must still be
            // decoded before it is skipped. In interlaced order a later line can lie higher up,
            // hence continue and not break.
            if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
                FailFrom(gif, "truncated image data");
            const int64_t y = int64_t(desc.Top) + row;
            if (y >= canvas.Height())
                continue;
            uint32_t* dst = canvas.Row(int(y));
            for (int x = 0; x < desc.Width; ++x) {
                const int64_t cx = int64_t(desc.Left) + x;
                if (cx >= canvas.Width())
                    break;
                const int index = line[size_t(x)];
                // Tested before the table size, so a transparent index past the table still leaves
                // the pixel below.
                if (index == control.transparent)
                    continue;
                if (index >= map->ColorCount) {
                    dst[cx] = 0xFF000000; // an index past the table shows black
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                dst[cx] = PackArgb({c.Red, c.Green, c.Blue, 255});
            }
        }
        out.frames.push_back({canvas, control.delayMs});
        if (!options.allFrames)
            break;

        if (control.disposal == DISPOSE_BACKGROUND) {
            // Clipped like the drawing: on a canvas 100 wide, a frame at Left 90 with Width 20
            // clears columns 90 to 99.
            const IntRect clear = IntRect{desc.Left, desc.Top, desc.Width, desc.Height}.Intersect(
                {0, 0, canvas.Width(), canvas.Height()});
            for (int y = clear.y; y < clear.Bottom(); ++y)
                std::fill(canvas.Row(y) + clear.x, canvas.Row(y) + clear.Right(), 0u);
        } else if (control.disposal == DISPOSE_PREVIOUS) {
            canvas = std::move(beforeFrame);
        }
        // Control data holds for one image; without this reset, a following image that has no
        // extension would inherit its transparency, delay and disposal.
        control = Control{};
    }
    if (out.frames.empty())
        Fail(kGif, "no image in the file");
    return out;
}

} // namespace quarnel::image_detail
