/*
 * Builds one row of each named kind over elements with known ids, plus rows with a null element
 * and one of another kind, and checks the element id and kind number that every row reports.
 */
#include "editor/library/library_item.h"
#include "model/bitmap_element.h"
#include "model/instance.h"
#include "model/library_folder.h"
#include "model/sound_element.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryItem, IdAndKindOfEachRow) {
    CInstance symbol;
    symbol.m_refs.emplace_back(4, 31); // a movie clip
    CBitmapElement picture;
    picture.m_id = 12;
    CSoundElement sound;
    sound.m_id = 13;
    const CLibraryFolder folder("Folder", 14);
    struct Case {
        CLibraryItem row;
        int32_t id, kind;
    };
    // The symbol row answers from its reference, so {4, 31} gives kind 4 and id 31. A null element
    // gives id -1, while another row kind gives id 0.
    const Case cases[] = {
        {{CLibraryItem::kSymbol, &symbol}, 31, 4},
        {{CLibraryItem::kPicture, &picture}, 12, 6},
        {{CLibraryItem::kSound, &sound}, 13, 5},
        {{CLibraryItem::kFolder, &folder}, 14, 64},
        {{7, &symbol}, 0, 0}, // another row kind
        {{CLibraryItem::kSymbol, static_cast<const CInstance*>(nullptr)}, -1, 0},
        {{CLibraryItem::kFolder, static_cast<const CLibraryFolder*>(nullptr)}, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row.GetElementId(), c.id) << c.row.GetRowKind();
        EXPECT_EQ(c.row.GetElementKind(), c.kind) << c.row.GetRowKind();
    }
}

} // namespace
