// Hack mode with the real binary under Xvfb: on another program's small window (only that
// window changes, input does not end it, it follows a resize, SIGTERM ends it with status 0),
// in an ordinary window of its own under a window manager, under the real XScreenSaver daemon
// run as an unprivileged user, started by xautolock, and on 16- and 30-bit screens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::CommandResult;
using test_support::Image;
using test_support::RunCommand;

// Where screenshots go for a person to look at: beside the binary.
void Save(const Image& shot, const std::string& name) {
    test_support::WritePng(shot, std::string(ORVANDEL_BINARY) + "-" + name + ".png");
}

Image Capture(const std::string& display) {
    Image image;
    std::string error;
    EXPECT_TRUE(test_support::CaptureRoot(display, &image, &error)) << error;
    return image;
}

int CountIn(const Image& shot, int x0, int y0, int w, int h, bool (*test)(std::uint32_t)) {
    int n = 0;
    for (int y = std::max(0, y0); y < y0 + h && y < shot.height; ++y)
        for (int x = std::max(0, x0); x < x0 + w && x < shot.width; ++x)
            n += test(shot.At(x, y) & 0xFFFFFF);
    return n;
}
bool IsBlack(std::uint32_t p) { return p == 0; }
bool IsLit(std::uint32_t p) { return p != 0; }

// A program in the background with its standard output and error in `log` (or nowhere).
pid_t Spawn(const std::vector<std::string>& command, const std::string& display,
            const std::vector<std::pair<std::string, std::string>>& environment = {},
            const std::string& log = "") {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        const int out = open(log.empty() ? "/dev/null" : log.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        std::vector<std::string> copy = command;
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (test_support::WaitForExit(pid, 2000) < 0) {
        kill(pid, SIGKILL);
        test_support::WaitForExit(pid, 2000);
    }
}

// True while the process exists and has not ended (a zombie has ended).
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A process's state in one line: its run state, pending signals and the call it waits in.
std::string ProcessMoment(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid);
    std::string moment;
    std::istringstream status(ReadFile(dir + "/status"));
    for (std::string line; std::getline(status, line);)
        for (const char* key : {"State:", "SigPnd:", "ShdPnd:"})
            if (line.rfind(key, 0) == 0) moment += line + " ";
    return moment + "wchan " + ReadFile(dir + "/wchan") + "\n";
}

// What a process is doing, for a failure message: its state, its signal masks (pending, blocked,
// ignored, caught), the call it waits in, and its threads' states.
std::string ProcessReport(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid);
    std::string report = "process " + std::to_string(pid) + ":\n";
    std::istringstream status(ReadFile(dir + "/status"));
    for (std::string line; std::getline(status, line);)
        for (const char* key :
             {"State:", "SigQ:", "SigPnd:", "ShdPnd:", "SigBlk:", "SigIgn:", "SigCgt:", "Threads:"})
            if (line.rfind(key, 0) == 0) report += "  " + line + "\n";
    report += "  wchan: " + ReadFile(dir + "/wchan") + "\n";
    report += "  syscall: " + ReadFile(dir + "/syscall");
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(dir + "/task", ignored)) {
        const std::string stat = ReadFile(task.path() / "stat");
        report += "  task " + task.path().filename().string() + ": " + stat.substr(0, 60) + "\n";
    }
    return report;
}

std::string Hex(const std::string& decimal) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", std::strtoul(decimal.c_str(), nullptr, 10));
    return text;
}

bool Geometry(const std::string& display, const std::string& id, int* x, int* y, int* w, int* h) {
    CommandResult r = RunCommand({"xdotool", "getwindowgeometry", "--shell", id}, display);
    std::istringstream lines(r.output);
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
        auto value = [&](const char* key) { return std::atoi(line.c_str() + std::strlen(key)); };
        if (line.rfind("X=", 0) == 0) *x = value("X="), ++found;
        if (line.rfind("Y=", 0) == 0) *y = value("Y="), ++found;
        if (line.rfind("WIDTH=", 0) == 0) *w = value("WIDTH="), ++found;
        if (line.rfind("HEIGHT=", 0) == 0) *h = value("HEIGHT="), ++found;
    }
    return found == 4;
}

// A window's place on the screen (a child's included) and size, as xwininfo reports them.
bool ScreenGeometry(const std::string& display, const std::string& id, int* x, int* y, int* w,
                    int* h) {
    const CommandResult r = RunCommand({"xwininfo", "-id", id}, display);
    std::istringstream lines(r.output);
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        for (auto [key, value] :
             {std::pair{"Absolute upper-left X:", x}, std::pair{"Absolute upper-left Y:", y},
              std::pair{"Width:", w}, std::pair{"Height:", h}}) {
            const std::size_t at = line.find(key);
            if (at != std::string::npos) {
                *value = std::atoi(line.c_str() + at + std::strlen(key));
                ++found;
            }
        }
    }
    return found == 4;
}

