// The album's records, role lists and readers of its XML files.
#include "templates/album/album_builder.h"
#include "templates/album/album_strings.h"

#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <cmath>

namespace {

using Names = std::vector<std::string>;

// Handed out by reference for ids without a role list, so it has to outlive the call. Its size of
// zero makes ReadTemplate refuse such ids, because no layer count is both at least 1 and at most
// 0.
const Names kNoNames;

bool IdIn(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Template ids of each family, as the role lists group them.
constexpr std::initializer_list<int> kFamily1 = {1, 8, 11, 12, 15, 16, 17, 18, 26};
constexpr std::initializer_list<int> kFamily4 = {4, 7, 10, 21, 22, 23, 24, 27, 28};
// The three families and the single ids 2, 3, 6 and 20 cover 1 to 28 without overlap, so the order
// of the tests in the role functions does not affect the result. A new id belongs in exactly one
// group.
constexpr std::initializer_list<int> kFamily5 = {5, 9, 13, 14, 19, 25};

void ShowAlbumMessage(const char* text) {
    quarnel::ShowMessage(text, quarnel::MessageKind::Warning, quarnel::MessageButtons::Ok, AlbumStrings::kCaption);
}

// The document's root element when its name is the expected one in any case.
pugi::xml_node LoadRoot(pugi::xml_document& document, const std::filesystem::path& path, const char* rootName) {
    if (!quarnel::LoadXmlFile(document, path))
        return {};
    pugi::xml_node root = document.document_element();
    if (!root || !quarnel::EqualsNoCase(root.name(), rootName))
        return {};
    // The node is only a handle into the document, so the caller must keep the document alive
    // while using it. Failures return an empty node, which tests as false.
    return root;
}

// Clamps before narrowing, so 3000000000 becomes 2147483647 instead of wrapping to a negative
// number.
int IntOf(const std::string& text) {
    const long long v = quarnel::LeadingInteger(text);
    return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Infinity and NaN become 0, which keeps them out of the positions and scales computed later.
double DoubleOf(const std::string& text) {
    const double v = quarnel::LeadingDouble(text);
    return std::isfinite(v) ? v : 0.0;
}

// A child's text; false when the child is missing.
bool ChildText(const pugi::xml_node& parent, const char* name, std::string& text) {
    // An empty child still counts as present and gives an empty text; only a missing one fails,
    // and then text keeps its old value.
    pugi::xml_node child = parent.child(name);
    if (!child)
        return false;
    text = quarnel::XmlText(child);
    return true;
}

// On failure value is left as it was, so a caller's initial value survives a missing child.
bool ChildInt(const pugi::xml_node& parent, const char* name, int& value) {
    std::string text;
    if (!ChildText(parent, name, text))
        return false;
    value = IntOf(text);
    return true;
}

bool ChildDouble(const pugi::xml_node& parent, const char* name, double& value) {
    std::string text;
    if (!ChildText(parent, name, text))
        return false;
    value = DoubleOf(text);
    return true;
}

// A pair "a|b" of doubles; an empty text gives the defaults.
void ReadPair(const std::string& text, double& a, double& b, double defaultValue) {
    // The defaults are set first because SplitAtBar fails on an empty text. A text without a bar
    // fills only the second value: with default 1, "2" gives a = 1 and b = 2, while "2|3" gives 2
    // and 3.
    a = b = defaultValue;
    std::string left, right;
    if (!SplitAtBar(text, left, right))
        return;
    a = left.empty() ? defaultValue : DoubleOf(left);
    b = DoubleOf(right);
}

} // namespace

// The position in the list ties a role to a symbol: entry n describes m_symbols[n], which comes
// from element Symbol(n + 1). Reordering a list therefore reassigns the symbols of existing
// templates. The lists are static, so the returned reference stays valid.
const std::vector<std::string>& AlbumSymbolRoles(int id) {
    static const Names family1 = {"Left", "Right", "Auto", "Up", "Down", "PhotoIterator", "exSmallPicForClick",
                                  "MainBack", "Page", "PhotoInfo"};
    static const Names two = {"Left",     "Right",    "Auto",      "Up",   "Down",     "Index",    "PhotoIterator",
                              "exSmallPicForClick", "MainBack", "ViewBack", "SlaveBack", "Page", "PhotoInfo"};
    static const Names three = {"Left",     "Right",    "Auto",     "Up",        "Down", "PhotoIterator",
                                "exSmallPicForClick", "MainBack", "ViewBack", "SlaveBack", "Page", "PhotoInfo"};
    static const Names family4 = {"Left", "Right", "Auto", "Up", "Down", "Index", "exSmallPicForClick",
                                  "MainBack", "Page", "PhotoInfo"};
    static const Names family5 = {"Left", "Right", "Auto", "Index", "exSmallPicForClick", "MainBack", "Page",
                                  "PhotoInfo"};
    static const Names six = {"Left",     "Right",     "Auto", "Up",       "Down", "PhotoIterator",
                              "exSmallPicForClick", "MainBack", "SlaveBack", "Page", "PhotoInfo"};
    static const Names twenty = {"Left", "Right", "PhotoIterator", "exSmallPicForClick", "MainBack", "ViewPane",
                                 "Page", "PhotoInfo"};
    if (IdIn(id, kFamily1))
        return family1;
    if (IdIn(id, kFamily4))
        return family4;
    if (IdIn(id, kFamily5))
        return family5;
    switch (id) {
    case 2: return two;
    case 3: return three;
    case 6: return six;
    case 20: return twenty;
    default: return kNoNames;
    }
}

// Ids 2, 3 and 6 share the list of family 1 here, although their symbol lists differ. Index closes
// each list, and ReadTemplate accepts fewer actions than roles, so a template can leave Index out
// without shifting the others.
const std::vector<std::string>& AlbumActionRoles(int id) {
    static const Names family1 = {"Initialization", "InitialExternal", "Left", "Right", "Up", "Down", "PicMC",
                                  "PageMC", "PicBtnMC", "Index"};
    static const Names family4 = {"Initialization", "InitialExternal", "Left",  "Right",  "IndexAction", "Up",
                                  "Down",           "PicMC",           "PageMC", "PicBtnMC", "Index"};
    static const Names family5 = {"Initialization", "InitialExternal", "Left",     "Right", "IndexAction",
                                  "PicMC",          "PageMC",          "PicBtnMC", "Index"};
    static const Names twenty = {"Initialization", "InitialExternal", "Left", "Right", "PicMC", "PageMC",
                                 "PicBtnMC", "Index"};
    if (IdIn(id, kFamily1) || IdIn(id, {2, 3, 6}))
        return family1;
    if (IdIn(id, kFamily4))
        return family4;
    if (IdIn(id, kFamily5))
        return family5;
    return id == 20 ? twenty : kNoNames;
}

// Id 2 has the layers of family 1 plus a TextLayer before the background, while 3 and 6 use the
// family's list unchanged. Each list starts with ActionLayer and ends with BkGndLayer.
const std::vector<std::string>& AlbumLayerRoles(int id) {
    static const Names two = {"ActionLayer",        "LabelLayer",  "PhotoInfoLayer",    "ViewLayer", "BasicFunLayer",
                              "PhotoIteratorLayer", "PageMCLayer", "PageIteratorLayer", "TextLayer", "BkGndLayer"};
    static const Names family1 = {"ActionLayer",   "LabelLayer",         "PhotoInfoLayer",
                                  "ViewLayer",     "BasicFunLayer",      "PhotoIteratorLayer",
                                  "PageMCLayer",   "PageIteratorLayer",  "BkGndLayer"};
    static const Names family4 = {"ActionLayer", "LabelLayer",  "PhotoInfoLayer",    "IndexLayer", "ViewLayer",
                                  "BasicFunLayer", "PageMCLayer", "PageIteratorLayer", "BkGndLayer"};
    static const Names family5 = {"ActionLayer", "LabelLayer",    "PhotoInfoLayer", "IndexLayer",
                                  "ViewLayer",   "BasicFunLayer", "PageMCLayer",    "BkGndLayer"};
    static const Names twenty = {"ActionLayer",   "LabelLayer",         "PhotoInfoLayer", "ViewLayer", "ViewPaneLayer",
                                 "BasicFunLayer", "PhotoIteratorLayer", "PageMCLayer",    "BkGndLayer"};
    if (id == 2)
        return two;
    if (IdIn(id, kFamily1) || IdIn(id, {3, 6}))
        return family1;
    if (IdIn(id, kFamily4))
        return family4;
    if (IdIn(id, kFamily5))
        return family5;
    return id == 20 ? twenty : kNoNames;
}

// These are the ids whose role lists contain an IndexLayer and an IndexAction, so the grouping
// here and the lists must agree.
bool IsPagedAlbum(int id) {
    return IdIn(id, kFamily4) || IdIn(id, kFamily5);
}

// Of the two paged families only this one has Up and Down symbols and a PageIteratorLayer.
bool IsPageButtonAlbum(int id) {
    return IdIn(id, kFamily4);
}

// This property cuts across the families: 7 and 10 are in family 4, and 8, 12 and 17 in family 1.
// A new id has to be considered here separately.
bool HasFixedThumbnails(int id) {
    return IdIn(id, {2, 3, 6, 7, 8, 10, 12, 17});
}

bool IsKnownAlbum(int id) {
    return id >= 1 && id <= 28;
}

// Splits at the first bar only, so "2|255|128" gives "2" and "255|128", and a second call on the
// rest separates those. Without a bar the whole text goes to right and left is emptied. An empty
// text returns false and leaves both outputs untouched. Do not pass the same string as text and
// left, since left is written before text is read again.
bool SplitAtBar(const std::string& text, std::string& left, std::string& right) {
    if (text.empty())
        return false;
    const size_t bar = text.find(AlbumStrings::kBar);
    if (bar == std::string::npos) {
        left.clear();
        right = text;
    } else {
        left = text.substr(0, bar);
        right = text.substr(bar + 1);
    }
    return true;
}

// Gives an empty string without a message when the file, its root or the element is missing, so a
// caller cannot tell that from an empty element.
std::string CAlbumBuilder::ReadRelativePath(const std::string& albumFolder) {
    pugi::xml_document document;
    pugi::xml_node root =
        LoadRoot(document, std::filesystem::path(albumFolder) / AlbumStrings::kConfigFiles, "AlbumMaker");
    std::string text;
    if (!root || !ChildText(root, "RelativePath", text))
        return {};
    return text;
}

bool CAlbumBuilder::SelectStyle(const std::string& folder, int templateId) {
    if (folder.empty()) {
        ShowAlbumMessage(AlbumStrings::kWorkPathEmpty);
        return false;
    }
    // Both members must be set before ReadStyleFolder, which builds the element name from the id
    // and the style path from the folder. They keep the new values even if that step fails.
    m_templateId = templateId;
    m_albumFolder = folder;
    return ReadStyleFolder(folder + "/" + AlbumStrings::kStyleConfigFile);
}

// Turns the template id into a folder: the text of nStyle7 for id 7 is appended to the album
// folder. A missing file, a wrong root and an empty name all show the same message, and
// m_styleFolder then stays unchanged.
bool CAlbumBuilder::ReadStyleFolder(const std::string& configPath) {
    pugi::xml_document document;
    pugi::xml_node root = LoadRoot(document, configPath, "template");
    std::string name;
    const std::string element = AlbumStrings::kStylePrefix + std::to_string(m_templateId);
    if (!root || !ChildText(root, element.c_str(), name) || name.empty()) {
        ShowAlbumMessage(AlbumStrings::kStyleNameFailed);
        return false;
    }
    m_styleFolder = m_albumFolder + "/" + name;
    return true;
}

// Selects the style as a side effect, so the builder points at this template afterwards. A result
// of 0 also stands for failure; only a failed selection shows a message, not an unreadable
// template file.
int CAlbumBuilder::GetPhotoCapacity(const std::string& folder, int templateId) {
    if (!SelectStyle(folder, templateId))
        return 0;
    pugi::xml_document document;
    pugi::xml_node root =
        LoadRoot(document, std::filesystem::path(m_styleFolder) / AlbumStrings::kTemplateFile, "template");
    int total = 0;
    if (!root || !ChildInt(root, "TotalPhotos", total))
        return 0;
    return total;
}

// Copies field by field, so a new member of QuickAlbumSettings needs its own line here to reach
// the builder. It also resets the interval that BuildActionLayer multiplies.
void CAlbumBuilder::CopySettings(const QuickAlbumSettings& s) {
    m_settings.photoPaths = s.photoPaths;
    m_settings.publishFolder = s.publishFolder;
    m_settings.fullScreen = s.fullScreen;
    m_settings.autoScale = s.autoScale;
    m_settings.embedded = s.embedded;
    m_settings.showInformation = s.showInformation;
    m_settings.informationTexts = s.informationTexts;
    m_settings.interval = s.interval;
    m_settings.loop = s.loop;
}

// Needs m_styleFolder, so SelectStyle must have succeeded first. The readers append to the line
// style, symbol and action vectors without clearing them, so those must be empty at the start.
bool CAlbumBuilder::ReadTemplate() {
    pugi::xml_document document;
    pugi::xml_node root =
        LoadRoot(document, std::filesystem::path(m_styleFolder) / AlbumStrings::kTemplateFile, "template");
    if (!root || !ReadMovieInfo(root) || !ReadLineStyles(root) || !ReadSymbols(root) || !ReadActions(root) ||
        !ReadImportantParameters(root))
        return false;
    // Counts beyond the template's role lists, and values the layout divides by, refuse the template.
    if (m_symbolCount > int(AlbumSymbolRoles(m_templateId).size()) ||
        m_actionCount > int(AlbumActionRoles(m_templateId).size()) ||
        m_layerCount > int(AlbumLayerRoles(m_templateId).size()) || m_layerCount < 1)
        return false;
    if (m_perPage < 1 || m_viewWidth <= 0 || m_viewHeight <= 0)
        return false;
    const auto& roles = AlbumSymbolRoles(m_templateId);
    // The count was checked against the role list above, so roles[n] exists for each symbol.
    for (int n = 0; n < m_symbolCount; ++n) {
        if (roles[size_t(n)] != "PhotoInfo")
            continue;
        std::string framesPerLine, rest;
        if (!SplitAtBar(m_symbols[size_t(n)].additional, framesPerLine, rest))
            return false;
        // The value may stand alone or before a bar: "12|5" and "12" both give 12. Anything below
        // 2 refuses the template, as does an empty text.
        if (IntOf(framesPerLine.empty() ? rest : framesPerLine) < 2)
            return false;
    }
    return true;
}

bool CAlbumBuilder::ReadMovieInfo(const pugi::xml_node& root) {
    pugi::xml_node info = root.child("MovieInfo");
    double frameRate = 0;
    // The chain stops at the first missing child, so a failure can leave some members already
    // changed.
    if (!info || !ChildInt(info, "MovieHeight", m_stageHeight) || !ChildInt(info, "MovieWidth", m_stageWidth) ||
        !ChildInt(info, "ViewHeight", m_viewHeight) || !ChildInt(info, "ViewWidth", m_viewWidth) ||
        !ChildDouble(info, "FrameRate", frameRate) || !ChildInt(info, "BtnNumPerPage", m_perPage) ||
        !ChildInt(info, "LayerNum", m_layerCount))
        return false;
    m_frameRate = float(frameRate);
    return true;
}

// Each style is a text of the form width|colour|alpha, and its parts go to three parallel vectors,
// where index n - 1 belongs to style n.
bool CAlbumBuilder::ReadLineStyles(const pugi::xml_node& root) {
    pugi::xml_node styles = root.child("LineStyle");
    if (!styles || !ChildInt(styles, "Num", m_lineStyleCount))
        return false;
    for (int n = 1; n <= m_lineStyleCount; ++n) {
        std::string text, width, rest, colour, alpha;
        if (!ChildText(styles, ("Style" + std::to_string(n)).c_str(), text) || text.empty())
            return false;
        // For "2|255|128" this gives width 2 and rest "255|128", which the next split turns into
        // colour 255 and alpha 128.
        SplitAtBar(text, width, rest);
        if (!SplitAtBar(rest, colour, alpha))
            alpha.clear();
        m_lineWidths.push_back(float(DoubleOf(width)));
        m_lineColours.push_back(IntOf(colour));
        // The cast keeps only the low eight bits, so templates must stay within 0 to 255.
        m_lineAlphas.push_back(uint8_t(IntOf(alpha)));
    }
    return true;
}

bool CAlbumBuilder::ReadSymbols(const pugi::xml_node& root) {
    pugi::xml_node info = root.child("SymbolInfo");
    if (!info || !ChildInt(info, "SymNum", m_symbolCount))
        return false;
    for (int n = 1; n <= m_symbolCount; ++n) {
        pugi::xml_node entry = info.child(("Symbol" + std::to_string(n)).c_str());
        std::string name, position, scale, skew, alpha, layerType, additional;
        // All seven children must be present, though they may be empty.
        if (!entry || !ChildText(entry, "name", name) || !ChildText(entry, "position", position) ||
            !ChildText(entry, "scale", scale) || !ChildText(entry, "skew", skew) ||
            !ChildText(entry, "alpha", alpha) || !ChildText(entry, "layerType", layerType) ||
            !ChildText(entry, "additional", additional))
            return false;
        SymbolRec rec;
        // Template names may use backslashes, which are separators only on Windows; forward
        // slashes work everywhere.
        std::replace(name.begin(), name.end(), '\\', '/');
        rec.path = m_styleFolder + "/" + name;
        // Empty texts leave the symbol at the origin, in its own size and without skew, hence the
        // default of 1 for scale and 0 for the others.
        ReadPair(position, rec.x, rec.y, 0.0);
        ReadPair(scale, rec.scaleX, rec.scaleY, 1.0);
        ReadPair(skew, rec.skewX, rec.skewY, 0.0);
        rec.alpha = IntOf(alpha);
        rec.layerType = IntOf(layerType);
        rec.additional = additional;
        m_symbols.push_back(std::move(rec));
    }
    return true;
}

// Works through one level of indirection: Action1, Action2 and so on hold element names, and the
// child of the root with that name holds the script. The texts are stored in the order of the
// action numbers.
bool CAlbumBuilder::ReadActions(const pugi::xml_node& root) {
    if (!ChildInt(root, "ActionNum", m_actionCount))
        return false;
    std::vector<std::string> names;
    for (int n = 1; n <= m_actionCount; ++n) {
        std::string name;
        if (!ChildText(root, ("Action" + std::to_string(n)).c_str(), name))
            return false;
        if (!name.empty())
            names.push_back(name);
    }
    // Empty names were skipped above, so a shorter list means that at least one was empty, and the
    // template is refused rather than shifting the later actions.
    if (int(names.size()) < m_actionCount)
        return false;
    for (const std::string& name : names) {
        std::string text;
        if (!ChildText(root, name.c_str(), text))
            return false;
        m_actionTexts.push_back(text);
    }
    return true;
}

// The thumbnail bounds are stored as read, with no halving here, so the file has to supply half
// sizes.
bool CAlbumBuilder::ReadImportantParameters(const pugi::xml_node& root) {
    pugi::xml_node p = root.child("ImportantParameter");
    return p && ChildDouble(p, "TransToX", m_offsetX) && ChildDouble(p, "TransToY", m_offsetY) &&
           ChildDouble(p, "ViewPicPosX", m_viewPicX) && ChildDouble(p, "ViewPicPosY", m_viewPicY) &&
           ChildInt(p, "SmallPicBoundX", m_thumbHalfWidth) && ChildInt(p, "SmallPicBoundY", m_thumbHalfHeight);
}
