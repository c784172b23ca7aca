/*
 * Turns the folders under a templates root into page records and keeps the start-up switch in an
 * ini file. ScanTemplateFolders collects the subfolders and passes those with a schema file to
 * ReadTemplateFolder, which gives either a filled page or nothing, so a caller never sees a page
 * without a type, a module or entries. Nothing is kept between calls: each one reads the disk
 * again.
 */
#include "templates/wizard_core/template_folders.h"

#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <limits>

namespace fs = std::filesystem;

// Clamping before the cast keeps the sign of an oversized number: 3000000000 becomes 2147483647,
// where a bare cast would give -1294967296.
int32_t ReadTemplateNumber(std::string_view text) {
    const long long value = quarnel::LeadingInteger(text);
    return static_cast<int32_t>(
        std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

namespace {

// A missing child is a null node in pugixml, whose text is "", so absent elements need no check of
// their own.
std::string ChildText(const pugi::xml_node& node, const char* name) {
    return node.child(name).text().get();
}

// The error_code overload makes a missing or unreadable path count as no file instead of throwing.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::optional<TemplatePageInfo> ReadTemplateFolder(const fs::path& folder, const fs::path& schema) {
    pugi::xml_document document;
    if (const quarnel::XmlLoadResult loaded = quarnel::LoadXmlFile(document, schema); !loaded) {
        quarnel::ShowMessage(loaded.message, quarnel::MessageKind::Error);
        return std::nullopt;
    }
    const pugi::xml_node root = document.document_element();
    if (!root || !quarnel::EqualsNoCase(root.name(), "schema"))
        return std::nullopt;

    TemplatePageInfo page;
    page.folder = folder;
    page.type = ReadTemplateNumber(root.attribute("type").value());
    page.title = root.attribute("name") ? root.attribute("name").value() : kUntitledPage;
    if (const std::string icon = root.attribute("icon").value(); !icon.empty()) {
        const fs::path path = fs::path(icon).is_absolute() ? fs::path(icon) : folder / icon;
        if (IsFile(path))
            page.icon = path;
    }
    // The plug-in must lie inside its folder: a module naming a path out of it gives no page.
    if (const std::string module = root.attribute("module").value(); !module.empty()) {
        try {
            if (IsFile(quarnel::JoinRelative(folder, module)))
                page.module = module;
        } catch (const quarnel::PathError&) {
        }
    }
    // One test covers several defects: a missing or non-numeric type also reads as 0, and the
    // module is still empty when it was absent, not a file or refused by JoinRelative.
    if (page.type == 0 || page.module.empty())
        return std::nullopt;

    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element || !quarnel::EqualsNoCase(node.name(), "Template"))
            continue;
        TemplateEntry entry;
        entry.name = ChildText(node, "Name");
        entry.description = ChildText(node, "Description");
        entry.path = ChildText(node, "Path");
        // Without a Style the text is empty and the id becomes 0.
        entry.id = ReadTemplateNumber(ChildText(node, "Style"));
        page.entries.push_back(std::move(entry));
    }
    if (page.entries.empty())
        return std::nullopt;
    return page;
}

std::vector<TemplatePageInfo> ScanTemplateFolders(const fs::path& templatesRoot) {
    std::vector<fs::path> folders;
    std::error_code ec;
    // A missing root sets ec at once, so the loop body never runs; an error while advancing ends
    // the loop with the folders found so far.
    for (fs::directory_iterator it(templatesRoot, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            folders.push_back(it->path());
    // Directory iteration has no defined order, so sorting is what makes the page order
    // repeatable.
    std::sort(folders.begin(), folders.end());
    std::vector<TemplatePageInfo> pages;
    for (const fs::path& folder : folders) {
        const fs::path schema = folder / kSchemaFileName;
        if (!IsFile(schema))
            continue;
        if (std::optional<TemplatePageInfo> page = ReadTemplateFolder(folder, schema))
            pages.push_back(std::move(*page));
    }
    return pages;
}

// With three entries, id 2 tries positions 1, 0, then 2; id 5 starts at the last position and goes
// down; id 0 skips the first loop and searches upwards from 0. The 64-bit arithmetic keeps id - 1
// from overflowing at the lowest id, and an empty list enters neither loop.
const TemplateEntry* FindTemplateEntry(const std::vector<TemplateEntry>& entries, int32_t id) {
    const long long count = static_cast<long long>(entries.size());
    const long long first = static_cast<long long>(id) - 1;
    for (long long i = std::min(first, count - 1); i >= 0; --i)
        if (entries[static_cast<size_t>(i)].id == id)
            return &entries[static_cast<size_t>(i)];
    for (long long i = std::max(first + 1, 0LL); i < count; ++i)
        if (entries[static_cast<size_t>(i)].id == id)
            return &entries[static_cast<size_t>(i)];
    return nullptr;
}

namespace {

fs::path ShippedWizardIni(const fs::path& wizardFolder) {
    return wizardFolder / kTemplatesFolderName / kWizardIniName;
}

} // namespace

fs::path UserWizardIniFile() {
    return quarnel::ConfigFolder() / kTemplatesFolderName / kWizardIniName;
}

int ReadAutoShowWizard(const fs::path& wizardFolder) {
    fs::path file = UserWizardIniFile();
    if (!IsFile(file))
        file = ShippedWizardIni(wizardFolder);
    std::string value = quarnel::IniFile(file).GetString(kWizardSection, kAutoShowKey, "1");
    // At most nine characters count, so "1234567890" reads as 123456789; the min keeps resize from
    // padding a shorter value.
    value.resize(std::min<size_t>(value.size(), 9));
    return ReadTemplateNumber(value);
}

void WriteAutoShowWizard(const fs::path& wizardFolder, bool show) {
    const fs::path user = UserWizardIniFile();
    // The copy must come before the write: once the user's file exists, ReadAutoShowWizard no
    // longer looks at the shipped one.
    if (!IsFile(user) && IsFile(ShippedWizardIni(wizardFolder)))
        quarnel::WriteFileAtomically(user, quarnel::ReadWholeFile(ShippedWizardIni(wizardFolder)));
    quarnel::IniFile(user).WriteInt(kWizardSection, kAutoShowKey, show ? 1 : 0);
}
