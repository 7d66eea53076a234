// Another program with an edit field, as the user's text editor or form: the
// hot key and the paste scenarios type and paste into it and read it back.
//   edit_target [x y w h] [holdhotkey]
// With "holdhotkey" it registers Ctrl+Alt+Insert first and writes
// "hotkey=1" or "hotkey=0" to its standard output.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <cstdlib>

namespace {

HWND g_edit = nullptr;

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        g_edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"to: ",
                                 WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 260, 24, hwnd,
                                 nullptr, nullptr, nullptr);
        return 0;
    case WM_ACTIVATE:
        // The caret goes back into the field, after its text.
        if (LOWORD(wp) != WA_INACTIVE && g_edit) {
            SetFocus(g_edit);
            SendMessageW(g_edit, EM_SETSEL, 0x7fffffff, 0x7fffffff);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int show) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int x = 600, y = 300, w = 300, h = 90;
    if (argc >= 5) {
        x = _wtoi(argv[1]);
        y = _wtoi(argv[2]);
        w = _wtoi(argv[3]);
        h = _wtoi(argv[4]);
    }
    const bool hold = argc >= 2 && std::wcscmp(argv[argc - 1], L"holdhotkey") == 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VontaE2EEditTarget";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(wc.lpszClassName, L"Edit target", WS_OVERLAPPEDWINDOW, x, y, w, h,
                              nullptr, nullptr, inst, nullptr);
    if (hold) {
        const BOOL got = RegisterHotKey(hwnd, 1, MOD_CONTROL | MOD_ALT, VK_INSERT);
        std::printf("hotkey=%d\n", got ? 1 : 0);
        std::fflush(stdout);
    }
    ShowWindow(hwnd, show);
    SetForegroundWindow(hwnd);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
