// The find field's search and the paste's cutting, on a million entries:
//  - a search for "example" whose only match is the last of 1,000,000
//    entries of 40 bytes, against the least any search must do, one pass
//    over the same bytes (memchr for a byte that is not there);
//  - the same with double-byte entries (code page 936), where each place
//    the bytes match is checked against its entry's characters;
//  - 100,000 pasted lines cut into entries, against finding their line ends.
// The goals are absolute: 50 ms for the search, 1 s for the whole paste (of
// which this is the core's part).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../ratio_reporter.h"
#include "InfoListFill.h"
#include "InfoListSearch.h"

namespace {

constexpr std::size_t kEntries = 1'000'000;
constexpr std::size_t kPasted = 100'000;

InfoList MakeList(const std::string& filler, const std::string& last) {
    std::vector<std::string> entries;
    entries.reserve(kEntries);
    for (std::size_t i = 0; i + 1 < kEntries; ++i) {
        std::string e = "entry " + std::to_string(i) + filler;
        e.resize(40, ' ');
        entries.push_back(std::move(e));
    }
    entries.push_back(last);
    return InfoList(entries);
}

const InfoList& Western() {
    static const InfoList list = MakeList(" someone@exampel.com, Exam", "support@EXAMPLE.com");
    return list;
}

// "中文" and "例子" (例 is c0 fd) among letters; the match is "例子" at the end.
const InfoList& Chinese() {
    static const InfoList list =
        MakeList(" \xd6\xd0\xce\xc4\xc0\xfd some text \xd7\xd3\xc0", "\xc0\xfd\xd7\xd3 last");
    return list;
}

AnsiCaseFolding Gbk() {
    AnsiCaseFolding f = AnsiCaseFolding::Ascii();
    for (int b = 0x81; b <= 0xFE; ++b)
        f.leadByte[static_cast<std::size_t>(b)] = true;
    return f;
}

void BM_SearchExampleAtTheEnd(benchmark::State& state) {
    const AnsiCaseFolding folding = AnsiCaseFolding::Ascii();
    for (auto _ : state) {
        const auto found =
            FindEntryContaining(Western(), "example", 0, SearchDirection::Forward, folding);
        if (found != kEntries - 1)
            state.SkipWithError("wrong entry");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchExampleAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_SearchBackwardsToTheTop(benchmark::State& state) {
    const AnsiCaseFolding folding = AnsiCaseFolding::Ascii();
    for (auto _ : state) {
        const auto found = FindEntryContaining(Western(), "example", kEntries - 2,
                                               SearchDirection::Backward, folding);
        if (found != kEntries - 1)
            state.SkipWithError("wrong entry");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchBackwardsToTheTop)->Unit(benchmark::kMillisecond);

void BM_SearchDoubleByteAtTheEnd(benchmark::State& state) {
    const AnsiCaseFolding folding = Gbk();
    for (auto _ : state) {
        const auto found = FindEntryContaining(Chinese(), "\xc0\xfd\xd7\xd3", 0,
                                               SearchDirection::Forward, folding);
        if (found != kEntries - 1)
            state.SkipWithError("wrong entry");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchDoubleByteAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_BaselineScan(benchmark::State& state) {
    const std::string_view bytes = Western().AllBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(bytes.data(), '\x01', bytes.size()));
}
BENCHMARK(BM_BaselineScan)->Unit(benchmark::kMillisecond);

const std::string& PastedText() {
    static const std::string text = [] {
        std::string t;
        for (std::size_t i = 0; i < kPasted; ++i)
            t += "pasted line " + std::to_string(i) + " someone@example.com\r\n";
        return t;
    }();
    return text;
}

void BM_SplitPastedLines(benchmark::State& state) {
    const CodePageLayout layout;
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitIntoEntries(PastedText(), layout));
}
BENCHMARK(BM_SplitPastedLines)->Unit(benchmark::kMillisecond);

void BM_BaselineFindLineEnds(benchmark::State& state) {
    const std::string& text = PastedText();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const char *p = text.data(), *end = p + text.size();
             (p = static_cast<const char*>(
                  std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
             ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_BaselineFindLineEnds)->Unit(benchmark::kMillisecond);

void Print(const RatioReporter& r, const char* what, const char* measured, const char* baseline,
           double goalMs) {
    const auto m = r.seconds.find(measured);
    const auto b = r.seconds.find(baseline);
    if (m == r.seconds.end() || b == r.seconds.end() || b->second <= 0)
        return;
    // Times in the benchmarks' unit, milliseconds.
    const double ms = m->second;
    std::printf("%s: %.2f ms, %.1f x the baseline (%.2f ms); goal at most %.0f ms %s\n", what, ms,
                m->second / b->second, b->second, goalMs, ms <= goalMs ? "ok" : "TOO SLOW");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n1,000,000 entries of 40 bytes; baseline: one memchr pass over the same bytes\n");
    Print(reporter, "search for \"example\", found at the last entry", "BM_SearchExampleAtTheEnd",
          "BM_BaselineScan", 50);
    Print(reporter, "the same backwards, round the top", "BM_SearchBackwardsToTheTop",
          "BM_BaselineScan", 50);
    Print(reporter, "a double-byte search (code page 936) found at the last entry",
          "BM_SearchDoubleByteAtTheEnd", "BM_BaselineScan", 50);
    std::printf("\n100,000 pasted lines; baseline: finding their line ends with memchr\n");
    Print(reporter, "cutting them into entries", "BM_SplitPastedLines", "BM_BaselineFindLineEnds",
          1000);
    benchmark::Shutdown();
    return 0;
}
