// A movie written and read back: the same placements at every depth and frame, the same labels,
// sounds and action text, although the reader makes its own layers.
#include "demo_movie.h"
#include "swf/action_text.h"
#include "swf/character_builder.h"
#include "swf/model/movie.h"
#include "swf/module_paths.h"
#include "swf/projector.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"
#include "swf/transform_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using namespace swftest;

// What one depth shows on one frame. Both sides reduce to this form: Written and Read each fill it
// from their own records, and character holds the id in the file, not a position in the written
// symbol list.
struct State {
    int32_t character = 0;
    MatrixRecord matrix;
    ColorTransformRecord color;
};

using Frames = std::map<int32_t, std::map<int32_t, State>>; // frame -> depth -> what shows there

// Comparing as text lets a failed EXPECT_EQ print both timelines. Translations are rounded to
// whole units, so tiny float differences don't matter; scales and skews print with the stream's
// default precision. Of the colour transform, the red terms and the alpha multiplier take part.
std::string Text(const Frames& frames) {
    std::ostringstream s;
    for (const auto& [frame, depths] : frames) {
        s << "frame " << frame << ":";
        for (const auto& [depth, st] : depths)
            s << " d" << depth << "=c" << st.character << "@" << std::lround(st.matrix.translateX) << ","
              << std::lround(st.matrix.translateY) << "/" << st.matrix.scaleX << "," << st.matrix.rotateSkew0 << ","
              << st.matrix.rotateSkew1 << "," << st.matrix.scaleY << " r" << st.color.redMultiplier << "+"
              << st.color.redAdd << " a" << st.color.alphaMultiplier;
        s << "\n";
    }
    return s.str();
}

// What the written timeline shows: layer i's band of depths starts above every band below it.
Frames Written(const CMovieClip& clip, const CCharacterBuilder::SymbolList& symbols) {
    Frames frames;
    // Depths count from 1. With a first layer at most 2 placements wide and a second of 1, the
    // first takes depths 1 and 2 and the second takes depth 3.
    int32_t band = 1;
    for (const auto& layer : clip.m_layers) {
        // The widest record of the whole layer sets the band, so the layers above keep their
        // depths on frames where this one shows less.
        size_t widest = 0;
        for (const auto& f : layer->frames)
            widest = std::max(widest, f->placements.size());
        for (int32_t frame = 1; frame <= layer->frameCount; ++frame) {
            // A record holds until the next one starts, so the last record with startFrame at or
            // before this frame wins. This relies on the records being in ascending order of
            // startFrame.
            const FrameRecord* active = nullptr;
            for (const auto& f : layer->frames)
                if (f->startFrame <= frame)
                    active = f.get();
            if (!active)
                continue;
            for (size_t l = 0; l < active->placements.size(); ++l) {
                const PlaceRecord& p = *active->placements[l];
                State st;
                // symbolIndex counts from 1. It is turned into the symbol's id because that is
                // what the read side carries; an index of 0 wraps round and makes at() throw.
                st.character = symbols.at(size_t(p.symbolIndex) - 1)->m_id;
                // A placement without a matrix or colour transform compares equal to one that has
                // the default record.
                st.matrix = p.matrix.value_or(MatrixRecord{});
                st.color = p.colorTransform.value_or(ColorTransformRecord{});
                frames[frame][band + int32_t(l)] = st;
            }
        }
        band += int32_t(widest);
    }
    return frames;
}

