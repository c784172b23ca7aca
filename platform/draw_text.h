#pragma once

#include <string>
#include <string_view>

struct _cairo_scaled_font;

namespace quarnel {

struct FontSpec {
    std::string family = "Sans";  // a fontconfig family name; a missing font gives its closest match
    double size = 12;             // em size in pixels
    bool bold = false;
    bool italic = false;
};

// Line metrics of a font and the advance width of a string, in pixels. Height is ascent plus descent, as
// a Windows text extent gives it (no line gap).
struct TextExtents {
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
};

// Measures text in one font (through cairo's font API on fontconfig and FreeType). Make one per font and
// keep it: finding the font is the costly part. Measure may be called from several threads at once.
class TextMeasurer {
public:
    explicit TextMeasurer(const FontSpec& font);
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // Malformed UTF-8 is measured with U+FFFD in place of the bad bytes.
    TextExtents Measure(std::string_view utf8) const;

private:
    _cairo_scaled_font* m_font = nullptr;
    double m_ascent = 0;
    double m_descent = 0;
};

TextExtents MeasureText(const FontSpec& font, std::string_view utf8);

} // namespace quarnel
