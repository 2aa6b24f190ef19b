// Test support for the idle runner's end-to-end tests: its timeline as a test sees it (what the
// test did and saw, each at its time since the start, beside the runner's own lines from its
// standard error; printed with the test's output and kept in a file beside the binary for a
// person to read), programs in the background with an environment of their own, their logs, and
// the saver's window on an X display. Header-only; the including test program defines
// ORVANDEL_BINARY.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace test_support {

// The period the tests give the runner, and how long the saver may take to come after it: generous,
// for a loaded machine.
inline constexpr const char* kIdlePeriodMinutes = "0.05";
inline constexpr long long kIdlePeriodMs = 3000;
inline constexpr int kSaverAppearsWithinMs = 20000;

// A file beside the binary, for a person to look at.
inline std::string BesideBinary(const std::string& name) {
    return std::string(ORVANDEL_BINARY) + "-" + name;
}

// Whether the full-screen saver's window shows on the X display.
inline bool SaverVisible(const std::string& display) {
    return !RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^Orvandel$"}, display)
                .output.empty();
}

inline bool WaitUntilSaverGone(const std::string& display, int timeoutMs) {
    for (long long end = MonotonicMs() + timeoutMs; MonotonicMs() < end;) {
        if (!SaverVisible(display)) return true;
        usleep(50 * 1000);
    }
    return false;
}

class IdleTimeline {
public:
    // `file` is where the timeline is kept; `name` heads it.
    IdleTimeline(std::string name, std::string file)
        : m_name(std::move(name)), m_file(std::move(file)), m_start(MonotonicMs()) {}

    // Milliseconds since the start.
    long long Now() const { return MonotonicMs() - m_start; }

    // Records what happened now; returns the time it was recorded at.
    long long Mark(const std::string& what) {
        const long long at = Now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%8.3f s  ", double(at) / 1000.0);
        m_lines += stamp + what + "\n";
        return at;
    }

    // The whole timeline with the runner's log after it, printed and written to the file.
    std::string Report(const std::string& runnerLog) const {
        std::string text = "timeline of the idle runner, " + m_name + " (test's clock):\n" +
                           m_lines + "the runner's own lines (its clock starts when it does):\n" +
                           runnerLog;
        std::cout << text << std::flush;
        std::ofstream(m_file) << text;
        return text;
    }

private:
    std::string m_name, m_file, m_lines;
    long long m_start;
};

// `program args...` in the background with only `environment` and PATH, its standard output and
// error in `log`. The destructor kills it (and waits) if it still runs.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::string& log) {
        std::vector<std::string> argStrings{program};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<std::string> envStrings{"PATH=/usr/local/bin:/usr/bin:/bin"};
        for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
        // Emptied before the program starts, so that nobody reads a previous run's lines.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_pid = fork();
        if (m_pid == 0) {
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            std::vector<char*> argv, envp;
            for (std::string& a : argStrings) argv.push_back(a.data());
            argv.push_back(nullptr);
            for (std::string& e : envStrings) envp.push_back(e.data());
            envp.push_back(nullptr);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        if (out >= 0) close(out);
    }
    ~BackgroundProgram() {
        if (m_pid > 0 && test_support::WaitForExit(m_pid, 0) < 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 5000);
        }
    }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return m_pid; }
    void Terminate() {
        if (m_pid > 0) kill(m_pid, SIGTERM);
    }
    // The exit status once it has ended within timeoutMs; -1 while it still runs.
    int WaitForExit(int timeoutMs) {
        const int status = test_support::WaitForExit(m_pid, timeoutMs);
        if (status >= 0) m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
};

// How often `needle` occurs in `text`.
inline int Occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

// Waits up to timeoutMs until the file at `path` holds `needle` at least `count` times.
inline bool WaitForLines(const std::string& path, const std::string& needle, int count,
                         int timeoutMs) {
    for (long long end = MonotonicMs() + timeoutMs;;) {
        if (Occurrences(ReadTextFile(path), needle) >= count) return true;
        if (MonotonicMs() >= end) return false;
        usleep(20 * 1000);
    }
}

// A session whose idle source the test drives, with the saver on an X display, from a runner that
// is already waiting: `input` (told to the source) every 0.5 s for 5 s keeps the saver away; it
// appears after the period; a key on the display with `input` ends it, and the runner sees the
// input; it appears again after the next period; then `endSource` takes the source away, which
// ends the runner with status 1 and the saver with it. Each step goes into `timeline`.
inline void TwoPeriodsThenTheSourceGoes(const std::string& display, const std::string& log,
                                        IdleTimeline& timeline, BackgroundProgram& runner,
                                        const std::function<void()>& input,
                                        const std::function<void()>& endSource,
                                        const std::string& sourceName) {
    long long lastInput = 0;
    for (int i = 0; i < 10; ++i) {
        usleep(500 * 1000);
        ASSERT_FALSE(SaverVisible(display)) << "the saver came while input came";
        input();
        lastInput = timeline.Now();
    }
    timeline.Mark("input every 0.5 s for 5 s; the last just now");
    for (int period = 1; period <= 2; ++period) {
        const std::string id = FindWindowByTitle(display, "Orvandel", kSaverAppearsWithinMs);
        ASSERT_FALSE(id.empty()) << "no saver in idle period " << period << "\n"
                                 << ReadTextFile(log);
        const long long appeared =
            timeline.Mark("saver window appeared (period " + std::to_string(period) + ")");
        EXPECT_GE(appeared - lastInput, kIdlePeriodMs - 500)
            << "it came before the period was over";
        if (period == 2) break;
        // A key reaches both the saver and the session's idle time.
        RunCommand({"xdotool", "key", "Escape"}, display);
        input();
        lastInput = timeline.Mark("key pressed, and input told to the " + sourceName);
        ASSERT_TRUE(WaitUntilSaverGone(display, 10000)) << "the saver did not end on input";
        timeline.Mark("saver window gone");
        ASSERT_TRUE(WaitForLines(log, ": input\n", 1, 10000)) << ReadTextFile(log);
        timeline.Mark("runner says: input");
    }
    endSource();
    timeline.Mark(sourceName + " killed while the saver runs");
    EXPECT_EQ(runner.WaitForExit(15000), 1);
    timeline.Mark("runner ended");
    EXPECT_TRUE(WaitUntilSaverGone(display, 10000)) << "the saver outlived its runner";
    timeline.Mark("saver window gone");
    const std::string runnerLog = ReadTextFile(log);
    timeline.Report(runnerLog);
    EXPECT_NE(runnerLog.find("the idle source is gone"), std::string::npos) << runnerLog;
    EXPECT_NE(runnerLog.find("saver stopped"), std::string::npos) << runnerLog;
    EXPECT_EQ(Occurrences(runnerLog, "saver started"), 2) << runnerLog;
}

}  // namespace test_support
