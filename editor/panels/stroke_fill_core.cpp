/*
 * Keeps the stroke and fill being edited, their colour stops and the mouse state, and passes style
 * changes to the selection or to a bound shape. One target, stroke or fill, decides where a picked
 * colour and alpha go. A handler updates the state, brings the other controls into line and
 * usually ends in ApplyToSelection, which compares the controls with the remembered record and
 * acts on a difference. StoreStyle creates that record. While a drag is live the changes are sent
 * with recording off, and releasing the button sends the style once more with it on.
 */
#include "editor/panels/stroke_fill_core.h"

#include "editor/stage/operations/shape_factory.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace ShapePane;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kStyleEditKind = 12;
constexpr int kImportUndoStep = 217;
// Same order as kColorSliders: SyncSlidersToEdits pairs the two by index, and OnColorEditChanged
// uses slots 0 to 2 for red, green and blue.
constexpr int kColorIds[] = {kRed, kGreen, kBlue, kAlpha};
constexpr int kColorSliders[] = {kRedSlider, kGreenSlider, kBlueSlider, kAlphaSlider};

// Two decimals with the idle tail cut: 1.50 becomes "1.5". For 10.00 the zeros go as far as the
// point and then the point itself, which leaves "10".
std::string WidthText(double width) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", width);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Counts Right() and Bottom() themselves as inside, where HitPalette leaves them out. SetHueFromY,
// PositionFromX and AddStopAt clamp, so a press on that edge still gives a valid row, position or
// column.
bool Inside(const Rect& r, int x, int y) {
    return x >= r.x && x <= r.Right() && y >= r.y && y <= r.Bottom();
}

// Colours carry red in the low byte: n is 0 for red, 1 for green and 2 for blue, so channel 2 of
// 0xFF8040 is 0xFF.
int Channel(uint32_t c, int n) {
    return int((c >> (8 * n)) & 0xFF);
}

} // namespace

// 0x0000FF gives "#ff0000"; the seven characters and the terminator fill the buffer exactly.
std::string HexColorText(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Channel(colour, 0), Channel(colour, 1), Channel(colour, 2));
    return text;
}

uint32_t ParseHexColorText(const std::string& text) {
    // Read from the right: up to six digits, the leading "#" skipped; missing digits are 0.
    int nibbles[6] = {0, 0, 0, 0, 0, 0};
    int n = 0;
    for (size_t i = text.size(); i > 0 && n < 6; --i) {
        const char c = text[i - 1];
        if (c == '#' && i == 1)
            break;
        // A character that is no hex digit counts as a 0 digit. Filling from the right sends "#12"
        // to the last two nibbles, which is blue 0x12 and so 0x120000; of a longer text the last
        // six characters count.
        nibbles[5 - n] = std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : 0;
        ++n;
    }
    const uint32_t r = uint32_t(nibbles[0] << 4 | nibbles[1]);
    const uint32_t g = uint32_t(nibbles[2] << 4 | nibbles[3]);
    const uint32_t b = uint32_t(nibbles[4] << 4 | nibbles[5]);
    return r | g << 8 | b << 16;
}

// Gives the 1-based place of the extension in kTypes, whatever its case, or -1. ImportBitmapFill
// tests for 5, the GIF, so the order of the table matters.
int ImageFileType(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const char* const kTypes[] = {"bmp", "jpe", "jpeg", "jpg", "gif", "png"};
    for (int i = 0; i < 6; ++i)
        if (ext == kTypes[i])
            return i + 1;
    return -1;
}

CShapeCore::CShapeCore(IShapePaneView& view, IShapePaneOps& ops) : m_view(view), m_ops(ops) {
    m_hues = Spectrum::BuildHueTable(Spectrum::kHueStep);
    // One palette per hue at the same index; m_hue selects from both lists. The loop finishes
    // before the address of a palette is handed out below, because later growth of the vector
    // could move them.
    m_palettes.reserve(m_hues.size());
    for (uint32_t hue : m_hues)
        m_palettes.push_back(Spectrum::BuildPalette(hue));
    m_strokeColour = m_fillColour = m_hues.front();
    m_spectrum.SetSize(kSquare.width, kSquare.height);
    m_spectrum.SetPalette(m_hues[0], &m_palettes[0]);
    m_bar.SetClientSize(kGradientBar.width + 2, kGradientBar.height + 2);
    m_bar.SetMode(kLinear);
    m_strip.SetClientSize(kColorStrip.width, kColorStrip.height);
    m_strip.SetMode(m_fillKind);
    m_strip.SetColor(m_fillColour);
}

// ---- Filled by the stage ----

void CShapeCore::SetStroke(float width, uint32_t colour, uint8_t alpha) {
    // Below 0.05 there is no stroke. The last colour and alpha are kept, so they are there again
    // once a width is typed.
    if (width < 0.05f) {
        m_hasStroke = false;
        width = 0;
    } else {
        m_hasStroke = true;
        m_strokeColour = colour;
        m_strokeAlpha = alpha;
        if (m_target == kStroke) {
            SetColorEdits(colour);
            SetAlpha(alpha);
        }
    }
    m_shownWidth = WidthText(width);
    m_view.SetEditText(kWidth, m_shownWidth);
    m_view.Repaint(kStrokeSwatch);
}

void CShapeCore::SetSolidFill(uint32_t colour, uint8_t alpha) {
    m_view.EnableControl(kKind, true);
    // The combo box is set first because OnFillKindChanged reads the kind back from it.
    m_view.SetKindSelection(kSolid);
    m_fillKind = kSolid;
    m_fillColour = colour;
    m_fillAlpha = alpha;
    // While the stroke is being edited the colour boxes belong to it, so they are left alone and
    // the new fill waits in the members.
    if (m_target != kStroke) {
        SetColorEdits(colour);
        SetAlpha(alpha);
        OnFillKindChanged();
    }
    SyncSlidersToEdits();
}

void CShapeCore::SetGradientFill(int kind, const int32_t* positions, const int32_t* words, int32_t count) {
    m_view.EnableControl(kKind, true);
    m_view.SetKindSelection(kind);
    m_fillKind = kind;
    // Loaded before the colour is taken from the first stop. The selection is then set to that
    // same stop, so the boxes and the selected marker agree.
    SetStopsFromArrays(positions, words, count);
    if (!m_stops.empty()) {
        m_fillColour = m_stops.front().colour;
        m_fillAlpha = uint8_t(m_stops.front().alpha);
    }
    m_selected = 0;
    if (m_target != kStroke) {
        SetColorEdits(m_fillColour);
        if (!m_stops.empty())
            SetAlpha(m_stops.front().alpha);
        OnFillKindChanged();
    }
    SyncSlidersToEdits();
}

void CShapeCore::SetLinearFill(const int32_t* positions, const int32_t* words, int32_t count) {
    SetGradientFill(kLinear, positions, words, count);
}

void CShapeCore::SetRadialFill(const int32_t* positions, const int32_t* words, int32_t count) {
    SetGradientFill(kRadial, positions, words, count);
}

void CShapeCore::SetNoFill() {
    bool isElement = false;
    CShapeElement* shape = m_boundShape > 0 ? m_ops.FindShapeById(m_boundShape) : m_ops.SelectionShape(isElement);
    if (m_boundShape > 0)
        isElement = true;
    // A bound shape goes before the selection. When an element is expected but its shape cannot be
    // found, the controls stay as they are.
    if (isElement && !shape)
        return;
    m_view.EnableControl(kKind, FillAllowed());
    m_view.SetKindSelection(kNone);
    m_fillKind = kNone;
    if (m_target != kStroke)
        OnFillKindChanged();
}

void CShapeCore::SetBitmapFill(int32_t bitmapId) {
    m_view.EnableControl(kKind, true);
    // The sign carries the tiling: -7 ticks the tiled box and selects bitmap 7, while 7 clears the
    // box. FillFromControls writes the same form.
    m_view.SetTiled(bitmapId <= 0);
    m_view.SetKindSelection(kBitmap);
    m_fillKind = kBitmap;
    m_view.SelectBitmapById(std::abs(bitmapId));
    if (m_target != kStroke)
        OnFillKindChanged();
}

