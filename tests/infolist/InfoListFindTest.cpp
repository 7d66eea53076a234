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

TEST(InfoListFind, RepeatingALetterStepsThroughTheEntriesThatBeginWithIt) {
    const InfoList list({"cab", "bee", "Cod", "ccc", "cup"});
    const AnsiCaseFolding ascii = AnsiCaseFolding::Ascii();
    struct Case {
        const char* typed;
        std::size_t start; // the focused entry, as the list asks after the first letter
        std::optional<std::size_t> found;
    } cases[] = {
        {"cc", 0, 3},   // an entry begins with all of it: that one
        {"ccc", 3, 3},  // still there
        {"cccc", 3, 4}, // no longer: the next "c" entry after the focused one
        {"cccc", 4, 0}, // wrapping
        {"bb", 1, 1},   // the only "b" entry stays
        {"ca", 2, 0},   // not a repetition: no stepping
        {"cd", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " from " + std::to_string(c.start));
        EXPECT_EQ(FindTypedEntry(list, c.typed, c.start, true, ascii), c.found);
    }
}

TEST(InfoListFind, TheListViewsTypeAheadStepsThroughEntriesOnTheSameLetter) {
    // The requests as the list view's type-ahead sends them while "c" is
    // typed again and again: the text typed so far, from the entry after
    // the focused one for the first letter and from the focused one after
    // that, wrapping; the focus moves to each answer.
    const InfoList list({"cab", "bee", "Cod", "ccc", "cup", "dog"});
    const AnsiCaseFolding ascii = AnsiCaseFolding::Ascii();
    std::size_t focused = 5;
    std::string typed;
    std::vector<std::size_t> visited;
    for (int key = 0; key < 6; ++key) {
        typed += 'c';
        const std::size_t start = typed.size() == 1 ? focused + 1 : focused;
        const auto found = AnswerListFind(list, {typed, start, true, true}, ascii);
        ASSERT_TRUE(found);
        focused = *found;
        visited.push_back(focused);
    }
    // "cc" and "ccc" find the entry that begins with them; then each "c" steps on.
    EXPECT_EQ(visited, (std::vector<std::size_t>{0, 3, 3, 4, 0, 2}));
    // A whole-entry request is no type-ahead: no stepping.
    EXPECT_EQ(AnswerListFind(list, {"cccc", 0, true, false}, ascii), std::nullopt);
    EXPECT_EQ(AnswerListFind(list, {"COD", 0, true, false}, ascii), 2u);
}

} // namespace
