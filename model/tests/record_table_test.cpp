// One table of (record, field values, exact bytes) for the stored records: each record with distinct
// values in every field is written and compared with its bytes, and read from those bytes and compared
// field by field, so that two fields swapped on either side fail (store-load-store identity cannot see it).
#include "model/frame.h"
#include "model/layer.h"
#include "model/timeline.h"

#include "model_test_util.h"

#include <functional>
#include <sstream>

namespace {

struct RecordCase {
    std::string name;
    Bytes bytes;
    std::function<Bytes()> store;
    // Loads the bytes and gives the fields read; `fields` is what the stored object gave.
    std::function<std::string(const Bytes&)> load;
    std::string fields;
};

template <typename T>
RecordCase Case(std::string name, std::function<void(T&)> fill, std::function<std::string(const T&)> describe,
                const ByteWriter& bytes) {
    auto object = std::make_shared<T>();
    fill(*object);
    return {std::move(name), bytes.b, [object] { return StoreBytes(*object); },
            [describe](const Bytes& b) { return describe(*LoadBytes<T>(b)); }, describe(*object)};
}

// The fields as "name=value" words, in no particular order but the same for both sides.
class Fields {
public:
    template <typename V> Fields& operator()(const char* name, const V& value) {
        m_out << name << '=' << value << ' ';
        return *this;
    }
    operator std::string() const { return m_out.str(); }

private:
    std::ostringstream m_out;
};

std::string DescribeFrame(const CFrame& f) {
    return Fields()("frame", f.m_frameNumber)("key", f.m_keyWord)("tween", int(f.m_tweenMark))("layer", f.m_layerId)(
        "changed", int(f.m_changed))("label", f.m_label)("script", f.m_script)("move", f.m_move)("moveEase",
                                                                                                 f.m_moveEase)(
        "rotate", f.m_rotate)("rotateEase", f.m_rotateEase)("turns", f.m_turns)("scale", f.m_scale)(
        "scaleEase", f.m_scaleEase)("colour", f.m_colour)("colourEase", f.m_colourEase)("sound", f.m_sound.m_soundId)(
        "sync", f.m_sound.m_syncMode)("loops", f.m_sound.m_loopCount)("effect", f.m_sound.m_effectKind)(
        "instances", f.m_instances.size());
}

std::string DescribeLayer(const CLayer& l) {
    return Fields()("id", l.m_id)("timeline", l.m_timelineId)("position", l.m_position)("name", l.m_name)(
        "flags", l.m_flags)("kind", int(l.m_kind))("mask", l.m_maskId)("guide", l.m_guideId)("folder", l.m_folderId)(
        "group", l.m_groupWord)("next", l.m_nextFrameNumber)("extra", l.m_extraWord)("excluded", l.m_excluded)(
        "spare", l.m_spareByte)("hiddenByOwner", l.m_hiddenByOwner)("frames", l.m_frames.size())(
        "content", int(l.m_contentKind))("collapsed", l.m_collapsed)("owner", l.m_ownerId);
}

std::string DescribeTimeline(const CTimeline& t) {
    return Fields()("name", t.m_name)("id", t.m_id)("nextLayer", t.m_nextLayerId)("nameOffset", t.m_layerNameOffset)(
        "displayed", t.m_displayedFrame)("kind", int(t.m_kind))("viewSet", t.m_viewSet)("originX", t.m_originX)(
        "originY", t.m_originY)("scrollX", t.m_scrollX)("scrollY", t.m_scrollY)("zoom", t.m_zoom)("border",
                                                                                                  t.m_border)(
        "script", t.m_timelineScript)("regX", t.m_registrationX)("regY", t.m_registrationY)("target",
                                                                                           t.m_actionTarget)(
        "layers", t.m_layers.size())("currentLayer", t.m_currentLayerId)("currentFrame", t.m_currentFrame)(
        "selection", t.m_selection.size());
}

std::string DescribeMovie(const CMovieModel& m) {
    Fields f;
    f("name", m.m_name)("width", m.m_stageWidth)("height", m.m_stageHeight)("rate", m.m_frameRate)("background",
                                                                                                 m.m_background);
    for (int k = 0; k < 6; ++k)
        f("tool", m.m_toolOptions[k]);
    f("lock", m.m_lockCurrentTool)("as", m.m_actionScriptVersion)("sampleRate", m.m_soundSampleRate)(
        "bitRate", m.m_soundBitRate)("stereo", m.m_soundStereo)("jpeg", m.m_jpegQuality)("swf", m.m_swfVersion)(
        "compress", m.m_compress)("current", m.m_currentTimelineId)("timelines", m.m_timelineIdCounter)(
        "scenes", m.m_sceneCounter)("symbols", m.m_symbolCounter)("shapes", m.m_shapeIdCounter)(
        "texts", m.m_textIdCounter)("images", m.m_imageIdCounter)("sounds", m.m_soundIdCounter)(
        "folders", m.m_folderIdCounter)("objects", m.m_objectIdCounter)("reserved", m.m_reservedValue)(
        "names", m.m_showEffectAndSoundNames)("tips", m.m_showTips)("all", m.m_showAllElements);
    return f;
}

TEST(RecordTable, EachRecordWritesAndReadsItsFieldsAtTheirPlaces) {
    const std::vector<RecordCase> cases{
        Case<CFrame>(
            "frame",
            [](CFrame& f) {
                f.m_frameNumber = 3, f.m_keyWord = 1, f.m_tweenMark = 2, f.m_layerId = 4, f.m_changed = 5;
                f.m_label = "L", f.m_script = "S";
                f.m_move = 6, f.m_moveEase = 7, f.m_rotate = 8, f.m_rotateEase = 9, f.m_turns = 10;
                f.m_scale = 11, f.m_scaleEase = 12, f.m_colour = 13, f.m_colourEase = 14;
                f.m_sound.m_soundId = 15, f.m_sound.m_syncMode = 16, f.m_sound.m_loopCount = 17;
                f.m_sound.m_effectKind = 18;
            },
            DescribeFrame,
            ByteWriter()
                .I32(3).I32(1).U8(2).I32(4).U8(5).Str("L").Str("S")
                .I32(6).I32(7).I32(8).I32(9).I32(10).I32(11).I32(12).I32(13).I32(14)
                .I32(15).I32(16).I32(17).I32(18).I32(0) // sound, no envelope
                .I32(0)),                               // no instances
        Case<CLayer>(
            "layer",
            [](CLayer& l) {
                l.m_id = 1, l.m_timelineId = 2, l.m_position = 3, l.m_name = "N", l.m_flags = 4;
                l.m_kind = LayerKind::Guide, l.m_maskId = 6, l.m_guideId = 7, l.m_folderId = 8, l.m_groupWord = 9;
                l.m_nextFrameNumber = 10, l.m_extraWord = 11, l.m_excluded = true, l.m_spareByte = false;
                l.m_hiddenByOwner = true, l.m_contentKind = 12, l.m_collapsed = 13, l.m_ownerId = 14;
            },
            DescribeLayer,
            ByteWriter()
                .I32(1).I32(2).I32(3).Str("N").I32(4).I32(int32_t(LayerKind::Guide)).I32(6).I32(7).I32(8).I32(9)
                .I32(10).I32(11).U8(1).U8(0).U8(1)
                .I32(0) // no frames
                .U8(12).I32(13).I32(14)),
        Case<CTimeline>(
            "timeline",
            [](CTimeline& t) {
                t.m_name = "T", t.m_id = 1, t.m_nextLayerId = 2, t.m_layerNameOffset = 3, t.m_displayedFrame = 4;
                t.m_kind = TimelineKind::Button, t.m_viewSet = true;
                t.m_originX = 1.5, t.m_originY = 2.5, t.m_scrollX = 3.5, t.m_scrollY = 4.5, t.m_zoom = 5.5;
                t.m_border = 6, t.m_timelineScript = "S", t.m_registrationX = 6.5, t.m_registrationY = 7.5;
                t.m_actionTarget = 7, t.m_currentLayerId = 8, t.m_currentFrame = 9;
            },
            DescribeTimeline,
            ByteWriter()
                .Str("T").I32(1).I32(2).I32(3).I32(4).I32(int32_t(TimelineKind::Button)).U8(1)
                .F64(1.5).F64(2.5).F64(3.5).F64(4.5).F64(5.5).I32(6).Str("S").F64(6.5).F64(7.5).I32(7)
                .I32(0)                   // no layers
                .I32(8).I32(9).I32(0)),   // current layer and frame, no selection
        Case<CMovieModel>(
            "movie header",
            [](CMovieModel& m) {
                m.m_name = "M", m.m_stageWidth = 1, m.m_stageHeight = 2, m.m_frameRate = 0.5f, m.m_background = 3;
                for (int k = 0; k < 6; ++k)
                    m.m_toolOptions[k] = 4 + k;
                m.m_lockCurrentTool = true;
                int32_t v = 10;
                for (int32_t* field : {&m.m_actionScriptVersion, &m.m_soundSampleRate, &m.m_soundBitRate,
                                       &m.m_soundStereo, &m.m_jpegQuality, &m.m_swfVersion, &m.m_compress})
                    *field = v++;
                m.m_currentTimelineId = 0;
                for (int32_t* field : {&m.m_timelineIdCounter, &m.m_sceneCounter, &m.m_symbolCounter,
                                       &m.m_shapeIdCounter, &m.m_textIdCounter, &m.m_imageIdCounter,
                                       &m.m_soundIdCounter, &m.m_folderIdCounter})
                    *field = v++;
                m.m_objectIdCounter = 30, m.m_reservedValue = 31;
                m.m_showEffectAndSoundNames = false, m.m_showTips = true, m.m_showAllElements = false;
            },
            DescribeMovie,
            [] {
                ByteWriter w;
                w.Str("M").I32(1).I32(2).Raw({0, 0, 0, 0x3F}).I32(3); // the rate as float32
                for (int k = 0; k < 6; ++k)
                    w.I32(4 + k);
                w.U8(1);
                for (int32_t v = 10; v < 17; ++v)
                    w.I32(v);
                w.I32(0); // current timeline
                for (int32_t v = 17; v < 25; ++v)
                    w.I32(v);
                w.I32(30).I32(31);
                // The folder root and the style tables have records of their own.
                CMovieModel fresh;
                const Bytes root = StoreBytes(fresh.m_folderRoot);
                w.b.insert(w.b.end(), root.begin(), root.end());
                w.I32(0);                             // folders below the root
                for (int list = 0; list < 10; ++list) // scenes ... sounds
                    w.I32(0);
                for (const Bytes& table : {StoreBytes(fresh.m_fillStyles), StoreBytes(fresh.m_lineStyles)})
                    w.b.insert(w.b.end(), table.begin(), table.end());
                w.I32(0).I32(0); // no edit path, the current timeline again
                w.U8(0).U8(1).U8(0);
                return w;
            }()),
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.store(), c.bytes);
        EXPECT_EQ(c.load(c.bytes), c.fields);
    }
}

} // namespace
