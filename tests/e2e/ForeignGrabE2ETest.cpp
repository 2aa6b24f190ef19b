// The real full-screen saver started while another client holds the keyboard grab (as a menu, a
// key binding or a screen locker may): it covers the screen and ends on the input that does reach
// it, and once the other client lets go, and even gives the focus to a window of its own, the
// saver takes the keyboard and a key ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kHoldMs = 2000;

// The keyboard_grabber helper, running until the object goes; its report lines are read from a
// pipe.
class KeyboardGrabber {
public:
    KeyboardGrabber(const std::string& display, int holdMs) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            setenv("DISPLAY", display.c_str(), 1);
            const std::string hold = std::to_string(holdMs);
            execl(KEYBOARD_GRABBER, KEYBOARD_GRABBER, hold.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        m_out = out[0];
    }
    ~KeyboardGrabber() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 2000);
        }
        if (m_out >= 0) close(m_out);
    }
    KeyboardGrabber(const KeyboardGrabber&) = delete;
    KeyboardGrabber& operator=(const KeyboardGrabber&) = delete;

    // The next line it reports (without the newline); empty when it ended.
    std::string NextLine() {
        std::string line;
        char c;
        while (m_out >= 0 && read(m_out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

class ForeignGrabE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
            !test_support::ProgramAvailable("xwd")) {
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        }
        // A white desktop, so that the saver's black sky is told apart from an empty screen.
        server = std::make_unique<test_support::XvfbServer>(kWidth, kHeight, 24,
                                                            std::vector<std::string>{"-wr"});
        ASSERT_TRUE(server->running()) << server->error();
        Xdotool({"mousemove", "400", "300"});
    }

    void Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), args.begin(), args.end());
        test_support::RunCommand(command, server->display());
    }

    // Waits until the saver's black sky covers most of the screen; false after timeoutMs.
    bool WaitForScene(int timeoutMs) {
        const long long deadline = test_support::MonotonicMs() + timeoutMs;
        while (test_support::MonotonicMs() < deadline) {
            test_support::Image shot;
            std::string error;
            if (test_support::CaptureRoot(server->display(), &shot, &error)) {
                int black = 0;
                for (std::uint32_t p : shot.pixels) black += (p & 0xFFFFFF) == 0;
                if (black > kWidth * kHeight / 2) return true;
            }
            usleep(50 * 1000);
        }
        return false;
    }

    std::unique_ptr<test_support::XvfbServer> server;
    test_support::TemporaryStore store;
};

TEST_F(ForeignGrabE2E, KeysEndTheSaverOnceTheOtherClientLetsGo) {
    KeyboardGrabber grabber(server->display(), kHoldMs);
    ASSERT_EQ(grabber.NextLine(), "grabbed");
    test_support::ProgramRun saver(server->display(), store.path(), {"/s"});
    ASSERT_TRUE(WaitForScene(5000)) << "the saver did not cover the screen";

    // The other client has the keyboard: a key does not reach the saver.
    Xdotool({"key", "k"});
    EXPECT_EQ(saver.WaitForExit(300), -1) << "a key reached the saver through another's grab";

    ASSERT_EQ(grabber.NextLine(), "released");
    // The saver asks for the grab again every 100 ms; keys go on until one ends it.
    int status = -1;
    for (int i = 0; i < 20 && status < 0; ++i) {
        Xdotool({"key", "k"});
        status = saver.WaitForExit(100);
    }
    EXPECT_EQ(status, 0) << "keys did not end the saver after the other client let go";
}

TEST_F(ForeignGrabE2E, WhileTheKeyboardIsHeldElsewhereThePointerEndsTheSaver) {
    KeyboardGrabber grabber(server->display(), kHoldMs);
    ASSERT_EQ(grabber.NextLine(), "grabbed");
    test_support::ProgramRun saver(server->display(), store.path(), {"/s"});
    ASSERT_TRUE(WaitForScene(5000)) << "the saver did not cover the screen";

    // The first motion event only sets the saver's reference point; more than 3 pixels from it
    // end the saver.
    Xdotool({"mousemove", "401", "300"});
    usleep(100 * 1000);
    Xdotool({"mousemove", "420", "320"});
    EXPECT_EQ(saver.WaitForExit(3000), 0) << "the pointer did not end the saver";
}

}  // namespace