bool Have(std::initializer_list<const char*> programs, std::string* missing) {
    for (const char* p : programs) {
        if (!test_support::ProgramAvailable(p)) {
            *missing = p;
            return false;
        }
    }
    return true;
}

TEST(HackModeE2E, HelpAndVersionGoToStandardOutputAndBadArgumentsFail) {
    // No display is needed for any of these: they end before one is opened.
    CommandResult help = RunCommand({"env", "-u", "DISPLAY", ORVANDEL_BINARY, "--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: orvandel", 0), 0u) << help.output;
    CommandResult version = RunCommand({"env", "-u", "DISPLAY", ORVANDEL_BINARY, "--version"}, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "orvandel 1.4\n");
    CommandResult bad =
        RunCommand({"env", "-u", "DISPLAY", ORVANDEL_BINARY, "--root", "--count", "x"}, "");
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.output.empty()) << "the complaint goes to standard error";
}

// --- On another program's window -------------------------------------------------------------

TEST(HackModeE2E, WindowIdDrawsOnlyThereFollowsAResizeAndEndsOnSigterm) {
    std::string missing;
    if (!Have({"Xvfb", "xdotool", "xwd", "xlogo", "xwininfo"}, &missing))
        GTEST_SKIP() << missing << " is not installed";
    test_support::XvfbServer server(640, 480, 24, {"-wr"});
    ASSERT_TRUE(server.running()) << server.error();
    const pid_t logo = Spawn({"xlogo", "-geometry", "160x120+60+50"}, server.display());
    std::string id = test_support::FindWindowByTitle(server.display(), "xlogo", 5000);
    ASSERT_FALSE(id.empty()) << "xlogo did not show";
    usleep(300 * 1000);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(Geometry(server.display(), id, &x, &y, &w, &h));
    const Image before = Capture(server.display());

    test_support::TemporaryStore store({{"UfoCount", 3}});
    test_support::ProgramRun hack(server.display(), store.path(),
                                  {"--window-id", Hex(id), "--count", "2", "--starfield"});
    Image shot;
    const long long deadline = test_support::MonotonicMs() + 5000;
    do {
        usleep(100 * 1000);
        shot = Capture(server.display());
    } while (CountIn(shot, x, y, w, h, IsBlack) < w * h / 2 &&
             test_support::MonotonicMs() < deadline);
    Save(shot, "window-id");
    EXPECT_GT(CountIn(shot, x, y, w, h, IsBlack), w * h * 6 / 10) << "the sky fills the window";
    int changedOutside = 0;
    for (int py = 0; py < shot.height; ++py)
        for (int px = 0; px < shot.width; ++px) {
            const bool inside = px >= x - 2 && px < x + w + 2 && py >= y - 2 && py < y + h + 2;
            changedOutside += !inside && shot.At(px, py) != before.At(px, py);
        }
    EXPECT_EQ(changedOutside, 0) << "only the named window changes";

    // Input over it is the host's business: the hack goes on.
    RunCommand({"xdotool", "mousemove", std::to_string(x + 20), std::to_string(y + 20)},
               server.display());
    RunCommand({"xdotool", "click", "1", "key", "space", "mousemove", "5", "5"}, server.display());
    EXPECT_EQ(hack.WaitForExit(700), -1) << "input ended it";

    // A larger window fills at its new size.
    ASSERT_EQ(RunCommand({"xdotool", "windowsize", id, "360", "260"}, server.display()).status, 0);
    Image resized;
    const long long resizeDeadline = test_support::MonotonicMs() + 3000;
    do {
        usleep(100 * 1000);
        resized = Capture(server.display());
    } while (CountIn(resized, x, y, 360, 260, IsBlack) < 360 * 260 * 6 / 10 &&
             test_support::MonotonicMs() < resizeDeadline);
    Save(resized, "window-id-resized");
    EXPECT_GT(CountIn(resized, x + w, y + h, 360 - w, 260 - h, IsBlack), (360 - w) * (260 - h) / 2)
        << "the new area belongs to the scene";

    const long long stopAt = test_support::MonotonicMs();
    hack.Terminate();
    EXPECT_EQ(hack.WaitForExit(30000), 0) << "SIGTERM ends it cleanly";
    RecordProperty("exit_after_sigterm_ms", int(test_support::MonotonicMs() - stopAt));
    const CommandResult children =
        RunCommand({"xwininfo", "-children", "-id", id}, server.display());
    EXPECT_EQ(children.status, 0) << "the host window is intact";
    Stop(logo);
}

