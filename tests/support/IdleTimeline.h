// The idle runner's timeline as an end-to-end test sees it: what the test did and saw, each at
// its time since the start, beside the runner's own lines from its standard error. Printed with
// the test's output and kept in a file beside the binary for a person to read. Header-only.
#pragma once

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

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

}  // namespace test_support
