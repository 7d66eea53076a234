#pragma once
// Opening documents and addresses through the shell: COM is started on the
// thread before the first ShellExecute, as the shell's extensions need it,
// when the first open comes rather than at start (which it would slow).

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "Shell.h"

class ShellOpener {
public:
    using StartCom = std::function<void()>;
    using Execute = std::function<bool(HWND owner, const std::string& target)>;

    explicit ShellOpener(StartCom startCom, Execute execute = ShellOpen)
        : startCom_(std::move(startCom)), execute_(std::move(execute)) {}

    // False when nothing opened it.
    bool Open(HWND owner, const std::string& target) {
        if (!std::exchange(started_, true) && startCom_)
            startCom_();
        return execute_(owner, target);
    }

private:
    StartCom startCom_;
    Execute execute_;
    bool started_ = false;
};
