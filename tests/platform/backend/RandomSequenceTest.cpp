// The C library's rand gives one sequence on both systems, so a seeded scene draws the same
// craft, stars and paths, and presents the same frames, on Linux and on Windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<int> Draws(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(std::rand());
    return out;
}

TEST(RandomSequence, SeededDrawsAreTheSameOnBothSystems) {
    EXPECT_EQ(Draws(1, 5),
              (std::vector<int>{1804289383, 846930886, 1681692777, 1714636915, 1957747793}));
    // A seed of 0 acts as 1; the seed is a tick count, so large ones occur.
    EXPECT_EQ(Draws(0, 5), Draws(1, 5));
    EXPECT_EQ(Draws(4000000000u, 3), (std::vector<int>{1111130805, 1380198982, 1306113867}));
    std::srand(12345);
    EXPECT_EQ(std::rand(), 383100999);
}

}  // namespace
