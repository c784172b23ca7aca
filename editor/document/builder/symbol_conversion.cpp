// Symbol timelines, pictures, sounds and linkage of the movie builder.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/build_job.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "model/symbol_bundle.h"
#include "platform/image_codec.h"
#include "swf/bitmap_pixels.h"
#include "swf/sound/sound_impl.h"
#include "swf/swf_file_bytes.h"
#include "swf/tags/shape_tags.h"
#include "swf/transform_tests.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Serves for both x and y. The one-frame wrapper uses it as the timeline's origin and as its
// instance's position, so the placement gets no offset.
constexpr double kSymbolOrigin = kSymbolRegistration;

// A movie clip of the movie, or of the bundle when the movie has none with that id.
CTimeline* FindSymbolTimeline(const CMovieModel& movie, TimelineKind kind, int32_t id, const CSymbolBundle* bundle) {
    CTimeline* timeline = movie.FindTimelineOfKind(kind, id);
    // The movie wins: a bundle is asked only for an id the movie does not have, so nested lookups
    // give the same result with or without a bundle for the movie's own symbols.
    if (!timeline && bundle)
        timeline = bundle->FindTimeline(kind, id);
    return timeline;
}

// Fills a printf pattern that takes the name first and, if it wants one, the number second; a
// pattern without a place for the number simply ignores it. The first snprintf only measures, the
// second writes. A failed measurement (negative) gives an empty text.
std::string FormatNameMessage(std::string_view pattern, const std::string& name, int number = 0) {
    const std::string format(pattern);
    const int n = std::snprintf(nullptr, 0, format.c_str(), name.c_str(), number);
    std::string text(size_t(std::max(n, 0)), '\0');
    // The extra byte is for the terminator, which lands on the null a std::string already keeps
    // behind its characters: 5 characters are written with a limit of 6.
    std::snprintf(text.data(), text.size() + 1, format.c_str(), name.c_str(), number);
    return text;
}

} // namespace

// While it lives the symbol is open: a symbol met again inside itself would be built without end.
CMovieBuilder::OpenSymbol::OpenSymbol(CMovieBuilder& builder, const CTimeline& timeline)
    : m_open(builder.m_openSymbols) {
    // Symbols are compared by address, not by id, so a movie's timeline and a bundle's are never
    // taken for each other. Both checks throw before the push: the destructor does not run for a
    // guard whose constructor threw, so the stack stays balanced.
    if (std::find(m_open.begin(), m_open.end(), &timeline) != m_open.end())
        throw CBuildError(FormatNameMessage(BuildJobStrings::kContainsItself, builder.SymbolNameOf(timeline)));
    // Tested before the push, so exactly kMaxSymbolNesting symbols may be open at once and the
    // next one is refused.
    if (m_open.size() >= kMaxSymbolNesting)
        throw CBuildError(FormatNameMessage(BuildJobStrings::kNestedTooDeeply, builder.SymbolNameOf(timeline),
                                            int(kMaxSymbolNesting)));
    m_open.push_back(&timeline);
}

// The library's name of the symbol, else its timeline's name.
std::string CMovieBuilder::SymbolNameOf(const CTimeline& timeline) const {
    const int32_t kindIndex = TimelineKindToIndex(timeline.m_kind);
    if (const CInstance* item = m_movie->FindLibraryItemOf(kindIndex, timeline.m_id); item && !item->m_libraryName.empty())
        return item->m_libraryName;
    return timeline.m_name;
}

