// CPtrArray: growth, insertion, removal and range checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/afx/CPtrArray.h"

namespace {

void* item(std::uintptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<std::uintptr_t> contents(const CPtrArray& a) {
    std::vector<std::uintptr_t> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(reinterpret_cast<std::uintptr_t>(a[i]));
    return out;
}

using V = std::vector<std::uintptr_t>;

TEST(CPtrArray, AddAndAccess) {
    CPtrArray a;
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.Add(item(10)), 0);
    EXPECT_EQ(a.Add(item(11)), 1);
    EXPECT_EQ(a.Add(item(12)), 2);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.GetUpperBound(), 2);
    EXPECT_EQ(a.GetAt(1), item(11));
    a.SetAt(1, item(21));
    a.ElementAt(2) = item(22);
    a[0] = item(20);
    EXPECT_EQ(contents(a), (V{20, 21, 22}));
    EXPECT_EQ(a.GetData()[2], item(22));
}

TEST(CPtrArray, IndexesOutsideTheArrayThrow) {
    CPtrArray a;
    a.Add(item(1));
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a.GetAt(-1), std::out_of_range);
    EXPECT_THROW(a.SetAt(1, item(2)), std::out_of_range);
    EXPECT_THROW(a.ElementAt(-1), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
    EXPECT_THROW(a.InsertAt(-1, item(2)), std::out_of_range);
    EXPECT_THROW(a.SetSize(-1), std::out_of_range);
    EXPECT_EQ(contents(a), (V{1}));
}

TEST(CPtrArray, InsertAt) {
    CPtrArray a;
    for (std::uintptr_t i = 1; i <= 3; ++i) a.Add(item(i));
    a.InsertAt(0, item(0));
    a.InsertAt(2, item(9), 2);
    a.InsertAt(a.GetSize(), item(4));
    EXPECT_EQ(contents(a), (V{0, 1, 9, 9, 2, 3, 4}));
    // Inserting past the end fills the gap with nulls.
    a.InsertAt(9, item(5));
    EXPECT_EQ(contents(a), (V{0, 1, 9, 9, 2, 3, 4, 0, 0, 5}));
    a.InsertAt(1, item(7), 0);
    EXPECT_EQ(a.GetSize(), 10);
}

TEST(CPtrArray, RemoveAtAndRemoveAll) {
    CPtrArray a;
    for (std::uintptr_t i = 0; i < 8; ++i) a.Add(item(i));
    a.RemoveAt(0);
    a.RemoveAt(2, 3);
    a.RemoveAt(a.GetUpperBound());
    EXPECT_EQ(contents(a), (V{1, 2, 6}));
    a.RemoveAt(1, 0);
    EXPECT_EQ(a.GetSize(), 3);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.Add(item(3)), 0);
}

TEST(CPtrArray, SetSizeGrowsWithNullsAndShrinks) {
    CPtrArray a;
    a.Add(item(1));
    a.SetSize(4);
    EXPECT_EQ(contents(a), (V{1, 0, 0, 0}));
    a.SetSize(1, 16);
    EXPECT_EQ(contents(a), (V{1}));
    a.SetSize(0);
    EXPECT_EQ(a.GetUpperBound(), -1);
}

}  // namespace
