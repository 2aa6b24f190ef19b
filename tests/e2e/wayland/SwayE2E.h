// What the end-to-end tests under headless sway share: the compositor, the real binary on its
// Wayland backend, the tests' own input clients, per-output screenshots kept as PNG files for a
// person to look at, and the windows sway lists.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/wayland/SwayServer.h"

namespace sway_e2e {

using test_support::Image;

// The tests' virtual pointer kept for a whole test, one device as a mouse is (each run of the
// client otherwise brings a device of its own and takes it away as it ends).
class PersistentPointer {
public:
    explicit PersistentPointer(const test_support::SwayServer& sway) {
        signal(SIGPIPE, SIG_IGN);  // a client that died fails Send instead of ending the test
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            for (const auto& [name, value] : sway.ClientEnvironment())
                setenv(name.c_str(), value.c_str(), 1);
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            execl(WAYLAND_VIRTUAL_POINTER, WAYLAND_VIRTUAL_POINTER, "-",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_commands = in[1];
        m_answers = out[0];
        m_ready = Answered();
    }
    ~PersistentPointer() {
        if (m_commands >= 0) close(m_commands);
        if (m_answers >= 0) close(m_answers);
        if (m_pid > 0 && test_support::WaitForExit(m_pid, 3000) < 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 3000);
        }
    }
    PersistentPointer(const PersistentPointer&) = delete;
    PersistentPointer& operator=(const PersistentPointer&) = delete;

    bool ready() const { return m_ready; }
    // Sends a line of commands and waits until the compositor has them.
    bool Send(const std::string& commands) {
        const std::string line = commands + "\n";
        return write(m_commands, line.data(), line.size()) == ssize_t(line.size()) && Answered();
    }

private:
    bool Answered() {
        std::string answer;
        const long long deadline = test_support::MonotonicMs() + 10000;
        while (answer.find('\n') == std::string::npos) {
            const long long left = deadline - test_support::MonotonicMs();
            pollfd readable{m_answers, POLLIN, 0};
            if (left <= 0 || poll(&readable, 1, int(left)) <= 0) return false;
            char buffer[16];
            const ssize_t count = read(m_answers, buffer, sizeof buffer);
            if (count <= 0) return false;
            answer.append(buffer, std::size_t(count));
        }
        return answer == "ok\n";
    }

    pid_t m_pid = -1;
    int m_commands = -1, m_answers = -1;
    bool m_ready = false;
};

class SwayE2E : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = test_support::SwayMissingReason();
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    void TearDown() override {
        run.reset();
        if (HasFailure() && sway) {
            std::cerr << "orvandel's errors:\n"
                      << ErrorLog() << "\nsway's log:\n"
                      << sway->LogTail();
        }
        sway.reset();
    }

    void StartSway(std::vector<test_support::SwayOutput> outputs, const std::string& extra = "") {
        sway = std::make_unique<test_support::SwayServer>(std::move(outputs), extra);
        ASSERT_TRUE(sway->running()) << sway->error();
    }

    // `orvandel <args>` on sway's Wayland display, with the settings in `store`.
    void StartProgram(const test_support::TemporaryStore& store, std::vector<std::string> args) {
        std::vector<std::pair<std::string, std::string>> environment = sway->ClientEnvironment();
        environment.emplace_back("ORVANDEL_BACKEND", "wayland");
        m_errorLog = (sway->folder() / "orvandel.log").string();
        run = std::make_unique<test_support::ProgramRun>("", store.path(), std::move(args),
                                                         environment, m_errorLog);
    }

    std::string ErrorLog() const {
        std::ifstream file(m_errorLog);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The program's exit status once it ended within timeoutMs; -1 while it runs.
    int WaitForExit(int timeoutMs) { return run->WaitForExit(timeoutMs); }

    // The tests' own input clients; each must succeed.
    void Pointer(const std::vector<std::string>& commands) {
        Client(WAYLAND_VIRTUAL_POINTER, commands);
    }
    void Keyboard(const std::vector<std::string>& commands) {
        Client(WAYLAND_VIRTUAL_KEYBOARD, commands);
    }

    // What `output` shows now, in its device pixels.
    Image Shot(const std::string& output) {
        Image image;
        std::string error;
        EXPECT_TRUE(sway->Screenshot(&image, &error, output)) << error;
        return image;
    }
    // Keeps `image` as <temp>/orvandel-wayland-shots/<name>.png.
    static void Keep(const Image& image, const std::string& name) {
        const std::filesystem::path shots =
            std::filesystem::temp_directory_path() / "orvandel-wayland-shots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(test_support::WritePng(image, (shots / (name + ".png")).string()));
    }

    // Waits until `output` shows less than a tenth of its background (the saver covers it).
    bool WaitUntilCovered(const test_support::SwayOutput& output, int timeoutMs) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            const Image shot = Shot(output.name);
            if (!shot.pixels.empty() &&
                test_support::CountColour(shot, output.background) < int(shot.pixels.size() / 10)) {
                return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }
    // Waits until `output` shows its background again, all of it but the pointer (which sway
    // draws into the output's pixels where the pointer is, at most 32 x 32).
    bool WaitUntilBare(const test_support::SwayOutput& output, int timeoutMs) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            const Image shot = Shot(output.name);
            if (!shot.pixels.empty() && test_support::CountColour(shot, output.background) >=
                                            int(shot.pixels.size()) - 32 * 32) {
                return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    // sway's tree of windows (JSON) names a window of this whole title (`shown`), or no longer
    // does (not `shown`), within timeoutMs.
    bool WaitForWindow(const std::string& title, int timeoutMs, bool shown = true) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            const bool listed =
                sway->Message({"-t", "get_tree"}).find("\"name\": \"" + title + "\"") !=
                std::string::npos;
            if (listed == shown) return true;
            usleep(50 * 1000);
        }
        return false;
    }

    std::unique_ptr<test_support::SwayServer> sway;
    std::unique_ptr<test_support::ProgramRun> run;

private:
    void Client(const char* program, const std::vector<std::string>& commands) {
        std::vector<std::string> command{program};
        command.insert(command.end(), commands.begin(), commands.end());
        const test_support::CommandResult result = sway->Run(command);
        ASSERT_EQ(result.status, 0) << program;
    }

    std::string m_errorLog;
};

}  // namespace sway_e2e
