#include "TrayIcon.h"

#include <shellapi.h>

#include <cwchar>

#include "Text.h"

bool TrayIcon::Add(HWND window, UINT id, UINT callbackMessage, HICON icon, const std::string& tip) {
    Remove();
    window_ = window;
    id_ = id;
    callback_ = callbackMessage;
    icon_ = icon;
    tip_ = tip;
    return AddAgain();
}

bool TrayIcon::AddAgain() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = id_;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callback_;
    data.hIcon = icon_;
    const std::wstring tip = Utf8ToWide(tip_);
    std::wcsncpy(data.szTip, tip.c_str(), std::size(data.szTip) - 1);
    added_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return added_;
}

void TrayIcon::Remove() {
    if (!added_)
        return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = id_;
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

UINT TrayIcon::TaskbarCreatedMessage() {
    return RegisterWindowMessageW(L"TaskbarCreated");
}
