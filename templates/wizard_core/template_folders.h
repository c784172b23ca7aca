#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The template folders beside the wizard and what their "schema.xml" files say, and the start-up switch of
// "Wizard.ini". Every path starts from the wizard folder, the folder of the wizard module itself:
//
//     <wizard folder>/Templates/<template folder>/schema.xml
//     <wizard folder>/Templates/Wizard.ini
//
// schema.xml has a root element named "schema" (any case) with the attributes "type" (the template type, a
// number), "name" (the page title), "icon" (relative to the template folder, or absolute) and "module" (the
// template plug-in inside the template folder), and one child element "Template" (any case) per template,
// holding "Name", "Description", "Path" (the preview movie, relative to the template folder) and "Style"
// (the template id), each read exactly by its name.

inline constexpr char kTemplatesFolderName[] = "Templates";
inline constexpr char kSchemaFileName[] = "schema.xml";
inline constexpr char kWizardIniName[] = "Wizard.ini";
inline constexpr char kWizardSection[] = "Wizard";
inline constexpr char kAutoShowKey[] = "Auto Show Wizard At Startup";
inline constexpr char kUntitledPage[] = "Untitled";

// One template of a folder.
struct TemplateEntry {
    int32_t id = 0; // its "Style"
    std::string name;
    std::string description;
    std::string path; // the preview movie, relative to the template folder
};

// What one template folder gives the wizard: one page of the sheet.
struct TemplatePageInfo {
    std::string title;                  // "name", or "Untitled"
    int32_t type = 0;                   // never 0
    std::filesystem::path icon;         // an existing file, or empty for the built-in icon
    std::string module;                 // as written
    std::filesystem::path folder;       // the template folder
    std::vector<TemplateEntry> entries; // in document order, at least one
};

// The leading decimal number of the text as the C library's atoi reads it (blanks, a sign, digits; no digits
// give 0), held to the 32-bit range.
int32_t ReadTemplateNumber(std::string_view text);

// The page that the folder's schema.xml describes, or nothing. A file that does not parse is reported in
// one error message with the parser's reason and line; every other defect drops the folder silently.
std::optional<TemplatePageInfo> ReadTemplateFolder(const std::filesystem::path& folder,
                                                   const std::filesystem::path& schema);
// The pages of every direct subfolder of the templates root that holds a schema.xml, in the order of the
// subfolders' names; none when the root is missing.
std::vector<TemplatePageInfo> ScanTemplateFolders(const std::filesystem::path& templatesRoot);

// The entry with that id: the one at position id - 1 first (ids are expected to count from 1 in document
// order), then the positions before it downwards, then the ones after it upwards; null when none has it.
const TemplateEntry* FindTemplateEntry(const std::vector<TemplateEntry>& entries, int32_t id);

// The start-up switch. Read from the user's copy of Wizard.ini when there is one, else from the wizard
// folder's own (missing: 1, show); any nonzero number shows the wizard. Written as "1" or "0" into the
// user's copy, which the first write makes from the wizard folder's file. The editor reads the same copy.
int ReadAutoShowWizard(const std::filesystem::path& wizardFolder);
// Throws quarnel::FileError or quarnel::PathError when the file cannot be written.
void WriteAutoShowWizard(const std::filesystem::path& wizardFolder, bool show);
// The user's copy: $XDG_CONFIG_HOME/Dornwick/Quarnel/Templates/Wizard.ini.
std::filesystem::path UserWizardIniFile();
