#include "Label.h"

Label::Label(Form& parent) : Control(parent, L"STATIC", WS_VISIBLE | SS_LEFT | SS_NOTIFY) {
    Realize();
}

void Label::SetColor(COLORREF color) {
    color_ = color;
    Invalidate();
}

bool Label::OnMessage(WindowMessage& m) {
    switch (m.msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m.result = DefaultHandling(m);
        if (onMouseDown)
            onMouseDown(MouseEventOf(m.msg, m.wParam, m.lParam));
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        m.result = DefaultHandling(m);
        if (onMouseUp)
            onMouseUp(MouseEventOf(m.msg, m.wParam, m.lParam));
        return true;
    default:
        return false;
    }
}

bool Label::HandleReflected(WindowMessage& m) {
    if (m.msg == WM_CTLCOLORSTATIC) {
        const HDC dc = reinterpret_cast<HDC>(m.wParam);
        SetTextColor(dc, color_);
        SetBkMode(dc, TRANSPARENT);
        m.result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    if (m.msg == WM_COMMAND && HIWORD(m.wParam) == STN_CLICKED) {
        if (onClick)
            onClick();
        return true;
    }
    return false;
}