void CShapeCore::SetFillKind(int kind) {
    if (kind >= 0 && kind <= 4)
        m_view.SetKindSelection(kind);
    m_fillKind = kind;
    m_strip.SetMode(kind);
}

// Takes the kind from the combo box, reading a choice outside 1 to 4 as no fill, and makes the
// fill the edited part whatever was edited before. The fill setters above test m_target first, so
// that a stroke being edited stays the target.
void CShapeCore::OnFillKindChanged() {
    int kind = m_view.GetKindSelection();
    if (kind < 1 || kind > 4)
        kind = kNone;
    m_target = kFill;
    m_fillKind = kind;
    m_strip.SetMode(kind);
    if (kind == kLinear || kind == kRadial)
        UpdateGradientStrips();
    m_view.Repaint(kFillSwatch);
    UpdateControls();
    if (kind == kBitmap)
        m_view.RefreshBitmapList();
}

void CShapeCore::SetToolMode(int mode) {
    if (mode != m_toolMode) {
        m_toolMode = mode;
        OnFillKindChanged();
    }
    // The Draw tool with the shape kind of the mode.
    static const int kShapeKinds[] = {0, 1, 6, 8, 2, 3, 4, 5, 7};
    // The table turns a mode into a shape kind, so mode 2 selects kind 6 and mode 5 kind 3. Entry
    // 0 is not reached, and a mode outside 1 to 8 leaves the tool as it is.
    if (mode >= 1 && mode <= 8)
        m_ops.SelectTool(3, kShapeKinds[mode]);
}

void CShapeCore::SetTarget(int target) {
    if (target == m_target)
        return;
    // The alpha on show belongs to the old target, so it is saved there before m_target changes.
    // m_alpha itself keeps the old value; the callers load the new target's alpha with SetAlpha
    // afterwards.
    if (m_target == kFill)
        m_fillAlpha = uint8_t(m_alpha);
    else
        m_strokeAlpha = uint8_t(m_alpha);
    m_target = target;
    m_strip.SetMode(target == kStroke ? kSolid : m_fillKind);
    m_strip.SetColor(GetCurrentColor());
    // Runs with the new target, so a stop is written on a switch to the fill but not on a switch
    // to the stroke.
    ApplyColorToSelectedStop();
    m_view.Repaint(kStrokeSwatch);
    m_view.Repaint(kFillSwatch);
    UpdateControls();
}

// Works out from the tool mode, the target and the fill kind which controls are visible and
// enabled. The Shown flags set here also gate the hit tests in OnLeftDown and OnRightUp, so a
// hidden area takes no click.
void CShapeCore::UpdateControls() {
    // The option box of the drawing tool.
    const bool corner = m_toolMode == 5, sides = m_toolMode == 6, points = m_toolMode == 7;
    m_view.ShowControl(kOptionButton, corner || sides || points);
    if (corner || sides || points)
        m_view.SetOptionIcon(corner ? 24 : 25);
    m_view.ShowControl(kCorner, corner);
    m_view.ShowControl(kCornerSlider, corner);
    m_view.ShowControl(kSides, sides);
    m_view.ShowControl(kSidesSlider, sides);
    m_view.ShowControl(kPoints, points);
    m_view.ShowControl(kPointsSlider, points);

    const auto enableColour = [this](bool enable) {
        for (int id : kColorIds)
            m_view.EnableControl(id, enable);
        for (int id : kColorSliders)
            m_view.EnableControl(id, enable);
    };
    bool bitmapControls = false;
    if (m_target == kFill) {
        if (m_fillKind == kNone) {
            m_spectrumShown = m_barShown = m_hueShown = m_stripShown = false;
            enableColour(false);
        } else if (m_fillKind == kSolid || m_fillKind == kLinear || m_fillKind == kRadial) {
            m_spectrumShown = m_hueShown = m_stripShown = true;
            m_barShown = m_fillKind != kSolid;
            enableColour(true);
        } else {
            // A kind that is none of those above is taken as a bitmap from here on.
            m_fillKind = kBitmap;
            m_spectrumShown = m_barShown = m_hueShown = m_stripShown = false;
            enableColour(false);
            bitmapControls = true;
        }
    } else {
        m_barShown = false;
        m_spectrumShown = m_hueShown = m_stripShown = true;
        // With no stroke the colour boxes and sliders are off; a palette colour turns the stroke
        // on again in ApplyPaletteColor.
        enableColour(m_hasStroke);
        if (m_hasStroke) {
            m_view.EnableControl(kHex, true);
            m_view.EnableControl(kWidth, true);
            m_view.EnableControl(kWidthSlider, true);
        }
    }
    m_view.ShowControl(kScroll, bitmapControls);
    m_view.ShowControl(kBitmapList, bitmapControls);
    m_view.ShowControl(kImport, bitmapControls);
    m_view.ShowControl(kTiled, bitmapControls);
    m_view.ShowControl(kHex, !bitmapControls);
    for (Area area : {kSpectrumArea, kHueArea, kBarArea, kColorStripArea, kStrokeSwatch, kFillSwatch})
        m_view.Repaint(area);
}

void CShapeCore::EnableControls(bool enable) {
    for (int id :
         {kRed,         kGreen,        kBlue,         kAlpha,       kHex,       kWidth,       kKind,       kBitmapList,
          kImport,      kTiled,        kScroll,       kWidthSlider, kRedSlider, kGreenSlider, kBlueSlider, kAlphaSlider,
          kSidesSlider, kCornerSlider, kPointsSlider, kCorner,      kSides,     kPoints})
        m_view.EnableControl(id, enable);
    // The mouse handlers check m_enabled, so the painted areas stop reacting together with the
    // controls.
    m_enabled = enable;
}

void CShapeCore::InitDefaultStyle() {
    // Further calls do nothing, so the default style is not sent over a later choice.
    if (m_gradientInitialised)
        return;
    m_gradientInitialised = true;
    // The default gradient runs from the fill colour at position 0 to white at 255.
    AddStop(0, m_fillColour, m_alpha);
    AddStop(255, kWhite, m_alpha);
    SetColorEdits(GetCurrentColor());
    m_view.SetEditText(kAlpha, std::to_string(m_alpha));
    m_view.SetKindSelection(m_fillKind);
    UpdateGradientStrips();
    m_ops.SetLineStyle(1, 1.0f, m_strokeColour, uint8_t(m_alpha), false);
    m_ops.SetFillStyle(kSolid, m_fillColour, uint8_t(m_alpha), 0, nullptr, nullptr, 0, true);
}

bool CShapeCore::FillAllowed() const {
    bool isElement = false;
    CShapeElement* shape = m_boundShape > 0 ? m_ops.FindShapeById(m_boundShape) : m_ops.SelectionShape(isElement);
    // No shape, or a shape without regions, may take a fill; otherwise the first region has to be
    // closed.
    return !shape || shape->m_regions.empty() || shape->m_regions.front().m_closed != 0;
}

// ---- The remembered style ----

float CShapeCore::WidthFromEdit() {
    const float width = float(std::atof(m_view.GetEditText(kWidth).c_str()));
    // Text that is no number reads as 0, and 0.04 also becomes 0: the same limit as in SetStroke
    // and OnWidthChanged.
    return width < 0.05f ? 0.0f : width;
}

int CShapeCore::IntFromEdit(int id) {
    return std::atoi(m_view.GetEditText(id).c_str());
}

// Builds a record of the fill the controls describe at this moment. ok turns false when the combo
// box holds none of the known kinds, which keeps CaptureStyle from storing the result.
PaneFillRecord CShapeCore::FillFromControls(bool& ok) {
    PaneFillRecord fill;
    ok = true;
    const int kind = m_view.GetKindSelection();
    fill.kind = kind;
    switch (kind) {
    case kNone:
        break;
    case kSolid:
        fill.colour = m_fillColour;
        fill.alpha = uint8_t(IntFromEdit(kAlpha));
        break;
    case kLinear:
    case kRadial:
        fill.stopCount = int32_t(m_stops.size());
        for (const ColorStop& s : m_stops) {
            fill.stopPositions.push_back(uint32_t(s.position));
            // Alpha in the top byte, colour below it: alpha 255 with 0x0000FF packs to 0xFF0000FF.
            // SetStopsFromArrays takes the same kind of word apart.
            fill.stopColours.push_back(uint32_t(s.alpha) << 24 | (s.colour & 0xFFFFFF));
        }
        break;
    case kBitmap: {
        const int index = m_view.GetBitmapSelection();
        CMovieModel* movie = m_ops.Movie();
        // Without a movie or a valid bitmap selection the id keeps the record's default.
        if (movie && index >= 0 && index < movie->GetImageCount()) {
            fill.bitmapId = movie->GetImageIdAt(index);
            if (m_view.IsTiled())
                fill.bitmapId = -fill.bitmapId;
        }
        break;
    }
    default:
        ok = false;
    }
    return fill;
}

