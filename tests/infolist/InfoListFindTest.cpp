#include "InfoListFind.h"

#include <gtest/gtest.h>

namespace {

// Code page 936 as far as the search cares: GBK lead bytes 0x81-0xFE; the
// second byte of "中" (d6 d0) and of "丁" (b6 a1) lie outside ASCII, but the
// second byte of "丂" (81 40) and "乀" (81 41 = 'A') fall on ASCII.
AnsiCaseFolding Gbk() {
    AnsiCaseFolding f = AnsiCaseFolding::Ascii();
    for (int b = 0x81; b <= 0xFE; ++b)
        f.leadByte[static_cast<std::size_t>(b)] = true;
    return f;
}

struct FindCase {
    const char* name;
    std::vector<std::string> entries;
    std::string prefix;
    std::size_t start;
    bool wrap;
    std::optional<std::size_t> found;
    FindMatch match = FindMatch::Prefix;
};

TEST(InfoListFind, FindsTheNextEntryThatStartsWithTheTypedText) {
    const std::vector<std::string> words = {"alpha", "bravo", "Charlie", "charlie two", "delta"};
    const FindCase cases[] = {
        // clang-format off
        {"from the start", words, "ch", 0, true, 2},
        {"case folded both ways", words, "CH", 0, true, 2},
        {"next after the start", words, "c", 3, true, 3},
        {"wraps to the top", words, "b", 2, true, 1},
        {"no wrap stops at the end", words, "b", 2, false, std::nullopt},
        {"start past the end counts as the top", words, "a", 9, false, 0},
        {"longer than every entry", words, "alphabet", 0, true, std::nullopt},
        {"whole entry", words, "delta", 0, true, 4},
        {"whole entry only", words, "CHARLIE", 3, true, 2, FindMatch::WholeEntry},
        {"empty prefix finds nothing", words, "", 0, true, std::nullopt},
        {"empty list", {}, "a", 0, true, std::nullopt},
        {"empty entries are skipped", {"", "x"}, "x", 0, true, 1},
        {"non-letters are exact", {"[a", "{a"}, "{", 0, true, 1},
        // clang-format on
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindEntryStartingWith(InfoList(c.entries), c.prefix, c.start, c.wrap,
                                        AnsiCaseFolding::Ascii(), c.match),
                  c.found);
    }
}

TEST(InfoListFind, DoubleByteCharactersMatchOnlyThemselves) {
    // "乀" is 81 41: its second byte is 'A' and must not match "乁" (81 61 = 'a').
    const InfoList list({"\x81\x61x", "\x81\x41y", "\xd6\xd0\xce\xc4", "a"});
    const AnsiCaseFolding gbk = Gbk();
    EXPECT_EQ(FindEntryStartingWith(list, "\x81\x41", 0, true, gbk), 1u);
    EXPECT_EQ(FindEntryStartingWith(list, "\xd6\xd0", 0, true, gbk), 2u);
    // The same bytes under a single-byte table fold 'a' and 'A' together.
    EXPECT_EQ(FindEntryStartingWith(list, "\x81\x41", 0, true, AnsiCaseFolding::Ascii()), 0u);
    // The letter after a double-byte character still folds.
    EXPECT_EQ(FindEntryStartingWith(list, "\x81\x41Y", 0, true, gbk), 1u);
}

} // namespace
