// Program entry: the running-instance test, the application object, the main
// window, the loop, and the end in the reverse order. OLE starts with the
// first drag (the main window's drag platform holds it); the About box is
// made when it is first asked for, not in the way of the first paint.
#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "AppSettings.h"
#include "Application.h"
#include "MainTexts.h"
#include "RunningInstance_win.h"
#include "Text.h"
#include "UfrmAbout.h"
#include "UfrmMain.h"

namespace {

// Where the start failed before any window could tell it (no display): the
// error stream, which reaches whoever started the program, and a box in
// case one can still be shown.
void ReportStartFailure(const std::string& error) {
    const std::string text = StartFailedText(error);
    if (const HANDLE err = GetStdHandle(STD_ERROR_HANDLE); err && err != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    MessageBoxW(nullptr, Utf8ToWide(text).c_str(),
                Utf8ToWide(AppSettings::ApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

int Run() {
    // Before anything else, so a second start creates no window and writes
    // nothing: it hands over to the running one and ends.
    RunningInstance instance;
    if (instance.AnotherIsRunning()) {
        instance.ActivateOther();
        return 0;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    Application app{std::string(AppSettings::ApplicationTitle)};
    app.SetHelpFile(std::string(AppSettings::ApplicationHelpFile));
    int exitCode = 0;
    {
        auto frmMain = std::make_unique<TfrmMain>(app);
        std::optional<TfrmAbout> frmAbout;
        frmMain->SetAboutBox([&]() -> TfrmAbout& {
            if (!frmAbout)
                frmAbout.emplace(app, *frmMain);
            return *frmAbout;
        });
        frmMain->ShowMainWindow();
        exitCode = app.Run();
        frmMain->SetAboutBox({});
        // FormDestroy runs here, before the window goes.
        frmMain.reset();
    }
    return exitCode;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Errors after the start are reported where they happen; one that ends
    // the start itself is told here, and the exit code says it failed.
    try {
        return Run();
    } catch (const std::exception& e) {
        ReportStartFailure(e.what());
    } catch (...) {
        ReportStartFailure("An unknown error occurred");
    }
    return 1;
}
