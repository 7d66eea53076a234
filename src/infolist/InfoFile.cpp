#include "InfoFile.h"

#include "InfoFileFormat.h"

#include <algorithm>

std::filesystem::path InfoFilePath(const std::filesystem::path& exeFolder) {
    return exeFolder / kInfoFileName;
}

InfoFileLoad LoadInfoFile(InfoList& list, IInfoFileSystem& files,
                          const std::filesystem::path& exeFolder) {
    // Emptied before anything can fail, so a failed load never shows stale
    // entries. The old entries' strings are refilled rather than freed and
    // allocated again.
    std::vector<std::string> entries = list.TakeEntries();
    const std::filesystem::path path = InfoFilePath(exeFolder);
    if (!files.IsFile(path)) {
        files.CreateEmpty(path);
        return {};
    }
    InfoFileReader reader(entries);
    try {
        files.Read(path, [&reader](std::string_view chunk, std::uint64_t fileSize) {
            return reader.Feed(chunk, fileSize);
        });
    } catch (...) {
        // The lines read before the failure stay in the list.
        reader.Abandon();
        list.Assign(std::move(entries));
        throw;
    }
    reader.Finish();
    list.Assign(std::move(entries));
    return {reader.DroppedBytes()};
}

void SaveInfoFile(const InfoList& list, IInfoFileSystem& files,
                  const std::filesystem::path& exeFolder) {
    std::uint64_t size = 0;
    for (const std::string& entry : list.Entries()) {
        size += std::min(entry.size(), kMaxEntryBytes) + 2;
    }
    InfoFileWriter writer(list.Entries());
    files.ReplaceContent(InfoFilePath(exeFolder), size, [&writer] { return writer.NextChunk(); });
}
