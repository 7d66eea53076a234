#pragma once
// Text at the edge of the window system: UI texts are UTF-8 in our code and
// UTF-16 in the wide calls; list entries are bytes in the ANSI code page.

#include <string>
#include <string_view>

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);
