// Which display a run opens: the one ORVANDEL_BACKEND names, else the session's own, where a run
// that names X windows (the preview, hack mode) keeps to X11 on a Wayland desktop.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/Backend.h"

namespace {

struct ChoiceCase {
    const char* setting;
    const char* waylandDisplay;
    bool namesXWindows;
    const char* chosen;  // "" when the setting names no backend
};

class BackendChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BackendChoice, TheSettingWinsElseTheSessionsDisplay) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(backend::ChooseBackendName(c.setting, c.waylandDisplay, c.namesXWindows),
              std::string(c.chosen));
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Cases, BackendChoice,
                         ::testing::Values(ChoiceCase{nullptr, nullptr, false, "win32"},
                                           ChoiceCase{"headless", nullptr, false, "headless"},
                                           ChoiceCase{"wayland", nullptr, false, ""},
                                           ChoiceCase{"x11", nullptr, false, ""}));
#else
INSTANTIATE_TEST_SUITE_P(
    Cases, BackendChoice,
    ::testing::Values(ChoiceCase{nullptr, nullptr, false, "x11"}, ChoiceCase{"", "", false, "x11"},
                      ChoiceCase{nullptr, "wayland-1", false, "wayland"},
                      ChoiceCase{"", "/run/user/1000/wayland-0", false, "wayland"},
                      // A preview's parent or a hack's host is an X window: XWayland.
                      ChoiceCase{nullptr, "wayland-1", true, "x11"},
                      ChoiceCase{"x11", "wayland-1", false, "x11"},
                      ChoiceCase{"wayland", nullptr, false, "wayland"},
                      ChoiceCase{"wayland", "wayland-1", true, "wayland"},
                      ChoiceCase{"headless", "wayland-1", false, "headless"},
                      ChoiceCase{"win32", nullptr, false, ""},
                      ChoiceCase{"Wayland", "wayland-1", false, ""}));
#endif

}  // namespace
