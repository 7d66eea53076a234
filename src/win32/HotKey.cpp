#include "HotKey.h"

namespace {
constexpr UINT kModNoRepeat = 0x4000; // Windows 7 on; older systems refuse it
} // namespace

HotKey::HotKey(HWND window, int id, UINT modifiers, UINT virtualKey) : window_(window), id_(id) {
    registered_ = RegisterHotKey(window, id, modifiers | kModNoRepeat, virtualKey) ||
                  (GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED &&
                   RegisterHotKey(window, id, modifiers, virtualKey));
}

HotKey::~HotKey() {
    if (registered_)
        UnregisterHotKey(window_, id_);
}