// Compares the edited part, stroke or fill, with the record and overwrites it on a difference; 1
// means there is something to apply. It gives 0 while there is no record, and also for a fill on a
// bound shape that cannot be found or whose first region is open.
int CShapeCore::CaptureStyle() {
    if (!m_record)
        return 0;
    if (m_target == kStroke) {
        const PaneStrokeRecord stroke{1, WidthFromEdit(), m_strokeColour, uint8_t(IntFromEdit(kAlpha))};
        if (IsSameStroke(stroke, m_record->stroke))
            return 0;
        m_record->stroke = stroke;
        return 1;
    }
    if (m_boundShape > 0) {
        CShapeElement* shape = m_ops.FindShapeById(m_boundShape);
        if (!shape || (!shape->m_regions.empty() && !shape->m_regions.front().m_closed))
            return 0;
    }
    bool ok = false;
    PaneFillRecord fill = FillFromControls(ok);
    if (!ok || IsSameFill(fill, m_record->fill))
        return 0;
    m_record->fill = std::move(fill);
    return 1;
}

void CShapeCore::StoreStyle() {
    if (!m_ops.Movie())
        return;
    PaneStyleRecord record;
    record.stroke = {1, WidthFromEdit(), m_strokeColour, m_strokeAlpha};
    bool ok = false;
    record.fill = FillFromControls(ok);
    // The alpha box shows the alpha of the edited part, which may be the stroke, so the fill's
    // colour and alpha are taken from the members instead.
    record.fill.colour = m_fillColour;
    record.fill.alpha = m_fillAlpha;
    m_record = std::move(record);
}

// The argument picks the call: 1 the colour or fill of the edited part, 2 the line width, 3 the
// alpha, 4 the bitmap fill, 5 the line with width and colour together. A bound shape ignores it
// and takes the whole style of the edited part.
int CShapeCore::ApplyToSelection(int what) {
    const bool changed = CaptureStyle() != 0;
    // The last move of a drag has already put its style in the record, so CaptureStyle finds
    // nothing new on release. m_liveApplied remembers that a live change went out and lets the
    // release through once more, now with record on.
    const bool releaseAfterLive = !m_live && m_liveApplied;
    if (!changed && !releaseAfterLive)
        return 0;
    m_liveApplied = m_live;
    if (m_boundShape > 0)
        return ApplyToEditShape();
    m_ops.BeginEditOperation(kStyleEditKind);
    const bool record = !m_live;
    // The release after a drag resends the colour or fill, whatever the caller asked for.
    if (releaseAfterLive)
        what = 1;
    switch (what) {
    case 1:
        ApplyCurrentStyle();
        break;
    case 2: {
        // The presence follows the width, so 0 takes the stroke away.
        const float width = m_record->stroke.width;
        m_ops.SetLineStyle(width >= 0.05f ? 1 : 0, width, m_strokeColour, m_record->stroke.alpha, record);
        break;
    }
    case 3:
        if (m_target == kStroke)
            m_ops.SetStrokeAlpha(m_record->stroke.alpha, record);
        else {
            m_ops.SetFillAlpha(m_record->fill.alpha, record);
            ShowStyleInSwatch(m_fillColour);
        }
        break;
    case 4:
        if (m_target == kFill && m_view.GetKindSelection() == kBitmap)
            m_ops.SetFillStyle(kBitmap, 0, 0, 0, nullptr, nullptr, m_record->fill.bitmapId, record);
        break;
    case 5:
        // Presence, width and colour go together, because ApplyPaletteColor may have just given a
        // missing stroke the width 1.
        m_ops.SetLineStyle(1, m_record->stroke.width, m_strokeColour, m_record->stroke.alpha, record);
        break;
    default:
        break;
    }
    return 1;
}

// Serves the selection, not a bound shape. The fill kind comes from the combo box, and gradient
// stops go out through SortStops, since m_stops keeps the order in which they were added.
void CShapeCore::ApplyCurrentStyle() {
    const bool record = !m_live;
    if (m_target == kStroke) {
        m_ops.SetStrokeColor(m_strokeColour, record);
        return;
    }
    const int kind = m_view.GetKindSelection();
    switch (kind) {
    case kNone:
        m_ops.SetFillStyle(kNone, 0, 0, 0, nullptr, nullptr, 0, record);
        break;
    case kSolid:
        m_ops.SetFillStyle(kSolid, m_fillColour, uint8_t(IntFromEdit(kAlpha)), 0, nullptr, nullptr, 0, record);
        ShowStyleInSwatch(m_fillColour);
        break;
    case kLinear:
    case kRadial: {
        std::vector<int32_t> positions, words;
        for (const ColorStop& s : SortStops()) {
            positions.push_back(s.position);
            words.push_back(int32_t(uint32_t(s.alpha) << 24 | (s.colour & 0xFFFFFF)));
        }
        m_ops.SetFillStyle(kind, m_fillColour, uint8_t(IntFromEdit(kAlpha)), int32_t(positions.size()),
                           positions.data(), words.data(), 0, record);
        break;
    }
    case kBitmap:
        m_ops.SetFillStyle(kBitmap, 0, 0, 0, nullptr, nullptr, m_record ? m_record->fill.bitmapId : 0, record);
        break;
    default:
        break;
    }
}

void CShapeCore::ShowStyleInSwatch(uint32_t colour) {
    // The swatch is repainted just when the colour differs from the last one passed in here.
    if (m_swatchColour == colour)
        return;
    m_swatchColour = colour;
    m_view.Repaint(kFillSwatch);
}

void CShapeCore::BindShape(int32_t shapeId, IEditShapePage* page) {
    m_boundShape = shapeId;
    // -1 means that no style is held for the shape yet; ApplyStyleToShape puts the ids it adds
    // here and gives them up again at the next change.
    m_boundLine = m_boundFill = -1;
    m_page = page;
}

void CShapeCore::ResetShapeBinding() {
    m_boundShape = 0;
    m_boundLine = m_boundFill = -1;
    m_page = nullptr;
}

int CShapeCore::ApplyToEditShape() {
    CShapeElement* shape = m_ops.FindShapeById(m_boundShape);
    if (!shape || !ApplyStyleToShape(*shape))
        return 0;
    // The preview is refreshed once the shape carries its new style. The page may be null, as it
    // is after ResetShapeBinding.
    if (m_page)
        m_page->RefreshShapePreview();
    m_ops.RefreshChangedCharacters({shape->m_id});
    return 1;
}

