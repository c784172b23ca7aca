/*
 * Builds instances of shapes, symbols and texts and places them in the current movie. A drop on
 * the stage enters at PlaceLibraryItemOnStage, which turns the pixel into movie coordinates, picks
 * a placement by element kind and, once something is placed, refreshes the views and records one
 * undo step. Instances are built unplaced as unique_ptr and handed over to a layer or frame; from
 * then on the code holds a raw pointer to the placed one. A text goes from the in-place editor
 * into an element, then a library item, then a placed instance of that item.
 */
#include "editor/stage/operations/item_factory.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/editing_seams.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/text_editor_seam.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/geometry.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

namespace {

// The kinds that are looked up as timelines of their own: they can nest in one another, and their
// instances take the timeline's registration point as origin.
bool IsSymbolKind(int32_t kind) {
    return kind == ElementKind::Group || kind == ElementKind::Button || kind == ElementKind::MovieClip ||
           kind == ElementKind::Graphic;
}

// The placed instance becomes the selection.
void SelectPlaced(const CInstance* placed) {
    // Placement results come here unchecked, so a null leaves the selection as it was.
    if (!placed)
        return;
    const int32_t id = placed->m_instanceId;
    SetSelection(placed->m_layerId, placed->m_frameNumber, &id, 1);
}

// An instance dropped from the library: the settings a component file carried for it (kept by the source
// movie), a layer of its own, and the selection.
CInstance* PlaceDropped(std::unique_ptr<CInstance> instance, CMovieModel* source) {
    if (!instance)
        return nullptr;
    // The settings go in before PlaceOnNewLayer takes ownership of the instance. Without a source
    // movie the current movie's pending settings are used.
    if (CMovieModel* movie = source ? source : GetCurrentMovie())
        ApplyPendingInstance(instance.get(), *movie);
    CInstance* placed = PlaceOnNewLayer(std::move(instance));
    SelectPlaced(placed);
    return placed;
}

// A picture dropped on the stage: a rectangle of its size filled with it (the current fill becomes that
// bitmap fill), drawn without a stroke.
CInstance* PlacePicture(int32_t imageId, double x, double y) {
    // A picture the movie does not have leaves the current fill as it is.
    if (!FindMovieImage(imageId))
        return nullptr;
    ClearTimelineSelection();
    CEditorState& state = GetEditorState();
    state.SetFill(FillType::Bitmap, state.m_fillColour, state.m_fillAlpha, 0, nullptr, nullptr, imageId, false);
    RedrawStage(true);
    // The rectangle is made with the editor state's stroke width, so the width is zero only during
    // that call. It goes back before the check for failure, so both ways out keep the user's
    // width. The bitmap fill, by contrast, stays current.
    const float strokeWidth = state.m_strokeWidth;
    state.m_strokeWidth = 0.0f;
    const int32_t shapeId = AddImageRectangleShape(imageId);
    state.m_strokeWidth = strokeWidth;
    if (shapeId == -1)
        return nullptr;
    CInstance* placed = PlaceOnNewLayer(NewShapeInstance(shapeId, x, y, 0.0));
    SelectPlaced(placed);
    return placed;
}

// The symbol of the library item would hold the timeline being edited (itself, or one of the symbols
// inside it).
bool NestsInItself(const CInstance& item, const CMovieModel& movie) {
    const CTimeline* edited = GetCurrentTimeline();
    if (!edited || edited->m_kind == TimelineKind::Scene)
        return false;
    // An item whose first kind maps to no timeline kind has no symbol to search, so it cannot
    // nest.
    const TimelineKind kind = IndexToTimelineKind(item.FirstKind());
    const CTimeline* symbol = kind != kNoTimelineKind ? movie.FindTimelineOfKind(kind, item.FirstElementId()) : nullptr;
    return symbol && symbol->ContainsTimeline(TimelineKindToIndex(edited->m_kind), edited->m_id, &movie);
}

// The layer a dropped sound goes to, with an empty layer above it; the frame its sound layers end at, when
// it is placed after the sounds an empty first layer heads already.
CLayer* ChooseSoundLayer(CTimeline& timeline, int32_t& end) {
    // Without layers two are made: the first takes the sound, the second lies above it. A single
    // empty layer takes the sound itself and gets a new one above. A first layer with content
    // stays below two new ones. Null means that a layer could not be made.
    end = 0;
    auto newTop = [&] { return timeline.CreateLayer("", 1, false); };
    if (timeline.m_layers.empty()) {
        CLayer* lower = newTop();
        return lower && newTop() ? lower : nullptr;
    }
    CLayer* first = timeline.m_layers.front().get();
    if (timeline.m_layers.size() == 1) {
        CLayer* made = newTop();
        if (!made)
            return nullptr;
        if (first->IsEmpty())
            return first;
        return newTop() ? made : nullptr;
    }
    // An empty first layer with others below it already serves as the layer above, so only one
    // layer is made.
    if (first->IsEmpty()) {
        const CLayer* next = first->NextLayer();
        int32_t start = 0, kind = kBarNone;
        // GetBarRange may have written end for a bar of another kind, so end goes back to 0 unless
        // the bar is a sound group's.
        if (!(next && next->IsSoundLayer() && first->GetBarRange(GetCurrentMovie(), start, end, kind) && kind == kBarSoundGroup))
            end = 0;
        return timeline.InsertNewLayer(first);
    }
    CLayer* lower = newTop();
    return lower && newTop() ? lower : nullptr;
}

// The runs of the editor, handed over to the text.
void MoveRunsInto(CTextElement& text, ITextEditorSource& editor) {
    // The runs keep their glyphs about their own positions, as this model draws and builds them.
    text.m_runs = editor.TakeRuns();
    // The box is relative to the text itself, from (0, 0) to the editor's width and height; the
    // position on the stage belongs to the instance.
    text.m_left = text.m_top = 0;
    text.m_right = editor.GetBoxWidth();
    text.m_bottom = editor.GetBoxHeight();
}

} // namespace

