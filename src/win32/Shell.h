#pragma once
// The shell's "open" action.

#include <windows.h>

#include <string>

// Asks the shell to open a document or address (verb "open", no parameters,
// no working folder, SW_SHOWNORMAL). The outcome is not examined.
void ShellOpen(HWND owner, const std::string& target); // UTF-8
