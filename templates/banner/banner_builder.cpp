// The banner movie: one scene with an action layer, a layer per style symbol and a clickable background.
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

#include "model/bitmap_element.h"
#include "model/frame.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "model/timeline_kind.h"
#include "platform/message_sink.h"
#include "templates/common/action_text.h"

#include <algorithm>

namespace {

std::string SymbolName(uint32_t n) {
    return "Symbol " + std::to_string(n);
}

// A layer appended below the others with the scene's next id, which is also its position.
CLayer* AppendLayer(CTimeline& scene) {
    auto layer = std::make_unique<CLayer>();
    // The counter is raised at once, so the next layer appended gets another id, and BuildLayers
    // can take the last id given as m_nextLayerId - 1.
    layer->m_id = scene.m_nextLayerId++;
    layer->m_position = layer->m_id;
    layer->m_timelineId = scene.m_id;
    return scene.InsertLayerAt(scene.m_layers.size(), std::move(layer));
}

// The size of the picture a file decodes to; false when it does not.
bool PictureSize(const std::string& path, int& width, int& height) {
    // The probe belongs to this function alone and is released on return; it is never added to the
    // movie. The sizes are zeroed first, so a caller reads 0 and 0 when no probe could be made.
    const std::unique_ptr<CBitmapElement> probe = NewBitmapElementFromFile(path);
    width = height = 0;
    return probe && GetImageSize(*probe, width, height) && width > 0 && height > 0;
}

} // namespace

// Returns 1 only when every step succeeded. The layers come before ReplaceTexts, which addresses
// the movie's texts by index and needs them in place, and the symbol names are synchronised last,
// once all items exist. The name, stage size and frame rate are written before the layers are
// tried, so a return of 0 from there on leaves a changed movie behind.
int CBannerBuilder::BuildMovie() {
    if (!m_movie)
        return 0;
    // A style without its design size has no scale to place its symbols by.
    if (m_settings.templateWidth <= 0 || m_settings.templateHeight <= 0) {
        quarnel::ShowMessage(BannerStrings::kBuildFailed, quarnel::MessageKind::Warning, quarnel::MessageButtons::Ok,
                             BannerStrings::kCaption);
        return 0;
    }
    m_movie->m_name = BannerStrings::kMovieName;
    m_movie->m_stageWidth = m_settings.width;
    m_movie->m_stageHeight = m_settings.height;
    m_movie->m_frameRate = m_settings.frameRate;
    // A movie that already has scenes keeps them: the first one is renamed and built into, and no
    // second one is made.
    if (m_movie->m_scenes.empty())
        m_movie->CreateScene(BannerStrings::kSceneName);
    if (m_movie->m_scenes.empty())
        return 0;
    m_movie->m_scenes.front()->m_name = BannerStrings::kSceneName;
    if (!BuildLayers()) {
        quarnel::ShowMessage(BannerStrings::kBuildFailed, quarnel::MessageKind::Warning, quarnel::MessageButtons::Ok,
                             BannerStrings::kCaption);
        return 0;
    }
    if (!ReplaceTexts())
        return 0;
    SyncAllSymbolNames();
    return 1;
}

