// The POSIX file system behind IInfoFileSystem, for native builds. errno is
// translated to the Windows codes so that the messages match the program's.
// POSIX has no sharing modes: a writer elsewhere does not block a save here.

#include "InfoFileSystem.h"

#include "TemporaryFileName.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <utility>
#include <vector>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows error codes that the messages of EInOutError know about.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;
constexpr int kFileExists = 80;
constexpr int kDiskFull = 112;
constexpr int kFileTooLarge = 223;

enum class Step { Open, Create, Read, Write };

constexpr std::size_t kReadChunkBytes = std::size_t{1} << 20;

// With O_CREAT, ENOENT can only mean a missing folder: Windows says "path not found".
int WindowsCode(int error, Step step) {
    switch (error) {
    case ENOENT:
        return step == Step::Create ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kPathNotFound;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return kAccessDenied;
    case EEXIST:
        return kFileExists;
    case ENOSPC:
    case EDQUOT:
        return kDiskFull;
    case EFBIG:
        return kFileTooLarge;
    default:
        return step == Step::Read ? kReadFault : kWriteFault;
    }
}

[[noreturn]] void Fail(int error, Step step) {
    throw EInOutError(WindowsCode(error, step));
}

class Fd {
public:
    explicit Fd(int fd) noexcept : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&&) = delete;
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const noexcept { return fd_; }
    // Closes now and reports the failure of the close, which can carry a
    // delayed write error.
    int Close() noexcept {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

Fd OpenOrFail(const std::filesystem::path& file, int flags, Step step) {
    const int fd = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(errno, step);
    }
    return Fd(fd);
}

// 0 or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// A new file beside `file` that no one else uses; an empty path when the
// folder takes no new file (the save may then write the file in place).
std::filesystem::path CreateTemporary(const std::filesystem::path& file, int& fdOut) {
    const std::string name = file.filename().string();
    const auto pid = static_cast<std::uint32_t>(::getpid());
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate = file;
        candidate.replace_filename(TemporaryFileName(name, pid, attempt));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fdOut = fd;
            return candidate;
        }
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return {};
        }
        if (errno != EEXIST || attempt >= 99) {
            Fail(errno, Step::Create);
        }
    }
}

// Temporary files of saves whose process no longer runs (a killed run).
void RemoveLeftOverTemporaries(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator it(file.parent_path(), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const auto owner = TemporaryFileOwner(it->path().filename().string(), name);
        if (!owner || *owner == static_cast<std::uint32_t>(::getpid())) {
            continue;
        }
        const bool gone = ::kill(static_cast<pid_t>(*owner), 0) != 0 && errno == ESRCH;
        if (gone && it->is_regular_file(error)) {
            ::unlink(it->path().c_str());
        }
    }
}

// The save where the folder takes no new file: in place, grown to the new
// size first so that a full disk refuses before the old content is touched.
void WriteInPlace(const std::filesystem::path& file, std::uint64_t size,
                  const ContentChunks& nextChunk) {
    Fd out = OpenOrFail(file, O_WRONLY, Step::Open);
    struct stat status {};
    if (::fstat(out.Get(), &status) != 0) {
        Fail(errno, Step::Write);
    }
    const auto oldSize = static_cast<std::uint64_t>(status.st_size);
    if (size > oldSize) {
        const int error = ::posix_fallocate(out.Get(), 0, static_cast<off_t>(size));
        if (error != 0 && error != EINVAL && error != EOPNOTSUPP) {
            ::ftruncate(out.Get(), static_cast<off_t>(oldSize));
            Fail(error, Step::Write);
        }
    }
    std::uint64_t written = 0;
    for (std::string_view chunk = nextChunk(); !chunk.empty(); chunk = nextChunk()) {
        if (const int error = WriteAll(out.Get(), chunk); error != 0) {
            Fail(error, Step::Write);
        }
        written += chunk.size();
    }
    if (::ftruncate(out.Get(), static_cast<off_t>(written)) != 0 || ::fsync(out.Get()) != 0) {
        Fail(errno, Step::Write);
    }
    if (const int error = out.Close(); error != 0) {
        Fail(error, Step::Write);
    }
}

} // namespace

