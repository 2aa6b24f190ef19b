// The real binary under Xvfb when a window it draws in is destroyed by another client: the
// host window of hack mode or of the preview (as is, or while it is being resized), or the
// program's own window (the saver, the hack's own window, the settings dialog). Each time the
// program must end by itself, with the status its ordinary end gives, and with nothing on
// standard error: under the sanitizer build a write to freed pixels is reported there. Both
// ways of sending pixels to the server are run: shared memory and plain requests.
//
// Teardown races are found by repetition: ORVANDEL_E2E_DESTROY_RUNS sets how many times each
// case runs (a few by default).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

using test_support::CommandResult;
using test_support::RunCommand;

int Runs() {
    const char* text = std::getenv("ORVANDEL_E2E_DESTROY_RUNS");
    const int runs = text != nullptr ? std::atoi(text) : 0;
    return runs > 0 ? runs : 3;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string Hex(const std::string& decimal) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", std::strtoul(decimal.c_str(), nullptr, 10));
    return text;
}

// What destroys the window, and what the program is doing in it.
enum class Target {
    HackHost,     // --window-id <host>: the host goes
    PreviewHost,  // /p <host>: the host goes
    Saver,        // /s: its own full-screen window goes
    OwnWindow,    // --window: its own ordinary window goes
    Settings,     // /c: its dialog goes
};

struct DestroyCase {
    const char* name;
    Target target;
    int resizes;  // of the host, just before it goes
};

struct DestroyParam {
    DestroyCase destroy;
    bool sharedMemory;
};

void PrintTo(const DestroyParam& p, std::ostream* os) {
    *os << p.destroy.name << (p.sharedMemory ? ", shared memory" : ", plain requests");
}

