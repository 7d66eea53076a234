#pragma once
// Load and save of info.txt in the executable's folder. Both let a failure
// pass to the caller as EInOutError; neither asks or reports anything.

#include <filesystem>

#include "InfoFileSystem.h"
#include "InfoList.h"

inline constexpr const char* kInfoFileName = "info.txt";

std::filesystem::path InfoFilePath(const std::filesystem::path& exeFolder);

// What a load found beyond the entries.
struct InfoFileLoad {
    // The file holds bytes the list does not (see InfoFileReader::DroppedBytes).
    bool bytesDropped = false;
};

// Empties the list first, then fills it from the file. A missing file is
// created empty. After a failure the list holds the lines read before it.
InfoFileLoad LoadInfoFile(InfoList& list, IInfoFileSystem& files,
                          const std::filesystem::path& exeFolder);

// Replaces the file's content by the list's entries; the list is not changed.
void SaveInfoFile(const InfoList& list, IInfoFileSystem& files,
                  const std::filesystem::path& exeFolder);
