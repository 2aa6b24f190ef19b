// The installed XScreenSaver options file: well formed, in the structure the settings app
// reads, and offering every hack option with the ranges the settings dialog stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

const std::string kSchema = kSourceDir + "/tests/packaging/xscreensaver-config.rng";

std::string ConfigPath() {
    return (InstalledTree::Get() / "share/xscreensaver/config/orvandel.xml").string();
}

// The result of an XPath expression on the config, as xmllint prints it.
std::string XPath(const std::string& expression, const std::string& file = ConfigPath()) {
    const ToolResult result = RunTool({"xmllint", "--xpath", expression, file});
    if (result.status != 0) return "<xpath failed: " + result.err + ">";
    std::string value = result.out;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// The values of every attribute that XPath `attributes` selects.
std::vector<std::string> AttributeValues(const std::string& attributes) {
    const std::string printed = XPath(attributes);
    std::vector<std::string> values;
    static const std::regex kAttribute(R"re([-\w]+="([^"]*)")re");
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), kAttribute);
         it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

TEST(XScreenSaverConfig, IsWellFormedAndHasTheStructureTheSettingsAppReads) {
    const ToolResult wellFormed = RunTool({"xmllint", "--noout", ConfigPath()});
    EXPECT_EQ(wellFormed.status, 0) << wellFormed.err;
    const ToolResult valid = RunTool({"xmllint", "--noout", "--relaxng", kSchema, ConfigPath()});
    EXPECT_EQ(valid.status, 0) << valid.err;
}

// The structure check itself: it accepts options files in the forms XScreenSaver 6.06 ships
// (a pinned set in the source tree, so the verdict does not depend on which hacks this machine
// has installed), and rejects files the settings app could not use.
TEST(XScreenSaverConfig, StructureCheckAcceptsXScreenSaversOwnFilesAndRejectsBrokenOnes) {
    const std::string fixtures = kSourceDir + "/tests/packaging/xscreensaver-configs/";
    for (const char* name : {"slider-labelled-by-its-ends.xml", "gl-hack-with-every-control.xml",
                             "text-image-and-file-fields.xml"}) {
        const std::string file = fixtures + name;
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const ToolResult valid = RunTool({"xmllint", "--noout", "--relaxng", kSchema, file});
        EXPECT_EQ(valid.status, 0) << name << ": " << valid.err;
    }
    const std::string good = ReadWholeFile(ConfigPath());
    struct Breakage {
        const char* what;
        std::string from, to;
    };
    const Breakage breakages[] = {
        {"another root element", "<screensaver ", "<saver "},
        {"no label", "_label=\"Orvandel\"", ""},
        {"no command", "<command arg=\"--root\"/>", ""},
        {"a number without its % place", "arg=\"--count %\"", "arg=\"--count\""},
        {"a number without a default", "default=\"1\"", ""},
        {"an option that is not a switch", "arg-set=\"--fps\"", "arg-set=\"fps\""},
        {"no description", "<_description>", "<description>"},
    };
    TemporaryFolder folder;
    for (const Breakage& b : breakages) {
        std::string broken = good;
        const auto at = broken.find(b.from);
        ASSERT_NE(at, std::string::npos) << b.what;
        broken.replace(at, b.from.size(), b.to);
        if (b.from == "<_description>")
            broken.replace(broken.find("</_description>"), 15, "</description>");
        const std::filesystem::path file = folder.path() / "broken.xml";
        std::ofstream(file) << broken;
        const ToolResult check =
            RunTool({"xmllint", "--noout", "--relaxng", kSchema, file.string()});
        EXPECT_NE(check.status, 0) << b.what;
    }
}

TEST(XScreenSaverConfig, RunsTheInstalledProgramInHackMode) {
    EXPECT_EQ(XPath("string(/screensaver/@name)"), "orvandel");
    EXPECT_EQ(XPath("string(/screensaver/@_label)"), "Orvandel");
    EXPECT_EQ(AttributeValues("//command/@arg"), std::vector<std::string>{"--root"});
    EXPECT_TRUE(std::filesystem::exists(InstalledTree::Get() / "bin/orvandel"));
}

TEST(XScreenSaverConfig, OffersEveryHackOption) {
    std::set<std::string> switches;
    for (const std::string& arg : AttributeValues("//number/@arg | //@arg-set"))
        switches.insert(arg.substr(0, arg.find(' ')));
    const std::set<std::string> expected = {"--count", "--stars",   "--craft",     "--bounce",
                                            "--wrap",  "--desktop", "--starfield", "--fps"};
    EXPECT_EQ(switches, expected);
}

TEST(XScreenSaverConfig, NumbersCoverTheRangesTheSettingsDialogStores) {
    struct Range {
        const char* id;
        int low, high;
    };
    for (const Range& r : {Range{"count", 1, 40}, Range{"stars", 0, 1000}}) {
        const std::string number = "//number[@id='" + std::string(r.id) + "']";
        EXPECT_EQ(XPath("string(" + number + "/@low)"), std::to_string(r.low)) << r.id;
        EXPECT_EQ(XPath("string(" + number + "/@high)"), std::to_string(r.high)) << r.id;
        const int value = std::stoi(XPath("string(" + number + "/@default)"));
        EXPECT_GE(value, r.low) << r.id;
        EXPECT_LE(value, r.high) << r.id;
    }
}

// The entry without an argument is the one that leaves the stored setting alone.
TEST(XScreenSaverConfig, EveryMenuHasExactlyOneDefaultEntry) {
    const int menus = std::stoi(XPath("count(//select)"));
    EXPECT_EQ(menus, 3);
    for (int i = 1; i <= menus; ++i) {
        const std::string menu = "(//select)[" + std::to_string(i) + "]";
        EXPECT_EQ(XPath("count(" + menu + "/option[not(@arg-set)])"), "1") << menu;
        EXPECT_EQ(XPath("count(" + menu + "/option[not(@arg-set)][1]/preceding-sibling::option)"),
                  "0")
            << menu << ": the default comes first";
    }
}

TEST(XScreenSaverConfig, CraftMenuOffersEveryNonEmptySetOfTypesOnce) {
    const std::vector<std::string> args = AttributeValues("//select[@id='craft']/option/@arg-set");
    std::set<std::string> expected;
    for (int mask = 1; mask < 16; ++mask) {
        std::string digits;
        for (int type = 1; type <= 4; ++type)
            if (mask & (1 << (type - 1))) digits += char('0' + type);
        expected.insert("--craft " + digits);
    }
    EXPECT_EQ(std::set<std::string>(args.begin(), args.end()), expected);
    EXPECT_EQ(args.size(), expected.size());
}

}  // namespace
}  // namespace packaging_test
