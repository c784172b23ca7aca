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

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

using namespace SWFMovieData;

namespace {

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
        exports.Add(symbol.m_id, symbol.m_exportName.empty() ? std::string() : symbol.m_exportName.str().substr(1));
    };
    // Symbols written here may add font records to the list: it is walked by index.
    for (size_t i = 1; i <= property.m_symbols.size(); ++i) {
        const CSymbol* symbol = property.m_symbols[i - 1].get();
        if (symbol && symbol->GetKind() == kMovieClip && symbol->IsExported())
            add(i, *symbol);
    }
    for (size_t i = 1; i <= property.m_symbols.size(); ++i) {
        const CSymbol* symbol = property.m_symbols[i - 1].get();
        if (symbol && !symbol->IsExported() && !symbol->m_exportName.empty() && symbol->m_exportName.str()[0] == '1')
            add(i, *symbol);
    }
    if (!exports.m_entries.empty()) {
        exports.Build(property.m_version);
        if (exports.GetBuffer())
            context.pieces.Append(exports);
    }
    // A clip with init actions runs them once it is in the file, placed or not; after the exports, which
    // its actions may attach.
    for (size_t i = 1; i <= property.m_symbols.size(); ++i) {
        CSymbol* symbol = property.m_symbols[i - 1].get();
        if (symbol && symbol->GetKind() == kMovieClip && !builder.IsDefined(i) &&
            static_cast<CMovieClip&>(*symbol).m_initAction.Length() > 0)
            builder.DefineCharacter(i, context.pieces);
    }
}

// The header fields, the tags behind them, and the file: plain, or compressed from offset 8 on. A plain
// file goes out from the pieces as they are; only the compressor needs the body in one block.
int WriteFile(SwfFileContext& context, const CMovieProperty& property, COutputFile& output) {
    const uint64_t tags = context.pieces.TotalLength();
    if (tags > UINT32_MAX - 64)
        return -1;
    uint8_t fields[32] = {};
    BitStream s(fields, sizeof fields);
    context.frame = {0, property.m_width, 0, property.m_height};
    WriteRect(context.frame, s);
    s.AlignWrite();
    WriteFrameRate(s, property.m_frameRate);
    s.WriteUI16(context.frameCount);
    const size_t fieldLength = s.ByteLength();
    context.bodyLength = uint32_t(fieldLength + tags);
    const uint32_t fileLength = context.bodyLength + 8;
    context.header[0] = property.m_compress ? 'C' : 'F';
    context.header[1] = 'W';
    context.header[2] = 'S';
    context.header[3] = property.m_version;
    for (int i = 0; i < 4; ++i)
        context.header[4 + i] = uint8_t(fileLength >> (8 * i));

    std::FILE* file = output.File();
    errno = 0;
    bool ok = std::fwrite(context.header, 1, 8, file) == 8;
    if (property.m_compress) {
        context.body = AllocStreamBuffer(size_t(context.bodyLength));
        std::memcpy(context.body.get(), fields, fieldLength);
        context.pieces.CopyTo(context.body.get() + fieldLength);
        context.pieces.Release();
        ok = ok && DeflateToFile(context.body.get(), context.bodyLength, file, Z_DEFAULT_COMPRESSION) == 0;
        context.body.reset();
    } else {
        ok = ok && std::fwrite(fields, 1, fieldLength, file) == fieldLength && context.pieces.WriteTo(file);
        context.pieces.Release();
    }
    const int error = errno;
    if (!ok) {
        output.Fail(error);
        return -1;
    }
    return output.Commit() ? 1 : -1;
}

} // namespace

int DeflateToFile(const uint8_t* data, size_t length, std::FILE* file, int level) {
    // The whole body is in memory already: one pass of the whole-buffer compressor writes the same kind
    // of zlib stream as zlib's own deflate, in well under its time.
    if (level < 0)
        level = 6;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(std::clamp(level, 0, 12));
    if (!compressor)
        return Z_MEM_ERROR;
    const size_t bound = libdeflate_zlib_compress_bound(compressor, length);
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
    const size_t packed = out ? libdeflate_zlib_compress(compressor, data, length, out.get(), bound) : 0;
    libdeflate_free_compressor(compressor);
    if (!packed)
        return Z_MEM_ERROR;
    if (std::fwrite(out.get(), 1, packed, file) != packed || std::ferror(file))
        return -1;
    return 0;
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
