// Program entry: the running-instance test, the application object, the main
// window, the loop, and the end in the reverse order. OLE starts with the
// first drag (the main window's drag platform holds it); the About box is
// made when it is first asked for, not in the way of the first paint.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <optional>

#include "AppSettings.h"
#include "Application.h"
#include "RunningInstance_win.h"
#include "UfrmAbout.h"
#include "UfrmMain.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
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
