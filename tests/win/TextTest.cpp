#include "Text.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(Text, Utf8RoundTripsThroughUtf16) {
    const std::string utf8 = "Pellumo1.4 \xE5\xAE\x8B\xE4\xBD\x93 \xF0\x9F\x98\x80";
    const std::wstring wide = Utf8ToWide(utf8);
    EXPECT_EQ(wide, std::wstring(L"Pellumo1.4 \u5B8B\u4F53 \U0001F600"));
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(Text, AnsiEntriesConvertWithTheSystemCodePage) {
    // Every byte of code page 1252 above 0x7F but the five holes maps to one
    // character and back.
    ASSERT_EQ(GetACP(), 1252u);
    const std::string entry = "caf\xE9 \x80 5";
    const std::wstring wide = AnsiToWide(entry);
    EXPECT_EQ(wide, std::wstring(L"caf\u00E9 \u20AC 5"));
    EXPECT_EQ(WideToAnsi(wide), entry);
}
