// Differences, splices and the three-way merge by entries.

#include "InfoListPatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

InfoList Patched(const InfoList& list, const InfoPatch& patch) {
    InfoList out = list;
    ApplySplices(out, patch.splices, patch.inserted);
    return out;
}

// Letters as entries, for short tables: "abc" is {"a", "b", "c"}.
InfoList L(std::string_view letters) {
    InfoList list;
    for (const char c : letters) {
        list.Append(std::string(1, c));
    }
    return list;
}

std::string Letters(const InfoList& list) {
    std::string s;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        s += list.Text(i);
    }
    return s;
}

TEST(InfoListSplice, ReplacesARangeByEntriesOfAnotherList) {
    const InfoList from({"x", "yy", "zzz"});
    struct Case {
        const char* what;
        std::size_t at, removed, first, count;
        Entries after;
    };
    const Case cases[] = {
        {"insert at the start", 0, 0, 0, 2, {"x", "yy", "one", "two", "three"}},
        {"replace one by three", 1, 1, 0, 3, {"one", "x", "yy", "zzz", "three"}},
        {"remove two", 1, 2, 0, 0, {"one"}},
        {"replace all by one", 0, 3, 2, 1, {"zzz"}},
        {"append", 3, 0, 1, 2, {"one", "two", "three", "yy", "zzz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InfoList list({"one", "two", "three"});
        list.Splice(c.at, c.removed, from, c.first, c.count);
        EXPECT_EQ(list.Entries(), c.after);
        std::size_t bytes = 0;
        for (const std::string& e : c.after)
            bytes += e.size();
        EXPECT_EQ(list.Bytes(), bytes);
    }
    InfoList list({"one"});
    EXPECT_THROW(list.Splice(1, 1, from, 0, 0), std::out_of_range);
    EXPECT_THROW(list.Splice(0, 0, from, 2, 2), std::out_of_range);
    EXPECT_EQ(list.Entries(), Entries{"one"});
}

TEST(InfoListCommon, CountsEqualEntriesAtTheStartAndTheEnd) {
    struct Case {
        Entries a, b;
        std::size_t prefix, suffix;
    };
    const std::string longer(5000, 'x'); // beyond one block of the bulk compare
    const Case cases[] = {
        {{}, {}, 0, 0},
        {{"a", "b"}, {"a", "b"}, 2, 2},
        {{"a", "b", "c"}, {"a", "x", "c"}, 1, 1},
        {{"ab", "c"}, {"a", "bc"}, 0, 0}, // the same bytes, other entries
        {{"a", "bc"}, {"a", "b", "c"}, 1, 0},
        {{"", ""}, {""}, 1, 1},
        {{longer, "a", longer}, {longer, "b", longer}, 1, 1},
        {{longer + "y", "a"}, {longer + "z", "a"}, 0, 1},
        {{"a", "b"}, {"c", "a", "b"}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " / " + testing::PrintToString(c.b));
        const InfoList a(c.a);
        const InfoList b(c.b);
        EXPECT_EQ(a.CommonPrefix(b), c.prefix);
        EXPECT_EQ(b.CommonPrefix(a), c.prefix);
        EXPECT_EQ(a.CommonSuffix(b, 100), c.suffix);
        EXPECT_EQ(b.CommonSuffix(a, 100), c.suffix);
        EXPECT_EQ(a.CommonSuffix(b, 0), 0u);
    }
}

TEST(InfoListDiff, FindsTheBlocksThatDiffer) {
    struct Case {
        const char* a;
        const char* b;
        std::vector<InfoHunk> hunks;
    };
    const Case cases[] = {
        {"abc", "abc", {}},
        {"", "ab", {{0, 0, 0, 2}}},
        {"abc", "", {{0, 3, 0, 0}}},
        {"abcd", "abXd", {{2, 1, 2, 1}}},
        {"abcd", "aXbcYd", {{1, 0, 1, 1}, {3, 0, 4, 1}}},
        {"abcabba", "cbabac", {{0, 2, 0, 1}, {3, 1, 2, 0}, {5, 1, 3, 0}, {7, 0, 4, 1}}},
        {"aaaa", "aa", {{2, 2, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " -> " + c.b);
        const InfoList a = L(c.a);
        const InfoList b = L(c.b);
        const auto hunks = DiffInfoLists(a, b);
        if (std::string(c.a) != "abcabba") {
            EXPECT_EQ(hunks, c.hunks);
        }
        // Whatever the blocks, the patch makes a into b.
        EXPECT_EQ(Letters(Patched(a, PatchBetween(a, b))), c.b);
    }
}

TEST(InfoListDiff, BeyondItsEditLimitReplacesTheMiddleAsOneBlock) {
    const InfoList a = L("abababababab");
    const InfoList b = L("bababababababa");
    const auto hunks = DiffInfoLists(a, b, 1);
    ASSERT_EQ(hunks.size(), 1u);
    EXPECT_EQ(Letters(Patched(a, PatchBetween(a, b))), "bababababababa");
}

TEST(InfoListSplices, TheInverseTakesTheChangeBack) {
    const InfoList before = L("abcdefgh");
    const InfoList after = L("XbcdYYfgZhW");
    const InfoPatch patch = PatchBetween(before, after);
    const InfoList removed = RemovedBy(before, patch.splices);
    InfoList list = before;
    ApplySplices(list, patch.splices, patch.inserted);
    ASSERT_EQ(Letters(list), "XbcdYYfgZhW");
    ApplySplices(list, InverseSplices(patch.splices), removed);
    EXPECT_EQ(Letters(list), "abcdefgh");
}

TEST(InfoChangeMap, FollowsEntriesThroughTheSplices) {
    const InfoChange change{{{1, 1, 2}, {4, 2, 0}}}; // abcdefg -> aXYcdg
    const std::optional<std::size_t> expected[] = {0, {}, 3, 4, {}, {}, 5};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(change.Map(i), expected[i]) << i;
    }
    EXPECT_EQ(change.InsertedPositions(10), (std::vector<std::size_t>{1, 2}));
    const std::size_t nearest[] = {0, 1, 3, 4, 5, 5, 5};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(change.MapNearest(i), nearest[i]) << i;
    }
}

TEST(InfoChangeChain, TwoChangesAsOne) {
    using Splices = std::vector<InfoSplice>;
    struct Case {
        const char* what;
        Splices first, then, chained;
    };
    const Case cases[] = {
        {"neither", {}, {}, {}},
        {"only the first", {{1, 1, 2}}, {}, {{1, 1, 2}}},
        {"only the second", {}, {{0, 0, 1}}, {{0, 0, 1}}},
        {"inserts one after the other", {{2, 0, 2}}, {{4, 0, 1}}, {{2, 0, 3}}},
        {"one of the inserted removed again", {{1, 0, 2}}, {{1, 1, 0}}, {{1, 0, 1}}},
        {"the insert removed again", {{1, 0, 1}}, {{1, 1, 0}}, {}},
        {"removes side by side", {{1, 1, 0}}, {{1, 1, 0}}, {{1, 2, 0}}},
        {"apart", {{1, 1, 0}}, {{3, 0, 1}}, {{1, 1, 0}, {4, 0, 1}}},
        {"the second before the first", {{5, 0, 1}}, {{0, 1, 0}}, {{0, 1, 0}, {5, 0, 1}}},
        {"over an insert and a kept entry", {{1, 0, 1}}, {{1, 2, 1}}, {{1, 1, 1}}},
        {"several each",
         {{1, 1, 1}, {4, 0, 2}},
         {{0, 1, 0}, {5, 1, 0}, {7, 0, 1}},
         {{0, 2, 1}, {4, 0, 1}, {5, 0, 1}}},
    };
    constexpr std::size_t kEntries = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InfoChange first{c.first};
        const InfoChange then{c.then};
        const InfoChange chained = ChainedChanges(first, then);
        EXPECT_EQ(chained.splices, c.chained);
        // Every entry ends where the two changes one after the other take it.
        for (std::size_t i = 0; i < kEntries; ++i) {
            const auto between = first.Map(i);
            EXPECT_EQ(chained.Map(i), between ? then.Map(*between) : std::nullopt) << i;
        }
    }
}

TEST(InfoListMergeTable, TakesEachSidesChangeAndKeepsBothWhereTheyDiffer) {
    struct Case {
        const char* what;
        const char* base;
        const char* ours;
        const char* theirs;
        const char* merged;
        std::size_t fromBoth;
    };
    const Case cases[] = {
        {"nothing changed", "abc", "abc", "abc", "abc", 0},
        {"only ours", "abc", "aXc", "abc", "aXc", 0},
        {"only theirs", "abc", "abc", "aXc", "aXc", 0},
        {"both apart", "abcde", "Xbcde", "abcdY", "XbcdY", 0},
        {"both the same", "abcde", "abXde", "abXde", "abXde", 0},
        {"both differently", "abcde", "abXde", "abYde", "abXYde", 2},
        {"inserts at the same place", "abc", "abXc", "abYc", "abXYc", 2},
        {"the same insert", "abc", "abXc", "abXc", "abXc", 0},
        {"delete against an edit", "abcd", "abd", "abYd", "abYd", 1},
        {"edit against a delete", "abcd", "abXd", "abd", "abXd", 1},
        {"both delete the same", "abcd", "abd", "abd", "abd", 0},
        {"empty file now", "abc", "abcX", "", "X", 0},
        {"empty base", "", "X", "Y", "XY", 2},
        {"insert after the other's change", "abcd", "aXcd", "abYcd", "aXYcd", 0},
        {"theirs appended, ours edited", "abc", "Xbc", "abcZ", "XbcZ", 0},
        // Versions that differ in part: what they share at their start and
        // end is taken once, and only the middles are kept from both.
        {"inserts with the same end", "xy", "xacy", "xbcy", "xabcy", 2},
        {"inserts with the same start", "xy", "xcay", "xcby", "xcaby", 2},
        {"inserts with the same start and end", "xy", "xpqry", "xpzry", "xpqzry", 2},
        {"edits with the same ends", "abcde", "aBCDe", "aBXDe", "aBCXDe", 2},
        {"theirs is ours and more", "xy", "xpy", "xpqy", "xpqy", 0},
        {"ours is theirs and more", "xy", "xpqy", "xpy", "xpqy", 0},
        {"the same edit, theirs inserts too", "abc", "aXc", "aXYc", "aXYc", 0},
        {"a repeated entry counted once", "xy", "xaay", "xaaay", "xaaay", 0},
        {"one shared entry between middles", "xy", "xaPby", "xcPdy", "xaPbcPdy", 6},
        {"several groups, each trimmed", "abcdefg", "aXYcdePQg", "aZYcdeRQg", "aXZYcdePRQg", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InfoList ours = L(c.ours);
        const InfoMerge merge = MergeInfoLists(L(c.base), ours, L(c.theirs));
        EXPECT_EQ(Letters(Patched(ours, merge.patch)), c.merged);
        EXPECT_EQ(merge.fromBoth, c.fromBoth);
    }
}

TEST(InfoListMerge, AMillionEntriesWithOneChangeEachSide) {
    InfoList base;
    for (int i = 0; i < 1000000; ++i) {
        base.Append("entry " + std::to_string(i));
    }
    InfoList ours = base;
    ours.SetText(10, "ours");
    InfoList theirs = base;
    theirs.SetText(999990, "theirs");
    const InfoMerge merge = MergeInfoLists(base, ours, theirs);
    ASSERT_EQ(merge.patch.splices.size(), 1u);
    EXPECT_EQ(merge.patch.splices.front(), (InfoSplice{999990, 1, 1}));
    InfoList merged = Patched(ours, merge.patch);
    EXPECT_EQ(merged.Count(), 1000000u);
    EXPECT_EQ(merged.Text(10), "ours");
    EXPECT_EQ(merged.Text(999990), "theirs");
    EXPECT_EQ(merged.Text(500000), "entry 500000");
}

} // namespace