int CShapeCore::ApplyStyleToShape(CShapeElement& shape) {
    CMovieModel* movie = m_ops.Movie();
    if (!movie || !m_record)
        return 0;
    // The bound shape's styles are its own, so giving them up never takes one from another shape.
    if (m_target == kStroke) {
        movie->m_lineStyles.RemoveLineStyle(m_boundLine);
        // The page is told the old id while the shape still holds it; the new one is stored a few
        // lines down.
        if (m_page)
            m_page->OnLineStyleReplaced(shape.m_lineStyleId);
        const PaneStrokeRecord& s = m_record->stroke;
        m_boundLine = movie->m_lineStyles.AddLineStyle(s.width, s.colour, s.alpha);
        shape.m_lineStyleId = m_boundLine;
        return 1;
    }
    movie->m_fillStyles.RemoveFillStyle(m_boundFill);
    const PaneFillRecord& f = m_record->fill;
    int32_t id = 0;
    switch (m_view.GetKindSelection()) {
    case kSolid:
        id = movie->m_fillStyles.AddSolidFill(f.colour, f.alpha);
        break;
    case kBitmap:
        id = movie->m_fillStyles.AddBitmapFill(f.bitmapId);
        break;
    case kLinear:
    case kRadial: {
        std::vector<int32_t> positions, words;
        for (const ColorStop& s : SortStops()) {
            positions.push_back(s.position);
            words.push_back(int32_t(uint32_t(s.alpha) << 24 | (s.colour & 0xFFFFFF)));
        }
        // AddGradientFill takes the colour words before the positions, the reverse of
        // SetFillStyle.
        id = movie->m_fillStyles.AddGradientFill(m_view.GetKindSelection(), int32_t(positions.size()), words.data(),
                                                 positions.data());
        break;
    }
    default:
        break;
    }
    // An id of 0 goes to the shape as no fill, but is remembered as -1, the mark for no bound
    // style.
    m_boundFill = id > 0 ? id : -1;
    if (shape.m_fillStyleId != id) {
        if (m_page)
            m_page->OnFillStyleReplaced(shape.m_fillStyleId);
        shape.m_fillStyleId = id;
    }
    shape.UpdateBitmapFillOrigin();
    // The fill frame around the shape's bounds.
    const double cx = (shape.m_left + shape.m_right) / 2, cy = (shape.m_top + shape.m_bottom) / 2;
    const double hw = (shape.m_right - shape.m_left) / 2, hh = (shape.m_bottom - shape.m_top) / 2;
    FillGeometry& g = shape.m_fill;
    g.m_fillCentre = {cx, cy};
    // The corners run from top left to top right, bottom right and bottom left. A shape from 10 to
    // 50 across gets centre 30 and half width 20.
    g.m_cornerX = {shape.m_left, shape.m_right, shape.m_right, shape.m_left};
    g.m_cornerY = {shape.m_top, shape.m_top, shape.m_bottom, shape.m_bottom};
    BuildEllipseOutline(cx, cy, hw, hh, g.m_radial);
    return 1;
}

// ---- Edits ----

bool CShapeCore::SetColorEdits(uint32_t colour) {
    const int r = Channel(colour, 0), g = Channel(colour, 1), b = Channel(colour, 2);
    if (r == m_r && g == m_g && b == m_b)
        return false;
    // The channels are stored before the boxes are written, so an edit handler that runs on the
    // new text finds its channel already equal and does not start another sync.
    m_r = r, m_g = g, m_b = b;
    m_view.SetEditText(kRed, std::to_string(r));
    m_view.SetEditText(kGreen, std::to_string(g));
    m_view.SetEditText(kBlue, std::to_string(b));
    m_view.SetEditText(kHex, HexColorText(colour));
    return true;
}

bool CShapeCore::ApplyHexText(const std::string& text) {
    const uint32_t c = ParseHexColorText(text);
    if (Channel(c, 0) == m_r && Channel(c, 1) == m_g && Channel(c, 2) == m_b)
        return false;
    m_r = Channel(c, 0), m_g = Channel(c, 1), m_b = Channel(c, 2);
    // The members must hold the new channels by now, because the sync writes them to the red,
    // green and blue boxes.
    SyncSpectrumToColor();
    return true;
}

bool CShapeCore::SetAlpha(int alpha) {
    // Kept to one byte, so 256 becomes 0.
    alpha &= 0xFF;
    if (alpha == m_alpha)
        return false;
    m_alpha = alpha;
    m_view.SetEditText(kAlpha, std::to_string(alpha));
    ApplyAlphaToSelectedStop();
    return true;
}

void CShapeCore::SyncSpectrumToColor() {
    const uint32_t colour = ColorFromEdits();
    // The marker goes to the closest palette cell, while the colour itself is kept as it was
    // entered and is not rounded to that cell.
    const Spectrum::Cell cell = Spectrum::FindNearestColor(m_palettes, kSquare.width, kSquare.height, colour);
    m_previousHue = m_hue;
    m_hue = cell.hue;
    m_spectrum.SetPalette(m_hues[size_t(m_hue)], &m_palettes[size_t(m_hue)]);
    m_spectrum.SetChosenPoint(cell.x, cell.y);
    m_pickedX = cell.x, m_pickedY = cell.y;
    (m_target == kFill ? m_fillColour : m_strokeColour) = colour;
    m_strip.SetColor(colour);
    // The other boxes follow a typed channel or hex text; the hex box keeps what is typed in it.
    m_view.SetEditText(kRed, std::to_string(m_r));
    m_view.SetEditText(kGreen, std::to_string(m_g));
    m_view.SetEditText(kBlue, std::to_string(m_b));
    if (m_colourSource != 4)
        m_view.SetEditText(kHex, HexColorText(colour));
    ApplyColorToSelectedStop();
    for (Area area : {kSpectrumArea, kHueArea, kBarArea, kColorStripArea, kStrokeSwatch, kFillSwatch})
        m_view.Repaint(area);
}

void CShapeCore::SyncSlidersToEdits() {
    // The width slider counts quarters: a width of 2.5 puts it at 10.
    m_view.SetSliderPos(kWidthSlider, int(std::atof(m_view.GetEditText(kWidth).c_str()) * 4));
    for (int i = 0; i < 4; ++i)
        m_view.SetSliderPos(kColorSliders[i], IntFromEdit(kColorIds[i]));
}

void CShapeCore::OnWidthChanged() {
    m_shownWidth = m_view.GetEditText(kWidth);
    const float width = float(std::atof(m_shownWidth.c_str()));
    const bool hasStroke = width >= 0.05f;
    if (hasStroke != m_hasStroke) {
        m_hasStroke = hasStroke;
        m_view.Repaint(kStrokeSwatch);
    }
    m_view.SetSliderPos(kWidthSlider, int(width * 4));
    if (m_target != kStroke) {
        // The switch comes first: it saves the fill's alpha, and the colour and alpha set next
        // then land on the stroke instead of on the fill and its selected stop.
        SetTarget(kStroke);
        SetColorEdits(m_strokeColour);
        SetAlpha(m_strokeAlpha);
        m_colourSource = 5;
        SyncSpectrumToColor();
    } else {
        // A stroke that came or went changes which boxes are enabled.
        UpdateControls();
    }
    ApplyToSelection(2);
}

void CShapeCore::OnColorEditChanged(int id) {
    const int value = IntFromEdit(id);
    const int slot = id == kRed ? 0 : id == kGreen ? 1 : 2;
    m_view.SetSliderPos(kColorSliders[slot], value);
    // Refers to the member that the sync reads, so assigning the value below must come before
    // SyncSpectrumToColor. The box is rewritten as the number that was read, "012" as "12".
    int& last = slot == 0 ? m_r : slot == 1 ? m_g : m_b;
    if (value != last) {
        m_view.SetEditText(id, std::to_string(value));
        last = value;
        // 1 to 3 stand for the typed channel. The sync tests for 4, the hex box, which it then
        // leaves as typed.
        m_colourSource = slot + 1;
        SyncSpectrumToColor();
    }
    ApplyToSelection(1);
}

void CShapeCore::OnAlphaEditChanged() {
    const int value = IntFromEdit(kAlpha);
    m_view.SetSliderPos(kAlphaSlider, value);
    if (value != m_alpha) {
        m_view.SetEditText(kAlpha, std::to_string(value));
        m_alpha = value;
        (m_target == kStroke ? m_strokeAlpha : m_fillAlpha) = uint8_t(value);
        ApplyAlphaToSelectedStop();
    }
    // A fill's alpha goes out with the whole fill, since a gradient keeps alpha in its stops.
    ApplyToSelection(m_target == kStroke ? 3 : 1);
}

void CShapeCore::OnHexChanged(bool fromFocusLoss) {
    if (!fromFocusLoss)
        m_colourSource = 4;
    if (ApplyHexText(m_view.GetEditText(kHex)))
        ApplyToSelection(1);
}

