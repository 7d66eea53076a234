#pragma once
// The clipboard's plain ANSI text (CF_TEXT): list entries go there as bytes;
// a paste into the in-place edit reads the Unicode text.

#include <windows.h>

#include <optional>
#include <string>

// Replaces the clipboard's content by the bytes and a terminating NUL.
// Throws std::runtime_error "Cannot open clipboard" when another window holds it.
void SetClipboardAnsiText(HWND owner, const std::string& bytes);
// The clipboard's CF_UNICODETEXT up to its NUL, or nothing when it has none.
std::optional<std::wstring> ClipboardUnicodeText(HWND owner);
