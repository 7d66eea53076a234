#include "InfoFile.h"

#include "InfoFileFormat.h"

std::filesystem::path InfoFilePath(const std::filesystem::path& exeFolder) {
    return exeFolder / kInfoFileName;
}

void LoadInfoFile(InfoList& list, IInfoFileSystem& files, const std::filesystem::path& exeFolder) {
    // Cleared before anything can fail, so a failed load never shows stale entries.
    list.Clear();
    const std::filesystem::path path = InfoFilePath(exeFolder);
    if (files.IsFile(path)) {
        list.Assign(ParseInfoFile(files.ReadAll(path)));
    } else {
        files.CreateEmpty(path);
    }
}

void SaveInfoFile(const InfoList& list, IInfoFileSystem& files,
                  const std::filesystem::path& exeFolder) {
    files.ReplaceContent(InfoFilePath(exeFolder), SerializeInfoFile(list.Entries()));
}