void CShapeCore::OnFillKindSelected() {
    const int previous = m_fillKind;
    const int s = m_view.GetKindSelection();
    if (s >= 0 && s <= 3)
        m_fillKind = s;
    if (s == kBitmap) {
        CMovieModel* movie = m_ops.Movie();
        if (movie && movie->GetImageCount() > 0) {
            if (m_view.GetBitmapSelection() < 0)
                m_view.SetBitmapSelection(0);
            m_fillKind = kBitmap;
        } else {
            m_fillKind = kBitmap;
            // With no bitmap in the movie the first one has to come from an import. When that adds
            // nothing, the previous kind returns to the member and the combo box, and no style is
            // applied.
            if (!ImportBitmapFill()) {
                m_fillKind = previous;
                m_view.SetKindSelection(previous);
                UpdateControls();
                return;
            }
            m_view.SetBitmapSelection(0);
        }
        m_view.Repaint(kBitmapArea);
    }
    // Set after the bitmap branch, so a failed import leaves the target as it was.
    m_target = kFill;
    m_strip.SetMode(m_fillKind);
    if (m_fillKind == kLinear || m_fillKind == kRadial)
        UpdateGradientStrips();
    m_view.Repaint(kFillSwatch);
    UpdateControls();
    ApplyToSelection(1);
}

void CShapeCore::OnFillKindDropDown() {
    if (m_target == kStroke) {
        // As in SetTarget, the stroke's alpha is saved before the boxes are loaded with the fill's
        // colour and alpha below.
        m_strokeAlpha = uint8_t(m_alpha);
        m_target = kFill;
        m_strip.SetMode(m_fillKind);
        ApplyColorToSelectedStop();
        m_view.Repaint(kStrokeSwatch);
        m_view.Repaint(kFillSwatch);
        UpdateControls();
    }
    SetColorEdits(m_fillColour);
    SetAlpha(m_fillAlpha);
    SyncSpectrumToColor();
}

void CShapeCore::OnImportClicked() {
    ImportBitmapFill();
    ApplyToSelection(1);
}

// A missing stroke gets width 1 and code 5, so that width and colour are sent together; a missing
// fill becomes solid. A gradient keeps its kind, and the colour reaches its selected stop through
// SyncSpectrumToColor.
void CShapeCore::ApplyPaletteColor(uint32_t colour) {
    int what = 1;
    if (m_target == kStroke) {
        if (!m_hasStroke) {
            m_hasStroke = true;
            m_view.SetEditText(kWidth, "1");
        }
        m_strokeColour = colour;
        what = 5;
    } else {
        if (m_view.GetKindSelection() == kNone || m_fillKind == kNone) {
            m_view.SetKindSelection(kSolid);
            m_fillKind = kSolid;
            m_strip.SetMode(kSolid);
        }
        m_fillColour = colour;
    }
    UpdateControls();
    SetColorEdits(colour);
    m_colourSource = 0;
    SyncSpectrumToColor();
    ApplyToSelection(what);
}

void CShapeCore::ApplyPickedColor(uint32_t colour) {
    // Unlike a palette colour, a picked one first turns a gradient or bitmap fill into a solid
    // fill.
    if (m_target == kFill && m_fillKind != kSolid) {
        m_view.SetKindSelection(kSolid);
        m_fillKind = kSolid;
        m_strip.SetMode(kSolid);
    }
    ApplyPaletteColor(colour);
}

void CShapeCore::ApplyNoColor() {
    if (m_target == kStroke) {
        m_hasStroke = false;
        m_view.SetEditText(kWidth, "0");
        UpdateControls();
        // CaptureStyle reads the 0 just written to the width box, and code 2 then sends the line
        // as absent.
        ApplyToSelection(2);
        return;
    }
    // Goes the way of a choice in the combo box, which also makes the fill the target and applies
    // it.
    m_view.SetKindSelection(kNone);
    OnFillKindSelected();
}

void CShapeCore::OnTiledClicked() {
    // Tiling shows in the sign of the record's bitmap id, so code 4 sends the bitmap fill again
    // with the new id.
    ApplyToSelection(4);
}

void CShapeCore::OnOptionChanged(int id) {
    const int value = IntFromEdit(id);
    if (id == kCorner) {
        m_corner = value;
        m_view.SetSliderPos(kCornerSlider, value);
        m_ops.SetRectangleCornerRadius(value);
    } else if (id == kSides) {
        m_sides = value;
        m_view.SetSliderPos(kSidesSlider, value);
        m_ops.SetPolygonSides(value);
    } else if (id == kPoints) {
        m_points = value;
        m_view.SetSliderPos(kPointsSlider, value);
        m_ops.SetStarPoints(value);
    }
}

namespace {
// Pairs a slider with its box and the range a typed number must lie in before the slider may take
// over.
struct SliderBox {
    int slider, edit;
    double minimum, maximum;
};
constexpr SliderBox kSliderBoxes[] = {
    {kWidthSlider, kWidth, 0, 10}, {kRedSlider, kRed, 0, 255},      {kGreenSlider, kGreen, 0, 255},
    {kBlueSlider, kBlue, 0, 255},  {kAlphaSlider, kAlpha, 0, 100},  {kCornerSlider, kCorner, 1, 50},
    {kSidesSlider, kSides, 3, 50}, {kPointsSlider, kPoints, 3, 50},
};
const SliderBox* FindSliderBox(int sliderId) {
    for (const SliderBox& b : kSliderBoxes)
        if (b.slider == sliderId)
            return &b;
    return nullptr;
}
} // namespace

// Decides whether the slider may start from what its box holds. On true the box stays disabled
// until OnSliderReleased; on false the last stored value is put back and the box is enabled again.
// A slider that is not in the table is let through.
bool CShapeCore::OnSliderPressed(int sliderId) {
    const SliderBox* box = FindSliderBox(sliderId);
    if (!box)
        return true;
    const std::string text = m_view.GetEditText(box->edit);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    m_view.EnableControl(box->edit, false);
    // end stays at the start of the text when no number could be read, as with an empty box. In
    // the corner box 50 passes and 60 is turned back.
    if (end != text.c_str() && value >= box->minimum && value <= box->maximum)
        return true;
    std::string stored;
    switch (box->edit) {
    case kWidth:
        stored = m_shownWidth;
        break;
    case kRed:
        stored = std::to_string(m_r);
        break;
    case kGreen:
        stored = std::to_string(m_g);
        break;
    case kBlue:
        stored = std::to_string(m_b);
        break;
    case kAlpha:
        stored = std::to_string(m_alpha);
        break;
    case kCorner:
        stored = std::to_string(m_corner);
        break;
    case kSides:
        stored = std::to_string(m_sides);
        break;
    default:
        stored = std::to_string(m_points);
        break;
    }
    m_view.SetEditText(box->edit, stored);
    m_view.EnableControl(box->edit, true);
    return false;
}

void CShapeCore::OnSliderReleased(int sliderId) {
    if (const SliderBox* box = FindSliderBox(sliderId))
        m_view.EnableControl(box->edit, true);
}

int CShapeCore::ImportBitmapFill() {
    std::vector<std::string> paths;
    if (!m_view.ChooseImageFiles(paths))
        return 0;
    int added = 0;
    const auto addFile = [&](const std::filesystem::path& file) {
        if (m_ops.AddImageFile(file.parent_path().string(), file.filename().string()) > 0) {
            ++added;
            m_view.RefreshBitmapList();
        }
    };
    for (const std::string& path : paths) {
        // 5 is the GIF in ImageFileType; a file of another type is added as it is.
        if (ImageFileType(path) != 5) {
            addFile(path);
            continue;
        }
        // The frames go to a folder of their own, so no file of the user's is written over or deleted.
        try {
            quarnel::ScopedTempFolder folder("qnl-gif-");
            const std::string title = std::filesystem::path(path).stem().string();
            const std::vector<std::string> frames =
                m_ops.ExtractFramesAsPng(path, (folder.Path() / (title.empty() ? "frame" : title)).string());
            // A GIF with one frame is added as the original file. With several, the extracted PNGs
            // are added while the temporary folder is still in scope; the names in the list come
            // without their extension.
            if (frames.size() == 1)
                addFile(path);
            else
                for (const std::string& frame : frames)
                    addFile(frame + ".png");
        } catch (const std::exception&) {
            // When the extraction throws, the GIF itself is tried.
            addFile(path);
        }
    }
    if (added > 0) {
        m_view.ReloadBitmapImages();
        m_view.Repaint(kBitmapArea);
    }
    m_ops.AddUndoStep(kImportUndoStep);
    return added > 0 ? 1 : 0;
}

