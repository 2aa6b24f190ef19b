// `orvandel --idle MINUTES` under a private headless sway 1.7, which offers KDE's idle protocol
// (org_kde_kwin_idle) and no ext-idle-notify-v1: the runner names that source, starts the saver
// after each idle period and not while keys come from the tests' virtual keyboard, sees the key
// that follows a period, and ends with a stop signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/IdleRunnerSupport.h"
#include "tests/support/OrvandelRun.h"
#include "tests/support/wayland/SwayServer.h"

namespace {

using test_support::IdleTimeline;
using test_support::Occurrences;
using test_support::ReadTextFile;
using test_support::WaitForLines;

TEST(IdleRunnerSway, KdeIdleProtocolStartsTheSaverAfterEachPeriodAndSeesTheKeyAfterIt) {
    const std::string missing = test_support::SwayMissingReason();
    if (!missing.empty()) GTEST_SKIP() << missing;
    test_support::SwayServer sway(test_support::TwoOutputs());
    ASSERT_TRUE(sway.running()) << sway.error();
    test_support::TemporaryStore store({{"UfoCount", 8}, {"Background", 1}});

    const std::string log = test_support::BesideBinary("idle-sway.log");
    IdleTimeline timeline("headless sway 1.7 (org_kde_kwin_idle), period 3 s",
                          test_support::BesideBinary("idle-sway-timeline.txt"));
    auto environment = sway.ClientEnvironment();
    environment.push_back({"ORVANDEL_REGISTRY", store.path()});
    test_support::BackgroundProgram runner(
        ORVANDEL_BINARY, {"--idle", test_support::kIdlePeriodMinutes}, environment, log);
    timeline.Mark("runner started: orvandel --idle " +
                  std::string(test_support::kIdlePeriodMinutes));
    ASSERT_TRUE(WaitForLines(log, "waiting for", 1, 10000)) << ReadTextFile(log);
    EXPECT_NE(ReadTextFile(log).find("orvandel: idle periods from org_kde_kwin_idle on " +
                                     sway.display() + "\n"),
              std::string::npos)
        << ReadTextFile(log);

    // Keys more often than the period keep the saver away.
    std::vector<std::string> typing{WAYLAND_VIRTUAL_KEYBOARD};
    for (int i = 0; i < 10; ++i) {
        if (i > 0) typing.insert(typing.end(), {"sleep", "500"});
        typing.insert(typing.end(), {"key", "a"});
    }
    timeline.Mark("typing a key every 0.5 s for 5 s");
    ASSERT_EQ(sway.Run(typing, 30000).status, 0);
    long long lastInput = timeline.Mark("last key typed");
    EXPECT_EQ(Occurrences(ReadTextFile(log), "saver started"), 0) << ReadTextFile(log);

    for (int period = 1; period <= 2; ++period) {
        ASSERT_TRUE(WaitForLines(log, "saver started", period, test_support::kSaverAppearsWithinMs))
            << ReadTextFile(log);
        const long long started =
            timeline.Mark("runner says: saver started (period " + std::to_string(period) + ")");
        // Loose: the keyboard client's last key left a little before it returned.
        EXPECT_GE(started - lastInput, test_support::kIdlePeriodMs / 2)
            << "it came before the period was over";
        usleep(1500 * 1000);
        const bool endedEarly = Occurrences(ReadTextFile(log), "saver ended") >= period;
        test_support::Image shot;
        std::string error;
        ASSERT_TRUE(sway.Screenshot(&shot, &error)) << error;
        const int background =
            test_support::CountColour(shot, 0x336699) + test_support::CountColour(shot, 0x996633);
        timeline.Mark("screenshot: " + std::to_string(background) + " of " +
                      std::to_string(shot.width * shot.height) +
                      " pixels show the desktop background");
        if (period == 1) test_support::WritePng(shot, test_support::BesideBinary("idle-sway.png"));
        if (endedEarly) {
            // Only a build whose saver has no display on sway may end it before the key.
            EXPECT_NE(ReadTextFile(log).find("orvandel: cannot open the display"),
                      std::string::npos)
                << ReadTextFile(log);
            timeline.Mark("the saver ended before any key: it has no display on this sway");
        } else {
            EXPECT_LT(background, shot.width * shot.height / 2) << "the saver covers the outputs";
        }
        ASSERT_EQ(sway.Run({WAYLAND_VIRTUAL_KEYBOARD, "key", "space"}).status, 0);
        lastInput = timeline.Mark("key typed");
        ASSERT_TRUE(WaitForLines(log, ": input\n", period, 10000))
            << "the runner did not see the key\n"
            << ReadTextFile(log);
        timeline.Mark("runner says: input");
        ASSERT_TRUE(WaitForLines(log, "saver ended", period, 10000)) << ReadTextFile(log);
        timeline.Mark("runner says: saver ended");
    }
    runner.Terminate();
    timeline.Mark("SIGTERM to the runner");
    EXPECT_EQ(runner.WaitForExit(10000), 0);
    timeline.Mark("runner ended");
    const std::string runnerLog = ReadTextFile(log);
    timeline.Report(runnerLog);
    EXPECT_EQ(Occurrences(runnerLog, "idle periods from"), 1) << runnerLog;
    EXPECT_EQ(Occurrences(runnerLog, "saver started"), 2) << runnerLog;
}

}  // namespace