// Builds the sprite but does not append it. Symbols met while its layers are built append
// themselves first, and the caller appends the returned clip afterwards, which is what keeps
// references pointing backwards.
std::unique_ptr<SWFMovieData::CMovieClip> CMovieBuilder::BuildSymbolTimeline(CTimeline* timeline, bool isGroupOrGraphic,
                                                                             CSymbolBundle* bundle) {
    const OpenSymbol open(*this, *timeline);
    // From here CurrentTimeline() is this symbol, so the placements in its layers are measured
    // from its origin. The matching pop below must follow the last layer.
    m_timelines.push_back(timeline);
    auto clip = std::make_unique<SWFMovieData::CMovieClip>();
    clip->m_isSprite = true;
    clip->m_name = timeline->m_name;

    const CInstance* item =
        m_movie->FindLibraryItemOf(isGroupOrGraphic ? ElementKind::Group : ElementKind::MovieClip, timeline->m_id);
    // Adds a movie clip's registerClass line itself.
    CompileInitScript(timeline, timeline->m_timelineScript, clip->m_initAction);

    // BuildLayer may give no record, and such a layer is left out. The position in the clip is
    // decided by InsertLayerRecord, not by the order of this loop.
    for (const auto& layer : timeline->m_layers)
        if (auto record = BuildLayer(layer.get(), 0, bundle))
            InsertLayerRecord(clip->m_layers, std::move(record));

    if (item)
        ApplyLinkage(*clip, *item->m_linkage);
    m_timelines.pop_back();
    return clip;
}

// Looks the id up, then builds, appends and records it, so later placements share one character.
// Groups are sought in the movie alone, and 0 means there is no such group or it was not to be
// created.
int CMovieBuilder::SymbolIdForGroup(int32_t id, bool create) {
    if (int found = FindSymbol(ElementKind::Group, id))
        return found;
    if (!create)
        return 0;
    CTimeline* timeline = m_movie->FindTimelineOfKind(TimelineKind::Group, id);
    if (!timeline)
        return 0;
    const int swfId = AppendSymbol(BuildSymbolTimeline(timeline, true, nullptr));
    // Recorded only after the build. While the group is still being built the table does not know
    // it, so a reference to itself goes through BuildSymbolTimeline again and is stopped by
    // OpenSymbol.
    RecordSymbol(ElementKind::Group, id, swfId);
    return swfId;
}

int CMovieBuilder::SymbolIdForMovieClip(int32_t id, bool create, CSymbolBundle* bundle) {
    if (int found = FindSymbol(ElementKind::MovieClip, id))
        return found;
    if (!create)
        return 0;
    CTimeline* timeline = FindSymbolTimeline(*m_movie, TimelineKind::MovieClip, id, bundle);
    if (!timeline)
        return 0;
    // The bundle is handed down so that symbols and shapes nested in this clip can be found there
    // too.
    const int swfId = AppendSymbol(BuildSymbolTimeline(timeline, false, bundle));
    RecordSymbol(ElementKind::MovieClip, id, swfId);
    return swfId;
}

int CMovieBuilder::SymbolIdForGraphic(int32_t id, bool create, CSymbolBundle* bundle) {
    if (int found = FindSymbol(ElementKind::Graphic, id))
        return found;
    if (!create)
        return 0;
    CTimeline* timeline = FindSymbolTimeline(*m_movie, TimelineKind::Graphic, id, bundle);
    if (!timeline)
        return 0;
    const std::vector<CShapeElement*> shapes = PlainShapesOf(*timeline, bundle);
    // An empty list means either that the graphic is not plain or that it holds no shape at all;
    // both are built as a sprite. Either result is recorded under the same Graphic key, so callers
    // need not know which form was chosen.
    const int swfId = shapes.empty() ? AppendSymbol(BuildSymbolTimeline(timeline, true, bundle))
                                     : AppendSymbol(BuildMergedShape(shapes, bundle));
    RecordSymbol(ElementKind::Graphic, id, swfId);
    return swfId;
}

