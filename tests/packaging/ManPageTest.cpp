// The installed manual page: it renders without a warning and documents every mode, hack
// switch and option, the environment, the settings file, and the ways to start the saver.
#include <gtest/gtest.h>

#include <string>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

const std::string kUncompressedPage = kBuildDir + "/packaging/orvandel.6";

TEST(ManPage, RendersWithoutWarnings) {
    const ToolResult unpacked = RunTool({"gzip", "-dc", InstalledManPage()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_EQ(unpacked.out, ReadWholeFile(kUncompressedPage));
    const ToolResult groff = RunTool({"groff", "-man", "-ww", "-z", kUncompressedPage});
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    EXPECT_NE(RenderedManPage().find("ORVANDEL(6)"), std::string::npos);
}

TEST(ManPage, DocumentsEveryPartOfTheCommandLine) {
    const char* const expected[] = {
        // sections
        "NAME", "SYNOPSIS", "MODES", "HACK MODE", "OPTIONS", "ENVIRONMENT", "FILES",
        "MAKING IT YOUR SCREEN SAVER", "EXIT STATUS",
        // modes and hack switches
        "/c", "/s", "/p window", "--root", "--window-id window", "--window", "--help", "--version",
        // options
        "--count n", "--stars n", "--craft digits", "--bounce", "--wrap", "--desktop",
        "--starfield", "--fps",
        // environment
        "DISPLAY", "XSCREENSAVER_WINDOW", "ORVANDEL_REGISTRY", "XDG_CONFIG_HOME",
        "ORVANDEL_BACKEND", "ORVANDEL_DEPTH",
        // the settings file and its eight values
        "~/.config/orvandel/user.reg", "UfoCount", "Type1", "Type4", "Background", "Stars",
        "Movement",
        // the lines to paste
        "programs:", "orvandel --root \\n\\", "xscreensaver-settings",
        "xautolock -time 10 -locker \"orvandel /s\"", "xss-lock -- orvandel /s",
        // the idle runner, how the session starts it, and the compositors' idle daemons instead
        "--idle minutes", "/etc/xdg/autostart/orvandel-idle.desktop", "orvandel --idle 10",
        "Hidden=true", "ext-idle-notify-v1", "org_kde_kwin_idle", "org.gnome.Mutter.IdleMonitor",
        "MIT-SCREEN-SAVER", "swayidle -w timeout 600 'orvandel /s'", "on-timeout = orvandel /s"};
    for (const char* text : expected)
        EXPECT_NE(RenderedManPage().find(text), std::string::npos) << "missing: " << text;
}

TEST(ManPage, NamesTheProjectsVersion) {
    EXPECT_NE(RenderedManPage().find("orvandel " ORVANDEL_VERSION), std::string::npos);
}

}  // namespace
}  // namespace packaging_test
