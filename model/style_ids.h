#pragma once

#include "model/list_index.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Style ids run from 1 to this value in a table.
constexpr int32_t kMaxStyleId = 9999998;

template <typename Style> std::optional<int32_t> StyleIdOf(const Style& style) {
    return style.m_id;
}

// The ids of a style table's styles: which style bears an id (the first in the table's order), and the
// smallest id that none bears, without a walk over the table for each.
template <typename Style> class CStyleIds {
public:
    using List = std::vector<std::unique_ptr<Style>>;

    Style* Find(const List& styles, int32_t id) const { return m_index.FindElement(styles, id); }
    // The smallest id from 1 that no style of the table bears; 0 when every id up to kMaxStyleId is taken.
    int32_t SmallestFree(const List& styles) {
        while (m_freeFrom <= kMaxStyleId && Find(styles, m_freeFrom))
            ++m_freeFrom;
        return m_freeFrom <= kMaxStyleId ? m_freeFrom : 0;
    }
    // A style with the id left the table.
    void Removed(int32_t id) { m_freeFrom = std::clamp(id, 1, m_freeFrom); }
    // The table's styles were replaced.
    void Forget() {
        m_index.Forget();
        m_freeFrom = 1;
    }

private:
    CListIndex<Style, int32_t, &StyleIdOf<Style>> m_index;
    int32_t m_freeFrom = 1; // every id below is taken
};
