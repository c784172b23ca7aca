/*
 * Owns a list of fill styles and hands out their ids. The adding methods each build a style and
 * end in AddFillStyle, which picks the id; the finding methods return the first style that matches
 * and add one when there is none, remembering the result in m_lastId. The helper m_ids searches
 * the list for ids and is told when a style is removed or the whole list is replaced.
 */
#include "model/fill_style_table.h"

#include "model/current_movie.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <algorithm>

namespace {

// The count is checked first, so the loop reads no more stops than the gradient has in use. Two
// empty sets are equal. The gradient's mode bytes are not compared.
bool SameStops(const CGradient& gradient, int count, const CGradientStop* stops) {
    if (gradient.m_stopCount != count)
        return false;
    for (int k = 0; k < count; ++k)
        if (!(gradient.m_stops[k] == stops[k]))
            return false;
    return true;
}

} // namespace

// A new table starts with style 1, a solid fill. Read from the low byte up, its colour word is red
// 0, green 0, blue 255, alpha 100 percent: opaque blue.
CFillStyleTable::CFillStyleTable() {
    auto style = std::make_unique<CFillStyle>();
    style->m_id = 1;
    style->m_type = FillType::Solid;
    style->m_colour = 0x64FF0000;
    m_styles.push_back(std::move(style));
}

// The table keeps ownership. The pointer stays good while other styles are added, as each style is
// its own allocation, but not past the style's removal, CopyFrom or a load.
CFillStyle* CFillStyleTable::GetFillStyle(int32_t id) const {
    return m_ids.Find(m_styles, id);
}

// Returns -1 for null. When no id is free it warns and returns 1, an id that is then certain to be
// in use, so the caller still gets an existing style. In both cases the caller's pointer has not
// been moved from.
int32_t CFillStyleTable::AddFillStyle(std::unique_ptr<CFillStyle>&& style) {
    if (!style)
        return -1;
    int32_t id = m_ids.SmallestFree(m_styles);
    if (id == 0) {
        quarnel::ShowMessage(std::string(ModelStrings::kTooManyFillStyles), quarnel::MessageKind::Warning);
        return 1;
    }
    // Replaces whatever id the style carried before.
    style->m_id = id;
    m_styles.push_back(std::move(style));
    return id;
}

int32_t CFillStyleTable::AddSolidFill(uint32_t rgb, uint8_t alphaPercent) {
    auto style = std::make_unique<CFillStyle>();
    style->m_type = FillType::Solid;
    style->m_colour = MakeColourWord(rgb, alphaPercent);
    return AddFillStyle(std::move(style));
}

// Takes over the colour word as it is, with its alpha; nothing else of the given style is copied.
int32_t CFillStyleTable::AddSolidFillLike(const CFillStyle& like) {
    auto style = std::make_unique<CFillStyle>();
    style->m_type = FillType::Solid;
    style->m_colour = like.m_colour;
    return AddFillStyle(std::move(style));
}

int32_t CFillStyleTable::AddBitmapFill(int32_t bitmapRef) {
    auto style = std::make_unique<CFillStyle>();
    style->m_type = FillType::Bitmap;
    style->m_bitmapRef = bitmapRef;
    return AddFillStyle(std::move(style));
}

// The image goes into the movie first, because the new style needs the id it gets there. A null
// argument gives 0, not the -1 of AddFillStyle.
int32_t CFillStyleTable::AddBitmapFillForImage(std::unique_ptr<CBitmapElement> image, CMovieModel* movie) {
    if (!movie || !image)
        return 0;
    return AddBitmapFill(movie->AddImage(std::move(image)));
}

int32_t CFillStyleTable::AddGradientFillFromStops(int32_t type, int count, const CGradientStop* stops) {
    auto style = std::make_unique<CFillStyle>();
    style->m_type = type;
    // Opaque white, which BuildColourRamp falls back on when the gradient has no stops.
    style->m_colour = 0x64FFFFFF;
    // A negative count gives no stops, and stops beyond kMaxStops are dropped.
    int n = std::clamp(count, 0, CGradient::kMaxStops);
    style->m_gradient.m_stopCount = static_cast<uint8_t>(n);
    for (int k = 0; k < n; ++k) {
        style->m_gradient.m_stops[k].m_ratio = stops[k].m_ratio;
        style->m_gradient.m_stops[k].m_colour = stops[k].m_colour;
    }
    return AddFillStyle(std::move(style));
}

// Both arrays need an entry for each stop up to kMaxStops; what lies beyond is not read.
int32_t CFillStyleTable::AddGradientFill(int32_t type, int32_t count, const int32_t* colours, const int32_t* ratios) {
    CGradientStop stops[CGradient::kMaxStops];
    int n = std::clamp(count, 0, CGradient::kMaxStops);
    for (int k = 0; k < n; ++k) {
        stops[k].m_colour = static_cast<uint32_t>(colours[k]);
        stops[k].m_ratio = ratios[k];
    }
    return AddGradientFillFromStops(type, n, stops);
}

