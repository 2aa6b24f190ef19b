// A table that hands out handles for objects it owns. A handle carries a slot number and the
// slot's generation, so a handle kept after its object was freed never finds the slot's next
// occupant. Internal to the GDI files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace win::gdi {

template <typename T, typename Handle>
class HandleTable {
public:
    Handle Add(std::unique_ptr<T> object) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = std::uint32_t(m_slots.size());
            m_slots.push_back({});
        }
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return Encode(index, slot.generation);
    }

    T* Find(Handle handle) const {
        const auto value = reinterpret_cast<std::uintptr_t>(handle);
        const std::uint64_t index = (value & 0xFFFFFFFFu) - 1;
        if (index >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[std::size_t(index)];
        if (slot.generation != std::uint32_t(value >> 32)) return nullptr;
        return slot.object.get();
    }

    // Frees the object; its handle is dead from here on.
    void Remove(Handle handle) { Take(handle); }

    // Hands the object back to the caller (to be reused) instead of freeing it; its handle is
    // dead from here on. Null for a handle that finds nothing.
    std::unique_ptr<T> Take(Handle handle) {
        if (!Find(handle)) return nullptr;
        const auto index =
            std::uint32_t((reinterpret_cast<std::uintptr_t>(handle) & 0xFFFFFFFFu) - 1);
        Slot& slot = m_slots[index];
        std::unique_ptr<T> object = std::move(slot.object);
        ++slot.generation;
        m_free.push_back(index);
        return object;
    }

private:
    static_assert(sizeof(std::uintptr_t) == 8, "handles carry a generation in their upper half");

    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    static Handle Encode(std::uint32_t index, std::uint32_t generation) {
        return reinterpret_cast<Handle>((std::uintptr_t(generation) << 32) |
                                        (std::uintptr_t(index) + 1));
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

}  // namespace win::gdi
