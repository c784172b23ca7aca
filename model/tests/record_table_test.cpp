// One table of (record, field values, exact bytes) for the stored records: each record with distinct
// values in every field is written and compared with its bytes, and read from those bytes and compared
// field by field, so that two fields swapped on either side fail (store-load-store identity cannot see it).
#include "model/bitmap_element.h"
#include "model/component_file.h"
#include "model/fill_style.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/item_transfer.h"
#include "model/layer.h"
#include "model/line_style.h"
#include "model/shape_element.h"
#include "model/sound_element.h"
#include "model/text_element.h"
#include "model/timeline.h"

#include "model_test_util.h"

#include <functional>
#include <sstream>
#include <type_traits>

namespace {

// Builds a table of cases, each tying one filled object to the exact bytes of its record and to a
// text listing of its fields. The Fill functions set the fields, the matching Bytes functions
// spell out the file content, and the Describe functions turn an object into text, once for the
// original and once for the loaded copy. The two sides are linked only by running numbers, so a
// new or moved field has to be changed in the Fill function, the Bytes function and the listing
// together. The test at the end runs both directions for each case.
struct RecordCase {
    std::string name;
    // The expected file content, put together value by value apart from the storing code. Only
    // some nested records are taken from StoreBytes.
    Bytes bytes;
    // Runs when the test calls it, not when the case is built, so it has to keep its object alive
    // itself.
    std::function<Bytes()> store;
    // Loads the bytes and gives the fields read; `fields` is what the stored object gave.
    std::function<std::string(const Bytes&)> load;
    // Compared as plain text with the result of `load`, so a failure prints both listings and the
    // differing name=value word can be found by eye.
    std::string fields;
};

// The record as stored under the schema (0: the files written before schema 1 existed).
template <typename T>
RecordCase Case(std::string name, std::function<void(T&)> fill, std::function<std::string(const T&)> describe,
                const ByteWriter& bytes, int schema = 0) {
    // The object is shared because the store function outlives this call and a std::function must
    // be copyable; copying a case into the vector copies the pointer, not the record.
    auto object = std::make_shared<T>();
    fill(*object);
    // The listing is made here from the filled object, while storing and loading wait until the
    // test runs. Both go through the same schema number, since the expected bytes hold for one
    // schema only.
    return {std::move(name), bytes.b, [object, schema] { return StoreBytes(*object, schema); },
            [describe, schema](const Bytes& b) { return describe(*LoadBytes<T>(b, schema)); }, describe(*object)};
}

// The fields as "name=value" words, in no particular order but the same for both sides.
class Fields {
public:
    // Returns the object itself so that calls can be chained, and a whole record reads as one
    // expression. A nested listing passed as a string becomes the value of its outer name, as in
    // "linkage=linkType=2 linkId=A".
    template <typename V> Fields& operator()(const char* name, const V& value) {
        m_out << name << '=';
        Put(value);
        return *this;
    }
    // Each value of an array under the name and its index.
    template <typename A> Fields& Each(const char* name, const A& values) {
        // The index makes the place in the array part of the text: tab stops 60, 61, 62 give
        // "tab0=60 tab1=61 tab2=62", so both a wrong order and a missing element show up.
        int k = 0;
        for (const auto& v : values) {
            m_out << name << k++ << '=';
            Put(v);
        }
        return *this;
    }
    // Lets a Describe function return its Fields directly as the string it promises.
    operator std::string() const { return m_out.str(); }

private:
    template <typename V> void Put(const V& value) {
        // A stream prints byte-sized types as characters, so a field holding 10 would come out as
        // a line break. Converting to int first gives "10", which can be read in a failure
        // message.
        if constexpr (std::is_same_v<V, uint8_t> || std::is_same_v<V, char>)
            m_out << int(value) << ' ';
        else
            m_out << value << ' ';
    }

