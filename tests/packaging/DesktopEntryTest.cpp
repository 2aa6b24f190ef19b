// The installed menu entry: valid by the freedesktop.org rules, and opening the settings dialog
// with the installed icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

std::map<std::string, std::string> DesktopEntryKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line, group;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        const auto equals = line.find('=');
        if (group == "[Desktop Entry]" && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

TEST(DesktopEntry, PassesDesktopFileValidate) {
    for (const char* installed :
         {"share/applications/orvandel.desktop", "etc/xdg/autostart/orvandel-idle.desktop"}) {
        const std::filesystem::path entry = InstalledTree::Get() / installed;
        ASSERT_TRUE(std::filesystem::exists(entry)) << installed;
        const ToolResult check = RunTool({"desktop-file-validate", entry.string()});
        EXPECT_EQ(check.status, 0) << installed << "\n" << check.out << check.err;
        // It reports hints and warnings on standard output without failing.
        EXPECT_EQ(check.out + check.err, "") << installed;
    }
}

// The session starts the idle runner from the autostart entry; it is no menu item.
TEST(DesktopEntry, AutostartRunsTheIdleRunnerAfterTenMinutesAndSaysSo) {
    const InstalledTree& tree = InstalledTree::Get();
    const std::string text = ReadWholeFile(tree / "etc/xdg/autostart/orvandel-idle.desktop");
    auto keys = DesktopEntryKeys(text);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], "orvandel --idle 10");
    EXPECT_EQ(keys["NoDisplay"], "true");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_NE(keys["Comment"].find("ten minutes without input"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(tree / "bin/orvandel"));
    // The comment lines say how to change the minutes and how to turn it off.
    EXPECT_NE(text.find("# Starts the idle runner"), std::string::npos) << text;
    EXPECT_NE(text.find("Hidden=true in ~/.config/autostart/"), std::string::npos) << text;
}

TEST(DesktopEntry, OpensTheSettingsDialogWithTheInstalledIcon) {
    const InstalledTree& tree = InstalledTree::Get();
    auto keys = DesktopEntryKeys(ReadWholeFile(tree / "share/applications/orvandel.desktop"));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Orvandel");
    EXPECT_EQ(keys["Exec"], "orvandel /c");
    EXPECT_EQ(keys["Terminal"], "false");
    // The program the entry runs is the one installed in bin/.
    EXPECT_TRUE(
        std::filesystem::exists(tree / ("bin/" + keys["Exec"].substr(0, keys["Exec"].find(' ')))));
    // An icon given by name is looked up in the icon theme; every installed size carries it.
    ASSERT_EQ(keys["Icon"], "orvandel");
    for (const int size : kIconSizes) {
        const std::string dimension = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(std::filesystem::exists(
            tree / ("share/icons/hicolor/" + dimension + "/apps/" + keys["Icon"] + ".png")))
            << dimension;
    }
}

}  // namespace
}  // namespace packaging_test
