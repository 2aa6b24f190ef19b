// `cpack -G DEB`: a package of the installed files under /usr (and the autostart entry in /etc,
// marked as a configuration file) whose dependencies name the
// shared libraries the program links and the font package its dialogs need, with a stripped
// program, the licence and a changelog, which lintian passes without an error or a warning.
// The package is built once for the whole program, since that is the slow part.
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

// Regular files in the package as an install with the prefix /usr puts them: relative to /usr,
// and the configuration that belongs to /usr (in /etc) as etc/...; files elsewhere are reported as
// failures.
std::set<std::string> FilesAsInstalled(const std::string& package) {
    const ToolResult contents = RunTool({"dpkg-deb", "--contents", package});
    EXPECT_EQ(contents.status, 0) << contents.err;
    std::set<std::string> files;
    std::istringstream lines(contents.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '-') continue;
        const auto path = line.find("./usr/");
        const auto configuration = line.find("./etc/");
        if (path != std::string::npos)
            files.insert(line.substr(path + 6));
        else if (configuration != std::string::npos)
            files.insert(line.substr(configuration + 2));
        else
            ADD_FAILURE() << "outside /usr and /etc: " << line;
    }
    return files;
}

// The package, built into a temporary folder; empty when cpack failed (its output says why).
class BuiltPackage {
public:
    static const BuiltPackage& Get() {
        static const BuiltPackage built;
        return built;
    }
    const std::string& path() const { return m_path; }
    const ToolResult& cpack() const { return m_cpack; }

private:
    BuiltPackage()
        : m_cpack(RunTool({ORVANDEL_CPACK, "-G", "DEB", "--config",
                           kBuildDir + "/CPackConfig.cmake", "-B", m_folder.path().string()})) {
        if (m_cpack.status != 0) return;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            if (entry.path().extension() == ".deb") m_path = entry.path();
    }
    TemporaryFolder m_folder{"orvandel-deb"};
    ToolResult m_cpack;
    std::string m_path;
};

TEST(DebianPackage, HoldsTheInstalledFilesAndNamesTheirDependencies) {
    const BuiltPackage& built = BuiltPackage::Get();
    ASSERT_EQ(built.cpack().status, 0) << built.cpack().out << built.cpack().err;
    const std::string& package = built.path();
    ASSERT_FALSE(package.empty()) << built.cpack().out;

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

    EXPECT_EQ(FilesAsInstalled(package), kInstalledFiles);
}

// dpkg keeps an administrator's changes to what the package puts in /etc.
TEST(DebianPackage, MarksEveryFileInEtcAsAConfigurationFile) {
    const std::string& package = BuiltPackage::Get().path();
    ASSERT_FALSE(package.empty()) << BuiltPackage::Get().cpack().err;
    TemporaryFolder control("orvandel-deb-control");
    ASSERT_EQ(RunTool({"dpkg-deb", "--control", package, control.path().string()}).status, 0);
    std::set<std::string> inEtc;
    for (const std::string& file : kInstalledFiles)
        if (file.rfind("etc/", 0) == 0) inEtc.insert("/" + file);
    std::set<std::string> conffiles;
    std::istringstream lines(ReadWholeFile(control.path() / "conffiles"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) conffiles.insert(line);
    EXPECT_EQ(conffiles, inEtc);
    EXPECT_FALSE(inEtc.empty());
}

TEST(DebianPackage, LintianFindsNoErrorOrWarning) {
    if (RunTool({"lintian", "--version"}).status != 0) GTEST_SKIP() << "lintian is not installed";
    const std::string& package = BuiltPackage::Get().path();
    ASSERT_FALSE(package.empty()) << BuiltPackage::Get().cpack().err;
    // Errors and warnings fail the check; informational tags are printed but do not.
    const ToolResult lintian = RunTool({"lintian", "--fail-on", "error,warning", package});
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
    EXPECT_EQ(lintian.out.find("\nE: "), std::string::npos) << lintian.out;
    EXPECT_EQ(lintian.out.rfind("E: ", 0), std::string::npos) << lintian.out;
}

TEST(DebianPackage, ProgramIsStrippedAndTheLicenceComesWithIt) {
    const std::string& package = BuiltPackage::Get().path();
    ASSERT_FALSE(package.empty()) << BuiltPackage::Get().cpack().err;
    TemporaryFolder folder("orvandel-deb-x");
    ASSERT_EQ(RunTool({"dpkg-deb", "-x", package, folder.path().string()}).status, 0);
    const ToolResult sections =
        RunTool({"readelf", "--section-headers", (folder.path() / "usr/bin/orvandel").string()});
    ASSERT_EQ(sections.status, 0) << sections.err;
    EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << "not stripped";
    EXPECT_EQ(sections.out.find(".debug_"), std::string::npos) << "not stripped";

    // The copyright file carries the licence's text, line by line, in Debian's layout.
    const std::string copyright = ReadWholeFile(folder.path() / "usr/share/doc/orvandel/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/", 0), 0u);
    std::istringstream licence(ReadWholeFile(kSourceDir + "/LICENSE"));
    std::string line;
    int lines = 0;
    while (std::getline(licence, line)) {
        if (line.empty() || line == "MIT License" || line.rfind("Copyright", 0) == 0) continue;
        EXPECT_NE(copyright.find("\n " + line + "\n"), std::string::npos) << line;
        ++lines;
    }
    EXPECT_GT(lines, 10) << "the licence text is missing";
    EXPECT_NE(copyright.find("Copyright: 2026 The Orvandel developers\n"), std::string::npos)
        << copyright;
}

}  // namespace
}  // namespace packaging_test
