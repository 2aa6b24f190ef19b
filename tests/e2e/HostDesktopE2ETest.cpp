// The host's window and the desktop picture it hands over, with the real binary under Xvfb: a
// host that cannot show anything is refused, the picture is shown in its colours whatever the
// depth of the host's pixmap, only when the user's XScreenSaver preferences allow desktop grabs,
// and the desktop is read without ever grabbing the server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::Image;
using test_support::RunCommand;

void Save(const Image& shot, const std::string& name) {
    test_support::WritePng(shot, std::string(ORVANDEL_BINARY) + "-" + name + ".png");
}

// A helper program in the background whose standard output is read line by line.
class Helper {
public:
    Helper(std::vector<std::string> command, const std::string& display) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (std::string& a : command) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        m_out = out[0];
    }
    ~Helper() {
        Stop();
        if (m_out >= 0) close(m_out);
    }
    // The next line it prints, waiting up to timeoutMs; empty when none came.
    std::string Line(int timeoutMs = 5000) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (m_buffer.find('\n') == std::string::npos) {
            const long long left = deadline - test_support::MonotonicMs();
            pollfd descriptor{m_out, POLLIN, 0};
            if (left <= 0 || poll(&descriptor, 1, int(left)) <= 0) return "";
            char chunk[256];
            const ssize_t n = read(m_out, chunk, sizeof chunk);
            if (n <= 0) return "";
            m_buffer.append(chunk, std::size_t(n));
        }
        const std::size_t end = m_buffer.find('\n');
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return line;
    }
    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        if (test_support::WaitForExit(m_pid, 3000) < 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 2000);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

// A home of its own holding a ~/.xscreensaver with `lines` (none at all when empty).
class PreferencesHome {
public:
    explicit PreferencesHome(const std::string& lines) {
        std::string pattern = "/tmp/orvandel-prefs-XXXXXX";
        m_dir = mkdtemp(pattern.data());
        if (!lines.empty()) std::ofstream(m_dir + "/.xscreensaver") << lines;
    }
    ~PreferencesHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::string& path() const { return m_dir; }

private:
    std::string m_dir;
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// Pixels of the area near `colour`.
int CountNear(const Image& shot, int w, int h, std::uint32_t colour, int tolerance) {
    int n = 0;
    for (int y = 0; y < h && y < shot.height; ++y)
        for (int x = 0; x < w && x < shot.width; ++x) n += Near(shot.At(x, y), colour, tolerance);
    return n;
}

struct PictureCase {
    const char* name;
    int depth;               // of the host's pixmap
    int tolerance;           // per channel, for the steps of the narrower channels
    std::string preference;  // the ~/.xscreensaver, or nothing
    std::string resources;   // loaded with xrdb, or nothing
    bool shown;              // the picture shows; black otherwise
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class HostPictureE2E : public ::testing::TestWithParam<PictureCase> {};

TEST_P(HostPictureE2E, ShowsThePictureInItsColoursOnlyWhenDesktopGrabsAreAllowed) {
    const PictureCase param = GetParam();
    if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xwd") ||
        !test_support::ProgramAvailable("xrdb"))
        GTEST_SKIP() << "Xvfb, xwd or xrdb is not installed";
    test_support::XvfbServer server(800, 600, 24, {"-pixdepths", "15"});
    ASSERT_TRUE(server.running()) << server.error();
    if (!param.resources.empty()) {
        const std::string file = "/tmp/orvandel-resources-" + std::to_string(getpid());
        std::ofstream(file) << param.resources;
        ASSERT_EQ(RunCommand({"xrdb", "-load", file}, server.display()).status, 0);
        std::filesystem::remove(file);
    }
    constexpr std::uint32_t kPicture = 0xC04020;
    Helper host({SCREENSHOT_HOST, std::to_string(param.depth), "c04020", "800", "600"},
                server.display());
    const std::string id = host.Line();
    ASSERT_EQ(id.rfind("0x", 0), 0u) << "the host window did not come up: " << id;

    PreferencesHome home(param.preference);
    test_support::TemporaryStore store;
    test_support::ProgramRun hack(server.display(), store.path(),
                                  {"--window-id", id, "--desktop", "--count", "0"},
                                  {{"HOME", home.path()}});
    // The scene covers the host once it shows: the picture, or black.
    Image shot;
    const std::uint32_t wanted = param.shown ? kPicture : 0u;
    const int tolerance = param.shown ? param.tolerance : 0;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(150 * 1000);
        std::string error;
        ASSERT_TRUE(test_support::CaptureRoot(server.display(), &shot, &error)) << error;
        if (CountNear(shot, 800, 600, wanted, tolerance) == 800 * 600) break;
    }
    Save(shot, std::string("host-picture-") + param.name);
    EXPECT_EQ(hack.WaitForExit(0), -1) << "it runs";
    EXPECT_EQ(CountNear(shot, 800, 600, wanted, tolerance), 800 * 600)
        << std::hex << "centre 0x" << shot.At(400, 300) << ", wanted 0x" << wanted;
    EXPECT_EQ(CountNear(shot, 800, 600, kPicture, 24), param.shown ? 800 * 600 : 0);
}

