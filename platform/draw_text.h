#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace quarnel {

struct FontSpec {
    std::string family = "Sans"; // a fontconfig family name; a missing font gives its closest match
    double size = 12;            // em size in pixels
    bool bold = false;
    bool italic = false;
};

// Line metrics of a font and the advance width of a string, in pixels, hinted to whole pixels as a
// Windows device measures them: height is ascent plus descent (no line gap), no kerning.
struct TextExtents {
    double width = 0;
    double height = 0;
    double ascent = 0;
    double descent = 0;
};

// Measures text in one font, found through fontconfig and read by its own FreeType instance (no state
// shared with other measurers). Make one per font and keep it: finding and opening the font is the costly
// part. Measure may be called from several threads at once.
class TextMeasurer {
public:
    explicit TextMeasurer(const FontSpec& font);
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // False when no font could be opened (then every measure is 0).
    bool IsValid() const { return m_face != nullptr; }
    // The family of the font actually used.
    const std::string& Family() const { return m_family; }
    // Malformed UTF-8 is measured with U+FFFD in place of the bad bytes.
    TextExtents Measure(std::string_view utf8) const;

private:
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    std::string m_family;
    double m_ascent = 0;
    double m_descent = 0;
    mutable std::mutex m_mutex;                               // a FreeType face is not thread-safe
    mutable std::unordered_map<uint32_t, int32_t> m_advances; // glyph index → 26.6 advance
};

TextExtents MeasureText(const FontSpec& font, std::string_view utf8);

} // namespace quarnel