// ---- Spectrum and stops ----

void CShapeCore::UpdateGradientStrips() {
    // Both strips take the same stops. Needed after a change to m_stops, so that the bar, the
    // colour strip and the fill swatch, whose gradient is drawn from the bar, follow it.
    m_bar.SetStops(m_stops.data(), int(m_stops.size()));
    m_strip.SetStops(m_stops.data(), int(m_stops.size()));
}

void CShapeCore::ShowSelectedStop() {
    if (m_selected < 0 || m_selected >= int(m_stops.size()))
        return;
    const ColorStop& s = m_stops[size_t(m_selected)];
    // Set directly and not through SetAlpha, as the stop already holds this value and needs no
    // writing back.
    m_alpha = s.alpha;
    SetColorEdits(s.colour);
    m_view.SetEditText(kAlpha, std::to_string(s.alpha));
}

void CShapeCore::ApplyColorToSelectedStop() {
    // The stops are the fill's: a stroke colour never reaches them.
    if (m_target == kFill && m_selected >= 0 && m_selected < int(m_stops.size()))
        m_stops[size_t(m_selected)].colour = m_fillColour;
    GiveStopsAndRepaint();
}

void CShapeCore::ApplyAlphaToSelectedStop() {
    // The stroke's alpha stays out of the stops for the same reason as its colour, though the
    // colour strip below takes the alpha of either target.
    if (m_target == kFill && m_selected >= 0 && m_selected < int(m_stops.size()))
        m_stops[size_t(m_selected)].alpha = m_alpha;
    m_strip.SetAlpha(m_alpha);
    GiveStopsAndRepaint();
}

void CShapeCore::GiveStopsAndRepaint() {
    UpdateGradientStrips();
    m_strip.SetColor(GetCurrentColor());
    m_view.Repaint(kBarArea);
    m_view.Repaint(kColorStripArea);
    m_view.Repaint(m_target == kFill ? kFillSwatch : kStrokeSwatch);
}

void CShapeCore::SetHueFromY(int y) {
    m_previousHue = m_hue;
    // One row per hue: three rows below the top gives hue 3, and a drag beyond either end holds
    // the end hue.
    m_hue = std::clamp(y - kHueStrip.y, 0, int(m_hues.size()) - 1);
}

void CShapeCore::ShowCurrentHue() {
    m_spectrum.SetPalette(m_hues[size_t(m_hue)], &m_palettes[size_t(m_hue)]);
    // The picked cell stays and is read again in the new hue's palette. The square's origin is
    // added because PickPaletteColor takes it off.
    PickPaletteColor(kSquare.x + m_pickedX, kSquare.y + m_pickedY);
    ApplyColorToSelectedStop();
    m_view.Repaint(kSpectrumArea);
    m_view.Repaint(kHueArea);
}

void CShapeCore::PickPaletteColor(int x, int y) {
    m_pickedX = std::clamp(x - kSquare.x, 0, kSquare.width - 1);
    m_pickedY = std::clamp(y - kSquare.y, 0, kSquare.height - 1);
    // The palette is stored by columns: one step in x is kSquare.height entries further on.
    const uint32_t colour = m_palettes[size_t(m_hue)][size_t(m_pickedY + kSquare.height * m_pickedX)];
    (m_target == kFill ? m_fillColour : m_strokeColour) = colour;
    m_strip.SetColor(colour);
    SetColorEdits(colour);
}

// Gives the new stop's index, or the present selection when the list is full or the position is
// taken, so the result can go into m_selected either way. Ids run from 1 without gaps, which
// RemoveStop keeps up.
int CShapeCore::AddStop(int position, uint32_t colour, int alpha) {
    if (int(m_stops.size()) >= kMaxColorStops)
        return m_selected;
    for (const ColorStop& s : m_stops)
        if (s.position == position)
            return m_selected;
    m_stops.push_back({int32_t(m_stops.size()) + 1, position, alpha, colour});
    return int(m_stops.size()) - 1;
}

int CShapeCore::PositionFromX(int x) const {
    if (x <= kGradientBar.x)
        return 0;
    if (x >= kGradientBar.Right())
        return 255;
    // Multiplied before dividing, so the halfway point of an even width gives 127 and not 0.
    return (x - kGradientBar.x) * 255 / kGradientBar.width;
}

int CShapeCore::StopX(int index) const {
    // The reverse of PositionFromX. Both round down, so going there and back may end slightly to
    // the left.
    return kGradientBar.x + kGradientBar.width * m_stops[size_t(index)].position / 255;
}

int CShapeCore::AddStopAt(int x) {
    const int column = std::clamp(x - kGradientBar.x, 0, kGradientBar.width - 1);
    // The new stop takes the colour the bar has at that column, so adding it does not bring a new
    // colour into the gradient. Its alpha is the one on show.
    const int index = AddStop(PositionFromX(x), m_bar.ColumnColor(column), m_alpha);
    UpdateGradientStrips();
    return index;
}

void CShapeCore::RemoveStop(int id) {
    auto at = std::find_if(m_stops.begin(), m_stops.end(), [id](const ColorStop& s) { return s.id == id; });
    if (at == m_stops.end())
        return;
    m_stops.erase(at);
    // Closes the gap: after 2 is removed from 1, 2, 3 the old 3 becomes 2, and AddStop can give
    // out 3 again. Otherwise two stops would share an id and MoveStop would move both.
    for (ColorStop& s : m_stops)
        if (s.id > id)
            --s.id;
}

// Leaves at least one stop. The selection goes to the nearest stop above the removed position,
// else to the highest one left: from 0, 100 and 255, removing 100 selects 255 and removing 255
// selects 100. m_stops need not be in position order, hence the search.
bool CShapeCore::RemoveStopAndSelect(int index) {
    if (m_stops.size() <= 1 || index < 0 || index >= int(m_stops.size()))
        return false;
    const int removed = m_stops[size_t(index)].position;
    RemoveStop(m_stops[size_t(index)].id);
    int above = -1, last = 0;
    for (int i = 0; i < int(m_stops.size()); ++i) {
        const int p = m_stops[size_t(i)].position;
        if (p > removed && (above < 0 || p < m_stops[size_t(above)].position))
            above = i;
        if (p >= m_stops[size_t(last)].position)
            last = i;
    }
    m_selected = above >= 0 ? above : last;
    return true;
}

// The stop keeps its place in the list even when it is dragged past another, so m_selected goes on
// meaning the same stop.
void CShapeCore::MoveStop(int id, int position) {
    for (ColorStop& s : m_stops)
        if (s.id == id)
            s.position = position;
    UpdateGradientStrips();
}

void CShapeCore::SetStopsFromArrays(const int32_t* positions, const int32_t* words, int32_t count) {
    m_stops.clear();
    // A missing array empties the list; a count above kMaxColorStops is cut to it.
    if (!positions || !words)
        count = 0;
    count = std::clamp(count, 0, kMaxColorStops);
    for (int32_t i = 0; i < count; ++i) {
        // 0x80FF0000 gives alpha 128 and colour 0xFF0000, which is blue.
        const uint32_t word = uint32_t(words[i]);
        m_stops.push_back({i + 1, positions[i], int32_t(word >> 24), word & 0xFFFFFF});
    }
    m_selected = 0;
    UpdateGradientStrips();
}

// ---- Hit tests ----

bool CShapeCore::HitHueStrip(int x, int y) const {
    return Inside(kHueStrip, x, y);
}

bool CShapeCore::HitHueMarker(int x, int y) const {
    // A triangle widening to the right: column 0 covers just the marker's row, column 6 reaches 6
    // rows up and down. It is a little larger than the one PaintShapePaneAreas draws.
    for (int i = 0; i <= 6; ++i)
        if (x == kHueStrip.x + 19 + i && std::abs(y - (kHueStrip.y + m_hue)) <= i)
            return true;
    return false;
}

