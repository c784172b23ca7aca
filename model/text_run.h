#pragma once

#include "model/point_2d.h"
#include "platform/pixel_rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CContour;
class CFontFace;

namespace quarnel {
class DrawContext;
class DrawPath;
} // namespace quarnel

// What a run's character field holds.
namespace RunCharKind {
constexpr uint8_t SingleByte = 0; // one ASCII byte
constexpr uint8_t DoubleByte = 1; // one UTF-16 code unit
constexpr uint8_t LineBreak = 2;  // a carriage return
} // namespace RunCharKind

// Point types of a run's glyph path and outline; RunPoint::Close is added on a point that closes its figure.
namespace RunPoint {
constexpr uint8_t Start = 6;   // move-to, contour start
constexpr uint8_t Line = 2;    // line-to, on-curve point
constexpr uint8_t Control = 4; // cubic control point (path), quadratic control point (outline)
constexpr uint8_t Close = 1;
} // namespace RunPoint

// One character of a text with its own format, its metrics and its glyph: a cubic path that the stage
// fills and the quadratic outline that the movie builder writes, both in model pixels from the run's
// position (the top of its line).
class CTextRun : public CModelObject {
public:
    // The font name is cut to 31 bytes at a character boundary.
    explicit CTextRun(std::string_view fontName = "Arial", int32_t fontSize = 31);

    // Every field copied.
    std::unique_ptr<CTextRun> Clone() const;
    // Takes the format and glyphs of the other run, every field but the two state bytes, which become 0.
    void CopyFrom(const CTextRun& other);
    // Every stored field, the opacity, the glyph arrays (points within 0.00001) and the 32 font-name
    // bytes are equal; metrics and positions exactly.
    bool IsEqual(const CTextRun& other) const;

    // The character as a UTF-16 code unit: the byte of a single-byte run (bytes beyond ASCII, which only
    // foreign files hold, give U+FFFD), the code unit of a double-byte run, 13 for a line break.
    char16_t GetCharacter() const;
    // The character as UTF-8 text.
    std::string GetCharacterText() const;
    // Sets the character and its kind: single byte for ASCII, double byte beyond; 13 gives a line break.
    void SetCharacter(char16_t character);
    bool IsLineBreak() const { return m_charKind == RunCharKind::LineBreak; }

    // The family, up to the first zero byte of the 32-byte field.
    std::string GetFontName() const;
    // Cut to 31 bytes at a UTF-8 character boundary, the rest of the field zero.
    void SetFontName(std::string_view name);

    void SetUrl(const std::string& url) { m_url = url; }
    void SetTarget(int32_t target) { m_target = target; }

    // The advance; for a raised or lowered character divided by the factor (truncated); 0 for a line break.
    int32_t GetAdvance(double factor) const;

    // Rebuilds the glyph and the metrics from the run's font, size, style and character, with a face of
    // its own. False when the font cannot be selected; the run keeps its glyph and metrics then.
    bool BuildGlyphs();
    // The same with the caller's face, whose last selected family is `currentFont`: the face selects the
    // run's font only when that name differs or the face is in another style, trying again up to ten
    // times 20 ms apart; `currentFont` takes the run's font name first. The glyph sits with the font's
    // ascent at the run's y. False, with the run untouched, when no selection works.
    bool ApplyFont(CFontFace& face, std::string& currentFont);

    // The glyph path at the given positions (one per path point, truncated to whole pixels), figures
    // closed.
    quarnel::DrawPath MakeOutlinePath(std::span<const CPoint2D> positions) const;
    // Appends one contour per figure of the glyph path, at the run's position: closed, stroked, filled and
    // outlined in the run's colour at its opacity, lines as straight edges and curves as cubic ones.
    void ToContours(std::vector<std::unique_ptr<CContour>>& out) const;
    // Fills that path in the run's colour (a pure white run in 0x003399, so that it shows on the white
    // stage), anti-aliased, inside the clip rectangle.
    void DrawOutline(quarnel::DrawContext& dc, std::span<const CPoint2D> positions, const quarnel::IntRect& clip) const;
    // The colour the glyphs show in: the run's, a pure white run's as 0x003399.
    uint32_t ShownColour() const;

    // Archive record (30 ints, bytes and floats, then the strings, the character bytes, the font-name
    // bytes, the two point arrays and, from schema 1 on, the opacity): see the layout above the reader.
    void Serialize(CArchive& ar, int schema) override;

    uint8_t m_charKind = RunCharKind::SingleByte;
    std::array<uint8_t, 3> m_char{}; // single byte: the byte, 0; double byte: the code unit little-endian
    int32_t m_fontSize = 0;          // pixels
    std::vector<CPoint2D> m_pathPoints;
    std::vector<uint8_t> m_pathTypes;
    std::vector<CPoint2D> m_outlinePoints;
    std::vector<uint8_t> m_outlineTypes;
    std::array<uint8_t, 2> m_stateBytes{};
    int32_t m_charPosition = 0; // 0 normal; raised and lowered values set by the text editor
    std::array<char, 32> m_fontName{};
    uint8_t m_formatByte = 0;
    int32_t m_fontWeight = 0; // 700 bold
    uint8_t m_italic = 1;     // 1 italic
    int32_t m_colour = 0;     // 0x00BBGGRR
    uint8_t m_opacity = 100;  // percent; stored from schema 1 on
    int32_t m_advance = 0;    // pixels
    int32_t m_lineHeight = 0; // pixels
    double m_ascent = 0.0, m_descent = 0.0, m_leading = 0.0;
    std::array<int32_t, 4> m_layoutWords{}; // the text editor's line layout
    int32_t m_runOption = 0;
    double m_x = 0.0, m_y = 0.0; // in the text box, top of the line
    int32_t m_lineSpacing = 0, m_indent = 0, m_leftMargin = 0, m_rightMargin = 0;
    uint8_t m_alignment = 1; // 1 left, 2 centre, 4 right
    uint8_t m_wholeText = 0; // first run: the text is edited as one format
    std::string m_spareString;
    std::string m_url;
    int32_t m_target = -1; // index into "_blank", "_parent", "_self", "_top"; -1 none

private:
    uint8_t StyleBits() const;
    // Glyph, metrics and advance from a face that holds the run's font; `top` is where the glyph's
    // baseline sits below the run's y, in 1/1024 em.
    void TakeGlyph(CFontFace& face, uint8_t styleBits, int32_t top, bool integerAdvance);
};

// Fills a path with an anti-aliased fill and a 0.1-wide outline in a model colour (0x00BBGGRR) at an
// opacity in percent, even-odd.
void FillPathAntialiased(quarnel::DrawContext& dc, const quarnel::DrawPath& path, uint32_t colour, int opacity);
