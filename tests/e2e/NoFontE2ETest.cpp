// The real program where fontconfig knows no font at all: the settings dialog ends at once with
// one line on standard error and a failure status, while the full-screen saver, which draws no
// text, shows its scene and ends on a key as usual.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/OrvandelRun.h"
#include "tests/support/XvfbServer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class NoFontE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::XvfbAvailable() || !test_support::ProgramAvailable("xdotool") ||
            !test_support::ProgramAvailable("xwd")) {
            GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
        }
        // A white desktop, so that the saver's black sky is told apart from an empty screen.
        m_server = std::make_unique<test_support::XvfbServer>(kWidth, kHeight, 24,
                                                              std::vector<std::string>{"-wr"});
        ASSERT_TRUE(m_server->running()) << m_server->error();
        // A configuration that names no font folder: fontconfig knows no font.
        std::ofstream(m_fontConfig) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                                    << m_dir.string() << "/fc-cache</cachedir></fontconfig>\n";
    }
    void TearDown() override {
        if (m_pid > 0 && test_support::WaitForExit(m_pid, 0) < 0) {
            kill(m_pid, SIGKILL);
            test_support::WaitForExit(m_pid, 2000);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // Starts `orvandel <arg>` with the empty font configuration, standard error to a file.
    void Start(const char* arg) {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("DISPLAY", m_server->display().c_str(), 1);
            setenv("ORVANDEL_REGISTRY", m_store.path().c_str(), 1);
            setenv("ORVANDEL_BACKEND", "x11", 1);
            setenv("FONTCONFIG_FILE", m_fontConfig.c_str(), 1);
            const int err = open(m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) dup2(err, 2);
            execl(ORVANDEL_BINARY, ORVANDEL_BINARY, arg, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    int WaitForExit(int timeoutMs) {
        const int status = test_support::WaitForExit(m_pid, timeoutMs);
        if (status >= 0) m_pid = -1;
        return status;
    }
    std::string Stderr() const {
        std::ifstream in(m_stderr);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int BlackPixels() {
        test_support::Image shot;
        std::string error;
        if (!test_support::CaptureRoot(m_server->display(), &shot, &error)) return -1;
        int n = 0;
        for (std::uint32_t p : shot.pixels) n += (p & 0xFFFFFF) == 0;
        return n;
    }

    std::filesystem::path m_dir = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "orvandel-nofont-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    std::string m_fontConfig = (m_dir / "fonts.conf").string();
    std::string m_stderr = (m_dir / "stderr.txt").string();
    std::unique_ptr<test_support::XvfbServer> m_server;
    test_support::TemporaryStore m_store{{{"Background", 1}, {"UfoCount", 5}, {"Stars", 200}}};
    pid_t m_pid = -1;
};

TEST_F(NoFontE2E, TheSettingsDialogEndsAtOnceWithOneLineAndAFailure) {
    Start("/c");
    const int status = WaitForExit(4000);
    ASSERT_NE(status, -1) << "still running after 4 s";
    EXPECT_EQ(status, 1);
    const std::string err = Stderr();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.rfind("orvandel: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    // It names the face missing here and the package that provides it.
    EXPECT_NE(err.find("\"DejaVu Sans\""), std::string::npos) << err;
    EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos) << err;
    EXPECT_EQ(err.find("MS Sans Serif"), std::string::npos) << err;
}

TEST_F(NoFontE2E, TheSaverStillShowsItsSceneAndEndsOnAKey) {
    Start("/s");
    bool scene = false;
    for (const long long deadline = test_support::MonotonicMs() + 5000;
         !scene && test_support::MonotonicMs() < deadline; usleep(50 * 1000))
        scene = BlackPixels() > kWidth * kHeight / 2;
    ASSERT_TRUE(scene) << "no black sky over the white desktop; stderr: " << Stderr();
    test_support::RunCommand({"xdotool", "key", "a"}, m_server->display());
    EXPECT_EQ(WaitForExit(3000), 0);
    EXPECT_EQ(Stderr(), "");
}

}  // namespace