    // Left at the default precision of six significant digits, so test values have to be short
    // ones such as 106.5; two doubles that differ only further down would print alike.
    std::ostringstream m_out;
};

// Instances appear only as a count here, and the case leaves the frame without any, because a
// placed instance is compared field by field in its own case.
std::string DescribeFrame(const CFrame& f) {
    return Fields()("frame", f.m_frameNumber)("key", f.m_keyWord)("tween", int(f.m_tweenMark))("layer", f.m_layerId)(
        "changed", int(f.m_changed))("label", f.m_label)("script", f.m_script)("move", f.m_tweenSettings->m_move)(
        "moveEase", f.m_tweenSettings->m_moveEase)("rotate", f.m_tweenSettings->m_rotate)(
        "rotateEase", f.m_tweenSettings->m_rotateEase)("turns", f.m_tweenSettings->m_turns)(
        "scale", f.m_tweenSettings->m_scale)("scaleEase", f.m_tweenSettings->m_scaleEase)(
        "colour", f.m_tweenSettings->m_colour)("colourEase", f.m_tweenSettings->m_colourEase)("sound", f.m_sound.m_soundId)(
        "sync", f.m_sound.m_syncMode)("loops", f.m_sound.m_loopCount)("effect", f.m_sound.m_effectKind)(
        "instances", f.m_instances.size());
}

// Frames are listed by number only. The layer kind is cast to int because it is an enumeration,
// which a stream does not print by itself.
std::string DescribeLayer(const CLayer& l) {
    return Fields()("id", l.m_id)("timeline", l.m_timelineId)("position", l.m_position)("name", l.m_name)(
        "flags", l.m_flags)("kind", int(l.m_kind))("mask", l.m_maskId)("guide", l.m_guideId)("folder", l.m_folderId)(
        "group", l.m_groupWord)("next", l.m_nextFrameNumber)("extra", l.m_extraWord)("excluded", l.m_excluded)(
        "spare", l.m_spareByte)("hiddenByOwner", l.m_hiddenByOwner)("frames", l.m_frames.size())(
        "content", int(l.m_contentKind))("collapsed", l.m_collapsed)("owner", l.m_ownerId);
}

// Layers and selection are given as counts, which the case expects to be zero; they stand in the
// listing so that a reader that takes a wrong word for a count is noticed.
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

// Covers the movie's own settings and counters. The folder root, the item lists and the style
// tables are not listed, so on the reading side they matter only in that the fields after them
// still land correctly.
std::string DescribeMovie(const CMovieModel& m) {
    Fields f;
    f("name", m.m_name)("width", m.m_stageWidth)("height", m.m_stageHeight)("rate", m.m_frameRate)("background",
                                                                                                 m.m_background);
    // The six options share one name and are told apart by their order in the text: options 4 and
    // 5 swapped would read "tool=5 tool=4".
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

// Shared by instances, shapes and pictures, each of which nests the result as a single value in
// its own listing.
std::string DescribeLinkage(const CLinkage& l) {
    return Fields()("linkType", l.m_type)("linkId", l.m_identifier)("linkClass", l.m_className)("linkUrl", l.m_url)(
        "linkFirst", l.m_exportInFirstFrame);
}

// The outline's valid flag is left out on purpose: it is set before storing but does not come back
// from a load, so listing it would make the two texts differ.
std::string DescribeInstance(const CInstance& i) {
    Fields f;
    f("layer", i.m_layerId)("frame", i.m_frameNumber)("id", i.m_instanceId)("source", i.m_sourceInstanceId)(
        "guideAttached", i.m_guide->m_guideAttached)("name", i.InstanceName())("library", i.m_libraryName)(
        "flags", i.m_flagByte)("transform", i.m_transformKind)("scaleX", i.m_scaleX)("scaleY", i.m_scaleY)("a", i.m_a)(
        "b", i.m_b)("c", i.m_c)("d", i.m_d)("x", i.m_positionX)("y", i.m_positionY)("originX", i.m_originX)(
        "originY", i.m_originY)("pivotX", i.m_pivotX)("pivotY", i.m_pivotY)("colourOn", i.m_colourOn)(
        "rMul", i.m_colour->m_redMultiply)("gMul", i.m_colour->m_greenMultiply)("bMul", i.m_colour->m_blueMultiply)(
        "aMul", i.m_colour->m_alphaMultiply)("rAdd", i.m_colour->m_redAdd)("gAdd", i.m_colour->m_greenAdd)(
        "bAdd", i.m_colour->m_blueAdd)("aAdd", i.m_colour->m_alphaAdd)("tint", i.m_colour->m_tintAmount)(
        "mode", i.m_modeWord)("script", *i.m_instanceScript)("guideLayer", i.m_guide->m_guideLayerId)(
        "guideFrame", i.m_guide->m_guideFrame)("guideInstance", i.m_guide->m_guideInstanceId)(
        "guideX", i.m_guide->m_guidePointX)("guideY", i.m_guide->m_guidePointY)("stroke", i.m_outlineStrokeWidth)(
        "option", i.m_optionWord)("linkage", DescribeLinkage(*i.m_linkage))
        .Each("cornerX", i.m_box->m_cornerX)
        .Each("cornerY", i.m_box->m_cornerY)("minX", i.m_box->m_boundsMin.x)("minY", i.m_box->m_boundsMin.y)(
            "maxX", i.m_box->m_boundsMax.x)("maxY", i.m_box->m_boundsMax.y);
    // Each reference adds the same three names again, so one lost or added in loading changes the
    // length of the text. The shape it may carry is shown only as present or absent.
    for (const CElementRef& r : i.m_refs)
        f("refKind", r.m_kindIndex)("refId", r.m_elementId)("refShape", bool(r.m_shape));
    f("effects", i.m_effects.size());
    return f;
}

// Used for the shape's own fill and for the fill of each region. The radial points are held in an
// object of their own and are read through Xs() and Ys() rather than as plain arrays.
std::string DescribeGeometry(const FillGeometry& g) {
    return Fields()("fillCentreX", g.m_fillCentre.x)("fillCentreY", g.m_fillCentre.y)("xHandleX", g.m_fillXHandle.x)(
               "xHandleY", g.m_fillXHandle.y)("yHandleX", g.m_fillYHandle.x)("yHandleY", g.m_fillYHandle.y)(
               "fillScale", g.m_fillScale)("fillRotation", g.m_fillRotation)
        .Each("cornerX", g.m_cornerX)
        .Each("cornerY", g.m_cornerY)
        .Each("radialX", g.m_radial.Xs())
        .Each("radialY", g.m_radial.Ys());
}

std::string DescribeFillStyle(const CFillStyle& s) {
    Fields f;
    f("id", s.m_id)("type", s.m_type)("colour", s.m_colour)("bitmap", s.m_bitmapRef)
        .Each("gradientMatrix", s.m_matrices->m_gradientMatrix)
        .Each("bitmapMatrix", s.m_matrices->m_bitmapMatrix)("modeA", s.m_gradient.m_modeA)(
            "modeB", s.m_gradient.m_modeB)("stops", s.m_gradient.m_stopCount);
    // Goes through all of m_stops instead of stopping at m_stopCount, because the stops beyond the
    // count are in the file as well and must come back.
    for (const CGradientStop& stop : s.m_gradient.m_stops)
        f("ratio", stop.m_ratio)("stopColour", stop.m_colour);
    return f;
}

std::string DescribeLineStyle(const CLineStyle& s) {
    return Fields()("id", s.m_id)("width", s.m_width)("colour", s.m_colour);
}

// Nests three listings, geometry, linkage and the styles owned by the regions, so that one string
// covers everything ShapeBytes writes.
std::string DescribeShape(const CShapeElement& s) {
    Fields f;
    f("id", s.m_id)("left", s.m_left)("top", s.m_top)("right", s.m_right)("bottom", s.m_bottom)("fill",
                                                                                               s.m_fillStyleId)(
        "line", s.m_lineStyleId)("centreX", s.m_centre.x)("centreY", s.m_centre.y)("geometry",
                                                                                DescribeGeometry(s.m_fill))(
        "matrixFlag", s.m_bitmapMatrixFlag)
        .Each("matrix", s.m_bitmap->m_matrix)("bitmapScaleX", s.m_bitmap->m_scaleX)(
            "bitmapScaleY", s.m_bitmap->m_scaleY)("name", *s.m_name)("mark", s.m_compoundMark)(
            "linkage", DescribeLinkage(*s.m_linkage));
    // Neither regions nor points are counted in the text; a wrong number of them shows because
    // their words are missing or repeated.
    for (const CFillRegion& r : s.m_regions) {
        f("startX", r.m_start.x)("startY", r.m_start.y)("side0", r.m_sideFill0)("side1", r.m_sideFill1)(
            "closed", r.m_closed)("stroked", r.m_stroked)("ownFrame", r.m_ownFillFrame)("regionGeometry",
                                                                                        DescribeGeometry(*r.m_fill))(
            "lineRef", r.m_lineStyleRef)("fillRef", r.m_fillStyleRef)("ownFill", DescribeFillStyle(*r.m_ownFillStyle))(
            "ownLine", DescribeLineStyle(*r.m_ownLineStyle));
        // The points follow directly after their region's words, so a point loaded into a
        // different region would appear at another place in the text.
        for (const CPathPoint& p : r.m_points)
            f("endX", p.m_end.x)("endY", p.m_end.y)("controlX", p.m_control.x)("controlY", p.m_control.y)(
                "axis", p.m_axisAligned)("straight", p.m_straight)("notHorizontal", p.m_notHorizontal);
    }
    return f;
}

// The path and outline types are listed by index, and their coordinates follow in two loops below,
// although the file keeps each type next to its point.
std::string DescribeRun(const CTextRun& r) {
    Fields f;
    f("charKind", r.m_charKind)
        .Each("char", r.m_char)("size", r.m_fontSize)
        .Each("state", r.m_stateBytes)("position", r.m_charPosition)("format", r.m_formatByte)(
            "weight", r.m_fontWeight)("italic", r.m_italic)("colour", r.m_colour)("opacity", r.m_opacity)(
            "advance", r.m_advance)("lineHeight", r.m_lineHeight)
        .Each("layout", r.m_layoutWords)("ascent", r.m_ascent)("descent", r.m_descent)("leading", r.m_leading)(
            "option", r.m_runOption)("x", r.m_x)("y", r.m_y)("spacing", r.m_lineSpacing)("indent", r.m_indent)(
            "leftMargin", r.m_leftMargin)("rightMargin", r.m_rightMargin)("alignment", r.m_alignment)(
            "whole", r.m_wholeText)("spare", r.m_spareString)("url", r.m_url)("target", r.m_target)
        .Each("font", r.m_fontName)
        .Each("pathType", r.m_pathTypes)
        .Each("outlineType", r.m_outlineTypes);
    // Points are not numbers a stream can print, so they are taken apart into x and y here instead
    // of going through Each.
    for (const CPoint2D& p : r.m_pathPoints)
        f("pathX", p.x)("pathY", p.y);
    for (const CPoint2D& p : r.m_outlinePoints)
        f("outlineX", p.x)("outlineY", p.y);
    return f;
}

std::string DescribeText(const CTextElement& t) {
    Fields f;
    f("id", t.m_id)("type", t.m_textType)("left", t.m_left)("top", t.m_top)("right", t.m_right)("bottom", t.m_bottom)(
        "option1", t.m_option1)("option2", t.m_option2)("option3", t.m_option3)("lineType", t.m_lineType)(
        "maxChars", t.m_maxChars)("variable", t.m_variableName)("spare", t.m_spareString)(
        "embedded", t.m_embeddedChars)("spareWord", t.m_spareWord)("font", t.m_fontName)("weight", t.m_fontWeight)(
        "italic", t.m_italic)("colour", t.m_colour)("size", t.m_fontSize)("alignment", t.m_alignment)(
        "indent", t.m_indent)("leftMargin", t.m_leftMargin)("rightMargin", t.m_rightMargin)("spacing", t.m_lineSpacing)(
        "spare2", t.m_spareString2)("spareWord2", t.m_spareWord2)
        .Each("rangeFlag", t.m_embeddedRangeFlags)
        .Each("rangeName", t.m_embeddedRangeNames)
        .Each("tab", t.m_tabStops);
    // Runs are held by pointer and are dereferenced, so that their content is compared and not
    // their addresses.
    for (const auto& run : t.m_runs)
        f("run", DescribeRun(*run));
    return f;
}

// The colon after each byte is needed because the digits are not padded: without it, 1 and 23
// would read the same as 12 and 3. The picture data comes out as "a1:a2:a3:".
std::string Hex(std::span<const uint8_t> bytes) {
    std::ostringstream out;
    for (uint8_t b : bytes)
        out << std::hex << int(b) << ':';
    return out.str();
}

// The image data is compared as raw bytes, so nothing here depends on whether it can be decoded.
std::string DescribePicture(const CBitmapElement& p) {
    return Fields()("id", p.m_id)("name", p.m_name)("path", p.m_path)("folder", p.m_folderId)(
        "linkage", DescribeLinkage(p.m_linkage))("mode", p.m_compression.m_mode)(
        "ownQuality", p.m_compression.m_useDefaultQuality)("quality", p.m_compression.m_quality)("image",
                                                                                                 Hex(p.GetImageData()));
}

std::string DescribeSound(const CSoundElement& e) {
    Fields f;
    f("id", e.m_id)("name", e.m_name)("path", e.m_path)("folder", e.m_folderId)("export", e.m_exportMode);
    // An element may have no sound, and the words below are then missing. If loading lost the
    // sound, the text would be shorter than the expected one and the case would fail instead of
    // reading through a null pointer.
    if (const CSoundImpl* s = e.GetSound())
        f("formatCode", s->m_formatCode)("rateCode", s->m_rateCode)("16bit", s->m_is16Bit)("stereo", s->m_isStereo)(
            "samples", s->m_sampleCount)("seek", s->m_seekSamples)("data", Hex(s->m_data))(
            "capacity", s->GetCapacity())("rate", s->m_rate)("bitRate", s->m_bitRate);
    // The format is optional in the same way. Its rate and bit rate have names of their own, to
    // keep them apart from those of the sound above.
    if (const SoundFormat* format = e.GetFormat())
        f("formatRate", format->m_sampleRate)("formatBitRate", format->m_bitRate)("channels", format->m_channels);
    return f;
}

// The placement settings a component file carries for the item's next placement.
std::string DescribeSettings(const CInstance& i) {
    // Lists fewer fields than DescribeInstance: layer, frame, ids and position are absent, and
    // ComponentHeaderCase neither sets them nor expects bytes for them.
    return Fields()("script", *i.m_instanceScript)("name", i.InstanceName())("transform", i.m_transformKind)(
        "scaleX", i.m_scaleX)("scaleY", i.m_scaleY)("a", i.m_a)("b", i.m_b)("c", i.m_c)("d", i.m_d)(
        "pivotX", i.m_pivotX)("pivotY", i.m_pivotY)("colourOn", i.m_colourOn)("rMul", i.m_colour->m_redMultiply)(
        "gMul", i.m_colour->m_greenMultiply)("bMul", i.m_colour->m_blueMultiply)("aMul", i.m_colour->m_alphaMultiply)(
        "rAdd", i.m_colour->m_redAdd)("gAdd", i.m_colour->m_greenAdd)("bAdd", i.m_colour->m_blueAdd)(
        "aAdd", i.m_colour->m_alphaAdd)("tint", i.m_colour->m_tintAmount)("effects", i.m_effects.size());
}

// Distinct doubles 0.5, 1.5, ... into the fields, in the order given.
void Count(double& next, std::initializer_list<double*> fields) {
    // `next` is taken by reference so that the numbering runs on between calls: starting at 0.5,
    // four fields get 0.5 to 3.5 and the next call begins at 4.5. The fields must be named in file
    // order, as the Bytes functions write plain ascending runs.
    for (double* field : fields)
        *field = next++;
}

// The bytes of `count` doubles from `first` on, one apart.
ByteWriter& Doubles(ByteWriter& w, double first, int count) {
    // These halves and their sums are exact in a double, so first + k has the same bits as the
    // value Count reaches by repeated increments, and the bytes can be compared exactly.
    for (int k = 0; k < count; ++k)
        w.F64(first + k);
    return w;
}

// Corners as x0, y0, x1, y1... and then the radial points the same way, counted on from `next`.
template <typename X, typename Y> void CountPairs(double& next, X& xs, Y& ys) {
    // With `next` at 18.5, the first corner gets x 18.5 and y 19.5, the second 20.5 and 21.5. The
    // length is taken from xs, so ys must be at least as long.
    for (size_t k = 0; k < std::size(xs); ++k)
        xs[k] = next++, ys[k] = next++;
}

void CountGeometryTail(double& next, FillGeometry& g) {
    // Uses 8 numbers for four corners and 32 for sixteen radial points, 40 in all, which is the 8
    // + 32 that ShapeBytes passes to Doubles.
    CountPairs(next, g.m_cornerX, g.m_cornerY);
    std::array<double, 16> radialX, radialY;
    CountPairs(next, radialX, radialY);
    // The radial points are numbered in local arrays and handed over in one call, since this type
    // takes them through Assign and not element by element.
    g.m_radial.Assign(radialX, radialY);
}

void Linkage(CLinkage& l, int32_t type, int32_t first) {
    // The three strings are the same for every owner but differ from each other, so a swap within
    // the linkage is seen; the two numbers come from the caller to fit its own series.
    l.m_type = type, l.m_identifier = "A", l.m_className = "B", l.m_url = "C", l.m_exportInFirstFrame = first;
}
// Type, identifier, class name, URL, export in the first frame.
ByteWriter& LinkageBytes(ByteWriter& w, int32_t type, int32_t first) {
    return w.I32(type).Str("A").Str("B").Str("C").I32(first);
}

void Append(ByteWriter& w, const Bytes& record) {
    // Adds the record with no length or mark in front, which is how a nested record lies within
    // its owner in these files.
    w.b.insert(w.b.end(), record.begin(), record.end());
}

void FillInstance(CInstance& i) {
    // The integers 1 to 27 and the doubles from 0.5 on run through this function in file order.
    // InstanceBytes repeats both series, so a field inserted here shifts all later numbers there.
    i.m_layerId = 1, i.m_frameNumber = 2, i.m_instanceId = 3, i.m_sourceInstanceId = 4, i.m_guide.Edit().m_guideAttached = 5;
    i.m_instanceName = "I", i.m_libraryName = "L", i.m_flagByte = 6, i.m_transformKind = 7;
    double v = 0.5;
    // Takes 0.5 to 11.5 for scale, matrix, position, origin and pivot, and leaves v at 12.5 for
    // the guide point.
    Count(v, {&i.m_scaleX, &i.m_scaleY, &i.m_a, &i.m_b, &i.m_c, &i.m_d, &i.m_positionX, &i.m_positionY, &i.m_originX,
              &i.m_originY, &i.m_pivotX, &i.m_pivotY});
    i.m_colourOn = 8;
    int32_t n = 10;
    // Gathers addresses from several Edit() calls before writing through them, which relies on
    // each call giving the same object. The nine fields get 10 to 18, multipliers first, then the
    // added amounts, then the tint.
    for (int32_t* field :
         {&i.m_colour.Edit().m_redMultiply, &i.m_colour.Edit().m_greenMultiply, &i.m_colour.Edit().m_blueMultiply,
          &i.m_colour.Edit().m_alphaMultiply, &i.m_colour.Edit().m_redAdd, &i.m_colour.Edit().m_greenAdd,
          &i.m_colour.Edit().m_blueAdd, &i.m_colour.Edit().m_alphaAdd, &i.m_colour.Edit().m_tintAmount})
        *field = n++;
    i.m_outlineValid = true; // stored, but a loaded outline is always stale
    i.m_modeWord = 19, i.m_instanceScript = "S";
    i.m_guide.Edit().m_guideLayerId = 20, i.m_guide.Edit().m_guideFrame = 21, i.m_guide.Edit().m_guideInstanceId = 22;
    // The guide point takes 12.5 and 13.5, so the corners below begin at 14.5.
    Count(v, {&i.m_guide.Edit().m_guidePointX, &i.m_guide.Edit().m_guidePointY});
    i.m_outlineStrokeWidth = 23, i.m_optionWord = 24;
    Linkage(i.m_linkage.Edit(), 2, 25);
    InstanceBox& box = i.m_box.Edit();
    // The corners take 14.5 to 21.5 in x, y pairs and the bounds 22.5 to 25.5, together the twelve
    // doubles written in one run by InstanceBytes.
    CountPairs(v, box.m_cornerX, box.m_cornerY);
    Count(v, {&box.m_boundsMin.x, &box.m_boundsMin.y, &box.m_boundsMax.x, &box.m_boundsMax.y});
    // One reference of kind 26 to id 27, given no shape; the bytes therefore hold a zero after the
    // two numbers.
    i.m_refs.emplace_back(26, 27);
}

ByteWriter InstanceBytes() {
    ByteWriter w;
    // The widths matter as much as the values: the guide flag 5 takes one byte between the
    // four-byte ids and the strings. Written as four bytes it would push everything after it out
    // of place.
    w.I32(1).I32(2).I32(3).I32(4).U8(5).Str("I").Str("L").U8(6).U8(7);
    Doubles(w, 0.5, 12).U8(8);
    for (int32_t n = 10; n < 19; ++n)
        w.I32(n);
    // The leading 1 is the outline's valid flag. This is the only check on it, as the field
    // listing leaves it out.
    w.U8(1).I32(19).Str("S").I32(20).I32(21).I32(22);
    // The guide point, then the stroke width 23 and the option word 24; the linkage that follows
    // carries 25 as its last number.
    Doubles(w, 12.5, 2).I32(23).I32(24);
    LinkageBytes(w, 2, 25);
    Doubles(w, 14.5, 8 + 4);       // corners, then the bounds' points
    w.I32(1).I32(26).I32(27).I32(0); // one reference without a shape of its own
    w.I32(0);                        // no effects
    return w;
}

void FillShape(CShapeElement& s) {
    // Integers run from 1 to 23 and doubles from 0.5 to 109.5 across the shape, its region and its
    // point. Both series follow the order of the file, so the calls to Count must not be
    // rearranged.
    s.m_id = 1;
    double v = 0.5;
    Count(v, {&s.m_left, &s.m_top, &s.m_right, &s.m_bottom});
    s.m_fillStyleId = 2, s.m_lineStyleId = 3;
    FillGeometry& g = s.m_fill;
    // Here the centre, the fill centre and both handles form one run, 4.5 to 11.5. The region
    // below needs two runs, because its record places the handles differently.
    Count(v, {&s.m_centre.x, &s.m_centre.y, &g.m_fillCentre.x, &g.m_fillCentre.y, &g.m_fillXHandle.x,
              &g.m_fillXHandle.y, &g.m_fillYHandle.x, &g.m_fillYHandle.y});
    g.m_fillScale = 4, g.m_fillRotation = 5, s.m_bitmapMatrixFlag = 6;
    BitmapFrame& frame = s.m_bitmap.Edit();
    Count(v, {&frame.m_matrix[0], &frame.m_matrix[1], &frame.m_matrix[2], &frame.m_matrix[3], &frame.m_scaleX,
              &frame.m_scaleY});
    s.m_name = "N", s.m_compoundMark = 7;
    Linkage(s.m_linkage.Edit(), 8, 9);
    // Must come after the bitmap values have used 12.5 to 17.5: the corners and radial points
    // stand near the end of the record, behind name and linkage, and take 18.5 to 57.5.
    CountGeometryTail(v, g);
    CFillRegion& r = s.m_regions.emplace_back();
    Count(v, {&r.m_start.x, &r.m_start.y});
    r.m_sideFill0 = 10, r.m_sideFill1 = 11, r.m_closed = 12, r.m_stroked = 13, r.m_ownFillFrame = 14;
    // Only the centre and the x handle, 60.5 to 63.5; the y handle is numbered after scale and
    // rotation because a region stores it there.
    Count(v, {&r.m_fill.Edit().m_fillCentre.x, &r.m_fill.Edit().m_fillCentre.y, &r.m_fill.Edit().m_fillXHandle.x,
              &r.m_fill.Edit().m_fillXHandle.y});
    r.m_fill.Edit().m_fillScale = 15, r.m_fill.Edit().m_fillRotation = 16;
    Count(v, {&r.m_fill.Edit().m_fillYHandle.x, &r.m_fill.Edit().m_fillYHandle.y});
    r.m_lineStyleRef = 17, r.m_fillStyleRef = 18;
    // Takes 66.5 to 105.5, which leaves 106.5 to 109.5 for the point.
    CountGeometryTail(v, r.m_fill.Edit());
    // Only the ids are set. ShapeBytes builds two styles with the same ids and otherwise default
    // values, so setting a further field here would need the same change there.
    r.m_ownFillStyle.Edit().m_id = 19, r.m_ownLineStyle.Edit().m_id = 20;
    CPathPoint& p = r.m_points.emplace_back();
    Count(v, {&p.m_end.x, &p.m_end.y, &p.m_control.x, &p.m_control.y});
    p.m_axisAligned = 21, p.m_straight = 22, p.m_notHorizontal = 23;
}

ByteWriter ShapeBytes() {
    ByteWriter w;
    w.I32(1);
    Doubles(w, 0.5, 4).I32(2).I32(3);
    // Eight doubles, 4.5 to 11.5, then scale 4 and rotation 5 as four-byte integers and the matrix
    // flag 6 as a single byte.
    Doubles(w, 4.5, 8).I32(4).I32(5).U8(6);
    Doubles(w, 12.5, 6).Str("N").U8(7);
    LinkageBytes(w, 8, 9);
    Doubles(w, 18.5, 8 + 32).I32(1); // corners, radial points; one region
    Doubles(w, 58.5, 2).I32(10).I32(11).U8(12).U8(13).U8(14);
    // Centre and x handle, then scale 15 and rotation 16, and only then the y handle with 64.5 and
    // 65.5. Writing the six doubles in one run, as for the shape's own fill, would not match the
    // record.
    Doubles(w, 60.5, 4).I32(15).I32(16);
    Doubles(w, 64.5, 2).I32(17).I32(18);
    Doubles(w, 66.5, 8 + 32);
    // The region's own styles have cases of their own.
    CFillStyle fill;
    fill.m_id = 19;
    CLineStyle line;
    line.m_id = 20;
    Append(w, StoreBytes(fill));
    Append(w, StoreBytes(line));
    // The number of points in the region, followed by the point itself: its end and control
    // coordinates, then three one-byte flags.
    w.I32(1);
    Doubles(w, 106.5, 4).U8(21).U8(22).U8(23);
    return w;
}

void FillFillStyle(CFillStyle& s) {
    s.m_id = 1, s.m_type = 2, s.m_colour = 3, s.m_bitmapRef = 4;
    FillMatrices& m = s.m_matrices.Edit();
    // The two matrices start at 0.5 and 10.5, so their values, up to 5.5 and 15.5, do not overlap
    // and a value taken from the wrong matrix is noticed.
    for (int k = 0; k < 6; ++k)
        m.m_gradientMatrix[k] = 0.5f + float(k), m.m_bitmapMatrix[k] = 10.5f + float(k);
    s.m_gradient.m_modeA = 5, s.m_gradient.m_modeB = 6, s.m_gradient.m_stopCount = 7;
    // Ratios are even and colours odd: stop 0 gets 10 and 11, stop 1 gets 12 and 13. No two values
    // agree, whichever stop they belong to.
    for (int k = 0; k < CGradient::kMaxStops; ++k) // every stop is stored, in use or not
        s.m_gradient.m_stops[size_t(k)].m_ratio = 10 + 2 * k, s.m_gradient.m_stops[size_t(k)].m_colour = 11 + 2 * k;
}

ByteWriter FillStyleBytes() {
    ByteWriter w;
    w.I32(1).I32(2).I32(3).I32(4);
    // The order is 0.5, 10.5, 1.5, 11.5 and so on, not one matrix after the other. The values are
    // four-byte floats, unlike the doubles in the shape's geometry.
    for (int k = 0; k < 6; ++k) // the two matrices value by value
        w.F32(0.5f + float(k)).F32(10.5f + float(k));
    // Both modes and the stop count take one byte each, while every ratio and colour after them
    // takes four.
    w.U8(5).U8(6).U8(7);
    for (int k = 0; k < CGradient::kMaxStops; ++k)
        w.I32(10 + 2 * k).I32(11 + 2 * k);
    return w;
}

// Every field distinct, and distinct from the point counts (2 and 1).
void FillRun(CTextRun& r) {
    // The numbers follow the order of the fields here and not that of the file: the characters 4,
    // 5, 6 and the opacity 32 are written near the end of the record, and the font size 7 right
    // after the kind.
    r.m_charKind = 3, r.m_char = {4, 5, 6}, r.m_fontSize = 7, r.m_stateBytes = {8, 9}, r.m_charPosition = 10;
    r.m_formatByte = 11, r.m_fontWeight = 12, r.m_italic = 13, r.m_colour = 14, r.m_advance = 15;
    r.m_lineHeight = 16, r.m_layoutWords = {17, 18, 19, 20};
    double v = 0.5;
    Count(v, {&r.m_ascent, &r.m_descent, &r.m_leading});
    r.m_runOption = 21;
    Count(v, {&r.m_x, &r.m_y});
    r.m_lineSpacing = 22, r.m_indent = 23, r.m_leftMargin = 24, r.m_rightMargin = 25, r.m_alignment = 26;
    r.m_wholeText = 27, r.m_spareString = "P", r.m_url = "U", r.m_target = 28;
    // The name goes in through its setter; the file keeps it in a field of fixed size, which
    // RunBytes fills up with zeros.
    r.SetFontName("Fn");
    // Types and points are parallel lists, two entries each here and one each for the outline. The
    // unequal counts make a mix-up of path and outline visible.
    r.m_pathTypes = {29, 30}, r.m_pathPoints = {CPoint2D(5.5, 6.5), CPoint2D(7.5, 8.5)};
    r.m_outlineTypes = {31}, r.m_outlinePoints = {CPoint2D(9.5, 10.5)};
    r.m_opacity = 32;
}

ByteWriter RunBytes() {
    ByteWriter w;
    // The 2 after the font size is the number of path points, which is stored far ahead of the
    // points themselves. The layout words are split as well: 17 and 18 end this line, 19 and 20
    // follow the three doubles.
    w.U8(3).I32(7).I32(2).U8(8).U8(9).I32(10).U8(11).I32(12).U8(13).I32(14).I32(15).I32(16).I32(17).I32(18);
    Doubles(w, 0.5, 3).I32(19).I32(20).I32(21);
    // The 1 between the strings "P" and "U" is the number of outline points.
    Doubles(w, 3.5, 2).I32(22).I32(23).I32(24).I32(25).U8(26).U8(27).Str("P").I32(1).Str("U").I32(28);
    w.U8(4).U8(5).U8(6).U8('F').U8('n');
    // Two letters and 30 zeros give the 32 bytes; a longer name in FillRun would need fewer zeros
    // here.
    w.b.resize(w.b.size() + 30, 0); // the font name's 32 bytes
    // Each type byte is followed at once by the x and y of its point, so the entries are 17 bytes
    // long and the two lists are not stored as separate blocks.
    w.U8(29).F64(5.5).F64(6.5).U8(30).F64(7.5).F64(8.5);
    w.U8(31).F64(9.5).F64(10.5);
    w.U8(32); // opacity, from schema 1 on
    return w;
}

void FillText(CTextElement& t) {
    // Starts at 4 so that the element's numbers stay clear of the counts 1, 2 and 3 written for
    // the runs, the range names and the tab stops.
    t.m_id = 4, t.m_textType = 5, t.m_left = 6, t.m_top = 7, t.m_right = 8, t.m_bottom = 9;
    t.m_option1 = 10, t.m_option2 = 11, t.m_option3 = 12, t.m_lineType = 13, t.m_maxChars = 14;
    t.m_variableName = "V", t.m_spareString = "W", t.m_embeddedChars = "E", t.m_spareWord = 15;
    t.m_fontName = "F";
    int32_t n = 16;
    // Nine fields get 16 to 24 in file order, from font weight to line spacing, and TextBytes
    // writes them with one loop.
    for (int32_t* field : {&t.m_fontWeight, &t.m_italic, &t.m_colour, &t.m_fontSize, &t.m_alignment, &t.m_indent,
                           &t.m_leftMargin, &t.m_rightMargin, &t.m_lineSpacing})
        *field = n++;
    t.m_spareString2 = "X", t.m_spareWord2 = 25;
    // The flags are bytes counted from 30, one for each range, so flags read back in a different
    // order are noticed.
    for (size_t k = 0; k < kEmbeddedRangeCount; ++k)
        t.m_embeddedRangeFlags[k] = uint8_t(30 + k);
    t.m_embeddedRangeNames = {"H", "J"};
    // Uses the same run as the separate run case, so TextBytes can add RunBytes unchanged.
    FillRun(*t.m_runs.emplace_back(std::make_unique<CTextRun>()));
    t.m_tabStops = {60, 61, 62};
}

ByteWriter TextBytes() {
    ByteWriter w;
    // The three options and the line type, 10 to 13, are single bytes; the character limit 14 is
    // four bytes again.
    w.I32(4).I32(5).I32(6).I32(7).I32(8).I32(9).U8(10).U8(11).U8(12).U8(13).I32(14).Str("V").Str("W").Str("E");
    w.I32(15).Str("F");
    for (int32_t n = 16; n < 25; ++n)
        w.I32(n);
    w.Str("X").I32(25);
    for (size_t k = 0; k < kEmbeddedRangeCount; ++k)
        w.U8(uint8_t(30 + k));
    // The number of range names, then the names. The flags above have no count in front, as their
    // number is fixed.
    w.I32(2).Str("H").Str("J");
    w.I32(1); // the run has its own case
    Append(w, RunBytes().b);
    // The count of three and the stops stand after all runs, at the very end of the record. Under
    // schema 0 they would not belong there, which is why this case is stored and loaded with
    // kModelSchema.
    w.I32(3).I32(60).I32(61).I32(62); // tab stops, from schema 1 on
    return w;
}

// Bytes that decode to no picture are kept all the same.
const Bytes kPictureData = {0xA1, 0xA2, 0xA3};

void FillPicture(CBitmapElement& p) {
    ByteWriter w; // loading is the only way to give an element raw bytes
    // A placeholder record in the same field order as PictureBytes. Its image data is the part
    // that is meant to stay: every other field is set again after the load.
    w.I32(0).Str("").Str("").I32(0);
    LinkageBytes(w, 0, 0).I32(0).I32(0).I32(0).U16(uint16_t(kPictureData.size()));
    Append(w, kPictureData);
    CArchive ar(CArchive::Mode::Load, w.b);
    p.Serialize(ar, 0);
    // Must follow the load, which would otherwise overwrite these values with those of the
    // placeholder.
    p.m_id = 1, p.m_name = "N", p.m_path = "P", p.m_folderId = 2;
    Linkage(p.m_linkage, 3, 4);
    p.m_compression.m_mode = 5, p.m_compression.m_useDefaultQuality = 6, p.m_compression.m_quality = 7;
}

ByteWriter PictureBytes() {
    ByteWriter w;
    w.I32(1).Str("N").Str("P").I32(2);
    // The length of the image data is a 16-bit number here, while the sound record gives its data
    // a 32-bit length.
    LinkageBytes(w, 3, 4).I32(5).I32(6).I32(7).U16(uint16_t(kPictureData.size()));
    Append(w, kPictureData);
    return w;
}

void FillSound(CSoundElement& e) {
    e.m_id = 1;
    e.SetNames("N", "P");
    e.m_folderId = 2, e.m_exportMode = 3;
    CSoundImpl* s = CreateSoundIns();
    s->m_formatCode = 4, s->m_rateCode = 5, s->m_is16Bit = 6, s->m_isStereo = 7, s->m_sampleCount = 8;
    // A negative value, stored in two bytes as 65527. Reading it must restore the sign, because
    // the listing expects -9.
    s->m_seekSamples = -9, s->m_data = {10, 11, 12};
    s->SetCapacity(13);
    s->m_rate = 17, s->m_bitRate = 18;
    e.SetSoundInstance(s);
    // Rate, bit rate and channels of the format are 14 to 16, while the sound's own rate and bit
    // rate are 17 and 18. SoundBytes puts the format first, so a reader that mixes up the two
    // pairs is caught.
    e.SetFormat({14, 15, 16});
}

ByteWriter SoundBytes() {
    ByteWriter w;
    w.I32(1).Str("N").Str("P").I32(2).I32(3).U8(4).U8(5).U8(6).U8(7).I32(8).U16(uint16_t(-9));
    // Begins with the length 3 of the data; after the three bytes come the capacity 13, the
    // format's three numbers and the sound's two.
    w.I32(3).U8(10).U8(11).U8(12).I32(13).I32(14).I32(15).I32(16).I32(17).I32(18);
    return w;
}

// The component file's header and the item's fields in front of its records: written by the transfer
// from a source movie, read into a fresh movie by the component reader. The item is an empty sound.
RecordCase ComponentHeaderCase() {
    // Shared for the same reason as in Case: the store function below runs after this function has
    // returned.
    auto source = std::make_shared<CMovieModel>();
    source->m_soundIdCounter = 6; // the item's id in the file differs from its new one
    auto sound = std::make_unique<CSoundElement>();
    sound->SetNames("R", "");
    // The id given by the movie is kept and used for the expected bytes and the transfer alike, so
    // no id is written out as a number here.
    const int32_t soundId = source->AddSound(std::move(sound));
    auto held = std::make_shared<CInstance>();
    CInstance& settings = *held;
    // The reference is used for filling and for the expected listing; the object itself belongs to
    // `held`, which the store function captures.
    settings.m_instanceScript = "S", settings.m_instanceName = "I", settings.m_transformKind = 3;
    double v = 0.5;
    Count(v, {&settings.m_scaleX, &settings.m_scaleY, &settings.m_a, &settings.m_b, &settings.m_c, &settings.m_d,
              &settings.m_pivotX, &settings.m_pivotY});
    settings.m_colourOn = 1;
    int32_t n = 10;
    for (int32_t* field :
         {&settings.m_colour.Edit().m_redMultiply, &settings.m_colour.Edit().m_greenMultiply,
          &settings.m_colour.Edit().m_blueMultiply, &settings.m_colour.Edit().m_alphaMultiply,
          &settings.m_colour.Edit().m_redAdd, &settings.m_colour.Edit().m_greenAdd, &settings.m_colour.Edit().m_blueAdd,
          &settings.m_colour.Edit().m_alphaAdd, &settings.m_colour.Edit().m_tintAmount})
        *field = n++;

    ByteWriter w;
    // Three letters and three version bytes, then the schema in two bytes. The constants are those
    // of the transfer, so a new version number does not break this case.
    w.Raw({'Q', 'N', 'C', CTransferBase::kMajor, CTransferBase::kMinor, CTransferBase::kBuild}).U16(kModelSchema);
    w.I32(0).I32(0); // reserved
    // Kind, id in the source movie, and the item's name. The name "N" differs from the sound's own
    // name "R", so the listing shows which of the two the loaded item ends up with.
    w.I32(ElementKind::Sound).I32(soundId).Str("N");
    w.U8(1).Str("S").Str("I").U8(3);
    // Scale, matrix and pivot take 0.5 to 7.5, with no position or origin between them as an
    // instance record has. The 1 after them is the colour switch.
    Doubles(w, 0.5, 8).U8(1);
    for (int32_t k = 10; k < 19; ++k)
        w.I32(k);
    w.I32(0);                                  // no effects
    for (int group = 0; group < 10; ++group) { // the sound alone, in the fifth group
        // Each group begins with its count, so the nine empty ones still take four bytes each and
        // cannot be left out.
        w.I32(group == 4 ? 1 : 0);
        if (group == 4)
            Append(w, StoreBytes(*source->FindSound(soundId), kModelSchema));
    }

    const auto store = [source, held, soundId] {
        CItemTransfer transfer(source.get());
        // The settings are taken before the item is named. `held` is left as filled, so the
        // listing made from it further down stays valid.
        transfer.TakeInstanceSettings(*held, 1);
        transfer.AddElement(ElementKind::Sound, soundId);
        transfer.m_itemKind = ElementKind::Sound, transfer.m_itemId = soundId, transfer.m_itemName = "N";
        Bytes bytes;
        CArchive ar(CArchive::Mode::Store, bytes);
        transfer.Serialize(ar);
        // Closed before the bytes are returned, so that nothing the archive may still hold is
        // missing from them.
        ar.Close();
        return bytes;
    };
    // The item's kind, its new id in the target (its first sound) and name, the schema the body was read
    // with, and the settings for the next placement.
    const auto describe = [](int32_t kind, int32_t id, const std::string& name, int schema,
                             const CInstance* next) -> std::string {
        // A file that leaves no settings behind gives "none", which cannot equal the expected
        // listing, so lost settings fail the case without a null pointer being read.
        return Fields()("kind", kind)("id", id)("name", name)("schema", schema)(
            "settings", next ? DescribeSettings(*next) : std::string("none"));
    };
    const auto load = [describe](const Bytes& bytes) {
        // A new movie for each load, so the sound is the first one in it and gets id 1, whatever
        // id the file carries.
        CMovieModel target;
        CModelFile file(&target);
        int32_t kind = 0, id = 0;
        // Any result other than 1 gives a word that matches no listing. The failure then says that
        // the file was refused, and the ids, still zero, are not used for a lookup.
        if (file.LoadBytes(bytes, &kind, &id) != 1)
            return std::string("refused");
        return describe(kind, id, target.GetItemName(kind, id), file.GetSchema(), target.m_pendingInstance.get());
    };
    // Expects id 1 and not soundId, and the name from the header and not the sound's own; these
    // are the two values the reader has to replace.
    return {"component header", w.b, store, load, describe(ElementKind::Sound, 1, "N", kModelSchema, &settings)};
}

TEST(RecordTable, EachRecordWritesAndReadsItsFieldsAtTheirPlaces) {
    const std::vector<RecordCase> cases{
        Case<CFrame>(
            "frame",
            [](CFrame& f) {
                // The numbers do not follow the order of the members but are all different among
                // the plain fields; the bytes below give them in file order as 3, 1, 2, 4, 5.
                f.m_frameNumber = 3, f.m_keyWord = 1, f.m_tweenMark = 2, f.m_layerId = 4, f.m_changed = 5;
                f.m_label = "L", f.m_script = "S";
                // Filled by position, so 6 to 14 depend on the order in which the settings are
                // declared; DescribeFrame then names each one.
                f.m_tweenSettings = {6, 7, 8, 9, 10, 11, 12, 13, 14};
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
                // The three yes/no fields can only be 0 or 1, so neighbours in the file are given
                // different values: 1, 0, 1.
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
                // Integers count from 1 to 9 and doubles from 1.5 to 7.5 in file order, the two
                // series interleaved as the record has them.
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
                // v goes on from this list into the next: 10 to 16 here, 17 to 24 for the
                // counters, in the same order as the two loops over v in the bytes.
                for (int32_t* field : {&m.m_actionScriptVersion, &m.m_soundSampleRate, &m.m_soundBitRate,
                                       &m.m_soundStereo, &m.m_jpegQuality, &m.m_swfVersion, &m.m_compress})
                    *field = v++;
                // The movie has no timelines, and this id is stored twice, once after the settings
                // and once after the edit path; both places hold 0.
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
                // 0.5 as a float is 3F000000, written with the lowest byte first, hence three
                // zeros and then 3F.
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
                // The fill function above leaves the folder root and the style tables alone, so
                // those of a new movie give the same bytes, whatever their defaults are.
                const Bytes root = StoreBytes(fresh.m_folderRoot);
                w.b.insert(w.b.end(), root.begin(), root.end());
                w.I32(0);                             // folders below the root
                for (int list = 0; list < 10; ++list) // scenes ... sounds
                    w.I32(0);
                for (const Bytes& table : {StoreBytes(fresh.m_fillStyles), StoreBytes(fresh.m_lineStyles)})
                    w.b.insert(w.b.end(), table.begin(), table.end());
                w.I32(0).I32(0); // no edit path, the current timeline again
                // The three display switches are the last bytes of the record, with the middle one
                // set so that it differs from both neighbours.
                w.U8(0).U8(1).U8(0);
                return w;
            }()),
        Case<CInstance>("instance", FillInstance, DescribeInstance, InstanceBytes()),
        Case<CShapeElement>("shape with a region and a point", FillShape, DescribeShape, ShapeBytes()),
        Case<CFillStyle>("fill style with its gradient", FillFillStyle, DescribeFillStyle, FillStyleBytes()),
        Case<CLineStyle>(
            "line style", [](CLineStyle& s) { s.m_id = 1, s.m_width = 2.5f, s.m_colour = 3; }, DescribeLineStyle,
            ByteWriter().I32(1).F32(2.5f).I32(3)),
        Case<CTextRun>("text run", FillRun, DescribeRun, RunBytes(), kModelSchema),
        Case<CTextElement>("text with a run and tab stops", FillText, DescribeText, TextBytes(), kModelSchema),
        Case<CBitmapElement>("picture", FillPicture, DescribePicture, PictureBytes()),
        Case<CSoundElement>("sound", FillSound, DescribeSound, SoundBytes()),
        ComponentHeaderCase(),
    };
    // The checks below do not stop at a failure, so one run reports every record that is wrong,
    // each under its name.
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.store(), c.bytes);
        // Loads the expected bytes and not those just stored, so a mistake in storing cannot hide
        // the same mistake in loading.
        EXPECT_EQ(c.load(c.bytes), c.fields);
    }
}

} // namespace
