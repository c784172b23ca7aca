// Loads model records from arbitrary bytes: a load either fails with an archive error or gives an object
// whose stored form loads back to the same bytes.
#include "model/fill_style_table.h"
#include "model/line_style_table.h"
#include "model/timeline.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The flag applies to the first load alone and is reset on both ways out, so the stores and the
// reload run without it. A rejected input returns before anything is stored.
template <typename T> void Check(std::vector<uint8_t>& bytes, int schema, bool oldFormat) {
    auto object = std::make_unique<T>();
    SetOldFormatFlag(oldFormat);
    try {
        CArchive in(CArchive::Mode::Load, bytes);
        object->Serialize(in, schema);
    } catch (const quarnel::ArchiveError&) {
        SetOldFormatFlag(false);
        return;
    }
    SetOldFormatFlag(false);
    std::vector<uint8_t> first, second;
    {
        CArchive out(CArchive::Mode::Store, first);
        object->Serialize(out, 0);
        out.Close();
    }
    auto again = std::make_unique<T>();
    {
        // The reload goes into a fresh object, so a field missing from the stored form falls back
        // to its initial value and can show up as a difference.
        CArchive in(CArchive::Mode::Load, first);
        again->Serialize(in, 0);
    }
    {
        CArchive out(CArchive::Mode::Store, second);
        again->Serialize(out, 0);
        out.Close();
    }
    if (first != second)
        std::abort();
}

} // namespace

// Byte 0 modulo 6 picks the record type and byte 1 holds the flag and schema: bytes 8 and 3 load a
// CInstance in the old format with schema 1. Two bytes alone still test an empty record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    std::vector<uint8_t> bytes(data + 2, data + size);
    bool oldFormat = (data[1] & 1) != 0;
    int schema = (data[1] >> 1) & 3;
    switch (data[0] % 6) {
    case 0:
        Check<CTimeline>(bytes, schema, oldFormat);
        break;
    case 1:
        Check<CLayer>(bytes, schema, oldFormat);
        break;
    case 2:
        Check<CInstance>(bytes, schema, oldFormat);
        break;
    case 3:
        Check<CShapeElement>(bytes, schema, oldFormat);
        break;
    case 4:
        Check<CFillStyleTable>(bytes, schema, oldFormat);
        break;
    default:
        Check<CLineStyleTable>(bytes, schema, oldFormat);
        break;
    }
    return 0;
}