bool CShapeCore::HitPalette(int x, int y) const {
    return x >= kSquare.x && x < kSquare.Right() && y >= kSquare.y && y < kSquare.Bottom();
}

bool CShapeCore::HitGradientBar(int x, int y) const {
    return Inside(kGradientBar, x, y);
}

bool CShapeCore::HitStopMarker(int x, int y, int& index) const {
    const int bottom = kGradientBar.Bottom();
    // The box that DrawStopMarker paints: 4 pixels either side of the stop, and 13 rows starting 2
    // below the bar. Where markers overlap, the one earlier in m_stops wins.
    if (y < bottom + 2 || y > bottom + 14)
        return false;
    for (int i = 0; i < int(m_stops.size()); ++i) {
        const int mx = StopX(i);
        if (x >= mx - 4 && x <= mx + 4) {
            index = i;
            return true;
        }
    }
    return false;
}

namespace {
// onSquare is written just on a hit. It tells the colour square from the rest of the swatch, where
// a press changes the target without asking for the square's palette.
bool HitSwatch(const Rect& swatch, int x, int y, bool& onSquare) {
    if (x < swatch.x || x >= swatch.Right() || y < swatch.y || y >= swatch.Bottom())
        return false;
    const Rect s = SwatchSquare(swatch);
    onSquare = x >= s.x && x < s.Right() && y >= s.y && y < s.Bottom();
    return true;
}
} // namespace

bool CShapeCore::HitStrokeSwatch(int x, int y, bool& onSquare) const {
    return HitSwatch(kStrokeSwatchRect, x, y, onSquare);
}
bool CShapeCore::HitFillSwatch(int x, int y, bool& onSquare) const {
    return HitSwatch(kFillSwatchRect, x, y, onSquare);
}

// ---- Mouse ----

bool CShapeCore::OnLeftDown(int x, int y) {
    // A true result means that a drag has begun, on the hue strip, the palette or a stop marker;
    // presses that are complete in themselves give false.
    if (!m_enabled)
        return false;
    m_stopDrag = false;
    // A press starts a new gesture, so a live change left from an earlier one must not make the
    // next release apply again.
    m_liveApplied = false;
    if (m_hueShown) {
        if (HitHueStrip(x, y)) {
            m_hueDrag = true;
            SetHueFromY(y);
            ShowCurrentHue();
            return true;
        }
        if (HitHueMarker(x, y)) {
            m_hueDrag = true;
            return true;
        }
    }
    if (m_spectrumShown && HitPalette(x, y)) {
        m_spectrumDrag = true;
        PickPaletteColor(x, y);
        ApplyColorToSelectedStop();
        m_spectrum.BeginMarkerDrag(x - kSquare.x, y - kSquare.y);
        return true;
    }
    if (m_barShown) {
        int index = -1;
        if (HitGradientBar(x, y)) {
            // When no stop could be added this is the old selection. The press ends here, so
            // moving the new stop takes a second press on its marker.
            m_selected = AddStopAt(x);
            UpdateGradientStrips();
            m_view.Repaint(kBarArea);
            m_view.Repaint(kFillSwatch);
            ApplyToSelection(1);
            return false;
        }
        if (HitStopMarker(x, y, index)) {
            // The selection moves first: the boxes then load from this stop, and the sync writes
            // the colour back to it and not to the stop selected before.
            m_selected = index;
            ShowSelectedStop();
            SyncSpectrumToColor();
            m_stopDrag = true;
            return true;
        }
    }
    bool onSquare = false;
    bool swatch = false;
    if (HitStrokeSwatch(x, y, onSquare)) {
        swatch = true;
        SetTarget(kStroke);
    } else if (HitFillSwatch(x, y, onSquare)) {
        // A bitmap fill in the record, or an open shape, makes a press on the fill swatch do
        // nothing.
        if ((m_record && m_record->fill.kind == kBitmap) || !FillAllowed())
            return false;
        swatch = true;
        SetTarget(kFill);
    }
    if (swatch) {
        if (onSquare || m_fillKind == kBitmap)
            m_view.OpenColorPalette(m_target, kPaletteX, m_target == kStroke ? kStrokePaletteY : kFillPaletteY,
                                    GetCurrentColor());
        SetColorEdits(GetCurrentColor());
        SetAlpha(GetCurrentAlpha());
        SyncSpectrumToColor();
    }
    return false;
}

void CShapeCore::OnMouseMove(int x, int y) {
    if (!m_enabled)
        return;
    if (m_stopDrag) {
        // Turns recording off in ApplyToSelection, so the steps of a drag are shown on the
        // selection but not recorded one by one.
        m_live = true;
        if (m_selected >= 0 && m_selected < int(m_stops.size()))
            MoveStop(m_stops[size_t(m_selected)].id, PositionFromX(x));
        m_view.Repaint(kBarArea);
        m_view.Repaint(kFillSwatch);
        ApplyToSelection(1);
    } else if (m_hueDrag) {
        m_live = true;
        SetHueFromY(y);
        ShowCurrentHue();
        ApplyToSelection(1);
    } else if (m_spectrumDrag) {
        m_live = true;
        // Held inside the square, so the marker slides along the edge when the pointer leaves it.
        x = std::clamp(x, kSquare.x, kSquare.Right() - 1);
        y = std::clamp(y, kSquare.y, kSquare.Bottom() - 1);
        m_spectrum.SetMarker(x - kSquare.x, y - kSquare.y);
        m_spectrum.MoveMarker();
        PickPaletteColor(x, y);
        ApplyColorToSelectedStop();
        ApplyToSelection(1);
    }
}

void CShapeCore::OnLeftUp() {
    if (!m_enabled)
        return;
    // Cleared before ApplyToSelection, so that this call goes out with record on and closes the
    // drag.
    m_live = false;
    m_stopDrag = m_hueDrag = false;
    if (m_spectrumDrag) {
        m_spectrumDrag = false;
        m_spectrum.EndMarkerDrag(m_pickedX, m_pickedY);
        m_view.Repaint(kSpectrumArea);
    }
    ApplyToSelection(1);
    m_liveApplied = false;
    // The drag wrote its values to the boxes; the sliders are set from them here.
    SyncSlidersToEdits();
}

void CShapeCore::OnRightUp(int x, int y) {
    if (!m_enabled || !m_barShown)
        return;
    int index = -1;
    // The last remaining stop cannot be removed, and then nothing is repainted or applied.
    if (!HitStopMarker(x, y, index) || !RemoveStopAndSelect(index))
        return;
    UpdateGradientStrips();
    m_view.Repaint(kBarArea);
    m_view.Repaint(kFillSwatch);
    ApplyToSelection(1);
}

// ---- Drawing ----

namespace {

constexpr uint32_t kFrameDark = 0xACA899; // 0x99A8AC, red low
constexpr uint32_t kFrameLight = 0xEDEDED;
constexpr uint32_t kBlack = 0;
// A drawing colour with red in the low byte. Inside this namespace it hides the control id of the
// same name used further up.
constexpr uint32_t kRed = 0x0000FF;

void Put(quarnel::PixelBuffer& b, int x, int y, uint32_t colour) {
    // Pixels outside the buffer are dropped, so lines and markers may run over its edge.
    if (x >= 0 && y >= 0 && x < b.Width() && y < b.Height())
        b.SetPixel(x, y, PixelFromColorRef(colour));
}

void FillBox(quarnel::PixelBuffer& b, int x, int y, int w, int h, uint32_t colour) {
    b.FillRect({x, y, w, h}, PixelFromColorRef(colour));
}

// Top and left in one colour, bottom and right in the other.
void Frame(quarnel::PixelBuffer& b, int x, int y, int w, int h, uint32_t topLeft, uint32_t bottomRight) {
    FillBox(b, x, y, w, 1, topLeft);
    FillBox(b, x, y, 1, h, topLeft);
    // Drawn last, so the bottom left and top right corners take this colour.
    FillBox(b, x, y + h - 1, w, 1, bottomRight);
    FillBox(b, x + w - 1, y, 1, h, bottomRight);
}

void Line(quarnel::PixelBuffer& b, int x0, int y0, int x1, int y1, uint32_t colour) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // Steps along the longer axis with both ends drawn: from (0,0) to (4,2) the y values are 0, 0,
    // 1, 1, 2. When the ends are equal n is 0, the divisions are skipped and one pixel is set.
    for (int i = 0; i <= n; ++i)
        Put(b, x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), colour);
}

