// The Windows build's load, save and drag payload under Wine, each against a
// baseline of raw Win32 calls doing what any such operation must, measured in
// the same run; medians of the rounds. Prints each ratio with its goal.
//   bench_win.exe [rounds]
//  - load of 1,000,000 entries of 40 bytes into an empty list / ReadFile of
//    the same file in pieces through one reused 1 MiB buffer, finding its
//    line ends;
//  - save / the same bytes written to a new file, FlushFileBuffers, and
//    MoveFileEx with MOVEFILE_WRITE_THROUGH over the old one;
//  - GetData of a 255-byte entry (CF_TEXT and CF_UNICODETEXT, GlobalAlloc
//    and the code page conversion) / GlobalAlloc of the same size, a copy
//    of the same bytes, GlobalFree. GetData also checks the format and takes
//    a copy of the entry from the list: at most three times the bare block.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "InfoFile.h"
#include "InfoFileFormat.h"
#include "dd.h"

namespace {

constexpr std::size_t kEntries = 1'000'000;
constexpr std::size_t kEntryBytes = 40;

double NowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perMs;
}

// The median time of one call, over `rounds` rounds of `repeat` calls.
double MedianMs(int rounds, int repeat, const std::function<void()>& what) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const double t0 = NowMs();
        for (int i = 0; i < repeat; ++i)
            what();
        times.push_back((NowMs() - t0) / repeat);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(const char* what, double measured, double baseline, double goal) {
    const double ratio = measured / baseline;
    // Short operations in microseconds, so their figures still show.
    const bool micro = baseline < 0.1;
    const double scale = micro ? 1000.0 : 1.0;
    const char* unit = micro ? "us" : "ms";
    std::printf("%s: %.1f %s / %.1f %s = %.2f (goal <= %.1f) %s\n", what, measured * scale, unit,
                baseline * scale, unit, ratio, goal, ratio <= goal ? "ok" : "MISSED");
}

std::string Entries() {
    std::string bytes;
    bytes.reserve(kEntries * (kEntryBytes + 2));
    unsigned seed = 20261218;
    for (std::size_t i = 0; i < kEntries; ++i) {
        for (std::size_t k = 0; k < kEntryBytes; ++k) {
            seed = seed * 1103515245u + 12345u;
            bytes.push_back(static_cast<char>(0x20 + (seed >> 16) % 0x5F));
        }
        bytes += "\r\n";
    }
    return bytes;
}

void WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            std::exit(2);
        bytes.remove_prefix(written);
    }
}

std::size_t ReadAndFindLineEnds(const std::wstring& path, std::vector<char>& buffer) {
    HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    std::size_t lines = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
            got == 0)
            break;
        const char* p = buffer.data();
        const char* const end = p + got;
        while (const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p))) {
            ++lines;
            p = static_cast<const char*>(cr) + 1;
        }
    }
    CloseHandle(in);
    return lines;
}

void WriteFlushAndReplace(const std::wstring& path, std::string_view bytes) {
    const std::wstring temporary = path + L".tmp";
    HANDLE out = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    WriteAll(out, bytes);
    FlushFileBuffers(out);
    CloseHandle(out);
    MoveFileExW(temporary.c_str(), path.c_str(),
                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

class OneEntry final : public IDragEntrySource {
public:
    std::optional<std::string> FirstSelectedEntry() override { return std::string(255, 'x'); }
};

double GetDataMs(int rounds, CLIPFORMAT format) {
    TWinDragPlatform platform;
    OneEntry list;
    TDragDemoAppInterface demo(&list, platform);
    TComPtr<IDataObject> data = TDragDataObject::Create(demo);
    FORMATETC f{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return MedianMs(rounds, 2000, [&] {
        STGMEDIUM m{};
        if (data->GetData(&f, &m) != S_OK)
            std::exit(3);
        GlobalFree(m.hGlobal);
    });
}

double AllocCopyMs(int rounds, SIZE_T size) {
    const std::u16string wide(255, u'x');
    return MedianMs(rounds, 2000, [&] {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        void* p = GlobalLock(block);
        std::memcpy(p, wide.data(), size - (size > 256 ? 2 : 1));
        GlobalUnlock(block);
        GlobalFree(block);
    });
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    wchar_t tempPath[MAX_PATH];
    GetTempPathW(MAX_PATH, tempPath);
    const std::filesystem::path folder =
        std::filesystem::path(tempPath) /
        ("vonta-win-bench-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::wstring info = (folder / kInfoFileName).wstring();
    const std::wstring raw = (folder / L"raw.txt").wstring();
    const std::string bytes = Entries();
    {
        HANDLE out = CreateFileW(info.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        WriteAll(out, bytes);
        CloseHandle(out);
    }
    std::printf("%d rounds, medians; 1,000,000 entries of 40 bytes (%.1f MB)\n", rounds,
                static_cast<double>(bytes.size()) / 1e6);

    SystemInfoFileSystem files;
    InfoList loaded;
    std::vector<char> buffer(std::size_t{1} << 20);
    const double read = MedianMs(rounds, 1, [&] {
        if (ReadAndFindLineEnds(info, buffer) != kEntries)
            std::exit(5);
    });
    const double load = MedianMs(rounds, 1, [&] {
        InfoList list;
        LoadInfoFile(list, files, folder);
        if (list.Count() != kEntries)
            std::exit(4);
    });
    Report("load into an empty list / (read + find line ends)", load, read, 2);
    LoadInfoFile(loaded, files, folder);
    const double reload = MedianMs(rounds, 1, [&] { LoadInfoFile(loaded, files, folder); });
    Report("load into the loaded list / (read + find line ends)", reload, read, 2);

    const double write = MedianMs(rounds, 1, [&] { WriteFlushAndReplace(raw, bytes); });
    const double save = MedianMs(rounds, 1, [&] { SaveInfoFile(loaded, files, folder); });
    Report("save / (write + flush + write-through replace)", save, write, 1.5);

    Report("drag payload CF_TEXT, 255 bytes / (GlobalAlloc + copy)", GetDataMs(rounds, CF_TEXT),
           AllocCopyMs(rounds, 256), 3);
    Report("drag payload CF_UNICODETEXT, 255 bytes / (GlobalAlloc + copy)",
           GetDataMs(rounds, CF_UNICODETEXT), AllocCopyMs(rounds, 512), 3);

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
