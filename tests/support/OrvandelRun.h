// Test support for the end-to-end tests: a private settings store, the real binary started in
// the background on a test display, and finding its windows by title. Header-only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/XvfbServer.h"

namespace test_support {

// A settings file in a temporary folder of its own, holding the given values in the program's
// key (nothing for an empty list). The folder goes with the object.
// The whole text of a file; empty when it cannot be read.
inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TemporaryStore {
public:
    explicit TemporaryStore(const std::vector<std::pair<std::string, unsigned>>& values = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvandel-e2e-XXXXXX");
        m_dir = mkdtemp(pattern.data());
        m_path = m_dir + "/user.reg";
        if (values.empty()) return;
        std::ofstream file(m_path);
        file << "Windows Registry Editor Version 5.00\n\n"
                "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n";
        for (const auto& [name, value] : values) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08x", value);
            file << '"' << name << "\"=dword:" << hex << "\n";
        }
        file << "\n";
    }
    ~TemporaryStore() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_dir, m_path;
};

// `orvandel <args>` running in the background on `display` with the store at `storePath`, on the
// X11 backend, with `environment` added and its standard error in `errorLog` when one is named.
// The destructor kills it if it is still running.
class ProgramRun {
public:
    ProgramRun(const std::string& display, const std::string& storePath,
               std::vector<std::string> args,
               const std::vector<std::pair<std::string, std::string>>& environment = {},
               const std::string& errorLog = "") {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("ORVANDEL_REGISTRY", storePath.c_str(), 1);
            setenv("ORVANDEL_BACKEND", "x11", 1);
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            if (!errorLog.empty()) {
                const int log = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (log >= 0) dup2(log, STDERR_FILENO);
            }
            std::vector<char*> argv{const_cast<char*>(ORVANDEL_BINARY)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(ORVANDEL_BINARY, argv.data());
            _exit(127);
        }
    }
    ~ProgramRun() {
        if (m_pid > 0 && test_support::WaitForExit(m_pid, 0) < 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 2000);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return m_pid; }
    void Terminate() {
        if (m_pid > 0) kill(m_pid, SIGTERM);
    }
    // The exit status once it has ended within timeoutMs; -1 while it still runs.
    int WaitForExit(int timeoutMs) {
        int status = test_support::WaitForExit(m_pid, timeoutMs);
        if (status >= 0) m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
};

// The id (decimal, as xdotool prints it) of the first visible window whose whole title is
// `title`, waiting up to timeoutMs; empty when none appeared.
inline std::string FindWindowByTitle(const std::string& display, const std::string& title,
                                     int timeoutMs) {
    long long deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
        CommandResult found = RunCommand(
            {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, display);
        std::istringstream ids(found.output);
        std::string id;
        if (ids >> id) return id;
        usleep(50 * 1000);
    }
    return "";
}

}  // namespace test_support
