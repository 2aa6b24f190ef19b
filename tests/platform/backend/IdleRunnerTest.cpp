// The idle runner's decisions, against a scripted session: one saver per idle period, none for
// a period that ended before it was seen, none again after a saver that ended without input,
// and nothing left running when it ends.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/backend/IdleRunner.h"

namespace {

using backend::IdleChange;
using Wake = backend::IdleRunnerHost::Wake;

constexpr IdleChange kIdle = IdleChange::WentIdle;
constexpr IdleChange kInput = IdleChange::BecameActive;

// What happens before one wake of the runner, a second after the one before.
struct Step {
    Wake wake = Wake::Monitor;
    std::vector<IdleChange> changes;
    int saverEndsWith = -1;  // the running saver ends with this status first
    bool sourceLost = false;
};

// The session and the saver in one: each Wait plays the next step; after the last, a stop.
class ScriptedSession : public backend::IdleMonitor, public backend::IdleRunnerHost {
public:
    explicit ScriptedSession(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}

    std::string Source() const override { return "script"; }
    int Descriptor() const override { return 42; }
    int NextCheckMs() override { return -1; }
    bool Update(std::vector<IdleChange>* changes) override {
        changes->insert(changes->end(), pending_.begin(), pending_.end());
        pending_.clear();
        return !lost_;
    }

    long long NowMs() override { return now_; }
    Wake Wait(int descriptor, int timeoutMs) override {
        EXPECT_EQ(descriptor, 42);
        EXPECT_EQ(timeoutMs, -1);
        now_ += 1000;
        if (steps_.empty()) return Wake::Stop;
        const Step step = steps_.front();
        steps_.pop_front();
        pending_ = step.changes;
        lost_ = step.sourceLost;
        if (step.saverEndsWith >= 0) {
            EXPECT_TRUE(running_) << "the script ends a saver that is not running";
            running_ = false;
            status_ = step.saverEndsWith;
        }
        return step.wake;
    }
    bool StartSaver(std::string* error) override {
        EXPECT_FALSE(running_) << "a second saver at once";
        if (failStarts_ > 0) {
            --failStarts_;
            *error = "no such program";
            return false;
        }
        running_ = true;
        ++starts;
        return true;
    }
    bool SaverRunning() override { return running_; }
    int SaverStatus() override { return status_; }
    void StopSaver() override {
        EXPECT_TRUE(running_);
        running_ = false;
        ++stops;
    }
    void Say(const std::string& line) override { timeline += line + "\n"; }

    void FailStarts(int n) { failStarts_ = n; }
    bool Running() const { return running_; }

    int starts = 0;
    int stops = 0;
    std::string timeline;

private:
    std::deque<Step> steps_;
    std::vector<IdleChange> pending_;
    bool lost_ = false;
    long long now_ = 0;
    bool running_ = false;
    int status_ = -1;
    int failStarts_ = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int starts, stops, status;
};

TEST(IdleRunner, StartsOneSaverForEachIdlePeriodAndStopsItAtTheEnd) {
    const Case cases[] = {
        {"idle, input ends the saver, idle again, stopped while it runs",
         {{Wake::Monitor, {kIdle}},
          {Wake::Monitor, {kInput}},
          {Wake::SaverEnded, {}, 0},
          {Wake::Monitor, {kIdle}}},
         2,
         1,
         0},
        {"the saver ends before its input is read",
         {{Wake::Monitor, {kIdle}}, {Wake::SaverEnded, {kInput}, 0}, {Wake::Monitor, {kIdle}}},
         2,
         1,
         0},
        {"a saver that ends without input is not started again in the same period",
         {{Wake::Monitor, {kIdle}},
          {Wake::SaverEnded, {}, 1},
          {Wake::Timeout, {}},
          {Wake::Monitor, {kInput}},
          {Wake::Monitor, {kIdle}},
          {Wake::SaverEnded, {kInput}, 0}},
         2,
         0,
         0},
        {"a period over by the time it is read starts nothing",
         {{Wake::Monitor, {kIdle, kInput}}, {Wake::Monitor, {kIdle, kInput, kIdle}}},
         1,
         1,
         0},
        {"idle while the saver runs starts no second one",
         {{Wake::Monitor, {kIdle}}, {Wake::Monitor, {kInput, kIdle}}, {Wake::SaverEnded, {}, 0}},
         1,
         0,
         0},
        {"stopped while waiting", {{Wake::Monitor, {kIdle, kInput}}, {Wake::Timeout, {}}}, 0, 0, 0},
        {"the source goes while the saver runs",
         {{Wake::Monitor, {kIdle}}, {Wake::Monitor, {}, -1, true}},
         1,
         1,
         1},
        {"the source goes while waiting", {{Wake::Monitor, {kIdle, kInput}, -1, true}}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ScriptedSession session(c.steps);
        const int status = backend::RunIdleLoop(session, session, 3000);
        EXPECT_EQ(status, c.status) << c.name << "\n" << session.timeline;
        EXPECT_EQ(session.starts, c.starts) << c.name << "\n" << session.timeline;
        EXPECT_EQ(session.stops, c.stops) << c.name << "\n" << session.timeline;
        EXPECT_FALSE(session.Running()) << c.name << ": a saver is left running";
    }
}

TEST(IdleRunner, ASaverThatCannotStartIsTriedAgainInTheNextPeriodOnly) {
    ScriptedSession session({{Wake::Monitor, {kIdle}},
                             {Wake::Timeout, {}},
                             {Wake::Monitor, {kInput}},
                             {Wake::Monitor, {kIdle}}});
    session.FailStarts(1);
    EXPECT_EQ(backend::RunIdleLoop(session, session, 3000), 0);
    EXPECT_EQ(session.starts, 1);
    EXPECT_EQ(session.stops, 1);
    EXPECT_NE(session.timeline.find("cannot start the saver: no such program"), std::string::npos)
        << session.timeline;
}

TEST(IdleRunner, TheTimelineSaysWhenIdleBeganTheSaverStartedInputCameAndItEnded) {
    ScriptedSession session({{Wake::Timeout, {}},
                             {Wake::Timeout, {}},
                             {Wake::Timeout, {}},
                             {Wake::Monitor, {kIdle}},
                             {Wake::Monitor, {kInput}},
                             {Wake::SaverEnded, {}, 0}});
    EXPECT_EQ(backend::RunIdleLoop(session, session, 3000), 0);
    EXPECT_EQ(session.timeline,
              "at 0.000 s: waiting for 3.000 s without input\n"
              "at 4.000 s: idle since 1.000 s\n"
              "at 4.000 s: saver started\n"
              "at 5.000 s: input\n"
              "at 6.000 s: saver ended (status 0)\n"
              "at 7.000 s: stop signal\n");
}

}  // namespace