// Walks the graphic and gives up with an empty list at the first thing a single shape could not
// carry: a script, a sound, a label, a second frame, a name, an effect or a colour change. The
// returned pointers still belong to the movie or the bundle.
std::vector<CShapeElement*> CMovieBuilder::PlainShapesOf(const CTimeline& graphic, CSymbolBundle* bundle) const {
    std::vector<CShapeElement*> shapes;
    if (!graphic.m_timelineScript.empty())
        return {};
    bool stroked = false;
    const CPoint2D origin = StageCorner(graphic, *m_movie);
    // Bottom layer first, and in a frame the bottom instance first: the order they are painted in.
    for (auto layer = graphic.m_layers.rbegin(); layer != graphic.m_layers.rend(); ++layer) {
        const CLayer& l = **layer;
        // These layers are passed over without disqualifying the graphic, whatever they contain.
        // Any other kind that is not Normal ends the attempt below.
        if (l.m_kind == LayerKind::Guide || l.m_kind == LayerKind::Folder || l.IsExcluded())
            continue;
        if (l.m_kind != LayerKind::Normal || l.GetFrameCount() > 1)
            return {};
        if (l.m_frames.empty())
            continue;
        const CFrame& frame = *l.m_frames.front();
        if (frame.HasScript() || frame.HasSound() || !frame.m_label.empty())
            return {};
        for (auto it = frame.m_instances.rbegin(); it != frame.m_instances.rend(); ++it) {
            const CInstance& instance = **it;
            if (instance.m_refs.size() != 1 || instance.FirstKind() != ElementKind::Shape ||
                !instance.InstanceName().empty() || !instance.m_instanceScript->empty() || !instance.m_effects.empty() ||
                instance.m_colourOn)
                return {};
            // BuildMergedShape copies the points as they stand, so an instance with any offset,
            // scale or rotation would lose it. The matrix must equal a default one.
            if (!MatricesEqual(InstanceMatrix(instance, origin.x, origin.y), MatrixRecord{}))
                return {};
            CShapeElement* shape = m_movie->FindShape(instance.FirstElementId());
            if (!shape && bundle)
                shape = bundle->FindShape(instance.FirstElementId());
            if (!shape)
                return {};
            // One SWF shape paints all its fills before its lines: a fill over a line cannot join them.
            if (shape->m_fillStyleId != 0 && stroked)
                return {};
            // Set after the shape's own fill was tested, so a shape with both fill and line passes
            // by itself. Bottom first, fill only and then fill with line is accepted; fill with
            // line and then fill only is rejected, because the second fill would have to cover the
            // first line.
            stroked = stroked || shape->m_lineStyleId != 0;
            shapes.push_back(shape);
        }
    }
    return shapes;
}

