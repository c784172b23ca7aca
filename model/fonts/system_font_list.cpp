/*
 * Builds a table of installed font families and answers lookups by name regardless of case and
 * outer blanks. ListInstalledFaces reads the fontconfig records, AddFaces groups them by folded
 * name into families with the plainest face first, and m_keys maps each folded name to a place in
 * m_families. The default font is looked up in that table, so the faces must be added before it is
 * set. Entries are handed out as pointers into m_families, which adding more faces can invalidate.
 */
#include "model/fonts/system_font_list.h"

#include "model/fonts/glyph_outline.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include <fontconfig/fontconfig.h>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The name as the list holds it, and the key under which lookups find it.
std::string HeldName(std::string_view name) {
    return std::string(quarnel::CutUtf8(Trim(name), kFaceNameBytes));
}
// Lookups must fold names exactly as AddFaces does for m_keys, or a listed family would not be
// found. Padding and case drop out, so " SANS " and "Sans" give the same key.
std::string NameKey(std::string_view name) {
    return quarnel::FoldCase(HeldName(name));
}

} // namespace

// The search needs the languages in byte order, which AddFaces ensures by copying them from a
// std::set. The tag must match exactly, so "zh" does not find "zh-cn".
bool FontFamilyEntry::CoversLanguage(std::string_view language) const {
    return std::binary_search(languages.begin(), languages.end(), language,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

CSystemFontList::CSystemFontList() {
    Build();
    ReadDefaultFont();
}

CSystemFontList::CSystemFontList(const std::vector<InstalledFace>& faces, std::string_view defaultFont) {
    AddFaces(faces);
    SetDefaultFont(defaultFont);
}

CSystemFontList::~CSystemFontList() = default;

const FontFamilyEntry* CSystemFontList::FindFamily(std::string_view name) const {
    const std::string key = NameKey(name);
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    return (at != m_keys.end() && at->first == key) ? &m_families[at->second] : nullptr;
}

FontFamilyEntry* CSystemFontList::FindFamilyToUpdate(std::string_view name) {
    return const_cast<FontFamilyEntry*>(FindFamily(name));
}

uint8_t CSystemFontList::GetLanguageCode(std::string_view name) const {
    const FontFamilyEntry* family = FindFamily(name);
    return family ? family->charsetClass : 0;
}

// A family covering "en" and "ja" gets 2, not 1. One covering several East Asian languages takes
// the first in the order asked, so "ja" with "ko" also gives 2.
uint8_t CSystemFontList::CharsetClassFromLanguages(const std::vector<std::string>& languages) {
    auto covers = [&](std::string_view tag) {
        return std::find(languages.begin(), languages.end(), tag) != languages.end();
    };
    // A face made for an East Asian script covers Latin too, so those scripts are asked first.
    if (covers("ja"))
        return 2;
    if (covers("ko"))
        return 3;
    if (covers("zh-cn"))
        return 4;
    if (covers("zh-tw") || covers("zh-hk"))
        return 5;
    if (covers("en"))
        return 1;
    return 0;
}

void CSystemFontList::AddFaces(const std::vector<InstalledFace>& faces) {
    // Gathered per family first, then ordered, so the order fontconfig lists files in does not matter.
    struct Candidate {
        // Compared left to right: style bits, distance from normal width, distance from the
        // nominal weight, then path and index to settle ties. Style 0 therefore comes first, and
        // within it weight 400 precedes 300 and 500, while a face of width 75 follows every one of
        // width 100.
        std::tuple<int, int, int, std::string, int32_t> key;
        FontStyleEntry entry;
    };
    struct Pending {
        std::string name;
        std::vector<Candidate> candidates;
        std::set<std::string> languages;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<std::string, size_t>> byKey; // folded name -> index in pending, sorted

    for (const InstalledFace& face : faces) {
        if (face.path.empty())
            continue;
        for (const std::string& rawName : face.families) {
            std::string name = HeldName(rawName);
            if (name.empty())
                continue;
            std::string key = quarnel::FoldCase(name);
            auto at = std::lower_bound(byKey.begin(), byKey.end(), key,
                                       [](const auto& e, const std::string& k) { return e.first < k; });
            if (at == byKey.end() || at->first != key) {
                at = byKey.insert(at, {key, pending.size()});
                pending.push_back({name, {}, {}});
            }
            Pending& family = pending[at->second];
            // Two names of one face can fold to the same key; without this test the face would be
            // listed twice in the family.
            bool known = std::any_of(family.candidates.begin(), family.candidates.end(), [&](const Candidate& c) {
                return c.entry.path == face.path && c.entry.faceIndex == face.faceIndex;
            });
            if (known)
                continue;
            // The style bits already separate bold from the rest, so each side is measured from
            // its own centre: a bold face of weight 600 is 100 away and sorts after one of 700 and
            // equal width, which CFontFace::Select then finds first.
            const int nominalWeight = (face.style & kFontStyleBold) ? 700 : 400;
            family.candidates.push_back({{face.style, std::abs(face.width - 100), std::abs(face.weight - nominalWeight),
                                          face.path, face.faceIndex},
                                         {face.path, face.faceIndex, face.style}});
            family.languages.insert(face.languages.begin(), face.languages.end());
        }
    }

    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return quarnel::CompareNoCase(a.name, b.name) < 0; });
    for (Pending& p : pending) {
        std::sort(p.candidates.begin(), p.candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
        FontFamilyEntry family;
        family.name = std::move(p.name);
        for (Candidate& c : p.candidates)
            family.styles.push_back(std::move(c.entry));
        family.languages.assign(p.languages.begin(), p.languages.end());
        family.charsetClass = CharsetClassFromLanguages(family.languages);
        m_families.push_back(std::move(family));
    }
    // Families were merged by folded name above, so each key names one family.
    m_keys.clear();
    for (size_t i = 0; i < m_families.size(); ++i)
        m_keys.emplace_back(quarnel::FoldCase(m_families[i].name), i);
    std::sort(m_keys.begin(), m_keys.end());
}

// Stores the list's own spelling, or nothing when the family is not listed; an empty default turns
// off the fallback in CFontFace::GetGlyph.
void CSystemFontList::SetDefaultFont(std::string_view name) {
    const FontFamilyEntry* family = name.empty() ? nullptr : FindFamily(name);
    m_defaultFont = family ? family->name : std::string();
}

namespace {

std::vector<std::string> PatternStrings(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &s) == FcResultMatch; ++i) {
        values.emplace_back(reinterpret_cast<const char*>(s));
    }
    return values;
}

std::vector<std::string> PatternLanguages(FcPattern* pattern) {
    std::vector<std::string> languages;
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) != FcResultMatch || !langs)
        return languages;
    // The language set belongs to the pattern and is not freed here, while the string set made
    // from it has to be destroyed.
    FcStrSet* set = FcLangSetGetLangs(langs);
    if (!set)
        return languages;
    if (FcStrList* list = FcStrListCreate(set)) {
        while (FcChar8* lang = FcStrListNext(list))
            languages.emplace_back(reinterpret_cast<const char*>(lang));
        FcStrListDone(list);
    }
    FcStrSetDestroy(set);
    std::sort(languages.begin(), languages.end());
    return languages;
}

} // namespace

