#include "swf/swf_file_writer.h"

#include "model/fonts/system_font_list.h"
#include "platform/object_registry.h"
#include "platform/progress_job.h"
#include "swf/model/movie.h"
#include "swf/model/video.h"
#include "swf/output_file.h"
#include "swf/record_codecs.h"
#include "swf/swf_file_context.h"
#include "swf/swf_texts.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/sprite_tags.h"
#include "swf/tags/video_tags.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

using namespace SWFMovieData;

namespace {

constexpr size_t kSlice = 16384;

// Lets the library's copy of the font library use the editor's list of installed fonts. A list that
// some module registered already serves everyone; a module never registers a second one.
void RegisterFontList(CProgressJob* progress) {
    if (!progress || !progress->GetFontList())
        return;
    if (ObjectRegistry::Find("CSystemFontList"))
        return;
    ObjectRegistry::Add(progress->GetFontList(), "CSystemFontList", false);
}

// The video stream definitions of one build, kept aside until the scenes have placed their frames.
struct KeptVideo {
    CVideo* video;
    std::unique_ptr<TagDefineVideoStream> tag;
};

std::vector<KeptVideo> DefineVideos(CMovieProperty& property, CCharacterBuilder& builder, bool fresh) {
    std::vector<KeptVideo> kept;
    for (size_t i = 1; i <= property.m_symbols.size(); ++i) {
        CSymbol* symbol = property.m_symbols[i - 1].get();
        if (!symbol || symbol->GetKind() != kVideo || builder.IsDefined(i))
            continue;
        builder.MarkDefined(i);
        auto& video = static_cast<CVideo&>(*symbol);
        if (fresh || video.m_id == 0)
            video.m_id = builder.NextId();
        video.m_streamId = video.m_id;
        auto tag = std::make_unique<TagDefineVideoStream>();
        tag->SetCharacterId(video.m_id);
        tag->Build(video);
        kept.push_back({&video, std::move(tag)});
    }
    return kept;
}

// The frame counts of the videos written, into their DefineVideoStream tags; the streams that frames
// used go right after the background colour, the last one first.
void PatchVideos(CMovieProperty& property, std::vector<KeptVideo>& kept, BufManager& pieces) {
    for (KeptVideo& k : kept) {
        CVideo& video = *k.video;
        if (video.m_writtenFrameCount > 0 && video.m_frameCountField) {
            StreamBuffer record = k.tag->ReleaseBuffer();
            if (record) {
                const uint32_t size = k.tag->GetTotalSize();
                pieces.Insert(1, std::move(record), size);
            }
        }
    }
    // Every video written, by this pass or on demand, gets its count; its frames may be written again.
    for (const auto& symbol : property.m_symbols) {
        if (!symbol || symbol->GetKind() != kVideo)
            continue;
        auto& video = static_cast<CVideo&>(*symbol);
        if (video.m_frameCountField && video.m_writtenFrameCount > 0) {
            video.m_frameCountField[0] = uint8_t(video.m_writtenFrameCount);
            video.m_frameCountField[1] = uint8_t(video.m_writtenFrameCount >> 8);
        }
        video.m_frameCountField = nullptr;
        if (video.m_videoData)
            for (auto& frame : video.m_videoData->frames)
                if (frame)
                    frame->written = false;
    }
}

void AddExports(CMovieProperty& property, CCharacterBuilder& builder, SwfFileContext& context) {
    TagExportAssets exports;
    const auto add = [&](size_t index, const CSymbol& symbol) {
        builder.DefineCharacter(index, context.pieces);
        exports.Add(symbol.m_id, symbol.m_exportName.empty() ? std::string() : symbol.m_exportName.substr(1));
    };
    // Symbols written here may add font records to the list: it is walked by index.
    for (size_t i = 1; i <= property.m_symbols.size(); ++i) {
        const CSymbol* symbol = property.m_symbols[i - 1].get();
        if (symbol && symbol->GetKind() == kMovieClip && symbol->IsExported())
            add(i, *symbol);
    }
    for (size_t i = 1; i <= property.m_symbols.size(); ++i) {
        const CSymbol* symbol = property.m_symbols[i - 1].get();
        if (symbol && !symbol->IsExported() && !symbol->m_exportName.empty() && symbol->m_exportName[0] == '1')
            add(i, *symbol);
    }
    if (exports.m_entries.empty())
        return;
    exports.Build(property.m_version);
    if (exports.GetBuffer())
        context.pieces.Append(exports);
}

// The header fields, the tags behind them, and the file: plain, or compressed from offset 8 on.
int WriteFile(SwfFileContext& context, const CMovieProperty& property, COutputFile& output) {
    const uint64_t tags = context.pieces.TotalLength();
    if (tags > UINT32_MAX - 64)
        return -1;
    context.body = AllocStreamBuffer(size_t(tags) + 20);
    BitStream s(context.body.get(), size_t(tags) + 20);
    context.frame = {0, property.m_width, 0, property.m_height};
    WriteRect(context.frame, s);
    s.AlignWrite();
    WriteFrameRate(s, property.m_frameRate);
    s.WriteUI16(context.frameCount);
    const size_t fields = s.ByteLength();
    context.pieces.CopyTo(context.body.get() + fields);
    context.bodyLength = uint32_t(fields + tags);
    const uint32_t fileLength = context.bodyLength + 8;
    context.header[0] = property.m_compress ? 'C' : 'F';
    context.header[1] = 'W';
    context.header[2] = 'S';
    context.header[3] = property.m_version;
    for (int i = 0; i < 4; ++i)
        context.header[4 + i] = uint8_t(fileLength >> (8 * i));
    context.pieces.Release();

    std::FILE* file = output.File();
    errno = 0;
    bool ok = std::fwrite(context.header, 1, 8, file) == 8;
    if (ok && property.m_compress)
        ok = DeflateToFile(context.body.get(), context.bodyLength, file, Z_DEFAULT_COMPRESSION) == 0;
    else if (ok)
        ok = std::fwrite(context.body.get(), 1, context.bodyLength, file) == context.bodyLength;
    const int error = errno;
    context.body.reset();
    if (!ok) {
        output.Fail(error);
        return -1;
    }
    return output.Commit() ? 1 : -1;
}

} // namespace

