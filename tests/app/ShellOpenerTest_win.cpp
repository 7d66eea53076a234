#include "ShellOpener_win.h"

#include <objbase.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dd.h"

namespace {

// What COM said, at the moment of each open, about this thread.
HRESULT ComStateNow() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hr))
        CoUninitialize();
    return hr;
}

TEST(ShellOpener, StartsComOnTheThreadBeforeTheFirstOpenAndOnlyThen) {
    OleSession ole(OleSession::Start::WhenNeeded);
    int starts = 0;
    std::vector<HRESULT> states;
    std::vector<std::string> targets;
    ShellOpener opener(
        [&] {
            ++starts;
            ole.Ensure();
        },
        [&](HWND, const std::string& target) {
            states.push_back(ComStateNow());
            targets.push_back(target);
            return target != "nothing opens this";
        });
    EXPECT_EQ(starts, 0) << "nothing at construction: the start stays as fast";
    EXPECT_EQ(ComStateNow(), S_OK) << "COM is not started on this thread before";
    EXPECT_TRUE(opener.Open(nullptr, "Vonta.html"));
    EXPECT_FALSE(opener.Open(nullptr, "nothing opens this"));
    EXPECT_EQ(starts, 1);
    // S_FALSE: the thread's apartment existed already when the shell was asked.
    EXPECT_EQ(states, (std::vector<HRESULT>{S_FALSE, S_FALSE}));
    EXPECT_EQ(targets, (std::vector<std::string>{"Vonta.html", "nothing opens this"}));
}

} // namespace
