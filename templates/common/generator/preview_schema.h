#pragma once

// For the build's preview generators: the templates a folder's schema.xml lists, and a message sink that
// turns any message a builder shows into a failure of the generator.
#include "platform/image.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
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

// Fills the rectangle [left, right) × [top, bottom) of an icon.
inline void FillRect(quarnel::Image& image, int left, int top, int right, int bottom, uint32_t argb) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            image.SetPixel(x, y, argb);
}

// A preview generator's whole run, given its template folder (argv[1]): the preview movie of every
// template its schema.xml lists (written by writePreview(folder, entry, swf path); false fails the run, and
// so does any message), then the folder's icon.png. The program's exit code.
inline int RunPreviewGenerator(
    int argc, char** argv, const char* program, const char* folderWord,
    const std::function<bool(const std::filesystem::path&, const PreviewEntry&, const std::filesystem::path&)>&
        writePreview,
    const std::function<void(const std::filesystem::path&)>& writeIcon) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <%s>\n", program, folderWord);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        StopOnMessage messages(program);
        quarnel::SetMessageSink(&messages);
        for (const PreviewEntry& entry : ReadSchema(folder / "schema.xml"))
            if (!writePreview(folder, entry, quarnel::JoinRelative(folder, entry.path)) || messages.failed) {
                std::fprintf(stderr, "%s: no preview for template %d\n", program, entry.id);
                quarnel::SetMessageSink(nullptr);
                return 1;
            }
        quarnel::SetMessageSink(nullptr);
        writeIcon(folder / "icon.png");
    } catch (const std::exception& error) {
        quarnel::SetMessageSink(nullptr);
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    return 0;
}

} // namespace preview_schema
