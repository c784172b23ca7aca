#include "swf/tags/action_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/tag_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Treats the input as a SWF version byte followed by a tag stream, and runs every reader that applies
// to each record found. The readers must refuse what runs past a record, never read beyond it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int version = data[0] % 12;
    size_t offset = 1;
    TagRecord record;
    while (ReadTagRecord(data, size, offset, record)) {
        std::unique_ptr<TagBase> tag = MakeTag(record);
        tag->ReadBody();
        std::string text;
        if (auto* place = dynamic_cast<CPlaceObjectTagBase*>(tag.get()))
            place->Read(version);
        if (auto* label = dynamic_cast<TagFrameLabel*>(tag.get()))
            label->GetLabel(text, version);
        if (auto* exports = dynamic_cast<TagExportAssets*>(tag.get()))
            exports->Read(version);
        if (auto* action = dynamic_cast<TagDoAction*>(tag.get()))
            action->GetScript(text, version);
        if (auto* init = dynamic_cast<TagDoInitAction*>(tag.get()))
            init->GetScript(text, version);
        offset += record.headerSize + record.length;
        if (record.code == 0)
            break;
    }
    return 0;
}
