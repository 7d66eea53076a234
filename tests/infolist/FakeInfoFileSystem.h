#pragma once
// An in-memory file system: folders, files with their bytes, and failures
// planned per call. Like the real one it refuses files in missing folders and
// raises the planned code before changing anything.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "InfoFileSystem.h"

class FakeInfoFileSystem : public IInfoFileSystem {
public:
    std::set<std::filesystem::path> folders;
    std::map<std::filesystem::path, std::string> files;

    std::size_t readPieceBytes = 7;
    std::optional<int> readFailure;
    int failAfterPieces = 0;
    std::optional<int> createFailure;
    std::optional<int> replaceFailure;

    bool IsFile(const std::filesystem::path& file) override { return files.contains(file); }

    // Hands the content over in pieces of readPieceBytes; a planned read
    // failure comes after failAfterPieces pieces.
    void Read(const std::filesystem::path& file, const ContentSink& sink) override {
        if (readFailure && failAfterPieces == 0) {
            throw EInOutError(*readFailure);
        }
        const auto found = files.find(file);
        if (found == files.end()) {
            throw EInOutError(FolderExists(file) ? 2 : 3);
        }
        const std::string_view content = found->second;
        int pieces = 0;
        for (std::size_t at = 0; at < content.size(); at += readPieceBytes) {
            if (!sink(content.substr(at, readPieceBytes), content.size())) {
                return;
            }
            if (readFailure && ++pieces == failAfterPieces) {
                throw EInOutError(*readFailure);
            }
        }
    }

    void CreateEmpty(const std::filesystem::path& file) override { Write(file, {}, createFailure); }

    // Like the real ones: all content is gathered before the file changes, so
    // a planned failure (as if the disk filled up) leaves the old content,
    // and so does a file no longer as `seen`.
    void ReplaceContent(const std::filesystem::path& file, std::uint64_t size,
                        const ContentChunks& nextChunk,
                        const std::optional<SeenFile>& seen) override {
        announcedSize = size;
        std::string bytes;
        for (std::string_view chunk = nextChunk(); !chunk.empty(); chunk = nextChunk()) {
            bytes.append(chunk);
            ++chunksWritten;
        }
        if (seen && IdentityOf(file) != seen->identity) {
            throw EFileChanged();
        }
        Write(file, bytes, replaceFailure);
    }

    // Any change of the content is a new identity here, also one a test
    // makes by assigning to `files`; `fileIds` stands for renames over it.
    std::map<std::filesystem::path, std::uint64_t> fileIds;
    std::optional<int> identityFailure;
    int identityCalls = 0;
    std::optional<FileIdentity> Identity(const std::filesystem::path& file) override {
        ++identityCalls;
        if (identityFailure) {
            throw EInOutError(*identityFailure);
        }
        return IdentityOf(file);
    }

    int chunksWritten = 0;
    std::uint64_t announcedSize = 0;

private:
    std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
        const auto found = files.find(file);
        if (found == files.end()) {
            return std::nullopt;
        }
        FileIdentity identity;
        identity.size = found->second.size();
        identity.lastWrite = static_cast<std::int64_t>(std::hash<std::string>{}(found->second));
        identity.fileId = fileIds[file];
        return identity;
    }

    bool FolderExists(const std::filesystem::path& file) const {
        return folders.contains(file.parent_path());
    }

    void Write(const std::filesystem::path& file, std::string_view bytes,
               const std::optional<int>& failure) {
        if (failure) {
            throw EInOutError(*failure);
        }
        if (!FolderExists(file)) {
            throw EInOutError(3);
        }
        if (folders.contains(file)) {
            throw EInOutError(5);
        }
        files[file] = std::string(bytes);
    }
};
