#pragma once

// Movies for moving items between movies: the round-trip fixture completed with the picture, the sounds
// and a text that its clip uses, a target movie whose counters are already high, and a check that every
// reference of a movie names something it holds. No test framework, so the fuzz target can use it too.
#include "model/item_transfer.h"
#include "model/tests/movie_fixture.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace component_fixture {

using movie_fixture::Bytes;

struct SourceIds {
    movie_fixture::FixtureIds fixture;
    int32_t image = 0;
    int32_t text = 0;
    int32_t textLayer = 0;
};

// A sound element with a few data bytes that tell it apart from the others.
inline std::unique_ptr<CSoundElement> MakeSound(const std::string& name, uint8_t tag, uint32_t samples) {
    auto sound = std::make_unique<CSoundElement>();
    sound->SetNames(name, "/sounds/" + name + ".wav");
    CSoundImpl* impl = CreateSoundIns();
    impl->m_formatCode = 3;
    impl->m_rateCode = 3;
    impl->m_is16Bit = 1;
    impl->m_sampleCount = samples;
    impl->m_data = {tag, 1, 2, 3, tag};
    impl->SetCapacity(5);
    impl->m_rate = 44100;
    sound->SetSoundInstance(impl);
    sound->SetFormat({44100, 96, 1});
    return sound;
}

// A text of plain runs (no glyphs: neither storing nor comparing needs them).
inline std::unique_ptr<CTextElement> MakeText(std::u16string_view characters) {
    auto text = std::make_unique<CTextElement>();
    text->m_textType = TextType::Dynamic;
    text->m_right = 80;
    text->m_bottom = 20;
    text->m_variableName = "score";
    text->m_fontName = "Sans";
    for (char16_t c : characters) {
        auto run = std::make_unique<CTextRun>("Sans", 18);
        run->SetCharacter(c);
        run->m_colour = 0x0000FF;
        run->m_opacity = 60;
        text->m_runs.push_back(std::move(run));
    }
    return text;
}

// The round-trip fixture, whose clip "Spinner" shows a gradient shape, a graphic holding a shape filled
// with picture 1, sounds 3 and 4 in two frames, and (added here) a text on a fourth layer; picture 1 and
// sounds 1 to 5 are in the library, and so is the text.
inline std::unique_ptr<CMovieModel> BuildSource(SourceIds* idsOut = nullptr) {
    SourceIds ids;
    auto movie = movie_fixture::BuildFixtureMovie(&ids.fixture);
    CMovieModel& m = *movie;
    CMovieModel* previous = GetEditorState().GetMovie();
    GetEditorState().SetMovie(&m);

    quarnel::Image picture(64, 48, 0xFF336699);
    picture.SetPixel(3, 5, 0x80FF0000);
    auto image = NewBitmapElementFromImage(picture);
    image->m_name = "Sky";
    image->m_folderId = ids.fixture.folderA2;
    ids.image = m.AddImage(std::move(image));
    for (int k = 1; k <= 5; ++k)
        m.AddSound(MakeSound("Sound" + std::to_string(k), static_cast<uint8_t>(k), 1000u * k));

    ids.text = m.AddLibraryObject(MakeText(u"Hi \u00e9"));
    auto textItem = std::make_unique<CInstance>();
    textItem->m_refs.emplace_back(ElementKind::Text, ids.text);
    m.AssignSymbolName(std::move(textItem));

    CTimeline* clip = m.FindTimelineOfKind(TimelineKind::MovieClip, ids.fixture.clip);
    CLayer* texts = clip->CreateLayer("Texts", 0, false);
    ids.textLayer = texts->m_id;
    auto placed = std::make_unique<CInstance>();
    placed->m_refs.emplace_back(ElementKind::Text, ids.text);
    placed->m_positionX = 1980;
    texts->GetFrame(1)->AddInstance(std::move(placed), m);
    texts->RefreshSpans();

    GetEditorState().SetMovie(previous);
    if (idsOut)
        *idsOut = ids;
    return movie;
}

// A movie that already holds much: every counter well above the source's, fill styles 1 to 5 in use, and
// the gradient shape's line style (so that an import reuses it).
inline std::unique_ptr<CMovieModel> BuildTarget() {
    auto movie = std::make_unique<CMovieModel>();
    CMovieModel& m = *movie;
    m.CreateScene("Main");
    m.m_timelineIdCounter = 40;
    m.m_symbolCounter = 30;
    m.m_shapeIdCounter = 70;
    m.m_textIdCounter = 20;
    m.m_imageIdCounter = 8;
    m.m_soundIdCounter = 11;
    for (uint32_t k = 2; k <= 5; ++k)
        m.m_fillStyles.AddSolidFill(0x010101 * k, 100);
    m.m_lineStyles.AddLineStyle(2.5f, 0x102030, 80);
    return movie;
}