// Builds each part with BuildShape and appends its styles, style sets and points to one shape,
// shifting the part's indexes past what is already there. The order of the parts is the painting
// order, so the list must come bottom first.
std::unique_ptr<SWFMovieData::CShape> CMovieBuilder::BuildMergedShape(const std::vector<CShapeElement*>& shapes,
                                                                     CSymbolBundle* bundle) {
    auto merged = std::make_unique<SWFMovieData::CShape>();
    // The parts' own bounds (those their file declared) while every part has them.
    std::optional<BoundsRecord> declared;
    bool allDeclared = true;
    for (CShapeElement* shape : shapes) {
        std::unique_ptr<SWFMovieData::CShape> part = BuildShape(shape, bundle);
        if (!part->m_bounds) {
            // One part without declared bounds is enough to drop the declared box for the whole
            // shape, since the union of the others would not cover it.
            allDeclared = false;
        } else if (!declared) {
            declared = part->m_bounds;
        } else {
            declared->xMin = std::min(declared->xMin, part->m_bounds->xMin);
            declared->xMax = std::max(declared->xMax, part->m_bounds->xMax);
            declared->yMin = std::min(declared->yMin, part->m_bounds->yMin);
            declared->yMax = std::max(declared->yMax, part->m_bounds->yMax);
        }
        // Counts taken before this part is appended; they are the shift for its indexes. They must
        // be read before the inserts below.
        const auto fills = uint16_t(merged->m_fillStyles.size()), lines = uint16_t(merged->m_lineStyles.size());
        const auto sets = uint16_t(merged->m_styleSets.size());
        merged->m_fillStyles.insert(merged->m_fillStyles.end(), part->m_fillStyles.begin(), part->m_fillStyles.end());
        merged->m_lineStyles.insert(merged->m_lineStyles.end(), part->m_lineStyles.begin(), part->m_lineStyles.end());
        for (SWFMovieData::StyleSetRecord set : part->m_styleSets) {
            // Style indexes are 1-based and 0 means no style, so 0 must stay 0. With 2 fills
            // already merged, the part's fill 1 becomes 3.
            set.lineStyle = set.lineStyle ? uint16_t(set.lineStyle + lines) : 0;
            set.fillStyle0 = set.fillStyle0 ? uint16_t(set.fillStyle0 + fills) : 0;
            set.fillStyle1 = set.fillStyle1 ? uint16_t(set.fillStyle1 + fills) : 0;
            merged->m_styleSets.push_back(set);
        }
        merged->m_points.reserve(merged->m_points.size() + part->m_points.size());
        for (SWFMovieData::ShapePoint point : part->m_points) {
            // Points with style set 0 name no set of their own and are copied unchanged; only
            // those that start under a set are shifted.
            if (point.styleSet != 0)
                point.styleSet = uint16_t(point.styleSet + sets);
            merged->m_points.push_back(point);
        }
        // A shape found only in the bundle fails the pointer comparison and keeps its regions.
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        if (m_options.releaseBuiltShapes && m_movie->FindShape(shape->m_id) == shape)
            std::vector<CFillRegion>().swap(shape->m_regions);
    }
    // Bounds that reach half a stroke beyond the edges, where the player draws it and where a movie the
    // shape came from had them (its own, when it brought them): scripts measure a shape by its bounds.
    BoundsRecord bounds;
    merged->ComputeBounds(bounds, true);
    merged->m_bounds = allDeclared && declared ? *declared : bounds;
    // Last, once points, styles and bounds are complete.
    PackShape(*merged);
    return merged;
}

// Appends without recording anything in the symbol table, so each call makes a new character.
int CMovieBuilder::BuildWrapperSprite(CTimeline* timeline) {
    return AppendSymbol(BuildSymbolTimeline(timeline, false, nullptr));
}

int CMovieBuilder::BuildSpriteFromBundle(CSymbolBundle* bundle) {
    return AppendSymbol(BuildSymbolTimeline(bundle->GetRootTimeline(), false, bundle));
}

// The instance itself is left untouched. Its clone loses the transform, colour, name, script and
// effects, so the sprite holds the bare content and those properties remain with the original.
int CMovieBuilder::BuildWrapperSpriteFor(const CInstance& instance) {
    auto copy = instance.Clone();
    copy->m_scaleX = copy->m_scaleY = 1.0;
    copy->m_a = 1.0;
    copy->m_b = 0.0;
    copy->m_c = 0.0;
    copy->m_d = 1.0;
    copy->m_positionX = copy->m_positionY = kSymbolOrigin;
    // The pivot goes to the middle of the instance's box: bounds from 0 to 100 give 50.
    copy->m_pivotX = (copy->m_box->m_boundsMin.x + copy->m_box->m_boundsMax.x) / 2;
    copy->m_pivotY = (copy->m_box->m_boundsMin.y + copy->m_box->m_boundsMax.y) / 2;
    copy->m_colourOn = 0;
    copy->m_colour.Edit().m_redMultiply = copy->m_colour.Edit().m_greenMultiply = copy->m_colour.Edit().m_blueMultiply =
        copy->m_colour.Edit().m_alphaMultiply = 100;
    copy->m_colour.Edit().m_redAdd = copy->m_colour.Edit().m_greenAdd = copy->m_colour.Edit().m_blueAdd =
        copy->m_colour.Edit().m_alphaAdd = 0;
    copy->SetInstanceName({});
    copy->m_instanceScript.Reset();
    copy->m_effects.clear();

    // Lives only for this call. BuildSymbolTimeline takes it off both the open-symbol stack and
    // the timeline stack before returning, so no pointer to it is left behind.
    CTimeline timeline;
    timeline.m_kind = TimelineKind::MovieClip;
    timeline.m_viewSet = true;
    timeline.m_originX = timeline.m_originY = kSymbolOrigin;
    auto layer = std::make_unique<CLayer>();
    auto frame = std::make_unique<CFrame>();
    frame->m_frameNumber = 1;
    frame->m_keyWord = 1;
    frame->m_instances.push_back(std::move(copy));
    layer->m_frames.push_back(std::move(frame));
    timeline.InsertLayerAt(0, std::move(layer));
    return BuildWrapperSprite(&timeline);
}

