// CPtrList: ordering, positions, removal and the reuse of nodes across block boundaries.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <list>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/afx/CPtrList.h"

namespace {

void* item(std::uintptr_t n) { return reinterpret_cast<void*>(n); }

std::vector<std::uintptr_t> forward(const CPtrList& list) {
    std::vector<std::uintptr_t> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(reinterpret_cast<std::uintptr_t>(list.GetNext(pos)));
    return out;
}

std::vector<std::uintptr_t> backward(const CPtrList& list) {
    std::vector<std::uintptr_t> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(reinterpret_cast<std::uintptr_t>(list.GetPrev(pos)));
    return out;
}

// Checks both directions and the count against the expected order.
void expectOrder(const CPtrList& list, const std::vector<std::uintptr_t>& expected) {
    EXPECT_EQ(forward(list), expected);
    EXPECT_EQ(backward(list), std::vector<std::uintptr_t>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(list.GetCount(), int(expected.size()));
    EXPECT_EQ(list.IsEmpty(), expected.empty());
}

TEST(CPtrList, HeadAndTailOperations) {
    CPtrList list;
    expectOrder(list, {});
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_THROW(list.GetHead(), std::out_of_range);
    EXPECT_THROW(list.RemoveTail(), std::out_of_range);

    list.AddTail(item(2));
    list.AddHead(item(1));
    list.AddTail(item(3));
    expectOrder(list, {1, 2, 3});
    EXPECT_EQ(list.GetHead(), item(1));
    EXPECT_EQ(list.GetTail(), item(3));
    EXPECT_EQ(list.RemoveHead(), item(1));
    EXPECT_EQ(list.RemoveTail(), item(3));
    expectOrder(list, {2});
    EXPECT_EQ(list.GetHeadPosition(), list.GetTailPosition());
    EXPECT_EQ(list.RemoveHead(), item(2));
    expectOrder(list, {});
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CPtrList, PositionsInsertFindAndSet) {
    CPtrList list;
    const POSITION two = list.AddTail(item(2));
    list.InsertBefore(two, item(1));
    const POSITION four = list.InsertAfter(two, item(4));
    list.InsertBefore(four, item(3));
    list.InsertAfter(four, item(5));
    list.InsertBefore(nullptr, item(0));
    list.InsertAfter(nullptr, item(6));
    expectOrder(list, {0, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(list.GetAt(two), item(2));

    list.AddTail(item(2));
    const POSITION first = list.Find(item(2));
    EXPECT_EQ(first, two);
    const POSITION second = list.Find(item(2), first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, list.GetTailPosition());
    EXPECT_EQ(list.Find(item(2), second), nullptr);
    EXPECT_EQ(list.Find(item(99)), nullptr);

    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(2), two);
    EXPECT_EQ(list.FindIndex(7), list.GetTailPosition());
    EXPECT_EQ(list.FindIndex(8), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    list.SetAt(two, item(20));
    list.RemoveAt(second);
    list.RemoveAt(list.GetHeadPosition());
    expectOrder(list, {1, 20, 3, 4, 5, 6});
}

TEST(CPtrList, RemovingWhileIterating) {
    CPtrList list;
    for (std::uintptr_t i = 0; i < 30; ++i) list.AddTail(item(i));
    // The usual idiom: keep the position of the current element, step past it, then remove it.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION current = pos;
        if (reinterpret_cast<std::uintptr_t>(list.GetNext(pos)) % 3 != 0) list.RemoveAt(current);
    }
    expectOrder(list, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27});
}

TEST(CPtrList, FreedNodesAreReusedAcrossBlocks) {
    CPtrList list(10);
    std::vector<POSITION> positions;
    for (std::uintptr_t i = 0; i < 25; ++i) positions.push_back(list.AddTail(item(i)));
    EXPECT_EQ(std::set<POSITION>(positions.begin(), positions.end()).size(), 25u);

    // Free one node from each of the three blocks; the next additions take exactly those nodes
    // instead of allocating, and the list stays intact around them.
    const std::set<POSITION> freed{positions[3], positions[14], positions[24]};
    for (POSITION pos : freed) list.RemoveAt(pos);
    std::set<POSITION> reused;
    reused.insert(list.AddHead(item(100)));
    reused.insert(list.InsertAfter(positions[10], item(101)));
    reused.insert(list.AddTail(item(102)));
    EXPECT_EQ(reused, freed);

    std::vector<std::uintptr_t> expected{100};
    for (std::uintptr_t i = 0; i < 24; ++i) {
        if (i == 3 || i == 14) continue;
        expected.push_back(i);
        if (i == 10) expected.push_back(101);
    }
    expected.push_back(102);
    expectOrder(list, expected);

    list.RemoveAll();
    expectOrder(list, {});
    for (std::uintptr_t i = 0; i < 12; ++i) list.AddHead(item(i));
    expectOrder(list, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
}

TEST(CPtrList, EmptyingAndRefillingRepeatedly) {
    // A queue drained completely every round, as the dirty-rectangle queue is.
    CPtrList list;
    for (int round = 0; round < 5; ++round) {
        for (std::uintptr_t i = 0; i < 23; ++i) list.AddHead(item(i + 1));
        std::uintptr_t expected = 23;
        while (!list.IsEmpty()) EXPECT_EQ(list.RemoveHead(), item(expected--));
        EXPECT_EQ(expected, 0u);
    }
}

// Random operations checked against std::list, with small blocks so that nearly every operation
// crosses a block boundary.
TEST(CPtrList, MatchesAReferenceListUnderRandomOperations) {
    for (int blockSize : {1, 3, 10}) {
        SCOPED_TRACE(blockSize);
        CPtrList list(blockSize);
        std::list<std::uintptr_t> model;
        std::mt19937 rng(1234u + unsigned(blockSize));
        std::uintptr_t next = 1;
        for (int step = 0; step < 4000; ++step) {
            const int op = int(rng() % 7);
            const int size = int(model.size());
            const int index = size ? int(rng() % unsigned(size)) : 0;
            if (op == 0) {
                list.AddHead(item(next));
                model.push_front(next++);
            } else if (op == 1) {
                list.AddTail(item(next));
                model.push_back(next++);
            } else if (op == 2 && size) {
                list.InsertBefore(list.FindIndex(index), item(next));
                model.insert(std::next(model.begin(), index), next++);
            } else if (op == 3 && size) {
                list.InsertAfter(list.FindIndex(index), item(next));
                model.insert(std::next(model.begin(), index + 1), next++);
            } else if (op == 4 && size) {
                list.RemoveAt(list.FindIndex(index));
                model.erase(std::next(model.begin(), index));
            } else if (op == 5 && size) {
                EXPECT_EQ(list.RemoveHead(), item(model.front()));
                model.pop_front();
            } else if (op == 6 && size) {
                EXPECT_EQ(list.RemoveTail(), item(model.back()));
                model.pop_back();
            }
            if (step % 97 == 0) expectOrder(list, {model.begin(), model.end()});
        }
        expectOrder(list, {model.begin(), model.end()});
    }
}

TEST(CPtrList, NonPositiveBlockSizeStillWorks) {
    CPtrList list(0);
    for (std::uintptr_t i = 0; i < 5; ++i) list.AddTail(item(i));
    expectOrder(list, {0, 1, 2, 3, 4});
}

}  // namespace
