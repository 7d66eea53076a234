#pragma once
// The shell's "open" action.

#include <windows.h>

#include <string>

// Asks the shell to open a document or address (verb "open", no parameters,
// no working folder, SW_SHOWNORMAL). False when the shell found nothing to
// open it with or could not start it. COM must be started on the thread
// first (see ShellOpener).
bool ShellOpen(HWND owner, const std::string& target); // UTF-8
