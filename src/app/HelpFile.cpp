#include "HelpFile.h"

#include "AppSettings.h"

std::filesystem::path
ChooseHelpFile(const std::filesystem::path& exeFolder,
               const std::function<bool(const std::filesystem::path&)>& exists) {
    std::filesystem::path hlp = exeFolder / std::filesystem::path(AppSettings::HelpFileName);
    if (exists(hlp)) {
        return hlp;
    }
    return exeFolder / std::filesystem::path(AppSettings::HtmlHelpFileName);
}
