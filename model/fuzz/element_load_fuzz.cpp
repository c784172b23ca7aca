// Loads pictures, texts and text runs from arbitrary bytes: a load either fails with an archive error or
// gives an element whose stored form loads back to the same bytes; what the stage then asks of it
// (decoded pixels, layout, glyph paths, glyphs of its fonts) never fails.
#include "model/bitmap_element.h"
#include "model/text_element.h"
#include "platform/draw_path.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Compares the first stored form with the second, not with the input, because the input may use
// the old format or another schema while stores here use schema 0. Returns false only for an
// archive error; another exception passes through to the caller.
template <typename T> bool LoadsAndStoresStably(std::vector<uint8_t>& bytes, int schema, bool oldFormat, T& object) {
    SetOldFormatFlag(oldFormat);
    try {
        CArchive in(CArchive::Mode::Load, bytes);
        object.Serialize(in, schema);
    } catch (const quarnel::ArchiveError&) {
        // The flag is shared state, so it is reset on the failing path too, or it would carry over
        // into the next input.
        SetOldFormatFlag(false);
        return false;
    }
    SetOldFormatFlag(false);
    std::vector<uint8_t> first, second;
    {
        CArchive out(CArchive::Mode::Store, first);
        object.Serialize(out, 0);
        out.Close();
    }
    T again;
    {
        CArchive in(CArchive::Mode::Load, first);
        again.Serialize(in, 0);
    }
    {
        CArchive out(CArchive::Mode::Store, second);
        again.Serialize(out, 0);
        out.Close();
    }
    if (first != second)
        std::abort();
    return true;
}

void UseRun(CTextRun& run, bool buildGlyphs) {
    run.MakeOutlinePath(run.m_pathPoints);
    run.GetAdvance(0.5);
    run.GetCharacterText();
    if (buildGlyphs)
        run.BuildGlyphs();
}

} // namespace

// Byte 0 modulo 3 picks the element; in byte 1, bit 0 is the old-format flag and bits 1-2 the
// schema. Bytes 4 and 5 thus load a text in the old format with schema 2.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    std::vector<uint8_t> bytes(data + 2, data + size);
    const bool oldFormat = (data[1] & 1) != 0;
    const int schema = (data[1] >> 1) & 3;
    switch (data[0] % 3) {
    case 0: {
        CBitmapElement picture;
        if (LoadsAndStoresStably(bytes, schema, oldFormat, picture)) {
            picture.HasAlpha();
            // The buffer needs four bytes per pixel, so 10 by 4 pixels make 160 bytes. Widening
            // each factor first avoids int overflow.
            if (!picture.MakeArgbBuffer() ||
                picture.GetArgbBuffer().size() != size_t(picture.GetWidth()) * size_t(picture.GetHeight()) * 4)
                std::abort();
            CBitmapElement copy(picture);
            if (!copy.IsSameImage(picture))
                std::abort();
        }
        break;
    }
    case 1: {
        CTextElement text;
        if (LoadsAndStoresStably(bytes, schema, oldFormat, text)) {
            text.LayoutRuns(0, 0, 100, 10);
            text.LayoutRuns(text.m_left, text.m_top, 0, 0);
            // Only the first two runs build glyphs, which bounds that work for a text with many
            // runs.
            for (size_t k = 0; k < text.m_runs.size(); ++k)
                UseRun(*text.m_runs[k], k < 2);
            // The clone is compared after both layouts, so it must match the text in its laid-out
            // state.
            std::vector<uint8_t> mine, clone;
            CArchive a(CArchive::Mode::Store, mine), b(CArchive::Mode::Store, clone);
            text.Serialize(a, 0);
            text.Clone()->Serialize(b, 0);
            a.Close();
            b.Close();
            if (mine != clone)
                std::abort();
        }
        break;
    }
    default: {
        CTextRun run;
        if (LoadsAndStoresStably(bytes, schema, oldFormat, run))
            UseRun(run, true);
        break;
    }
    }
    return 0;
}
