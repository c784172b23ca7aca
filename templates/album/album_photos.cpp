// The album's photos: JPEG copies beside the movie, or pictures inside it with their thumbnails, the page
// clips and the photo information clips.
#include "templates/album/album_builder.h"
#include "templates/album/album_frames.h"

#include "model/bitmap_element.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "platform/image_codec.h"

#include <cstring>

namespace fs = std::filesystem;

namespace {

// Brings the photos into the album. For an external album it writes JPEG copies to the publish
// folder and records their sizes; for an embedded one it turns each picture into a large shape on
// the main timeline and a thumbnail shape. Page clips then hold one clickable thumbnail per photo,
// either a button built from the thumbnail shape or an imported symbol with a script, and
// information clips show a photo's text in five timed lines. Several frame numbers are worked out
// here with the same arithmetic as m_layout, so a change to the layout must reach both.
bool SameFile(const fs::path& a, const fs::path& b) {
    // The target may not exist yet. With an error code fs::equivalent then returns false instead
    // of throwing, which reads as a different file.
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

// Both %d take the same main timeline frame. The button lies in a page clip, so this._parent is
// the main timeline; a click on the photo already shown calls ClearTime but does not jump.
constexpr char kThumbnailButtonScript[] = "on(release)\n{\n\tthis._parent.ClearTime();\n\tif(this._parent._currentFrame "
                                          "!= %d) \n\t\tthis._parent.gotoAndStop(%d);\n}";

} // namespace

bool CAlbumBuilder::PrepareExternalPhotos() {
    std::vector<std::string> names;
    try {
        // The first pass decodes each photo for its name and size before a file is written, so an
        // unreadable photo or a failed naming ends the build with the publish folder untouched.
        for (const std::string& path : m_settings.photoPaths) {
            const quarnel::DecodedImage image = quarnel::DecodeImageFile(path, {false, {}});
            names.push_back(FileNameOfPath(path));
            m_photoSizes.emplace_back(image.First().Width(), image.First().Height());
        }
        const auto unique = MakeUniqueNames(names);
        if (!unique)
            return false;
        std::error_code ec;
        fs::create_directories(m_settings.publishFolder, ec);
        for (size_t j = 0; j < names.size(); ++j) {
            const fs::path source = m_settings.photoPaths[j];
            const fs::path target = fs::path(m_settings.publishFolder) / (*unique)[j];
            // The path is overwritten only after source has been taken from it; from here on the
            // settings hold the bare file name of the copy.
            m_settings.photoPaths[j] = (*unique)[j];
            // A photo chosen from the publish folder itself is already its own copy.
            if (SameFile(source, target))
                continue;
            // Decoding again here means that only one picture is held at a time. The copy is JPEG
            // whatever the format of the source.
            const quarnel::DecodedImage image = quarnel::DecodeImageFile(source, {false, {}});
            quarnel::WriteImageFile(target, quarnel::EncodeJpeg(image.First()));
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool CAlbumBuilder::BuildViewLayer(CLayer* layer) {
    m_frameCursor = 2;
    AppendScript(2, "\nstop();\n");
    const SymbolRec* pane = FindSymbol("ViewPane");
    int32_t paneKind = 0, paneId = 0;
    // ImportSymbol fails when the role has no record, so for template 20 pane is not null in the
    // loop below.
    if (m_templateId == 20 && !ImportSymbol("ViewPane", true, paneKind, paneId))
        return false;
    for (int j = 0; j < m_photoCount; ++j) {
        auto picture = NewBitmapElementFromFile(m_settings.photoPaths[size_t(j)]);
        if (!picture)
            return false;
        const int32_t pictureId = m_movie->AddImage(std::move(picture));
        const CBitmapElement* image = m_movie->FindImage(pictureId);
        if (!image)
            return false;
        const int w = image->GetWidth(), h = image->GetHeight();
        const auto [fw, fh] = FitIntoBox(w, h, m_viewWidth, m_viewHeight);

        const ShapeBox largeBox{m_lineStyleIds[0], int32_t(fw * 0.5), int32_t(fh * 0.5)};
        CShapeElement* large = AddBitmapShape(image, &largeBox);
        ShapeBox thumbBox{m_lineStyleIds[1], m_thumbHalfWidth, m_thumbHalfHeight};
        // Fixed thumbnails all get the full box. Otherwise each is fitted into it, so a fitted
        // size of 80 by 61 gives halves of 40 and 30.
        if (!m_fixedThumbnails) {
            const auto [tw, th] = FitIntoBox(w, h, 2 * m_thumbHalfWidth, 2 * m_thumbHalfHeight);
            thumbBox.halfWidth = tw / 2;
            thumbBox.halfHeight = th / 2;
        }
        CShapeElement* thumb = AddBitmapShape(image, &thumbBox);
        if (!large || !thumb)
            return false;
        m_thumbnailIds[size_t(j)] = thumb->m_id;

        // The cursor steps over page frames, leaving them blank. With 4 photos a page, photos 0 to
        // 3 take frames 3 to 6; photo 4 meets page frame 7 and moves on to 8, the same frame that
        // AlbumLayout::PhotoFrame gives.
        ++m_frameCursor;
        if (m_paged && m_layout.IsPageFrame(m_frameCursor)) {
            EmptyKeyframe(layer, m_frameCursor);
            ++m_frameCursor;
        }
        CFrame* frame = EmptyKeyframe(layer, m_frameCursor);
        if (m_templateId == 20) {
            CInstance* instance =
                AddInstance(frame, paneKind, paneId, pane->x + m_offsetX, pane->y + m_offsetY);
            instance->SetInstanceName(pane->additional);
            // The pane is scaled against the full view box: a picture fitted to a width of 400 in
            // a view 500 wide gives 0.8.
            instance->m_scaleX = double(fw) / m_viewWidth;
            instance->m_scaleY = double(fh) / m_viewHeight;
        }
        AppendScript(m_frameCursor, "\nstop();\n");
        CInstance* shown = AddInstance(frame, ElementKind::Shape, large->m_id, m_viewPicX + m_offsetX,
                                       m_viewPicY + m_offsetY);
        shown->SetBounds(CPoint2D(large->m_left, large->m_top), CPoint2D(large->m_right, large->m_bottom));
    }
    return true;
}

bool CAlbumBuilder::BuildViewPaneLayer(CLayer* layer) {
    const SymbolRec* pane = FindSymbol("ViewPane");
    int32_t kind = 0, id = 0;
    if (!pane || !ImportSymbol("ViewPane", true, kind, id))
        return false;
    for (int f = 3; f <= m_layout.LastFrame(); ++f) {
        // Frame 3 belongs to photo 0, frame 4 to photo 1 and so on, without a gap for page frames,
        // so this fits the unpaged layout. A frame without a recorded size fails the build.
        const size_t j = size_t(f - 3);
        if (j >= m_photoSizes.size())
            return false;
        const auto [fw, fh] = FitIntoBox(m_photoSizes[j].first, m_photoSizes[j].second, m_viewWidth, m_viewHeight);
        CInstance* instance = AddInstance(EmptyKeyframe(layer, f), kind, id, pane->x + m_offsetX, pane->y + m_offsetY);
        instance->SetInstanceName(pane->additional);
        instance->m_scaleX = double(fw) / m_viewWidth;
        instance->m_scaleY = double(fh) / m_viewHeight;
    }
    return true;
}

bool CAlbumBuilder::BuildPageClipLayer(CLayer* layer) {
    const SymbolRec* page = FindSymbol("Page");
    if (!page)
        return false;
    const int perPage = m_perPage;
    // Blank keyframes run from frame 2 to the last page frame, so a clip does not show on into the
    // photo frames after it: 3 pages of 4 photos end at 2 * 5 + 2 = 12.
    if (m_paged)
        for (int f = 2; f <= (m_pageCount - 1) * (perPage + 1) + 2; ++f)
            EmptyKeyframe(layer, f);
    static const std::initializer_list<int> kKeyedByPageFrames = {4, 5, 21, 22, 23, 24, 25, 27, 28};
    const bool keyed =
        std::find(kKeyedByPageFrames.begin(), kKeyedByPageFrames.end(), m_templateId) != kKeyedByPageFrames.end();
    for (int p = 1; p <= m_pageCount; ++p) {
        const int a = m_layout.PageClipFrame(p);
        // For the ids listed above no keyframe is made here. Their frame must already exist on the
        // layer, or the lookup below fails the build.
        if (!keyed)
            EmptyKeyframe(layer, a);
        CFrame* frame = layer->GetFrame(a);
        if (!frame)
            return false;
        CTimeline* clip = m_movie->CreateTimeline(TimelineKind::MovieClip, "");
        if (!clip)
            return false;
        // This instance only refers to the clip so that AssignSymbolName can name the symbol; it
        // is handed over there and not placed on a frame.
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
        m_movie->AssignSymbolName(std::move(item));
        if (!FillPageClip(clip, p))
            return false;
        CInstance* instance =
            AddInstance(frame, ElementKind::MovieClip, clip->m_id, page->x + m_offsetX, page->y + m_offsetY);
        instance->m_colourOn = 1;
        instance->m_colour.Edit().m_alphaMultiply = int32_t(page->alpha);
        instance->m_colour.Edit().m_alphaAdd = 0;
    }
    if (!m_paged)
        EnsureFrame(layer, m_photoCount + 2);
    return true;
}

bool CAlbumBuilder::FillPageClip(CTimeline* clip, int page) {
    CLayer* layer = clip->m_layers.empty() ? nullptr : clip->m_layers.front().get();
    const SymbolRec* rec = FindSymbol("exSmallPicForClick");
    if (!layer || !rec)
        return false;
    CFrame* frame = KeepKeyframe(layer, 1);
    const int first = m_perPage * (page - 1);
    const std::vector<int> grid = SplitFields(rec->additional);
    const int dx = grid.size() > 0 ? grid[0] : 0, dy = grid.size() > 1 ? grid[1] : 0;
    const int columns = grid.size() > 2 ? grid[2] : 1;
    const std::string* picBtn = FindAction("PicBtnMC");
    int32_t kind = 0, id = 0;
    // The last page may be short: with 10 photos and 4 a page, page 3 starts at first = 8 and
    // stops after photos 8 and 9.
    for (int i = 1; i <= m_perPage && first + i <= m_photoCount; ++i) {
        const int j = first + i - 1;
        const auto [column, row] = GridCell(i, columns);
        const double x = rec->x + m_offsetX + double(column) * dx;
        const double y = rec->y + m_offsetY + double(row) * dy;
        if (m_settings.embedded) {
            const int button = MakeThumbnailButton(j);
            if (!button)
                return false;
            // The main timeline frame of photo j. With 4 a page, item 1 of page 2 is photo 4: its
            // frame is 1 * 5 + 1 + 2 = 8 when paged and 4 + 1 + 2 = 7 when not.
            const int target = m_paged ? (page - 1) * (m_perPage + 1) + i + 2 : first + i + 2;
            const auto script = FormatActionText(kThumbnailButtonScript, {target, target});
            AddInstance(frame, ElementKind::Button, button, x, y)->m_instanceScript = *script;
        } else {
            // One import per page clip: the later items reuse the kind and id set by the first.
            if (i == 1 && !m_movie->ImportFile(rec->path, &kind, &id))
                return false;
            const auto script = picBtn ? FormatActionText(*picBtn, {j}) : std::nullopt;
            if (!script)
                return false;
            CInstance* instance = AddInstance(frame, kind, id, x, y);
            instance->m_instanceScript = *script;
            instance->m_colourOn = 1;
            instance->m_colour.Edit().m_alphaMultiply = int32_t(rec->alpha);
            instance->m_colour.Edit().m_alphaAdd = 0;
        }
    }
    frame->m_script = "stop();";
    layer->RefreshSpans();
    return true;
}

// Returns the button's id, or 0 as the sign of failure that FillPageClip tests. The thumbnail
// shape must already be in the movie.
int CAlbumBuilder::MakeThumbnailButton(int photo) {
    CTimeline* button = m_movie->CreateTimeline(TimelineKind::Button, "");
    if (!button || button->m_layers.empty() || !m_movie->FindShape(m_thumbnailIds[size_t(photo)]))
        return 0;
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::Button, button->m_id);
    m_movie->AssignSymbolName(std::move(item));
    CLayer* layer = button->m_layers.front().get();
    // The four frames of a Flash button are its up, over, down and hit states. The same shape on
    // each keeps the look unchanged and makes the picture itself the clickable area.
    for (int f = 1; f <= 4; ++f) {
        CFrame* frame = f == 1 ? KeepKeyframe(layer, 1) : EmptyKeyframe(layer, f);
        AddInstance(frame, ElementKind::Shape, m_thumbnailIds[size_t(photo)], m_offsetX, m_offsetY);
    }
    layer->RefreshSpans();
    return button->m_id;
}

bool CAlbumBuilder::BuildPhotoInfoLayer(CLayer* layer) {
    const SymbolRec* rec = FindSymbol("PhotoInfo");
    if (!rec)
        return false;
    int j = 0;
    for (int f = 3; f <= m_layout.LastFrame(); ++f) {
        CFrame* frame = EmptyKeyframe(layer, f);
        if (m_paged && m_layout.IsPageFrame(f))
            continue;
        int32_t kind = 0, id = 0;
        // Each photo needs its own import, because FillInformationClip rewrites the clip's text
        // and adds layers to it; a shared clip would mix the photos' texts.
        if (!m_movie->ImportFile(rec->path, &kind, &id))
            return false;
        // The index moves on only at photo frames, so skipped page frames do not shift the texts.
        // A photo without a text gets an empty one.
        const size_t photo = size_t(j++);
        const std::string text = photo < m_settings.informationTexts.size() ? m_settings.informationTexts[photo] : "";
        if (!FillInformationClip(id, text))
            return false;
        AddInstance(frame, kind, id, rec->x + m_offsetX, rec->y + m_offsetY);
    }
    return true;
}

bool CAlbumBuilder::FillInformationClip(int32_t clipId, const std::string& text) {
    CTimeline* clip = m_movie->FindTimelineOfKind(TimelineKind::MovieClip, clipId);
    const SymbolRec* rec = FindSymbol("PhotoInfo");
    if (!clip || !rec)
        return false;
    const std::vector<std::string> parts = SplitInformation(text);
    const std::vector<int> fields = SplitFields(rec->additional);
    // The fields are the frames per line, the colour and the font size. At least 2 frames are
    // needed: with 1, the blank keyframe that ends a line would fall on the frame where it starts
    // and wipe it.
    if (fields.empty() || fields[0] < 2)
        return false;
    const int n = fields[0];
    const int colour = fields.size() > 1 ? fields[1] : 0;
    const int size = fields.size() > 2 ? fields[2] : 0;

    CLayer* first = clip->FindLayer(1);
    CFrame* start = first ? first->GetFrame(1) : nullptr;
    CInstance* shown = start ? start->FirstInstance() : nullptr;
    CTextElement* original =
        shown && shown->FirstKind() == ElementKind::Text ? m_movie->FindLibraryObject(shown->FirstElementId()) : nullptr;
    if (!original || original->m_runs.empty())
        return false;
    // The name sits in a fixed-size buffer, so strnlen stops at its end even if no terminator is
    // found.
    const std::string font(original->m_runs.front()->m_fontName.data(),
                           strnlen(original->m_runs.front()->m_fontName.data(), original->m_runs.front()->m_fontName.size()));
    const int32_t fontSize = size > 0 ? size : original->m_runs.front()->m_fontSize;
    const int32_t left = original->m_left, top = original->m_top;
    const int32_t width = original->m_right - original->m_left, height = original->m_bottom - original->m_top;
    const uint8_t alignment = original->m_runs.front()->m_alignment;
    const std::unique_ptr<CTextElement> pattern = original->Clone();
    auto setLine = [&](CTextElement& element, const std::string& line) {
        element.SetPlainText(line, font, fontSize, left, top, width, height);
        // The style's alignment too: its text is centred under the photo.
        for (auto& run : element.m_runs) {
            run->m_colour = colour;
            run->m_fontWeight = 700;
            run->m_alignment = alignment;
        }
    };
    setLine(*original, parts[0]);
    const double x = shown->m_positionX, y = shown->m_positionY;
    EmptyKeyframe(first, n);
    for (int o = 2; o <= 5; ++o) {
        if (!clip->CreateLayer("", o, false))
            return false;
        CLayer* layer = clip->FindLayer(o);
        if (!layer)
            return false;
        CFrame* frame = KeepKeyframe(layer, (o - 1) * n + 1);
        std::unique_ptr<CTextElement> copy = pattern->Clone();
        setLine(*copy, parts[size_t(o - 1)]);
        const int32_t textId = m_movie->AddLibraryObject(std::move(copy));
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::Text, textId);
        m_movie->AssignSymbolName(std::move(item));
        AddInstance(frame, ElementKind::Text, textId, x, y);
        EmptyKeyframe(layer, o * n);
        layer->RefreshSpans();
    }
    first->RefreshSpans();
    return true;
}