// The scene's existing first layer goes to the script when there is one, otherwise to the first
// symbol, or it stays as it is when there are no symbols either. Further layers are appended below
// it, the background last and so at the bottom. With a script, three symbols and a background, a
// scene that started with one layer ends with five.
int CBannerBuilder::BuildLayers() {
    CTimeline& scene = *m_movie->m_scenes.front();
    if (scene.m_layers.empty())
        return 0;
    CLayer* first = scene.m_layers.front().get();
    bool firstTaken = false;
    if (m_settings.actionFlag) {
        if (!FillLayer(first, first->m_id, nullptr))
            return 0;
        firstTaken = true;
    }
    for (int n = 0; n < SymbolCount(); ++n) {
        CLayer* layer = first;
        if (firstTaken)
            layer = AppendLayer(scene);
        firstTaken = true;
        // A fresh record for each symbol gives it the defaults again. ReadSymbol leaves them for
        // whatever is missing, so a record kept between rounds would hand one symbol's values to
        // the next.
        BannerSymbol symbol;
        ReadSymbol(n, symbol);
        // A kind the model does not know is a normal layer.
        layer->m_kind = symbol.layerKind >= 0 && symbol.layerKind <= int32_t(LayerKind::Effect)
                            ? static_cast<LayerKind>(symbol.layerKind)
                            : LayerKind::Normal;
        // A masked layer is masked by the mask layer above it.
        if (layer->m_kind == LayerKind::Masked)
            for (auto it = scene.m_layers.rbegin(); it != scene.m_layers.rend(); ++it)
                if (it->get() != layer && (*it)->m_kind == LayerKind::Mask) {
                    // The search runs from the bottom up and stops at the first mask, so the
                    // nearest one wins: in the order mask A, masked, mask B, masked, the last
                    // layer gets B. Without a mask above, m_maskId is left as it was.
                    layer->m_maskId = (*it)->m_id;
                    break;
                }
        layer->m_ownerId = scene.m_id;
        layer->m_excluded = false;
        if (!FillLayer(layer, layer->m_id, &symbol))
            return 0;
    }
    // The nodes are only handles into the document that m_config owns, so they are dropped before
    // it is freed. After this SymbolCount() is 0, and another build needs the style's
    // configuration read again.
    m_symbols.clear();
    m_config.reset();
    if (m_settings.backgroundFlag) {
        CLayer* layer = AppendLayer(scene);
        // This switches both FillLayer and PlaceItem to the background. It must not be set before
        // the symbol loop has ended, because PlaceItem tests it first and would place the
        // background on every symbol's layer.
        m_settings.backgroundPass = true;
        if (!FillLayer(layer, layer->m_id, nullptr))
            return 0;
    }
    std::vector<CLayer*> layers;
    for (const auto& layer : scene.m_layers)
        layers.push_back(layer.get());
    // The numbers run down from the last id given, so the top layer gets the highest: with a next
    // id of 6, five layers are numbered 5 to 1.
    NameLayers(layers, scene.m_nextLayerId - 1);
    return 1;
}

// A layer gets either the script or one placed item. A null symbol stands for the script or the
// background, told apart by backgroundPass.
int CBannerBuilder::FillLayer(CLayer* layer, int32_t layerId, const BannerSymbol* symbol) {
    if (layer->m_frames.empty())
        layer->InsertKeyframe(1, 1);
    CFrame* frame = layer->GetFrame(1);
    if (!frame)
        return 0;
    // The script's layer is recognised by its id of 1. If the first layer had another id, the call
    // would go on to PlaceItem, which returns 0 without a symbol, and the build would fail.
    if (m_settings.actionFlag && layerId == 1 && !m_settings.backgroundPass && !symbol) {
        // The style's script receives one value: whether the banner is built in the editor.
        const auto script =
            FormatActionText(m_settings.actionText, {std::string(m_settings.editorFlag ? "true" : "false")});
        if (!script)
            return 0;
        frame->m_script = *script;
        return 1;
    }
    if (!PlaceItem(layer, symbol))
        return 0;
    // Frame 1 holds the item and the later frames extend it: 10 frames per layer add frames 2 to
    // 10, while 1 or less adds none. The script's layer returned earlier and keeps its single
    // frame.
    for (int n = 2; n <= m_settings.framesPerLayer; ++n)
        layer->AddFrame(n);
    return 1;
}

