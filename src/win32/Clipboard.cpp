#include "Clipboard.h"

#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "Handles.h"

namespace {

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        if (!OpenClipboard(owner))
            throw std::runtime_error("Cannot open clipboard");
    }
    ~OpenedClipboard() { CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
};

} // namespace

void SetClipboardAnsiText(HWND owner, const std::string& bytes) {
    OpenedClipboard open(owner);
    EmptyClipboard();
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1));
    if (!memory)
        throw std::runtime_error("Out of memory");
    {
        GlobalLockGuard lock(memory.get());
        if (!lock)
            throw std::runtime_error("Out of memory");
        std::memcpy(lock.get(), bytes.data(), bytes.size());
        static_cast<char*>(lock.get())[bytes.size()] = '\0';
    }
    if (SetClipboardData(CF_TEXT, memory.get()))
        memory.release(); // the clipboard owns it now
}

std::optional<std::wstring> ClipboardUnicodeText(HWND owner) {
    OpenedClipboard open(owner);
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return std::nullopt;
    GlobalLockGuard lock(data);
    if (!lock)
        return std::nullopt;
    const wchar_t* text = static_cast<const wchar_t*>(lock.get());
    return std::wstring(text, wcsnlen(text, GlobalSize(data) / sizeof(wchar_t)));
}
