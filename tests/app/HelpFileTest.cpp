#include "HelpFile.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ChooseHelpFile, PrefersTheHlpBesideTheProgramAndFallsBackToHtml) {
    const fs::path folder = fs::path("C:") / "Programs" / "Vonta";
    const struct {
        const char* name;
        std::set<fs::path> present;
        fs::path expected;
    } cases[] = {
        {"both", {folder / "Vonta.hlp", folder / "Vonta.html"}, folder / "Vonta.hlp"},
        {"only hlp", {folder / "Vonta.hlp"}, folder / "Vonta.hlp"},
        {"only html", {folder / "Vonta.html"}, folder / "Vonta.html"},
        // Nothing there: the shell gets the document we ship and stays silent.
        {"none", {}, folder / "Vonta.html"},
        {"hlp elsewhere",
         {fs::path("C:") / "tesmar" / "Vonta14" / "Vonta.hlp"},
         folder / "Vonta.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> asked;
        const fs::path chosen = ChooseHelpFile(folder, [&](const fs::path& p) {
            asked.push_back(p);
            return c.present.count(p) != 0;
        });
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(asked, std::vector<fs::path>{folder / "Vonta.hlp"});
    }
}

TEST(ChooseHelpFile, FolderWithTrailingSeparatorGivesTheSamePath) {
    const auto none = [](const fs::path&) { return false; };
    EXPECT_EQ(ChooseHelpFile(fs::path("/opt/vonta/"), none).lexically_normal(),
              fs::path("/opt/vonta/Vonta.html"));
}

} // namespace