int CBannerBuilder::PlaceItem(CLayer* layer, const BannerSymbol* symbol) {
    CFrame* frame = layer->GetFrame(1);
    if (!frame)
        return 0;
    const double w = m_settings.width, h = m_settings.height;
    // BuildMovie has already refused a design size of zero or less, so these divisions are
    // defined. As w and h are doubles, a banner of 300 over a design width of 200 gives 1.5 and
    // not 1.
    const double sx = w / m_settings.templateWidth, sy = h / m_settings.templateHeight;

    if (m_settings.backgroundPass) {
        // The background: a movie clip "back_image" that shows the picture, clickable with a URL.
        auto owned = std::make_unique<CInstance>();
        // The 0 holds the place of the clip's id, which is filled in below once it has been drawn.
        // The shape inside the clip is handled in the same way.
        owned->m_refs.emplace_back(ElementKind::MovieClip, 0);
        CInstance* instance = frame->AddInstance(std::move(owned), *m_movie);
        instance->m_positionX = instance->m_positionY = 2000.0;
        ++m_movie->m_objectIdCounter;
        instance->m_instanceId = ++m_movie->m_symbolCounter;
        instance->m_libraryName = BannerStrings::kBackgroundClip;
        const int32_t clipId = ++m_movie->m_timelineIdCounter;
        instance->m_refs.front().m_elementId = clipId;
        instance->m_scaleX = sx;
        instance->m_scaleY = sy;

        CTimeline* clip = m_movie->CreateTimeline(TimelineKind::MovieClip, "");
        if (!clip || clip->m_layers.empty())
            return 0;
        clip->m_id = clipId;
        clip->m_name = BannerStrings::kBackgroundClip;
        // The clip received its final id and name only after CreateTimeline, so the indexes are
        // dropped once both are set and before anything else refers to the clip.
        m_movie->ForgetIndexes();
        // This second instance is the clip's entry among the named symbols, apart from the one
        // placed on the frame. Both refer to clipId, and its ownership passes to the movie.
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::MovieClip, clipId);
        item->m_libraryName = BannerStrings::kBackgroundClip;
        m_movie->AssignSymbolName(std::move(item));

        // URL and target stand inside quoted literals of the script, where a bare quote mark would
        // end the literal early, hence the escaping. Without a URL no script is set and the
        // background does not react to clicks.
        if (m_settings.urlFlag)
            instance->m_instanceScript = "on(release) \n{\n\t_root.getURL(\"" + EscapeStringLiteral(m_settings.url) +
                                         "\",\"" + EscapeStringLiteral(m_settings.target) + "\");\n}";

        CLayer* clipLayer = clip->m_layers.front().get();
        if (clipLayer->m_frames.empty())
            clipLayer->InsertKeyframe(1, 1);
        CFrame* clipFrame = clipLayer->GetFrame(1);
        if (!clipFrame)
            return 0;
        auto innerOwned = std::make_unique<CInstance>();
        innerOwned->m_refs.emplace_back(ElementKind::Shape, 0);
        CInstance* inner = clipFrame->AddInstance(std::move(innerOwned), *m_movie);
        inner->m_positionX = inner->m_positionY = 2000.0;

        const CBitmapElement* picture =
            AddBackgroundPicture(m_settings.backgroundPath, m_settings.backgroundFileName);
        int imageWidth = 0, imageHeight = 0;
        // The size is measured from the file itself, apart from the picture just added. A failure
        // here counts only for "Tiled" and "Stretch"; any other position goes on to
        // AddBitmapShape.
        const bool decoded = PictureSize(m_settings.backgroundPath, imageWidth, imageHeight);
        const std::string& position = m_settings.backgroundPosition;
        // Tiling and stretching need the picture's size: a file that does not decode fails the build.
        if ((position == "Tiled" || position == "Stretch") && !decoded)
            return 0;
        const CShapeElement* shape = position == "Tiled" ? AddTiledShape(picture) : AddBitmapShape(picture, nullptr);
        if (!shape)
            return 0;
        // Stretched, the picture covers the style's design size inside the clip, which the clip's own scale
        // above takes to the banner's: one scale from the picture to the banner in all.
        if (position == "Stretch") {
            // For a picture 200 wide, a design width of 400 and a banner of 800, this scale is 2
            // and the clip's is 2, which makes 800. Both image sizes are above zero here, since an
            // undecoded file has already returned.
            inner->m_scaleX = double(m_settings.templateWidth) / imageWidth;
            inner->m_scaleY = double(m_settings.templateHeight) / imageHeight;
        }
        // The counter is raised first and then read again for the name, so the id and the "Symbol"
        // number agree.
        inner->m_instanceId = int32_t(++m_movie->m_objectIdCounter);
        inner->m_libraryName = SymbolName(m_movie->m_objectIdCounter);
        inner->m_refs.front().m_elementId = shape->m_id;
        return 1;
    }

    if (!symbol)
        return 0;
    int32_t kind = 0, id = 0;
    // An import that does not return 1 fails the whole build, so a symbol is never skipped
    // silently. On success kind and id say what the new instance refers to.
    if (symbol->path.empty() || m_movie->ImportFile(symbol->path.string(), &kind, &id) != 1)
        return 0;
    auto owned = std::make_unique<CInstance>();
    owned->m_refs.emplace_back(kind, id);
    CInstance* instance = frame->AddInstance(std::move(owned), *m_movie);
    const auto& t = symbol->transform;
    // 2000 is the banner's centre, and the symbol's distance from it is scaled with the banner.
    // With a design width of 400, a banner of 800 and x = 100, this is 2000 - (0.5 - 0.25) * 800 =
    // 1800, which is 200 pixels from the left edge at 1600.
    instance->m_positionX = 2000.0 - (0.5 - t[0] / m_settings.templateWidth) * w;
    instance->m_positionY = 2000.0 - (0.5 - t[1] / m_settings.templateHeight) * h;
    instance->m_scaleX = sx * t[2];
    instance->m_scaleY = sy * t[3];
    instance->SetInstanceName(symbol->instanceName);
    instance->m_instanceScript = symbol->script;
    const auto& c = symbol->colour;
    // Only the low byte of the switch counts, so 256 is off. When it is off, the instance's colour
    // is not touched at all.
    if (const uint8_t on = uint8_t(c[0] & 0xFF)) {
        instance->m_colourOn = on;
        // In both groups of the array alpha comes before red, green and blue: the multipliers are
        // at 1 and 2 to 4, the offsets at 5 and 6 to 8.
        instance->m_colour.Edit().m_redMultiply = c[2], instance->m_colour.Edit().m_greenMultiply = c[3],
        instance->m_colour.Edit().m_blueMultiply = c[4];
        instance->m_colour.Edit().m_alphaMultiply = c[1];
        instance->m_colour.Edit().m_redAdd = c[6], instance->m_colour.Edit().m_greenAdd = c[7],
        instance->m_colour.Edit().m_blueAdd = c[8];
        instance->m_colour.Edit().m_alphaAdd = c[5];
    }
    // The counter never moves back over ids already given.
    m_movie->m_objectIdCounter =
        std::max(m_movie->m_objectIdCounter, uint32_t(m_movie->m_libraryItems.size()));
    instance->m_instanceId = m_movie->m_symbolCounter;
    instance->m_libraryName = SymbolName(uint32_t(m_movie->m_symbolCounter));
    return 1;
}

