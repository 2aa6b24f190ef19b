// The handle map's array: every entry stays findable while others are added and removed around
// it (removal moves entries back into the gap), across growth, and under removal while sweeping.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/afx/HandleHashMap.h"

namespace {

struct Tag;
using Handle = Tag*;

// Handles as the platform makes them: a slot number below, a generation above.
Handle MakeHandle(std::uint32_t slot, std::uint32_t generation) {
    return reinterpret_cast<Handle>((std::uintptr_t(generation) << 32) | (slot + 1u));
}

void ExpectSame(HandleHashMap<Handle, int>& map, const std::map<Handle, int>& reference,
                const std::vector<Handle>& universe) {
    ASSERT_EQ(map.size(), reference.size());
    for (Handle h : universe) {
        const auto it = reference.find(h);
        const int* found = map.Find(h);
        if (it == reference.end()) {
            ASSERT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            ASSERT_EQ(*found, it->second);
        }
    }
}

TEST(HandleHashMapTest, RandomAddsAndRemovalsFindWhatAReferenceMapFinds) {
    std::vector<Handle> universe;
    for (std::uint32_t slot = 0; slot < 40; ++slot)
        for (std::uint32_t generation = 1; generation <= 5; ++generation)
            universe.push_back(MakeHandle(slot, generation));
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pick(0, universe.size() - 1);
    HandleHashMap<Handle, int> map;
    std::map<Handle, int> reference;
    for (int step = 0; step < 20000; ++step) {
        const Handle h = universe[pick(random)];
        if (random() % 3 == 0) {
            const int taken = map.Take(h);
            const auto it = reference.find(h);
            ASSERT_EQ(taken, it == reference.end() ? 0 : it->second) << "step " << step;
            if (it != reference.end()) reference.erase(it);
        } else {
            map.Set(h, step + 1);
            reference[h] = step + 1;
        }
        if (step % 97 == 0) ExpectSame(map, reference, universe);
    }
    ExpectSame(map, reference, universe);
}

TEST(HandleHashMapTest, RemoveIfRemovesExactlyTheChosenEntries) {
    HandleHashMap<Handle, std::unique_ptr<int>> map;
    std::vector<Handle> handles;
    for (std::uint32_t slot = 0; slot < 300; ++slot) {
        handles.push_back(MakeHandle(slot, 1 + slot % 3));
        map.Set(handles.back(), std::make_unique<int>(int(slot)));
    }
    int removed = 0;
    map.RemoveIf([&](Handle, std::unique_ptr<int>& value) {
        const bool odd = *value % 2 != 0;
        removed += odd ? 1 : 0;
        return odd;
    });
    EXPECT_EQ(removed, 150);
    EXPECT_EQ(map.size(), 150u);
    for (std::uint32_t slot = 0; slot < 300; ++slot) {
        std::unique_ptr<int>* found = map.Find(handles[slot]);
        if (slot % 2 != 0) {
            EXPECT_EQ(found, nullptr) << slot;
        } else {
            ASSERT_NE(found, nullptr) << slot;
            EXPECT_EQ(**found, int(slot));
        }
    }
}

TEST(HandleHashMapTest, NullAndAbsentHandlesFindNothing) {
    HandleHashMap<Handle, int> map;
    EXPECT_EQ(map.Find(nullptr), nullptr);
    EXPECT_EQ(map.Find(MakeHandle(0, 1)), nullptr);
    EXPECT_EQ(map.Take(MakeHandle(0, 1)), 0);
    map.Set(MakeHandle(0, 1), 7);
    EXPECT_EQ(map.Find(MakeHandle(0, 2)), nullptr);  // the slot's next generation
    EXPECT_EQ(map.Find(nullptr), nullptr);
    EXPECT_EQ(map.Take(MakeHandle(0, 1)), 7);
    EXPECT_TRUE(map.empty());
}

}  // namespace
