// The POSIX file system for real, in a folder of the test's own.

#include "InfoFile.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/resource.h>

#include "TempFolder.h"

namespace {

using testing::ElementsAre;

class PosixInfoFileSystemTest : public testing::Test {
protected:
    std::filesystem::path InfoPath() const { return folder.Path() / "info.txt"; }

    template <typename F> int FailureCode(F&& action) {
        try {
            action();
        } catch (const EInOutError& error) {
            return error.ErrorCode();
        }
        ADD_FAILURE() << "no EInOutError raised";
        return 0;
    }

    TempFolder folder;
    SystemInfoFileSystem files;
    InfoList list{{"stale"}};
};

TEST_F(PosixInfoFileSystemTest, LoadOfMissingFileCreatesZeroByteFile) {
    LoadInfoFile(list, files, folder.Path());
    EXPECT_TRUE(list.Empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(InfoPath()));
    EXPECT_EQ(std::filesystem::file_size(InfoPath()), 0u);
}

TEST_F(PosixInfoFileSystemTest, SaveWritesExactBytesAndLeavesNoTemporaryFile) {
    WriteBytes(InfoPath(), std::string(5000, 'o'));
    list = InfoList({"x", "", "\xD0\xC2\xD0\xC5\xCF\xA2"});
    SaveInfoFile(list, files, folder.Path());
    EXPECT_EQ(ReadBytes(InfoPath()), "x\r\n\r\n\xD0\xC2\xD0\xC5\xCF\xA2\r\n");
    EXPECT_THAT(folder.Names(), ElementsAre("info.txt"));

    InfoList loaded;
    LoadInfoFile(loaded, files, folder.Path());
    EXPECT_EQ(loaded, list);
}

TEST_F(PosixInfoFileSystemTest, MissingFolderIsInvalidFilename) {
    const auto missing = folder.Path() / "missing";
    EXPECT_EQ(FailureCode([&] { LoadInfoFile(list, files, missing); }), 3);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(FailureCode([&] { SaveInfoFile(list, files, missing); }), 3);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(PosixInfoFileSystemTest, FolderNamedInfoTxtIsAccessDenied) {
    std::filesystem::create_directory(InfoPath());
    EXPECT_EQ(FailureCode([&] { LoadInfoFile(list, files, folder.Path()); }), 5);
    EXPECT_EQ(FailureCode([&] { SaveInfoFile(list, files, folder.Path()); }), 5);
    EXPECT_THAT(folder.Names(), ElementsAre("info.txt"));
}

// A file-size limit makes the write fail after part of the content is out:
// the old file must come through whole.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(PosixInfoFileSystemTest, SaveFailingPartWayKeepsOldFileAndLeavesNoTemporaryFile) {
    const std::string old = "old entry\r\n";
    WriteBytes(InfoPath(), old);
    list = InfoList(std::vector<std::string>(1000, std::string(100, 'n')));
    int code = 0;
    {
        const FileSizeLimit limit(4096);
        code = FailureCode([&] { SaveInfoFile(list, files, folder.Path()); });
    }
    EXPECT_EQ(code, 223);
    EXPECT_EQ(ReadBytes(InfoPath()), old);
    EXPECT_THAT(folder.Names(), ElementsAre("info.txt"));
}

TEST_F(PosixInfoFileSystemTest, SaveFailingPartWayWithoutOldFileLeavesNothing) {
    list = InfoList(std::vector<std::string>(1000, std::string(100, 'n')));
    {
        const FileSizeLimit limit(4096);
        EXPECT_EQ(FailureCode([&] { SaveInfoFile(list, files, folder.Path()); }), 223);
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(PosixInfoFileSystemTest, FileNobodyMayWriteIsRefusedAndStaysSo) {
    const std::string old = "old\r\n";
    WriteBytes(InfoPath(), old);
    ::chmod(InfoPath().c_str(), 0444);
    EXPECT_EQ(FailureCode([&] { SaveInfoFile(list, files, folder.Path()); }), 5);
    struct stat status {};
    ::stat(InfoPath().c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadBytes(InfoPath()), old);
    EXPECT_THAT(folder.Names(), ElementsAre("info.txt"));
}

TEST_F(PosixInfoFileSystemTest, SaveKeepsTheFilesMode) {
    WriteBytes(InfoPath(), "old\r\n");
    ::chmod(InfoPath().c_str(), 0640);
    SaveInfoFile(list, files, folder.Path());
    struct stat status {};
    ::stat(InfoPath().c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(InfoPath()), "stale\r\n");
}

TEST_F(PosixInfoFileSystemTest, TemporaryFilesOfEndedRunsAreRemovedAtTheNextSave) {
    WriteBytes(InfoPath(), "old\r\n");
    // No process has an id this high; the parent of the test runs.
    const std::string ended = "info.txt.999999999.0.tmp";
    const std::string running = "info.txt." + std::to_string(::getppid()) + ".0.tmp";
    WriteBytes(folder.Path() / ended, std::string(4096, 'x'));
    WriteBytes(folder.Path() / running, "y");
    WriteBytes(folder.Path() / "info.txt.bak", "z");
    SaveInfoFile(list, files, folder.Path());
    EXPECT_THAT(folder.Names(), testing::UnorderedElementsAre("info.txt", running, "info.txt.bak"));
}

// A folder that takes no new file (immutable, as only a privileged process
// can make it): the file itself is written in place.
TEST_F(PosixInfoFileSystemTest, FolderThatTakesNoNewFileIsWrittenInPlace) {
    WriteBytes(InfoPath(), std::string(5000, 'o'));
    WriteBytes(folder.Path() / "info.txt.999999999.0.tmp", "x");
    const std::string lock = "chattr +i '" + folder.Path().string() + "' 2>/dev/null";
    if (std::system(lock.c_str()) != 0) {
        GTEST_SKIP() << "chattr is not available here";
    }
    list = InfoList({"a", "", "longer entry"});
    const int code = [&] {
        try {
            SaveInfoFile(list, files, folder.Path());
        } catch (const EInOutError& error) {
            return error.ErrorCode();
        }
        return 0;
    }();
    std::system(("chattr -i '" + folder.Path().string() + "'").c_str());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(InfoPath()), "a\r\n\r\nlonger entry\r\n");
    // What cannot be removed stays; nothing new appeared.
    EXPECT_THAT(folder.Names(),
                testing::UnorderedElementsAre("info.txt", "info.txt.999999999.0.tmp"));
}

} // namespace