bool SystemInfoFileSystem::IsFile(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void SystemInfoFileSystem::Read(const std::filesystem::path& file, const ContentSink& sink) {
    Fd fd = OpenOrFail(file, O_RDONLY, Step::Open);
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        Fail(errno, Step::Read);
    }
    if (S_ISDIR(status.st_mode)) {
        Fail(EISDIR, Step::Open);
    }
    // One piece-sized buffer, reused: a large file is never held whole.
    std::vector<char> buffer(kReadChunkBytes);
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno, Step::Read);
        }
        if (got == 0 || !sink({buffer.data(), static_cast<std::size_t>(got)},
                              static_cast<std::uint64_t>(status.st_size))) {
            break;
        }
    }
    if (const int error = fd.Close(); error != 0) {
        Fail(error, Step::Read);
    }
}

void SystemInfoFileSystem::CreateEmpty(const std::filesystem::path& file) {
    Fd fd = OpenOrFail(file, O_WRONLY | O_CREAT | O_TRUNC, Step::Create);
    if (const int error = fd.Close(); error != 0) {
        Fail(error, Step::Write);
    }
}

void SystemInfoFileSystem::ReplaceContent(const std::filesystem::path& file, std::uint64_t size,
                                          const ContentChunks& nextChunk) {
    struct stat before {};
    const bool existed = ::stat(file.c_str(), &before) == 0;
    // A file nobody may write is refused as Windows refuses a read-only one,
    // also for a privileged process, which the system would let through.
    if (existed && S_ISREG(before.st_mode) && (before.st_mode & 0222) == 0) {
        Fail(EACCES, Step::Open);
    }
    // Opening the file itself first gives the same failures as writing it in
    // place would (a missing folder, a folder of that name, no write access),
    // before a temporary file exists.
    {
        Fd target = OpenOrFail(file, O_WRONLY | O_CREAT, Step::Create);
        if (const int error = target.Close(); error != 0) {
            Fail(error, Step::Write);
        }
    }
    RemoveLeftOverTemporaries(file);

    // Declared before the file it cleans up after, so the file is closed first.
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
                ::unlink(temporary.c_str());
            }
            if (targetIsNew) {
                ::unlink(target.c_str());
            }
        }
    } cleanup{file, !existed, {}};

    int rawFd = -1;
    cleanup.temporary = CreateTemporary(file, rawFd);
    if (cleanup.temporary.empty()) {
        WriteInPlace(file, size, nextChunk);
        cleanup.done = true;
        return;
    }
    Fd out(rawFd);
    // The new file takes the place of the old one: keep who may read it and
    // whose it is (the owner only where the process may give it away).
    if (existed) {
        if (::fchmod(out.Get(), before.st_mode & 07777) != 0) {
            Fail(errno, Step::Write);
        }
        if (::fchown(out.Get(), before.st_uid, before.st_gid) != 0 && errno != EPERM) {
            Fail(errno, Step::Write);
        }
    }
    for (std::string_view chunk = nextChunk(); !chunk.empty(); chunk = nextChunk()) {
        if (const int error = WriteAll(out.Get(), chunk); error != 0) {
            Fail(error, Step::Write);
        }
    }
    if (const int error = out.Close(); error != 0) {
        Fail(error, Step::Write);
    }
    if (::rename(cleanup.temporary.c_str(), file.c_str()) != 0) {
        Fail(errno, Step::Write);
    }
    cleanup.done = true;
}

std::optional<FileIdentity> SystemInfoFileSystem::Identity(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        throw EInOutError(WindowsCode(errno, Step::Open));
    }
    if (!S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.size = static_cast<std::uint64_t>(st.st_size);
    identity.lastWrite = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                         static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    identity.fileId = static_cast<std::uint64_t>(st.st_ino);
    identity.volume = static_cast<std::uint64_t>(st.st_dev);
    return identity;
}
