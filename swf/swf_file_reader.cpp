#include "swf/swf_file_reader.h"

#include "platform/message_sink.h"
#include "platform/progress_job.h"
#include "swf/inflate.h"
#include "swf/model/movie.h"
#include "swf/record_codecs.h"
#include "swf/sound/sound_impl.h"
#include "swf/sprite_parser.h"
#include "swf/swf_file_bytes.h"
#include "swf/swf_file_context.h"
#include "swf/swf_texts.h"
#include "swf/tags/sound_tags.h"

#include <algorithm>
#include <climits>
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

namespace {

// The movie of the bytes the file gave (ReadSwfFileBytes' result `found`), as ParseSwfFile returns it.
int ParseRead(CMovie& movie, int found, SwfFileBytes& read, CProgressJob* progress, int quiet, int32_t mode) {
    const RecordArena::Scope records(movie.m_recordArena);
    if (found == kSwfFileNoSwf)
        return -2;
    if (found == kSwfFileNoMemory)
        throw std::bad_alloc();
    movie.m_property = std::make_unique<CMovieProperty>();
    CMovieProperty& property = *movie.m_property;
    if (found == kSwfFileBeyondLimits || found == kSwfFileNoBody)
        movie.m_readProblem = read.problem;
    if (found != kSwfFileRead)
        return -2;
    SwfFileContext context;
    std::memcpy(context.header, read.bytes.get(), 8);
    property.m_compress = context.header[0] == 'C' ? 1 : 0;
    StreamBuffer bytes = std::move(read.bytes);
    const size_t held = read.length;
    context.bodyLength = uint32_t(held - 8);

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
    // The pixels and samples the tags make are charged to the file while it is read.
    const SwfFileBudget fileBudget(read.fileSize);
    auto root = std::make_unique<CMovieClip>();
    const int budget = progress ? std::max(0, progress->GetMax() - progress->GetPos()) / 2 : 0;
    SpriteParseShared shared;
    bool ended = false;
    try {
        ended =
            ParseSprite(movie, *root, shared, movie.m_fileBytes.get() + tagsAt, held - tagsAt, progress, budget, mode);
    } catch (const SwfLimitError& e) {
        // The tags read so far may point into the timeline: the movie keeps it.
        movie.m_supersededSymbols.push_back(std::move(root));
        movie.m_readProblem = e.what();
        return -2;
    }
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

} // namespace

extern "C" int ParseSWF(CMovie** out, const char* path, CProgressJob* progress, int quiet) {
    return ParseSwfFile(out, path, progress, quiet, quiet);
}

int ParseSwfFile(CMovie** out, const char* path, CProgressJob* progress, int quiet, int32_t mode) {
    if (!out)
        return -1;
    *out = new CMovie();
    CMovie& movie = **out;
    if (!path)
        return -1;
    File file(std::fopen(path, "rb"));
    if (!file)
        return -1;
    SwfFileSource source;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return -2;
    source.size = uint64_t(std::max(0L, std::ftell(file.get())));
    source.read = [&file](uint64_t offset, uint8_t* to, size_t n) -> size_t {
        if (offset > uint64_t(LONG_MAX) || std::fseek(file.get(), long(offset), SEEK_SET) != 0)
            return 0;
        return std::fread(to, 1, n, file.get());
    };
    SwfFileBytes read;
    const int found = ReadSwfFileBytes(source, read);
    file.reset();
    return ParseRead(movie, found, read, progress, quiet, mode);
}

int ParseSwfBytes(CMovie** out, const uint8_t* data, size_t size, CProgressJob* progress, int quiet) {
    if (!out)
        return -1;
    *out = new CMovie();
    SwfFileBytes read;
    const int found = ReadSwfFileBytes(BufferSource(data, size), read);
    return ParseRead(**out, found, read, progress, quiet, quiet);
}
