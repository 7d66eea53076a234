#pragma once
// A system-wide hot key registered for a window, given up when the object
// goes. Registration fails when another program holds the key; the object
// then simply holds nothing.

#include <windows.h>

class HotKey {
public:
    // Held keys do not repeat the hot key where the system can say so.
    HotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    bool Registered() const { return registered_; }

private:
    HWND window_;
    int id_;
    bool registered_ = false;
};