// Empty when every reference inside the movie's timelines and shapes names an item the movie holds:
// instances their elements, frames their sounds, shapes and their regions their styles, bitmap fills their
// pictures, library items their elements. With `noneAllowed`, a reference to id 0 (what an item that a
// file lacks is mapped to) passes.
inline std::string CheckReferences(const CMovieModel& m, bool noneAllowed = false) {
    auto missingId = [](const std::string& what, int32_t id) { return what + " " + std::to_string(id) + " is missing"; };
    std::string first;
    auto missing = [&](const std::string& what, int32_t id) {
        if (first.empty() && !(noneAllowed && id == 0))
            first = missingId(what, id);
        return first;
    };
    auto checkFill = [&](const CFillStyle* fill) {
        if (fill && fill->m_type == FillType::Bitmap && !m.FindImage(std::abs(fill->m_bitmapRef)))
            missing("picture", fill->m_bitmapRef);
    };
    for (const auto* list : m.AllTimelineLists())
        for (const auto& t : *list)
            for (const auto& layer : t->m_layers)
                for (const auto& frame : layer->m_frames) {
                    if (frame->HasSound() && !m.FindSound(frame->m_sound.m_soundId))
                        missing("sound", frame->m_sound.m_soundId);
                    for (const auto& inst : frame->m_instances) {
                        const int32_t kind = inst->FirstKind(), id = inst->FirstElementId();
                        const TimelineKind symbol = IndexToTimelineKind(kind);
                        const bool found = kind == ElementKind::Shape   ? m.FindShape(id) != nullptr
                                           : kind == ElementKind::Text  ? m.FindLibraryObject(id) != nullptr
                                           : kind == ElementKind::Image ? m.FindImage(id) != nullptr
                                           : kind == ElementKind::Sound ? m.FindSound(id) != nullptr
                                           : symbol != kNoTimelineKind  ? m.FindTimelineOfKind(symbol, id) != nullptr
                                                                        : true;
                        if (!found)
                            missing("element " + std::to_string(kind), id);
                    }
                }
    for (const auto& shape : m.m_shapes) {
        if (shape->m_lineStyleId && !m.m_lineStyles.GetLineStyle(shape->m_lineStyleId))
            missing("line style", shape->m_lineStyleId);
        if (shape->m_fillStyleId && !m.m_fillStyles.GetFillStyle(shape->m_fillStyleId))
            missing("fill style", shape->m_fillStyleId);
        checkFill(m.m_fillStyles.GetFillStyle(shape->m_fillStyleId));
        for (const auto& region : shape->m_regions) {
            if (region.m_lineStyleRef > 0 && !m.m_lineStyles.GetLineStyle(region.m_lineStyleRef))
                missing("region line style", region.m_lineStyleRef);
            if (region.m_fillStyleRef > 0 && !m.m_fillStyles.GetFillStyle(region.m_fillStyleRef))
                missing("region fill style", region.m_fillStyleRef);
            checkFill(region.m_fillStyleRef > 0 ? m.m_fillStyles.GetFillStyle(region.m_fillStyleRef)
                      : region.m_fillStyleRef < 0 ? &*region.m_ownFillStyle
                                                  : nullptr);
        }
    }
    for (const auto& item : m.m_libraryItems) {
        const TimelineKind symbol = IndexToTimelineKind(item->FirstKind());
        if (symbol != kNoTimelineKind && !m.FindTimelineOfKind(symbol, item->FirstElementId()))
            missing("library symbol", item->FirstElementId());
        if (item->FirstKind() == ElementKind::Text && !m.FindLibraryObject(item->FirstElementId()))
            missing("library text", item->FirstElementId());
    }
    return first;
}

// An item with every reference replaced by the stored bytes of what it names, ids and folders left out:
// two items from different movies give the same bytes exactly when they show the same.
inline std::string Resolved(const CMovieModel& m, int32_t kindIndex, int32_t id, int depth = 0);

namespace detail {

template <typename T> std::string Stored(T& object) {
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    object.Serialize(ar, kModelSchema);
    ar.Close();
    return std::string(bytes.begin(), bytes.end());
}

// A bitmap fill's picture, its reference left with its sign only.
inline std::string ResolvedPicture(const CMovieModel& m, CFillStyle& style) {
    if (style.m_type != FillType::Bitmap)
        return {};
    return Resolved(m, ElementKind::Image, std::abs(std::exchange(style.m_bitmapRef, style.m_bitmapRef < 0 ? -1 : 1)));
}

inline std::string ResolvedFill(const CMovieModel& m, int32_t fillId) {
    const CFillStyle* style = m.m_fillStyles.GetFillStyle(fillId);
    if (!style)
        return "no fill;";
    auto copy = style->Clone();
    copy->m_id = 0;
    const std::string picture = ResolvedPicture(m, *copy);
    return "fill:" + Stored(*copy) + picture;
}

inline std::string ResolvedLine(const CMovieModel& m, int32_t lineId) {
    const CLineStyle* style = m.m_lineStyles.GetLineStyle(lineId);
    if (!style)
        return "no line;";
    auto copy = style->Clone();
    copy->m_id = 0;
    return "line:" + Stored(*copy);
}

} // namespace detail

