// JPEG through libjpeg-turbo. The library reports errors by a long jump, so each call into it sits in a
// function whose own locals are all trivial; what outlives the jump (the image, the message) belongs to
// the caller. A premature end of data, which the library only warns about, is an error here: a
// truncated file must not pass as a picture with a grey bottom.
#include "platform/image_formats.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>

namespace quarnel::image_detail {

namespace {

constexpr ImageFormat kJpeg = ImageFormat::Jpeg;
constexpr int kMaxScans = 1000; // progressive files with endless scans would take forever

// mgr must stay the first member: cinfo->err points to it, and the handlers cast that pointer back
// to the whole ErrorTrap to reach jump and message.
struct ErrorTrap {
    jpeg_error_mgr mgr;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return. The text is formatted before the jump, because the
// caller reads it afterwards from the trap.
[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

// Negative levels are warnings. Apart from the premature end, warnings and trace messages are
// dropped, so other recoverable damage still decodes.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
        std::snprintf(trap->message, sizeof trap->message, "truncated image data");
        std::longjmp(trap->jump, 1);
    }
}

// Scan 1000 still passes and scan 1001 jumps out. The library calls this while it works, so the
// limit also holds inside the long jpeg_start_decompress of a progressive file.
void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
        std::snprintf(trap->message, sizeof trap->message, "too many scans");
        std::longjmp(trap->jump, 1);
    }
}

// Must run before jpeg_create_*, which can already report errors. jpeg_std_error fills in every
// handler, so the two overrides have to follow it.
void InstallTrap(ErrorTrap& trap, j_common_ptr cinfo) {
    cinfo->err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = OnError;
    trap.mgr.emit_message = OnMessage;
    trap.message[0] = 0;
}

// Lives in the caller of ReadHeader and ReadPixels, so its destructor still runs after a jump has
// made them return false. cinfo points into trap, so the object must stay where it is.
struct DecodeState {
    ErrorTrap trap;
    jpeg_decompress_struct cinfo;
    bool created = false;
    ~DecodeState() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Reads the header into state.cinfo; false (with state.trap.message) on error.
bool ReadHeader(DecodeState& state, std::span<const uint8_t> bytes) {
    InstallTrap(state.trap, reinterpret_cast<j_common_ptr>(&state.cinfo));
    if (setjmp(state.trap.jump))
        return false;
    jpeg_create_decompress(&state.cinfo);
    // Set after creation: if creation itself fails, the jump leaves this false and the destructor
    // does not touch a half-made cinfo.
    state.created = true;
    // Creation clears cinfo except for err and client_data, so the progress hook can be attached
    // only now.
    state.trap.progress.progress_monitor = OnProgress;
    state.cinfo.progress = &state.trap.progress;
    // The source keeps a pointer to the bytes and copies nothing; they must stay alive until
    // ReadPixels is done.
    jpeg_mem_src(&state.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&state.cinfo, TRUE);
    return true;
}

// Decodes into `image`, already sized by the header.
bool ReadPixels(DecodeState& state, Image& image) {
    // A new jump target is needed, since the one set in ReadHeader died when that function
    // returned.
    if (setjmp(state.trap.jump))
        return false;
    jpeg_decompress_struct& c = state.cinfo;
    // The library turns YCCK into CMYK but neither into BGRA. Both layouts take four bytes a
    // pixel, so CMYK rows fit the image and are converted in place.
    const bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
    c.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&c);
    if (int(c.output_width) != image.Width() || int(c.output_height) != image.Height() || c.output_components != 4) {
        std::snprintf(state.trap.message, sizeof state.trap.message, "unexpected output layout");
        return false;
    }
    // Adobe writes CMYK inverted; the colour is then C * K, M * K, Y * K over 255.
    const bool inverted = c.saw_Adobe_marker;
    while (c.output_scanline < c.output_height) {
        uint32_t* row = image.Row(int(c.output_scanline));
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
        jpeg_read_scanlines(&c, rows, 1);
        if (cmyk) {
            for (int x = 0; x < image.Width(); ++x) {
                // p points into the pixel that is overwritten below, so all four bytes are read
                // first.
                const uint8_t* p = reinterpret_cast<const uint8_t*>(row + x);
                uint32_t cc = p[0], m = p[1], y = p[2], k = p[3];
                // Plain values are flipped to the inverted form: C 55 becomes 200, and with an
                // inverted K of 128 the result is 200 * 128 / 255 = 100.
                if (!inverted)
                    cc = 255 - cc, m = 255 - m, y = 255 - y, k = 255 - k;
                row[x] = PackArgb({uint8_t(cc * k / 255), uint8_t(m * k / 255), uint8_t(y * k / 255), 255});
            }
        }
    }
    return true;
}

struct EncodeState {
    ErrorTrap trap;
    jpeg_compress_struct cinfo;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;
    ~EncodeState() {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool Compress(EncodeState& state, const Image& image, int quality) {
    InstallTrap(state.trap, reinterpret_cast<j_common_ptr>(&state.cinfo));
    if (setjmp(state.trap.jump))
        return false;
    jpeg_create_compress(&state.cinfo);
    state.created = true;
    jpeg_compress_struct& c = state.cinfo;
    // The library keeps the addresses of buffer and size, and their final values are there only
    // after jpeg_finish_compress.
    jpeg_mem_dest(&c, &state.buffer, &state.size);
    c.image_width = JDIMENSION(image.Width());
    c.image_height = JDIMENSION(image.Height());
    c.input_components = 4;
    // The X byte is ignored, so alpha is dropped without blending.
    c.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space and also reset the quantisation tables, so this call
    // belongs after the former and before jpeg_set_quality.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(image.Row(int(c.next_scanline))))};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    return true;
}

} // namespace

ImageInfo ReadJpegInfo(std::span<const uint8_t> bytes) {
    DecodeState state;
    if (!ReadHeader(state, bytes))
        Fail(kJpeg, state.trap.message);
    if (state.cinfo.image_width == 0 || state.cinfo.image_height == 0)
        Fail(kJpeg, "invalid image size");
    // Bits per pixel come from the component count: 8 for grey, 24 for three components, 32 for
    // CMYK.
    return {kJpeg, int(state.cinfo.image_width), int(state.cinfo.image_height), 8 * state.cinfo.num_components, 1};
}

DecodedImage DecodeJpeg(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    DecodeState state;
    if (!ReadHeader(state, bytes))
        Fail(kJpeg, state.trap.message);
    // The header's size is checked against the limits before an Image of that size is allocated.
    CheckSize(kJpeg, state.cinfo.image_width, state.cinfo.image_height, options.limits);
    Image image(int(state.cinfo.image_width), int(state.cinfo.image_height));
    if (!ReadPixels(state, image))
        Fail(kJpeg, state.trap.message);
    DecodedImage out;
    out.format = kJpeg;
    out.frames.push_back({std::move(image), 0});
    return out;
}

std::vector<uint8_t> WriteJpeg(const Image& image, int quality) {
    EncodeState state;
    if (!Compress(state, image, quality))
        Fail(kJpeg, state.trap.message);
    return std::vector<uint8_t>(state.buffer, state.buffer + state.size);
}

} // namespace quarnel::image_detail
