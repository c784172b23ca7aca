// Pieces of texts and groups, and the shapes, styles and instances that effects add to the bundle.
#include "effects/effects/effect_builder.h"

#include "effects/effects/effect_styles.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"
#include "model/text_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Breaks a text or group into separately placed instances, and makes the shapes, styles and
// instances that effects build with. A group's members are cloned and moved with the group, while
// each drawable character of a text becomes an outline shape in the bundle plus an instance
// carrying the text's scale and matrix. Shapes are centred on their own origin, so an instance's
// position is the point its content turns and scales about. Corners are derived data: code that
// changes position, scale or bounds here calls RefreshCorners afterwards.
int CEffectBuilder::BreakApart(const CInstance& subject, InstanceList& pieces) {
    const CMovieModel* movie = GetMovie();
    if (!movie)
        return 0;
    switch (subject.FirstKind()) {
    case ElementKind::Text: {
        const CTextElement* text = movie->FindLibraryObject(subject.FirstElementId());
        if (!text)
            return 0;
        for (const auto& run : text->m_runs)
            MakeGlyphPiece(*run, subject, pieces);
        // Counts runs, not pieces: spaces, line breaks and runs without an outline are included
        // although they add nothing to the list.
        return int(text->m_runs.size());
    }
    case ElementKind::Group: {
        const CTimeline* group = movie->FindTimelineOfKind(TimelineKind::Group, subject.FirstElementId());
        if (!group || group->m_layers.empty() || group->m_layers.front()->m_frames.empty())
            return int(pieces.size());
        // The first frame lists its members newest first; the list ends in placement order.
        for (const auto& member : group->m_layers.front()->m_frames.front()->m_instances) {
            std::unique_ptr<CInstance> piece = member->Clone();
            // Member positions are relative to the group's symbol origin, so the group's own
            // offset from 2000 is added: a member at 2010 in a group at 2100 ends at 2110.
            piece->m_positionX += subject.m_positionX - 2000;
            piece->m_positionY += subject.m_positionY - 2000;
            CanonicalizeDirectionTerms(*piece);
            RefreshCorners(*piece);
            pieces.push_back(std::move(piece));
        }
        // The reversal and the count take in the whole list, so they describe this group alone
        // only if the list was empty on entry.
        std::reverse(pieces.begin(), pieces.end());
        return int(pieces.size());
    }
    default:
        return 0;
    }
}

// Centres the character's outline on the origin, registers it as a shape, and then places an
// instance where the outline's middle falls after the text's scale and matrix. Characters with
// nothing to draw leave the list unchanged.
void CEffectBuilder::MakeGlyphPiece(const CTextRun& run, const CInstance& text, InstanceList& pieces) {
    if (run.m_charKind == RunCharKind::LineBreak ||
        (run.m_charKind == RunCharKind::SingleByte && run.m_char[0] == ' ') || run.m_outlinePoints.empty())
        return;
    // A raised or lowered character is drawn at half size.
    const double factor = run.m_charPosition != 0 ? 0.5 : 1.0;
    // The extremes start inverted so that the first point sets all four; the early return
    // guarantees at least one point.
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const CPoint2D& p : run.m_outlinePoints) {
        x0 = std::min(x0, p.x * factor);
        y0 = std::min(y0, p.y * factor);
        x1 = std::max(x1, p.x * factor);
        y1 = std::max(y1, p.y * factor);
    }
    const double w = x1 - x0, h = y1 - y0, gx = (x0 + x1) / 2, gy = (y0 + y1) / 2;
    std::vector<CPoint2D> centred;
    centred.reserve(run.m_outlinePoints.size());
    for (const CPoint2D& p : run.m_outlinePoints)
        centred.emplace_back(p.x * factor - gx, p.y * factor - gy);
    const int32_t shape =
        MakeGlyphShape({-w / 2, -h / 2, w / 2, h / 2}, centred, run.m_outlineTypes, uint32_t(run.m_colour));
    std::unique_ptr<CInstance> glyph = NewShapeInstance(shape, 0, 0);
    // The centre already includes the half-size factor, but the run's offset is not reduced. With
    // outline x from 0 to 20 at half size, gx is 5; a run at x 30 in a text scaled by 2 gives ox
    // 70, which the matrix then turns.
    const double ox = (gx + run.m_x) * text.m_scaleX, oy = (gy + run.m_y) * text.m_scaleY;
    const double mx = text.m_a * ox - text.m_c * oy, my = text.m_b * ox + text.m_d * oy;
    std::unique_ptr<CInstance> piece = CopyInstanceAt(*glyph, text.m_positionX + mx, text.m_positionY + my);
    // CopyInstanceAt carries over neither scale nor matrix, so both come from the text here;
    // without them the glyphs would be placed correctly but drawn upright and unscaled.
    piece->m_scaleX = text.m_scaleX;
    piece->m_scaleY = text.m_scaleY;
    piece->m_transformKind = text.m_transformKind;
    piece->m_a = text.m_a;
    piece->m_b = text.m_b;
    piece->m_c = text.m_c;
    piece->m_d = text.m_d;
    piece->m_flagByte = text.m_flagByte;
    piece->m_modeWord = text.m_modeWord;
    RefreshCorners(*piece);
    pieces.push_back(std::move(piece));
}

int32_t CEffectBuilder::LineStyle(float width, uint32_t rgb, uint8_t alpha) {
    return FindLineStyleId(GetMovie(), *m_bundle, width, rgb, alpha);
}

