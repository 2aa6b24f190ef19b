// Test support: a private headless sway (wlroots' headless backend, pixman rendering) with
// outputs of known size and solid backgrounds, the tests' own input clients against it, and
// screenshots with grim. sway refuses to run as root, so it runs as nobody, with an environment
// of its own and a private runtime folder; clients running as root still connect. Header-only
// and free of Wayland headers: the tests see the compositor only through its tools, the input
// clients and the program under test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/XvfbServer.h"
#include "tests/support/wayland/Screenshots.h"

namespace test_support {

// sway, its message tool and grim are installed, and setpriv where the tests run as root (sway
// then runs as nobody).
inline bool SwayAvailable() {
    return ProgramAvailable("sway") && ProgramAvailable("swaymsg") && ProgramAvailable("grim") &&
           (geteuid() != 0 || ProgramAvailable("setpriv"));
}

// The reason a test skips where sway cannot run here, or empty when it can.
inline std::string SwayMissingReason() {
    if (!SwayAvailable()) return "sway, swaymsg, grim or setpriv is not installed";
    return "";
}

// One headless output: its mode in device pixels, where it stands in the layout (in logical
// pixels) and the solid colour (0xRRGGBB) sway paints as its background; or a picture stretched
// over it, whose centre is that colour.
struct SwayOutput {
    std::string name;  // HEADLESS-1, HEADLESS-2, ... in the order the backend creates them
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    std::uint32_t background = 0;
    int scale = 1;
    std::string backgroundPicture;  // a PNG file; copied for sway to read

    int logicalWidth() const { return width / scale; }
    int logicalHeight() const { return height / scale; }
};

// Runs `command` with `environment` only (no inherited variables but PATH), collecting its
// standard output; killed after timeoutMs.
inline CommandResult RunWithEnvironment(
    const std::vector<std::string>& command,
    const std::vector<std::pair<std::string, std::string>>& environment, int timeoutMs = 10000) {
    std::vector<std::string> wrapped{"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin"};
    for (const auto& [name, value] : environment) wrapped.push_back(name + "=" + value);
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return RunCommand(wrapped, "", timeoutMs);
}

class SwayServer {
public:
    // Starts sway with `outputs` (their names HEADLESS-1... in order) and the lines of
    // `extraConfig`, and waits until every output shows its background.
    explicit SwayServer(std::vector<SwayOutput> outputs, const std::string& extraConfig = "")
        : m_outputs(std::move(outputs)) {
        Start(extraConfig);
    }
    ~SwayServer() { Stop(); }
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    bool running() const { return m_pid > 0; }
    const std::string& error() const { return m_error; }
    const std::vector<SwayOutput>& outputs() const { return m_outputs; }
    const std::string& runtimeDir() const { return m_runtimeDir; }
    const std::string& display() const { return m_display; }  // wayland-N in runtimeDir()
    // The folder of this server's files (config, log), kept only while it runs.
    const std::filesystem::path& folder() const { return m_folder; }

    // What a client needs to reach this compositor.
    std::vector<std::pair<std::string, std::string>> ClientEnvironment() const {
        return {{"XDG_RUNTIME_DIR", m_runtimeDir},
                {"WAYLAND_DISPLAY", m_display},
                {"SWAYSOCK", m_ipcSocket}};
    }

    // Runs `command` as a client of this compositor (as root, with only its environment).
    CommandResult Run(const std::vector<std::string>& command, int timeoutMs = 10000) const {
        return RunWithEnvironment(command, ClientEnvironment(), timeoutMs);
    }

    // swaymsg's answer (JSON) to `args`.
    std::string Message(const std::vector<std::string>& args) const {
        std::vector<std::string> command{"swaymsg"};
        command.insert(command.end(), args.begin(), args.end());
        return Run(command).output;
    }

    // What `output` shows in its own device pixels (grim reads it through screencopy); every
    // output side by side at the greatest scale when `output` is empty.
    bool Screenshot(Image* image, std::string* error, const std::string& output = "") const {
        std::vector<std::string> command{"grim", "-t", "ppm"};
        if (!output.empty()) {
            command.push_back("-o");
            command.push_back(output);
        }
        command.push_back("-");
        const CommandResult shot = Run(command);
        if (shot.status != 0) {
            if (error != nullptr) *error = "grim failed with status " + std::to_string(shot.status);
            return false;
        }
        return DecodePpm(shot.output, image, error);
    }

    // The end of sway's log, for a failure message.
    std::string LogTail(std::size_t bytes = 2000) const {
        return FileTail(m_folder / "sway.log", bytes);
    }

