// Loaded by the window system into the program under test when winquery
// hooks one of its threads. Under Wine a menu or a header control can be read
// only inside the process that owns it, so the hook reads it there, on the
// thread that owns the window, and hands the lines back through a named
// shared block that winquery created.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "winquery_shared.h"

namespace {

std::string Utf8(const wchar_t* w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string s(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::string MenuLines(HWND popup) {
    auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    std::string out;
    int count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE | MIIM_ID;
        info.dwTypeData = text;
        info.cch = 255;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        bool separator = (info.fType & MFT_SEPARATOR) != 0;
        RECT r{};
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &r);
        char line[512];
        std::snprintf(line, sizeof line,
                      "item=%d|%s|checked=%d|disabled=%d|default=%d|id=%u|rect=%ld,%ld,%ld,%ld\n",
                      i, separator ? "-" : Utf8(text).c_str(), (info.fState & MFS_CHECKED) ? 1 : 0,
                      (info.fState & MFS_DISABLED) ? 1 : 0, (info.fState & MFS_DEFAULT) ? 1 : 0,
                      info.wID, r.left, r.top, r.right, r.bottom);
        out += line;
    }
    return out;
}

std::string HeaderLines(HWND header) {
    std::string out;
    int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 255;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        out += "column=" + std::to_string(i) + "|" + Utf8(text) + "\n";
    }
    return out;
}

// The rows of a list view, read in its process (a list that asks its owner
// for the texts answers only there). As many rows as the block carries; the
// count says how many there are.
std::string ItemLines(HWND list) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::string out = "count=" + std::to_string(count) +
                      "\ntop=" + std::to_string(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)) + "\n";
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 511;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        const auto state = static_cast<UINT>(SendMessageW(
            list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED | LVIS_FOCUSED));
        std::string line = "item=" + std::to_string(i) + "|" +
                           ((state & LVIS_SELECTED) ? "s" : "") +
                           ((state & LVIS_FOCUSED) ? "f" : "") + "|" + Utf8(text) + "\n";
        if (out.size() + line.size() >= kWinqueryBlockSize - 1)
            break;
        out += line;
    }
    return out;
}

// The tools of a tooltip control: the window each belongs to, and its text.
std::string TipLines(HWND tips) {
    std::string out;
    int count = static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[1024] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        if (!SendMessageW(tips, TTM_ENUMTOOLSW, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(&tool)))
            continue;
        UINT_PTR owner =
            (tool.uFlags & TTF_IDISHWND) ? tool.uId : reinterpret_cast<UINT_PTR>(tool.hwnd);
        out += "tip=" + std::to_string(static_cast<unsigned long long>(owner)) + "|" + Utf8(text) +
               "\n";
    }
    return out;
}

std::string FontLine(HWND w) {
    std::string out =
        "font=" + std::to_string(static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w))) +
        "|";
    auto font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    if (font && GetObjectW(font, sizeof lf, &lf)) {
        out += Utf8(lf.lfFaceName) + "|" + std::to_string(lf.lfHeight) + "|" +
               std::to_string(lf.lfCharSet);
        // The window's text as its font sets it: the room a label needs.
        wchar_t text[512];
        const int n = GetWindowTextW(w, text, 512);
        SIZE size{};
        if (HDC dc = GetDC(w)) {
            HGDIOBJ old = SelectObject(dc, font);
            GetTextExtentPoint32W(dc, text, n > 0 ? n : 0, &size);
            SelectObject(dc, old);
            ReleaseDC(w, dc);
        }
        char extent[48];
        std::snprintf(extent, sizeof extent, "|%ld,%ld", static_cast<long>(size.cx),
                      static_cast<long>(size.cy));
        out += extent;
    }
    return out + "\n";
}

BOOL CALLBACK AddFontLine(HWND w, LPARAM out) {
    *reinterpret_cast<std::string*>(out) += FontLine(w);
    return TRUE;
}

// The fonts of a window and of all its descendants, by window handle.
std::string FontLines(HWND top) {
    std::string out = FontLine(top);
    EnumChildWindows(top, AddFontLine, reinterpret_cast<LPARAM>(&out));
    return out;
}

// The request winquery left in the block.
std::string Request() {
    std::string out;
    HANDLE block = OpenFileMappingW(FILE_MAP_READ, FALSE, kWinqueryBlockName);
    if (!block)
        return out;
    if (const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, kWinqueryBlockSize)) {
        out.assign(static_cast<const char*>(view),
                   strnlen(static_cast<const char*>(view), kWinqueryBlockSize));
        UnmapViewOfFile(view);
    }
    CloseHandle(block);
    return out;
}

// WM_DPICHANGED as the system sends it: the new DPI in both words of wParam,
// the suggested window rectangle in lParam.
std::string DpiChanged(HWND w) {
    int dpi = 0;
    RECT r{};
    if (std::sscanf(Request().c_str(), "%d %ld %ld %ld %ld", &dpi, &r.left, &r.top, &r.right,
                    &r.bottom) != 5)
        return "error=bad request\n";
    SendMessageW(w, 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
    return "sent=1\n";
}

void Answer(const std::string& lines) {
    HANDLE block = OpenFileMappingW(FILE_MAP_WRITE, FALSE, kWinqueryBlockName);
    if (!block)
        return;
    if (void* view = MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, kWinqueryBlockSize)) {
        size_t n = lines.size() < kWinqueryBlockSize - 1 ? lines.size() : kWinqueryBlockSize - 1;
        std::memcpy(view, lines.data(), n);
        static_cast<char*>(view)[n] = '\0';
        UnmapViewOfFile(view);
    }
    CloseHandle(block);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    WinqueryCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT ask = RegisterWindowMessageW(kWinqueryMessageName);
    if (code == HC_ACTION) {
        const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (msg->message == ask) {
            switch (msg->wParam) {
            case kWinqueryAskHeader:
                Answer(HeaderLines(msg->hwnd));
                break;
            case kWinqueryAskTips:
                Answer(TipLines(msg->hwnd));
                break;
            case kWinqueryAskItems:
                Answer(ItemLines(msg->hwnd));
                break;
            case kWinqueryAskFonts:
                Answer(FontLines(msg->hwnd));
                break;
            case kWinqueryAskDpiChanged:
                Answer(DpiChanged(msg->hwnd));
                break;
            default:
                Answer(MenuLines(msg->hwnd));
                break;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
