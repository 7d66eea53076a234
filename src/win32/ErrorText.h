#pragma once
// The text of the top-level error box: the error's text, with a full stop
// appended when its last character sorts after the full stop. Portable.

#include <string>

inline std::string ErrorBoxText(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text.push_back('.');
    return text;
}
