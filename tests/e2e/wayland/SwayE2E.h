// What the end-to-end tests under headless sway share: the compositor, the real binary on its
// Wayland backend, the tests' own input clients, per-output screenshots kept as PNG files for a
// person to look at, and the windows sway lists.
#pragma once

#include <gtest/gtest.h>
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
    // Waits until `output` shows its background whole again.
    bool WaitUntilBare(const test_support::SwayOutput& output, int timeoutMs) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            const Image shot = Shot(output.name);
            if (!shot.pixels.empty() &&
                test_support::CountColour(shot, output.background) == int(shot.pixels.size())) {
                return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    // sway's tree of windows (JSON) names a window of this whole title, within timeoutMs.
    bool WaitForWindow(const std::string& title, int timeoutMs) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            if (sway->Message({"-t", "get_tree"}).find("\"name\": \"" + title + "\"") !=
                std::string::npos) {
                return true;
            }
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
