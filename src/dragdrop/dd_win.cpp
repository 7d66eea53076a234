// The drag's platform calls on Windows.
#include "dd.h"

#include <string>

HGLOBAL TWinDragPlatform::AllocGlobal(UINT flags, SIZE_T bytes) {
    return ::GlobalAlloc(flags, bytes);
}

void* TWinDragPlatform::LockGlobal(HGLOBAL block) {
    return ::GlobalLock(block);
}

void TWinDragPlatform::UnlockGlobal(HGLOBAL block) {
    ::GlobalUnlock(block);
}

void TWinDragPlatform::FreeGlobal(HGLOBAL block) {
    ::GlobalFree(block);
}

// With an explicit length no closing zero is added unless the text holds one, so the caller writes
// its own. The result is the number of units written, or 0 on failure.
int TWinDragPlatform::AnsiToUtf16(const char* text, int length, DDWideChar* out, int capacity) {
    return ::MultiByteToWideChar(CP_ACP, 0, text, length, out, capacity);
}

HRESULT TWinDragPlatform::DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects,
                                     DWORD* effect) {
    return FOle.DoDragDrop(data, source, allowedEffects, effect);
}

namespace {

// Null when the module is not loaded or lacks the name, so callers test the result before calling
// it.
template <typename F> F Entry(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                  : nullptr;
}

} // namespace

HMODULE LoadSystemModule(const wchar_t* name, LoadLibraryExFunction load) {
    // The flag limits the search to the system folder. If this load fails, the full path built
    // below names the same folder, so the second load does not depend on the usual search order
    // either.
    if (const HMODULE module = load(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // Zero means failure; a length of MAX_PATH or more is the size needed, and the buffer then
    // holds no usable path.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return load(path.c_str(), nullptr, 0);
}

OleSession::OleSession(Start start) {
    if (start == Start::Now)
        Ensure();
}

HRESULT OleSession::Ensure() {
    if (FStarted)
        return FInitResult;
    // Set before the attempt, so a failed start is remembered and not tried again: later calls
    // return the same result.
    FStarted = true;
    FModule = LoadSystemModule(L"ole32.dll");
    if (const auto initialize = Entry<HRESULT(WINAPI*)(LPVOID)>(FModule, "OleInitialize"))
        FInitResult = initialize(nullptr);
    return FInitResult;
}

void* OleSession::Procedure(const char* name) {
    // The result is not looked at: a name can be found as long as the module loaded, even if
    // OleInitialize failed.
    Ensure();
    return FModule ? reinterpret_cast<void*>(::GetProcAddress(FModule, name)) : nullptr;
}

HRESULT OleSession::DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects,
                               DWORD* effect) {
    Ensure();
    using DragFunction = HRESULT(WINAPI*)(IDataObject*, IDropSource*, DWORD, DWORD*);
    const auto drag = Entry<DragFunction>(FModule, "DoDragDrop");
    return drag ? drag(data, source, allowedEffects, effect) : E_FAIL;
}

// OLE is started per thread, so the session must be destroyed on the thread that first called
// Ensure.
OleSession::~OleSession() {
    // A start that succeeded (S_FALSE included) is ended once.
    if (FStarted && SUCCEEDED(FInitResult))
        if (const auto uninitialize = Entry<void(WINAPI*)()>(FModule, "OleUninitialize"))
            uninitialize();
    // Freed last, because OleUninitialize is code inside this module.
    if (FModule)
        ::FreeLibrary(FModule);
}
