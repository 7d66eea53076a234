#pragma once
// The shell's application-bar interface through SHAppBarMessage.

#include "Win32Ports.h"

class Win32AppBarShell : public IAppBarShell {
public:
    // data.cbSize is the 32-bit layout's size; the call goes with the size of
    // this build's APPBARDATA. The shell's rc is copied back.
    std::uintptr_t AppBarMessage(std::uint32_t message, AppBarData& data) override;
};
