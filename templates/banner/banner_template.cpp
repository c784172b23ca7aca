// The banner's files: the style list, a style's Config.xml and the list of URLs typed before.
#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Warning is the default, used here for XML whose content does not fit; load and path failures
// pass Error instead.
void ShowBannerMessage(const std::string& text, quarnel::MessageKind kind = quarnel::MessageKind::Warning) {
    quarnel::ShowMessage(text, kind, quarnel::MessageButtons::Ok, BannerStrings::kCaption);
}

// Clamps before narrowing, so a parsed 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int32_t IntOf(std::string_view text) {
    return int32_t(std::clamp<long long>(quarnel::LeadingInteger(text), INT32_MIN, INT32_MAX));
}

// Tests the node type as well as the name, so comments, text and null nodes do not match. Case is
// ignored.
bool Named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && quarnel::EqualsNoCase(node.name(), name);
}

// The child elements of a node in document order (comments and text left out).
std::vector<pugi::xml_node> ChildNodes(const pugi::xml_node& node) {
    // These are handles into the document, not copies, so they stay usable only while that
    // document lives.
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            nodes.push_back(child);
    return nodes;
}

// The list value split the style files' way: each value but the last is the text up to the next comma,
// or 0 with the rest kept whole when no comma is left; the last takes the whole rest.
template <size_t N, typename Convert>
void SplitList(std::string_view text, Convert convert, std::array<decltype(convert(text)), N>& values) {
    std::string_view rest = text;
    for (size_t k = 0; k + 1 < N; ++k) {
        // With four values, "1,0.5" gives 1, 0, 0, 0.5: the first comma yields the 1, the two
        // middle values find none and become 0, and the last converts the remaining "0.5".
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            values[k] = 0;
            continue;
        }
        values[k] = convert(rest.substr(0, comma));
        rest = rest.substr(comma + 1);
    }
    // Further commas are not split off here: for four values, "1,2,3,4,5" hands "4,5" to the
    // conversion.
    values[N - 1] = convert(rest);
}

// A file of the style: the name read from its files never leaves the style folder.
fs::path StyleFile(const fs::path& folder, const std::string& name) {
    // A refused name ends here as a message and an empty path, so callers test for empty and need
    // not catch PathError.
    try {
        return quarnel::JoinRelative(folder, name);
    } catch (const quarnel::PathError& error) {
        ShowBannerMessage(error.what(), quarnel::MessageKind::Error);
        return {};
    }
}

} // namespace

// Returns null after showing the load error itself, so callers can stop without a message of their
// own. The caller owns the document and must keep it for as long as it uses nodes from it.
std::unique_ptr<pugi::xml_document> LoadXmlDocument(const fs::path& path) {
    auto document = std::make_unique<pugi::xml_document>();
    // Comments are nodes of their own: one ends the URL list.
    const quarnel::XmlLoadResult loaded =
        quarnel::LoadXmlFile(*document, path, pugi::parse_default | pugi::parse_comments);
    if (!loaded) {
        ShowBannerMessage(loaded.message, quarnel::MessageKind::Error);
        return nullptr;
    }
    return document;
}

CBannerBuilder::CBannerBuilder() : CTemplateBuilder(nullptr) {}

CBannerBuilder::~CBannerBuilder() = default;

// Returns 1 on success and 0 on failure. The order matters: the plug-in folder must be set before
// the style list is read, since the style folder is resolved against it, and the style folder must
// be known before Config.xml can be found.
int CBannerBuilder::LoadTemplate(int32_t templateId, const fs::path& pluginFolder) {
    m_settings.templateId = templateId;
    m_settings.pluginFolder = pluginFolder;
    const auto styles = LoadXmlDocument(pluginFolder / BannerStrings::kStyleList);
    if (!styles || !ReadStyleFolder(*styles, templateId))
        return 0;
    // Kept in a member, unlike the style list, because m_symbols holds nodes of this document that
    // ReadSymbol reads later.
    m_config = LoadXmlDocument(m_settings.styleFolder / BannerStrings::kStyleConfig);
    return m_config ? ReadConfig(*m_config) : 0;
}

