#include "InfoList.h"

#include <gtest/gtest.h>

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

} // namespace
