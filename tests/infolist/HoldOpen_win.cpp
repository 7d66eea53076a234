// A peer program for the Windows file tests: holds a file open the way another
// program would, until the test lets it go.
//   infolist_hold_open <file> <ready event> <release event> write|read
// write: open for writing, others may read (a second writer is refused).
// read:  open for reading, others may read and write but not delete or rename.

#include <windows.h>

#include <string_view>

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        return 2;
    }
    const std::wstring_view mode = argv[4];
    const DWORD access = mode == L"write" ? GENERIC_WRITE : GENERIC_READ;
    const DWORD share = mode == L"write" ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE file =
        ::CreateFileW(argv[1], access, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 3;
    }
    HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (ready == nullptr || release == nullptr) {
        return 4;
    }
    ::SetEvent(ready);
    // Bounded, so a test that dies never leaves this program behind for long.
    const DWORD waited = ::WaitForSingleObject(release, 60000);
    ::CloseHandle(file);
    ::CloseHandle(ready);
    ::CloseHandle(release);
    return waited == WAIT_OBJECT_0 ? 0 : 5;
}