// Finds the style's element in the list and stores the folder its text names. On failure it
// returns 0 with styleFolder unchanged, and a message has been shown.
int CBannerBuilder::ReadStyleFolder(const pugi::xml_document& document, int32_t templateId) {
    const pugi::xml_node root = document.document_element();
    if (!root || !quarnel::EqualsNoCase(root.name(), "template")) {
        ShowBannerMessage(BannerStrings::kStyleListFailed);
        return 0;
    }
    // The element's name is matched exactly: nStyle1, not nstyle1.
    const std::string name = BannerStrings::kStylePrefix + std::to_string(templateId);
    const pugi::xml_node entry = root.child(name.c_str());
    if (!entry) {
        ShowBannerMessage(BannerStrings::kStyleListFailed);
        return 0;
    }
    const fs::path folder = StyleFile(m_settings.pluginFolder, quarnel::XmlText(entry));
    if (folder.empty())
        return 0;
    m_settings.styleFolder = folder;
    return 1;
}

// Only a document without a root element gives 0. An empty File, Movie or Frame section shows a
// message, but reading goes on and the result is still 1.
int CBannerBuilder::ReadConfig(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    if (!root) {
        ShowBannerMessage(BannerStrings::kConfigFailed);
        return 0;
    }
    if (!quarnel::EqualsNoCase(root.name(), "template"))
        return 1;
    for (const pugi::xml_node& child : ChildNodes(root)) {
        if (Named(child, "File")) {
            ReadFileElement(child);
        } else if (Named(child, "Movie")) {
            ReadMovieElement(child);
        } else if (Named(child, "Frame")) {
            ReadFrameElement(child);
        } else if (Named(child, "TextList")) {
            ReadTextList(child);
        } else if (Named(child, "SymbolList")) {
            // Only the nodes are collected here; their contents are parsed one symbol at a time by
            // ReadSymbol.
            m_symbols = ChildNodes(child);
        } else if (Named(child, "Action")) {
            // Set by the element's presence alone, so an empty Action still raises the flag.
            m_settings.actionFlag = true;
            m_settings.actionText = quarnel::XmlText(child);
        }
    }
    return 1;
}

void CBannerBuilder::ReadFileElement(const pugi::xml_node& element) {
    const auto children = ChildNodes(element);
    if (children.empty()) {
        ShowBannerMessage(BannerStrings::kConfigFailed);
        return;
    }
    for (const pugi::xml_node& child : children)
        if (Named(child, "backimage")) {
            // The name is kept as written in the file even when the path is refused; in that case
            // backgroundPath is left empty.
            m_settings.backgroundFileName = quarnel::XmlText(child);
            const fs::path path = StyleFile(m_settings.styleFolder, m_settings.backgroundFileName);
            m_settings.backgroundPath = path.empty() ? std::string() : path.string();
        }
}

void CBannerBuilder::ReadMovieElement(const pugi::xml_node& element) {
    const auto children = ChildNodes(element);
    if (children.empty()) {
        ShowBannerMessage(BannerStrings::kConfigFailed);
        return;
    }
    // Each dimension goes into both the current size and the template size. Children may come in
    // any order, and a missing one leaves its setting as it was.
    for (const pugi::xml_node& child : children) {
        if (Named(child, "Height"))
            m_settings.height = m_settings.templateHeight = IntOf(quarnel::XmlText(child));
        else if (Named(child, "Width"))
            m_settings.width = m_settings.templateWidth = IntOf(quarnel::XmlText(child));
        else if (Named(child, "FrameRate"))
            m_settings.frameRate = float(quarnel::LeadingDouble(quarnel::XmlText(child)));
    }
}

void CBannerBuilder::ReadFrameElement(const pugi::xml_node& element) {
    const auto children = ChildNodes(element);
    if (children.empty()) {
        ShowBannerMessage(BannerStrings::kConfigFailed);
        return;
    }
    for (const pugi::xml_node& child : children)
        if (Named(child, "FrameNumOfFirstLayer"))
            m_settings.framesPerLayer = IntOf(quarnel::XmlText(child));
}

void CBannerBuilder::ReadTextList(const pugi::xml_node& element) {
    const auto children = ChildNodes(element);
    // Only five entries exist: children beyond them are not read.
    m_settings.textCount = int32_t(std::min<size_t>(children.size(), BannerSettings::kTexts));
    // Position and name must agree: the second child has to be Text2. With children Text1 and
    // Text3, textCount is 2 but the second entry is skipped.
    for (int32_t n = 0; n < m_settings.textCount; ++n) {
        const pugi::xml_node& child = children[size_t(n)];
        if (!Named(child, ("Text" + std::to_string(n + 1)).c_str()))
            continue; // the entry stays empty
        for (const pugi::xml_node& part : ChildNodes(child)) {
            if (Named(part, "TextString"))
                m_settings.texts[size_t(n)] = quarnel::XmlText(part);
            else if (Named(part, "Font"))
                m_settings.fonts[size_t(n)] = quarnel::XmlText(part);
            else if (Named(part, "MaxNum"))
                m_settings.textLimits[size_t(n)] = IntOf(quarnel::XmlText(part));
        }
    }
}