int32_t CEffectBuilder::FillStyle(int32_t kind, uint32_t rgb, uint8_t alpha, std::span<const CGradientStop> stops) {
    return FindFillStyleId(GetMovie(), *m_bundle, kind, rgb, alpha, stops);
}

int32_t CEffectBuilder::AddBundleShape(std::unique_ptr<CShapeElement> shape) {
    return m_bundle->AddShape(std::move(shape));
}

int32_t CEffectBuilder::AddRectShape(double halfWidth, double halfHeight, int32_t lineId, int32_t fillId) {
    const ShapeBounds b{-halfWidth, -halfHeight, halfWidth, halfHeight};
    return AddBundleShape(MakeRectShape(b.x0, b.y0, b.x1, b.y1, 0, 0, b, lineId, fillId));
}

int32_t CEffectBuilder::AddEllipseShape(double radiusX, double radiusY, int32_t lineId, int32_t fillId,
                                        int startPoint) {
    const ShapeBounds b{-radiusX, -radiusY, radiusX, radiusY};
    return AddBundleShape(MakeEllipseShape(b.x0, b.y0, b.x1, b.y1, 0, 0, b, lineId, fillId, startPoint));
}

int32_t CEffectBuilder::MakeGlyphShape(const ShapeBounds& bounds, std::span<const CPoint2D> points,
                                       std::span<const uint8_t> commands, uint32_t glyphColour) {
    // Without a border the outline still gets a line style, of width 0 in the glyph's own colour.
    const int32_t line = m_border ? LineStyle(m_borderWidth, m_borderColour, 100) : LineStyle(0, glyphColour, 100);
    // Stays 0 when a custom fill has a kind other than solid, linear or radial.
    int32_t fill = 0;
    if (!m_customFill)
        fill = FillStyle(FillType::Solid, glyphColour, 100);
    else if (m_fillKind == FillType::Solid)
        fill = FillStyle(FillType::Solid, m_fillColour, 100);
    else if (m_fillKind == FillType::LinearGradient || m_fillKind == FillType::RadialGradient)
        fill = FillStyle(m_fillKind, 0, 100, m_gradientStops);
    const CPoint2D centre((bounds.x0 + bounds.x1) / 2, (bounds.y0 + bounds.y1) / 2);
    std::unique_ptr<CShapeElement> shape = MakeOutlineShape(centre, bounds, line, fill, points, commands);
    if (m_customFill && m_fillKind == FillType::LinearGradient) {
        // The gradient's direction handle turned by the angle about the centre.
        const double angle = m_gradientAngle * std::numbers::pi / 180.0;
        CPoint2D& handle = shape->m_fill.m_fillXHandle;
        // The handle's x is read as its distance from the centre before being overwritten. Since y
        // grows downwards, the sine is subtracted: distance 50 at 90 degrees about (0, 0) gives
        // (0, -50).
        const double h = handle.x;
        handle = CPoint2D(h * std::cos(angle) + centre.x, centre.y - h * std::sin(angle));
    }
    return AddBundleShape(std::move(shape));
}

std::unique_ptr<CInstance> CEffectBuilder::NewShapeInstance(int32_t shapeId, double x, double y) const {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(ElementKind::Shape, shapeId);
    instance->m_positionX = instance->m_originX = x;
    instance->m_positionY = instance->m_originY = y;
    if (const CShapeElement* shape = m_bundle->FindShape(shapeId)) {
        instance->SetBounds(CPoint2D(shape->m_left, shape->m_top), CPoint2D(shape->m_right, shape->m_bottom));
    }
    RefreshCorners(*instance);
    return instance;
}

std::unique_ptr<CInstance> CEffectBuilder::NewShapeInstanceAt(double x, double y, double halfWidth, double halfHeight,
                                                              int32_t shapeId) const {
    std::unique_ptr<CInstance> instance = NewShapeInstance(shapeId, x, y);
    // Replaces the bounds taken from the shape, so the corners computed by NewShapeInstance must
    // be refreshed again.
    instance->SetBounds(CPoint2D(-halfWidth, -halfHeight), CPoint2D(halfWidth, halfHeight));
    RefreshCorners(*instance);
    return instance;
}

// Makes a fresh instance with the source's first reference, library name and bounds. Scale, matrix
// and colour keep their defaults for the caller to fill in, and a source without references gives
// null.
std::unique_ptr<CInstance> CEffectBuilder::CopyInstanceAt(const CInstance& source, double x, double y) const {
    if (source.m_refs.empty())
        return nullptr;
    auto instance = std::make_unique<CInstance>();
    const int32_t kind = source.FirstKind();
    instance->m_refs.emplace_back(kind, source.FirstElementId());
    instance->m_libraryName = source.m_libraryName;
    instance->m_positionX = instance->m_originX = x;
    instance->m_positionY = instance->m_originY = y;
    instance->SetBounds(source.m_box->m_boundsMin, source.m_box->m_boundsMax);
    // These kinds have a timeline of their own, whose registration point replaces the origin; if
    // it is not found, the origin stays at (x, y).
    if (kind == ElementKind::Group || kind == ElementKind::Button || kind == ElementKind::MovieClip) {
        if (const CMovieModel* movie = GetMovie())
            if (const CTimeline* symbol =
                    movie->FindTimelineOfKind(IndexToTimelineKind(kind), source.FirstElementId())) {
                instance->m_originX = symbol->m_registrationX;
                instance->m_originY = symbol->m_registrationY;
            }
    }
    RefreshCorners(*instance);
    return instance;
}
