// A minimal window that proves the end-to-end layer: a click on its button
// writes a registry value and a file beside the exe; Escape closes it.
#include <windows.h>

#include <string>

namespace {

constexpr int kButtonId = 1;

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

void RecordClick() {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VontaE2E\\Probe", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        const BYTE data[4] = {0x01, 0x02, 0x03, 0x04};
        RegSetValueExW(key, nullptr, 0, REG_BINARY, data, sizeof data);
        RegCloseKey(key);
    }
    HANDLE f = CreateFileW((ExeFolder() + L"probe.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        DWORD written;
        WriteFile(f, "clicked\r\n", 9, &written, nullptr);
        CloseHandle(f);
    }
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        CreateWindowW(L"BUTTON", L"Write", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 120, 30,
                      hwnd, reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kButtonId) {
            RecordClick();
            SetWindowTextW(hwnd, L"Vonta e2e probe - clicked");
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
    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VontaE2EProbe";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(wc.lpszClassName, L"Vonta e2e probe", WS_OVERLAPPEDWINDOW, 100, 100,
                              300, 200, nullptr, nullptr, inst, nullptr);
    ShowWindow(hwnd, show);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        // Escape closes the window wherever the keyboard focus is.
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
