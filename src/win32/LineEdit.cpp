#include "LineEdit.h"

LineEdit::LineEdit(Form& parent)
    : Control(parent, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
    Realize();
}

std::wstring LineEdit::WideText() const {
    const HWND hwnd = Handle();
    if (!hwnd)
        return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

void LineEdit::SelectAll() {
    if (const HWND hwnd = Handle())
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

bool LineEdit::OnMessage(WindowMessage& m) {
    switch (m.msg) {
    case WM_KEYDOWN:
        if (onKeyDown && onKeyDown(static_cast<UINT>(m.wParam))) {
            taken_ = static_cast<UINT>(m.wParam);
            return true;
        }
        taken_ = 0;
        return false;
    case WM_KEYUP:
        return onKeyUp && onKeyUp(static_cast<UINT>(m.wParam));
    case WM_CHAR:
        // Enter and Escape taken on their way down type nothing (no beep).
        return (taken_ == VK_RETURN && m.wParam == L'\r') ||
               (taken_ == VK_ESCAPE && m.wParam == 0x1B);
    case WM_GETDLGCODE:
        m.result = DefaultHandling(m) | DLGC_WANTALLKEYS;
        return true;
    default:
        return false;
    }
}

bool LineEdit::HandleReflected(WindowMessage& m) {
    if (m.msg == WM_COMMAND && HIWORD(m.wParam) == EN_CHANGE) {
        if (onChange)
            onChange();
        return true;
    }
    return false;
}
