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

#include "tests/support/IdleRunnerSupport.h"
#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::IdleTimeline;
using test_support::Occurrences;
using test_support::ReadTextFile;
using test_support::RunCommand;
using test_support::WaitForLines;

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
    const std::string log = test_support::BesideBinary("idle-ext.log");
    IdleTimeline timeline("ext-idle-notify-v1 (the tests' compositor), saver on Xvfb, period 3 s",
                          test_support::BesideBinary("idle-ext-timeline.txt"));
    test_support::BackgroundProgram runner(ORVANDEL_BINARY,
                                           {"--idle", test_support::kIdlePeriodMinutes},
                                           {{"DISPLAY", display},
                                            {"WAYLAND_DISPLAY", "wayland-idle-test"},
                                            {"XDG_RUNTIME_DIR", runtime},
                                            {"ORVANDEL_BACKEND", "x11"},
                                            {"ORVANDEL_REGISTRY", store.path()}},
                                           log);
    timeline.Mark("runner started: orvandel --idle " +
                  std::string(test_support::kIdlePeriodMinutes));
    ASSERT_TRUE(WaitForLines(log, "waiting for", 1, 10000)) << ReadTextFile(log);
    EXPECT_NE(ReadTextFile(log).find(
                  "orvandel: idle periods from ext-idle-notify-v1 on wayland-idle-test\n"),
              std::string::npos)
        << ReadTextFile(log);

    test_support::TwoPeriodsThenTheSourceGoes(
        display, log, timeline, runner, input, [&] { compositor.reset(); }, "compositor");
    std::filesystem::remove_all(runtime);
}

}  // namespace