// `orvandel <args>` on `display` as a host may start it: with the stop signals blocked, so
// that one sent at once stays pending from the first instruction of the new program on.
pid_t SpawnWithStopSignalsBlocked(const std::vector<std::string>& args, const std::string& display,
                                  const std::string& storePath) {
    // Blocked before the fork, so that the child never runs a moment without.
    sigset_t stop, saved;
    sigemptyset(&stop);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stop, s);
    sigprocmask(SIG_BLOCK, &stop, &saved);
    const pid_t pid = fork();
    if (pid != 0) sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("ORVANDEL_REGISTRY", storePath.c_str(), 1);
        setenv("ORVANDEL_BACKEND", "x11", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<std::string> copy = args;
        std::vector<char*> argv{const_cast<char*>(ORVANDEL_BINARY)};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(ORVANDEL_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// A stop signal at any moment of start-up (before the display is open, while the scene is
// built, as the first frame goes out) ends the run with status 0, never by the signal. The
// signals are blocked across the exec, as a host may do, so each one reaches the program at a
// known point: pending from its start, or arriving a few milliseconds in.
TEST(HackModeE2E, AStopSignalDuringStartUpEndsTheRunWithStatusZero) {
    std::string missing;
    if (!Have({"Xvfb"}, &missing)) GTEST_SKIP() << missing << " is not installed";
    test_support::XvfbServer server(640, 480, 24);
    ASSERT_TRUE(server.running()) << server.error();
    test_support::TemporaryStore store({{"UfoCount", 3}});
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        for (int delayMs : {0, 1, 2, 4, 8, 15, 30, 60}) {
            const pid_t pid = SpawnWithStopSignalsBlocked({"--root", "--count", "3"},
                                                          server.display(), store.path());
            ASSERT_GT(pid, 0);
            if (delayMs > 0) usleep(delayMs * 1000);
            kill(pid, signalNumber);
            const int status = test_support::WaitForExit(pid, 15000);
            if (status < 0) {
                kill(pid, SIGKILL);
                test_support::WaitForExit(pid, 2000);
            }
            ASSERT_EQ(status, 0) << strsignal(signalNumber) << " " << delayMs
                                 << " ms after the start: -1 is still running after 15 s, "
                                    "128 + n ended by signal n";
        }
    }
}

TEST(HackModeE2E, OwnWindowIsAnOrdinaryWindowThatItsCloseBoxEnds) {
    std::string missing;
    if (!Have({"Xvfb", "xdotool", "xprop", "xwininfo", "openbox", "wmctrl"}, &missing))
        GTEST_SKIP() << missing << " is not installed";
    test_support::XvfbServer server(1400, 900, 24);
    ASSERT_TRUE(server.running()) << server.error();
    const pid_t wm = Spawn({"openbox", "--sm-disable"}, server.display());
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        if (RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, server.display())
                .output.find("window id") != std::string::npos)
            break;
        usleep(50 * 1000);
    }
    // A window mapped at once after openbox names its check window was at times left unmapped.
    usleep(500 * 1000);
    test_support::TemporaryStore store;
    test_support::ProgramRun hack(server.display(), store.path(), {"-window", "-count", "4"});
    const std::string id = test_support::FindWindowByTitle(server.display(), "Orvandel", 5000);
    ASSERT_FALSE(id.empty()) << "no window titled Orvandel: running " << (hack.WaitForExit(0) < 0)
                             << RunCommand({"xwininfo", "-root", "-tree"}, server.display()).output;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(Geometry(server.display(), id, &x, &y, &w, &h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    const std::string properties = RunCommand({"xprop", "-id", id}, server.display()).output;
    EXPECT_NE(properties.find("WM_CLASS(STRING) = \"orvandel\", \"Orvandel\""), std::string::npos)
        << properties;
    EXPECT_EQ(properties.find("maximum size"), std::string::npos) << "it is resizable";
    usleep(500 * 1000);
    Image shot = Capture(server.display());
    Save(shot, "own-window");
    EXPECT_GT(CountIn(shot, x, y, w, h, IsBlack), w * h * 8 / 10);
    // Made smaller by the window manager, the scene follows.
    ASSERT_EQ(RunCommand({"xdotool", "windowsize", id, "900", "500"}, server.display()).status, 0);
    std::string children;
    for (long long end = test_support::MonotonicMs() + 3000; test_support::MonotonicMs() < end;) {
        usleep(100 * 1000);
        children = RunCommand({"xwininfo", "-children", "-id", id}, server.display()).output;
        if (children.find("900x500+0+0") != std::string::npos) break;
    }
    EXPECT_NE(children.find("900x500+0+0"), std::string::npos) << children;
    ASSERT_EQ(RunCommand({"wmctrl", "-F", "-c", "Orvandel"}, server.display()).status, 0);
    EXPECT_EQ(hack.WaitForExit(2000), 0) << "the close box ends it";
    Stop(wm);
}

// --- Under the real XScreenSaver daemon --------------------------------------------------------

// A private home for the daemon's user with a ~/.xscreensaver that runs one hack line, and a
// copy of the binary that the user can run. Everything goes with the object.
class DaemonHome {
public:
    DaemonHome(const std::string& hackArguments, uid_t uid, gid_t gid, bool grabDesktopImages) {
        std::string pattern = "/tmp/orvandel-daemon-XXXXXX";
        m_dir = mkdtemp(pattern.data());
        chmod(m_dir.c_str(), 0755);
        std::filesystem::create_directories(m_dir + "/bin");
        std::filesystem::create_directories(m_dir + "/home");
        chmod((m_dir + "/bin").c_str(), 0755);
        m_binary = m_dir + "/bin/orvandel";
        std::filesystem::copy_file(ORVANDEL_BINARY, m_binary);
        chmod(m_binary.c_str(), 0755);
        std::ofstream config(m_dir + "/home/.xscreensaver");
        config << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nfade: False\n"
                  "unfade: False\nsplash: False\ngrabDesktopImages: "
               << (grabDesktopImages ? "True" : "False") << "\nprograms: " << m_binary << " "
               << hackArguments << " \\n\n";
        config.close();
        if (chown((m_dir + "/home").c_str(), uid, gid) != 0 ||
            chown((m_dir + "/home/.xscreensaver").c_str(), uid, gid) != 0) {
            m_error = "cannot give the home to the daemon's user";
        }
    }
    ~DaemonHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string home() const { return m_dir + "/home"; }
    const std::string& binary() const { return m_binary; }
    std::string log() const { return m_dir + "/daemon.log"; }
    const std::string& error() const { return m_error; }

private:
    std::string m_dir, m_binary, m_error;
};

class DaemonE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing;
        if (!Have({"Xvfb", "xscreensaver", "xscreensaver-command", "xwd", "xwininfo"}, &missing))
            GTEST_SKIP() << missing << " is not installed: the daemon test cannot run";
        // The daemon refuses to run hacks as root: as root it runs as nobody.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || !test_support::ProgramAvailable("runuser"))
                GTEST_SKIP() << "running as root without the user nobody or runuser";
            m_asUser = {"runuser", "-u", "nobody", "--"};
            m_uid = nobody->pw_uid;
            m_gid = nobody->pw_gid;
        } else {
            m_uid = geteuid();
            m_gid = getegid();
        }
        server = std::make_unique<test_support::XvfbServer>(ScreenWidth(), ScreenHeight(), 24);
        ASSERT_TRUE(server->running()) << server->error();
    }
    virtual int ScreenWidth() const { return 800; }
    virtual int ScreenHeight() const { return 600; }
    // The display the daemon runs on.
    virtual std::string Display() const { return server->display(); }
    void TearDown() override {
        if (m_daemon > 0) {
            Command({"xscreensaver-command", "-exit"});
            Stop(m_daemon);
        }
        m_home.reset();
    }
    // The daemon's home for this test, running `hackArguments` after the binary.
    DaemonHome& Home(const std::string& hackArguments, bool grabDesktopImages = true) {
        m_home = std::make_unique<DaemonHome>(hackArguments, m_uid, m_gid, grabDesktopImages);
        return *m_home;
    }
    // A command as the daemon's user with a clean environment of its own.
    std::vector<std::string> AsUser(const DaemonHome& home, std::vector<std::string> command) {
        std::vector<std::string> full = m_asUser;
        for (const char* part : {"env", "-i"}) full.push_back(part);
        full.push_back("HOME=" + home.home());
        full.push_back("DISPLAY=" + Display());
        full.push_back("PATH=/usr/bin:/bin");
        full.insert(full.end(), command.begin(), command.end());
        return full;
    }
    CommandResult Command(std::vector<std::string> command) {
        return RunCommand(AsUser(*m_home, std::move(command)), Display(), 5000);
    }
    void StartDaemon(DaemonHome& home) {
        ASSERT_TRUE(home.error().empty()) << home.error();
        m_daemon = Spawn(AsUser(home, {"xscreensaver", "-nosplash", "-verbose"}), Display(), {},
                         home.log());
        for (long long end = test_support::MonotonicMs() + 5000;
             test_support::MonotonicMs() < end;) {
            if (Command({"xscreensaver-command", "-version"}).status == 0) return;
            usleep(100 * 1000);
        }
        FAIL() << "the daemon did not start: " << ReadFile(home.log());
    }
    // The hack's pid and the daemon's window it runs on, from the daemon's log.
    bool WaitForHack(const DaemonHome& home, pid_t* pid, std::string* window) {
        const std::regex forked("forked \"" + home.binary() +
                                "[^\"]*\" in pid ([0-9]+) on window (0x[0-9a-f]+)");
        for (long long end = test_support::MonotonicMs() + 5000;
             test_support::MonotonicMs() < end;) {
            std::smatch match;
            const std::string log = ReadFile(home.log());
            if (std::regex_search(log, match, forked)) {
                *pid = pid_t(std::stol(match[1]));
                *window = match[2];
                return true;
            }
            usleep(100 * 1000);
        }
        return false;
    }

    std::unique_ptr<test_support::XvfbServer> server;
    std::vector<std::string> m_asUser;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    pid_t m_daemon = -1;
    std::unique_ptr<DaemonHome> m_home;
};

