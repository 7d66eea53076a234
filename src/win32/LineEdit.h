#pragma once
// A one-line edit field of its own (not the list's in-place edit): its text
// changes and its keys reach the owner, which may take a key before the
// field sees it.

#include <windows.h>

#include <functional>
#include <string>

#include "Control.h"

class LineEdit : public Control {
public:
    explicit LineEdit(Form& parent);

    std::wstring WideText() const;
    void SelectAll();

    // The text changed (typed, pasted, deleted).
    std::function<void()> onChange;
    // A key pressed or let go in the field; true when taken (the field then
    // does nothing with it, nor with the character it would type).
    std::function<bool(UINT virtualKey)> onKeyDown;
    std::function<bool(UINT virtualKey)> onKeyUp;

protected:
    bool OnMessage(WindowMessage& m) override;
    bool HandleReflected(WindowMessage& m) override;

private:
    // The key last taken on its way down: its character is not typed.
    UINT taken_ = 0;
};