// ---- Lookups ----

CTextElement* FindTextElementById(int32_t textId) {
    return FindMovieLibraryObject(textId);
}

CShapeElement* FindShapeById(int32_t shapeId) {
    return FindMovieShape(shapeId);
}

int32_t AddSoundToCurrentMovie(std::unique_ptr<CSoundElement> sound) {
    CMovieModel* movie = GetCurrentMovie();
    return movie && sound ? movie->AddSound(std::move(sound)) : 0;
}

// ---- Instances ----

std::unique_ptr<CInstance> NewInstanceFromItem(int32_t id, double x, double y, bool isShape, const CMovieModel* movie) {
    if (!movie)
        movie = GetCurrentMovie();
    if (!movie)
        return nullptr;
    std::unique_ptr<CInstance> instance;
    if (isShape) {
        const CShapeElement* shape = movie->FindShape(id);
        if (!shape)
            return nullptr;
        instance = NewInstanceAt(ElementKind::Shape, id, x, y, x, y);
        SetBoundsOf(*instance, *shape);
    } else {
        const CInstance* item = movie->FindLibraryItem(id);
        // An item without references has no first element to take the kind and id from.
        if (!item || item->m_refs.empty())
            return nullptr;
        instance = NewInstanceAt(item->FirstKind(), item->FirstElementId(), x, y, x, y);
        instance->m_libraryName = item->m_libraryName;
        instance->SetBounds(item->m_box->m_boundsMin, item->m_box->m_boundsMax);
    }
    const int32_t kind = instance->FirstKind();
    if (IsSymbolKind(kind)) {
        // The origin that NewInstanceAt got, the drop point, is replaced for a symbol by its
        // timeline's registration point, or by (0, 0) when the movie has no such timeline.
        instance->m_originX = instance->m_originY = 0.0;
        if (const CTimeline* symbol =
                movie->FindTimelineOfKind(IndexToTimelineKind(kind), instance->FirstElementId())) {
            instance->m_originX = symbol->m_registrationX;
            instance->m_originY = symbol->m_registrationY;
        }
    }
    return instance;
}

// Reads the box from the library, so the text must already be there under textId. For an unknown
// id the instance still comes back, with the bounds NewInstanceAt gave it.
std::unique_ptr<CInstance> NewTextInstance(int32_t textId, double x, double y, double ox, double oy) {
    auto instance = NewInstanceAt(ElementKind::Text, textId, x, y, ox, oy);
    if (const CTextElement* text = FindMovieLibraryObject(textId)) {
        instance->SetBounds(CPoint2D(text->m_left, text->m_top), CPoint2D(text->m_right, text->m_bottom));
    }
    return instance;
}

// ---- Placement ----