int32_t CFillStyleTable::FindFillStyle(int32_t type, uint32_t rgb, uint8_t alphaPercent, int count,
                                       const CGradientStop* stops, int32_t bitmapRef) {
    // Returns before m_lastId is touched, so an unsuitable type leaves the last result in place.
    if (type < FillType::Solid || type > FillType::Bitmap)
        return 0;
    uint32_t colour = MakeColourWord(rgb, alphaPercent);
    int n = std::clamp(count, 0, CGradient::kMaxStops);
    auto matches = [&](const CFillStyle& s) {
        if (s.m_type != type)
            return false;
        switch (type) {
        case FillType::Solid:
            return s.m_colour == colour;
        case FillType::LinearGradient:
        case FillType::RadialGradient:
            return SameStops(s.m_gradient, n, stops);
        default:
            // The sign counts here, unlike in CFillStyle::IsEqual: references 5 and -5, stretched
            // and tiled, are two styles.
            return s.m_bitmapRef == bitmapRef;
        }
    };
    int32_t result = 0;
    for (const auto& s : m_styles) {
        if (matches(*s)) {
            result = s->m_id;
            break;
        }
    }
    // Ids begin at 1, so 0 can stand for nothing found.
    if (result == 0) {
        if (type == FillType::Solid)
            result = AddSolidFill(rgb, alphaPercent);
        else if (type == FillType::Bitmap)
            result = AddBitmapFill(bitmapRef);
        else
            result = AddGradientFillFromStops(type, n, stops);
    }
    m_lastId = result;
    return result;
}

int32_t CFillStyleTable::FindFillStyleLike(const CFillStyle* like, const CBitmapElement* image, CMovieModel* movie) {
    if (!like || like->m_type < FillType::Solid || like->m_type > FillType::Bitmap)
        return 0;
    const int type = like->m_type;
    const int n = like->m_gradient.UsedStops();
    auto matches = [&](const CFillStyle& s) {
        if (s.m_type != type)
            return false;
        switch (type) {
        case FillType::Solid:
            return s.m_colour == like->m_colour;
        case FillType::LinearGradient:
        case FillType::RadialGradient:
            return SameStops(s.m_gradient, n, like->m_gradient.m_stops.data());
        default: {
            // Compares the images themselves, since the reference in the given style need not mean
            // the same image in this movie. Without a movie or an image no bitmap style matches,
            // and the step below then gives 0.
            const CBitmapElement* own = movie ? FindMovieImage(s.m_bitmapRef, movie) : nullptr;
            return own && image && own->IsSameImage(*image);
        }
        }
    };
    int32_t result = 0;
    for (const auto& s : m_styles) {
        if (matches(*s)) {
            result = s->m_id;
            break;
        }
    }
    if (result == 0) {
        // The bitmap branch clones the image because the movie takes ownership of what it is
        // given; the caller's image stays as it was.
        if (type == FillType::Solid)
            result = AddSolidFillLike(*like);
        else if (type == FillType::Bitmap)
            result = image ? AddBitmapFillForImage(CloneBitmapElement(*image), movie) : 0;
        else
            result = AddGradientFillFromStops(type, n, like->m_gradient.m_stops.data());
    }
    m_lastId = result;
    return result;
}

void CFillStyleTable::RemoveFillStyle(int32_t id) {
    if (id < 1)
        return;
    auto it = std::find_if(m_styles.begin(), m_styles.end(), [&](const auto& s) { return s->m_id == id; });
    if (it != m_styles.end()) {
        m_styles.erase(it);
        // Told only after an actual removal, with the style already gone from the list.
        m_ids.Removed(id);
    }
}

// The other table must not be this one, as the list is cleared before copying. Ids come along with
// the clones, so references to styles keep their meaning, and m_ids has to drop what it knew of
// the old list.
void CFillStyleTable::CopyFrom(const CFillStyleTable& other) {
    m_styles.clear();
    for (const auto& s : other.m_styles)
        m_styles.push_back(s->Clone());
    m_ids.Forget();
    m_lastId = other.m_lastId;
}

void CFillStyleTable::Serialize(CArchive& ar, int schema) {
    if (ar.IsLoading())
        m_styles.clear();
    // Loaded styles bring their own ids, so m_ids starts afresh afterwards. m_lastId is not stored
    // and keeps its value through a load.
    SerializeChain(ar, schema, m_styles);
    if (ar.IsLoading())
        m_ids.Forget();
}
