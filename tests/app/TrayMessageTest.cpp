#include "TrayMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TrayActionFor, OnlyDoubleClickAndRightReleaseAct) {
    const struct {
        std::int64_t lParam;
        TrayAction action;
    } cases[] = {
        {515, TrayAction::Float},
        {517, TrayAction::ShowMenu},
        {512, TrayAction::None},
        {513, TrayAction::None},
        {514, TrayAction::None},
        {516, TrayAction::None},
        {518, TrayAction::None},
        {519, TrayAction::None},
        {0, TrayAction::None},
        {1, TrayAction::None},
        {2, TrayAction::None}, // application-bar notifications
        {515 + (1LL << 32), TrayAction::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lParam);
        EXPECT_EQ(TrayActionFor(c.lParam), c.action);
    }
}

TEST(TrayReentrancyGuard, DropsANestedCallbackAndClearsOnEveryWayOut) {
    TrayReentrancyFlag flag;
    {
        TrayReentrancyGuard outer(flag);
        EXPECT_TRUE(outer.Entered());
        {
            TrayReentrancyGuard nested(flag);
            EXPECT_FALSE(nested.Entered());
        }
        EXPECT_TRUE(flag.IsSet()) << "the dropped callback must not clear the outer one's flag";
    }
    EXPECT_FALSE(flag.IsSet());

    EXPECT_THROW(
        {
            TrayReentrancyGuard guard(flag);
            throw std::runtime_error("handler failed");
        },
        std::runtime_error);
    EXPECT_FALSE(flag.IsSet());
    TrayReentrancyGuard again(flag);
    EXPECT_TRUE(again.Entered());
}

} // namespace
