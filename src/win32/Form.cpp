#include "Form.h"

#include <algorithm>
#include <stdexcept>

#include "PopupMenu.h"
#include "Text.h"
#include "Timer.h"

Form::Form(IErrorReport& errors, FormClass windowClass)
    : errors_(errors), class_(std::move(windowClass)) {}

Form::~Form() {
    for (Timer* t : timers_)
        t->owner_ = nullptr;
    for (IChildWindow* c : children_)
        c->ParentGone();
    // The owner may already be gone: what the window says while it is
    // destroyed now gets the default handling only.
    target_ = nullptr;
    DestroyHandle();
}

void Form::RegisterClassOnce() {
    const std::wstring name = Utf8ToWide(class_.name);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, name.c_str(), &wc))
        return;
    wc = {};
    wc.cbSize = sizeof wc;
    wc.style = class_.style;
    wc.lpfnWndProc = &Form::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = class_.icon;
    wc.hIconSm = class_.smallIcon;
    wc.hCursor = class_.cursor ? class_.cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = class_.background;
    wc.lpszClassName = name.c_str();
    if (!RegisterClassExW(&wc))
        throw std::runtime_error("Failed to register the window class");
}

HWND Form::Handle() {
    if (window_ || creating_)
        return window_.get();
    RegisterClassOnce();
    creating_ = true;
    const HWND hwnd =
        CreateWindowExW(exStyle_, Utf8ToWide(class_.name).c_str(), Utf8ToWide(caption_).c_str(),
                        style_, bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height(),
                        parent_, nullptr, GetModuleHandleW(nullptr), this);
    creating_ = false;
    if (!hwnd)
        throw std::runtime_error("Failed to create the window");
    if (font_)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // A copy: a child may add or remove children as it is made.
    const std::vector<IChildWindow*> children = children_;
    for (IChildWindow* c : children)
        c->CreateWindowIn(hwnd);
    return hwnd;
}

void Form::DestroyHandle() {
    if (const HWND hwnd = window_.get())
        DestroyWindow(hwnd); // WM_NCDESTROY lets go of the handle
    window_.release();
}

void Form::Attached(HWND hwnd) {
    window_ = UniqueWindow(hwnd);
    for (Timer* t : timers_)
        t->Arm();
}

void Form::Detached() {
    // What the window was is what a new window of this form starts from.
    bounds_ = BoundsRect();
    style_ = static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_STYLE));
    exStyle_ = static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_EXSTYLE));
    caption_ = Caption();
    window_.release();
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Form* form;
    if (msg == WM_NCCREATE) {
        // The first message that carries our object; anything before it
        // (WM_GETMINMAXINFO for a top-level window) gets the default.
        form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->Attached(hwnd);
    } else {
        form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!form)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = form->Dispatch(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->Detached();
    }
    return result;
}

LRESULT Form::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowMessage m{msg, wParam, lParam, 0};
    try {
        if (msg == WM_TIMER) {
            for (Timer* t : timers_) {
                if (t->id_ == wParam) {
                    // A copy: the handler may replace or destroy its timer.
                    auto tick = t->onTick_;
                    if (tick)
                        tick();
                    return 0;
                }
            }
        }
        if (target_ && target_->HandleMessage(m))
            return m.result;
        if (PopupMenu::HandlePictureMessage(msg, lParam, m.result))
            return m.result;
        if (Reflect(m))
            return m.result;
        return DefaultProc(hwnd, msg, wParam, lParam);
    } catch (...) {
        // The handler ends here; the error is shown and the program goes on.
        ReportCurrentException(errors_);
        return m.result;
    }
}

namespace {

// The child a notification to its parent is about, or null.
HWND NotifyingChild(const WindowMessage& m) {
    switch (m.msg) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(m.lParam);
    case WM_NOTIFY:
        return reinterpret_cast<const NMHDR*>(m.lParam)->hwndFrom;
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam);
        return d->CtlType == ODT_MENU ? nullptr : d->hwndItem;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<HWND>(m.lParam);
    default:
        return nullptr;
    }
}

} // namespace

bool Form::Reflect(WindowMessage& m) {
    const HWND child = NotifyingChild(m);
    if (!child)
        return false;
    for (IChildWindow* c : children_)
        if (c->ChildHandle() == child)
            return c->HandleReflected(m);
    return false;
}

void Form::RemoveChild(IChildWindow* child) {
    std::erase(children_, child);
}

LRESULT Form::DefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT Form::DefaultHandling(const WindowMessage& m) {
    const HWND hwnd = window_.get();
    if (!hwnd)
        return 0;
    return DefaultProc(hwnd, m.msg, m.wParam, m.lParam);
}

