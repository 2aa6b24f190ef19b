// Test support for the installed files: running a tool and collecting what it prints, a
// temporary folder, and one `cmake --install` of the build tree into a temporary prefix, shared
// by every test of the program.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace packaging_test {

inline const std::string kBuildDir = ORVANDEL_BUILD_DIR;
inline const std::string kSourceDir = ORVANDEL_SOURCE_DIR;

struct ToolResult {
    int status = -1;  // exit status; 128 + signal when killed; -1 when it could not start
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder under $TMPDIR (or /tmp), removed with everything in it by the destructor.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& stem = "orvandel-packaging") {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs `command` (argv[0] looked up in PATH) with `environment` added, and waits for it.
inline ToolResult RunTool(
    const std::vector<std::string>& command,
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ToolResult result;
    TemporaryFolder capture("orvandel-tool");
    if (command.empty() || capture.path().empty()) return result;
    const std::string outPath = capture.path() / "out", errPath = capture.path() / "err";
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    return result;
}

// Every regular file below `root`, as paths relative to it.
inline std::set<std::string> FilesBelow(const std::filesystem::path& root) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(root).string());
    return files;
}

// The files `cmake --install` puts into a prefix, relative to it.
inline const std::set<std::string> kInstalledFiles = {
    "bin/orvandel",
    "etc/xdg/autostart/orvandel-idle.desktop",
    "share/applications/orvandel.desktop",
    "share/doc/orvandel/changelog.gz",
    "share/doc/orvandel/copyright",
    "share/icons/hicolor/16x16/apps/orvandel.png",
    "share/icons/hicolor/32x32/apps/orvandel.png",
    "share/icons/hicolor/48x48/apps/orvandel.png",
    "share/icons/hicolor/64x64/apps/orvandel.png",
    "share/icons/hicolor/128x128/apps/orvandel.png",
    "share/icons/hicolor/256x256/apps/orvandel.png",
    "share/man/man6/orvandel.6.gz",
    "share/xscreensaver/config/orvandel.xml",
};

inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The build tree installed once into a temporary prefix, stripped as the README installs it, for
// the whole test program.
class InstalledTree {
public:
    static const InstalledTree& Get() {
        static const InstalledTree tree;
        return tree;
    }

    const std::filesystem::path& prefix() const { return m_folder.path(); }
    const ToolResult& install() const { return m_install; }
    std::filesystem::path operator/(const std::string& relative) const {
        return m_folder.path() / relative;
    }

private:
    InstalledTree()
        : m_install(RunTool({ORVANDEL_CMAKE, "--install", kBuildDir, "--prefix",
                             m_folder.path().string(), "--strip"})) {}

    TemporaryFolder m_folder;
    ToolResult m_install;
};

// The installed manual page, compressed.
inline std::string InstalledManPage() {
    return (InstalledTree::Get() / "share/man/man6/orvandel.6.gz").string();
}

// The installed page as man shows it, in plain ASCII and on lines wide enough that nothing is
// hyphenated. Rendered once; empty when man fails.
inline const std::string& RenderedManPage() {
    static const std::string page = [] {
        const ToolResult man =
            RunTool({"man", "-l", InstalledManPage()},
                    {{"LC_ALL", "C"}, {"MANWIDTH", "250"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
        return man.status == 0 && man.err.empty() ? man.out : std::string();
    }();
    return page;
}

}  // namespace packaging_test