// What the read timeline shows: the reader names each display layer after its depth.
Frames Read(const CMovieClip& clip) {
    Frames frames;
    for (const auto& layer : clip.m_layers) {
        int depth = 0;
        // Layers with other names, such as StreamSoundLayer, hold no depth and are passed over.
        if (std::sscanf(layer->name.c_str(), "Layer %d", &depth) != 1)
            continue;
        for (int32_t frame = 1; frame <= layer->frameCount; ++frame) {
            const FrameRecord* active = nullptr;
            for (const auto& f : layer->frames)
                if (f->startFrame <= frame)
                    active = f.get();
            // A record without placements means the depth is empty from there on. No entry is
            // made, just as Written makes none.
            if (!active || active->placements.empty())
                continue;
            const PlaceRecord& p = *active->placements.back();
            State st;
            // Taken as it stands: in the read movie this number already matches the written
            // symbol's id.
            st.character = p.symbolIndex;
            st.matrix = p.matrix.value_or(MatrixRecord{});
            st.color = p.colorTransform.value_or(ColorTransformRecord{});
            frames[frame][depth] = st;
        }
    }
    return frames;
}

// Keyed by frame alone, so it doesn't matter which layer the reader puts a label on. If two layers
// label the same frame, the later layer's label stays.
std::map<int32_t, std::string> Labels(const CMovieClip& clip) {
    std::map<int32_t, std::string> labels;
    for (const auto& layer : clip.m_layers)
        for (const auto& f : layer->frames)
            if (!f->label.empty())
                labels[f->startFrame] = f->label;
    return labels;
}

// Frame -> "sync:character" of every sound that starts there.
std::map<int32_t, std::vector<std::string>> Sounds(const CMovieClip& clip, const CCharacterBuilder::SymbolList& symbols,
                                                   bool indices) {
    std::map<int32_t, std::vector<std::string>> sounds;
    for (const auto& layer : clip.m_layers)
        for (const auto& f : layer->frames)
            if (f->sound) {
                const int index = f->sound->soundIndex;
                // Looked up on both sides and for streams too, so a sound index outside the symbol
                // list throws here even where the symbol isn't used.
                const auto* symbol = symbols.at(size_t(index) - 1).get();
                // With indices true, soundIndex is a position in the written list and is turned
                // into an id; with false it is compared as it is. Streams leave the character out
                // altogether.
                const int character = indices ? symbol->m_id : index;
                sounds[f->startFrame].push_back(
                    std::to_string(f->sound->sync) + ":" +
                    (f->sound->sync == SoundInfo::kStream ? "stream" : std::to_string(character)));
            }
    return sounds;
}

// Lets unique_ptr release a parsed movie through DeleteMovie, also when a failed ASSERT leaves the
// test early.
struct MovieDeleter {
    void operator()(CMovie* movie) const { DeleteMovie(movie); }
};

