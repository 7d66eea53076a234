#include "TrayIcon_win.h"

#include <shellapi.h>

#include <cwchar>

#include "AppSettings.h"
#include "Text.h"

bool TrayIcon::Add(HWND owner, HICON icon) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner;
    data.uID = 0;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = AppSettings::TrayCallbackMessage;
    data.hIcon = icon;
    std::wstring tip = Utf8ToWide(AppSettings::TrayTip);
    wcsncpy(data.szTip, tip.c_str(), (sizeof data.szTip / sizeof data.szTip[0]) - 1);
    if (!Shell_NotifyIconW(NIM_ADD, &data))
        return false;
    owner_ = owner;
    icon_ = icon;
    return true;
}

void TrayIcon::Remove() {
    if (!owner_)
        return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = owner_;
    data.uID = 0;
    Shell_NotifyIconW(NIM_DELETE, &data);
    owner_ = nullptr;
}

bool TrayIcon::AddAgain() {
    if (!owner_)
        return false;
    HWND owner = owner_;
    owner_ = nullptr;
    return Add(owner, icon_);
}
