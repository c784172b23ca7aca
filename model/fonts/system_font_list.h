#pragma once

#include "platform/object_registry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CFontFace;

// Family names are held at most this many bytes long (cut at a character boundary), the width of the
// font-name fields that text runs and files store; lookups cut the asked name the same way.
inline constexpr size_t kFaceNameBytes = 31;

// One font file (and face inside it) of a family.
struct FontStyleEntry {
    std::string path;
    int32_t faceIndex = -1; // -1 until first used, then the face that carries the family name (0 when none)
    uint8_t style = 0;      // kFontStyleBold | kFontStyleItalic of this face
};

// One installed family.
struct FontFamilyEntry {
    std::string name;
    // The SWF language code of the family, from the languages it covers: 1 Latin, 2 Japanese, 3 Korean,
    // 4 Simplified Chinese, 5 Traditional Chinese, 0 any other (symbol fonts, other scripts).
    uint8_t charsetClass = 0;
    // Metrics of the family's first face in its font units (the first selection of the family reads them;
    // until then metricsKnown is false): ascent and descent as the face's text metrics give them,
    // internal leading = ascent + descent - em; the default character of the face.
    bool metricsKnown = false;
    uint8_t defaultChar = 0;
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t internalLeading = 0;
    // Regular faces first; among faces of equal style bits the one nearest normal width and weight first.
    std::vector<FontStyleEntry> styles;
    // The languages (fontconfig tags such as "en", "ja", "zh-cn") that some face of the family covers,
    // sorted.
    std::vector<std::string> languages;

    bool CoversLanguage(std::string_view language) const;
};

// One installed face as the system's font configuration lists it.
struct InstalledFace {
    std::vector<std::string> families; // every family name the face carries; it joins each of them
    std::string path;
    int32_t faceIndex = 0;
    uint8_t style = 0; // kFontStyleBold when its weight is 600 or more, kFontStyleItalic when slanted
    int weight = 400;  // 100 to 900
    int width = 100;   // percent of normal
    std::vector<std::string> languages;
};

// The installed outline fonts, built once from the system's font configuration (fontconfig) and never
// rebuilt: fonts installed later are listed at the next start. Face indices and metrics that a family
// learns on first use are written under the font library's lock (CFTLibrary::Lock).
class CSystemFontList : public CSingleton {
public:
    // Lists the installed fonts (Build) and the default font (ReadDefaultFont).
    CSystemFontList();
    // A list of the given faces, with the given default family (kept only when listed).
    CSystemFontList(const std::vector<InstalledFace>& faces, std::string_view defaultFont);
    ~CSystemFontList() override;

    // The first family whose name equals the given one ignoring case; null when none.
    const FontFamilyEntry* FindFamily(std::string_view name) const;
    // The family's language code for a DefineFont2 record; 0 when the family is not listed.
    uint8_t GetLanguageCode(std::string_view name) const;

    const std::vector<FontFamilyEntry>& GetFamilies() const { return m_families; }
    // The family that supplies characters missing from a font; empty when there is none.
    const std::string& GetDefaultFont() const { return m_defaultFont; }

    // Every installed outline face, as fontconfig lists it (variable-font masters left out; their named
    // instances are listed).
    static std::vector<InstalledFace> ListInstalledFaces();
    // The SWF language code for a set of covered languages.
    static uint8_t CharsetClassFromLanguages(const std::vector<std::string>& languages);

private:
    friend class CFontFace;

    void Build();
    void ReadDefaultFont();
    void AddFaces(const std::vector<InstalledFace>& faces);
    void SetDefaultFont(std::string_view name);
    FontFamilyEntry* FindFamilyToUpdate(std::string_view name);

    std::string m_defaultFont;
    std::vector<FontFamilyEntry> m_families;
    std::vector<std::pair<std::string, size_t>> m_keys; // folded name -> family, sorted
};
