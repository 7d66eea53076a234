#include "Win32AppBarWindow.h"

#include "MessageBoxes.h"
#include "Timer.h"

std::uintptr_t Win32AppBarWindow::Handle() {
    return reinterpret_cast<std::uintptr_t>(Hwnd());
}

Rect Win32AppBarWindow::WindowRect() {
    RECT r{};
    GetWindowRect(Hwnd(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

Rect Win32AppBarWindow::ClientRectOnScreen() {
    RECT r{};
    const HWND hwnd = Hwnd();
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32AppBarWindow::SetBounds(int left, int top, int width, int height) {
    form_.SetBounds(left, top, width, height);
}

void Win32AppBarWindow::SetWindowPos(std::intptr_t insertAfter, int x, int y, int cx, int cy,
                                     std::uint32_t flags) {
    ::SetWindowPos(Hwnd(), reinterpret_cast<HWND>(insertAfter), x, y, cx, cy, flags);
}

void Win32AppBarWindow::UpdateWindow() {
    ::UpdateWindow(Hwnd());
}

std::int32_t Win32AppBarWindow::GetWindowLong(int index) {
    return ::GetWindowLongW(Hwnd(), index);
}

void Win32AppBarWindow::SetWindowLong(int index, std::int32_t value) {
    ::SetWindowLongW(Hwnd(), index, value);
}

void Win32AppBarWindow::DeleteSystemMenuItem(std::uint32_t command) {
    if (const HMENU menu = GetSystemMenu(Hwnd(), FALSE))
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

void Win32AppBarWindow::PostMessage(std::uint32_t msg, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
    PostMessageW(Hwnd(), msg, wParam, lParam);
}

bool Win32AppBarWindow::IsActiveWindow() {
    const HWND hwnd = form_.HandleIfAllocated();
    return hwnd && GetActiveWindow() == hwnd;
}

std::intptr_t Win32AppBarWindow::DefaultHandling(const WindowMessage& m) {
    return form_.DefaultHandling(m);
}

bool Win32AppBarWindow::ChildControlAt(Point screen) {
    POINT p{screen.x, screen.y};
    ScreenToClient(Hwnd(), &p);
    return form_.NonWindowedControlAt({p.x, p.y});
}

void Win32AppBarWindow::ShowApplicationWindow(int showCommand) {
    app_.ShowTaskbarEntry(showCommand);
}

std::unique_ptr<ITimer> Win32AppBarWindow::CreateTimer(int intervalMs,
                                                       std::function<void()> onTick) {
    return std::make_unique<Timer>(form_, intervalMs, std::move(onTick));
}

void Win32AppBarWindow::ShowInformation(const std::string& text) {
    ShowInformationBox(form_.HandleIfAllocated(), text);
}