int DeflateToFile(const uint8_t* data, size_t length, std::FILE* file, int level) {
    z_stream z{};
    const int started = deflateInit(&z, level);
    if (started != Z_OK)
        return started;
    uint8_t window[kSlice];
    int result = 0;
    size_t done = 0;
    for (;;) {
        const size_t slice = std::min(kSlice, length - done);
        const bool last = done + slice == length;
        z.next_in = const_cast<Bytef*>(data + done);
        z.avail_in = uInt(slice);
        done += slice;
        int rc;
        do {
            z.next_out = window;
            z.avail_out = kSlice;
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t produced = kSlice - z.avail_out;
            if (produced && std::fwrite(window, 1, produced, file) != produced)
                result = -1;
            if (std::ferror(file))
                result = -1;
        } while (result == 0 && z.avail_out == 0);
        if (result != 0 || last || rc == Z_STREAM_END)
            break;
    }
    deflateEnd(&z);
    return result;
}

extern "C" int BuildSWF(CMovie* movie, const char* outPath, CProgressJob* progress, int mode) {
    RegisterFontList(progress);
    // Made first, so that a missing folder fails at once; removed again however the build ends.
    COutputFile output;
    if (!movie || !movie->m_property || !outPath || !output.Open(outPath))
        return -1;
    CMovieProperty& property = *movie->m_property;
    SwfFileContext context;
    CCharacterBuilder& builder = context.builder;
    builder.Init(movie, mode);

    TagBackGroundColor background;
    background.Build(property.m_background);
    context.pieces.Append(background);

    uint32_t frames = 0;
    for (const auto& scene : movie->m_scenes)
        if (scene)
            frames += uint32_t(scene->FrameCount());
    context.frameCount = uint16_t(frames);

    AddExports(property, builder, context);
    std::vector<KeptVideo> videos = DefineVideos(property, builder, mode == 0);

    const size_t sceneCount = movie->m_scenes.size();
    const int range = progress ? std::max(0, progress->GetMax() - progress->GetPos()) : 0;
    for (size_t i = 0; i < sceneCount; ++i) {
        CMovieClip* scene = movie->m_scenes[i].get();
        if (!scene)
            continue;
        const int steps = sceneCount ? range / int(sceneCount) + (int(i) < range % int(sceneCount) ? 1 : 0) : 0;
        if (progress)
            progress->SetText(kTextStartScene);
        builder.BuildTimeline(*scene, context.pieces, progress, steps);
        if (progress)
            progress->SetText(kTextSceneDone);
    }
    PatchVideos(property, videos, context.pieces);
    return WriteFile(context, property, output);
}

extern "C" int BuildScene(CMovie* movie, CMovieClip* clip, const char* outPath, CProgressJob* progress) {
    RegisterFontList(progress);
    COutputFile output;
    if (!movie || !movie->m_property || !clip || !outPath || !output.Open(outPath))
        return -1;
    CMovieProperty& property = *movie->m_property;
    SwfFileContext context;
    context.builder.Init(movie, CCharacterBuilder::kKeepIds);
    TagBackGroundColor background;
    background.Build(property.m_background);
    context.pieces.Append(background);
    AddExports(property, context.builder, context);
    auto* sprite = dynamic_cast<TagDefineSprite*>(clip->GetDefinition());
    if (sprite && sprite->ReadHeader())
        context.frameCount = sprite->m_frameCount;
    else
        context.frameCount = uint16_t(clip->FrameCount());
    context.builder.BuildTimeline(*clip, context.pieces, nullptr, 0);
    return WriteFile(context, property, output);
}
