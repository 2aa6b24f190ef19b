// `orvandel --idle MINUTES` against a compositor that offers ext-idle-notify-v1 (as KWin does):
// the tests' own small compositor, whose SIGUSR1 stands for input, with the saver on Xvfb. The
// runner prefers that protocol, starts the saver after each period and not while input comes,
// sees the input after it, and ends with status 1, stopping the saver, when the compositor goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/IdleTimeline.h"
#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::IdleTimeline;
using test_support::Occurrences;
using test_support::ReadTextFile;
using test_support::RunCommand;
using test_support::WaitForLines;

constexpr const char* kPeriodMinutes = "0.05";  // 3 s
constexpr long long kPeriodMs = 3000;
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

TEST(IdleRunnerExtIdleNotify, PreferredWhereOfferedAndTheCompositorsEndEndsTheRunner) {
    if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    test_support::XvfbServer server(640, 480, 24, {});
    ASSERT_TRUE(server.running()) << server.error();
    const std::string& display = server.display();

    char pattern[] = "/tmp/orvandel-ext-idle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string runtime = pattern;
    const std::string compositorLog = runtime + "/compositor.log";
    auto compositor = std::make_unique<test_support::BackgroundProgram>(
        FAKE_IDLE_COMPOSITOR, std::vector<std::string>{"wayland-idle-test"},
        std::vector<std::pair<std::string, std::string>>{{"XDG_RUNTIME_DIR", runtime}},
        compositorLog);
    ASSERT_TRUE(WaitForLines(compositorLog, "ready", 1, 10000)) << ReadTextFile(compositorLog);
    auto input = [&] { kill(compositor->pid(), SIGUSR1); };

    test_support::TemporaryStore store({{"UfoCount", 8}, {"Background", 1}});
    const std::string log = BesideBinary("idle-ext.log");
    IdleTimeline timeline("ext-idle-notify-v1 (the tests' compositor), saver on Xvfb, period 3 s",
                          BesideBinary("idle-ext-timeline.txt"));
    test_support::BackgroundProgram runner(ORVANDEL_BINARY, {"--idle", kPeriodMinutes},
                                           {{"DISPLAY", display},
                                            {"WAYLAND_DISPLAY", "wayland-idle-test"},
                                            {"XDG_RUNTIME_DIR", runtime},
                                            {"ORVANDEL_BACKEND", "x11"},
                                            {"ORVANDEL_REGISTRY", store.path()}},
                                           log);
    timeline.Mark("runner started: orvandel --idle " + std::string(kPeriodMinutes));
    ASSERT_TRUE(WaitForLines(log, "waiting for", 1, 10000)) << ReadTextFile(log);
    EXPECT_NE(ReadTextFile(log).find(
                  "orvandel: idle periods from ext-idle-notify-v1 on wayland-idle-test\n"),
              std::string::npos)
        << ReadTextFile(log);

    long long lastInput = 0;
    for (int i = 0; i < 10; ++i) {
        usleep(500 * 1000);
        ASSERT_FALSE(SaverVisible(display)) << "the saver came while input came";
        input();
        lastInput = timeline.Now();
    }
    timeline.Mark("input every 0.5 s for 5 s; the last just now");
    for (int period = 1; period <= 2; ++period) {
        const std::string id = test_support::FindWindowByTitle(display, "Orvandel", kAppearMs);
        ASSERT_FALSE(id.empty()) << "no saver in idle period " << period << "\n"
                                 << ReadTextFile(log);
        const long long appeared =
            timeline.Mark("saver window appeared (period " + std::to_string(period) + ")");
        EXPECT_GE(appeared - lastInput, kPeriodMs - 500) << "it came before the period was over";
        if (period == 2) break;
        RunCommand({"xdotool", "key", "Return"}, display);
        input();
        lastInput = timeline.Mark("key pressed, and input told to the compositor");
        ASSERT_TRUE(WaitUntilGone(display, 10000)) << "the saver did not end on input";
        timeline.Mark("saver window gone");
        ASSERT_TRUE(WaitForLines(log, ": input\n", 1, 10000)) << ReadTextFile(log);
        timeline.Mark("runner says: input");
    }

    compositor.reset();  // SIGKILL: the compositor goes without a word
    timeline.Mark("compositor killed while the saver runs");
    EXPECT_EQ(runner.WaitForExit(15000), 1);
    timeline.Mark("runner ended");
    EXPECT_TRUE(WaitUntilGone(display, 10000)) << "the saver outlived its runner";
    timeline.Mark("saver window gone");
    const std::string runnerLog = ReadTextFile(log);
    timeline.Report(runnerLog);
    EXPECT_NE(runnerLog.find("the idle source is gone"), std::string::npos) << runnerLog;
    EXPECT_NE(runnerLog.find("saver stopped"), std::string::npos) << runnerLog;
    EXPECT_EQ(Occurrences(runnerLog, "saver started"), 2) << runnerLog;
    std::filesystem::remove_all(runtime);
}

}  // namespace
