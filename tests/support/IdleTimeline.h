// The idle runner's timeline as an end-to-end test sees it: what the test did and saw, each at
// its time since the start, beside the runner's own lines from its standard error. Printed with
// the test's output and kept in a file beside the binary for a person to read. Header-only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/XvfbServer.h"

namespace test_support {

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

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

}  // namespace test_support
