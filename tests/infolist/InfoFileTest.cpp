#include "InfoFile.h"

#include <gtest/gtest.h>

#include "FakeInfoFileSystem.h"
#include "InfoFileFormat.h"

namespace {

const std::filesystem::path kExeFolder = "/programs/vonta";
const std::filesystem::path kInfoPath = "/programs/vonta/info.txt";

class InfoFileTest : public testing::Test {
protected:
    InfoFileTest() { files.folders.insert(kExeFolder); }

    FakeInfoFileSystem files;
    InfoList list{{"stale", "unsaved"}};
};

template <typename F> EInOutError CaughtError(F&& action) {
    try {
        action();
    } catch (const EInOutError& error) {
        return error;
    }
    ADD_FAILURE() << "no EInOutError raised";
    return EInOutError(0);
}

TEST(InfoFilePath, IsTheExecutablesFolderWithInfoTxt) {
    EXPECT_EQ(InfoFilePath("/programs/vonta"), kInfoPath);
    EXPECT_EQ(InfoFilePath("/programs/vonta/"), kInfoPath);
}

TEST(EInOutErrorText, NamesTheCommonCodesAndNumbersTheOthers) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},     {3, "Invalid filename"}, {4, "Too many open files"},
        {5, "File access denied"}, {32, "I/O error 32"},    {112, "I/O error 112"},
        {0, "I/O error 0"},        {-1, "I/O error -1"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        const EInOutError error(code);
        EXPECT_STREQ(error.what(), text);
        EXPECT_EQ(error.ErrorCode(), code);
    }
}

TEST_F(InfoFileTest, LoadReplacesTheListWithTheFilesEntries) {
    files.files[kInfoPath] = "a\r\n\r\nb";
    LoadInfoFile(list, files, kExeFolder);
    EXPECT_EQ(list, InfoList({"a", "", "b"}));
}

TEST_F(InfoFileTest, LoadOfMissingFileEmptiesListAndCreatesEmptyFile) {
    LoadInfoFile(list, files, kExeFolder);
    EXPECT_TRUE(list.Empty());
    ASSERT_TRUE(files.files.contains(kInfoPath));
    EXPECT_EQ(files.files[kInfoPath], "");
}

TEST_F(InfoFileTest, FailedReadKeepsTheLinesReadBeforeIt) {
    files.files[kInfoPath] = "a\r\nb\r\ncut here";
    files.readPieceBytes = 6;
    files.readFailure = 112;
    files.failAfterPieces = 2;
    const EInOutError error = CaughtError([&] { LoadInfoFile(list, files, kExeFolder); });
    EXPECT_EQ(error.ErrorCode(), 112);
    EXPECT_EQ(list, InfoList({"a", "b"}));
}

TEST_F(InfoFileTest, FailedOpenLeavesListEmptyAndCarriesCode) {
    files.files[kInfoPath] = "a\r\n";
    files.readFailure = 32;
    const EInOutError error = CaughtError([&] { LoadInfoFile(list, files, kExeFolder); });
    EXPECT_EQ(error.ErrorCode(), 32);
    EXPECT_STREQ(error.what(), "I/O error 32");
    EXPECT_TRUE(list.Empty());
}

TEST_F(InfoFileTest, MissingFileThatCannotBeCreatedGivesNoListAndNoFile) {
    const std::filesystem::path missingFolder = "/nowhere";
    const EInOutError error = CaughtError([&] { LoadInfoFile(list, files, missingFolder); });
    EXPECT_EQ(error.ErrorCode(), 3);
    EXPECT_STREQ(error.what(), "Invalid filename");
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(files.files.empty());
}

TEST_F(InfoFileTest, SaveWritesExactBytesAndKeepsTheList) {
    list = InfoList({"x", "", std::string(300, 'L')});
    SaveInfoFile(list, files, kExeFolder);
    EXPECT_EQ(files.files[kInfoPath], "x\r\n\r\n" + std::string(255, 'L') + "\r\n");
    EXPECT_EQ(list.Text(2).size(), 300u);
}

TEST_F(InfoFileTest, SaveOfEmptyListGivesZeroBytes) {
    files.files[kInfoPath] = "old\r\n";
    list.Clear();
    SaveInfoFile(list, files, kExeFolder);
    EXPECT_EQ(files.files[kInfoPath], "");
}

TEST_F(InfoFileTest, FailedSaveKeepsOldFileAndListAndCarriesCode) {
    files.files[kInfoPath] = "old\r\n";
    files.replaceFailure = 112;
    const InfoList before = list;
    const EInOutError error = CaughtError([&] { SaveInfoFile(list, files, kExeFolder); });
    EXPECT_EQ(error.ErrorCode(), 112);
    EXPECT_EQ(files.files[kInfoPath], "old\r\n");
    EXPECT_EQ(list, before);
}

TEST_F(InfoFileTest, SaveThenLoadGivesTheSameListAndSavingTwiceTheSameFile) {
    list = InfoList({"a", "", "a\nb", "dup", "dup"});
    const InfoList saved = list;
    SaveInfoFile(list, files, kExeFolder);
    const std::string first = files.files[kInfoPath];
    SaveInfoFile(list, files, kExeFolder);
    EXPECT_EQ(files.files[kInfoPath], first);

    list.Append("unsaved change");
    LoadInfoFile(list, files, kExeFolder);
    EXPECT_EQ(list, saved);
}

// Closing writes only when the file would change: the load says whether the
// file was in its written form, and any change of the list since the last
// load or save counts.
TEST_F(InfoFileTest, SyncKnowsWhenTheFileHoldsWhatASaveWouldWrite) {
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: missing
        bool writtenForm;
    };
    const Case cases[] = {
        {"written form", "a\r\n\r\nb\r\n", true},
        {"missing, created empty", std::nullopt, true},
        {"empty", "", true},
        {"no final line end", "a\r\nb", false},
        {"lone CR", "a\rb\r\n", false},
        {"end-of-data byte", "a\r\n\x1A", false},
        {"cut line", std::string(256, 'c') + "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files.erase(kInfoPath);
        if (c.file) {
            files.files[kInfoPath] = *c.file;
        }
        InfoFileSync sync;
        EXPECT_FALSE(sync.InSync(list));
        sync.Loaded(list, LoadInfoFile(list, files, kExeFolder));
        EXPECT_EQ(sync.InSync(list), c.writtenForm);
        EXPECT_EQ(SerializeInfoFile(list) == files.files[kInfoPath], c.writtenForm);

        SaveInfoFile(list, files, kExeFolder);
        sync.Saved(list);
        EXPECT_TRUE(sync.InSync(list));
        list.Insert(0, "x");
        list.Delete(std::size_t{0});
        EXPECT_FALSE(sync.InSync(list)) << "a change, even one undone, counts";
        sync.Saved(list);
        list = InfoList(list.Entries());
        EXPECT_FALSE(sync.InSync(list)) << "an assigned list is another content";
        sync.Lost();
        EXPECT_FALSE(sync.InSync(list));
    }
}

TEST_F(InfoFileTest, FailedReadIsNeverInTheWrittenForm) {
    files.files[kInfoPath] = "a\r\nb\r\nc\r\n";
    files.readPieceBytes = 3;
    files.readFailure = 112;
    files.failAfterPieces = 1;
    InfoFileSync sync;
    try {
        sync.Loaded(list, LoadInfoFile(list, files, kExeFolder));
    } catch (const EInOutError&) {
        sync.Lost();
    }
    EXPECT_FALSE(sync.InSync(list));
    EXPECT_EQ(list, InfoList({"a"}));
}

} // namespace