CInstance* PlaceElementInCurrentFrame(int32_t itemId, double x, double y, bool keyframe) {
    std::unique_ptr<CInstance> instance = NewInstanceFromItem(itemId, x, y, false);
    CLayer* layer = GetCurrentLayer();
    CFrame* frame = GetCurrentFrame(true);
    if (!instance || !layer || !frame)
        return nullptr;
    // With keyframes at 1 and 10 and frame 5 displayed, true adds the instance to frame 1, while
    // false adds it to frame 5, which then becomes a keyframe.
    if (keyframe) {
        frame = FindGoverningKeyframe(layer, frame);
        if (!frame) {
            quarnel::ShowMessage(std::string(StageStrings::kNoFrameToDrawInto), quarnel::MessageKind::Error);
            return nullptr;
        }
    }
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return nullptr;
    CInstance* placed = frame->AddInstance(std::move(instance), *movie);
    MarkFrameContentChanged(*layer, *frame);
    return placed;
}

int PlaceLibraryItemOnStage(int32_t id, int32_t kind, double stageX, double stageY, CMovieModel* source) {
    double originX = 0, originY = 0, scrollX = 0, scrollY = 0, zoom = 1;
    int32_t border = 0;
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !GetCurrentViewTransform(originX, originY, scrollX, scrollY, zoom, border) || zoom == 0)
        return 0;
    // The inverse of the view transform, hence the refusal of zoom 0 above. With border 10, zoom 2
    // and scrollX 30, stageX 110 gives (110 - 10) / 2 + 30 = 80.
    const double x = (stageX - border) / zoom + scrollX, y = (stageY - border) / zoom + scrollY;
    bool placed = false;
    int undoStep = kPlaceItemUndoStep;
    switch (kind) {
    case ElementKind::Image:
        placed = PlacePicture(id, x, y) != nullptr;
        undoStep = kPlacePictureUndoStep;
        break;
    case ElementKind::Sound:
        placed = PlaceSoundOnNewLayer(id);
        undoStep = kPlaceSoundUndoStep;
        break;
    case ElementKind::Shape:
        placed = PlaceDropped(NewInstanceFromItem(id, x, y, true), source) != nullptr;
        break;
    // An effect shape is not placed by a drop: placed stays false and the result is 0.
    case ElementKind::EffectShape:
        break;
    default:
        if (IsSymbolKind(kind)) {
            // For a symbol, id names the library item, which holds the element id the nesting test
            // needs. A refused drop returns from here, before the refresh and the undo step.
            const CInstance* item = movie->FindLibraryItem(id);
            if (item && NestsInItself(*item, *movie)) {
                const quarnel::MessageAnswer answer = quarnel::ShowMessage(
                    StageStrings::FormatText(StageStrings::kInstanceInsideItself, item->m_libraryName),
                    quarnel::MessageKind::Warning);
                return answer == quarnel::MessageAnswer::Ok ? 1 : 0;
            }
        }
        // The item is looked up in the current movie; source only supplies the pending settings.
        placed = PlaceDropped(NewInstanceFromItem(id, x, y, false), source) != nullptr;
        break;
    }
    // Nothing placed: no step to undo, and nothing to show.
    if (!placed)
        return 0;
    RedrawStage(true);
    RedrawLayerList();
    RedrawTimeline();
    if (IToolsPanel* tools = GetMoviePane(&IMainFrame::GetToolsPanel))
        tools->PressTransformButton();
    GetEditingSeams().UpdatePanelsForSelection(GetSelectionEntries(), 3);
    return AddUndoStep(undoStep);
}

