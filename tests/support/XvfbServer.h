// Test support: a private Xvfb server for tests that need a real X display, running X tools
// (xdotool, xwd, xprop) against it, and reading its screen back. Header-only, and free of X11
// headers: the tests see the display only through the tools and the program under test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// True when `program` is an executable file in one of the PATH directories.
inline bool ProgramAvailable(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

inline bool XvfbAvailable() { return ProgramAvailable("Xvfb"); }

// Waits up to timeoutMs for `pid` to end. Returns its exit status, 128 + signal when a signal
// ended it, or -1 when it is still running at the deadline.
inline int WaitForExit(pid_t pid, int timeoutMs) {
    const long long deadline = MonotonicMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (MonotonicMs() >= deadline) {
            return -1;
        }
        usleep(2000);
    }
}

// Starts `arguments` (looked up on PATH) with exactly `environment`, as the leader of a process
// group of its own (so StopProcessGroup ends it with what it starts), its output in `logPath`,
// and a parent-death signal so that it never outlives a crashed test program. The pid, or -1.
inline pid_t StartProcessGroup(std::vector<std::string> arguments,
                               std::vector<std::string> environment, const std::string& logPath) {
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        const int logFile = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, STDIN_FILENO);
        dup2(logFile >= 0 ? logFile : null, STDOUT_FILENO);
        dup2(logFile >= 0 ? logFile : null, STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid > 0) setpgid(pid, pid);
    return pid;
}

// Ends the process group led by `pid` (the server and whatever it started): SIGTERM, then SIGKILL
// for a leader that outlives it or any member left behind. Sets pid to -1.
inline void StopProcessGroup(pid_t& pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    if (WaitForExit(pid, 3000) < 0) {
        kill(-pid, SIGKILL);
        WaitForExit(pid, 3000);
    }
    kill(-pid, SIGKILL);
    pid = -1;
}

// The last `bytes` of a log file, for a failure message.
inline std::string FileTail(const std::filesystem::path& path, std::size_t bytes = 2000) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

// A private Xvfb on a free display number (Xvfb picks it and reports it through -displayfd
// once it accepts connections). The destructor stops it.
class XvfbServer {
public:
    explicit XvfbServer(int width = 640, int height = 480, int depth = 24,
                        const std::vector<std::string>& extraArguments = {}) {
        Start(width, height, depth, extraArguments);
    }
    // A nested Xephyr server in a window on `hostDisplay`, its screens ("800x600+0+0", ...) the
    // monitors of one Xinerama screen.
    XvfbServer(const std::string& hostDisplay, const std::vector<std::string>& screens) {
        std::vector<std::string> arguments = {"Xephyr"};
        for (const std::string& screen : screens) {
            arguments.push_back("-screen");
            arguments.push_back(screen);
        }
        for (const char* a : {"+xinerama", "-nolisten", "tcp", "-noreset"}) arguments.push_back(a);
        StartProgram(arguments, hostDisplay);
    }
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return m_pid > 0; }
    const std::string& display() const { return m_display; }  // ":N"
    const std::string& error() const { return m_error; }
    pid_t pid() const { return m_pid; }

    // Ends the server (SIGTERM lets it remove its lock file and socket; SIGKILL if it lingers)
    // and waits for it. Its clients see their connection close.
    void Stop(int signalNumber = SIGTERM) {
        if (m_pid <= 0) {
            return;
        }
        kill(m_pid, signalNumber);
        if (WaitForExit(m_pid, 3000) < 0) {
            kill(m_pid, SIGKILL);
            WaitForExit(m_pid, 3000);
        }
        m_pid = -1;
        // A killed server leaves its lock file and socket behind; they name a dead process.
        const std::string number = m_display.empty() ? "" : m_display.substr(1);
        if (!number.empty()) {
            unlink(("/tmp/.X" + number + "-lock").c_str());
            unlink(("/tmp/.X11-unix/X" + number).c_str());
        }
    }

