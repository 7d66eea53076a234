#include "RunningInstance_win.h"

namespace {
// Per session: another user's Vonta has its own list and settings.
constexpr wchar_t kMutexName[] = L"Local\\Vonta14.RunningInstance";
constexpr wchar_t kMainWindowClass[] = L"TfrmMain";
} // namespace

RunningInstance::RunningInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, kMutexName);
    another_ = mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

RunningInstance::~RunningInstance() {
    if (mutex_)
        CloseHandle(mutex_);
}

void RunningInstance::ActivateOther() const {
    HWND other = FindWindowW(kMainWindowClass, nullptr);
    if (!other)
        return;
    // A hidden window (the About box is open, or it is still starting) is
    // left as it is; a visible one comes to the front.
    if (IsWindowVisible(other))
        SetForegroundWindow(other);
}
