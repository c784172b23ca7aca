#include "platform/object_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its destruction so the tests can see which objects the registry deleted, and in what order.
struct Probe : CSingleton {
    Probe(std::vector<std::string>* log, std::string tag) : log(log), tag(std::move(tag)) {}
    ~Probe() override { log->push_back(tag); }
    std::vector<std::string>* log;
    std::string tag;
};

TEST(ObjectRegistry, FindAnswersTheFirstEntryOfANameExactly) {
    std::vector<std::string> log;
    Probe first(&log, "first"), second(&log, "second");
    ObjectRegistry::Add(&first, "CSystemFontList", false);
    ObjectRegistry::Add(&second, "CSystemFontList", false);

    EXPECT_EQ(ObjectRegistry::Count(), 2u);
    EXPECT_EQ(ObjectRegistry::Find("CSystemFontList"), &first);
    EXPECT_EQ(ObjectRegistry::Find("csystemfontlist"), nullptr);
    EXPECT_EQ(ObjectRegistry::Find("CSystemFont"), nullptr);
    EXPECT_EQ(ObjectRegistry::Find("CFTLibrary"), nullptr);
    ObjectRegistry::Clear();
}

TEST(ObjectRegistry, ClearDeletesOwnedObjectsLastFirstAndLeavesTheOthers) {
    std::vector<std::string> log;
    Probe borrowed(&log, "borrowed");
    ObjectRegistry::Add(new Probe(&log, "a"), "CFTLibrary", true);
    ObjectRegistry::Add(&borrowed, "CSystemFontList", false);
    ObjectRegistry::Add(new Probe(&log, "b"), "CGlobalTempBuffer", true);

    ObjectRegistry::Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ObjectRegistry::Count(), 0u);
    EXPECT_EQ(ObjectRegistry::Find("CFTLibrary"), nullptr);
}

} // namespace
