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
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/IdleRunnerSupport.h"
#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::IdleTimeline;
using test_support::Image;
using test_support::RunCommand;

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
    const std::string log = test_support::BesideBinary("idle-x11.log");
    IdleTimeline timeline("X11 (MIT-SCREEN-SAVER) on Xvfb, period 3 s",
                          test_support::BesideBinary("idle-x11-timeline.txt"));
    test_support::ProgramRun runner(display, store.path(),
                                    {"--idle", test_support::kIdlePeriodMinutes}, {}, log);
    timeline.Mark("runner started: orvandel --idle " +
                  std::string(test_support::kIdlePeriodMinutes));

    // Input more often than the period keeps the saver away.
    long long lastInput = 0;
    for (int i = 0; i < 10; ++i) {
        usleep(500 * 1000);
        ASSERT_FALSE(test_support::SaverVisible(display))
            << "the saver came while the pointer moved";
        RunCommand({"xdotool", "mousemove", std::to_string(100 + 10 * i), "100"}, display);
        lastInput = timeline.Now();
    }
    timeline.Mark("pointer moved every 0.5 s for 5 s; the last move just now");

    for (int period = 1; period <= 3; ++period) {
        const std::string id = test_support::FindWindowByTitle(display, "Orvandel",
                                                               test_support::kSaverAppearsWithinMs);
        ASSERT_FALSE(id.empty()) << "no saver in idle period " << period;
        const long long appeared =
            timeline.Mark("saver window appeared (period " + std::to_string(period) + ")");
        EXPECT_GE(appeared - lastInput, test_support::kIdlePeriodMs - 500)
            << "it came before the period was over";
        if (period == 1) {
            usleep(700 * 1000);
            Image shot;
            std::string error;
            ASSERT_TRUE(test_support::CaptureRoot(display, &shot, &error)) << error;
            test_support::WritePng(shot, test_support::BesideBinary("idle-x11.png"));
            EXPECT_GT(Count(shot, false), 640 * 480 / 2) << "the saver covers the screen";
            EXPECT_GT(Count(shot, true), 300) << "with craft and stars";
        }
        if (period == 3) break;
        if (period == 1)
            RunCommand({"xdotool", "key", "space"}, display);
        else
            RunCommand({"xdotool", "mousemove_relative", "--", "20", "20"}, display);
        lastInput = timeline.Mark(period == 1 ? "key pressed" : "pointer moved by 20 px");
        ASSERT_TRUE(test_support::WaitUntilSaverGone(display, 10000))
            << "the saver did not end on input";
        timeline.Mark("saver window gone");
    }

    runner.Terminate();
    timeline.Mark("SIGTERM to the runner while the saver runs");
    EXPECT_EQ(runner.WaitForExit(10000), 0);
    timeline.Mark("runner ended");
    EXPECT_TRUE(test_support::WaitUntilSaverGone(display, 10000))
        << "the saver outlived its runner";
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

// The X server going ends the runner at once, though its next question was ten minutes away.
TEST(IdleRunnerX11, EndsWithStatusOneWhenTheServerGoes) {
    if (!test_support::XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    test_support::XvfbServer server(320, 240, 24, {});
    ASSERT_TRUE(server.running()) << server.error();
    const std::string log = test_support::BesideBinary("idle-x11-lost.log");
    test_support::BackgroundProgram runner(ORVANDEL_BINARY, {"--idle", "10"},
                                           {{"DISPLAY", server.display()}}, log);
    ASSERT_TRUE(test_support::WaitForLines(log, "waiting for", 1, 10000))
        << test_support::ReadTextFile(log);
    server.Stop();
    EXPECT_EQ(runner.WaitForExit(10000), 1) << test_support::ReadTextFile(log);
    EXPECT_NE(test_support::ReadTextFile(log).find("the idle source is gone"), std::string::npos)
        << test_support::ReadTextFile(log);
}

// A session bus of the test's own (dbus-daemon with the session configuration, on a socket in a
// private folder); stopped with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        char pattern[] = "/tmp/orvandel-bus-XXXXXX";
        if (!mkdtemp(pattern)) return;
        m_folder = pattern;
        m_address = "unix:path=" + m_folder + "/bus";
        m_daemon = std::make_unique<test_support::BackgroundProgram>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                                     "--address=" + m_address, "--print-address=1"},
            std::vector<std::pair<std::string, std::string>>{}, m_folder + "/daemon.log");
        m_ready = test_support::WaitForLines(m_folder + "/daemon.log", m_address, 1, 10000);
    }
    ~PrivateSessionBus() {
        if (m_daemon) m_daemon->Terminate();
        m_daemon.reset();
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }
    bool ready() const { return m_ready; }
    const std::string& address() const { return m_address; }
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder, m_address;
    std::unique_ptr<test_support::BackgroundProgram> m_daemon;
    bool m_ready = false;
};

