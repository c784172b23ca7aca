// The library as its caller sees it: loaded by path from the program folder, called through its exports.
#include "decompiler/scriptlens.h"

#include "decompiler/tests/action_bytes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <thread>

using namespace actionbytes;

namespace {

// Each test loads the library for itself, so the two function pointers hold only from SetUp to
// TearDown.
class ReadAsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = std::string(QUARNEL_PROGRAM_DIR) + "/Scriptlens.so";
        // RTLD_NOW resolves undefined functions at load time, so a missing one fails here with its
        // dlerror text, not in a later call.
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_readAS = reinterpret_cast<ReadASFunction>(dlsym(m_library, "ReadAS"));
        m_freeAS = reinterpret_cast<FreeASFunction>(dlsym(m_library, "FreeAS"));
        ASSERT_NE(m_readAS, nullptr);
        ASSERT_NE(m_freeAS, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the handle may be null.
        if (m_library)
            dlclose(m_library);
    }

    std::string Read(const Bytes& block, uint32_t kind, uint32_t mode, uint32_t version = 7) {
        char* text = m_readAS(block.data(), static_cast<uint32_t>(block.size()), kind, version, mode);
        EXPECT_NE(text, nullptr);
        // The copy must be taken before FreeAS releases the block; a null text fails the
        // expectation and reads as empty.
        std::string copy = text ? text : "";
        m_freeAS(text);
        return copy;
    }

    void* m_library = nullptr;
    ReadASFunction m_readAS = nullptr;
    FreeASFunction m_freeAS = nullptr;
};

const Bytes kFrame = Frame({Push({PString("x")}), StoreRegister(1), Pop()});

} // namespace

TEST_F(ReadAsTest, ExportsOnlyItsTwoFunctions) {
    // These are mangled signatures and must follow the functions' parameter types, since a stale
    // name is absent whatever the library exports.
    EXPECT_EQ(dlsym(m_library, "_ZN10scriptlens14DecompileBlockEPKhjjjj"), nullptr);
    EXPECT_EQ(
        dlsym(m_library, "_ZN10scriptlens16CSourceFormatter12FormatScriptESt17basic_string_viewIcSt11char_traitsIcEE"),
        nullptr);
}

TEST_F(ReadAsTest, TextInEachModeWithZerosAfterIt) {
    char* text = m_readAS(kFrame.data(), static_cast<uint32_t>(kFrame.size()), 0, 7, 0);
    ASSERT_NE(text, nullptr);
    const size_t n = std::strlen(text);
    // The second line end is the raw text's trailing whitespace, which a fresh formatter appends.
    EXPECT_EQ(std::string(text, n), "var _local1 = \"x\";\r\n\r\n");
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(text[n + i], 0) << i;
    m_freeAS(text);
    EXPECT_EQ(Read(kFrame, 0, kActionTextRaw), "var _local1 = \"x\";\r\n");
    EXPECT_EQ(Read(kFrame, 0, 9), "var _local1 = \"x\";\r\n");
    // 96 is the push record, 03 00 its length, 00 the string type and 78 00 the "x" with its NUL.
    EXPECT_TRUE(Read(kFrame, 0, kActionTextListing).starts_with("//96 03 00 00 78 00 \r\nActionPush \"x\" \r\n"));
    m_freeAS(nullptr);
}

TEST_F(ReadAsTest, EveryCallStartsFresh) {
    // A constant pool of one call is not seen by the next, and every formatted text gets its line end.
    const Bytes pool = Frame({ConstantPool({"kept?"}), Push({PConst8(0)}), Pop()});
    // The first push refers to a constant that this block never defines, so a pool kept from the
    // call before would show up as "kept?".
    const Bytes usePool = Frame({Push({PConst8(0)}), Pop(), Push({PInt(1)}), Pop()});
    EXPECT_EQ(Read(pool, 0, 0), "\"kept?\";\r\n\r\n");
    EXPECT_EQ(Read(usePool, 0, 0), "1;\r\n\r\n");
    EXPECT_EQ(Read(usePool, 0, 0), "1;\r\n\r\n");
    EXPECT_EQ(Read({}, 0, 0), "");
    char* empty = m_readAS(nullptr, 0, 1, 7, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    m_freeAS(empty);
}

TEST_F(ReadAsTest, ThreadsMayDecompileAtOnce) {
    // The flags read 0xC208: the upper seven bits give key 0x61, "a", and the remaining 8 is the
    // release condition.
    const Bytes button = Cat({U16(0), {0x08, 0xC2}, Frame({Push({PString("caf\xE9")}), Pop()})});
    const std::string frameText = Read(kFrame, 0, 0);
    const std::string buttonText = Read(button, 1, 0, 5);
    ASSERT_EQ(buttonText, "on ( release, keyPress \"a\" ) \r\n{\r\n\t\"caf\xC3\xA9\";\r\n}\r\n\r\n");
    std::vector<std::thread> threads;
    // One counter per thread needs no lock; they are read only after the joins.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Neighbouring threads take opposite blocks in each round, so state shared between
                // calls could mix versions 5 and 7.
                const bool frame = (i + t) % 2 == 0;
                const Bytes& block = frame ? kFrame : button;
                char* text =
                    m_readAS(block.data(), static_cast<uint32_t>(block.size()), frame ? 0 : 1, frame ? 7 : 5, 0);
                if (!text || (frame ? frameText : buttonText) != text)
                    ++failures[t];
                m_freeAS(text);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}
