// An empty window of ours with a chosen part of the program's platform set-up,
// for the start-up benchmark: each word of the command line adds one part.
//   ole     OleInitialize before the window
//   comctl  InitCommonControlsEx (version 6 through the manifest)
//   tray    a notification-area icon added once the window exists
//   list=N  a virtual report list view of N rows filling the window
//   hidden  the window is never shown (it keeps Wine's desktop up)
// The DLLs are loaded only for the parts asked for, so each costs only itself.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <utility>

namespace {

struct Parts {
    bool ole = false;
    bool comctl = false;
    bool tray = false;
    int listRows = -1;
    bool hidden = false;
};

// Words split at blanks; the first is the program. No shell32 for this.
Parts ParseParts() {
    Parts parts;
    const std::wstring line = GetCommandLineW();
    std::size_t at = 0;
    bool first = true;
    while (at < line.size()) {
        const bool quoted = line[at] == L'"';
        const std::size_t begin = at + (quoted ? 1 : 0);
        std::size_t stop = line.find(quoted ? L'"' : L' ', begin);
        if (stop == std::wstring::npos)
            stop = line.size();
        const std::wstring word = line.substr(begin, stop - begin);
        at = line.find_first_not_of(L' ', stop + 1);
        if (at == std::wstring::npos)
            at = line.size();
        if (std::exchange(first, false) || word.empty())
            continue;
        if (word == L"ole")
            parts.ole = true;
        else if (word == L"comctl")
            parts.comctl = true;
        else if (word == L"tray")
            parts.tray = true;
        else if (word == L"hidden")
            parts.hidden = true;
        else if (word.rfind(L"list=", 0) == 0)
            parts.listRows = static_cast<int>(std::wcstol(word.c_str() + 5, nullptr, 10));
    }
    return parts;
}

template <typename F> F Entry(const wchar_t* dll, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(dll), name)));
}

wchar_t rowText[64];

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NOTIFY: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lp);
        if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT)) {
            std::swprintf(rowText, std::size(rowText), L"entry %06d someone@example.com",
                          info->item.iItem);
            info->item.pszText = rowText;
        }
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int show) {
    const Parts parts = ParseParts();
    if (parts.ole)
        Entry<HRESULT(WINAPI*)(LPVOID)>(L"ole32.dll", "OleInitialize")(nullptr);
    if (parts.comctl || parts.listRows >= 0) {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                           ICC_STANDARD_CLASSES};
        Entry<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(L"comctl32.dll",
                                                          "InitCommonControlsEx")(&controls);
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VontaStartupProbe";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowW(wc.lpszClassName, L"Vonta start-up probe", WS_OVERLAPPEDWINDOW, 200,
                              200, 300, 300, nullptr, nullptr, inst, nullptr);
    if (parts.listRows >= 0) {
        RECT r;
        GetClientRect(hwnd, &r);
        HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                                    r.right, r.bottom, hwnd, nullptr, inst, nullptr);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<wchar_t*>(L"Entries");
        col.cx = r.right - 24;
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(parts.listRows), 0);
    }
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = hwnd;
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    std::wcscpy(icon.szTip, L"Vonta start-up probe");
    using NotifyIcon = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    NotifyIcon notify =
        parts.tray ? Entry<NotifyIcon>(L"shell32.dll", "Shell_NotifyIconW") : nullptr;
    if (notify)
        notify(NIM_ADD, &icon);

    if (!parts.hidden) {
        ShowWindow(hwnd, show);
        UpdateWindow(hwnd);
    }
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (notify)
        notify(NIM_DELETE, &icon);
    if (parts.ole)
        Entry<void(WINAPI*)()>(L"ole32.dll", "OleUninitialize")();
    return 0;
}
