#pragma once
// A line of text on the form's background, in its own colour, with mouse
// handlers (the About box's address labels).

#include <windows.h>

#include <functional>

#include "Control.h"
#include "Mouse.h"

class Label : public Control {
public:
    explicit Label(Form& parent);

    void SetColor(COLORREF color);
    COLORREF Color() const { return color_; }

    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseUp;
    std::function<void()> onClick;

protected:
    bool OnMessage(WindowMessage& m) override;
    bool HandleReflected(WindowMessage& m) override;

private:
    COLORREF color_ = GetSysColor(COLOR_WINDOWTEXT);
};