// Fills in symbol n, counted from 0, so n = 0 expects an element named Symbol1. An index out of
// range or another name leaves the symbol untouched, and fields without an element keep the values
// the caller gave them.
void CBannerBuilder::ReadSymbol(int n, BannerSymbol& symbol) const {
    if (n < 0 || size_t(n) >= m_symbols.size())
        return;
    const pugi::xml_node& element = m_symbols[size_t(n)];
    if (!Named(element, ("Symbol" + std::to_string(n + 1)).c_str()))
        return;
    for (const pugi::xml_node& child : ChildNodes(element)) {
        const std::string text = quarnel::XmlText(child);
        if (Named(child, "Name"))
            symbol.path = StyleFile(m_settings.styleFolder, text);
        else if (Named(child, "LayerType"))
            symbol.layerKind = IntOf(text);
        else if (Named(child, "TransForm"))
            ParseTransform(text, symbol.transform);
        else if (Named(child, "ColorTransform"))
            ParseColorTransform(text, symbol.colour);
        else if (Named(child, "NickName"))
            symbol.instanceName = text;
        else if (Named(child, "Action"))
            symbol.script = text;
    }
}

// Always writes all four values; those the text lacks become 0 by the rule of SplitList instead of
// keeping their defaults.
void CBannerBuilder::ParseTransform(std::string_view text, std::array<double, 4>& values) {
    SplitList<4>(text, [](std::string_view v) { return quarnel::LeadingDouble(v); }, values);
}

// Nine whole numbers under the same rule: "100,100" sets the first and the last to 100 and the
// seven between to 0.
void CBannerBuilder::ParseColorTransform(std::string_view text, std::array<int32_t, 9>& values) {
    SplitList<9>(text, [](std::string_view v) { return IntOf(v); }, values);
}

// ---- The URLs typed before ----

std::vector<std::string> CBannerBuilder::ReadUrls(const fs::path& path) {
    std::vector<std::string> urls;
    std::error_code ec;
    // A missing file is simply an empty list. Checking first avoids the error message
    // LoadXmlDocument would show, and the error_code form keeps a failed check from throwing.
    if (!fs::exists(path, ec))
        return urls;
    const auto document = LoadXmlDocument(path);
    if (!document)
        return urls;
    const pugi::xml_node root = document->document_element();
    if (!root || !quarnel::EqualsNoCase(root.name(), "URLList"))
        return urls;
    // The list ends at the first node that is not an item.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // Walks the raw nodes rather than ChildNodes so that comments are seen: item, item,
        // comment, item gives two URLs.
        if (!Named(child, "item"))
            break;
        urls.push_back(quarnel::XmlText(child));
    }
    return urls;
}

void CBannerBuilder::EnsureUrlFile(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // present and is not replaced by a new file.
    if (fs::exists(fs::symlink_status(path, ec)))
        return;
    quarnel::WriteFileAtomically(path, BannerStrings::kEmptyUrlList);
}

// Changes only the document in memory; StoreUrl saves it. False means the root is not URLList and
// nothing was added.
bool CBannerBuilder::AppendUrl(pugi::xml_document& document, const std::string& url) {
    pugi::xml_node root = document.document_element();
    if (!root || !quarnel::EqualsNoCase(root.name(), "URLList"))
        return false;
    // The URL goes into a text node under the new item, which is where ReadUrls gets it back.
    root.append_child("item").append_child(pugi::node_pcdata).set_value(url.c_str());
    return true;
}

// Creates the file if needed, loads it, appends and saves, in that order, so the load finds a file
// on first use. Duplicates are not looked for: storing the same URL twice adds two items.
bool CBannerBuilder::StoreUrl(const fs::path& path, const std::string& url) {
    try {
        EnsureUrlFile(path);
        const auto document = LoadXmlDocument(path);
        if (!document || !AppendUrl(*document, url))
            return false;
        // Reached only after a successful append, so a file with a different root is not
        // rewritten. Exceptions from creating, loading or saving turn into false below.
        quarnel::SaveXmlFile(*document, path);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
