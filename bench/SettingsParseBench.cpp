// Parsing a store file of 1 MiB (the largest the store reads) made of blank lines, of comment
// lines, or of values, as a read of a new version of the file does.
//
// kept_MB is the heap the parsed document holds while it lives, measured once per case;
// bytes_per_line is the same divided by the file's lines. The peak resident size of a whole run of
// one case is what `/usr/bin/time -v bench_SettingsParseBench --benchmark_filter=<case>` reports.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/win/registry/RegistryDocument.h"

using namespace win::registry;

namespace {

constexpr std::size_t kBytes = std::size_t(1) << 20;

std::string Header() {
    return "Windows Registry Editor Version 5.00\n\n"
           "[HKEY_CURRENT_USER\\Software\\Brackwyn\\Orvandel\\Settings]\n"
           "\"UfoCount\"=dword:00000028\n";
}

std::string Repeated(const std::string& line) {
    std::string text = Header();
    while (text.size() + line.size() <= kBytes) text += line;
    return text;
}

std::string Values() {
    std::string text = Header();
    char line[64];
    for (int i = 0;; ++i) {
        const int n =
            std::snprintf(line, sizeof line, "\"Value%07d\"=dword:%08x\n", i, unsigned(i));
        if (text.size() + std::size_t(n) > kBytes) return text;
        text += line;
    }
}

// Small blocks and the large ones malloc maps on their own.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void Parse(benchmark::State& state, const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    const std::size_t before = HeapInUse();
    std::optional<RegistryDocument> kept = RegistryDocument::Parse(text);
    const std::size_t held = HeapInUse() - before;
    if (!kept) {
        state.SkipWithError("the store did not parse");
        return;
    }
    kept.reset();
    for (auto _ : state) {
        std::optional<RegistryDocument> document = RegistryDocument::Parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.counters["kept_MB"] = double(held) / double(1 << 20);
    state.counters["bytes_per_line"] = double(held) / double(lines);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_ParseBlankLines(benchmark::State& state) { Parse(state, Repeated("\n")); }
void BM_ParseBlankCrLfLines(benchmark::State& state) { Parse(state, Repeated("\r\n")); }
void BM_ParseCommentLines(benchmark::State& state) { Parse(state, Repeated("; a remark\n")); }
void BM_ParseValues(benchmark::State& state) { Parse(state, Values()); }

BENCHMARK(BM_ParseBlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBlankCrLfLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCommentLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseValues)->Unit(benchmark::kMillisecond);

}  // namespace
