// The document with 1,000,000 entries of 40 bytes when info.txt changes in
// one line outside: the reload (no unsaved change) and the merge (an unsaved
// change at the other end), each against a load of the same file into a list
// that holds it already (Ctrl+L), measured in the same run; and the undo of
// deleting every entry, against its limit of a second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "InfoDocument.h"
#include "InfoFile.h"
#include "InfoFileFormat.h"
#include "../ratio_reporter.h"

namespace {

constexpr std::size_t kEntries = 1'000'000;
constexpr std::size_t kEntryBytes = 40;

class Fixture {
public:
    Fixture() {
        std::mt19937 random(20261219);
        std::uniform_int_distribution<int> byte(0x20, 0x7E);
        InfoList list;
        std::string entry(kEntryBytes, ' ');
        for (std::size_t i = 0; i < kEntries; ++i) {
            for (char& c : entry) {
                c = static_cast<char>(byte(random));
            }
            list.Append(entry);
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vonta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        folder = pattern;
        // Two versions of the file, one line apart near the end.
        SaveInfoFile(list, files, folder);
        std::filesystem::rename(folder / kInfoFileName, folder / "a.txt");
        list.SetText(kEntries - 10, std::string(kEntryBytes, 'b'));
        SaveInfoFile(list, files, folder);
        std::filesystem::rename(folder / kInfoFileName, folder / "b.txt");
        Put("a.txt");
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // As a sync engine writes: a new file renamed over info.txt.
    void Put(const char* version) {
        const std::filesystem::path staged = folder / "staged.tmp";
        std::filesystem::remove(staged);
        std::filesystem::create_hard_link(folder / version, staged);
        std::filesystem::rename(staged, folder / kInfoFileName);
    }

    std::filesystem::path folder;
    SystemInfoFileSystem files;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// The baseline: Ctrl+L of the same file into a list that holds it.
void BM_Load(benchmark::State& state) {
    Fixture& data = Data();
    InfoList list;
    LoadInfoFile(list, data.files, data.folder);
    for (auto _ : state) {
        LoadInfoFile(list, data.files, data.folder);
        benchmark::DoNotOptimize(list.Count());
    }
}

void TakeOutsideChange(benchmark::State& state, bool unsaved, OutsideChange expected) {
    Fixture& data = Data();
    data.Put("a.txt");
    InfoDocument document(data.files, data.folder);
    document.Load();
    if (unsaved) {
        document.SetText(0, "typed here and not saved");
    }
    bool b = false;
    for (auto _ : state) {
        state.PauseTiming();
        b = !b;
        data.Put(b ? "b.txt" : "a.txt");
        state.ResumeTiming();
        const OutsideResult result = document.CheckFile();
        if (result.kind != expected) {
            state.SkipWithError("the change was not taken as expected");
            break;
        }
    }
    if (document.Count() != kEntries) {
        state.SkipWithError("entries lost");
    }
}

void BM_OutsideReload(benchmark::State& state) {
    TakeOutsideChange(state, false, OutsideChange::Reloaded);
}

void BM_OutsideMerge(benchmark::State& state) {
    TakeOutsideChange(state, true, OutsideChange::Merged);
}

void BM_UndoDeleteAll(benchmark::State& state) {
    Fixture& data = Data();
    data.Put("a.txt");
    InfoDocument document(data.files, data.folder);
    document.Load();
    std::vector<std::size_t> all(kEntries);
    std::iota(all.begin(), all.end(), std::size_t{0});
    for (auto _ : state) {
        state.PauseTiming();
        document.Delete(all);
        state.ResumeTiming();
        document.Undo();
        benchmark::DoNotOptimize(document.Count());
    }
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OutsideReload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OutsideMerge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoDeleteAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatio(const RatioReporter& reporter, const char* what, const char* measured,
                const char* baseline, double limit) {
    const auto m = reporter.seconds.find(measured);
    const auto b = reporter.seconds.find(baseline);
    if (m == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) {
        return;
    }
    const double ratio = m->second / b->second;
    // In the benchmarks' unit, milliseconds.
    std::printf("%s: %.2f (%.1f ms / %.1f ms, at most %.1f) %s\n", what, ratio, m->second,
                b->second, limit, ratio <= limit ? "ok" : "TOO SLOW");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n1,000,000 entries of 40 bytes, one line changed outside, ratio to a load of "
                "the file measured in this run\n");
    PrintRatio(reporter, "reload / load", "BM_OutsideReload", "BM_Load", 2);
    PrintRatio(reporter, "merge / load", "BM_OutsideMerge", "BM_Load", 2);
    if (const auto undo = reporter.seconds.find("BM_UndoDeleteAll");
        undo != reporter.seconds.end()) {
        std::printf("undo of deleting every entry: %.1f ms (at most 1000 ms) %s\n", undo->second,
                    undo->second <= 1000 ? "ok" : "TOO SLOW");
    }
    benchmark::Shutdown();
    return 0;
}