TEST_F(DaemonE2E, RunsTheRootHackLineInsideItsWindowUntilDeactivated) {
    DaemonHome& home = Home("--root --count 10 --craft 1234");
    StartDaemon(home);
    ASSERT_EQ(Command({"xscreensaver-command", "-activate"}).status, 0);
    pid_t hack = 0;
    std::string window;
    ASSERT_TRUE(WaitForHack(home, &hack, &window)) << ReadFile(home.log());

    // Moving craft on the daemon's window.
    Image first;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(150 * 1000);
        first = Capture(server->display());
        if (CountIn(first, 0, 0, 800, 600, IsLit) > 2000) break;
    }
    usleep(400 * 1000);
    Image second = Capture(server->display());
    Save(second, "xscreensaver");
    EXPECT_GT(CountIn(second, 0, 0, 800, 600, IsLit), 2000) << "craft are shown";
    EXPECT_GT(CountIn(second, 0, 0, 800, 600, IsBlack), 800 * 600 / 2) << "on the black sky";
    EXPECT_NE(first.pixels, second.pixels) << "and they move";

    // Nothing of ours at top level: our one window is inside the daemon's.
    const std::string tops =
        RunCommand({"xwininfo", "-root", "-children"}, server->display()).output;
    EXPECT_EQ(tops.find("orvandel"), std::string::npos) << tops;
    EXPECT_EQ(tops.find("Orvandel"), std::string::npos) << tops;
    const std::string inside =
        RunCommand({"xwininfo", "-children", "-id", window}, server->display()).output;
    EXPECT_NE(inside.find("1 child:"), std::string::npos) << inside;
    EXPECT_NE(inside.find("800x600+0+0"), std::string::npos) << inside;
    EXPECT_TRUE(Running(hack));

    const long long deactivated = test_support::MonotonicMs();
    ASSERT_EQ(Command({"xscreensaver-command", "-deactivate"}).status, 0);
    // The daemon passes the stop to xscreensaver-gfx, which signals the hack only when its own
    // event loop next wakes: seconds later at times. So a generous ceiling; a hack that ignored
    // the stop runs on for good. How fast it ends is measured, not asserted: from the
    // deactivation, and from the moment the log says the hack was signalled. The hack's states
    // on the way, each with the time it was first seen, go into the failure message.
    const std::string signalled = "killing pid " + std::to_string(hack) + " ";
    long long signalledAt = -1;
    std::string timeline, last;
    while (Running(hack) && test_support::MonotonicMs() - deactivated < 20000) {
        const long long at = test_support::MonotonicMs() - deactivated;
        if (signalledAt < 0 && ReadFile(home.log()).find(signalled) != std::string::npos) {
            signalledAt = at;
            timeline += std::to_string(at) + " ms: the log says the hack was signalled\n";
        }
        const std::string now = ProcessMoment(hack);
        if (now != last) timeline += std::to_string(at) + " ms: " + now;
        last = now;
        usleep(10 * 1000);
    }
    const long long gone = test_support::MonotonicMs() - deactivated;
    EXPECT_FALSE(Running(hack)) << "the hack outlived the blanking by 20 s\n"
                                << timeline << ProcessReport(hack) << ReadFile(home.log());
    RecordProperty("hack_gone_ms", int(gone));
    if (signalledAt >= 0) RecordProperty("hack_gone_after_signalled_ms", int(gone - signalledAt));

    // One launch, and no exit the daemon would call abnormal.
    const std::string log = ReadFile(home.log());
    std::size_t launches = 0;
    for (std::size_t at = log.find("forked \"" + home.binary()); at != std::string::npos;
         at = log.find("forked \"" + home.binary(), at + 1))
        ++launches;
    EXPECT_EQ(launches, 1u) << log;
    const std::string pid = "pid " + std::to_string(hack);
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(pid) == std::string::npos) continue;
        // As in "child pid N (...) exited abnormally with status 1", or ended by a signal.
        for (const char* bad : {"exited", "abnormal", "crash", "signal", "terminated", "died"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
}

// The daemon hands its picture of the desktop to every hack whatever the user chose: --desktop
// shows it only when the user allows desktop grabs, and flies over black otherwise.
class DaemonDesktopE2E : public DaemonE2E, public ::testing::WithParamInterface<bool> {};

TEST_P(DaemonDesktopE2E, DesktopOptionShowsTheDaemonsPictureOnlyWhenGrabsAreAllowed) {
    const bool allowed = GetParam();
    if (!test_support::ProgramAvailable("xsetroot")) GTEST_SKIP() << "xsetroot is not installed";
    ASSERT_EQ(RunCommand({"xsetroot", "-solid", "#3366cc"}, server->display()).status, 0);
    DaemonHome& home = Home("--root --desktop --count 6", allowed);
    StartDaemon(home);
    ASSERT_EQ(Command({"xscreensaver-command", "-activate"}).status, 0);
    pid_t hack = 0;
    std::string window;
    ASSERT_TRUE(WaitForHack(home, &hack, &window)) << ReadFile(home.log());
    auto isDesktop = [](std::uint32_t p) { return p == 0x3366CC; };
    Image shot;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(150 * 1000);
        shot = Capture(server->display());
        const int desktop = CountIn(shot, 0, 0, 800, 600, isDesktop);
        const int lit = CountIn(shot, 0, 0, 800, 600, IsLit);
        if (allowed ? desktop > 800 * 600 / 2 : lit > 500 && lit < 800 * 600 / 4) break;
    }
    Save(shot, allowed ? "xscreensaver-desktop" : "xscreensaver-desktop-refused");
    const int desktop = CountIn(shot, 0, 0, 800, 600, isDesktop);
    if (allowed) {
        EXPECT_GT(desktop, 800 * 600 * 7 / 10) << "the desktop picture, not the daemon's black";
        EXPECT_LT(desktop, 800 * 600) << "with craft over it";
    } else {
        EXPECT_EQ(desktop, 0) << "the desktop shows against the user's choice";
        EXPECT_GT(CountIn(shot, 0, 0, 800, 600, IsBlack), 800 * 600 * 8 / 10) << "black sky";
        EXPECT_GT(CountIn(shot, 0, 0, 800, 600, IsLit), 500) << "with craft";
    }
    EXPECT_TRUE(Running(hack));
}