// The red line that means no colour: two pixels wide, from the lower left to the upper right.
void NoColourDiagonal(quarnel::PixelBuffer& b, const Rect& s) {
    Line(b, s.x + 4, s.y + s.height - 3, s.x + s.width - 5, s.y + 3, kRed);
    Line(b, s.x + 5, s.y + s.height - 3, s.x + s.width - 4, s.y + 3, kRed);
}

void DrawSwatch(CShapeCore& core, quarnel::PixelBuffer& b, bool stroke, uint32_t background) {
    const Rect r = stroke ? kStrokeSwatchRect : kFillSwatchRect;
    const bool edited = core.Target() == (stroke ? kStroke : kFill);
    // The part being edited stands on a white framed panel, the other on the pane's background.
    if (edited) {
        FillBox(b, r.x, r.y, r.width, r.height, 0xFFFFFF);
        Frame(b, r.x, r.y, r.width, r.height, kFrameDark, kFrameLight);
    } else {
        FillBox(b, r.x, r.y, r.width, r.height, background);
    }
    // The icon: a pencil for the stroke, a paint bucket for the fill.
    const int ix = r.x + 7, iy = r.y + 6;
    if (stroke) {
        for (int i = 0; i < 10; ++i) {
            Put(b, ix + 3 + i, iy + 10 - i, kBlack);
            // The pencil's body between its two black edges; with red in the low byte 0x3399FF is
            // orange.
            Put(b, ix + 4 + i, iy + 10 - i, 0x3399FF);
            Put(b, ix + 5 + i, iy + 10 - i, kBlack);
        }
        Put(b, ix + 2, iy + 11, kBlack);
        Put(b, ix + 3, iy + 11, kBlack);
    } else {
        Frame(b, ix + 1, iy + 3, 9, 8, kBlack, kBlack);
        FillBox(b, ix + 2, iy + 4, 7, 6, 0xC0C0C0);
        Line(b, ix + 3, iy + 3, ix + 6, iy, kBlack);
        FillBox(b, ix + 10, iy + 5, 2, 5, core.FillColor());
    }
    const Rect s = SwatchSquare(r);
    Frame(b, s.x, s.y, s.width, s.height, 0xFFFFFF, kFrameDark);
    const Rect in{s.x + 3, s.y + 3, s.width - 6, s.height - 6};
    if (stroke) {
        if (core.HasStroke()) {
            FillBox(b, in.x, in.y, in.width, in.height, core.StrokeColor());
        } else {
            FillBox(b, in.x, in.y, in.width, in.height, 0xFFFFFF);
            NoColourDiagonal(b, s);
        }
    } else {
        switch (core.FillKind()) {
        case kNone:
            FillBox(b, in.x, in.y, in.width, in.height, 0xFFFFFF);
            NoColourDiagonal(b, s);
            break;
        case kSolid:
            FillBox(b, in.x, in.y, in.width, in.height, core.FillColor());
            break;
        case kLinear:
        case kRadial:
            DrawGradientPreview(b, core.Bar(), core.FillKind(), in.x, in.y, in.width, in.height);
            break;
        default:
            FillBox(b, in.x, in.y, in.width, in.height, 0xFFFFFF);
            break;
        }
    }
    Frame(b, s.x + 2, s.y + 2, s.width - 4, s.height - 4, kFrameDark, 0xFFFFFF);
    // The drop-down arrow at the lower right corner.
    const int rx = s.Right(), by = s.Bottom();
    // Clears the corner over the frame just drawn, so it has to come after it. The arrow's rows
    // are 5, 3 and 1 pixels wide.
    FillBox(b, rx - 9, by - 7, 8, 6, background);
    FillBox(b, rx - 7, by - 5, 5, 1, kBlack);
    FillBox(b, rx - 6, by - 4, 3, 1, kBlack);
    FillBox(b, rx - 5, by - 3, 1, 1, kBlack);
    Line(b, rx - 9, by - 3, rx - 9, by - 7, 0xFFFFFF);
    Line(b, rx - 9, by - 7, rx - 2, by - 7, 0xFFFFFF);
}

// mx is the column of the tip and t its row. HitStopMarker uses the same measures, so the two have
// to change together.
void DrawStopMarker(quarnel::PixelBuffer& b, int mx, int t, uint32_t colour, bool selected) {
    Line(b, mx - 4, t + 4, mx, t, kBlack);
    Line(b, mx, t, mx + 4, t + 4, kBlack);
    Line(b, mx + 4, t + 4, mx - 4, t + 4, kBlack);
    Line(b, mx - 4, t + 4, mx - 4, t + 12, kBlack);
    Line(b, mx - 4, t + 12, mx + 4, t + 12, kBlack);
    Line(b, mx + 4, t + 12, mx + 4, t + 4, kBlack);
    Frame(b, mx - 3, t + 5, 7, 7, kFrameLight, kFrameDark);
    FillBox(b, mx - 2, t + 6, 5, 5, colour);
    // Rows 1, 2 and 3 below the tip are 1, 3 and 5 pixels wide, which stays within the outline.
    if (selected) // the tip filled
        for (int row = 1; row < 4; ++row)
            FillBox(b, mx - row + 1, t + row, 2 * row - 1, 1, kBlack);
}

} // namespace

void DrawGradientPreview(quarnel::PixelBuffer& b, const CGradientStripCore& bar, int kind, int x, int y, int width,
                         int height) {
    if (width <= 0 || height <= 0)
        return;
    if (kind == kLinear) {
        const auto& table = bar.Columns().colours;
        if (table.empty())
            return;
        // Samples the table evenly: with 100 entries on 20 pixels, column i shows entry 5i.
        for (int i = 0; i < width; ++i)
            FillBox(b, x + i, y, 1, height, table[size_t(i) * table.size() / size_t(width)]);
        return;
    }
    const auto& table = bar.Rings().colours;
    if (table.empty())
        return;
    const int length = int(table.size());
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            const long long u = (long long)i * length / width, v = (long long)j * length / height;
            // The centre lies in the lower right corner. With 100 entries on 20 pixels, a pixel 10
            // to the left of it has distance 50 and shows entry 40; larger distances are held at
            // 99, so the colours end at entry 79.
            const int index = std::min(int(std::sqrt(double(u * u + v * v))), length - 1);
            Put(b, x + width - 1 - i, y + height - 1 - j, table[size_t(index * 80 / 100)]);
        }
}

void PaintShapePaneAreas(CShapeCore& core, quarnel::PixelBuffer& pane, uint32_t background) {
    // Wiped first, so an area that is hidden now leaves nothing behind. The spectrum square and
    // the gradient bar themselves are not drawn here, just the bar's stop markers.
    pane.Fill(PixelFromColorRef(background));
    if (core.HueStripShown()) {
        const auto& hues = core.HueTable();
        for (size_t i = 0; i < hues.size(); ++i)
            FillBox(pane, kHueStrip.x, kHueStrip.y + int(i), 18, 1, hues[i]);
        Frame(pane, kHueStrip.x - 1, kHueStrip.y - 1, 20, int(hues.size()) + 2, kFrameDark, 0xFFFFFD);
        // The marker: a left-pointing triangle beside the current row.
        const int row = kHueStrip.y + core.CurrentHue();
        // Columns 0 to 4 are 1, 3, 5, 7 and 9 pixels high, centred on the row of the current hue.
        for (int i = 0; i < 5; ++i)
            FillBox(pane, kHueStrip.x + 20 + i, row - i, 1, 2 * i + 1, kBlack);
    }
    if (core.GradientBarShown() && (core.FillKind() == kLinear || core.FillKind() == kRadial)) {
        const int t = kGradientBar.Bottom() + 2;
        for (int i = 0; i < int(core.Stops().size()); ++i)
            DrawStopMarker(pane, core.StopX(i), t, core.Stops()[size_t(i)].colour, i == core.SelectedStop());
    }
    DrawSwatch(core, pane, true, background);
    DrawSwatch(core, pane, false, background);
}
