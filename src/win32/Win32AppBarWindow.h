#pragma once
// The docking window's port on a form of ours. The application's taskbar
// button is the application's own taskbar window (see Application.h).

#include "Win32Ports.h"
#include "Application.h"
#include "Form.h"

class Win32AppBarWindow : public IAppBarWindow {
public:
    Win32AppBarWindow(Form& form, Application& app) : form_(form), app_(app) {}

    std::uintptr_t Handle() override;
    bool HandleAllocated() const override { return form_.HandleAllocated(); }

    Rect WindowRect() override;
    Rect ClientRectOnScreen() override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetWindowPos(std::intptr_t insertAfter, int x, int y, int cx, int cy,
                      std::uint32_t flags) override;
    void UpdateWindow() override;
    std::int32_t GetWindowLong(int index) override;
    void SetWindowLong(int index, std::int32_t value) override;
    void DeleteSystemMenuItem(std::uint32_t command) override;
    void PostMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool IsActiveWindow() override;
    std::intptr_t DefaultHandling(const WindowMessage& m) override;
    bool ChildControlAt(Point screen) override;
    void ShowApplicationWindow(int showCommand) override;
    std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick) override;
    void ShowInformation(const std::string& text) override;

private:
    HWND Hwnd() { return form_.Handle(); }

    Form& form_;
    Application& app_;
};
