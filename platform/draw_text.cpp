#include "platform/draw_text.h"

#include "platform/text.h"

#include <cairo.h>
#include <cmath>

namespace quarnel {

TextMeasurer::TextMeasurer(const FontSpec& font) {
    cairo_font_face_t* face =
        cairo_toy_font_face_create(font.family.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                   font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double size = std::isfinite(font.size) && font.size > 0 ? font.size : 0;
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Whole-pixel advances, as a Windows device measures them.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    if (size > 0) m_font = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    if (m_font && cairo_scaled_font_status(m_font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(m_font);
        m_font = nullptr;
    }
    if (m_font) {
        cairo_font_extents_t e;
        cairo_scaled_font_extents(m_font, &e);
        m_ascent = e.ascent;
        m_descent = e.descent;
    }
}

TextMeasurer::~TextMeasurer() {
    if (m_font) cairo_scaled_font_destroy(m_font);
}

TextExtents TextMeasurer::Measure(std::string_view utf8) const {
    TextExtents out{0, m_ascent + m_descent, m_ascent, m_descent};
    if (!m_font || utf8.empty()) return out;
    // cairo fails the font for good on malformed UTF-8, so repair it first.
    const std::string text = IsValidUtf8(utf8) ? std::string(utf8) : Utf16ToUtf8(Utf8ToUtf16(utf8));
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(m_font, text.c_str(), &e);
    out.width = e.x_advance;
    return out;
}

TextExtents MeasureText(const FontSpec& font, std::string_view utf8) { return TextMeasurer(font).Measure(utf8); }

} // namespace quarnel
