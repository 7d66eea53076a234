// Puts `count` lines of text on the clipboard as CF_UNICODETEXT, CR LF after
// each, for the paste benchmark: "pasted line <n> someone@example.com".
//   clipboard_lines.exe <count>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    std::wstring text;
    for (long i = 0; i < count; ++i)
        text += L"pasted line " + std::to_wstring(i) + L" someone@example.com\r\n";
    if (!OpenClipboard(nullptr)) {
        std::printf("cannot open the clipboard\n");
        return 1;
    }
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_UNICODETEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
    std::printf("%ld lines, %zu characters on the clipboard\n", count, text.size());
    return block ? 0 : 1;
}
