#include <cstddef>
#include <cstdint>

// Proves the harness: any input runs and returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile size_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = sum + data[i];
    return 0;
}
