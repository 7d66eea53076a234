// The decoders of the messages more than one window handles.

#include <gtest/gtest.h>

#include "WindowMessage.h"

namespace {

TEST(PackedPoint, WordsAreSignedSoPointsLeftOfAndAboveThePrimaryMonitorKeepTheirSign) {
    EXPECT_EQ(PackedPoint(0x00C8'0064), (Point{100, 200}));
    EXPECT_EQ(PackedPoint(0xFFFD'FFFB), (Point{-5, -3}));
    EXPECT_EQ(PackedPoint(0x7FFF'8000), (Point{-32768, 32767}));
}

TEST(ContextMenuPointOf, OnlyTheWholeParameterMinusOneMeansTheKeyboard) {
    EXPECT_EQ(ContextMenuPointOf(-1), std::nullopt);
    // A click at (-1, -1) packs into 32 bits: the parameter is then not -1.
    EXPECT_EQ(ContextMenuPointOf(0xFFFF'FFFF), (Point{-1, -1}));
    EXPECT_EQ(ContextMenuPointOf(0x0010'0020), (Point{32, 16}));
}

TEST(DpiChangeOf, TheDpiFromTheLowWordAndTheSuggestedRectangle) {
    const Rect suggested{-300, 10, 150, 460};
    const WindowMessage m{kWmDpiChanged, (144u << 16) | 144u,
                          reinterpret_cast<std::intptr_t>(&suggested)};
    const DpiChange change = DpiChangeOf(m);
    EXPECT_EQ(change.dpi, 144);
    EXPECT_EQ(change.suggested, suggested);
}

TEST(ActivationState, TheLowWordOfWParam) {
    EXPECT_EQ(ActivationState(WindowMessage{0x0006, 0x0001'0000, 0}), 0u); // minimized, inactive
    EXPECT_EQ(ActivationState(WindowMessage{0x0006, 2, 0}), 2u);
}

} // namespace