std::vector<InstalledFace> CSystemFontList::ListInstalledFaces() {
    std::vector<InstalledFace> faces;
    // An empty pattern matches every font. Fontconfig returns only the properties named in the
    // object set, so a property read below must also be named there.
    FcPattern* query = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH, FC_SLANT, FC_LANG,
                                            FC_OUTLINE, FC_VARIABLE, static_cast<char*>(nullptr));
    FcFontSet* set = (query && objects) ? FcFontList(nullptr, query, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcBool outline = FcFalse, variable = FcFalse;
            if (FcPatternGetBool(p, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
                continue;
            // A variable record describes ranges of weight and width instead of one face, so it
            // does not fit a single style entry.
            if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
                continue;
            FcChar8* file = nullptr;
            if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            InstalledFace face;
            face.path = reinterpret_cast<const char*>(file);
            face.families = PatternStrings(p, FC_FAMILY);
            int index = 0;
            if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch)
                face.faceIndex = index;
            // The getters leave their target alone when a property is absent, so these defaults
            // describe a regular upright face.
            double weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetDouble(p, FC_WEIGHT, 0, &weight);
            FcPatternGetDouble(p, FC_WIDTH, 0, &width);
            FcPatternGetInteger(p, FC_SLANT, 0, &slant);
            // Fontconfig has its own weight scale: bold is 200 there and converts to 700, demibold
            // 180 converts to 600, which still sets the bold bit. Oblique counts as italic.
            face.weight = static_cast<int>(FcWeightToOpenTypeDouble(weight));
            face.width = static_cast<int>(width);
            face.style = static_cast<uint8_t>((face.weight >= 600 ? kFontStyleBold : 0) |
                                              (slant != FC_SLANT_ROMAN ? kFontStyleItalic : 0));
            face.languages = PatternLanguages(p);
            faces.push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (query)
        FcPatternDestroy(query);
    return faces;
}

void CSystemFontList::Build() {
    AddFaces(ListInstalledFaces());
}

// The family the system's font configuration picks for plain sans-serif text in the user's language.
void CSystemFontList::ReadDefaultFont() {
    m_defaultFont.clear();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern)
        return;
    // Fontconfig expects both substitutions before matching: the first applies the configured
    // rules, the second fills in what is still unset, such as the language.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        for (const std::string& name : PatternStrings(match, FC_FAMILY)) {
            // The match may carry several names or be a face the listing skipped, so the first
            // name found in the list wins; without one the default stays empty.
            if (FindFamily(name)) {
                SetDefaultFont(name);
                break;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
}
