#include "ErrorText.h"

#include <gtest/gtest.h>

TEST(ErrorBoxText, AppendsFullStopOnlyAfterCharactersThatSortAfterIt) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Failed to write the settings value", "Failed to write the settings value."},
        {"Already ends.", "Already ends."},
        {"", ""},
        {"Slash /", "Slash /."},           // 0x2F, just after the full stop
        {"Hyphen -", "Hyphen -"},          // 0x2D, just before
        {"Comma ,", "Comma ,"},            // 0x2C
        {"Bang!", "Bang!"},                // 0x21
        {"Paren (x)", "Paren (x)"},        // 0x29
        {"Digit 7", "Digit 7."},           // 0x37
        {"Space ", "Space "},              // 0x20
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD."}, // a non-ASCII last character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorBoxText(c.text), c.shown);
    }
}
