// A movie imported and built again keeps what its timelines do: its frame count when an object leaves in
// the last frame, an object removed and placed again at one depth (which must not become a move), and the
// positions of its objects to the twip, on a stage of an odd size too.
#include "editor/document/import/swf_rebuild.h"

#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/model/import_contexts.h"
#include "swf/model/movie.h"
#include "swf/model/text_field.h"
#include "swf/swf_file_reader.h"
#include "tests/player/tests/swf_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace swf_bytes;

// What the main timeline of a file does, layer by layer (the display layers: labels and actions left out):
// each record's frame, and for its object the position in twips and whether it is placed anew.
std::string Timeline(const fs::path& swf, int* frameCount = nullptr) {
    SWFMovieData::CMovie* parsed = nullptr;
    EXPECT_EQ(ParseSWF(&parsed, swf.c_str(), nullptr, 1), 1) << swf;
    std::unique_ptr<SWFMovieData::CMovie> owned(parsed);
    if (!parsed || parsed->m_scenes.empty())
        return "no movie";
    const SWFMovieData::CMovieClip& scene = *parsed->m_scenes.front();
    if (frameCount)
        *frameCount = scene.FrameCount();
    std::vector<const SWFMovieData::CMovieClip*> clips{&scene};
    for (const auto& symbol : parsed->m_property->m_symbols)
        if (symbol && symbol->GetKind() == SWFMovieData::kMovieClip)
            clips.push_back(static_cast<const SWFMovieData::CMovieClip*>(symbol.get()));
    std::ostringstream out;
    for (const SWFMovieData::CMovieClip* clip : clips)
    for (const auto& layer : clip->m_layers) {
        bool display = false;
        for (const auto& frame : layer->frames)
            display = display || !frame->placements.empty();
        if (!display)
            continue;
        out << (clip == &scene ? "" : "sprite ") << "layer to " << layer->frameCount << ":";
        for (const auto& frame : layer->frames) {
            out << " " << frame->startFrame;
            if (frame->placements.empty())
                out << " removed";
            for (const auto& p : frame->placements) {
                const MatrixRecord m = p->matrix.value_or(MatrixRecord{});
                out << " at " << m.translateX << "," << m.translateY << (p->placedAnew ? " anew" : "");
            }
            out << ";";
        }
        out << "\n";
    }
    return out.str();
}

struct Rebuilt {
    std::string original, rebuilt;
    int originalFrames = 0, rebuiltFrames = 0;
};

Rebuilt RoundTrip(const fs::path& folder, const std::string& name, const Bytes& movie) {
    Rebuilt r;
    const fs::path in = Write(folder / (name + ".swf"), movie);
    const fs::path out = folder / (name + "-rebuilt.swf");
    std::string problem;
    EXPECT_EQ(RebuildSwfFile(in.string(), out.string(), problem), 1) << problem;
    r.original = Timeline(in, &r.originalFrames);
    r.rebuilt = Timeline(out, &r.rebuiltFrames);
    return r;
}

TEST(SwfRebuild, RemovalsReplacementsAndPositionsComeBackAsTheyWere) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    const Bytes sprite = DefineSprite(1, 1, {ShowFrame()});
    struct Case {
        const char* name;
        Bytes movie;
        std::string timeline; // the original's, which the rebuilt file must equal
        int frames;
    } cases[] = {
        {"removed in the last frame",
         Movie(6, 100, 100, 12, 3, {sprite, PlaceObject2(1, 1, 200, 200), ShowFrame(), ShowFrame(), RemoveObject2(1),
                                    ShowFrame()}),
         "layer to 3: 1 at 200,200 anew; 3 removed;\n", 3},
        {"removed and placed again, then moved",
         Movie(6, 100, 100, 12, 3,
               {sprite, PlaceObject2(1, 1, 200, 200), ShowFrame(), RemoveObject2(1), PlaceObject2(1, 1, 200, 200),
                ShowFrame(), MoveObject2(1, 400, 200), ShowFrame()}),
         "layer to 3: 1 at 200,200 anew; 2 at 200,200 anew; 3 at 400,200;\n", 3},
        {"positions of odd twips on a stage of odd size and in a sprite",
         Movie(6, 101, 77, 12, 2,
               {sprite, DefineSprite(2, 1, {PlaceObject2(1, 1, 7, 33), ShowFrame()}), PlaceObject2(1, 1, 7, -13),
                PlaceObject2(2, 2, 33, 1), PlaceObject2(3, 1, 1999, 1541), ShowFrame(), MoveObject2(1, 12345, 3),
                ShowFrame()}),
         "layer to 2: 1 at 7,-13 anew; 2 at 12345,3;\nlayer to 2: 1 at 33,1 anew;\nlayer to 2: 1 at 1999,1541 anew;\n"
         "sprite layer to 1: 1 at 7,33 anew;\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rebuilt r = RoundTrip(folder.Path(), c.name, c.movie);
        EXPECT_EQ(r.original, c.timeline);
        EXPECT_EQ(r.originalFrames, c.frames);
        EXPECT_EQ(r.rebuilt, r.original);
        EXPECT_EQ(r.rebuiltFrames, r.originalFrames);
    }
}