int CMovieBuilder::SymbolIdForPicture(CBitmapElement* element) {
    if (int found = FindSymbol(kPictureKey, element->m_id))
        return found;
    const int swfId = AppendSymbol(BuildPictureSymbol(element));
    RecordSymbol(kPictureKey, element->m_id, swfId);
    return swfId;
}

int CMovieBuilder::SymbolIdForPicture(int32_t id, bool create) {
    if (int found = FindSymbol(kPictureKey, id))
        return found;
    // Without create this is a pure lookup: nothing is searched in the movie and 0 comes back for
    // a picture not built yet.
    CBitmapElement* element = create ? m_movie->FindImage(id) : nullptr;
    return element ? SymbolIdForPicture(element) : 0;
}

int CMovieBuilder::SymbolIdForSound(CSoundElement* element) {
    if (int found = FindSymbol(kSoundKey, element->m_id))
        return found;
    const int swfId = AppendSymbol(BuildSoundSymbol(element));
    RecordSymbol(kSoundKey, element->m_id, swfId);
    return swfId;
}

int CMovieBuilder::SymbolIdForSound(int32_t id, bool create) {
    if (int found = FindSymbol(kSoundKey, id))
        return found;
    CSoundElement* element = create ? m_movie->FindSound(id) : nullptr;
    return element ? SymbolIdForSound(element) : 0;
}

std::unique_ptr<SWFMovieData::CPicture> CMovieBuilder::BuildPictureSymbol(CBitmapElement* element) {
    auto picture = std::make_unique<SWFMovieData::CPicture>();
    const CBitmapCompression& settings = element->m_compression;
    picture->m_jpegQuality = settings.m_useDefaultQuality ? m_movie->m_jpegQuality : settings.m_quality;
    picture->m_compression = settings.m_mode == CBitmapCompression::Lossless ? SWFMovieData::CPicture::kLossless
                                                                             : SWFMovieData::CPicture::kJpeg;
    picture->m_hasAlpha = element->HasAlpha();
    // A picture larger than a SWF file shows (its own header says so even where it is too large to decode) is
    // none the movie could hold: the build says so rather than leave it out.
    int64_t width = element->GetWidth(), height = element->GetHeight();
    // Only for a picture that has data but no decoded image: the size is then read from the data's
    // header. If that cannot be read either, the element's own size is what gets tested.
    if (!element->GetImage() && !element->GetImageData().empty()) {
        try {
            const quarnel::ImageInfo info = quarnel::ReadImageInfo(element->GetImageData());
            width = info.width;
            height = info.height;
        } catch (const quarnel::ImageError&) {
        }
    }
    // The sides are 64-bit so that the product cannot overflow: 50000 x 50000 is 2,500,000,000,
    // more than a 32-bit int holds. This leaves as ProjectRangeError, not as CBuildError.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        throw ProjectRangeError("the picture \"" + element->m_name + "\" of " + std::to_string(width) + " x " +
                                std::to_string(height) + " px is beyond what a SWF file holds (" +
                                std::to_string(kMaxBitmapSide) + " px a side, " + std::to_string(kMaxBitmapPixels) +
                                " in all)");
    // A picture that does not decode stays without bitmap; the writer leaves it out.
    if (const quarnel::Image* image = element->GetImage(); image && !image->IsEmpty())
        picture->m_image = swfpixels::FromImage(*image, picture->m_hasAlpha);
    ApplyLinkage(*picture, element->m_linkage);
    return picture;
}

