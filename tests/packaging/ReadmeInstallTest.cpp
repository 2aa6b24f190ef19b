// The README's install steps configure the program alone: its configure command, run as it
// stands, succeeds where GoogleTest and Google Benchmark cannot be found, as on a system that
// has only the packages the README names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

// The lines of the first sh block of the README's section `heading`, continuation lines joined.
std::vector<std::string> CommandsOfSection(const std::string& heading) {
    const std::string readme = ReadWholeFile(kSourceDir + "/README.md");
    const auto section = readme.find("\n## " + heading + "\n");
    if (section == std::string::npos) return {};
    const auto block = readme.find("```sh\n", section);
    const auto end = readme.find("\n```", block);
    if (block == std::string::npos || end == std::string::npos) return {};
    std::istringstream lines(readme.substr(block + 6, end - block - 6));
    std::vector<std::string> commands;
    std::string line, command;
    while (std::getline(lines, line)) {
        const bool continued = !line.empty() && line.back() == '\\';
        command += continued ? line.substr(0, line.size() - 1) : line;
        if (!continued) {
            commands.push_back(command);
            command.clear();
        }
    }
    return commands;
}

std::vector<std::string> Words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(ReadmeInstall, ConfiguresWithoutTheTestAndBenchmarkLibraries) {
    std::vector<std::string> configure;
    for (const std::string& command : CommandsOfSection("Install it")) {
        const std::vector<std::string> words = Words(command);
        if (words.size() > 1 && words[0] == "cmake" && words[1] == "-S") configure = words;
    }
    ASSERT_FALSE(configure.empty()) << "no \"cmake -S\" line among the README's install steps";

    // The command as the README gives it, run from the source tree into a folder of its own.
    TemporaryFolder folder("orvandel-readme");
    for (std::size_t i = 1; i + 1 < configure.size(); ++i) {
        if (configure[i] == "-S") configure[i + 1] = kSourceDir;
        if (configure[i] == "-B") configure[i + 1] = (folder.path() / "build").string();
    }
    configure[0] = ORVANDEL_CMAKE;
    configure.push_back("-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON");
    configure.push_back("-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON");
    const ToolResult run = RunTool(configure);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

}  // namespace
}  // namespace packaging_test