TEST(RoundTrip, AWrittenMovieReadsBackIntoTheSamePlacementsLabelsSoundsAndActions) {
    TempDir dir;
    DemoMovie demo;
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("demo.swf").c_str(), nullptr, 0), 1);
    CMovie* raw = nullptr;
    ASSERT_EQ(ParseSWF(&raw, dir.File("demo.swf").c_str(), nullptr, 1), 1);
    std::unique_ptr<CMovie, MovieDeleter> read(raw);
    ASSERT_EQ(read->m_scenes.size(), 1u);
    const CMovieClip& root = *read->m_scenes[0];
    const auto& written = demo.t.Property().m_symbols;
    const auto& symbols = read->m_property->m_symbols;

    EXPECT_EQ(Text(Read(root)), Text(Written(*demo.scene, written)));
    EXPECT_EQ(Labels(root), Labels(*demo.scene));
    EXPECT_EQ(Sounds(root, symbols, false), Sounds(*demo.scene, written, true));

    // The mask and what it masks keep their kinds of layer at their depths.
    std::map<std::string, int32_t> flags;
    // A layer missing from the read movie gives 0 in the lookups below, so the check fails without
    // throwing.
    for (const auto& layer : root.m_layers)
        flags[layer->name] = layer->flags;
    EXPECT_EQ(flags["Layer 2"], 25);
    EXPECT_EQ(flags["Layer 3"], 9);

    // The sprite, with its own timeline and the instance name.
    const int spriteId = written.at(size_t(demo.sprite) - 1)->m_id;
    // The written index leads to an id, and that id minus 1 is the sprite's position in the read
    // list.
    const auto& sprite = static_cast<const CMovieClip&>(*symbols.at(size_t(spriteId) - 1));
    EXPECT_EQ(Text(Read(sprite)),
              Text(Written(static_cast<const CMovieClip&>(*written.at(size_t(demo.sprite) - 1)), written)));
    ASSERT_EQ(read->m_elementContexts.size(), 1u);
    EXPECT_EQ(read->m_elementContexts[0]->m_placeRecord->instanceName, "spinner");

    // The stream: one decodable MP3 sound of about the timeline's second.
    const CSymbol* stream = nullptr;
    for (const auto& layer : root.m_layers)
        if (layer->name == "StreamSoundLayer")
            stream = symbols.at(size_t(layer->frames.at(0)->sound->soundIndex) - 1).get();
    ASSERT_NE(stream, nullptr);
    const auto& streamSound = static_cast<const CSoundImpl&>(*stream);
    EXPECT_EQ(streamSound.m_formatCode, 2);
    // 15 percent either way allows 37485 to 50715 samples; MP3 holds whole frames of samples, so
    // an exact count can't be expected.
    EXPECT_NEAR(double(streamSound.m_sampleCount), 44100.0, 44100 * 0.15);

    // The frame actions, as text from the decompiler.
    if (std::filesystem::exists(ScriptlensPath())) {
        std::map<int32_t, std::string> actions;
        for (const auto& layer : root.m_layers)
            for (const auto& f : layer->frames)
                if (!f->actionScript.empty())
                    actions[f->startFrame] = f->actionScript;
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions.begin()->first, 3);
        EXPECT_NE(actions.begin()->second.find("var _local1 = \"x\";"), std::string::npos);
    }

    // Written again from what was read, in keep mode, it reads back the same.
    ASSERT_EQ(BuildSWF(read.get(), dir.File("again.swf").c_str(), nullptr, 1), 1);
    // The first movie belongs to read by now, so raw can be used again without losing it.
    raw = nullptr;
    ASSERT_EQ(ParseSWF(&raw, dir.File("again.swf").c_str(), nullptr, 1), 1);
    std::unique_ptr<CMovie, MovieDeleter> again(raw);
    EXPECT_EQ(Text(Read(*again->m_scenes.at(0))), Text(Read(root)));
}

TEST(RoundTrip, AProjectorReadsBackTheMovieItCarries) {
    TempDir dir;
    DemoMovie demo;
    ASSERT_EQ(BuildSWF(demo.t.movie.get(), dir.File("demo.swf").c_str(), nullptr, 0), 1);
    {
        // Lives just for the packing; the projector is read after this scope has ended.
        ProjectorPlayer player(PathBesideModule(kProjectorPlayerName), 4096);
        ASSERT_EQ(PackSWF2EXE(dir.File("demo.swf").c_str(), dir.File("demo.exe").c_str()), 1);
    }
    CMovie* fromSwf = nullptr;
    CMovie* fromExe = nullptr;
    ASSERT_EQ(ParseSWF(&fromSwf, dir.File("demo.swf").c_str(), nullptr, 1), 1);
    ASSERT_EQ(ParseSWF(&fromExe, dir.File("demo.exe").c_str(), nullptr, 1), 1);
    std::unique_ptr<CMovie, MovieDeleter> a(fromSwf), b(fromExe);
    EXPECT_EQ(Text(Read(*b->m_scenes.at(0))), Text(Read(*a->m_scenes.at(0))));
    // Also catches characters that are defined but never placed, which the timeline text can't
    // show.
    EXPECT_EQ(b->m_property->m_symbols.size(), a->m_property->m_symbols.size());
    EXPECT_EQ(Labels(*b->m_scenes.at(0)), Labels(*a->m_scenes.at(0)));
}

} // namespace