// Expects the layers from top to bottom, with n as the number of the first. A mask carries the
// number of the layer below it and a masked layer names both: a mask at n = 4 is "Mask Layer 3",
// and the masked layer under it is "Masked Layer 4-3".
void CBannerBuilder::NameLayers(const std::vector<CLayer*>& layers, int n) {
    for (CLayer* layer : layers) {
        switch (layer->m_kind) {
        case LayerKind::Mask:
            layer->m_name = "Mask Layer " + std::to_string(n - 1);
            layer->m_flags = 5;
            break;
        case LayerKind::Masked:
            layer->m_name = "Masked Layer " + std::to_string(n + 1) + "-" + std::to_string(n);
            layer->m_flags = 5;
            break;
        default:
            layer->m_name = "Layer " + std::to_string(n);
            break;
        }
        // Layers of every kind use up a number, so the numbering has no gaps.
        --n;
    }
}

CBitmapElement* CBannerBuilder::AddBackgroundPicture(const std::string& path, const std::string& name) {
    auto picture = std::make_unique<CBitmapElement>();
    // The movie takes ownership in AddImage. The raw pointer is taken before the move, because
    // picture is null afterwards.
    CBitmapElement* raw = picture.get();
    m_movie->AddImage(std::move(picture));
    raw->LoadFromFile(path);
    // The style's own name, even when the user chose another file.
    raw->SetNameAndPath(name.c_str(), path.c_str());
    return raw;
}

