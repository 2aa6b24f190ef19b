// Children of the test program itself: the test binary is started again with a filter that runs
// only ChildProcessRole.Act, which does what the environment tells it and ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/backend/ChildProcess.h"
#include "platform/backend/StopSignals.h"

namespace {

constexpr const char* kRole = "ORVANDEL_TEST_CHILD_ROLE";

backend::ChildLaunch Role(const std::string& role) {
    return {{"--gtest_filter=ChildProcessRole.Act"}, {std::string(kRole) + "=" + role}};
}

}  // namespace

// Runs only when started as a child: "exit:N" ends with status N, "sleep" waits to be stopped,
// "env:NAME=value" ends with 0 when the environment holds that value and 1 otherwise.
TEST(ChildProcessRole, Act) {
    const char* role = std::getenv(kRole);
    if (!role) GTEST_SKIP() << "only run as a child";
    const std::string r = role;
    if (r.rfind("exit:", 0) == 0) _exit(std::atoi(r.c_str() + 5));
    if (r == "sleep") {
        for (;;) pause();
    }
    // "parent:FILE" starts a sleeping child of its own, writes the child's id to FILE and sleeps.
    if (r.rfind("parent:", 0) == 0) {
        auto child = backend::ChildProcess::StartSelf(Role("sleep"), nullptr);
        if (!child) _exit(98);
        std::FILE* out = std::fopen(r.c_str() + 7, "w");
        if (!out) _exit(97);
        std::fprintf(out, "%d\n", child->Id());
        std::fclose(out);
        for (;;) pause();
    }
    if (r.rfind("env:", 0) == 0) {
        const std::string pair = r.substr(4);
        const std::string name = pair.substr(0, pair.find('='));
        const char* value = std::getenv(name.c_str());
        _exit(value && pair.substr(pair.find('=') + 1) == value ? 0 : 1);
    }
    _exit(99);
}

TEST(ChildProcess, ReportsExitStatusAndSeesItsEnvironment) {
    struct Case {
        std::string role;
        int status;
    } cases[] = {{"exit:0", 0},
                 {"exit:7", 7},
                 {"env:ORVANDEL_TEST_CHILD_ROLE=env:ORVANDEL_TEST_CHILD_ROLE", 1}};
    for (const Case& c : cases) {
        std::string error;
        auto child = backend::ChildProcess::StartSelf(Role(c.role), &error);
        ASSERT_TRUE(child) << error;
        ASSERT_TRUE(child->WaitFor(30000)) << c.role;
        EXPECT_EQ(child->ExitStatus(), c.status) << c.role;
        EXPECT_FALSE(child->Running());
    }
    // An added variable reaches the child beside the inherited ones.
    backend::ChildLaunch launch = Role("env:ORVANDEL_TEST_EXTRA=yes");
    launch.environment.push_back("ORVANDEL_TEST_EXTRA=yes");
    auto child = backend::ChildProcess::StartSelf(launch, nullptr);
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->WaitFor(30000));
    EXPECT_EQ(child->ExitStatus(), 0);
}

TEST(ChildProcess, WaitForAnyReturnsTheOneThatEndedAndStopsTheRestOnDestruction) {
    auto sleeper = backend::ChildProcess::StartSelf(Role("sleep"), nullptr);
    auto quitter = backend::ChildProcess::StartSelf(Role("exit:3"), nullptr);
    ASSERT_TRUE(sleeper && quitter);
    EXPECT_EQ(backend::WaitForAnyChild({sleeper.get(), quitter.get()}, 30000), 1);
    EXPECT_EQ(quitter->ExitStatus(), 3);
    EXPECT_TRUE(sleeper->Running());
    EXPECT_EQ(backend::WaitForAnyChild({sleeper.get()}, 50), backend::kTimedOut);
    const int pid = sleeper->Id();
    sleeper.reset();  // stops and reaps it
    EXPECT_NE(kill(pid, 0), 0);
}

TEST(ChildProcess, WaitForAnyWakesOnAStopSignal) {
    backend::CatchStopSignals();
    auto sleeper = backend::ChildProcess::StartSelf(Role("sleep"), nullptr);
    ASSERT_TRUE(sleeper);
    raise(SIGTERM);
    EXPECT_EQ(backend::WaitForAnyChild({sleeper.get()}, 30000), backend::kStopRequested);
    sleeper->RequestStop();
    ASSERT_TRUE(sleeper->WaitFor(30000));
    EXPECT_EQ(sleeper->ExitStatus(), 128 + SIGTERM);
}

TEST(ChildProcess, AChildEndsWhenItsParentIsKilled) {
    // A parent killed outright (SIGKILL) stops no one itself: its children must not outlive it,
    // or a run per output would leave the other outputs covered with nobody to end them.
    const std::string file = testing::TempDir() + "orvandel-grandchild-" + std::to_string(getpid());
    std::remove(file.c_str());
    auto parent = backend::ChildProcess::StartSelf(Role("parent:" + file), nullptr);
    ASSERT_TRUE(parent);
    int grandchild = 0;
    for (int i = 0; i < 3000 && grandchild <= 0; ++i) {
        std::ifstream in(file);
        in >> grandchild;
        if (grandchild <= 0) usleep(10000);
    }
    ASSERT_GT(grandchild, 0) << "the parent never reported its child";
    kill(parent->Id(), SIGKILL);
    ASSERT_TRUE(parent->WaitFor(30000));
    // The grandchild is not ours to reap: it is gone once it no longer runs, either no process
    // at all or a zombie its new parent has not reaped yet.
    auto ended = [grandchild] {
        std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
        std::string pid, name, state;
        if (!(stat >> pid >> name >> state)) return true;
        return state == "Z";
    };
    bool gone = false;
    for (int i = 0; i < 3000 && !gone; ++i) {
        gone = ended();
        if (!gone) usleep(10000);
    }
    if (!gone) kill(grandchild, SIGKILL);
    std::remove(file.c_str());
    EXPECT_TRUE(gone) << "the child outlived its killed parent by 30 s";
}