class WindowDestroyedE2E : public ::testing::TestWithParam<DestroyParam> {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
            !test_support::ProgramAvailable("xlogo") ||
            !test_support::ProgramAvailable("xwininfo")) {
            GTEST_SKIP() << "Xvfb, xdotool, xlogo or xwininfo is not installed";
        }
        server = std::make_unique<test_support::XvfbServer>(640, 480, 24);
        ASSERT_TRUE(server->running()) << server->error();
        log = std::filesystem::temp_directory_path() /
              ("orvandel-destroyed-" + std::to_string(getpid()) + ".log");
    }
    void TearDown() override { std::filesystem::remove(log); }

    // A host window of another program, shown and idle; its id in decimal.
    std::string StartHost(pid_t* host) {
        *host = fork();
        if (*host == 0) {
            setenv("DISPLAY", server->display().c_str(), 1);
            execlp("xlogo", "xlogo", "-geometry", "200x150+40+30", static_cast<char*>(nullptr));
            _exit(127);
        }
        return test_support::FindWindowByTitle(server->display(), "xlogo", 5000);
    }

    // How many windows `host` holds (xlogo has one of its own).
    int Children(const std::string& host) {
        const CommandResult tree =
            RunCommand({"xwininfo", "-children", "-id", host}, server->display());
        const std::size_t at = tree.output.find(" child");
        if (at == std::string::npos) return 0;
        std::size_t begin = tree.output.rfind('\n', at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        return std::atoi(tree.output.c_str() + begin);
    }

    // Whether `host` came to hold more than `before` windows (one of ours), waiting up to
    // timeoutMs.
    bool GainsChild(const std::string& host, int before, int timeoutMs) {
        for (long long end = test_support::MonotonicMs() + timeoutMs;
             test_support::MonotonicMs() < end; usleep(30 * 1000)) {
            if (Children(host) > before) return true;
        }
        return false;
    }

    // The program's own window: by title, or by its process for the untitled saver window.
    std::string OwnWindow(const DestroyCase& c, pid_t pid) {
        if (c.target == Target::Settings)
            return test_support::FindWindowByTitle(server->display(), "Orvandel Settings", 8000);
        if (c.target == Target::OwnWindow)
            return test_support::FindWindowByTitle(server->display(), "Orvandel", 8000);
        for (long long end = test_support::MonotonicMs() + 8000; test_support::MonotonicMs() < end;
             usleep(50 * 1000)) {
            const CommandResult found =
                RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)},
                           server->display());
            std::istringstream ids(found.output);
            std::string id;
            if (ids >> id) return id;
        }
        return "";
    }

    // The pause between the last resize and the destruction: spread over the runs, so that the
    // scene rebuilt at the last size has drawn nothing, a frame or several when its host goes.
    static int PauseMs(int run) { return (run * 13) % 90; }

    // One run: the program starts, draws for a moment, its window is destroyed; it must end.
    void RunOnce(const DestroyCase& c, bool sharedMemory, int run) {
        SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(run));
        test_support::TemporaryStore store({{"UfoCount", 12}, {"Type1", 1}, {"Type3", 1}});
        // Leaks are not what this looks for: a scene window whose creation fails because its
        // host has just gone is never freed, and the process ends right after.
        std::vector<std::pair<std::string, std::string>> environment = {
            {"ASAN_OPTIONS", "detect_leaks=0"}};
        if (!sharedMemory) environment.emplace_back("ORVANDEL_X11_NO_SHM", "1");
        pid_t host = -1;
        std::string hostId;
        int hostChildren = 0;
        std::vector<std::string> args;
        if (c.target == Target::HackHost || c.target == Target::PreviewHost) {
            hostId = StartHost(&host);
            ASSERT_FALSE(hostId.empty()) << "the host did not show";
            hostChildren = Children(hostId);
            args = c.target == Target::HackHost
                       ? std::vector<std::string>{"--window-id", Hex(hostId), "--count", "12"}
                       : std::vector<std::string>{"/p", hostId};
        } else if (c.target == Target::Saver) {
            args = {"/s"};
        } else if (c.target == Target::OwnWindow) {
            args = {"--window", "--count", "12"};
        } else {
            args = {"/c"};
        }
        test_support::ProgramRun program(server->display(), store.path(), args, environment,
                                         log.string());
        std::string victim = hostId;
        if (!hostId.empty()) {
            ASSERT_TRUE(GainsChild(hostId, hostChildren, 8000))
                << "no window of ours in the host; still running: "
                << (program.WaitForExit(0) == -1) << "\n"
                << ReadFile(log.string());
        } else {
            victim = OwnWindow(c, program.pid());
            ASSERT_FALSE(victim.empty()) << "no window of ours showed\n" << ReadFile(log.string());
        }
        usleep(250 * 1000);  // a few frames drawn: bitmaps back the window's pixels
        const CommandResult destroyed = RunCommand(
            {WINDOW_DESTROYER, victim, std::to_string(c.resizes), std::to_string(PauseMs(run))},
            server->display());
        EXPECT_EQ(destroyed.status, 0) << "the window could not be destroyed";
        const int status = program.WaitForExit(8000);
        const std::string errors = ReadFile(log.string());
        EXPECT_EQ(status, 0) << "it did not end by itself, or not cleanly (-1: still running)\n"
                             << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
        if (host > 0) {
            kill(host, SIGKILL);
            test_support::WaitForExit(host, 2000);
        }
    }

    std::unique_ptr<test_support::XvfbServer> server;
    std::filesystem::path log;
};

TEST_P(WindowDestroyedE2E, ItEndsByItselfWithoutTouchingFreedPixels) {
    const DestroyParam& p = GetParam();
    const int runs = Runs();
    for (int run = 0; run < runs && !HasFailure(); ++run) RunOnce(p.destroy, p.sharedMemory, run);
}

const DestroyCase kCases[] = {
    {"HackHostGoes", Target::HackHost, 0},
    {"HackHostGoesWhileResized", Target::HackHost, 12},
    {"PreviewHostGoes", Target::PreviewHost, 0},
    {"PreviewHostGoesWhileResized", Target::PreviewHost, 12},
    {"SaverWindowDestroyed", Target::Saver, 0},
    {"OwnWindowDestroyed", Target::OwnWindow, 0},
    {"SettingsDialogDestroyed", Target::Settings, 0},
};

std::vector<DestroyParam> AllParams() {
    std::vector<DestroyParam> params;
    for (const DestroyCase& c : kCases) {
        params.push_back({c, true});
        params.push_back({c, false});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowDestroyedE2E, ::testing::ValuesIn(AllParams()),
                         [](const ::testing::TestParamInfo<DestroyParam>& info) {
                             return std::string(info.param.destroy.name) +
                                    (info.param.sharedMemory ? "SharedMemory" : "PlainRequests");
                         });

}  // namespace
