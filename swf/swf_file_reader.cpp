#include "swf/swf_file_reader.h"

#include "platform/message_sink.h"
#include "platform/progress_job.h"
#include "swf/inflate.h"
#include "swf/model/movie.h"
#include "swf/record_codecs.h"
#include "swf/sound/sound_impl.h"
#include "swf/sprite_parser.h"
#include "swf/swf_file_context.h"
#include "swf/swf_texts.h"
#include "swf/tags/sound_tags.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

using namespace SWFMovieData;

namespace {

constexpr size_t kSlice = 16384;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

uint32_t LE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Finds the SWF file inside a projector, or at the start: its first byte, or -1 when the trailer names
// more bytes than the file holds or the file is shorter than 8 bytes.
int64_t FindSwfStart(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const int64_t size = std::ftell(file);
    if (size < 8 || std::fseek(file, long(size - 8), SEEK_SET) != 0)
        return -1;
    uint8_t trailer[8];
    if (std::fread(trailer, 1, 8, file) != 8)
        return -1;
    if (LE32(trailer) != kProjectorMarker)
        return 0;
    const int64_t start = size - int64_t(LE32(trailer + 4)) - 8;
    return start >= 0 ? start : -1;
}

// The stream sounds the parsers put together join the symbols when they can be kept (PCM and ADPCM
// ones as WAV data, as a DefineSound's); each one's position goes into its stream item. A stream whose
// sound cannot be kept is content the import loses.
void AdoptStreamSounds(CMovie& movie, SpriteParseShared& shared) {
    for (size_t i = 0; i < shared.streamSounds.size(); ++i) {
        std::unique_ptr<CSoundImpl>& sound = shared.streamSounds[i];
        if (!sound || sound->m_data.empty() || sound->m_sampleCount == 0)
            continue;
        if (!CStreamSoundTagBase::FinishSound(*sound) || sound->m_sampleCount == 0) {
            shared.supported = 0;
            continue;
        }
        const size_t index = movie.m_property->m_symbols.size() + 1;
        sound->m_id = uint16_t(index);
        movie.m_property->AddSymbol(std::move(sound));
        if (i < shared.streamItems.size() && shared.streamItems[i])
            shared.streamItems[i]->soundIndex = uint16_t(index);
    }
}

} // namespace

int InflateFromFile(std::FILE* file, uint8_t* destination, size_t capacity, size_t& produced) {
    uint8_t slice[kSlice];
    const InflateInput input = [file, &slice](std::span<const uint8_t>& next) {
        const size_t n = std::fread(slice, 1, kSlice, file);
        if (n == 0 && std::ferror(file))
            return false;
        next = std::span<const uint8_t>(slice, n);
        return true;
    };
    return InflateInto(input, destination, capacity, produced);
}

extern "C" int ParseSWF(CMovie** out, const char* path, CProgressJob* progress, int quiet) {
    if (!out)
        return -1;
    *out = new CMovie();
    CMovie& movie = **out;
    if (!path)
        return -1;
    File file(std::fopen(path, "rb"));
    if (!file)
        return -1;
    const int64_t start = FindSwfStart(file.get());
    if (start < 0 || std::fseek(file.get(), long(start), SEEK_SET) != 0)
        return -2;
    SwfFileContext context;
    if (std::fread(context.header, 1, 8, file.get()) != 8)
        return -2;
    const uint8_t signature = context.header[0];
    if ((signature != 'F' && signature != 'C') || context.header[1] != 'W' || context.header[2] != 'S')
        return -2;
    movie.m_property = std::make_unique<CMovieProperty>();
    CMovieProperty& property = *movie.m_property;
    const uint32_t declared = LE32(context.header + 4);
    if (declared < 8)
        return -2;
    // The buffer holds what the file gives, never more than the declared length; the declared bytes it
    // lacks read as zeros. Compressed data cannot inflate to more than about 1032 times its size.
    const long bodyAt = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_END);
    const uint64_t stored = uint64_t(std::max(0L, std::ftell(file.get()) - bodyAt));
    std::fseek(file.get(), bodyAt, SEEK_SET);
    const uint64_t room = signature == 'F' ? stored : MaxInflatedSize(size_t(stored));
    const size_t capacity = size_t(std::min<uint64_t>(declared - 8, room));
    StreamBuffer bytes;
    try {
        bytes = AllocStreamBuffer(8 + capacity);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::memcpy(bytes.get(), context.header, 8);
    size_t got = 0;
    if (signature == 'F') {
        property.m_compress = 0;
        got = std::fread(bytes.get() + 8, 1, capacity, file.get());
    } else {
        property.m_compress = 1;
        // More than the declared length cannot be held as the file says: refused.
        if (InflateFromFile(file.get(), bytes.get() + 8, capacity, got) == kInflateLimit && capacity == declared - 8)
            return -2;
    }
    file.reset();
    context.bodyLength = uint32_t(got);
    const size_t held = 8 + got;

    BitStream s(bytes.get(), held);
    s.SkipBytes(8);
    property.m_version = context.header[3];
    ReadRect(context.frame, s);
    s.AlignRead();
    property.m_width = std::abs(context.frame.xMax - context.frame.xMin);
    property.m_height = std::abs(context.frame.yMax - context.frame.yMin);
    property.m_xOrigin = context.frame.xMin;
    property.m_yOrigin = context.frame.yMin;
    property.m_frameRate = float(ReadFrameRate(s));
    context.frameCount = uint16_t(s.ReadUI16());
    const size_t tagsAt = std::min(s.ByteLength(), held);

    movie.m_fileBytes = std::move(bytes);
    movie.m_fileLength = uint32_t(held);
    auto root = std::make_unique<CMovieClip>();
    const int budget = progress ? std::max(0, progress->GetMax() - progress->GetPos()) / 2 : 0;
    SpriteParseShared shared;
    const bool ended =
        ParseSprite(movie, *root, shared, movie.m_fileBytes.get() + tagsAt, held - tagsAt, progress, budget, quiet);
    // A main timeline cut short (a removal of a depth without a layer) is no scene; the contexts read
    // from it still point into it, so the movie keeps it.
    if (ended)
        movie.m_scenes.push_back(std::move(root));
    else
        movie.m_supersededSymbols.push_back(std::move(root));

    // The stream sounds first: one that cannot be kept is asked about with the rest.
    AdoptStreamSounds(movie, shared);
    if (quiet == 0 && shared.supported == 0 &&
        quarnel::ShowMessage(kTextUnsupportedContent, quarnel::MessageKind::Question,
                             quarnel::MessageButtons::OkCancel) == quarnel::MessageAnswer::Cancel)
        return 0;
    if (quiet > 0) {
        movie.m_rawFile = movie.m_fileBytes.get();
        movie.m_rawLength = movie.m_fileLength;
    }
    return 1;
}
