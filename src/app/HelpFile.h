#pragma once
// Which help document the help commands open.

#include <filesystem>
#include <functional>

// exeFolder is the executable's folder. Returns exeFolder/Vonta.hlp when
// exists() says it is there (current Windows opens it only with an extra
// viewer, but a user who installed one keeps it), otherwise
// exeFolder/Vonta.html, the document that ships beside the program.
std::filesystem::path
ChooseHelpFile(const std::filesystem::path& exeFolder,
               const std::function<bool(const std::filesystem::path&)>& exists);
