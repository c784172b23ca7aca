// The effect catalogue file of any bytes: it loads into a catalogue (empty for what is no catalogue) or
// is reported through the message sink.
#include "model/effects_config.h"
#include "tests/support/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::QuietSink sink;
    static const std::string path = fuzz_support::ScratchPath("effects-config-fuzz.xml");
    if (!fuzz_support::WriteScratch(path, data, size))
        return 0;
    const EffectsConfig config = ReadEffectsConfig(path);
    for (const auto& [type, category] : config)
        if (category.m_type != type)
            std::abort();
    return 0;
}
