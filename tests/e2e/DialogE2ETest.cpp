// The settings dialog of the real binary on a real X server, driven with xdotool: the keyboard
// path to storing the settings, Escape, the message box for a bad count, the about box, and the
// close box of a real window manager. Each dialog is captured to a PNG beside the test's store
// for a person to look at.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/XvfbServer.h"

namespace {

using test_support::RunCommand;

class DialogE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        m_server = std::make_unique<test_support::XvfbServer>(800, 600, 24);
        ASSERT_TRUE(m_server->running()) << m_server->error();
        m_dir = std::filesystem::temp_directory_path() /
                ("orvandel-dialog-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_store = (m_dir / "user.reg").string();
    }
    void TearDown() override {
        for (pid_t* pid : {&m_pid, &m_windowManager}) {
            if (*pid > 0) {
                kill(*pid, SIGKILL);
                test_support::WaitForExit(*pid, 3000);
            }
        }
        m_server.reset();
        std::filesystem::remove_all(m_dir);
    }

    // Starts `orvandel /c` in the background with the private store.
    void StartSettings() {
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            setenv("DISPLAY", m_server->display().c_str(), 1);
            setenv("ORVANDEL_REGISTRY", m_store.c_str(), 1);
            setenv("ORVANDEL_BACKEND", "x11", 1);
            execl(ORVANDEL_BINARY, ORVANDEL_BINARY, "/c", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // Starts a real window manager on the server and waits until it manages the screen.
    bool StartWindowManager() {
        m_windowManager = fork();
        if (m_windowManager < 0) return false;
        if (m_windowManager == 0) {
            setenv("DISPLAY", m_server->display().c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        const long long deadline = test_support::MonotonicMs() + 5000;
        while (test_support::MonotonicMs() < deadline) {
            // A managing window manager names its check window on the root.
            const auto check = RunCommand({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"},
                                          m_server->display(), 2000);
            if (check.output.find("window id") != std::string::npos) return true;
            usleep(50000);
        }
        return false;
    }
    // Asks the window manager to close the window titled `title`, as its close box does.
    void CloseBox(const std::string& title) {
        ASSERT_EQ(RunCommand({"wmctrl", "-F", "-c", title}, m_server->display()).status, 0);
        usleep(300000);
    }
    // The id of a window whose whole title is `title`, waiting up to 5 seconds; empty if none.
    std::string WaitForWindow(const std::string& title) {
        long long deadline = test_support::MonotonicMs() + 5000;
        while (test_support::MonotonicMs() < deadline) {
            auto found = RunCommand({"xdotool", "search", "--name", "^" + title + "$"},
                                    m_server->display(), 2000);
            std::istringstream lines(found.output);
            std::string id;
            if (found.status == 0 && std::getline(lines, id) && !id.empty()) return id;
            usleep(50000);
        }
        return "";
    }
    bool WindowGone(const std::string& title) {
        long long deadline = test_support::MonotonicMs() + 3000;
        while (test_support::MonotonicMs() < deadline) {
            auto found = RunCommand({"xdotool", "search", "--name", "^" + title + "$"},
                                    m_server->display(), 2000);
            if (found.output.empty()) return true;
            usleep(50000);
        }
        return false;
    }
    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> command{"xdotool", "key", "--delay", "60"};
        command.insert(command.end(), keys.begin(), keys.end());
        ASSERT_EQ(RunCommand(command, m_server->display()).status, 0);
        usleep(300000);  // the program handles the keys and repaints
    }
    void TypeText(const std::string& text) {
        ASSERT_EQ(
            RunCommand({"xdotool", "type", "--delay", "60", text}, m_server->display()).status, 0);
        usleep(300000);
    }
    int WaitForEnd() {
        int status = test_support::WaitForExit(m_pid, 5000);
        if (status >= 0) m_pid = -1;
        return status;
    }
    std::string StoreText() {
        std::ifstream in(m_store);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Capture(const std::string& name) {
        test_support::Image image;
        std::string error;
        ASSERT_TRUE(test_support::CaptureRoot(m_server->display(), &image, &error)) << error;
        std::filesystem::path shots =
            std::filesystem::temp_directory_path() / "orvandel-dialog-shots";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(test_support::WritePng(image, (shots / (name + ".png")).string()));
    }

    std::unique_ptr<test_support::XvfbServer> m_server;
    std::filesystem::path m_dir;
    std::string m_store;
    pid_t m_pid = -1;
    pid_t m_windowManager = -1;
};

TEST_F(DialogE2E, TabToTheCountTypeAndEnterStoresAllEightValues) {
    StartSettings();
    ASSERT_FALSE(WaitForWindow("Orvandel Settings").empty());
    usleep(300000);
    Capture("settings-dialog");
    Keys({"Tab", "Tab", "Tab"});  // the three craft check boxes, then the count
    TypeText("17");
    Keys({"Return"});
    ASSERT_EQ(WaitForEnd(), 0);
    const std::string text = StoreText();
    for (const char* line :
         {"\"Background\"=dword:00000001", "\"Movement\"=dword:00000000",
          "\"UfoCount\"=dword:00000011", "\"Type1\"=dword:00000001", "\"Type2\"=dword:00000000",
          "\"Type3\"=dword:00000000", "\"Type4\"=dword:00000000", "\"Stars\"=dword:000000fa"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(DialogE2E, EscapeStoresNothing) {
    StartSettings();
    ASSERT_FALSE(WaitForWindow("Orvandel Settings").empty());
    Keys({"Tab", "Tab", "Tab"});
    TypeText("9");
    Keys({"Escape"});
    ASSERT_EQ(WaitForEnd(), 0);
    EXPECT_EQ(StoreText().find("dword"), std::string::npos) << StoreText();
}

TEST_F(DialogE2E, ABadCountShowsTheBoxAndKeepsTheDialog) {
    StartSettings();
    ASSERT_FALSE(WaitForWindow("Orvandel Settings").empty());
    Keys({"Tab", "Tab", "Tab"});
    TypeText("12ab");
    Keys({"Return"});
    ASSERT_FALSE(WaitForWindow("Orvandel").empty()) << "the message box";
    usleep(300000);
    Capture("message-box");
    Keys({"Return"});
    EXPECT_TRUE(WindowGone("Orvandel"));
    EXPECT_FALSE(WaitForWindow("Orvandel Settings").empty()) << "the dialog stays open";
    // The count's text is selected again: typing replaces it.
    TypeText("5");
    Keys({"Return"});
    ASSERT_EQ(WaitForEnd(), 0);
    EXPECT_NE(StoreText().find("\"UfoCount\"=dword:00000005"), std::string::npos) << StoreText();
}

TEST_F(DialogE2E, AltAOpensTheAboutBox) {
    StartSettings();
    ASSERT_FALSE(WaitForWindow("Orvandel Settings").empty());
    Keys({"alt+a"});
    ASSERT_FALSE(WaitForWindow("About Saver").empty());
    usleep(300000);
    Capture("about-box");
    Keys({"Escape"});
    EXPECT_TRUE(WindowGone("About Saver"));
    EXPECT_FALSE(WaitForWindow("Orvandel Settings").empty());
    Keys({"Escape"});
    ASSERT_EQ(WaitForEnd(), 0);
}

// Under a real window manager the dialogs take the keyboard focus it hands them, and its close
// box cancels each one: the about box first, leaving the dialog, then the dialog without saving.
TEST_F(DialogE2E, UnderAWindowManagerTheCloseBoxCancels) {
    for (const char* program : {"openbox", "wmctrl", "xprop"})
        if (!test_support::ProgramAvailable(program))
            GTEST_SKIP() << program << " is not installed";
    ASSERT_TRUE(StartWindowManager());
    StartSettings();
    ASSERT_FALSE(WaitForWindow("Orvandel Settings").empty());
    usleep(300000);
    Keys({"Tab", "Tab", "Tab"});
    TypeText("9");
    Keys({"alt+a"});
    ASSERT_FALSE(WaitForWindow("About Saver").empty());
    usleep(300000);
    Capture("about-box-window-manager");
    CloseBox("About Saver");
    EXPECT_TRUE(WindowGone("About Saver"));
    ASSERT_FALSE(WaitForWindow("Orvandel Settings").empty()) << "the dialog stays open";
    CloseBox("Orvandel Settings");
    ASSERT_EQ(WaitForEnd(), 0);
    EXPECT_EQ(StoreText().find("dword"), std::string::npos) << StoreText();
}

}  // namespace
