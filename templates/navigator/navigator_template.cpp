// The navigator's style files: the style list Templatename.xml and a style's Config.xml.
#include "templates/navigator/navigator_builder.h"
#include "templates/navigator/navigator_strings.h"

#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <climits>

namespace fs = std::filesystem;
namespace Text = NavigatorStrings;

namespace {

void ShowError(const std::string& text) {
    quarnel::ShowMessage(text, quarnel::MessageKind::Error, quarnel::MessageButtons::Ok, Text::kCaption);
}

// Leading white space, a sign and decimal digits; 0 without digits.
int32_t IntOf(const std::string& text) {
    return int32_t(std::clamp<long long>(quarnel::LeadingInteger(text), INT32_MIN, INT32_MAX));
}

bool IsTemplateRoot(const pugi::xml_node& root) {
    return root && quarnel::EqualsNoCase(root.name(), Text::kRootName);
}

// A name read from the files never leads out of the folder.
fs::path Inside(const fs::path& folder, const std::string& name) {
    if (name.empty())
        return folder;
    try {
        return quarnel::JoinRelative(folder, name);
    } catch (const quarnel::PathError& error) {
        ShowError(error.what());
        return {};
    }
}

} // namespace

int CNavigatorBuilder::ReadTemplate(int32_t templateId, const fs::path& pluginFolder) {
    pugi::xml_document document;
    quarnel::XmlLoadResult loaded = quarnel::LoadXmlFile(document, pluginFolder / Text::kStyleList);
    if (!loaded) {
        ShowError(loaded.message);
        return 0;
    }
    // A list under another root names no style: Config.xml is then looked for beside it.
    std::string styleName;
    if (IsTemplateRoot(document.document_element())) {
        styleName = FindStyleName(document.document_element(), templateId);
        if (styleName.empty()) {
            ShowError(Text::kStyleMissing);
            return 0;
        }
    }
    const fs::path styleFolder = Inside(pluginFolder, styleName);
    if (styleFolder.empty())
        return 0;
    loaded = quarnel::LoadXmlFile(document, styleFolder / Text::kStyleConfig);
    if (!loaded) {
        ShowError(loaded.message);
        return 0;
    }
    // Under another root nothing is read and the settings keep their first values.
    if (IsTemplateRoot(document.document_element()))
        ReadConfig(document.document_element(), styleFolder);
    return 1;
}

std::string CNavigatorBuilder::FindStyleName(const pugi::xml_node& root, int32_t templateId) {
    // Matched with case: nStyle3, not nstyle3.
    const std::string key = Text::kStylePrefix + std::to_string(templateId);
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && key == node.name())
            return quarnel::XmlText(node);
    return {};
}

void CNavigatorBuilder::ReadConfig(const pugi::xml_node& root, const fs::path& styleFolder) {
    // A missing key reads as an empty text: 0 for the numbers.
    auto text = [&](const char* key) { return quarnel::XmlText(root.child(key)); };
    const std::string file = text("filename");
    m_symbolFile = file.empty() ? fs::path() : Inside(styleFolder, file);
    // The rates are read as integers, so 12.5 gives 12.
    m_zoomRate = double(IntOf(text("ZoomRate")));
    m_frameRate = double(IntOf(text("FrameRate")));
    m_buttonHeight = IntOf(text("ButtonHeight"));
    m_buttonWidth = IntOf(text("ButtonWidth"));
    m_xDistance = IntOf(text("XDistance"));
    m_yDistance = IntOf(text("YDistance"));
    m_leftMargin = IntOf(text("LeftMargin"));
    m_rightMargin = IntOf(text("RightMargin"));
    m_topMargin = IntOf(text("TopMargin"));
    m_bottomMargin = IntOf(text("BottomMargin"));
    m_maxTextLength = IntOf(text("NumCharacters"));
    m_textFont = text("TextFont");
}