    // Ends sway and every process it started (its process group), and removes its files.
    void Stop() {
        StopProcessGroup(m_pid);
        if (!m_folder.empty() && std::getenv("ORVANDEL_SWAY_KEEP") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

private:
    static constexpr uid_t kNobody = 65534;

    static std::string Hex(std::uint32_t colour) {
        char text[8];
        std::snprintf(text, sizeof text, "%06x", colour & 0xFFFFFF);
        return text;
    }

    std::string Config(const std::string& extra) {
        std::ostringstream config;
        config << "xwayland disable\n";
        for (const SwayOutput& output : m_outputs) {
            config << "output " << output.name << " resolution " << output.width << "x"
                   << output.height << " position " << output.x << " " << output.y << " scale "
                   << output.scale << " bg ";
            if (output.backgroundPicture.empty()) {
                config << "#" << Hex(output.background) << " solid_color\n";
                continue;
            }
            // sway runs as nobody: the picture goes where it can read it.
            const std::filesystem::path copy = m_folder / (output.name + ".png");
            std::error_code failed;
            std::filesystem::copy_file(output.backgroundPicture, copy, failed);
            if (failed) m_error = "cannot copy " + output.backgroundPicture;
            chmod(copy.c_str(), 0644);
            config << copy.string() << " stretch\n";
        }
        config << extra << "\n";
        return config.str();
    }

    void Start(const std::string& extra) {
        std::string pattern = std::filesystem::temp_directory_path() / "orvandel-sway-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            m_error = "mkdtemp failed";
            return;
        }
        m_folder = pattern;
        chmod(m_folder.c_str(), 0755);
        m_runtimeDir = m_folder / "run";
        const std::string home = m_folder / "home";
        const std::string config = m_folder / "sway.cfg";
        const bool asRoot = geteuid() == 0;
        for (const std::string& dir : {m_runtimeDir, home}) {
            if (mkdir(dir.c_str(), 0700) != 0 ||
                (asRoot && chown(dir.c_str(), kNobody, kNobody) != 0)) {
                m_error = "cannot prepare " + dir;
                return;
            }
        }
        {
            std::ofstream file(config);
            file << Config(extra);
        }
        chmod(config.c_str(), 0644);
        if (!m_error.empty()) return;

        std::vector<std::string> environment{
            "PATH=/usr/local/bin:/usr/bin:/bin",
            "HOME=" + home,
            "XDG_RUNTIME_DIR=" + m_runtimeDir,
            "WLR_BACKENDS=headless",
            "WLR_RENDERER=pixman",
            "WLR_LIBINPUT_NO_DEVICES=1",
            "WLR_HEADLESS_OUTPUTS=" + std::to_string(m_outputs.size())};
        std::vector<std::string> arguments{"sway", "-c", config};
        if (asRoot) {
            // setpriv sets the parent-death signal after it changes user (a change of user
            // clears it): sway never outlives the test program.
            arguments.insert(arguments.begin(), {"setpriv", "--reuid=65534", "--regid=65534",
                                                 "--clear-groups", "--pdeathsig=TERM"});
        }
        const pid_t pid =
            StartProcessGroup(std::move(arguments), std::move(environment), m_folder / "sway.log");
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

    // The wayland-N socket and the IPC socket in the runtime folder, then every output showing
    // its background (swaybg has drawn it).
    bool WaitUntilReady(int timeoutMs) {
        const long long deadline = MonotonicMs() + timeoutMs;
        auto expired = [&] { return MonotonicMs() >= deadline; };
        while (m_display.empty() || m_ipcSocket.empty()) {
            if (WaitForExit(m_pid, 0) >= 0) {
                m_pid = -1;
                m_error = "sway exited at start";
                return false;
            }
            if (expired()) {
                m_error = "sway made no sockets in time";
                return false;
            }
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(m_runtimeDir, ignored)) {
                const std::string name = entry.path().filename();
                if (!entry.is_socket()) continue;
                if (name.rfind("wayland-", 0) == 0) m_display = name;
                if (name.rfind("sway-ipc.", 0) == 0) m_ipcSocket = entry.path();
            }
            usleep(20000);
        }
        for (const SwayOutput& output : m_outputs) {
            for (;;) {
                Image shot;
                if (Screenshot(&shot, nullptr, output.name) && shot.width == output.width &&
                    shot.height == output.height &&
                    (output.backgroundPicture.empty()
                         ? CountColour(shot, output.background) == output.width * output.height
                         : shot.At(output.width / 2, output.height / 2) == output.background)) {
                    break;
                }
                if (expired()) {
                    m_error = "output " + output.name + " did not show its background in time";
                    return false;
                }
                usleep(50000);
            }
        }
        return true;
    }

    std::vector<SwayOutput> m_outputs;
    std::filesystem::path m_folder;
    std::string m_runtimeDir, m_display, m_ipcSocket;
    pid_t m_pid = -1;
    std::string m_error;
};

// Two outputs side by side, of different sizes and backgrounds, as most tests use them.
inline std::vector<SwayOutput> TwoOutputs(int firstScale = 1) {
    return {{"HEADLESS-1", 800, 500, 0, 0, 0x336699, firstScale, ""},
            {"HEADLESS-2", 640, 480, 800 / firstScale, 0, 0x996633, 1, ""}};
}

}  // namespace test_support
