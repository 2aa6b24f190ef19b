// `cmake --install` into a temporary prefix: exactly the program, its manual page, menu entry,
// icons and XScreenSaver options file, and an installed program that starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

TEST(InstallTree, InstallsExactlyTheProgramAndItsDesktopFiles) {
    const InstalledTree& tree = InstalledTree::Get();
    ASSERT_EQ(tree.install().status, 0) << tree.install().out << tree.install().err;
    EXPECT_EQ(FilesBelow(tree.prefix()), kInstalledFiles);
}

TEST(InstallTree, InstalledProgramIsExecutableAndStarts) {
    const InstalledTree& tree = InstalledTree::Get();
    const std::filesystem::path program = tree / "bin/orvandel";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    // An argument that names no mode ends the program at once with status 0: this proves that
    // the installed copy finds its shared libraries, without needing a display.
    const ToolResult run = RunTool({program.string(), "/x"}, {{"ORVANDEL_BACKEND", "headless"}});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(InstallTree, StripInstallsTheProgramWithoutSymbols) {
    const InstalledTree& tree = InstalledTree::Get();
    const ToolResult sections =
        RunTool({"readelf", "--section-headers", (tree / "bin/orvandel").string()});
    ASSERT_EQ(sections.status, 0) << sections.err;
    EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << "not stripped";
}

// libpng draws the icons at build time; the program itself must not depend on it.
TEST(InstallTree, ProgramDoesNotLinkLibpng) {
    const InstalledTree& tree = InstalledTree::Get();
    const ToolResult dynamic = RunTool({"readelf", "--dynamic", (tree / "bin/orvandel").string()});
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    EXPECT_NE(dynamic.out.find("(NEEDED)"), std::string::npos) << dynamic.out;
    EXPECT_EQ(dynamic.out.find("libpng"), std::string::npos) << dynamic.out;
}

}  // namespace
}  // namespace packaging_test
