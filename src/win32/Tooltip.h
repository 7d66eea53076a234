#pragma once
// Hints of controls: a tooltip window that shows a control's text while the
// mouse rests on it. The window has no owner, so it lives exactly as long as
// this object, whichever window goes first.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Handles.h"

class Tooltip {
public:
    Tooltip() = default;
    ~Tooltip() = default;
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Sets or replaces the hint of a control of the owner (UTF-8).
    void SetHint(HWND control, const std::string& text);
    void Remove(HWND control);
    // Shows hints (true) or none (false).
    void SetActive(bool active);
    HWND Handle() const { return window_.get(); }
    // While held, hints are only noted: the tooltip window is made, and
    // given them, at the release (out of the way of a window's first paint).
    void Hold() { holding_ = true; }
    void Release();

private:
    HWND Window();

    UniqueWindow window_;
    bool holding_ = false;
    std::vector<std::pair<HWND, std::string>> held_;
};
