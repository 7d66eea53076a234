#include "Control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>
#include <utility>

#include "Text.h"
#include "Tooltip.h"

Control::Control(Form& parent, const wchar_t* systemClass, DWORD style, DWORD exStyle)
    : parent_(&parent), errors_(parent.Errors()), systemClass_(systemClass),
      style_(style | WS_CHILD), exStyle_(exStyle) {
    parent.AddChild(this);
}

Control::~Control() {
    if (parent_)
        parent_->RemoveChild(this);
    if (tips_ && hwnd_)
        tips_->Remove(hwnd_);
    if (hwnd_) {
        // Without hwnd_ its last messages get only the class's handling.
        const HWND hwnd = std::exchange(hwnd_, nullptr);
        DestroyWindow(hwnd);
    }
}

void Control::Realize() {
    if (parent_ && parent_->HandleAllocated() && !hwnd_)
        CreateWindowIn(parent_->HandleIfAllocated());
}

void Control::MakeWindow() {
    madeLater_ = false;
    Realize();
}

void Control::CreateWindowIn(HWND parent) {
    if (hwnd_ || madeLater_)
        return;
    const HWND hwnd = CreateWindowExW(exStyle_, systemClass_, Utf8ToWide(text_).c_str(), style_,
                                      bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(),
                                      parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw std::runtime_error("Failed to create a control");
    hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    classProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::WindowProc)));
    if (font_)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    Created();
    ApplyHint();
}

LRESULT CALLBACK Control::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const WNDPROC classProc = self->classProc_;
    if (msg == WM_NCDESTROY) {
        if (self->hwnd_) {
            // Destroyed with its parent: what it was is what it is made again with.
            self->bounds_ = self->BoundsRect();
            self->style_ = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
            self->text_ = self->Text();
            self->hwnd_ = nullptr;
        }
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return CallWindowProcW(classProc, hwnd, msg, wParam, lParam);
    }
    if (!self->hwnd_) // its object is going: nothing of it is called any more
        return CallWindowProcW(classProc, hwnd, msg, wParam, lParam);
    WindowMessage m{msg, wParam, lParam, 0};
    try {
        if (msg == WM_SETCURSOR && self->cursor_ && reinterpret_cast<HWND>(wParam) == hwnd &&
            LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(self->cursor_);
            return TRUE;
        }
        if (self->OnMessage(m))
            return m.result;
        return CallWindowProcW(classProc, hwnd, msg, wParam, lParam);
    } catch (...) {
        ReportCurrentException(self->errors_);
        return m.result;
    }
}

LRESULT Control::DefaultHandling(const WindowMessage& m) {
    if (!hwnd_)
        return 0;
    return CallWindowProcW(classProc_, hwnd_, m.msg, m.wParam, m.lParam);
}

Rect Control::BoundsRect() const {
    if (!hwnd_)
        return bounds_;
    RECT r;
    GetWindowRect(hwnd_, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

void Control::SetBounds(int left, int top, int width, int height) {
    const Rect wanted{left, top, left + width, top + height};
    bounds_ = wanted;
    // A control already there is left alone: no move, and nothing redrawn.
    if (hwnd_ && BoundsRect() != wanted)
        SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetLeft(int left) {
    const Rect b = BoundsRect();
    SetBounds(left, b.Top, b.Width(), b.Height());
}

void Control::SetTop(int top) {
    const Rect b = BoundsRect();
    SetBounds(b.Left, top, b.Width(), b.Height());
}

void Control::SetWidth(int width) {
    const Rect b = BoundsRect();
    SetBounds(b.Left, b.Top, width, b.Height());
}

void Control::SetHeight(int height) {
    const Rect b = BoundsRect();
    SetBounds(b.Left, b.Top, b.Width(), height);
}

bool Control::Visible() const {
    return hwnd_ ? (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0
                 : (style_ & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
    if (visible)
        style_ |= WS_VISIBLE;
    else
        style_ &= ~static_cast<DWORD>(WS_VISIBLE);
    if (hwnd_)
        ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    else if (visible && madeLater_)
        MakeWindow();
}

bool Control::Enabled() const {
    return hwnd_ ? IsWindowEnabled(hwnd_) != FALSE : (style_ & WS_DISABLED) == 0;
}

void Control::SetEnabled(bool enabled) {
    if (enabled)
        style_ &= ~static_cast<DWORD>(WS_DISABLED);
    else
        style_ |= WS_DISABLED;
    if (hwnd_)
        EnableWindow(hwnd_, enabled);
}

void Control::SetText(const std::string& text) {
    text_ = text;
    if (hwnd_)
        SetWindowTextW(hwnd_, Utf8ToWide(text).c_str());
}

std::string Control::Text() const {
    if (!hwnd_)
        return text_;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

void Control::SetFont(HFONT font) {
    font_ = font;
    if (hwnd_)
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Control::SetHint(Tooltip& tips, const std::string& text) {
    tips_ = &tips;
    hint_ = text;
    ApplyHint();
}

void Control::ApplyHint() {
    if (tips_ && hwnd_)
        tips_->SetHint(hwnd_, hint_);
}

void Control::Invalidate() {
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control::BringToFront() {
    if (hwnd_)
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Control::TrackClick(const WindowMessage& m) {
    switch (m.msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = true;
        SetCapture(hwnd_);
        return false;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        pressed_ = false;
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        RECT r;
        GetClientRect(hwnd_, &r);
        const POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        return wasPressed && PtInRect(&r, p);
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(m.lParam) != hwnd_)
            pressed_ = false;
        return false;
    default:
        return false;
    }
}
