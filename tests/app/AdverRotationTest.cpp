#include "AdverRotation.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(AdverRotation, ShowsTheThreePicturesInTurnEveryFifteenSeconds) {
    TAdverRotation rotation; // c = 1, N = 3; imgAdver1 is in front at start
    std::vector<std::optional<AdverImage>> front;
    for (int second = 5; second <= 30; second += 5) {
        front.push_back(rotation.Tick());
    }
    const std::vector<std::optional<AdverImage>> expected = {
        AdverImage::imgAdver2, AdverImage::imgAdver3, AdverImage::imgAdver1,
        AdverImage::imgAdver2, AdverImage::imgAdver3, AdverImage::imgAdver1};
    EXPECT_EQ(front, expected);
    EXPECT_EQ(rotation.Current(), 1);
}

TEST(AdverRotation, CounterOutsideOneToThreeBringsNothingButStillSteps) {
    const struct {
        int c, n;
        std::optional<AdverImage> front;
        int next;
    } cases[] = {
        {0, 3, std::nullopt, 1},           {4, 3, std::nullopt, 2},
        {-1, 3, std::nullopt, 0}, // -1 mod 3 is -1
        {-4, 3, std::nullopt, 0},          {3, 5, AdverImage::imgAdver1, 4},
        {4, 5, std::nullopt, 5},           {5, 5, std::nullopt, 1},
        {2, -3, AdverImage::imgAdver3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "c=" << c.c << " N=" << c.n);
        TAdverRotation rotation(c.c, c.n);
        EXPECT_EQ(rotation.Tick(), c.front);
        EXPECT_EQ(rotation.Current(), c.next);
    }
}

TEST(AdverRotation, FrontIsThePictureLastBroughtThere) {
    const struct {
        int c, n, ticks;
        AdverImage front;
    } cases[] = {
        {1, 3, 0, AdverImage::imgAdver1},
        {1, 3, 1, AdverImage::imgAdver2},
        {1, 3, 2, AdverImage::imgAdver3},
        {1, 3, 3, AdverImage::imgAdver1},
        {1, 3, 4, AdverImage::imgAdver2},
        // A tick that brings nothing leaves the front where it was.
        {2, 5, 2, AdverImage::imgAdver1}, // imgAdver3, imgAdver1, then c = 4
        {2, 5, 3, AdverImage::imgAdver1}, // c = 4 brings nothing
        {0, 3, 1, AdverImage::imgAdver1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "c=" << c.c << " N=" << c.n << " ticks=" << c.ticks);
        TAdverRotation rotation(c.c, c.n);
        for (int i = 0; i < c.ticks; ++i)
            rotation.Tick();
        EXPECT_EQ(rotation.Front(), c.front);
    }
}

TEST(AdverRotation, RefusesACountOfZero) {
    EXPECT_THROW(TAdverRotation(1, 0), std::invalid_argument);
}

} // namespace