INSTANTIATE_TEST_SUITE_P(GrabDesktopImages, DaemonDesktopE2E, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Allowed" : "Refused"; });

// Two monitors side by side (Xinerama, in a nested Xephyr): the daemon runs one hack on each,
// within moments.
class TwoHeadsE2E : public DaemonE2E {
protected:
    int ScreenWidth() const override { return 1700; }
    int ScreenHeight() const override { return 700; }
    void SetUp() override {
        if (!test_support::ProgramAvailable("Xephyr")) GTEST_SKIP() << "Xephyr is not installed";
        DaemonE2E::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        heads = std::make_unique<test_support::XvfbServer>(
            server->display(), std::vector<std::string>{"800x600+0+0", "800x600+800+0"});
        ASSERT_TRUE(heads->running()) << heads->error();
    }
    std::string Display() const override { return heads->display(); }
    std::unique_ptr<test_support::XvfbServer> heads;
};

TEST_F(TwoHeadsE2E, EachMonitorShowsASceneOfItsOwn) {
    DaemonHome& home = Home("--root --count 12 --stars 300 --starfield");
    StartDaemon(home);
    ASSERT_EQ(Command({"xscreensaver-command", "-activate"}).status, 0);
    const std::regex forked("forked \"" + home.binary() + "[^\"]*\" in pid ([0-9]+)");
    std::vector<pid_t> hacks;
    for (long long end = test_support::MonotonicMs() + 8000;
         hacks.size() < 2 && test_support::MonotonicMs() < end;) {
        usleep(100 * 1000);
        hacks.clear();
        const std::string log = ReadFile(home.log());
        for (std::sregex_iterator it(log.begin(), log.end(), forked), none; it != none; ++it)
            hacks.push_back(pid_t(std::stol((*it)[1])));
    }
    ASSERT_EQ(hacks.size(), 2u) << "one hack per monitor: " << ReadFile(home.log());
    Image shot;
    int left = 0, right = 0;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(150 * 1000);
        shot = Capture(Display());
        left = CountIn(shot, 0, 0, 800, 600, IsLit);
        right = CountIn(shot, 800, 0, 800, 600, IsLit);
        if (left > 2000 && right > 2000) break;
    }
    Save(shot, "xscreensaver-two-heads");
    ASSERT_EQ(shot.width, 1600);
    EXPECT_GT(left, 2000) << "a scene on the left monitor";
    EXPECT_GT(right, 2000) << "a scene on the right monitor";
    // The stars stand still: the same seed would put them in the same places on both.
    int same = 0, lit = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t a = shot.At(x, y) & 0xFFFFFF, b = shot.At(800 + x, y) & 0xFFFFFF;
            if (a == 0 && b == 0) continue;
            ++lit;
            same += a == b;
        }
    EXPECT_LT(same, lit / 2) << "both monitors show the same scene";
}

