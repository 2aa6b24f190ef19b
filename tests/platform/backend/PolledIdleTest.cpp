// Idle periods from idle times that a source is asked for: the changes, and when to ask again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/PolledIdle.h"

namespace {

using backend::IdleChange;

TEST(PolledIdle, PeriodsCountFromTheLastInputOrTheStartAndInputEndsThem) {
    backend::PolledIdle polled(1000, 10000);  // a one-second period, watched from t = 10 s
    struct Sample {
        unsigned long long idle;
        long long now;
        std::vector<IdleChange> changes;
        int nextCheckAtMost;
    } samples[] = {
        // Idle for a minute before the start: the period still counts from the start.
        {60000, 10000, {}, 1005},
        {60400, 10400, {}, 605},
        {61000, 11000, {IdleChange::WentIdle}, 250},
        {61800, 11800, {}, 250},  // still idle: no second change
        {120, 11900, {IdleChange::BecameActive}, 885},
        {999, 12779, {}, 6},
        {1001, 12781, {IdleChange::WentIdle}, 250},
        // Input and a whole period again between two answers: the second period is seen, its
        // input is not.
        {1500, 14000, {}, 250},
    };
    for (const Sample& s : samples) {
        std::vector<IdleChange> changes;
        polled.Observe(s.idle, s.now, &changes);
        EXPECT_EQ(changes, s.changes) << "at " << s.now;
        EXPECT_LE(polled.NextCheckMs(), s.nextCheckAtMost) << "at " << s.now;
        EXPECT_GT(polled.NextCheckMs(), 0) << "at " << s.now;
    }
}

TEST(PolledIdle, AShortPeriodIsAskedOftenEnoughToSeeTheNextInput) {
    backend::PolledIdle polled(100, 0);
    std::vector<IdleChange> changes;
    polled.Observe(100, 100, &changes);
    ASSERT_EQ(changes, std::vector<IdleChange>{IdleChange::WentIdle});
    EXPECT_LE(polled.NextCheckMs(), 50);
}

}  // namespace
