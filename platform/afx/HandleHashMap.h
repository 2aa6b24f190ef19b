// A map keyed by platform handles, held in one array: open addressing with linear probing, so
// that finding, adding and removing an entry allocate nothing once the array has grown to the
// number of handles in use (it never shrinks). The null handle is no key: it marks a free slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Handle, typename Value>
class HandleHashMap {
public:
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

    // The value of `h`, or nullptr.
    Value* Find(Handle h) {
        if (m_count == 0 || !h) return nullptr;
        for (std::size_t i = Home(h);; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.key == h) return &slot.value;
            if (!slot.key) return nullptr;
        }
    }
    const Value* Find(Handle h) const { return const_cast<HandleHashMap*>(this)->Find(h); }

    // Sets the value of `h` (not null), adding it when absent.
    Value& Set(Handle h, Value value) {
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        std::size_t i = Home(h);
        while (m_slots[i].key && m_slots[i].key != h) i = (i + 1) & m_mask;
        if (!m_slots[i].key) {
            m_slots[i].key = h;
            ++m_count;
        }
        m_slots[i].value = std::move(value);
        return m_slots[i].value;
    }

    // Removes `h` and hands its value back; a default value when it was absent.
    Value Take(Handle h) {
        if (m_count == 0 || !h) return Value{};
        for (std::size_t i = Home(h);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == h) {
                Value value = std::move(m_slots[i].value);
                RemoveAt(i);
                return value;
            }
            if (!m_slots[i].key) return Value{};
        }
    }

    // Removes `h` when its value is `value`; false, and nothing removed, otherwise.
    bool RemoveIfEqual(Handle h, const Value& value) {
        if (m_count == 0 || !h) return false;
        for (std::size_t i = Home(h);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == h) {
                if (!(m_slots[i].value == value)) return false;
                RemoveAt(i);
                return true;
            }
            if (!m_slots[i].key) return false;
        }
    }

    // Removes every entry for which `remove(handle, value)` is true. The predicate may see an
    // entry it kept more than once (entries shift back as others go), never one it removed.
    template <typename Predicate>
    void RemoveIf(Predicate remove) {
        for (std::size_t i = 0; i < m_slots.size();) {
            if (m_slots[i].key && remove(m_slots[i].key, m_slots[i].value)) {
                RemoveAt(i);  // a later entry may have moved into slot i: look at it again
            } else {
                ++i;
            }
        }
    }

    template <typename Function>
    void ForEach(Function f) {
        for (Slot& slot : m_slots)
            if (slot.key) f(slot.key, slot.value);
    }

private:
    struct Slot {
        Handle key{};
        Value value{};
    };

    // Where the search for `h` starts: its bits folded and spread over the table (Fibonacci
    // hashing), so that handles numbered one after another do not crowd one part of it.
    std::size_t Home(Handle h) const {
        std::uint64_t v = std::uint64_t(reinterpret_cast<std::uintptr_t>(h));
        v ^= v >> 32;
        return std::size_t((v * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    // Empties slot i, moving back the entries after it that would no longer be found past the
    // gap, so that no search stops early.
    void RemoveAt(std::size_t i) {
        const std::size_t mask = m_mask;
        for (std::size_t j = (i + 1) & mask; m_slots[j].key; j = (j + 1) & mask) {
            const std::size_t home = Home(m_slots[j].key);
            // The entry at j may fill the gap when the gap lies between its home and j.
            if (((j - home) & mask) >= ((j - i) & mask)) {
                m_slots[i] = std::move(m_slots[j]);
                i = j;
            }
        }
        m_slots[i].key = Handle{};
        m_slots[i].value = Value{};
        --m_count;
    }

    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        const std::size_t size = old.empty() ? 16 : 2 * old.size();
        m_slots = std::vector<Slot>(size);
        m_mask = size - 1;
        m_shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --m_shift;
        for (Slot& slot : old) {
            if (!slot.key) continue;
            std::size_t i = Home(slot.key);
            while (m_slots[i].key) i = (i + 1) & m_mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;  // a power of two in size, or empty
    std::size_t m_count = 0;
    std::size_t m_mask = 0;  // the size less one
    int m_shift = 64;
};
