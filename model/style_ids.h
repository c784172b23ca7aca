#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Style ids run from 1 to this value in a table.
constexpr int32_t kMaxStyleId = 9999998;

// The smallest id from 1 that no style of the table bears; 0 when every id up to kMaxStyleId is taken.
template <typename Style> int32_t SmallestFreeStyleId(const std::vector<std::unique_ptr<Style>>& styles) {
    std::vector<bool> taken(styles.size() + 2, false);
    for (const auto& s : styles)
        if (s->m_id >= 1 && static_cast<size_t>(s->m_id) < taken.size())
            taken[static_cast<size_t>(s->m_id)] = true;
    for (size_t id = 1; id < taken.size(); ++id)
        if (!taken[id])
            return id <= static_cast<size_t>(kMaxStyleId) ? static_cast<int32_t>(id) : 0;
    return 0;
}