inline std::string Resolved(const CMovieModel& m, int32_t kindIndex, int32_t id, int depth) {
    using detail::Stored;
    if (depth > 20)
        return "too deep";
    switch (kindIndex) {
    case ElementKind::Shape: {
        const CShapeElement* shape = m.FindShape(id);
        if (!shape)
            return "no shape";
        auto copy = shape->Clone();
        std::string styles = detail::ResolvedFill(m, copy->m_fillStyleId) + detail::ResolvedLine(m, copy->m_lineStyleId);
        for (CFillRegion& region : copy->m_regions) {
            if (region.m_fillStyleRef > 0)
                styles += detail::ResolvedFill(m, std::exchange(region.m_fillStyleRef, 1));
            if (region.m_lineStyleRef > 0)
                styles += detail::ResolvedLine(m, std::exchange(region.m_lineStyleRef, 1));
            if (region.m_fillStyleRef < 0)
                styles += detail::ResolvedPicture(m, region.m_ownFillStyle.Edit());
        }
        copy->m_id = copy->m_fillStyleId = copy->m_lineStyleId = 0;
        return "shape:" + Stored(*copy) + styles;
    }
    case ElementKind::Image: {
        const CBitmapElement* image = m.FindImage(id);
        if (!image)
            return "no image";
        auto copy = CloneBitmapElement(*image);
        copy->m_id = copy->m_folderId = 0;
        return "image:" + Stored(*copy);
    }
    case ElementKind::Sound: {
        const CSoundElement* sound = m.FindSound(id);
        if (!sound)
            return "no sound";
        auto copy = sound->Clone();
        copy->m_id = copy->m_folderId = 0;
        return "sound:" + Stored(*copy);
    }
    case ElementKind::Text: {
        const CTextElement* text = m.FindLibraryObject(id);
        if (!text)
            return "no text";
        auto copy = text->Clone();
        copy->m_id = 0;
        return "text:" + Stored(*copy);
    }
    default:
        break;
    }
    const TimelineKind kind = IndexToTimelineKind(kindIndex);
    const CTimeline* timeline = kind == kNoTimelineKind ? nullptr : m.FindTimelineOfKind(kind, id);
    if (!timeline)
        return "no element " + std::to_string(kindIndex);
    auto copy = timeline->Clone();
    // Instance ids are the movie's own: each becomes its place in the walk, and the source and guide ids
    // that name them follow, so that what is copied from what still compares.
    std::map<int32_t, int32_t> ranks;
    for (auto& layer : copy->m_layers)
        for (auto& frame : layer->m_frames)
            for (auto& inst : frame->m_instances)
                inst->m_instanceId = ranks.emplace(inst->m_instanceId, int32_t(ranks.size() + 1)).first->second;
    for (auto& layer : copy->m_layers)
        for (auto& frame : layer->m_frames)
            for (auto& inst : frame->m_instances)
                for (int32_t* ref : {&inst->m_sourceInstanceId, &inst->m_guide.Edit().m_guideInstanceId})
                    if (*ref != 0)
                        *ref = ranks.count(*ref) ? ranks[*ref] : -1;
    std::string parts;
    for (auto& layer : copy->m_layers)
        for (auto& frame : layer->m_frames) {
            if (frame->HasSound())
                parts += Resolved(m, ElementKind::Sound, std::exchange(frame->m_sound.m_soundId, 1), depth + 1);
            for (auto& inst : frame->m_instances)
                if (!inst->m_refs.empty())
                    parts += Resolved(m, inst->FirstKind(), std::exchange(inst->m_refs.front().m_elementId, 0),
                                      depth + 1);
        }
    copy->m_id = 0;
    return "timeline:" + Stored(*copy) + parts;
}

// The component file of an item of the movie, as bytes; with settings, those of a placed instance.
inline Bytes ComponentBytes(CMovieModel& movie, int32_t kindIndex, int32_t id, const CInstance* settings = nullptr) {
    CItemTransfer transfer(&movie);
    if (settings)
        transfer.TakeInstanceSettings(*settings, 1);
    return transfer.StoreComponent(kindIndex, id);
}

} // namespace component_fixture
