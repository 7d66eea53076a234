// The Windows file system behind IInfoFileSystem: wide paths, sharing modes
// as the program promises them (while it reads info.txt others may only read
// it; while it writes it, the same), and the error codes as Windows gives them.

#include "InfoFileSystem.h"

#include "TemporaryFileName.h"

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

// The attempt number in the name of the backup that a replace keeps of the old
// file until the new one is in place; above any a temporary file takes.
constexpr int kBackupAttempt = 999;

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
// Null when the folder takes no new file (no right to create one): the save
// may then write the file in place.
std::filesystem::path CreateTemporary(const std::filesystem::path& file, FileHandle& out) {
    const std::string name = file.filename().string();
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate = file;
        candidate.replace_filename(TemporaryFileName(name, ::GetCurrentProcessId(), attempt));
        HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            out = FileHandle(handle);
            return candidate;
        }
        const DWORD code = ::GetLastError();
        if (code == ERROR_ACCESS_DENIED) {
            return {};
        }
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt >= 99) {
            Fail(code);
        }
    }
}

// Temporary files of earlier saves that ended without cleaning up (a killed
// run) are removed. One that a running save still writes cannot be deleted:
// it is open without delete sharing.
void RemoveLeftOverTemporaries(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::filesystem::path pattern =
        file.parent_path() / (file.filename().wstring() + L".*.tmp");
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        // The pattern matches more than our names; ours are ASCII.
        const std::wstring_view wide = found.cFileName;
        if (std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return c >= 0x80; })) {
            continue;
        }
        const std::string narrow(wide.begin(), wide.end());
        const std::filesystem::path leftOver = file.parent_path() / found.cFileName;
        const auto owner = TemporaryFileOwner(narrow, name);
        if (owner && *owner != ::GetCurrentProcessId()) {
            ::DeleteFileW(leftOver.c_str());
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Not every implementation of ReplaceFile carries the attributes over (Wine's
// does not): the ones a user sets are put back. The archive bit stays as the
// write left it, so backups still see the change.
void KeepAttributes(const std::filesystem::path& file, DWORD before) {
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD now = ::GetFileAttributesW(file.c_str());
    if (before == INVALID_FILE_ATTRIBUTES || now == INVALID_FILE_ATTRIBUTES ||
        (now & kKept) == (before & kKept)) {
        return;
    }
    const DWORD wanted = (now & ~(kKept | FILE_ATTRIBUTE_NORMAL)) | (before & kKept);
    ::SetFileAttributesW(file.c_str(), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
}

// Moves the file pointer to `offset` and ends the file there.
DWORD EndFileAt(HANDLE file, std::uint64_t offset) noexcept {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
        return ::GetLastError();
    }
    return 0;
}

// The save where the folder takes no new file but the file itself may be
// written: not in one step, so the file is first grown to the new size (a
// full disk then refuses before a byte of the old content is overwritten).
void WriteInPlace(const std::filesystem::path& file, std::uint64_t size,
                  const ContentChunks& nextChunk) {
    FileHandle out(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) {
        Fail(::GetLastError());
    }
    LARGE_INTEGER oldSize{};
    if (!::GetFileSizeEx(out.Get(), &oldSize)) {
        Fail(::GetLastError());
    }
    if (size > static_cast<std::uint64_t>(oldSize.QuadPart)) {
        if (const DWORD code = EndFileAt(out.Get(), size); code != 0) {
            EndFileAt(out.Get(), static_cast<std::uint64_t>(oldSize.QuadPart));
            Fail(code);
        }
    }
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(out.Get(), start, nullptr, FILE_BEGIN)) {
        Fail(::GetLastError());
    }
    std::uint64_t written = 0;
    for (std::string_view chunk = nextChunk(); !chunk.empty(); chunk = nextChunk()) {
        if (const DWORD code = WriteAll(out.Get(), chunk); code != 0) {
            Fail(code);
        }
        written += chunk.size();
    }
    if (const DWORD code = EndFileAt(out.Get(), written); code != 0) {
        Fail(code);
    }
    if (!::FlushFileBuffers(out.Get())) {
        Fail(::GetLastError());
    }
    if (const DWORD code = out.Close(); code != 0) {
        Fail(code);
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

void SystemInfoFileSystem::ReplaceContent(const std::filesystem::path& file, std::uint64_t size,
                                          const ContentChunks& nextChunk) {
    // A read-only file is refused as Windows refuses to write it; the check is
    // explicit because a privileged process may be let through, and the save
    // must never make such a file writable by replacing it.
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Fail(ERROR_ACCESS_DENIED);
    }
    // Opening info.txt itself for writing first, without emptying it, gives the
    // failures that writing it in place would (a writer elsewhere: sharing
    // violation; a missing folder; a folder of that name; a protected file)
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
    RemoveLeftOverTemporaries(file);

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
    if (cleanup.temporary.empty()) {
        WriteInPlace(file, size, nextChunk);
        cleanup.done = true;
        return;
    }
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
    if (!existed) {
        if (!::MoveFileExW(cleanup.temporary.c_str(), file.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            Fail(::GetLastError());
        }
        cleanup.done = true;
        return;
    }
    // ReplaceFile gives the new file the old one's attributes and security. It
    // is given a backup name of ours: without one it may leave a name of its
    // own behind (Wine does), and with one a failure leaves both files whole.
    std::filesystem::path backup = file;
    backup.replace_filename(
        TemporaryFileName(file.filename().string(), ::GetCurrentProcessId(), kBackupAttempt));
    if (!::ReplaceFileW(file.c_str(), cleanup.temporary.c_str(), backup.c_str(), 0, nullptr,
                        nullptr)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file went to the backup name and the new one did not take
            // its place: put the new one there, or else the old one back.
            cleanup.done = true;
            if (!::MoveFileExW(cleanup.temporary.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) {
                const DWORD moveCode = ::GetLastError();
                ::MoveFileExW(backup.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH);
                ::DeleteFileW(cleanup.temporary.c_str());
                Fail(moveCode);
            }
        } else {
            // The old file is still in its place: a backup made is not needed.
            if (::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
                ::DeleteFileW(backup.c_str());
            }
            Fail(code);
        }
    }
    ::DeleteFileW(backup.c_str());
    cleanup.done = true;
    KeepAttributes(file, attributes);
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

std::optional<FileIdentity> SystemInfoFileSystem::Identity(const std::filesystem::path& file) {
    // No access to the content: sharing modes of other programs do not apply.
    // A folder opens too (and is then no file) instead of failing.
    FileHandle handle(::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return std::nullopt;
        }
        Fail(code);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.Get(), &info)) {
        Fail(::GetLastError());
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    identity.lastWrite =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    identity.fileId = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.volume = info.dwVolumeSerialNumber;
    return identity;
}
