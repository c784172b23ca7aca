// quarnel-tool swf-info: reads a SWF or projector file with the SWF library's reader and prints its
// header, its symbols by kind and, for each frame of the main timeline, what starts there: placements,
// labels, sounds and the length of the frame's action text.
#include "swf/bit_stream.h"
#include "swf/model/movie.h"
#include "swf/record_codecs.h"
#include "swf/swf_file_reader.h"
#include "tools/quarnel_tool/tool_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* kName = "swf-info";

// A kind outside 0 to 9 becomes "symbol", the same word as kind 9, so -1 or 12 never indexes past
// the table. Run counts symbols by this text, so all such kinds add up under one entry.
const char* KindName(int32_t kind) {
    static const char* names[] = {"shape",   "movie clip", "button",      "text", "sound",
                                  "picture", "video",      "morph shape", "font", "symbol"};
    return kind >= 0 && kind <= 9 ? names[kind] : "symbol";
}

// Lets the unique_ptr in Run release the movie through DeleteMovie on every return, early ones
// included.
struct MovieDeleter {
    void operator()(SWFMovieData::CMovie* movie) const { DeleteMovie(movie); }
};

// The header's frame count: behind the frame RECT and the rate of the file as read.
int HeaderFrameCount(const SWFMovieData::CMovie& movie) {
    // Eight bytes (signature, version and file length) stand before the RECT, so a shorter file
    // has nothing to read and gives -1.
    if (!movie.m_rawFile || movie.m_rawLength < 8)
        return -1;
    BitStream s(movie.m_rawFile + 8, movie.m_rawLength - 8);
    RectRecord frame;
    ReadRect(frame, s);
    // The RECT is packed in bits and can end in the middle of a byte, while the two numbers behind
    // it start on a byte. Without the alignment both would be read from shifted bits.
    s.AlignRead();
    // The frame rate is read only to get past it; Run prints the rate from the movie's properties.
    s.ReadUI16();
    const int count = int(s.ReadUI16());
    return s.Failed() ? -1 : count;
}

// Default stream formatting drops trailing zeros and keeps six significant digits: 550.0 prints as
// 550 and 12.5 as 12.5.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string Placement(const SWFMovieData::PlaceRecord& p, const SWFMovieData::CMovieProperty& property) {
    std::ostringstream s;
    s << "place " << p.symbolIndex;
    // Symbol indexes count from 1, so index 3 is m_symbols[2] and 0 names no symbol. An index past
    // the end and an empty slot both print as "missing".
    const auto* symbol = p.symbolIndex > 0 && size_t(p.symbolIndex) <= property.m_symbols.size()
                             ? property.m_symbols[size_t(p.symbolIndex) - 1].get()
                             : nullptr;
    s << " (" << (symbol ? KindName(symbol->GetKind()) : "missing") << ")";
    if (!p.instanceName.empty())
        s << " \"" << p.instanceName << "\"";
    // Positions are stored in twips, 20 to the pixel: a translateX of 250 prints as 12.5.
    if (p.matrix)
        s << " at " << Number(p.matrix->translateX / 20.0) << "," << Number(p.matrix->translateY / 20.0);
    if (p.colorTransform)
        s << " with colour transform";
    return s.str();
}

int Run(const std::vector<std::string>& args) {
    if (args.size() != 1)
        return quarnel::tool::FailUsage(kName);
    SWFMovieData::CMovie* raw = nullptr;
    const int result = ParseSWF(&raw, args[0].c_str(), nullptr, 1);
    std::unique_ptr<SWFMovieData::CMovie, MovieDeleter> movie(raw);
    if (result == -1)
        return quarnel::tool::Fail(kName, "cannot open '" + args[0] + "'");
    // Tested before the general failure below, so that a refused file is reported with the
    // reader's own reason.
    if (!movie->m_readProblem.empty())
        return quarnel::tool::Fail(kName, "'" + args[0] + "' is refused: " + movie->m_readProblem);
    if (result != 1 || !movie->m_property)
        return quarnel::tool::Fail(kName, "'" + args[0] + "' is no SWF or projector file");
    const SWFMovieData::CMovieProperty& property = *movie->m_property;

    const int headerFrames = HeaderFrameCount(*movie);
    std::printf("version %d, %s, frame size %s x %s px, rate %s fps, frame count %d\n", property.m_version,
                property.m_compress ? "compressed (CWS)" : "uncompressed (FWS)",
                Number(property.m_width / 20.0).c_str(), Number(property.m_height / 20.0).c_str(),
                Number(property.m_frameRate).c_str(), headerFrames);
    // The map sorts the kinds by name and holds only those that occur; empty symbol slots are not
    // counted.
    std::map<std::string, int> kinds;
    for (const auto& symbol : property.m_symbols)
        if (symbol)
            ++kinds[KindName(symbol->GetKind())];
    std::printf("symbols:");
    if (kinds.empty())
        std::printf(" none");
    for (const auto& [kind, count] : kinds)
        std::printf(" %s %d;", kind.c_str(), count);
    std::printf("\n");
    if (movie->m_scenes.empty()) {
        std::printf("no main timeline (the tag stream was cut)\n");
        return 0;
    }
    const SWFMovieData::CMovieClip& root = *movie->m_scenes.front();
    // The larger count wins, so no frame of either is left out: with 10 in the header and 8 in the
    // timeline, ten lines are printed. An unreadable header count of -1 loses to any timeline that
    // has frames.
    const int32_t frames = std::max(root.FrameCount(), headerFrames);
    // The records in frame order (within a frame, by layer and then as listed): one pass, however many
    // frames and records there are.
    struct Start {
        int32_t frame;
        const SWFMovieData::LayerRecord* layer;
        const SWFMovieData::FrameRecord* record;
    };
    std::vector<Start> starts;
    // Records starting outside 1 to frames must be left out here. The loop below only moves on
    // when a record's frame equals f, so one with start 0 would sort to the front and hold back
    // all the others.
    for (const auto& layer : root.m_layers)
        for (const auto& record : layer->frames)
            if (record->startFrame >= 1 && record->startFrame <= frames)
                starts.push_back({record->startFrame, layer.get(), record.get()});
    // Only frames are compared, so the sort has to be stable to keep the order of layers and
    // records in which they were collected.
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.frame < b.frame; });
    auto next = starts.begin();
    for (int32_t f = 1; f <= frames; ++f) {
        std::string line;
        size_t actions = 0;
        for (; next != starts.end() && next->frame == f; ++next) {
            const SWFMovieData::FrameRecord& record = *next->record;
            for (const auto& p : record.placements)
                line += "; " + next->layer->name + ": " + Placement(*p, property);
            if (!record.label.empty())
                line += "; label \"" + record.label.str() + "\"";
            if (record.sound)
                line += "; sound " + std::to_string(record.sound->soundIndex) +
                        (record.sound->sync == SWFMovieData::SoundInfo::kStream ? " (stream)"
                         : record.sound->sync == SWFMovieData::SoundInfo::kStop ? " (stop)"
                                                                                : " (event)");
            // Sums the scripts of all records starting on this frame, whichever layer they are on.
            actions += record.actionScript.size();
        }
        if (actions)
            line += "; action text " + std::to_string(actions) + " characters";
        std::printf("frame %d%s\n", f, line.c_str());
    }
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(swf_info, "swf-info", "IN  (the header, symbols and frames of a SWF or projector)", Run);
