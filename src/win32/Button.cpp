#include "Button.h"

Button::Button(Form& parent)
    : Control(parent, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT) {
    Realize();
}

bool Button::HandleReflected(WindowMessage& m) {
    if (m.msg == WM_COMMAND && HIWORD(m.wParam) == BN_CLICKED) {
        if (onClick)
            onClick();
        return true;
    }
    return false;
}