// The process whose command line contains `text`, or 0.
pid_t FindProcess(const std::string& text) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string command = ReadFile(entry.path() / "cmdline");
        for (char& c : command)
            if (c == '\0') c = ' ';
        if (command.find(text) != std::string::npos && Running(std::stoi(name)))
            return pid_t(std::stoi(name));
    }
    return 0;
}

// The settings app's window is larger than the daemon tests' screen.
class SettingsAppE2E : public DaemonE2E {
protected:
    int ScreenWidth() const override { return 1400; }
    int ScreenHeight() const override { return 900; }
};

TEST_F(SettingsAppE2E, ItsPreviewPaneShowsItInsideThePane) {
    if (!test_support::ProgramAvailable("xscreensaver-settings"))
        GTEST_SKIP() << "xscreensaver-settings is not installed";
    DaemonHome& home = Home("--root --count 6 --craft 1234");
    StartDaemon(home);
    const pid_t settings = Spawn(AsUser(home, {"xscreensaver-settings"}), server->display());
    // It runs the selected hack's line with --window-id appended, for its preview pane.
    pid_t preview = 0;
    std::string pane;
    const std::regex withId(home.binary() + " --root [^\n]*--window-id (0x[0-9A-Fa-f]+)");
    for (long long end = test_support::MonotonicMs() + 15000;
         !preview && test_support::MonotonicMs() < end;) {
        usleep(200 * 1000);
        if (pid_t found = FindProcess(home.binary() + " --root")) {
            std::string command = ReadFile("/proc/" + std::to_string(found) + "/cmdline");
            for (char& c : command)
                if (c == '\0') c = ' ';
            std::smatch match;
            if (std::regex_search(command, match, withId)) {
                preview = found;
                pane = match[1];
            }
        }
    }
    ASSERT_NE(preview, 0) << "the settings app started no preview";
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(ScreenGeometry(server->display(), pane, &x, &y, &w, &h));
    Image shot;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(200 * 1000);
        shot = Capture(server->display());
        if (CountIn(shot, x, y, w, h, IsBlack) > w * h / 2) break;
    }
    Save(shot, "xscreensaver-settings");
    EXPECT_GT(CountIn(shot, x, y, w, h, IsBlack), w * h / 2)
        << "the pane shows the black sky: " << pane << " " << w << "x" << h << "+" << x << "+" << y;
    // The pane is smaller than a screen: the preview's one small craft (30x20), not the six
    // full-size craft of the hack's line.
    const int lit = CountIn(shot, x, y, w, h, IsLit);
    EXPECT_GT(lit, 150) << "with its craft";
    EXPECT_LT(lit, 30 * 20) << "no full-size craft in a small pane";
    // The rest of the settings app is still there, uncovered: mostly light.
    auto isLight = [](std::uint32_t p) { return ((p >> 8) & 0xFF) > 0xC0; };
    EXPECT_GT(CountIn(shot, 0, 0, 1400, 900, isLight), 1400 * 900 / 4);
    kill(settings, SIGTERM);
    if (pid_t app = FindProcess("xscreensaver-settings")) kill(app, SIGTERM);
    const long long closed = test_support::MonotonicMs();
    while (Running(preview) && test_support::MonotonicMs() - closed < 3000) usleep(20 * 1000);
    EXPECT_FALSE(Running(preview)) << "the preview outlived its pane";
    test_support::WaitForExit(settings, 2000);
}

