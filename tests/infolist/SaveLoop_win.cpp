// A helper for checking a save cut short under Wine: "loop <folder>" saves
// the list of the folder's info.txt again and again until it is killed;
// "recover <folder>" does what a start does first and prints what it found;
// "once <folder>" adds an entry and saves once.
#include <windows.h>

#include <cstdio>
#include <string>

#include "InfoFile.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::wstring mode = argv[1];
    const std::filesystem::path folder = argv[2];
    SystemInfoFileSystem files;
    try {
        if (mode == L"recover") {
            const auto recovered = RecoverInfoFile(files, folder);
            InfoList list;
            LoadInfoFile(list, files, folder);
            std::printf("%s %zu\n",
                        !recovered                                   ? "none"
                        : *recovered == InfoFileRecovery::NewContent ? "new"
                                                                     : "old",
                        list.Count());
            return 0;
        }
        InfoList list;
        LoadInfoFile(list, files, folder);
        if (mode == L"once") {
            list.Append("saved");
            SaveInfoFile(list, files, folder);
            return 0;
        }
        for (;;) {
            SaveInfoFile(list, files, folder);
        }
    } catch (const EInOutError& error) {
        std::printf("error %d\n", error.ErrorCode());
        return 1;
    }
}
