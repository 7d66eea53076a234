// The Windows file system behind IInfoFileSystem: wide paths, sharing modes
// as the program promises them (while it reads info.txt others may only read
// it; while it writes it, the same), and the error codes as Windows gives them.

#include "InfoFileSystem.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) noexcept : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    ~FileHandle() { Reset(); }
    explicit operator bool() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const noexcept { return handle_; }
    // 0, or the code of a failed close.
    DWORD Close() noexcept {
        const BOOL closed = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : ::GetLastError();
    }

private:
    void Reset() noexcept {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

    HANDLE handle_;
};

[[noreturn]] void Fail(DWORD code) {
    throw EInOutError(static_cast<int>(code));
}

// WriteFile takes at most a DWORD at a time.
constexpr std::size_t kMaxChunk = 1u << 30;
constexpr std::size_t kReadChunkBytes = std::size_t{1} << 20;

DWORD WriteAll(HANDLE file, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min(bytes.size(), kMaxChunk));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return ::GetLastError();
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

// A new file beside `file` that no one else uses; it exists when this returns.
std::filesystem::path CreateTemporary(const std::filesystem::path& file, FileHandle& out) {
    const std::wstring stem =
        file.filename().wstring() + L"." + std::to_wstring(::GetCurrentProcessId()) + L".";
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate = file;
        candidate.replace_filename(stem + std::to_wstring(attempt) + L".tmp");
        HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            out = FileHandle(handle);
            return candidate;
        }
        const DWORD code = ::GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt >= 99) {
            Fail(code);
        }
    }
}

} // namespace

bool SystemInfoFileSystem::IsFile(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void SystemInfoFileSystem::Read(const std::filesystem::path& file, const ContentSink& sink) {
    FileHandle in(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) {
        Fail(::GetLastError());
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(in.Get(), &size)) {
        Fail(::GetLastError());
    }
    // One piece-sized buffer, reused: a large file is never held whole.
    std::vector<char> buffer(kReadChunkBytes);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                        nullptr)) {
            Fail(::GetLastError());
        }
        if (got == 0 || !sink({buffer.data(), got}, static_cast<std::uint64_t>(size.QuadPart))) {
            break;
        }
    }
    if (const DWORD code = in.Close(); code != 0) {
        Fail(code);
    }
}

void SystemInfoFileSystem::CreateEmpty(const std::filesystem::path& file) {
    FileHandle out(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) {
        Fail(::GetLastError());
    }
    if (const DWORD code = out.Close(); code != 0) {
        Fail(code);
    }
}

void SystemInfoFileSystem::ReplaceContent(const std::filesystem::path& file,
                                          const ContentChunks& nextChunk) {
    // Opening info.txt itself for writing first, without emptying it, gives the
    // failures that writing it in place would (a writer elsewhere: sharing
    // violation; a missing folder; a folder of that name; a read-only file)
    // before any temporary file exists.
    bool existed = false;
    {
        FileHandle target(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target) {
            Fail(::GetLastError());
        }
        existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
        if (const DWORD code = target.Close(); code != 0) {
            Fail(code);
        }
    }

    // Declared before the handle it cleans up after, so the handle is closed
    // first: an open file cannot be deleted.
    struct Cleanup {
        const std::filesystem::path& target;
        bool targetIsNew;
        std::filesystem::path temporary;
        bool done = false;
        ~Cleanup() {
            if (done) {
                return;
            }
            if (!temporary.empty()) {
                ::DeleteFileW(temporary.c_str());
            }
            if (targetIsNew) {
                ::DeleteFileW(target.c_str());
            }
        }
    } cleanup{file, !existed, {}};

    FileHandle out(INVALID_HANDLE_VALUE);
    cleanup.temporary = CreateTemporary(file, out);
    for (std::string_view chunk = nextChunk(); !chunk.empty(); chunk = nextChunk()) {
        if (const DWORD code = WriteAll(out.Get(), chunk); code != 0) {
            Fail(code);
        }
    }
    // The new content must be on the disk before it takes the old one's place.
    if (!::FlushFileBuffers(out.Get())) {
        Fail(::GetLastError());
    }
    if (const DWORD code = out.Close(); code != 0) {
        Fail(code);
    }
    if (!::MoveFileExW(cleanup.temporary.c_str(), file.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Fail(::GetLastError());
    }
    cleanup.done = true;
}

std::filesystem::path ExecutableFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            Fail(::GetLastError());
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
}
