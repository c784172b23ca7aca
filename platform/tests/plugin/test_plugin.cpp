// A plug-in for the loader's tests: a few entries of different types, one that throws a cancel, and an
// unload hook.
#include "platform/plugin_exports.h"
#include "platform/progress_job.h"

#include <cstdlib>
#include <fstream>

// Exported on purpose under the same name in both builds: under RTLD_LOCAL each build's Initialize
// still reaches its own.
extern "C" __attribute__((visibility("default"))) int TestPluginVariant() {
    return TEST_PLUGIN_VARIANT;
}

namespace {

int Initialize() {
    return TestPluginVariant();
}

int Add(int a, int b) {
    return a + b;
}

const char* Describe() {
    return TEST_PLUGIN_VARIANT == 1 ? "first" : "second";
}

void CancelWork(CProgressJob* job) {
    job->Cancel();
}

// Notes each unload in the file QUARNEL_TEST_PLUGIN_LOG names.
void Unload() {
    if (const char* log = std::getenv("QUARNEL_TEST_PLUGIN_LOG"))
        std::ofstream(log, std::ios::app) << "unload " << TEST_PLUGIN_VARIANT << "\n";
}

} // namespace

QUARNEL_PLUGIN_UNLOAD(Unload)
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, Add),
                       QUARNEL_PLUGIN_ENTRY(3, Describe), QUARNEL_PLUGIN_ENTRY(5, CancelWork))
