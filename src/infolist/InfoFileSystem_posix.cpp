// The POSIX file system behind IInfoFileSystem, for native builds. errno is
// translated to the Windows codes so that the messages match the program's.
// POSIX has no sharing modes: a writer elsewhere does not block a save here.

#include "InfoFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <utility>
#include <vector>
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

// A new file beside `file` that no one else uses.
std::filesystem::path CreateTemporary(const std::filesystem::path& file, int& fdOut) {
    const std::string stem = file.filename().string() + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0;; ++attempt) {
        std::filesystem::path candidate = file;
        candidate.replace_filename(stem + std::to_string(attempt) + ".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fdOut = fd;
            return candidate;
        }
        if (errno != EEXIST || attempt >= 99) {
            Fail(errno, Step::Create);
        }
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

void SystemInfoFileSystem::ReplaceContent(const std::filesystem::path& file,
                                          const ContentChunks& nextChunk) {
    // Opening the file itself first gives the same failures as writing it in
    // place would (a missing folder, a folder of that name, no write access),
    // before a temporary file exists.
    struct stat before {};
    const bool existed = ::stat(file.c_str(), &before) == 0;
    {
        Fd target = OpenOrFail(file, O_WRONLY | O_CREAT, Step::Create);
        if (const int error = target.Close(); error != 0) {
            Fail(error, Step::Write);
        }
    }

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
    Fd out(rawFd);
    // The new file takes the place of the old one: keep who may read it.
    if (existed && ::fchmod(out.Get(), before.st_mode & 07777) != 0) {
        Fail(errno, Step::Write);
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