TEST(IdleRunnerGnome, MutterIdleMonitorOnTheSessionBusStartsTheSaverAndItsLossEndsTheRunner) {
    if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
        !test_support::ProgramAvailable("dbus-daemon") ||
        !test_support::ProgramAvailable("dbus-send"))
        GTEST_SKIP() << "Xvfb, xdotool, dbus-daemon or dbus-send is not installed";
    test_support::XvfbServer server(640, 480, 24, {});
    ASSERT_TRUE(server.running()) << server.error();
    const std::string& display = server.display();
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready()) << "dbus-daemon did not start";
    const std::string fakeLog = bus.folder() + "/fake.log";
    auto monitor = std::make_unique<test_support::BackgroundProgram>(
        FAKE_MUTTER_IDLE_MONITOR, std::vector<std::string>{},
        std::vector<std::pair<std::string, std::string>>{
            {"DBUS_SESSION_BUS_ADDRESS", bus.address()}},
        fakeLog);
    ASSERT_TRUE(test_support::WaitForLines(fakeLog, "ready", 1, 10000))
        << test_support::ReadTextFile(fakeLog);
    auto tellInput = [&] {
        const auto sent =
            RunCommand({"env", "DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "dbus-send",
                        "--session", "--print-reply", "--dest=org.gnome.Mutter.IdleMonitor",
                        "/org/gnome/Mutter/IdleMonitor/Core", "org.orvandel.FakeIdleMonitor.Input"},
                       "");
        EXPECT_EQ(sent.status, 0);
    };

    test_support::TemporaryStore store({{"UfoCount", 8}, {"Background", 1}});
    const std::string log = test_support::BesideBinary("idle-gnome.log");
    IdleTimeline timeline(
        "GNOME's IdleMonitor (a fake on a private session bus), saver on Xvfb, period 3 s",
        test_support::BesideBinary("idle-gnome-timeline.txt"));
    // WAYLAND_DISPLAY names a compositor without an idle protocol (here: none at all), as on
    // GNOME; the saver itself goes to the X display.
    test_support::BackgroundProgram runner(ORVANDEL_BINARY,
                                           {"--idle", test_support::kIdlePeriodMinutes},
                                           {{"DISPLAY", display},
                                            {"WAYLAND_DISPLAY", "orvandel-test-no-compositor"},
                                            {"XDG_RUNTIME_DIR", bus.folder()},
                                            {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                            {"ORVANDEL_BACKEND", "x11"},
                                            {"ORVANDEL_REGISTRY", store.path()}},
                                           log);
    timeline.Mark("runner started: orvandel --idle " +
                  std::string(test_support::kIdlePeriodMinutes));
    ASSERT_TRUE(test_support::WaitForLines(log, "waiting for", 1, 10000))
        << test_support::ReadTextFile(log);
    EXPECT_NE(test_support::ReadTextFile(log).find(
                  "orvandel: idle periods from org.gnome.Mutter.IdleMonitor on the session bus\n"),
              std::string::npos)
        << test_support::ReadTextFile(log);

    test_support::TwoPeriodsThenTheSourceGoes(
        display, log, timeline, runner, tellInput, [&] { monitor.reset(); }, "idle monitor");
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
