#pragma once
// What loading and saving info.txt need of the file system. Every failure is
// raised as EInOutError with the Windows error code, at the call that failed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "InfoFileError.h"

// Takes the content of a file piece by piece, each valid only during the
// call, with the file's size as found on opening (a hint); returns false when
// it needs no more.
using ContentSink = std::function<bool(std::string_view chunk, std::uint64_t fileSize)>;

// Hands out new content piece by piece; an empty piece ends it. Each piece
// stays valid until the next call.
using ContentChunks = std::function<std::string_view()>;

// What tells one state of a file from another without reading it: any write
// changes the last-write time, a rename over it the file's id.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t lastWrite = 0; // in the platform's units
    std::uint64_t fileId = 0;
    std::uint64_t volume = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class IInfoFileSystem {
public:
    virtual ~IInfoFileSystem() = default;

    // True for an existing file; false for a folder or nothing.
    virtual bool IsFile(const std::filesystem::path& file) = 0;
    // Reads the content from the start into `sink`, in pieces, while others
    // may read the file but not write it.
    virtual void Read(const std::filesystem::path& file, const ContentSink& sink) = 0;
    // Creates the file empty, or empties it if it appeared meanwhile.
    virtual void CreateEmpty(const std::filesystem::path& file) = 0;
    // Makes the chunks' bytes (`size` of them) the file's content in one
    // step: they are written to a temporary file beside it first, so a
    // failure leaves the previous content whole and no temporary file behind.
    // The file keeps its attributes and security. A read-only file, and one
    // another program holds open for writing, are refused before anything is
    // written. Where the folder takes no new file but the file itself may be
    // written, it is written in place, grown to its new size first. Temporary
    // files that earlier saves left behind are removed.
    virtual void ReplaceContent(const std::filesystem::path& file, std::uint64_t size,
                                const ContentChunks& nextChunk) = 0;
    // The file's identity now (through a link, its target's); nothing when
    // there is no such file. Opens nothing for reading and blocks no one.
    virtual std::optional<FileIdentity> Identity(const std::filesystem::path& file) = 0;
};

// The platform's own file system: Windows calls with wide paths, or POSIX
// calls whose errno is translated to the Windows codes.
class SystemInfoFileSystem final : public IInfoFileSystem {
public:
    bool IsFile(const std::filesystem::path& file) override;
    void Read(const std::filesystem::path& file, const ContentSink& sink) override;
    void CreateEmpty(const std::filesystem::path& file) override;
    void ReplaceContent(const std::filesystem::path& file, std::uint64_t size,
                        const ContentChunks& nextChunk) override;
    std::optional<FileIdentity> Identity(const std::filesystem::path& file) override;
};

#ifdef _WIN32
// The folder of the running executable: info.txt lives there whatever the
// current directory is.
std::filesystem::path ExecutableFolder();
#endif
