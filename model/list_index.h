#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

// A hash index beside one of the model's element lists (a vector of owning pointers), giving the position
// of the first element, in list order, that has a key. KeyOf(const T&) gives an element's key, or nothing
// for an element that has none.
//
// The index follows its list by itself, so code that adds to the list directly stays correct: elements
// appended or inserted at the front since the last look-up are taken in at the next one (so an element may
// still get its key just after it joined the list), and any other change of the list's length or ends
// rebuilds it. A found position is checked against the element's key before it is trusted; an element
// whose key changed in place since it was taken in sends that look-up through the list itself. What the
// index cannot see is an element given, in place, a key it is then looked up by: an owner that renames or
// renumbers elements calls Forget(), and so does one that replaces the list by another of the same length
// and ends (a load).
//
// Look-ups are const and may run on several threads at once (a frame drawn in tiles), as long as nothing
// changes the list meanwhile: the index is brought up to date under its own lock and published by one
// atomic stamp, so a reader either sees it complete or takes the lock.
template <typename T, typename Key, auto KeyOf, typename Hash = std::hash<Key>> class CListIndex {
public:
    using List = std::vector<std::unique_ptr<T>>;
    static constexpr size_t npos = static_cast<size_t>(-1);

    CListIndex() = default;
    CListIndex(const CListIndex&) = delete;
    CListIndex& operator=(const CListIndex&) = delete;

    size_t Find(const List& list, const Key& key) const {
        if (m_stamp.load(std::memory_order_acquire) != Stamp(list)) {
            std::lock_guard lock(m_mutex);
            if (m_stamp.load(std::memory_order_relaxed) != Stamp(list))
                Sync(list);
        }
        auto it = m_ordinals.find(key);
        if (it == m_ordinals.end())
            return npos;
        const int64_t position = it->second - m_origin;
        if (position >= 0 && size_t(position) < list.size() && Matches(*list[size_t(position)], key))
            return size_t(position);
        // Changed in place: the list itself answers.
        for (size_t k = 0; k < list.size(); ++k)
            if (Matches(*list[k], key))
                return k;
        return npos;
    }

    T* FindElement(const List& list, const Key& key) const {
        const size_t position = Find(list, key);
        return position == npos ? nullptr : list[position].get();
    }

    // Rebuilt from the list at the next look-up. Not while another thread looks up.
    void Forget() {
        std::lock_guard lock(m_mutex);
        m_ordinals.clear();
        m_count = 0;
        m_first = m_last = nullptr;
        m_stamp.store(0, std::memory_order_release);
    }

private:
    static bool Matches(const T& element, const Key& key) {
        const std::optional<Key> own = KeyOf(element);
        return own && *own == key;
    }

    // Never 0, which stands for "not built".
    static uint64_t Stamp(const List& list) {
        uint64_t ends = 0;
        if (!list.empty())
            ends = uint64_t(reinterpret_cast<uintptr_t>(list.front().get())) * 0x9E3779B97F4A7C15ull ^
                   uint64_t(reinterpret_cast<uintptr_t>(list.back().get()));
        return (ends * 0xBF58476D1CE4E5B9ull ^ uint64_t(list.size())) | 1;
    }

    // Each element is known by an ordinal, its position plus the origin, so that elements put at the front
    // leave the others' entries as they are.
    void Sync(const List& list) const {
        const size_t n = list.size();
        const size_t added = n > m_count ? n - m_count : 0;
        if (m_count > 0 && added > 0 && list.front().get() == m_first && list[m_count - 1].get() == m_last) {
            for (size_t k = m_count; k < n; ++k)
                Take(list, k, false);
        } else if (m_count > 0 && added > 0 && list[added].get() == m_first && list.back().get() == m_last) {
            m_origin -= int64_t(added);
            for (size_t k = added; k-- > 0;)
                Take(list, k, true);
        } else {
            m_ordinals.clear();
            m_origin = 0;
            for (size_t k = 0; k < n; ++k)
                Take(list, k, false);
        }
        m_count = n;
        m_first = n ? list.front().get() : nullptr;
        m_last = n ? list.back().get() : nullptr;
        m_stamp.store(Stamp(list), std::memory_order_release);
    }

    // An element before all others with its key takes the entry; one after them leaves it.
    void Take(const List& list, size_t position, bool first) const {
        if (std::optional<Key> key = KeyOf(*list[position])) {
            const int64_t ordinal = m_origin + int64_t(position);
            if (first)
                m_ordinals.insert_or_assign(std::move(*key), ordinal);
            else
                m_ordinals.emplace(std::move(*key), ordinal);
        }
    }

    mutable std::mutex m_mutex;
    mutable std::unordered_map<Key, int64_t, Hash> m_ordinals;
    // What the entries were taken from: the length and the ends of the list, and the ordinal of its front.
    mutable size_t m_count = 0;
    mutable const T* m_first = nullptr;
    mutable const T* m_last = nullptr;
    mutable int64_t m_origin = 0;
    mutable std::atomic<uint64_t> m_stamp{0};
};