// Chooses a target format from the element's export mode, then has the source convert itself into
// a new sound. Where the mode's source of settings is absent, the target keeps SoundFormat's
// defaults.
std::unique_ptr<CSoundImpl> CMovieBuilder::BuildSoundSymbol(CSoundElement* element) {
    SoundFormat target;
    const CSoundImpl* source = element->GetSound();
    const SoundFormat* own = element->GetFormat();
    switch (element->m_exportMode) {
    case SourceQuality:
        if (source) {
            // Codes 1 and 2 give 11025 and 22050; every other code gives 44100.
            target.m_sampleRate = source->m_rateCode == 1 ? 11025 : source->m_rateCode == 2 ? 22050 : 44100;
            target.m_channels = source->m_isStereo + 1;
            // The source's rate is scaled down by 1000 for the target, so 128000 becomes 128. For
            // other format codes the element's own format supplies the rate, if it has one.
            target.m_bitRate = source->m_formatCode == 2 ? source->m_bitRate / 1000
                               : own                     ? own->m_bitRate
                                                         : target.m_bitRate;
        }
        break;
    case CustomQuality:
        if (own)
            target = *own;
        break;
    default:
        target.m_sampleRate = m_movie->m_soundSampleRate;
        target.m_bitRate = m_movie->m_soundBitRate;
        target.m_channels = m_movie->m_soundStereo ? 2 : 1;
        break;
    }
    std::unique_ptr<CSoundImpl> sound(CreateSoundIns());
    if (!sound)
        throw std::bad_alloc();
    // The job is lent for the conversion only. The sound lives on among the built symbols, so the
    // pointer is taken back afterwards.
    sound->SetProgress(m_job);
    // A sound that cannot be converted stays without data; the build goes on.
    if (CSoundImpl* from = element->GetSound())
        from->ConvertTo(*sound, target);
    sound->SetProgress(nullptr);
    ApplyLinkage(*sound, element->m_linkage);
    return sound;
}

std::unique_ptr<SWFMovieData::SoundInfo> CMovieBuilder::BuildFrameSoundInfo(const CFrameSound& frameSound) {
    auto info = std::make_unique<SWFMovieData::SoundInfo>();
    const int id = SymbolIdForSound(frameSound.m_soundId, true);
    info->soundIndex = uint16_t(id);
    // With no such sound the record is still returned, with index 0 and its other fields at their
    // defaults.
    if (id > 0) {
        // Ids are 1-based positions, so id 3 is m_symbols[2]. The cast relies on the id coming
        // from the kSoundKey table, where only results of BuildSoundSymbol are recorded.
        const auto* sound =
            static_cast<const SWFMovieData::CSound*>(m_result->m_property->m_symbols[size_t(id - 1)].get());
        // Uses the sample count and rate of the converted sound, which may differ from those of
        // the source.
        frameSound.ToSoundInfo(*info, sound->m_sampleCount, uint32_t(CSoundImpl::RateOfCode(sound->m_rateCode)));
    }
    return info;
}

void CMovieBuilder::ApplyLinkage(SWFMovieData::CSymbol& symbol, const CLinkage& linkage) {
    if (linkage.m_type != CLinkage::Export)
        return;
    // The first character is a flag, not part of the name: identifier "ball" is stored as "1ball"
    // when exported in the first frame and as "0ball" otherwise. Code that reads m_exportName has
    // to split it off.
    symbol.m_exportName = (linkage.m_exportInFirstFrame ? "1" : "0") + linkage.m_identifier;
    // The class is only queued here; compiling comes at the end of the build.
    if (!linkage.m_className.empty())
        LoadClass(linkage.m_className);
}
