// The settings dialog's owner as a host names it on the command line: "/c:<HWND>" and
// "/c <HWND>" make it owned by that window of another program (the window system's owner, not a
// parent it would be drawn in), a bare "/c" by the foreground window; anything else leaves it
// without an owner, as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SaverApp.h"
#include "platform/win/WinFramework.h"
#include "platform/win/window/DeviceScale.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/DialogScript.h"

namespace {

using namespace dialog_test;

struct Shown {
    backend::NativeId owner = 0;
    backend::NativeId foreignParent = 0;
    bool centred = false;
    int width = 0;  // of the native window, in device pixels
};

class SettingsOwner : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = ::testing::TempDir() + "orvandel-owner-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".reg";
        test_support::SetEnvironment("ORVANDEL_REGISTRY", m_dir.c_str(), 1);
        m_app.InitApplication();
        m_host = screen.backend().CreateForeignWindow(700, 500, 300, 200, 0x336699);
    }
    void TearDown() override {
        win::ResetDialogDeviceScale();
        test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        std::remove(m_dir.c_str());
    }

    // Runs the settings with these arguments and closes the dialog with Escape.
    Shown Run(std::vector<std::string> args) {
        args.insert(args.begin(), "orvandel");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        AfxSetCommandLine(int(args.size()), argv.data());
        Shown shown;
        {
            Script script;
            script.Then([&] {
                const backend::NativeId id = screen.backend().ActiveWindow();
                const auto* state = screen.backend().Window(id);
                ASSERT_NE(state, nullptr);
                shown.owner = state->request.transientFor;
                shown.foreignParent = state->request.foreignParent;
                shown.width = state->request.width;
                const int middle = state->request.x + state->request.width / 2;
                shown.centred = std::abs(middle - 1024 / 2) <= 1;
                Key(VK_ESCAPE);
            });
            m_app.InitInstance();
        }
        return shown;
    }

    std::string HostText() const { return std::to_string(m_host); }

    test_support::HeadlessScreen screen{1024, 768};
    std::string m_dir;
    CSaverApp m_app;
    backend::NativeId m_host = 0;
};

TEST_F(SettingsOwner, TheHostsWindowOwnsTheDialogWithoutHoldingIt) {
    screen.backend().foregroundWindow = m_host;
    struct Case {
        std::vector<std::string> args;
        bool owned;
    } cases[] = {
        {{"/c:" + HostText()}, true},
        {{"/C:" + HostText()}, true},
        {{"-c:" + HostText()}, true},
        {{"/c", HostText()}, true},
        {{"/c"}, true},  // the foreground window
        {{}, false},     // no switch: no host asked for anything
        {{"/c:0"}, false},
        {{"/c:12x"}, false},
        {{"/c:99999"}, false},  // no such window
        {{"/config"}, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Shown shown = Run(c.args);
        EXPECT_EQ(shown.owner, c.owned ? m_host : 0);
        EXPECT_EQ(shown.foreignParent, 0u) << "a top-level window, never a child of the host's";
        // Another program's window has no known place: the dialog is in the screen's middle.
        EXPECT_TRUE(shown.centred);
    }
}

TEST_F(SettingsOwner, AnOwnedDialogIsAtTheSystemScaleAsAnyOther) {
    screen.backend().systemDpi = 192;
    win::ResetDialogDeviceScale();
    const Shown alone = Run({"/c:0"});
    const Shown owned = Run({"/c:" + HostText()});
    ASSERT_EQ(owned.owner, m_host);
    ASSERT_GT(alone.width, 0);
    EXPECT_EQ(owned.width, alone.width) << "owned by another program's window: still top-level";
    screen.backend().systemDpi = 96;
    win::ResetDialogDeviceScale();
    EXPECT_EQ(2 * Run({"/c:" + HostText()}).width, owned.width);
}

TEST_F(SettingsOwner, ABareSwitchWithoutAForegroundWindowOfAnotherProgramHasNoOwner) {
    screen.backend().foregroundWindow = 0;
    EXPECT_EQ(Run({"/c"}).owner, 0u);
}

}  // namespace
