// The file's identity through the platform's own file system, natively and
// under Wine: what changes it and what does not, and a missing file; a save
// told an identity the file no longer has writes nothing.

#include "InfoFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TempFolder.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(FileIdentity, ChangesWithEachWriteAndRenameAndIsNothingForAMissingFile) {
    TempFolder folder;
    SystemInfoFileSystem files;
    const std::filesystem::path info = folder.Path() / "info.txt";
    EXPECT_EQ(files.Identity(info), std::nullopt);
    EXPECT_EQ(files.Identity(folder.Path()), std::nullopt) << "a folder is no file";

    Write(info, "a\r\n");
    const auto first = files.Identity(info);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 3u);
    EXPECT_EQ(files.Identity(info), first) << "looking changes nothing";
    InfoList list;
    LoadInfoFile(list, files, folder.Path());
    EXPECT_EQ(files.Identity(info), first) << "reading changes nothing";

    // The same size written again, a moment later (coarse clocks).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write(info, "b\r\n");
    const auto rewritten = files.Identity(info);
    ASSERT_TRUE(rewritten);
    EXPECT_NE(rewritten, first);

    // Another file renamed over it, as editors and sync engines write.
    const std::filesystem::path staged = folder.Path() / "staged";
    Write(staged, "b\r\n");
    const auto stagedIdentity = files.Identity(staged);
    std::filesystem::rename(staged, info);
    const auto renamed = files.Identity(info);
    ASSERT_TRUE(renamed);
    EXPECT_NE(renamed, rewritten);
    EXPECT_EQ(renamed->fileId, stagedIdentity->fileId);

    // A save of ours is a new identity too, which the document then knows.
    SaveInfoFile(InfoList({"c"}), files, folder.Path());
    EXPECT_NE(files.Identity(info), renamed);

    std::filesystem::remove(info);
    EXPECT_EQ(files.Identity(info), std::nullopt);
}

TEST(FileIdentity, ASaveWritesOverNoFileThatIsNotAsSeen) {
    TempFolder folder;
    SystemInfoFileSystem files;
    const std::filesystem::path info = folder.Path() / "info.txt";
    const InfoList mine({"mine"});
    Write(info, "a\r\n");
    const SeenFile seen{files.Identity(info)};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write(info, "theirs\r\n"); // another program, after the look
    EXPECT_THROW(SaveInfoFile(mine, files, folder.Path(), seen), EFileChanged);
    EXPECT_EQ(ReadBytes(info), "theirs\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"info.txt"}) << "no temporary file stays";

    SaveInfoFile(mine, files, folder.Path(), SeenFile{files.Identity(info)});
    EXPECT_EQ(ReadBytes(info), "mine\r\n");

    // Seen missing: a file there now is another program's.
    EXPECT_THROW(SaveInfoFile(InfoList({"x"}), files, folder.Path(), SeenFile{}), EFileChanged);
    EXPECT_EQ(ReadBytes(info), "mine\r\n");
    std::filesystem::remove(info);
    SaveInfoFile(InfoList({"x"}), files, folder.Path(), SeenFile{});
    EXPECT_EQ(ReadBytes(info), "x\r\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"info.txt"});
}

} // namespace
