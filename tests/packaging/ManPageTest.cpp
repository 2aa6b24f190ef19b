// The installed manual page: it renders without a warning and documents every mode, hack
// switch and option, the environment, the settings file, and the ways to start the saver.
#include <gtest/gtest.h>

#include <string>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

// The installed page is compressed; groff reads the build tree's copy it was made from.
std::string ManPagePath() {
    return (InstalledTree::Get() / "share/man/man6/orvandel.6.gz").string();
}
const std::string kUncompressedPage = kBuildDir + "/packaging/orvandel.6";

// The page as man shows it, in plain ASCII and on lines wide enough that nothing is hyphenated.
const std::string& RenderedPage() {
    static const std::string page = [] {
        const ToolResult man =
            RunTool({"man", "-l", ManPagePath()},
                    {{"LC_ALL", "C"}, {"MANWIDTH", "250"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
        EXPECT_EQ(man.status, 0) << man.err;
        EXPECT_EQ(man.err, "");
        return man.out;
    }();
    return page;
}

TEST(ManPage, RendersWithoutWarnings) {
    const ToolResult unpacked = RunTool({"gzip", "-dc", ManPagePath()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_EQ(unpacked.out, ReadWholeFile(kUncompressedPage));
    const ToolResult groff = RunTool({"groff", "-man", "-ww", "-z", kUncompressedPage});
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
    EXPECT_NE(RenderedPage().find("ORVANDEL(6)"), std::string::npos);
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
        "xautolock -time 10 -locker \"orvandel /s\"", "xss-lock -- orvandel /s"};
    for (const char* text : expected)
        EXPECT_NE(RenderedPage().find(text), std::string::npos) << "missing: " << text;
}

TEST(ManPage, NamesTheProjectsVersion) {
    EXPECT_NE(RenderedPage().find("orvandel " ORVANDEL_VERSION), std::string::npos);
}

}  // namespace
}  // namespace packaging_test
