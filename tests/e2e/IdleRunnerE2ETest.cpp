// `orvandel --idle MINUTES` with the real binary: on an X display (Xvfb has the screen-saver
// extension, and xdotool's input resets its idle time) the saver appears after each idle period
// and not while input comes, ends on input, and a stop signal to the runner ends a running saver
// too; with no idle source, or a bad period, the runner fails with a reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/IdleTimeline.h"
#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::IdleTimeline;
using test_support::Image;
using test_support::RunCommand;

constexpr const char* kPeriodMinutes = "0.05";  // 3 s
constexpr long long kPeriodMs = 3000;
// The saver comes within this long after a period ends: generous, for a loaded machine.
constexpr int kAppearMs = 20000;

std::string BesideBinary(const std::string& name) {
    return std::string(ORVANDEL_BINARY) + "-" + name;
}

bool SaverVisible(const std::string& display) {
    return !RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^Orvandel$"}, display)
                .output.empty();
}

bool WaitUntilGone(const std::string& display, int timeoutMs) {
    for (long long end = test_support::MonotonicMs() + timeoutMs;
         test_support::MonotonicMs() < end;) {
        if (!SaverVisible(display)) return true;
        usleep(50 * 1000);
    }
    return false;
}

int Count(const Image& shot, bool lit) {
    return int(std::count_if(shot.pixels.begin(), shot.pixels.end(),
                             [&](std::uint32_t p) { return ((p & 0xFFFFFF) != 0) == lit; }));
}

// The program run to its end with only `environment` (and PATH), its standard error returned.
struct Ended {
    int status = -1;
    std::string err;
};
Ended RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    char pattern[] = "/tmp/orvandel-idle-err-XXXXXX";
    const int log = mkstemp(pattern);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(log, STDERR_FILENO);
        std::vector<std::string> copy = args;
        std::vector<char*> argv{const_cast<char*>(ORVANDEL_BINARY)};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment;
        env.push_back("PATH=/usr/bin:/bin");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(ORVANDEL_BINARY, argv.data(), envp.data());
        _exit(127);
    }
    Ended ended;
    ended.status = test_support::WaitForExit(pid, 20000);
    if (ended.status < 0) kill(pid, SIGKILL);
    close(log);
    ended.err = test_support::ReadTextFile(pattern);
    unlink(pattern);
    return ended;
}

TEST(IdleRunnerX11, StartsTheSaverAfterEachIdlePeriodAndAStopSignalEndsBoth) {
    if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test_support::XvfbServer server(640, 480, 24, {});
    ASSERT_TRUE(server.running()) << server.error();
    const std::string& display = server.display();
    test_support::TemporaryStore store({{"UfoCount", 8}, {"Background", 1}});
    const std::string log = BesideBinary("idle-x11.log");
    IdleTimeline timeline("X11 (MIT-SCREEN-SAVER) on Xvfb, period 3 s",
                          BesideBinary("idle-x11-timeline.txt"));
    test_support::ProgramRun runner(display, store.path(), {"--idle", kPeriodMinutes}, {}, log);
    timeline.Mark("runner started: orvandel --idle " + std::string(kPeriodMinutes));

    // Input more often than the period keeps the saver away.
    for (int i = 0; i < 10; ++i) {
        RunCommand({"xdotool", "mousemove", std::to_string(100 + 10 * i), "100"}, display);
        usleep(500 * 1000);
        ASSERT_FALSE(SaverVisible(display)) << "the saver came while the pointer moved";
    }
    long long lastInput = timeline.Mark("pointer moved every 0.5 s for 5 s; the last move now");

    for (int period = 1; period <= 3; ++period) {
        const std::string id = test_support::FindWindowByTitle(display, "Orvandel", kAppearMs);
        ASSERT_FALSE(id.empty()) << "no saver in idle period " << period;
        const long long appeared =
            timeline.Mark("saver window appeared (period " + std::to_string(period) + ")");
        EXPECT_GE(appeared - lastInput, kPeriodMs - 500) << "it came before the period was over";
        if (period == 1) {
            usleep(700 * 1000);
            Image shot;
            std::string error;
            ASSERT_TRUE(test_support::CaptureRoot(display, &shot, &error)) << error;
            test_support::WritePng(shot, BesideBinary("idle-x11.png"));
            EXPECT_GT(Count(shot, false), 640 * 480 / 2) << "the saver covers the screen";
            EXPECT_GT(Count(shot, true), 300) << "with craft and stars";
        }
        if (period == 3) break;
        if (period == 1)
            RunCommand({"xdotool", "key", "space"}, display);
        else
            RunCommand({"xdotool", "mousemove_relative", "--", "20", "20"}, display);
        lastInput = timeline.Mark(period == 1 ? "key pressed" : "pointer moved by 20 px");
        ASSERT_TRUE(WaitUntilGone(display, 10000)) << "the saver did not end on input";
        timeline.Mark("saver window gone");
    }

    runner.Terminate();
    timeline.Mark("SIGTERM to the runner while the saver runs");
    EXPECT_EQ(runner.WaitForExit(10000), 0);
    timeline.Mark("runner ended");
    EXPECT_TRUE(WaitUntilGone(display, 10000)) << "the saver outlived its runner";
    timeline.Mark("saver window gone");

    const std::string runnerLog = test_support::ReadTextFile(log);
    timeline.Report(runnerLog);
    const std::string source = "orvandel: idle periods from the X screen saver extension on ";
    EXPECT_NE(runnerLog.find(source + display + "\n"), std::string::npos) << runnerLog;
    EXPECT_EQ(runnerLog.find(source), runnerLog.rfind(source)) << "said more than once";
    std::size_t starts = 0;
    for (std::size_t at = runnerLog.find("saver started"); at != std::string::npos;
         at = runnerLog.find("saver started", at + 1))
        ++starts;
    EXPECT_EQ(starts, 3u) << runnerLog;
    EXPECT_NE(runnerLog.find("stop signal: saver stopped"), std::string::npos) << runnerLog;
}

TEST(IdleRunner, FailsWithTheReasonWithoutAnIdleSourceOrWithABadPeriod) {
    Ended none = RunToEnd({"--idle", "10"}, {});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err,
              "orvandel: --idle finds no way to learn when the session is idle:\n"
              "  X11: cannot open display \"\"\n");
    Ended nothing =
        RunToEnd({"--idle", "10"}, {"WAYLAND_DISPLAY=orvandel-test-no-such-display",
                                    "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("  Wayland: cannot connect to \"orvandel-test-no-such-display\"\n"),
              std::string::npos)
        << nothing.err;
    EXPECT_NE(nothing.err.find("  GNOME: no session bus: "), std::string::npos) << nothing.err;
    Ended bad = RunToEnd({"--idle", "-5"}, {});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "orvandel: --idle takes a positive number of minutes up to 71582, not \"-5\"\n"
              "Usage: orvandel --idle MINUTES   (such as 10, or 0.5 for half a minute)\n");
}

}  // namespace
