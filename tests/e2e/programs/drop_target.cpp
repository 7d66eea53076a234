// A drop target in a process of its own, for the drag scenarios.
//
//   drop_target.exe [log-file]
//
// Opens a 300 x 200 window titled "Vonta drop target" at (600, 100), registered
// with RegisterDragDrop. It accepts every drag with DROPEFFECT_MOVE while Shift
// is held, else DROPEFFECT_COPY. Each drop appends one line to the log file
// (default: drop-log.txt beside the exe):
//
//   text=<hex> unicode=<hex> effect=<n>
//
// <hex> is every byte of the block received for CF_TEXT, or for
// CF_UNICODETEXT, as GlobalSize gives its length, in lower-case hex; "none"
// when the data object did not deliver that format. <n> is the effect the
// target reported, in decimal. A cancelled drag writes nothing.
#include <windows.h>
#include <ole2.h>

#include <string>

// IDropTarget is released, never deleted through.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace {

std::string Hex(const unsigned char* p, SIZE_T n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (SIZE_T i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string BlockHex(IDataObject* data, CLIPFORMAT cf) {
    FORMATETC f{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    if (data->GetData(&f, &m) != S_OK)
        return "none";
    std::string hex = "none";
    if (m.tymed == TYMED_HGLOBAL && m.hGlobal != nullptr) {
        if (auto* p = static_cast<const unsigned char*>(GlobalLock(m.hGlobal))) {
            hex = Hex(p, GlobalSize(m.hGlobal));
            GlobalUnlock(m.hGlobal);
        }
    }
    ReleaseStgMedium(&m);
    return hex;
}

void AppendLine(const std::wstring& path, const std::string& line) {
    HANDLE f = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(f);
}

DWORD Chosen(DWORD keys, DWORD allowed) {
    const DWORD wanted = (keys & MK_SHIFT) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    return wanted & allowed;
}

class DropTarget final : public IDropTarget {
public:
    explicit DropTarget(std::wstring logPath) : logPath_(std::move(logPath)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDropTarget) {
            *ppv = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // Lives as long as the program: the count only keeps COM's rules.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override { return --count_; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override {
        *effect = Chosen(keys, *effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override {
        *effect = Chosen(keys, *effect);
        AppendLine(logPath_, "text=" + BlockHex(data, CF_TEXT) +
                                 " unicode=" + BlockHex(data, CF_UNICODETEXT) +
                                 " effect=" + std::to_string(*effect) + "\n");
        return S_OK;
    }

private:
    std::wstring logPath_;
    ULONG count_ = 1;
};

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR cmdLine, int) {
    std::wstring logPath;
    if (cmdLine != nullptr && *cmdLine != 0) {
        logPath = cmdLine;
    } else {
        wchar_t path[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring s(path, n);
        logPath = s.substr(0, s.find_last_of(L"\\/") + 1) + L"drop-log.txt";
    }
    OleInitialize(nullptr);

    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VontaDropTarget";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Vonta drop target",
                                WS_POPUP | WS_BORDER | WS_VISIBLE, 600, 100, 300, 200, nullptr,
                                nullptr, inst, nullptr);
    DropTarget target(logPath);
    RegisterDragDrop(hwnd, &target);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    RevokeDragDrop(hwnd);
    OleUninitialize();
    return 0;
}