DWORD Form::Style() const {
    return window_ ? static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_STYLE)) : style_;
}

void Form::SetStyle(DWORD style) {
    style_ = style;
    if (const HWND hwnd = window_.get()) {
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

DWORD Form::ExStyle() const {
    return window_ ? static_cast<DWORD>(GetWindowLongW(window_.get(), GWL_EXSTYLE)) : exStyle_;
}

void Form::SetExStyle(DWORD exStyle) {
    exStyle_ = exStyle;
    if (const HWND hwnd = window_.get()) {
        SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

Rect Form::BoundsRect() const {
    const HWND hwnd = window_.get();
    if (!hwnd)
        return bounds_;
    RECT r;
    GetWindowRect(hwnd, &r);
    const HWND parent = GetParent(hwnd);
    if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && parent)
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

void Form::SetBounds(int left, int top, int width, int height) {
    const Rect wanted{left, top, left + width, top + height};
    bounds_ = wanted;
    // A window already there is left alone: no move, and no notice of one.
    if (const HWND hwnd = window_.get(); hwnd && BoundsRect() != wanted)
        SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetLeft(int left) {
    const Rect b = BoundsRect();
    SetBounds(left, b.Top, b.Width(), b.Height());
}

void Form::SetTop(int top) {
    const Rect b = BoundsRect();
    SetBounds(b.Left, top, b.Width(), b.Height());
}

void Form::SetWidth(int width) {
    const Rect b = BoundsRect();
    SetBounds(b.Left, b.Top, width, b.Height());
}

void Form::SetHeight(int height) {
    const Rect b = BoundsRect();
    SetBounds(b.Left, b.Top, b.Width(), height);
}

void Form::CenterOnScreen() {
    const Rect b = BoundsRect();
    SetBounds((GetSystemMetrics(SM_CXSCREEN) - b.Width()) / 2,
              (GetSystemMetrics(SM_CYSCREEN) - b.Height()) / 2, b.Width(), b.Height());
}

namespace {

// The frame around an empty client area for these styles.
RECT FrameFor(DWORD style, DWORD exStyle) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return r;
}

} // namespace

int Form::ClientWidth() const {
    if (const HWND hwnd = window_.get()) {
        RECT r;
        GetClientRect(hwnd, &r);
        return r.right;
    }
    const RECT f = FrameFor(style_, exStyle_);
    return bounds_.Width() - (f.right - f.left);
}

int Form::ClientHeight() const {
    if (const HWND hwnd = window_.get()) {
        RECT r;
        GetClientRect(hwnd, &r);
        return r.bottom;
    }
    const RECT f = FrameFor(style_, exStyle_);
    return bounds_.Height() - (f.bottom - f.top);
}

bool Form::Visible() const {
    return window_ ? IsWindowVisible(window_.get()) != FALSE : (style_ & WS_VISIBLE) != 0;
}

void Form::SetVisible(bool visible) {
    if (visible) {
        ShowWindow(Handle(), SW_SHOW);
        return;
    }
    style_ &= ~static_cast<DWORD>(WS_VISIBLE);
    if (const HWND hwnd = window_.get())
        ShowWindow(hwnd, SW_HIDE);
}

void Form::Invalidate() {
    if (const HWND hwnd = window_.get())
        InvalidateRect(hwnd, nullptr, TRUE);
}

std::string Form::Caption() const {
    const HWND hwnd = window_.get();
    if (!hwnd)
        return caption_;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

void Form::SetCaption(const std::string& text) {
    caption_ = text;
    if (const HWND hwnd = window_.get())
        SetWindowTextW(hwnd, Utf8ToWide(text).c_str());
}

void Form::SetFont(HFONT font) {
    font_ = font;
    if (const HWND hwnd = window_.get())
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Form::AddNonWindowedControl(INonWindowedControl* control) {
    nonWindowed_.push_back(control);
}

void Form::RemoveNonWindowedControl(INonWindowedControl* control) {
    std::erase(nonWindowed_, control);
}

bool Form::NonWindowedControlAt(Point client) const {
    return std::any_of(nonWindowed_.begin(), nonWindowed_.end(), [&](INonWindowedControl* c) {
        return c->VisibleAndEnabled() && PtInRect(c->BoundsInParent(), client);
    });
}

UINT_PTR Form::AddTimer(Timer* timer) {
    timers_.push_back(timer);
    return nextTimerId_++;
}

void Form::RemoveTimer(Timer* timer) {
    std::erase(timers_, timer);
}
