/*
 * Reads the effect catalogue from an XML file into categories keyed by type, each with its effects
 * keyed by style. Control goes down the tree from ReadEffectsConfig through categories to single
 * effects, each level adding to the object passed in. A file that cannot be loaded shows a message
 * and gives an empty catalogue.
 */
#include "model/effects_config.h"

#include "model/model_strings.h"
#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <climits>

namespace {

// Ignores case, unlike pugixml's child(), which the readers below use for type, name and style.
bool IsElementNamed(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && quarnel::EqualsNoCase(node.name(), name);
}

// The text of the element and everything inside it, without the white space around it.
std::string TextOf(pugi::xml_node element) {
    if (!element)
        return {};
    struct Collect : pugi::xml_tree_walker {
        std::string text;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                text += node.value();
            // True keeps the traversal going, so text in nested elements is joined in document
            // order.
            return true;
        }
    } walker;
    element.traverse(walker);
    const std::string& text = walker.text;
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // At least one non-blank exists here, so the last one is found too. For " ab " first is 1 and
    // the last is 2, which gives length 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The leading decimal number after blanks, as the C library's atoi reads it; 0 for no digits.
int32_t NumberOf(pugi::xml_node element) {
    // Clamped before the cast so that a large number does not wrap: 3000000000 would become
    // 2147483647.
    return static_cast<int32_t>(std::clamp<long long>(quarnel::LeadingInteger(TextOf(element)), INT32_MIN, INT32_MAX));
}

} // namespace

EffectsConfig ReadEffectsConfig(const std::filesystem::path& path) {
    EffectsConfig config;
    pugi::xml_document document;
    quarnel::XmlLoadResult loaded = quarnel::LoadXmlFile(document, path);
    if (!loaded) {
        quarnel::ShowMessage(loaded.message, quarnel::MessageKind::Error);
        return config;
    }
    pugi::xml_node root = document.document_element();
    // Another root name gives an empty catalogue without a message.
    if (IsElementNamed(root, ModelStrings::kCatalogueRoot))
        ReadEffectCategories(root, config);
    return config;
}

std::filesystem::path DefaultEffectsConfigPath() {
    return quarnel::ProgramFolder() / ModelStrings::kEffectsFolder / ModelStrings::kEffectsConfigFile;
}

void ReadEffectCategories(const pugi::xml_node& root, EffectsConfig& config) {
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
        if (!IsElementNamed(node, ModelStrings::kCatalogueCategory))
            continue;
        // A category without a type has no place in the catalogue; its effects go with it.
        pugi::xml_node type = node.child(ModelStrings::kCatalogueType);
        if (!type)
            continue;
        EffectCategory category;
        // A type element that is present but has no digits files the category under 0.
        category.m_type = NumberOf(type);
        category.m_name = TextOf(node.child(ModelStrings::kCatalogueName));
        // When a type occurs twice, emplace keeps the first category and its name, and the later
        // one's effects are added to it. The local category may be moved from by now, so go on
        // with it->second.
        auto [it, inserted] = config.emplace(category.m_type, std::move(category));
        ReadEffectEntries(node, it->second);
    }
}

void ReadEffectEntries(const pugi::xml_node& categoryNode, EffectCategory& category) {
    for (pugi::xml_node node = categoryNode.first_child(); node; node = node.next_sibling())
        if (IsElementNamed(node, ModelStrings::kCatalogueEffect))
            ReadEffectEntry(node, category);
}

void ReadEffectEntry(const pugi::xml_node& effectNode, EffectCategory& category) {
    // A missing style counts as 0 and a missing name as empty text; the effect is still offered to
    // the list.
    int32_t style = NumberOf(effectNode.child(ModelStrings::kCatalogueStyle));
    category.m_effects.emplace(style, TextOf(effectNode.child(ModelStrings::kCatalogueName)));
}