// Frames with nothing on them are frames all the same: the main timeline and a clip of empty frames keep
// their lengths.
TEST(SwfRebuild, EmptyFramesKeepTheirTimelinesLength) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    // Each timeline's frames as the reader closed them with ShowFrame: the main timeline's, then each clip's.
    const auto shown = [](const fs::path& swf) {
        SWFMovieData::CMovie* parsed = nullptr;
        EXPECT_EQ(ParseSWF(&parsed, swf.c_str(), nullptr, 1), 1) << swf;
        std::unique_ptr<SWFMovieData::CMovie> owned(parsed);
        std::vector<long> counts;
        const auto count = [&](const SWFMovieData::CMovieClip& clip) {
            counts.push_back(
                std::count_if(clip.m_frameTagContexts.begin(), clip.m_frameTagContexts.end(),
                              [](const auto& c) { return c->m_closingTag && c->m_closingTag->GetCode() == 1; }));
        };
        if (!parsed || parsed->m_scenes.empty())
            return counts;
        count(*parsed->m_scenes.front());
        for (const auto& symbol : parsed->m_property->m_symbols)
            if (symbol && symbol->GetKind() == SWFMovieData::kMovieClip)
                count(static_cast<const SWFMovieData::CMovieClip&>(*symbol));
        return counts;
    };
    const Bytes frames5 = Concat({ShowFrame(), ShowFrame(), ShowFrame(), ShowFrame(), ShowFrame()});
    struct Case {
        const char* name;
        Bytes movie;
        std::vector<long> frames;
    } cases[] = {
        {"ten empty frames", Movie(6, 100, 100, 12, 10, {frames5, frames5}), {10}},
        {"a clip of five empty frames",
         Movie(6, 100, 100, 12, 2, {DefineSprite(1, 5, {frames5}), PlaceObject2(1, 1), ShowFrame(), ShowFrame()}),
         {2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = Write(folder.Path() / "in.swf", c.movie);
        const fs::path out = folder.Path() / "out.swf";
        std::string problem;
        ASSERT_EQ(RebuildSwfFile(in.string(), out.string(), problem), 1) << problem;
        EXPECT_EQ(shown(in), c.frames);
        EXPECT_EQ(shown(out), c.frames);
    }
}

// An HTML edit text whose paragraph has margins, an indent, a leading and tab stops of its own keeps them.
TEST(SwfRebuild, AnHtmlTextKeepsItsParagraphLayoutAndTabStops) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    Bytes field;
    U16(field, 1);
    Append(field, StageRect(2000, 400));
    Append(field, {0x80, 0x22}); // initial text; layout and HTML
    Append(field, {0, 0, 0, 0, 0, 0, 0, 40, 0}); // left, margins and indent 0, leading 2 px
    CString(field, "");
    CString(field, R"(<TEXTFORMAT LEFTMARGIN="5" INDENT="3" LEADING="4" TABSTOPS="40,80"><P ALIGN="LEFT">)"
                   R"(<FONT FACE="DejaVu Sans" SIZE="12" COLOR="#000000">a</FONT></P></TEXTFORMAT>)");
    const fs::path in = Write(folder.Path() / "html.swf", Movie(6, 100, 100, 12, 1, {Tag(37, field), PlaceObject2(1, 1), ShowFrame()}));
    const fs::path out = folder.Path() / "html-rebuilt.swf";
    std::string problem;
    ASSERT_EQ(RebuildSwfFile(in.string(), out.string(), problem), 1) << problem;
    SWFMovieData::CMovie* parsed = nullptr;
    ASSERT_EQ(ParseSWF(&parsed, out.c_str(), nullptr, 1), 1);
    std::unique_ptr<SWFMovieData::CMovie> owned(parsed);
    std::string html;
    for (const auto& symbol : parsed->m_property->m_symbols)
        if (symbol && symbol->GetKind() == SWFMovieData::kTextField)
            html = static_cast<const SWFMovieData::CTextField&>(*symbol).m_initialText;
    EXPECT_NE(html.find(R"(<textformat leftmargin="5" rightmargin="0" indent="3" leading="4" tabstops="40,80">)"),
              std::string::npos)
        << html;
}

// What a rebuilt file holds, by the SWF library's symbol kinds.
std::map<int32_t, int> SymbolKinds(const fs::path& swf) {
    SWFMovieData::CMovie* parsed = nullptr;
    EXPECT_EQ(ParseSWF(&parsed, swf.c_str(), nullptr, 1), 1) << swf;
    std::unique_ptr<SWFMovieData::CMovie> owned(parsed);
    std::map<int32_t, int> kinds;
    if (parsed && parsed->m_property)
        for (const auto& symbol : parsed->m_property->m_symbols)
            if (symbol)
                ++kinds[symbol->GetKind()];
    return kinds;
}

// A shape of a fill stroked along its outline is one shape again, placed as it was: no sprite, no second
// shape for the line, so the file keeps its size; a shape placed twice stays one shape too.
TEST(SwfRebuild, StrokedShapesComeBackAsOneShapeEach) {
    quarnel::RecordingMessageSink messages;
    TempFolderForTest folder;
    const fs::path in =
        Write(folder.Path() / "shapes.swf",
              Movie(6, 100, 100, 12, 2,
                    {BoxShape(1, 200, 200, 0xFF0000, 40, 0x000000), BoxShape(2, 100, 300, 0x00FF00, 20, 0x0000FF),
                     BoxShape(3, 50, 50, 0x0000FF), PlaceObject2(1, 1, 100, 100), PlaceObject2(2, 2, 400, 100),
                     PlaceObject2(3, 3, 700, 100), PlaceObject2(4, 3, 900, 100), ShowFrame(), ShowFrame()}));
    const fs::path out = folder.Path() / "shapes-rebuilt.swf";
    std::string problem;
    ASSERT_EQ(RebuildSwfFile(in.string(), out.string(), problem), 1) << problem;
    EXPECT_EQ(SymbolKinds(out), (std::map<int32_t, int>{{SWFMovieData::kShape, 3}}));
    EXPECT_EQ(Timeline(out), Timeline(in));
    EXPECT_LT(fs::file_size(out), fs::file_size(in) * 3 / 2);
}

} // namespace
