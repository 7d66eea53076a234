#include "InfoFile.h"

#include "InfoFileFormat.h"

std::filesystem::path InfoFilePath(const std::filesystem::path& exeFolder) {
    return exeFolder / kInfoFileName;
}

void LoadInfoFile(InfoList& list, IInfoFileSystem& files, const std::filesystem::path& exeFolder) {
    // Emptied before anything can fail, so a failed load never shows stale
    // entries. The old entries' strings are refilled rather than freed and
    // allocated again; after a failure they simply go.
    std::vector<std::string> entries = list.TakeEntries();
    const std::filesystem::path path = InfoFilePath(exeFolder);
    if (files.IsFile(path)) {
        ParseInfoFile(files.ReadAll(path), entries);
        list.Assign(std::move(entries));
    } else {
        files.CreateEmpty(path);
    }
}

void SaveInfoFile(const InfoList& list, IInfoFileSystem& files,
                  const std::filesystem::path& exeFolder) {
    InfoFileWriter writer(list.Entries());
    files.ReplaceContent(InfoFilePath(exeFolder), [&writer] { return writer.NextChunk(); });
}
