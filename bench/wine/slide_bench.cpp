// Frames drawn in one slide of a real docking window: the window slides out
// and in at the left edge ten times with the default 400 ms; each frame is a
// reposition and a synchronous repaint, so the count follows from how fast
// the window system moves and draws the window.
#include "Win32Ports.h"

#include <cstdio>

#include "Application.h"
#include "Form.h"
#include "TAppBar.h"
#include "Win32AppBarShell.h"
#include "Win32AppBarWindow.h"
#include "Win32Registry.h"
#include "Win32SystemInfo.h"

namespace {

// Counts the animation's frames (the reposition with SWP_FRAMECHANGED).
class CountingWindow : public Win32AppBarWindow {
public:
    using Win32AppBarWindow::Win32AppBarWindow;
    void SetWindowPos(std::intptr_t insertAfter, int x, int y, int cx, int cy,
                      std::uint32_t flags) override {
        if (flags == (SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED))
            ++frames;
        Win32AppBarWindow::SetWindowPos(insertAfter, x, y, cx, cy, flags);
    }
    int frames = 0;
};

struct Platform {
    explicit Platform(Application& app)
        : form(app, FormClass{"VontaSlideBench"}), window(form, app) {}
    Form form;
    CountingWindow window;
    Win32AppBarShell shell;
    Win32SystemInfo system;
    Win32SettingsRegistry registry;
};

class Bar : private Platform, public TAppBar, public IMessageTarget {
public:
    explicit Bar(Application& app)
        : Platform(app), TAppBar(AppBarPorts{window, shell, system, registry}) {
        std::uint32_t style = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
        std::uint32_t exStyle = WS_EX_TOOLWINDOW;
        AdjustCreationStyles(style, exStyle);
        form.SetStyle(style);
        form.SetExStyle(exStyle);
        form.SetBounds(300, 200, 300, 300);
        form.SetTarget(this);
    }
    ~Bar() override { form.DestroyHandle(); }
    bool HandleMessage(WindowMessage& m) override { return TAppBar::HandleMessage(m); }
    Platform& P() { return *this; }
};

} // namespace

int main() {
    BOOL saved = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &saved, 0);
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
    Application app{"Vonta"};
    {
        Bar bar(app);
        bar.SetVertDockSize(200);
        bar.SetAutoHide(true);
        bar.P().form.Handle();
        ShowWindow(bar.P().form.Handle(), SW_SHOWNOACTIVATE);
        bar.SetEdge(abeLeft);
        constexpr int kSlides = 20;
        bar.P().window.frames = 0;
        const DWORD start = GetTickCount();
        for (int i = 0; i < kSlides; ++i)
            bar.ShowAutoHideBar(i % 2 == 0);
        const DWORD elapsed = GetTickCount() - start;
        const double perSlide = static_cast<double>(bar.P().window.frames) / kSlides;
        std::printf(
            "slide of %d ms: %.1f frames per slide, %.2f ms per frame (%d slides, %lu ms)\n",
            bar.SlideTime(), perSlide, static_cast<double>(elapsed) / bar.P().window.frames,
            kSlides, static_cast<unsigned long>(elapsed));
    }
    SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, saved, nullptr, 0);
    return 0;
}
