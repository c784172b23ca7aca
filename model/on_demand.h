#pragma once

#include "model/model_object.h"

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// A record most objects leave at its defaults (a library item's linkage, a region's own fill), kept
// outside the object and made only when something is written into it, so that the many objects without
// one carry a pointer instead. Reading one never set gives the defaults. Copies are deep.
template <typename T> class OnDemand {
public:
    OnDemand() = default;
    OnDemand(const OnDemand& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    OnDemand(OnDemand&&) noexcept = default;
    OnDemand& operator=(const OnDemand& other) {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    OnDemand& operator=(OnDemand&&) noexcept = default;
    OnDemand& operator=(T value) {
        Edit() = std::move(value);
        return *this;
    }

    const T& operator*() const { return m_value ? *m_value : Defaults(); }
    const T* operator->() const { return &**this; }
    // The record to write into, made with its defaults when there is none yet.
    T& Edit() {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }
    bool IsMade() const { return m_value != nullptr; }
    void Reset() { m_value.reset(); }

    // Stores the record (its defaults when there is none), or loads one and keeps it only when
    // `storesDefaults(record)` says it would not store just what the defaults store, so that loading makes
    // no more records than were needed. `visit(ar, record)` is the record's own serialization.
    template <typename Visit, typename StoresDefaults>
    void Serialize(CArchive& ar, Visit visit, StoresDefaults storesDefaults) {
        if (ar.IsStoring()) {
            if (m_value) {
                visit(ar, *m_value);
            } else {
                T defaults;
                visit(ar, defaults);
            }
            return;
        }
        auto read = std::make_unique<T>();
        visit(ar, *read);
        if (storesDefaults(*read))
            m_value.reset();
        else
            m_value = std::move(read);
    }
    // Holds `value`, or no record when it stores just what the defaults store (a record read by fields of
    // its own, outside Serialize).
    void KeepUnlessDefaults(T value) {
        if (value.StoresDefaults())
            m_value.reset();
        else
            Edit() = std::move(value);
    }
    // Keeps the record only while it differs from what the defaults store (see Serialize).
    template <typename StoresDefaults> void DropWhen(StoresDefaults storesDefaults) {
        if (m_value && storesDefaults(*m_value))
            m_value.reset();
    }

private:
    static const T& Defaults() {
        static const T defaults{};
        return defaults;
    }

    std::unique_ptr<T> m_value;
};

// Bit for bit, so that a −0 or a NaN read from a file is never taken for a default that stores other bytes.
template <typename T> bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T> bool operator==(const OnDemand<T>& a, const OnDemand<T>& b) {
    return *a == *b;
}
