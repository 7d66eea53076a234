// The drag's platform calls on Windows.
#include "dd.h"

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

int TWinDragPlatform::AnsiToUtf16(const char* text, int length, DDWideChar* out, int capacity) {
    return ::MultiByteToWideChar(CP_ACP, 0, text, length, out, capacity);
}

HRESULT TWinDragPlatform::DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects,
                                     DWORD* effect) {
    return ::DoDragDrop(data, source, allowedEffects, effect);
}

OleSession::OleSession() : FInitResult(::OleInitialize(nullptr)) {}

OleSession::~OleSession() {
    ::OleUninitialize();
}