// --- Started by an idle timer ------------------------------------------------------------------

TEST(XautolockE2E, LockNowStartsTheFullScreenSaverWhichInputEnds) {
    std::string missing;
    if (!Have({"Xvfb", "xautolock", "xdotool", "xwd"}, &missing))
        GTEST_SKIP() << missing << " is not installed";
    test_support::XvfbServer server(640, 480, 24, {"-wr"});
    ASSERT_TRUE(server.running()) << server.error();
    test_support::TemporaryStore store({{"UfoCount", 8}, {"Type2", 1}});
    const pid_t autolock =
        Spawn({"xautolock", "-time", "10", "-locker", std::string(ORVANDEL_BINARY) + " /s"},
              server.display(), {{"ORVANDEL_REGISTRY", store.path()}, {"ORVANDEL_BACKEND", "x11"}});
    std::string id;
    for (long long end = test_support::MonotonicMs() + 8000;
         id.empty() && test_support::MonotonicMs() < end;) {
        // The running instance takes the request once it is listening.
        RunCommand({"xautolock", "-locknow"}, server.display());
        id = test_support::FindWindowByTitle(server.display(), "Orvandel", 1000);
    }
    ASSERT_FALSE(id.empty()) << "xautolock did not start the saver";
    usleep(500 * 1000);
    Image shot = Capture(server.display());
    Save(shot, "xautolock");
    EXPECT_GT(CountIn(shot, 0, 0, 640, 480, IsBlack), 640 * 480 / 2)
        << "the saver covers the screen";
    EXPECT_GT(CountIn(shot, 0, 0, 640, 480, IsLit), 500) << "with craft";
    RunCommand({"xdotool", "key", "space"}, server.display());
    bool ended = false;
    for (long long end = test_support::MonotonicMs() + 3000;
         !ended && test_support::MonotonicMs() < end;) {
        usleep(100 * 1000);
        ended = RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^Orvandel$"},
                           server.display())
                    .output.empty();
    }
    EXPECT_TRUE(ended) << "a key ends the saver xautolock started";
    Stop(autolock);
}

