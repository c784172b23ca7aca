#pragma once

// For the build's preview generators: the templates a folder's schema.xml lists, and a message sink that
// turns any message a builder shows into a failure of the generator.
#include "platform/message_sink.h"
#include "platform/xml.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace preview_schema {

// One template of schema.xml: its style (the template id) and its preview movie, relative to the folder.
struct PreviewEntry {
    int id = 0;
    std::string path;
};

// The Template elements of schema.xml. The plug-in the file names is not needed here: it is built later.
inline std::vector<PreviewEntry> ReadSchema(const std::filesystem::path& schema) {
    pugi::xml_document document;
    if (const quarnel::XmlLoadResult loaded = quarnel::LoadXmlFile(document, schema); !loaded)
        throw std::runtime_error(loaded.message);
    std::vector<PreviewEntry> entries;
    for (const pugi::xml_node& node : document.document_element().children("Template"))
        entries.push_back({std::atoi(node.child_value("Style")), node.child_value("Path")});
    if (entries.empty())
        throw std::runtime_error(schema.string() + " lists no template");
    return entries;
}

// Prints every message with the program's name and remembers that one came.
class StopOnMessage : public quarnel::IMessageSink {
public:
    explicit StopOnMessage(const char* program) : m_program(program) {}
    quarnel::MessageAnswer Show(const std::string& text, const std::string&, quarnel::MessageKind,
                                quarnel::MessageButtons buttons) override {
        std::fprintf(stderr, "%s: %s\n", m_program, text.c_str());
        failed = true;
        return quarnel::FirstButton(buttons);
    }
    bool failed = false;

private:
    const char* m_program;
};

} // namespace preview_schema