private:
    void Start(int width, int height, int depth, const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {
            "Xvfb",
            "-screen",
            "0",
            std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
            "-nolisten",
            "tcp",
            "-noreset"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        StartProgram(arguments, "");
    }

    // Runs the server program arguments[0] with -displayfd added, on `hostDisplay` when it is
    // shown in another server's window.
    void StartProgram(std::vector<std::string> arguments, const std::string& hostDisplay) {
        int ready[2];
        if (pipe(ready) != 0) {
            m_error = "pipe failed";
            return;
        }
        arguments.insert(arguments.begin() + 1, {"-displayfd", std::to_string(ready[1])});
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        const pid_t pid = fork();
        if (pid < 0) {
            m_error = "fork failed";
            close(ready[0]);
            close(ready[1]);
            return;
        }
        if (pid == 0) {
            close(ready[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a crashed test program
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            if (std::getenv("ORVANDEL_XVFB_VERBOSE") == nullptr) {
                dup2(null, STDERR_FILENO);
            }
            if (!hostDisplay.empty()) setenv("DISPLAY", hostDisplay.c_str(), 1);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(ready[1]);
        m_pid = pid;

        // The display number arrives as one line once the server listens.
        std::string line;
        const long long deadline = MonotonicMs() + 15000;
        while (line.find('\n') == std::string::npos) {
            const long long left = deadline - MonotonicMs();
            pollfd descriptor{ready[0], POLLIN, 0};
            if (left <= 0 || poll(&descriptor, 1, int(left)) <= 0) {
                m_error = arguments[0];
                m_error += " did not report a display in time";
                break;
            }
            char buffer[32];
            const ssize_t count = read(ready[0], buffer, sizeof buffer);
            if (count <= 0) {
                m_error = arguments[0];
                m_error += " exited before accepting connections";
                break;
            }
            line.append(buffer, std::size_t(count));
        }
        close(ready[0]);
        if (!m_error.empty()) {
            Stop(SIGKILL);
            return;
        }
        m_display = line.substr(0, line.find('\n'));
        m_display.insert(m_display.begin(), ':');
    }

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

struct CommandResult {
    int status = -1;     // exit status; 128 + signal when killed; -1 when it could not run
    std::string output;  // everything it wrote to standard output
};

// Runs argv[0] (looked up in PATH) with DISPLAY set to `display` (unchanged when empty),
// collecting its standard output; a command still running after timeoutMs is killed.
inline CommandResult RunCommand(const std::vector<std::string>& command, const std::string& display,
                                int timeoutMs = 10000) {
    CommandResult result;
    if (command.empty()) {
        return result;
    }
    int output[2];
    if (pipe(output) != 0) {
        return result;
    }
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        close(output[0]);
        close(output[1]);
        return result;
    }
    if (pid == 0) {
        close(output[0]);
        dup2(output[1], STDOUT_FILENO);
        close(output[1]);
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    const long long deadline = MonotonicMs() + timeoutMs;
    bool timedOut = false;
    for (;;) {
        const long long left = deadline - MonotonicMs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd descriptor{output[0], POLLIN, 0};
        const int ready = poll(&descriptor, 1, int(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[65536];
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        result.output.append(buffer, std::size_t(count));
    }
    close(output[0]);
    if (timedOut) {
        kill(pid, SIGKILL);
    }
    result.status = WaitForExit(pid, 5000);
    return result;
}

// An RGB picture: 0x00RRGGBB, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Decodes an X window dump (the format xwd writes: a big-endian header, the window name, the
// colour map, then the image in the dumping server's pixel layout). ZPixmap images of 8 to 32
// bits per pixel, true-colour through the masks, palette visuals through the colour map.
inline bool DecodeXwd(const std::string& bytes, Image* image, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error != nullptr) *error = reason;
        return false;
    };
    auto card32 = [&](std::size_t offset) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
               p[3];
    };
    auto card16 = [&](std::size_t offset) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
        return std::uint32_t(p[0]) << 8 | p[1];
    };
    constexpr std::size_t kHeaderFields = 25;
    if (bytes.size() < kHeaderFields * 4) return fail("xwd: truncated header");
    const std::uint32_t headerSize = card32(0);
    const std::uint32_t version = card32(4);
    const std::uint32_t format = card32(8);
    const std::uint32_t width = card32(16);
    const std::uint32_t height = card32(20);
    const std::uint32_t byteOrder = card32(28);
    const std::uint32_t bitsPerPixel = card32(44);
    const std::uint32_t bytesPerLine = card32(48);
    const std::uint32_t visualClass = card32(52);
    const std::uint32_t masks[3] = {card32(56), card32(60), card32(64)};
    const std::uint32_t colours = card32(76);
    if (version != 7 || format != 2) return fail("xwd: not a version 7 ZPixmap dump");
    if (headerSize < kHeaderFields * 4 || headerSize > bytes.size())
        return fail("xwd: bad header size");
    if (width == 0 || height == 0 || width > 32768 || height > 32768) return fail("xwd: bad size");
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return fail("xwd: unsupported pixel size");
    }
    if (bytesPerLine < width * (bitsPerPixel / 8)) return fail("xwd: bad line length");
    constexpr std::size_t kColourSize = 12;
    const std::size_t colourMap = headerSize;
    const std::size_t data = colourMap + std::size_t(colours) * kColourSize;
    if (colours > 65536 || data + std::size_t(bytesPerLine) * height > bytes.size()) {
        return fail("xwd: truncated image");
    }

    const bool trueColour = visualClass == 4 || visualClass == 5;
    std::vector<std::uint32_t> palette;  // pixel value -> RGB for palette visuals
    if (!trueColour) {
        palette.assign(std::size_t(1) << std::min<std::uint32_t>(bitsPerPixel, 16), 0);
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t entry = colourMap + std::size_t(i) * kColourSize;
            const std::uint32_t pixel = card32(entry);
            if (pixel < palette.size()) {
                palette[pixel] = (card16(entry + 4) >> 8) << 16 | (card16(entry + 6) >> 8) << 8 |
                                 (card16(entry + 8) >> 8);
            }
        }
    }
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) -> std::uint32_t {
        if (mask == 0) return 0;
        const int shift = __builtin_ctz(mask);
        const std::uint32_t max = mask >> shift;
        return (((pixel & mask) >> shift) * 255 + max / 2) / max;
    };

    image->width = int(width);
    image->height = int(height);
    image->pixels.assign(std::size_t(width) * height, 0);
    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    const auto* base = reinterpret_cast<const unsigned char*>(bytes.data()) + data;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = base + std::size_t(y) * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (std::size_t k = 0; k < bytesPerPixel; ++k) {
                const std::size_t shift =
                    byteOrder == 0 ? k : bytesPerPixel - 1 - k;  // 0: LSBFirst
                pixel |= std::uint32_t(p[k]) << (8 * shift);
            }
            image->pixels[std::size_t(y) * width + x] =
                trueColour ? channel(pixel, masks[0]) << 16 | channel(pixel, masks[1]) << 8 |
                                 channel(pixel, masks[2])
                           : (pixel < palette.size() ? palette[pixel] : 0);
        }
    }
    return true;
}

inline bool ReadXwdFile(const std::string& path, Image* image, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error != nullptr) *error = "cannot open " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return DecodeXwd(bytes, image, error);
}

// What the whole screen of `display` shows, read with xwd (independently of the program).
inline bool CaptureRoot(const std::string& display, Image* image, std::string* error) {
    const CommandResult dump = RunCommand({"xwd", "-root", "-silent"}, display);
    if (dump.status != 0) {
        if (error != nullptr) *error = "xwd failed with status " + std::to_string(dump.status);
        return false;
    }
    return DecodeXwd(dump.output, image, error);
}

// Writes `image` as a PNG file (through a PPM and ImageMagick's convert), for a person to look at.
inline bool WritePng(const Image& image, const std::string& path) {
    const std::string ppm = path + ".ppm";
    {
        std::ofstream file(ppm, std::ios::binary);
        file << "P6\n" << image.width << " " << image.height << "\n255\n";
        for (std::uint32_t pixel : image.pixels) {
            const char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
            file.write(rgb, 3);
        }
        if (!file) return false;
    }
    const CommandResult converted = RunCommand({"convert", ppm, path}, "");
    std::remove(ppm.c_str());
    return converted.status == 0;
}

}  // namespace test_support
