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
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        TrackClick(m);
        if (onMouseDown)
            onMouseDown(MouseEventOf(m.msg, m.wParam, m.lParam));
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const bool click = TrackClick(m);
        if (onMouseUp)
            onMouseUp(MouseEventOf(m.msg, m.wParam, m.lParam));
        if (click && onClick)
            onClick();
        return true;
    }
    case WM_CAPTURECHANGED:
        TrackClick(m);
        return false;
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
    return false;
}
