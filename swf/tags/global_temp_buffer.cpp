/*
 * Gives each thread one growing scratch buffer whose requested part is zeroed at every
 * reservation.
 */
#include "swf/tags/global_temp_buffer.h"

#include <cstring>

namespace {
constexpr size_t kInitialSize = 32768;
}

CGlobalTempBuffer::CGlobalTempBuffer() : m_buffer(AllocStreamBuffer(kInitialSize)), m_size(kInitialSize) {}

void CGlobalTempBuffer::Reserve(size_t n) {
    if (n > m_size) {
        // Freed before the new allocation, so earlier contents are lost.
        m_buffer.reset();
        m_buffer = AllocStreamBuffer(n);
        m_size = n;
        return; // fresh and zeroed
    }
    std::memset(m_buffer.get(), 0, n + 8);
}

CGlobalTempBuffer& GetGlobalTempBuffer() {
    thread_local CGlobalTempBuffer buffer;
    return buffer;
}