CShapeElement* CBannerBuilder::AddTiledShape(const CBitmapElement* picture) {
    if (!picture)
        return nullptr;
    int imageWidth = 0, imageHeight = 0;
    if (!PictureSize(m_settings.backgroundPath, imageWidth, imageHeight))
        return nullptr;
    // The banner's rectangle, its picture repeated from the top-left corner.
    CShapeElement* shape = NewShapeFromBitmapOfSize(-picture->m_id, 0, 0, *m_movie);
    // The rectangle is centred on the shape's origin: a banner of 300 by 100 runs from -150 to 150
    // and from -50 to 50.
    const double hw = m_settings.width * 0.5, hh = m_settings.height * 0.5;
    shape->m_left = -hw, shape->m_top = -hh, shape->m_right = hw, shape->m_bottom = hh;
    shape->m_fill.m_fillXHandle = CPoint2D(hw, 0.0);
    shape->m_fill.m_fillYHandle = CPoint2D(0.0, -hh);
    shape->m_fill.m_cornerX = {-hw, hw, hw, -hw};
    shape->m_fill.m_cornerY = {-hh, -hh, hh, hh};
    // The first tile's centre lies half a picture in from the top-left corner. The half is a whole
    // number: a picture 51 wide in a banner of 300 gives 25 - 150 = -125.
    shape->m_fill.m_fillCentre = CPoint2D(double(unsigned(imageWidth) / 2u) - hw, double(unsigned(imageHeight) / 2u) - hh);
    CFillRegion& region = shape->m_regions.front();
    region.m_start = CPoint2D(-hw, -hh);
    // The region starts at the top-left corner, and the four ends lead round the rectangle and
    // back there, which closes it. Each control point equals its end, so the edges are straight.
    const CPoint2D corners[] = {{hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
    for (size_t k = 0; k < region.m_points.size() && k < 4; ++k)
        region.m_points[k].m_end = region.m_points[k].m_control = corners[k];
    return shape;
}

int CBannerBuilder::ReplaceTexts() {
    // A count of 7 becomes 5, the size of the settings' arrays, and a negative one becomes 0,
    // which succeeds without changing a text. Texts of the movie beyond the count keep their
    // content.
    const int count = std::clamp(m_settings.textCount, 0, BannerSettings::kTexts);
    if (m_movie->m_texts.size() < size_t(count))
        return 0;
    for (int i = 0; i < count; ++i) {
        CTextElement& text = *m_movie->m_texts[size_t(i)];
        // A text without runs has no format to keep.
        if (text.m_runs.empty())
            return 0;
        const CTextRun& first = *text.m_runs.front();
        // These are copies because SetPlainText replaces the runs, after which the reference to
        // the first one must not be used.
        const int32_t size = first.m_fontSize, weight = first.m_fontWeight, colour = first.m_colour;
        const uint8_t italic = first.m_italic, option = first.m_formatByte, alignment = first.m_alignment;
        const int32_t left = text.m_left, top = text.m_top;
        const int32_t width = text.m_right - text.m_left, height = text.m_bottom - text.m_top;
        text.SetPlainText(m_settings.texts[size_t(i)], m_settings.fonts[size_t(i)], size, left, top, width, height);
        // New runs are italic and regular: with the kept format their glyphs are built again, and laid out
        // with their own advances, so that the shapes the movie shows are the format's.
        for (const auto& run : text.m_runs) {
            run->m_fontWeight = weight;
            run->m_italic = italic;
            run->m_colour = colour;
            run->m_formatByte = option;
            // A text centred in its button stays centred.
            run->m_alignment = alignment;
            run->BuildGlyphs();
        }
        text.LayoutRuns(left, top, width, height);
    }
    return 1;
}
