#include "InfoList.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

TEST(InfoList, KeepsOrderAndDuplicates) {
    InfoList list;
    for (const char* text : {"b", "a", "b", ""}) {
        list.Append(text);
    }
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"b", "a", "b", ""}));
    list.SetText(3, "z");
    list.Delete(0);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"a", "b", "z"}));
}

TEST(InfoList, PositionsPastTheEndAreRefusedAndChangeNothing) {
    InfoList list({"a", "b"});
    EXPECT_THROW((void)list.Text(2), std::out_of_range);
    EXPECT_THROW(list.SetText(2, "x"), std::out_of_range);
    EXPECT_THROW(list.Delete(std::size_t{2}), std::out_of_range);
    EXPECT_THROW(list.Insert(3, "x"), std::out_of_range);
    const std::size_t bad[] = {0, 5};
    EXPECT_THROW(list.Delete(bad), std::out_of_range);
    const std::size_t unordered[] = {1, 0};
    EXPECT_THROW(list.Delete(unordered), std::invalid_argument);
    EXPECT_EQ(list, InfoList({"a", "b"}));
}

TEST(InfoList, BulkDeleteEqualsDeletingFirstSelectedRepeatedly) {
    const std::vector<std::string> entries = {"0", "1", "2", "3", "4", "5", "6"};
    const std::vector<std::vector<std::size_t>> selections = {
        {}, {0}, {6}, {0, 6}, {1, 2, 3}, {0, 1, 2, 3, 4, 5, 6}, {1, 4, 5}};
    for (const auto& selection : selections) {
        SCOPED_TRACE(testing::PrintToString(selection));
        InfoList bulk(entries);
        bulk.Delete(selection);

        InfoList oneByOne(entries);
        // Each deletion moves the later selected positions up by one.
        for (std::size_t i = 0; i < selection.size(); ++i) {
            oneByOne.Delete(selection[i] - i);
        }
        EXPECT_EQ(bulk, oneByOne);
    }
}

// The entries share one buffer: every change must leave each entry, its
// neighbours and the ones far behind it exactly as a list of separate
// strings would, at the start, in the middle and at the end, for entries of
// 0 and 255 bytes and texts that come from the list itself.
TEST(InfoListStorage, AgreesWithSeparateStringsThroughEveryChange) {
    using Entries = std::vector<std::string>;
    const std::string k255(255, 'm');
    const Entries start = {"alpha", "", k255, "d", "", "ef"};
    struct Step {
        const char* name;
        void (*onList)(InfoList&);
        void (*onModel)(Entries&);
    };
    const Step steps[] = {
        {"longer first", [](InfoList& l) { l.SetText(0, "the first entry, longer"); },
         [](Entries& m) { m[0] = "the first entry, longer"; }},
        {"empty middle", [](InfoList& l) { l.SetText(2, ""); }, [](Entries& m) { m[2] = ""; }},
        {"255 last", [](InfoList& l) { l.SetText(l.Count() - 1, std::string(255, 'z')); },
         [](Entries& m) { m.back() = std::string(255, 'z'); }},
        {"text of its own", [](InfoList& l) { l.SetText(1, l.Text(0)); },
         [](Entries& m) { m[1] = m[0]; }},
        {"insert own text", [](InfoList& l) { l.Insert(0, l.Text(2)); },
         [](Entries& m) { m.insert(m.begin(), m[2]); }},
        {"insert first", [](InfoList& l) { l.Insert(0, "new"); },
         [](Entries& m) { m.insert(m.begin(), "new"); }},
        {"insert empty middle", [](InfoList& l) { l.Insert(3, ""); },
         [](Entries& m) { m.insert(m.begin() + 3, ""); }},
        {"insert at end", [](InfoList& l) { l.Insert(l.Count(), std::string(255, 'e')); },
         [](Entries& m) { m.push_back(std::string(255, 'e')); }},
        {"delete first", [](InfoList& l) { l.Delete(std::size_t{0}); },
         [](Entries& m) { m.erase(m.begin()); }},
        {"delete last", [](InfoList& l) { l.Delete(l.Count() - 1); },
         [](Entries& m) { m.pop_back(); }},
        {"delete runs",
         [](InfoList& l) {
             const std::size_t at[] = {1, 2, 4};
             l.Delete(at);
         },
         [](Entries& m) {
             m.erase(m.begin() + 4);
             m.erase(m.begin() + 1, m.begin() + 3);
         }},
        {"append", [](InfoList& l) { l.Append("tail"); }, [](Entries& m) { m.push_back("tail"); }},
    };
    InfoList list(start);
    Entries model = start;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = list.Revision();
        step.onList(list);
        step.onModel(model);
        EXPECT_EQ(list.Entries(), model);
        EXPECT_NE(list.Revision(), before);
        EXPECT_EQ(list, InfoList(model));
    }
    // Every mix, also of deletes that leave nothing between them.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t count = list.Count();
        const std::size_t at = count == 0 ? 0 : random() % count;
        const std::string text(random() % 3 == 0 ? 255 : random() % 4, char('a' + round % 26));
        switch (count == 0 ? 1 : random() % 4) {
        case 0:
            list.SetText(at, text);
            model[at] = text;
            break;
        case 1:
            list.Insert(at, text);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), text);
            break;
        case 2: {
            std::vector<std::size_t> positions;
            for (std::size_t i = 0; i < count; ++i) {
                if (random() % 3 == 0) {
                    positions.push_back(i);
                }
            }
            list.Delete(positions);
            for (auto i = positions.rbegin(); i != positions.rend(); ++i) {
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(*i));
            }
            break;
        }
        default:
            list.Append(text);
            model.push_back(text);
            break;
        }
        ASSERT_EQ(list.Entries(), model) << "round " << round;
        std::size_t bytes = 0;
        for (const std::string& entry : model)
            bytes += entry.size();
        ASSERT_EQ(list.Bytes(), bytes) << "round " << round;
    }
}

TEST(InfoList, SameTextKeepsTheRevisionAndClearKeepsNothing) {
    InfoList list({"a", "b"});
    const std::uint64_t revision = list.Revision();
    list.SetText(1, "b");
    EXPECT_EQ(list.Revision(), revision);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_NE(list.Revision(), revision);
    list.Append("c");
    EXPECT_EQ(list.Entries(), std::vector<std::string>{"c"});
}

} // namespace