const std::string kAllowed = "grabDesktopImages: True\n";
const std::string kRefused = "grabDesktopImages:\tFalse\n";

INSTANTIATE_TEST_SUITE_P(
    Preferences, HostPictureE2E,
    ::testing::Values(
        PictureCase{"Depth24Allowed", 24, 0, kAllowed, "", true},
        PictureCase{"Depth16Allowed", 16, 8, kAllowed, "", true},
        PictureCase{"Depth15Allowed", 15, 8, kAllowed, "", true},
        PictureCase{"Refused", 24, 0, kRefused, "", false},
        // The file wins over the resources, both ways.
        PictureCase{"RefusedOverResources", 24, 0, kRefused,
                    "xscreensaver.grabDesktopImages: True\n", false},
        PictureCase{"AllowedOverResources", 24, 0, "timeout: 0:10:00\n" + kAllowed,
                    "*grabDesktopImages: False\n", true},
        // Without the file, the resources decide.
        PictureCase{"ResourcesAllow", 24, 0, "", "XScreenSaver*grabDesktopImages: on\n", true},
        PictureCase{"ResourcesRefuse", 24, 0, "", "xscreensaver.grabDesktopImages: no\n", false},
        // A value that does not read as on shows nothing, and a line inside another entry's
        // value is no entry.
        PictureCase{"UnreadableValue", 24, 0, "grabDesktopImages: maybe\n", "", false},
        PictureCase{"OnlyInAListOfPrograms", 24, 0,
                    "programs: one \\\n  grabDesktopImages: True \\n\\\n  two\n",
                    "*grabDesktopImages: False\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostWindowE2E, AnInputOnlyHostFailsWithOneLine) {
    if (!test_support::XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    test_support::XvfbServer server(640, 480, 24);
    ASSERT_TRUE(server.running()) << server.error();
    Helper host({SCREENSHOT_HOST, "0", "000000", "300", "200"}, server.display());
    const std::string id = host.Line();
    ASSERT_EQ(id.rfind("0x", 0), 0u) << "the host window did not come up: " << id;
    test_support::TemporaryStore store;
    // Standard error goes where the output is read.
    const test_support::CommandResult run =
        RunCommand({"env", "ORVANDEL_REGISTRY=" + store.path(), "ORVANDEL_BACKEND=x11", "sh", "-c",
                    "exec \"$0\" --window-id \"$1\" --count 3 2>&1", ORVANDEL_BINARY, id},
                   server.display(), 5000);
    EXPECT_EQ(run.status, 1) << "as for every other host that cannot be used";
    EXPECT_EQ(run.output, "orvandel: cannot draw in window " + id + "\n");
}

TEST(CaptureE2E, TheDesktopIsCopiedWithoutGrabbingTheServer) {
    if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
        !test_support::ProgramAvailable("xsetroot"))
        GTEST_SKIP() << "Xvfb, xdotool or xsetroot is not installed";
    // Large enough to be read in many parts.
    test_support::XvfbServer server(1600, 1200, 24);
    ASSERT_TRUE(server.running()) << server.error();
    ASSERT_EQ(RunCommand({"xsetroot", "-solid", "#3366cc"}, server.display()).status, 0);
    Helper watcher({SERVER_GRAB_WATCHER}, server.display());
    ASSERT_EQ(watcher.Line(), "watching");

    test_support::TemporaryStore store({{"Background", 0}, {"UfoCount", 4}});
    test_support::ProgramRun saver(server.display(), store.path(), {"/s"});
    const std::string id = test_support::FindWindowByTitle(server.display(), "Orvandel", 5000);
    ASSERT_FALSE(id.empty()) << "the saver did not show";
    Image shot;
    for (long long end = test_support::MonotonicMs() + 5000; test_support::MonotonicMs() < end;) {
        usleep(150 * 1000);
        std::string error;
        ASSERT_TRUE(test_support::CaptureRoot(server.display(), &shot, &error)) << error;
        if (CountNear(shot, 1600, 1200, 0x3366CC, 0) > 1600 * 1200 / 2) break;
    }
    EXPECT_GT(CountNear(shot, 1600, 1200, 0x3366CC, 0), 1600 * 1200 * 9 / 10)
        << "the copy of the desktop is shown";
    RunCommand({"xdotool", "key", "space"}, server.display());
    EXPECT_EQ(saver.WaitForExit(3000), 0);
    watcher.Stop();
    std::string seen;
    for (std::string line = watcher.Line(2000); !line.empty(); line = watcher.Line(2000))
        seen += line + "\n";
    EXPECT_EQ(seen, "done\n") << "no client may hold the server while it reads";
}

}  // namespace