// --- 16- and 30-bit screens -------------------------------------------------------------------

class DepthE2E : public ::testing::TestWithParam<int> {};

TEST_P(DepthE2E, TheSaverShowsTheDesktopAndCraftInTheirColours) {
    std::string missing;
    if (!Have({"Xvfb", "xdotool", "xwd", "xsetroot"}, &missing))
        GTEST_SKIP() << missing << " is not installed";
    const int depth = GetParam();
    test_support::XvfbServer server(640, 480, depth);
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_EQ(RunCommand({"xsetroot", "-solid", "#3366cc"}, server.display()).status, 0);
    const Image before = Capture(server.display());
    const std::uint32_t desktop = before.At(320, 240);
    // The desktop colour as the screen holds it, close to what was asked.
    auto near = [](std::uint32_t a, std::uint32_t b, int tolerance) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    };
    ASSERT_TRUE(near(desktop, 0x3366CC, 8)) << std::hex << desktop;

    test_support::TemporaryStore store(
        {{"Background", 0}, {"UfoCount", 12}, {"Type1", 1}, {"Type3", 1}});
    test_support::ProgramRun saver(server.display(), store.path(), {"/s"});
    Image first, second;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(200 * 1000);
        first = Capture(server.display());
        if (first.pixels != before.pixels) break;
    }
    usleep(300 * 1000);
    second = Capture(server.display());
    Save(second, "depth" + std::to_string(depth));
    int same = 0, bright = 0;
    for (std::uint32_t p : second.pixels) {
        same += (p & 0xFFFFFF) == desktop;
        // The craft's lit parts: light greys and colours far from the desktop's blue.
        bright += ((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0;
    }
    EXPECT_GT(same, 640 * 480 * 7 / 10) << "the desktop keeps its exact colour under the craft";
    EXPECT_LT(same, 640 * 480);
    EXPECT_GT(bright, 50) << "light craft parts show in their colours, not as blue or black";
    EXPECT_NE(first.pixels, second.pixels) << "the craft move";
    RunCommand({"xdotool", "key", "space"}, server.display());
    EXPECT_EQ(saver.WaitForExit(3000), 0);
}

INSTANTIATE_TEST_SUITE_P(TrueColour, DepthE2E, ::testing::Values(16, 30),
                         [](const auto& info) { return "Depth" + std::to_string(info.param); });

}  // namespace
