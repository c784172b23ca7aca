#include "swf/action_text.h"
#include "swf/model/button.h"
#include "swf/model/font_record.h"
#include "swf/model/morph_shape.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/text_field.h"
#include "swf/model/video.h"
#include "swf/swf_file_bytes.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/bitmap_tags.h"
#include "swf/tags/button_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/font_tags.h"
#include "swf/tags/morph_shape_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "swf/tags/text_tags.h"
#include "swf/tags/video_tags.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

using SymbolList = std::vector<std::unique_ptr<SWFMovieData::CSymbol>>;

// Reads a definition into a new symbol of its kind, as the file reader does, and keeps the symbol.
template <class Symbol, class Tag, class ReadFn>
void Define(std::unique_ptr<TagBase>& tag, SymbolList& symbols, ReadFn read) {
    auto* typed = dynamic_cast<Tag*>(tag.get());
    if (!typed)
        return;
    auto symbol = std::make_unique<Symbol>();
    read(*typed, *symbol);
    symbol->SetDefinition(std::move(tag));
    symbols.push_back(std::move(symbol));
}

// Stands in for the decompiler (which the library would load and unload for every block, taking its
// coverage counters with it): reads every byte it is given, so that the sanitizer sees a block that
// reaches outside its record.
std::string TouchEveryByte(const uint8_t* code, uint32_t length, int, int, int) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum += code[i];
    return sum & 1 ? "odd" : "";
}

} // namespace

// Treats the input as a SWF version byte followed by a tag stream, and runs every reader that applies
// to each record found, with the symbols read so far. The readers must refuse what runs past a record,
// never read beyond it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (SetActionDecompiler(TouchEveryByte), true);
    (void)installed;
    if (size < 1)
        return 0;
    const int version = data[0] % 12;
    size_t offset = 1;
    TagRecord record;
    SymbolList symbols;
    std::vector<std::unique_ptr<TagBase>> kept; // tags that symbols refer to without owning them
    const TagJpegTables* tables = nullptr;
    SWFMovieData::CVideo* video = nullptr;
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

        Define<SWFMovieData::CShape, CShapeTagBase>(tag, symbols, [](auto& t, auto& s) { t.Parse(s); });
        Define<SWFMovieData::CMorphShape, CMorphShapeTagBase>(tag, symbols, [](auto& t, auto& s) { t.Parse(s); });
        Define<SWFMovieData::CBtn, CButtonTagBase>(tag, symbols, [&](auto& t, auto& s) { t.Parse(s, version); });
        Define<SWFMovieData::CTextField, CTextTagBase>(tag, symbols,
                                                       [&](auto& t, auto& s) { t.Parse(s, symbols, version); });
        Define<SWFMovieData::FontRecord, CFontTagBase>(tag, symbols, [&](auto& t, auto& s) {
            t.Parse(s, version);
            std::vector<std::unique_ptr<SWFMovieData::CShape>> glyphs;
            t.ParseGlyphs(glyphs);
        });
        Define<SWFMovieData::CPicture, CBitsTagBase>(tag, symbols, [&](auto& t, auto& s) {
            try {
                if (auto* bits = dynamic_cast<TagDefBits*>(&t))
                    bits->Decode(s, tables);
                else if (auto* jpeg2 = dynamic_cast<TagDefBitsJpeg2*>(&t))
                    jpeg2->Decode(s);
                else if (auto* jpeg3 = dynamic_cast<TagDefBitsJpeg3*>(&t))
                    jpeg3->Decode(s);
                else if (auto* lossless = dynamic_cast<TagDefBitsLossless*>(&t))
                    lossless->Decode(s);
                else if (auto* lossless2 = dynamic_cast<TagDefBitsLossLess2*>(&t))
                    lossless2->Decode(s);
            } catch (const SwfLimitError&) {
                // a bitmap larger than a SWF file shows: the reader refuses the file
            }
        });
        Define<SWFMovieData::CVideo, TagDefineVideoStream>(tag, symbols, [&](auto& t, auto& s) {
            t.Parse(s);
            video = &s;
        });
        if (auto* frame = dynamic_cast<TagVideoFrame*>(tag.get()); frame && video)
            frame->Parse(*video);
        if (auto* info = dynamic_cast<CFontInfTagBase*>(tag.get())) {
            try {
                info->Parse(symbols, version);
            } catch (const std::out_of_range&) {
                // the reader's failure for a missing character
            }
        }
        if (auto* sound = dynamic_cast<TagDefineButtonSound*>(tag.get()))
            sound->Read(symbols);
        if (auto* jpegTables = dynamic_cast<TagJpegTables*>(tag.get()))
            tables = jpegTables;
        if (tag)
            kept.push_back(std::move(tag));
        offset += record.headerSize + record.length;
        if (record.code == 0)
            break;
    }
    // Glyphs of fonts completed by a later font info.
    for (const auto& symbol : symbols)
        if (auto* font = dynamic_cast<CFontTagBase*>(symbol->GetDefinition())) {
            std::vector<std::unique_ptr<SWFMovieData::CShape>> glyphs;
            font->ParseGlyphs(glyphs);
        }
    return 0;
}
