// Test support: weston, a compositor without layer-shell or screencopy, nested in a private
// Xvfb through its X11 backend (its headless backend has no seat). The tests read its screen
// with xwd and give it input with xdotool, through the X server it draws on. Header-only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/XvfbServer.h"
#include "tests/support/wayland/Screenshots.h"

namespace test_support {

// The reason a test skips where nested weston cannot run here, or empty when it can.
inline std::string WestonMissingReason() {
    if (!ProgramAvailable("weston")) return "weston is not installed";
    if (!XvfbAvailable() || !ProgramAvailable("xwd") || !ProgramAvailable("xdotool")) {
        return "Xvfb, xwd or xdotool is not installed";
    }
    return "";
}

class WestonServer {
public:
    // Weston on a width x height Xvfb, its one output filling the screen, showing `background`
    // (0xRRGGBB) with no panel; ready when the screen shows it (all but weston's own pointer).
    WestonServer(int width, int height, std::uint32_t background)
        : m_width(width), m_height(height), m_background(background) {
        Start();
    }
    ~WestonServer() { Stop(); }
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    bool running() const { return m_pid > 0; }
    const std::string& error() const { return m_error; }
    const std::string& xDisplay() const { return m_xvfb->display(); }
    std::string socketPath() const { return m_runtimeDir + "/" + kSocket; }

    // What a Wayland client needs to reach weston (DISPLAY stays empty: X is weston's own).
    std::vector<std::pair<std::string, std::string>> ClientEnvironment() const {
        return {{"XDG_RUNTIME_DIR", m_runtimeDir}, {"WAYLAND_DISPLAY", kSocket}};
    }

    // The X screen weston draws its output on.
    bool Screenshot(Image* image, std::string* error) const {
        return CaptureRoot(xDisplay(), image, error);
    }

    // xdotool on weston's X server.
    CommandResult Xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), args.begin(), args.end());
        return RunCommand(command, xDisplay());
    }

    std::string LogTail(std::size_t bytes = 2000) const {
        return FileTail(m_folder / "weston.log", bytes);
    }

    void Stop() {
        StopProcessGroup(m_pid);
        m_xvfb.reset();
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

private:
    static constexpr const char* kSocket = "wayland-weston";

    void Start() {
        m_xvfb = std::make_unique<XvfbServer>(m_width, m_height, 24);
        if (!m_xvfb->running()) {
            m_error = m_xvfb->error();
            return;
        }
        std::string pattern = std::filesystem::temp_directory_path() / "orvandel-weston-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            m_error = "mkdtemp failed";
            return;
        }
        m_folder = pattern;
        m_runtimeDir = m_folder / "run";
        mkdir(m_runtimeDir.c_str(), 0700);
        const std::string config = m_folder / "weston.ini";
        {
            char colour[16];
            std::snprintf(colour, sizeof colour, "0xff%06x", m_background & 0xFFFFFF);
            std::ofstream file(config);
            file << "[core]\nidle-time=0\nxwayland=false\n"
                 << "[shell]\nbackground-color=" << colour
                 << "\npanel-position=none\nlocking=false\nstartup-animation=none\n"
                    "animation=none\nclose-animation=none\nfocus-animation=none\n";
        }
        std::vector<std::string> environment{
            "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + m_folder.string(),
            "XDG_RUNTIME_DIR=" + m_runtimeDir, "DISPLAY=" + m_xvfb->display()};
        std::vector<std::string> arguments{"weston",
                                           "--backend=x11-backend.so",
                                           "--use-pixman",
                                           "--width=" + std::to_string(m_width),
                                           "--height=" + std::to_string(m_height),
                                           "--socket=" + std::string(kSocket),
                                           "--config=" + config};
        const pid_t pid = StartProcessGroup(std::move(arguments), std::move(environment),
                                            m_folder / "weston.log");
        if (pid < 0) {
            m_error = "fork failed";
            return;
        }
        m_pid = pid;
        if (!WaitUntilReady(20000)) {
            m_error += "\n" + LogTail();
            Stop();
        }
    }

    bool WaitUntilReady(int timeoutMs) {
        const long long deadline = MonotonicMs() + timeoutMs;
        for (;;) {
            if (WaitForExit(m_pid, 0) >= 0) {
                m_pid = -1;
                m_error = "weston exited at start";
                return false;
            }
            Image shot;
            if (access(socketPath().c_str(), F_OK) == 0 && Screenshot(&shot, nullptr) &&
                shot.width == m_width) {
                int shown = 0;
                for (std::uint32_t p : shot.pixels) shown += (p & 0xFFFFFF) == m_background;
                if (shown >= m_width * m_height * 99 / 100) return true;
            }
            if (MonotonicMs() >= deadline) {
                m_error = "weston did not show its background in time";
                return false;
            }
            usleep(50000);
        }
    }

    int m_width, m_height;
    std::uint32_t m_background;
    std::unique_ptr<XvfbServer> m_xvfb;
    std::filesystem::path m_folder;
    std::string m_runtimeDir;
    pid_t m_pid = -1;
    std::string m_error;
};

}  // namespace test_support
