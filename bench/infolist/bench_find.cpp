// Type-to-find in 1,000,000 entries of 40 bytes: the worst case, where only
// the last entry begins with the typed text and the search runs through all
// of them, against a baseline of one pass that compares each entry's first
// byte.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "InfoListFind.h"
#include "../ratio_reporter.h"

namespace {

constexpr std::size_t kEntries = 1'000'000;

const InfoList& List() {
    static const InfoList list = [] {
        std::vector<std::string> entries;
        entries.reserve(kEntries);
        for (std::size_t i = 0; i + 1 < kEntries; ++i)
            entries.push_back("entry " + std::to_string(i) + " someone@example.com    ");
        entries.push_back("zulu, the last entry");
        return InfoList(std::move(entries));
    }();
    return list;
}

void BM_FindLastOfAMillion(benchmark::State& state) {
    const InfoList& list = List();
    const AnsiCaseFolding folding = AnsiCaseFolding::Ascii();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindEntryStartingWith(list, "Zu", 1, true, folding));
}
BENCHMARK(BM_FindLastOfAMillion)->Unit(benchmark::kMillisecond);

void BM_BaselineFirstBytes(benchmark::State& state) {
    const InfoList& list = List();
    for (auto _ : state) {
        std::size_t hits = 0;
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const std::string_view e = list.Text(i);
            hits += !e.empty() && e[0] == 'z';
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BaselineFirstBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // In the benchmarks' own unit, milliseconds.
    const double find = reporter.seconds["BM_FindLastOfAMillion"];
    const double baseline = reporter.seconds["BM_BaselineFirstBytes"];
    constexpr double kGoal = 2;
    if (find > 0 && baseline > 0) {
        const double ratio = find / baseline;
        std::printf("\n1,000,000 entries, ratio to a baseline measured in this run\n"
                    "find of the last entry / a pass over each entry's first byte: %.2f "
                    "(%.2f ms / %.2f ms, at most %.1f) %s\n",
                    ratio, find, baseline, kGoal, ratio <= kGoal ? "ok" : "TOO SLOW");
    }
    benchmark::Shutdown();
    return 0;
}
