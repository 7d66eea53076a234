// The save policy over primitives that fail where asked: the paths that only
// some file systems take (a replace that moved the old file aside and then
// failed, as Windows' ReplaceFile can) keep at least one whole copy, and
// never remove the last one.

#include "InfoFileReplace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TemporaryFileName.h"

namespace {

class FakePrimitives final : public IFilePrimitives {
public:
    std::map<std::filesystem::path, std::string> files;
    // Replace moves the old file to the backup name and then fails with this.
    int failAfterMovingAside = 0;
    // Moves from these names fail.
    std::set<std::filesystem::path> unmovable;

    class Output final : public IOutput {
    public:
        Output(FakePrimitives& owner, std::filesystem::path file)
            : owner_(owner), file_(std::move(file)) {}
        void Write(std::string_view bytes) override { owner_.files[file_].append(bytes); }
        void Reserve(std::uint64_t) override {}
        void EndAt(std::uint64_t size) override { owner_.files[file_].resize(size); }
        void Flush() override {}
        void Close() override {}

    private:
        FakePrimitives& owner_;
        std::filesystem::path file_;
    };

    std::filesystem::path ThroughLinks(const std::filesystem::path& file) override { return file; }
    Facts Inspect(const std::filesystem::path& file) override {
        const auto found = files.find(file);
        if (found == files.end()) {
            return {};
        }
        return {Kind::File, false, found->second.size(), 0};
    }
    bool Probe(const std::filesystem::path& file) override {
        return !files.try_emplace(file).second;
    }
    Creation CreateNew(const std::filesystem::path& file,
                       std::unique_ptr<IOutput>& output) override {
        if (!files.try_emplace(file).second) {
            return Creation::NameTaken;
        }
        output = std::make_unique<Output>(*this, file);
        return Creation::Created;
    }
    std::unique_ptr<IOutput> OpenExisting(const std::filesystem::path& file) override {
        files[file].clear();
        return std::make_unique<Output>(*this, file);
    }
    void TakeOver(IOutput&, const std::filesystem::path&) override {}
    int Move(const std::filesystem::path& from, const std::filesystem::path& to,
             bool replace) override {
        if (unmovable.contains(from) || !files.contains(from) || (!replace && files.contains(to))) {
            return 5;
        }
        files[to] = files[from];
        files.erase(from);
        return 0;
    }
    Replacement Replace(const std::filesystem::path& file, const std::filesystem::path& replacement,
                        const std::filesystem::path& backup) override {
        Move(file, backup, true);
        if (failAfterMovingAside != 0) {
            return {failAfterMovingAside, true};
        }
        Move(replacement, file, true);
        return {};
    }
    bool Remove(const std::filesystem::path& file) noexcept override {
        return files.erase(file) != 0;
    }
    std::vector<std::string> Names(const std::filesystem::path& folder) override {
        std::vector<std::string> names;
        for (const auto& [path, bytes] : files) {
            if (path.parent_path() == folder) {
                names.push_back(path.filename().string());
            }
        }
        return names;
    }
    std::uint32_t ProcessId() override { return 7; }
    bool ProcessRuns(std::uint32_t processId) override { return processId == 7; }
};

const std::filesystem::path kFolder = "/exe";
const std::filesystem::path kFile = kFolder / "info.txt";
const std::filesystem::path kNew = kFolder / TemporaryFileName("info.txt", 7, 0);
const std::filesystem::path kBackup = kFolder / TemporaryFileName("info.txt", 7, kBackupAttempt);

int Save(FakePrimitives& files, std::string_view bytes) {
    bool given = false;
    try {
        ReplaceFileContent(files, kFile, bytes.size(), [&]() -> std::string_view {
            if (given) {
                return {};
            }
            given = true;
            return bytes;
        });
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return 0;
}

TEST(ReplaceFileContent, AReplaceThatMovedTheOldFileAsideEndsWithAWholeCopy) {
    struct Case {
        const char* what;
        std::set<std::filesystem::path> unmovable;
        int error;
        std::map<std::filesystem::path, std::string> after;
    };
    const Case cases[] = {
        {"the new file then goes in its place", {}, 0, {{kFile, "new"}}},
        {"or else the old one goes back", {kNew}, 5, {{kFile, "old"}}},
        // With the file's name empty, both copies stay for the next start.
        {"neither moves", {kNew, kBackup}, 5, {{kNew, "new"}, {kBackup, "old"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePrimitives files;
        files.files[kFile] = "old";
        files.failAfterMovingAside = 1176;
        files.unmovable = c.unmovable;
        EXPECT_EQ(Save(files, "new"), c.error);
        EXPECT_EQ(files.files, c.after);
    }
}

TEST(ReplaceFileContent, ANewFileIsMovedIntoPlaceAndAFailureLeavesNothing) {
    FakePrimitives files;
    EXPECT_EQ(Save(files, "first"), 0);
    EXPECT_EQ(files.files, (std::map<std::filesystem::path, std::string>{{kFile, "first"}}));

    FakePrimitives failing;
    failing.unmovable = {kNew};
    EXPECT_EQ(Save(failing, "first"), 5);
    EXPECT_TRUE(failing.files.empty());
}

} // namespace
