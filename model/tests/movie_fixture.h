#pragma once

// A hand-built movie with something of each kind the movie body holds, and the checks that a loaded movie
// must pass. Shared by the model's tests and its fuzz targets, so it uses no test framework.
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace movie_fixture {

using Bytes = std::vector<uint8_t>;

inline Bytes StoreMovie(CMovieModel& movie) {
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    movie.Serialize(ar, 0);
    ar.Close();
    return bytes;
}

inline std::unique_ptr<CMovieModel> LoadMovie(const Bytes& bytes, int schema = 0) {
    CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
    return LoadMovieModel(ar, schema);
}

// The ids of the fixture's parts.
struct FixtureIds {
    int32_t scene1 = 0, scene2 = 0, clip = 0, graphic = 0;
    int32_t gradientShape = 0, bitmapShape = 0;
    int32_t folderA = 0, folderB = 0, folderA1 = 0, folderA2 = 0, folderB1 = 0;
    int32_t text = 0, picture = 0, sound = 0;
};

// The text of the fixture's text element: Latin, Cyrillic and CJK characters.
inline constexpr const char* kFixtureText = "Café Жар 中";

namespace detail {

inline CPathPoint Point(double x, double y) {
    CPathPoint p;
    p.m_end = p.m_control = CPoint2D(x, y);
    p.m_notHorizontal = 1;
    return p;
}

inline CPathPoint Curve(double cx, double cy, double x, double y) {
    CPathPoint p;
    p.m_straight = 0;
    p.m_axisAligned = 0;
    p.m_notHorizontal = 1;
    p.m_control = CPoint2D(cx, cy);
    p.m_end = CPoint2D(x, y);
    return p;
}

inline CPathPoint Move(double x, double y) {
    CPathPoint p = Point(x, y);
    p.m_straight = p.m_axisAligned = p.m_notHorizontal = 0xFF;
    return p;
}

// A shape with a linear gradient fill, a stroke, a curved outline with a hole started by a move, and a
// second region with a radial fill and a stroke of its own.
inline std::unique_ptr<CShapeElement> GradientShape(CMovieModel& movie) {
    auto shape = std::make_unique<CShapeElement>();
    CGradientStop stops[3];
    stops[0].m_colour = 0x640000FF;
    stops[1].m_ratio = 128;
    stops[1].m_colour = 0x3200FF00;
    stops[2].m_ratio = 255;
    stops[2].m_colour = 0x64FF0000;
    shape->m_fillStyleId = movie.m_fillStyles.AddGradientFillFromStops(FillType::LinearGradient, 3, stops);
    shape->m_lineStyleId = movie.m_lineStyles.AddLineStyle(2.5f, 0x102030, 80);
    shape->m_left = -40;
    shape->m_top = -30;
    shape->m_right = 40;
    shape->m_bottom = 30;
    shape->m_centre = CPoint2D(0.5, -0.25);
    shape->m_fill.m_fillXHandle = CPoint2D(40, 0);
    shape->m_fill.m_fillYHandle = CPoint2D(0, -30);
    shape->m_fill.m_cornerX = {-40, 40, 40, -40};
    shape->m_fill.m_cornerY = {-30, -30, 30, 30};
    std::array<double, 16> radialX, radialY;
    for (size_t k = 0; k < 16; ++k) {
        radialX[k] = 40.0 * static_cast<double>(k % 5) / 4.0;
        radialY[k] = -30.0 + static_cast<double>(k);
    }
    shape->m_fill.m_radial.Assign(radialX, radialY);
    shape->m_fill.m_fillScale = 12500;
    shape->m_fill.m_fillRotation = 7854;
    shape->m_name = "Badge";
    shape->m_linkage.Edit().Set(CLinkage::Export, "badge", "", "Badge", 1);
    shape->m_compoundMark = 1;

    CFillRegion outline;
    outline.m_start = CPoint2D(-40, -30);
    outline.m_sideFill1 = shape->m_fillStyleId;
    outline.m_closed = 1;
    outline.m_points = {Point(40, -30), Curve(60, 0, 40, 30), Point(-40, 30), Point(-40, -30),
                        Move(-10, -10), Point(10, -10),       Point(10, 10),  Point(-10, -10)};
    shape->m_regions.push_back(std::move(outline));

    CFillRegion own;
    own.m_start = CPoint2D(50, 0);
    own.m_closed = 1;
    own.m_stroked = 0;
    own.m_ownFillFrame = 1;
    own.m_fill.Edit().m_fillCentre = CPoint2D(55, 5);
    own.m_fill.Edit().m_fillScale = 5000;
    own.m_fillStyleRef = -1;
    own.m_lineStyleRef = -1;
    own.m_ownFillStyle = *movie.m_fillStyles.GetFillStyle(shape->m_fillStyleId);
    own.m_ownFillStyle.Edit().m_id = 0;
    own.m_ownFillStyle.Edit().m_type = FillType::RadialGradient;
    own.m_ownFillStyle.Edit().m_gradient.m_modeA = 1;
    own.m_ownFillStyle.Edit().m_matrices.Edit().m_gradientMatrix[4] = 0.75f;
    own.m_ownLineStyle.Edit().m_width = 4.0f;
    own.m_ownLineStyle.Edit().m_colour = 0x64ABCDEF;
    own.m_points = {Curve(60, -10, 70, 0), Curve(60, 10, 50, 0)};
    shape->m_regions.push_back(std::move(own));
    return shape;
}

// An effect with custom parameters, a gradient fill and a shape of its own.
inline EffectEntry Effect(int32_t start, int32_t end) {
    EffectEntry effect;
    effect.m_startFrame = start;
    effect.m_endFrame = end;
    effect.m_name = "Fly In";
    effect.m_params.SetEffect(CEffectInf::Entrance, 12);
    effect.m_params.m_frameCount = end - start + 1;
    effect.m_params.m_pieceOrder = 3;
    effect.m_params.m_interval = 8;
    effect.m_params.m_addBorder = true;
    effect.m_params.m_borderWidth = 1.5f;
    effect.m_params.m_borderColour = 0x64102030;
    effect.m_params.m_customFill = true;
    effect.m_params.m_fillType = 2;
    effect.m_params.m_fillGradient = std::make_unique<CGradient>();
    effect.m_params.m_fillGradient->m_stopCount = 2;
    effect.m_params.m_fillGradient->m_stops[1].m_ratio = 255;
    effect.m_params.m_fillGradient->m_stops[1].m_colour = 0x64FFFFFF;
    effect.m_params.m_moveX = -120;
    effect.m_params.m_rotateTimes = 2;
    auto shape = std::make_unique<CShapeElement>();
    shape->m_id = 900;
    CFillRegion region;
    region.m_start = CPoint2D(0, 0);
    region.m_points = {Point(5, 5)};
    shape->m_regions.push_back(std::move(region));
    effect.m_shape = std::move(shape);
    return effect;
}

inline CInstance* Place(CMovieModel& movie, CFrame* frame, int32_t kindIndex, int32_t id, double x, double y) {
    auto inst = std::make_unique<CInstance>();
    inst->m_refs.emplace_back(kindIndex, id);
    inst->m_positionX = x;
    inst->m_positionY = y;
    return frame->AddInstance(std::move(inst), movie);
}

inline CLibraryFolder* AddFolder(CMovieModel& movie, const std::string& name, CLibraryFolder* parent) {
    auto folder = movie.NewFolder();
    folder->m_name = name;
    folder->m_parentId = parent ? parent->m_id : 0;
    folder->m_firstValue = static_cast<int32_t>(name.size());
    CLibraryFolder* raw = folder.get();
    movie.AddFolder(std::move(folder), parent);
    return raw;
}

// Frames 1 to count, keyframes at the given numbers.
inline CLayer* Frames(CLayer* layer, int count, std::initializer_list<int> keyframes) {
    if (layer->GetFrameCount() < count)
        layer->AddFrame(count);
    for (int k : keyframes)
        if (!layer->GetFrame(k)->IsKeyframe())
            layer->InsertKeyframe(k, 0);
    return layer;
}

} // namespace detail

// Two scenes; scene 1 places a movie clip of three layers with keyframes, with an effect on the placed clip;
// the clip holds a gradient shape, an instance of a graphic with a bitmap-filled shape, and frame sounds with
// a stereo effect and a custom envelope; library items for the clip and the graphic sit in a folder tree A,
// B, A1, A2, B1; the movie is being edited inside the clip entered from scene 1. Nothing is marked as
// changed outside storing: outlines are stale and the tool is not locked, so a reload stores the same bytes.
inline std::unique_ptr<CMovieModel> BuildFixtureMovie(FixtureIds* idsOut = nullptr) {
    using namespace detail;
    auto owned = std::make_unique<CMovieModel>();
    CMovieModel& m = *owned;
    CMovieModel* previous = GetEditorState().GetMovie();
    GetEditorState().SetMovie(&m);
    FixtureIds ids;

    m.m_name = "Fixture";
    m.m_stageWidth = 550;
    m.m_stageHeight = 400;
    m.m_frameRate = 24.0f;
    m.m_background = 0x336699;
    m.m_compress = 1;
    m.m_jpegQuality = 65;
    m.m_soundStereo = 1;
    m.m_toolOptions[0] = 4;
    m.m_toolOptions[4] = 8;
    m.m_reservedValue = 77;
    m.m_showTips = false;

    CLibraryFolder* a = AddFolder(m, "A", nullptr);
    CLibraryFolder* b = AddFolder(m, "B", nullptr);
    CLibraryFolder* a1 = AddFolder(m, "A1", a);
    CLibraryFolder* a2 = AddFolder(m, "A2", a);
    CLibraryFolder* b1 = AddFolder(m, "B1", b);
    ids.folderA = a->m_id;
    ids.folderB = b->m_id;
    ids.folderA1 = a1->m_id;
    ids.folderA2 = a2->m_id;
    ids.folderB1 = b1->m_id;

    CTimeline* scene1 = m.CreateScene("Intro");
    CTimeline* scene2 = m.CreateScene("");
    CTimeline* clip = m.CreateTimeline(TimelineKind::MovieClip, "Spinner");
    CTimeline* graphic = m.CreateTimeline(TimelineKind::Graphic, "");
    ids.scene1 = scene1->m_id;
    ids.scene2 = scene2->m_id;
    ids.clip = clip->m_id;
    ids.graphic = graphic->m_id;

    ids.gradientShape = m.AddShape(GradientShape(m));
    CShapeElement* bitmapShape = NewShapeFromBitmapOfSize(1, 64, 48, m);
    ids.bitmapShape = bitmapShape->m_id;
    m.m_fillStyles.GetFillStyle(bitmapShape->m_fillStyleId)->m_matrices.Edit().m_bitmapMatrix[0] = 1.0f;
    m.m_fillStyles.AddBitmapFill(-1); // the same picture tiled
    graphic->m_registrationX = graphic->m_registrationY = 2000.0;
    Place(m, graphic->m_layers.front()->GetFrame(1), ElementKind::Shape, ids.bitmapShape, 2000, 2000);

    // The clip: a shape layer with two keyframes and a tween, a graphic layer, a sound layer.
    CLayer* shapes = Frames(clip->m_layers.front().get(), 12, {1, 7});
    clip->m_layers.front()->m_name = "Shapes";
    CInstance* spun = Place(m, shapes->GetFrame(1), ElementKind::Shape, ids.gradientShape, 2000, 2000);
    spun->m_transformKind = 1;
    spun->m_a = 0.8;
    spun->m_b = 0.6;
    spun->m_c = -0.6;
    spun->m_d = 0.8;
    Place(m, shapes->GetFrame(7), ElementKind::Shape, ids.gradientShape, 2100, 1950)->m_scaleX = 1.5;
    shapes->GetFrame(1)->m_tweenMark = 1;
    shapes->GetFrame(1)->m_tweenSettings.Edit().m_rotate = CFrame::Clockwise;
    shapes->GetFrame(1)->m_tweenSettings.Edit().m_turns = 2;
    shapes->GetFrame(7)->m_label = "half";
    CLayer* pictures = Frames(clip->CreateLayer("Pictures", 0, false), 12, {1, 4});
    CInstance* picture = Place(m, pictures->GetFrame(4), ElementKind::Graphic, ids.graphic, 1990, 2010);
    picture->m_colourOn = 1;
    picture->m_colour.Edit().m_alphaMultiply = 50;
    picture->m_colour.Edit().m_tintAmount = 30;
    CLayer* sounds = Frames(clip->CreateLayer("Sounds", 0, false), 12, {1, 9});
    sounds->GetFrame(1)->m_sound.Set(3, CFrameSound::Start, 2, CFrameSound::FadeIn);
    CFrameSound& custom = sounds->GetFrame(9)->m_sound;
    custom.Set(4, CFrameSound::Event, 1, CFrameSound::CustomEnvelope);
    custom.m_envelope.resize(3);
    for (size_t k = 0; k < 3; ++k) {
        custom.m_envelope[k].m_position = static_cast<int32_t>(k * 22050);
        custom.m_envelope[k].m_left = static_cast<uint16_t>(32768 - k * 16384);
        custom.m_envelope[k].m_right = static_cast<uint16_t>(k * 16384);
    }
    sounds->GetFrame(9)->m_script = "stop();";
    for (const auto& layer : clip->m_layers)
        layer->RefreshSpans();

    // Scene 1 places the clip with an effect; scene 2 holds a button-less frame script and a sound.
    CLayer* main = Frames(scene1->m_layers.front().get(), 20, {1, 10});
    CInstance* placed = Place(m, main->GetFrame(1), ElementKind::MovieClip, ids.clip, 275, 200);
    placed->SetInstanceName("spinner");
    placed->m_instanceScript = "onClipEvent(load) { trace(1); }";
    placed->m_effects.push_back(Effect(1, 9));
    placed->m_linkage.Edit().Set(CLinkage::Import, "spin", "lib.swf", "", 0);
    main->GetFrame(10)->m_label = "end";
    main->RefreshSpans();
    CFrame* last = scene2->m_layers.front()->GetFrame(1);
    last->m_script = "gotoAndPlay(\"Intro\", 1);";
    last->m_sound.Set(5, CFrameSound::Stream, 1, CFrameSound::LeftChannel);
    scene2->m_timelineScript = "// scene 2";

    // Library items of the clip and the graphic, filed in folders A1 and B1.
    auto clipItem = std::make_unique<CInstance>();
    clipItem->m_refs.emplace_back(ElementKind::MovieClip, ids.clip);
    clipItem->m_optionWord = ids.folderA1;
    clipItem->m_libraryName = "Spinner";
    m.AssignSymbolName(std::move(clipItem));
    auto graphicItem = std::make_unique<CInstance>();
    graphicItem->m_refs.emplace_back(ElementKind::Graphic, ids.graphic);
    graphicItem->m_optionWord = ids.folderB1;
    m.AssignSymbolName(std::move(graphicItem));

    m.SetEditPath({scene1, clip});
    m.SetCurrentTimelineRef(clip);
    clip->SetCurrentLayerById(pictures->m_id);

    GetEditorState().SetMovie(previous);
    if (idsOut)
        *idsOut = ids;
    return owned;
}

// Completes the fixture's library with a text in three scripts (placed on scene 2), the picture that its
// bitmap fills name (the first image id) and a sound with its own export format. Kept apart from
// BuildFixtureMovie because the component fixture completes the same movie with elements of its own.
inline void AddLibraryElements(CMovieModel& m, FixtureIds& ids) {
    using namespace detail;
    CMovieModel* previous = GetEditorState().GetMovie();
    GetEditorState().SetMovie(&m);
    CFrame* last = m.m_scenes.back()->m_layers.front()->GetFrame(1);
    auto text = std::make_unique<CTextElement>();
    text->m_textType = TextType::Dynamic;
    text->m_variableName = "greeting";
    text->SetPlainText(kFixtureText, "DejaVu Sans", 18, 20, 30, 0, 0);
    ids.text = m.AddLibraryObject(std::move(text));
    Place(m, last, ElementKind::Text, ids.text, 2020, 2030);
    quarnel::Image checker(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            checker.SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFF2060A0u : 0x80FFFFFFu);
    auto image = NewBitmapElementFromImage(checker);
    image->m_name = "Checker";
    image->m_folderId = ids.folderA2;
    ids.picture = m.AddImage(std::move(image));
    auto sound = std::make_unique<CSoundElement>();
    sound->SetNames("Click", "click.wav");
    sound->m_folderId = ids.folderB1;
    sound->SetExportMode(CustomQuality);
    CSoundImpl* samples = CreateSoundIns();
    samples->m_formatCode = 2;
    samples->m_rateCode = 1;
    samples->m_is16Bit = 1;
    samples->m_sampleCount = 576;
    samples->m_data = {0xFF, 0xFB, 0x10, 0x00, 0x21, 0x42};
    samples->m_rate = 11025;
    samples->m_bitRate = 32000;
    sound->SetSoundInstance(samples);
    sound->SetFormat({22050, 48, 1});
    ids.sound = m.AddSound(std::move(sound));

    GetEditorState().SetMovie(previous);
}

// Empty when the movie holds together: its current timeline and every timeline on its edit path are in its
// lists, the path runs without repeats, every folder hangs from the parent that links it, and the current
// layer of every timeline is one of its own layers. Otherwise what is wrong.
inline std::string CheckMovieConsistency(const CMovieModel& movie) {
    std::set<const CTimeline*> timelines;
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& t : *list) {
            timelines.insert(t.get());
            if (t->m_currentLayer && std::none_of(t->m_layers.begin(), t->m_layers.end(),
                                                  [&](const auto& l) { return l.get() == t->m_currentLayer; }))
                return "a current layer outside its timeline";
            for (const auto& l : t->m_layers)
                if (l->m_owner != t.get())
                    return "a layer that does not point back at its timeline";
        }
    const CTimeline* current = movie.GetCurrentTimelineRef();
    if (current && !timelines.count(current))
        return "a current timeline outside the movie";
    if (current && current->m_id != movie.m_currentTimelineId)
        return "a current timeline with another id";
    std::set<const CTimeline*> onPath;
    for (const CTimeline* t : movie.GetEditPath())
        if (!timelines.count(t) || !onPath.insert(t).second)
            return "an edit path outside the movie or through a timeline twice";
    int folders = 0;
    for (const CLibraryFolder* f = movie.NextFolderNode(nullptr); f; f = movie.NextFolderNode(f)) {
        ++folders;
        const CLibraryFolder* parent = f->GetParent();
        if (!parent || std::none_of(parent->GetChildren().begin(), parent->GetChildren().end(),
                                    [&](const auto& c) { return c.get() == f; }))
            return "a folder that its parent does not hold";
    }
    if (folders != movie.CountFolders())
        return "a folder count that disagrees with the tree";
    return {};
}

} // namespace movie_fixture
