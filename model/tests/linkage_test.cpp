/*
 * Checks how a linkage is read from a line of text and how it is stored as bytes. Parsing starts
 * from a filled linkage, to show which fields it overwrites, and storing is compared byte by byte,
 * then loaded back.
 */
#include "model/linkage.h"

#include "model_test_util.h"

TEST(Linkage, ParseFromTrimsAndReadsTheFirstFrameDigit) {
    struct Case {
        const char* text;
        int32_t type;
        const char* identifier;
        int32_t firstFrame;
    };
    const Case cases[] = {
        {"  1Button ", CLinkage::Export, "Button", 1},
        {"0Clip", CLinkage::Export, "Clip", 0},
        {"xName", CLinkage::Export, "Name", 0},
        {"   ", CLinkage::None, "kept", 7}, // blank text only clears the type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CLinkage linkage;
        // Every field starts with a recognisable value, so anything left over shows. "  1Button "
        // becomes flag 1 and "Button"; in "xName" the x is still consumed, giving flag 0.
        linkage.Set(CLinkage::Import, "kept", "url", "Cls", 7);
        linkage.ParseFrom(c.text);
        EXPECT_EQ(linkage.m_type, c.type);
        EXPECT_EQ(linkage.GetIdentifier(), c.identifier);
        EXPECT_EQ(linkage.m_exportInFirstFrame, c.firstFrame);
        bool cleared = c.type != CLinkage::None;
        EXPECT_EQ(linkage.GetUrl(), cleared ? "" : "url");
        EXPECT_EQ(linkage.GetClassName(), cleared ? "" : "Cls");
    }
}

TEST(Linkage, StoresTypeThreeStringsAndFirstFrameFlag) {
    CLinkage empty;
    // Four type bytes, three zero string lengths and four flag bytes make 11.
    EXPECT_EQ(StoreBytes(empty), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    CLinkage full;
    full.Set(CLinkage::Export, "id", "u", "C", 1);
    // The class name is stored before the URL, although Set takes the URL first.
    EXPECT_EQ(StoreBytes(full), (Bytes{1, 0, 0, 0, 2, 'i', 'd', 1, 'C', 1, 'u', 1, 0, 0, 0}));
    auto loaded = LoadBytes<CLinkage>(StoreBytes(full));
    EXPECT_TRUE(*loaded == full);
}
