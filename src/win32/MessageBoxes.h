#pragma once
// The message boxes of the program: plain, information, warning and error. All
// are modal to the owner (null: the thread's active window) with one OK button;
// the owner is active again when they close.

#include <windows.h>

#include <string>

// A box with the given buttons and icon (MB_*); its answer (ID*). When it
// closes, its owner is active again.
int AskBox(HWND owner, const std::string& caption, const std::string& text, UINT flags);
// Caption: the application title; no icon.
void ShowPlainBox(HWND owner, const std::string& caption, const std::string& text);
// Caption "Information", information icon.
void ShowInformationBox(HWND owner, const std::string& text);
// Caption: the application title; warning icon.
void ShowWarningBox(HWND owner, const std::string& caption, const std::string& text);
// Caption: the application title; error icon. The text is shown as given.
void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text);
