// Reading one setting through the profile functions, as the scene set-up and the settings run do
// at each point of use, from stores of 1 KB, 64 KB and 1 MB (the largest the store reads).
//
// Unchanged: the file stays as it is between reads. vs_stat is the time per read divided by the
// time of one stat of the same file, timed for as many calls right after the case.
// AfterEdit: the file's modification time moves on before every read, so that each read finds a
// new version of the file. vs_read is the time per read divided by the time of the same
// timestamp change plus reading the file's bytes with read(2).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"

namespace {

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp("Orvandel") { SetRegistryKey("Brackwyn"); }
};

// A store of about `bytes` bytes: the eight settings, then another program's key of values.
std::string MakeStore(std::size_t bytes) {
    std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn]\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel]\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
        "\"Background\"=dword:00000001\n\"Movement\"=dword:00000000\n"
        "\"UfoCount\"=dword:00000028\n\"Type1\"=dword:00000001\n\"Type2\"=dword:00000001\n"
        "\"Type3\"=dword:00000001\n\"Type4\"=dword:00000001\n\"Stars\"=dword:000003e8\n\n"
        "[HKEY_CURRENT_USER\\Software\\Other\\Program]\n";
    char line[64];
    for (int i = 0; text.size() + 40 < bytes; ++i) {
        std::snprintf(line, sizeof line, "\"Value%07d\"=dword:%08x\n", i, unsigned(i));
        text += line;
    }
    return text + "\n";
}

// A store file of its own for one benchmark, named by ORVANDEL_REGISTRY while it lives.
class StoreFile {
public:
    explicit StoreFile(std::size_t bytes) {
        std::string pattern = std::filesystem::temp_directory_path() / "orvandel-bench-XXXXXX";
        m_dir = mkdtemp(pattern.data());
        m_path = m_dir + "/user.reg";
        std::ofstream(m_path, std::ios::binary) << MakeStore(bytes);
        setenv("ORVANDEL_REGISTRY", m_path.c_str(), 1);
    }
    ~StoreFile() {
        unsetenv("ORVANDEL_REGISTRY");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::string& path() const { return m_path; }

    // Moves the modification time on by a microsecond, as an edit would.
    void Touch() {
        m_tick += 1000;
        const timespec times[2] = {
            {0, UTIME_OMIT},
            {1'700'000'000 + m_tick / 1'000'000'000, long(m_tick % 1'000'000'000)}};
        utimensat(AT_FDCWD, m_path.c_str(), times, 0);
    }

private:
    std::string m_dir, m_path;
    long long m_tick = 0;
};

double SecondsOf(const std::chrono::steady_clock::duration& d) {
    return std::chrono::duration<double>(d).count();
}

void BM_ProfileReadUnchanged(benchmark::State& state) {
    StoreFile store(std::size_t(state.range(0)));
    BenchApp app;
    app.GetProfileInt("Settings", "UfoCount", 1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(app.GetProfileInt("Settings", "UfoCount", 1));
    const auto reads = std::chrono::steady_clock::now() - start;

    struct stat info {};
    const auto baseStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(stat(store.path().c_str(), &info));
    const auto stats = std::chrono::steady_clock::now() - baseStart;
    state.counters["vs_stat"] = SecondsOf(reads) / SecondsOf(stats);
}

void BM_ProfileReadAfterEdit(benchmark::State& state) {
    StoreFile store(std::size_t(state.range(0)));
    BenchApp app;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        store.Touch();
        benchmark::DoNotOptimize(app.GetProfileInt("Settings", "UfoCount", 1));
    }
    const auto reads = std::chrono::steady_clock::now() - start;

    std::vector<char> buffer(std::size_t(state.range(0)) + 4096);
    const auto baseStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        store.Touch();
        const int fd = open(store.path().c_str(), O_RDONLY);
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
    const auto plain = std::chrono::steady_clock::now() - baseStart;
    state.counters["vs_read"] = SecondsOf(reads) / SecondsOf(plain);
}

BENCHMARK(BM_ProfileReadUnchanged)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_ProfileReadAfterEdit)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