bool PlaceSoundOnNewLayer(int32_t soundId) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    int32_t end = 0;
    CLayer* layer = ChooseSoundLayer(*timeline, end);
    if (!layer)
        return false;
    // New layers shift the others, so positions are renumbered before m_position is read for the
    // index and the grid row below.
    timeline->RenumberLayers();
    timeline->SetCurrentLayerById(layer->m_id);
    // Positions count from 1 and indexes from 0: position 3 is index 2, and the layer above it is
    // index 1. If that one is collapsed, the new layer starts hidden.
    const size_t index = static_cast<size_t>(layer->m_position - 1);
    if (index > 0 && index < timeline->m_layers.size())
        layer->m_hiddenByOwner = timeline->m_layers[index - 1]->GetCollapsed() != 0;
    CTimelineGrid& grid = timeline->GetGrid();
    grid.ClearSelectedRows(true);
    grid.ClearCopiedRows();
    CSelectedRow row;
    row.m_position = layer->m_position;
    grid.m_selectedRows.push_back(row);
    grid.m_currentRow = grid.m_anchorRow = layer->m_position;
    if (layer->m_frames.empty())
        layer->InitFrames(false);
    // Without earlier sounds end is 0 and the sound starts at frame 1; after a group ending at 24
    // it starts at 25. INT32_MAX is kept as it is, since adding one would overflow.
    const int32_t start = end < INT32_MAX ? end + 1 : end;
    layer->InsertKeyframe(start, 1);
    CFrame* frame = layer->GetFrame(start);
    CFrameSound& sound = frame->m_sound;
    // Only the sound id changes; the sync mode, loop count and effect kind are passed back as they
    // were.
    sound.Set(soundId, sound.m_syncMode, sound.m_loopCount, sound.m_effectKind);
    frame->m_changed = 1;
    layer->RefreshSpans();
    if (ITimelineView* view = GetActiveViews().timeline)
        view->UpdateVScroll();
    return true;
}

// ---- Texts ----

std::unique_ptr<CTextElement> TextElementFromEditor(ITextEditorSource& editor) {
    auto text = std::make_unique<CTextElement>();
    const TextEditorFormat f = editor.GetFormat();
    // No library holds the element yet; CreateTextFromEditor goes on with the id that
    // AddLibraryObject returns.
    text->m_id = -1;
    text->m_textType = f.textType;
    text->m_variableName = f.variableName;
    text->m_fontName = f.fontName;
    text->m_fontWeight = f.fontWeight;
    text->m_italic = f.italic;
    text->m_colour = f.colour;
    text->m_fontSize = f.fontSize;
    text->m_alignment = f.alignment;
    text->m_indent = f.indent;
    text->m_leftMargin = f.leftMargin;
    text->m_rightMargin = f.rightMargin;
    text->m_lineSpacing = f.lineSpacing;
    // The field's link: the URL and the target.
    text->m_spareString2 = f.url;
    text->m_spareWord2 = f.target;
    text->m_lineType = f.lineType;
    // m_option1 is selectable, m_option2 the border and m_option3 editable; the pane's options
    // further down use the same mapping.
    text->m_option1 = f.selectable;
    text->m_option3 = f.editable;
    text->m_option2 = f.showBorder;
    MoveRunsInto(*text, editor);
    // The first run's text type (its whole-text byte).
    const uint8_t firstType = text->m_runs.empty() ? 0 : text->m_runs.front()->m_wholeText;
    // The type tested is the first run's, not f.textType, so the runs must be moved in first. The
    // pane's values replace the editor's and are the only source of m_maxChars here; without them
    // the editor's values stand.
    if (firstType == TextType::Dynamic || firstType == TextType::Html) {
        TextPaneOptions options;
        if (GetEditingSeams().ReadTextPaneOptions(options)) {
            text->m_option1 = options.selectable;
            text->m_option2 = options.showBorder;
            text->m_option3 = options.editable;
            text->m_lineType = options.lineType;
            text->m_maxChars = options.maxChars;
            text->m_variableName = options.variableName;
        }
    }
    return text;
}

CTextElement* UpdateTextElementFromEditor(ITextEditorSource& editor) {
    // The element is changed in place: its runs and box are replaced, its id and format fields
    // stay.
    CTextElement* text = editor.GetElement();
    if (text)
        MoveRunsInto(*text, editor);
    return text;
}

CInstance* CreateTextFromEditor(ITextEditorSource& editor) {
    std::unique_ptr<CTextElement> text = TextElementFromEditor(editor);
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return nullptr;
    // Each step needs the id from the one before: the text must be in the library for
    // NewTextInstance to find its box, and the item must exist for NewInstanceFromItem to copy its
    // bounds. The item's own instance sits at (0, 0); only the placed one gets the editor's
    // position.
    const int32_t textId = movie->AddLibraryObject(std::move(text));
    const int32_t itemId = movie->AssignSymbolName(NewTextInstance(textId, 0, 0, 0, 0));
    const CPoint2D at = editor.GetOrigin();
    return PlaceOnNewLayer(NewInstanceFromItem(itemId, at.x, at.y, false));
}
