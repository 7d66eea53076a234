// Load and save of 1,000,000 entries of 40 bytes through the POSIX file
// system, each against a baseline measured in the same run: reading the same
// file into memory and finding its line ends, and writing the same bytes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "InfoFile.h"
#include "InfoFileFormat.h"

namespace {

constexpr std::size_t kEntries = 1'000'000;
constexpr std::size_t kEntryBytes = 40;

class Fixture {
public:
    Fixture() {
        std::mt19937 random(20261218);
        std::uniform_int_distribution<int> byte(0x20, 0xFE);
        std::vector<std::string> entries(kEntries, std::string(kEntryBytes, ' '));
        for (std::string& entry : entries) {
            for (char& c : entry) {
                c = static_cast<char>(byte(random));
            }
        }
        list = InfoList(entries);
        bytes = SerializeInfoFile(list);

        std::string pattern =
            (std::filesystem::temp_directory_path() / "vonta-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        folder = pattern;
        SaveInfoFile(list, files, folder);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    InfoList list;
    std::string bytes;
    std::filesystem::path folder;
    SystemInfoFileSystem files;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// As the menu's Load: the list already holds the entries.
void BM_Load(benchmark::State& state) {
    Fixture& data = Data();
    InfoList list;
    for (auto _ : state) {
        LoadInfoFile(list, data.files, data.folder);
        benchmark::DoNotOptimize(list.Count());
    }
    if (list != data.list) {
        state.SkipWithError("loaded list differs");
    }
}

// As at start-up: nothing is loaded yet, every entry is allocated anew.
void BM_LoadIntoEmptyList(benchmark::State& state) {
    Fixture& data = Data();
    for (auto _ : state) {
        InfoList list;
        LoadInfoFile(list, data.files, data.folder);
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        list.Clear();
        // Hand the freed entries back now, as a fresh process has none to sort
        // out: otherwise the next load pays for this one's clean-up.
        ::malloc_trim(0);
        state.ResumeTiming();
    }
}

// The least any load has to do: read the file and find where its lines end.
void BM_ReadAndFindLineEnds(benchmark::State& state) {
    Fixture& data = Data();
    const std::string path = (data.folder / "info.txt").string();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat status {};
        ::fstat(fd, &status);
        std::string buffer(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
            if (got <= 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        ::close(fd);
        std::size_t lines = 0;
        const char* p = buffer.data();
        const char* const end = p + filled;
        while (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p))) {
            ++lines;
            p = static_cast<const char*>(cr) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
}

void BM_Save(benchmark::State& state) {
    Fixture& data = Data();
    for (auto _ : state) {
        SaveInfoFile(data.list, data.files, data.folder);
    }
}

// The least any save has to do: write the same bytes to a file.
void BM_RawWrite(benchmark::State& state) {
    Fixture& data = Data();
    const std::string path = (data.folder / "raw.txt").string();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        std::string_view rest = data.bytes;
        while (!rest.empty()) {
            const ssize_t written = ::write(fd, rest.data(), rest.size());
            if (written <= 0) {
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        ::close(fd);
    }
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadIntoEmptyList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndFindLineEnds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints as usual and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& reporter, const char* what, const char* measured,
                const char* baseline, double limit) {
    const auto m = reporter.seconds.find(measured);
    const auto b = reporter.seconds.find(baseline);
    if (m == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) {
        return;
    }
    const double ratio = m->second / b->second;
    std::printf("%s: %.2f (at most %.0f) %s\n", what, ratio, limit,
                ratio <= limit ? "ok" : "TOO SLOW");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n1,000,000 entries of 40 bytes, ratio to a baseline measured in this run\n");
    PrintRatio(reporter, "load / (read + find line ends)", "BM_Load", "BM_ReadAndFindLineEnds", 3);
    PrintRatio(reporter, "load into empty list / (read + find line ends)", "BM_LoadIntoEmptyList",
               "BM_ReadAndFindLineEnds", 3);
    PrintRatio(reporter, "save / raw write", "BM_Save", "BM_RawWrite", 3);
    benchmark::Shutdown();
    return 0;
}
