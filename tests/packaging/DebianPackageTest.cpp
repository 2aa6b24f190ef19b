// `cpack -G DEB`: a package of the installed files under /usr whose dependencies name the
// shared libraries the program links and the font package its dialogs need. One test, since
// building the package is the slow part.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

std::string Field(const std::string& package, const std::string& name) {
    const ToolResult field = RunTool({"dpkg-deb", "--field", package, name});
    return field.status == 0 ? field.out.substr(0, field.out.find_last_not_of('\n') + 1) : "";
}

std::set<std::string> PackageNames(const std::string& dependencyList) {
    std::set<std::string> names;
    std::istringstream list(dependencyList);
    std::string item;
    static const std::regex kName(R"(^\s*([a-z0-9][a-z0-9+.-]*))");
    while (std::getline(list, item, ',')) {
        std::smatch name;
        if (std::regex_search(item, name, kName)) names.insert(name[1]);
    }
    return names;
}

// Regular files in the package, relative to /usr; files elsewhere are reported as failures.
std::set<std::string> FilesUnderUsr(const std::string& package) {
    const ToolResult contents = RunTool({"dpkg-deb", "--contents", package});
    EXPECT_EQ(contents.status, 0) << contents.err;
    std::set<std::string> files;
    std::istringstream lines(contents.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '-') continue;
        const auto path = line.find("./usr/");
        if (path == std::string::npos)
            ADD_FAILURE() << "outside /usr: " << line;
        else
            files.insert(line.substr(path + 6));
    }
    return files;
}

TEST(DebianPackage, HoldsTheInstalledFilesAndNamesTheirDependencies) {
    TemporaryFolder folder("orvandel-deb");
    const ToolResult cpack =
        RunTool({ORVANDEL_CPACK, "-G", "DEB", "--config", kBuildDir + "/CPackConfig.cmake", "-B",
                 folder.path().string()});
    ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
    std::string package;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".deb") package = entry.path();
    ASSERT_FALSE(package.empty()) << cpack.out;

    EXPECT_EQ(Field(package, "Package"), "orvandel");
    EXPECT_EQ(Field(package, "Version"), ORVANDEL_VERSION ".0");
    EXPECT_EQ(std::filesystem::path(package).filename().string(),
              "orvandel_" ORVANDEL_VERSION ".0_" + Field(package, "Architecture") + ".deb");

    const std::string depends = Field(package, "Depends");
    const std::set<std::string> names = PackageNames(depends);
    for (const char* needed : {"fonts-dejavu-core", "libc6", "libx11-6", "libxext6", "libfreetype6",
                               "libfontconfig1", "libstdc++6"})
        EXPECT_TRUE(names.count(needed)) << needed << " missing from: " << depends;
    EXPECT_FALSE(names.count("libpng16-16")) << depends;

    EXPECT_EQ(FilesUnderUsr(package), kInstalledFiles);
}

}  // namespace
}  // namespace packaging_test
