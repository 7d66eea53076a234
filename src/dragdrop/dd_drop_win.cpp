// The drop target's platform calls on Windows. ole32's entries are looked up
// in the session's module: the program does not load ole32 at its start.
#include "dd_drop.h"

namespace {

template <typename F> F Function(OleSession& ole, const char* name) {
    return reinterpret_cast<F>(ole.Procedure(name));
}

} // namespace

std::string TWinDropPlatform::GlobalBytes(HGLOBAL block) {
    std::string bytes;
    if (const void* p = ::GlobalLock(block)) {
        bytes.assign(static_cast<const char*>(p), ::GlobalSize(block));
        ::GlobalUnlock(block);
    }
    return bytes;
}

void TWinDropPlatform::ReleaseMedium(STGMEDIUM& medium) {
    if (const auto release = Function<void(WINAPI*)(STGMEDIUM*)>(FOle, "ReleaseStgMedium"))
        release(&medium);
}

HRESULT TWinDropPlatform::Register(HWND window, IDropTarget* target) {
    if (FAILED(FOle.Ensure()))
        return E_FAIL;
    const auto reg = Function<HRESULT(WINAPI*)(HWND, IDropTarget*)>(FOle, "RegisterDragDrop");
    return reg ? reg(window, target) : E_FAIL;
}

void TWinDropPlatform::Revoke(HWND window) {
    if (const auto revoke = Function<HRESULT(WINAPI*)(HWND)>(FOle, "RevokeDragDrop"))
        revoke(window);
}
