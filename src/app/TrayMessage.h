#pragma once
// The tray icon's callback rule and the guard that drops a callback arriving
// while another is being handled (the tray menu runs its own message loop).

#include <cstdint>

enum class TrayAction { None, Float, ShowMenu };

inline constexpr std::int64_t TrayLeftDoubleClick = 515; // WM_LBUTTONDBLCLK
inline constexpr std::int64_t TrayRightButtonUp = 517;   // WM_RBUTTONUP

// Only LParam counts: the shell puts the mouse message there. The docking
// window's application-bar notifications share the callback number and never
// carry these values, so they cause nothing.
constexpr TrayAction TrayActionFor(std::int64_t lParam) {
    if (lParam == TrayLeftDoubleClick) {
        return TrayAction::Float;
    }
    if (lParam == TrayRightButtonUp) {
        return TrayAction::ShowMenu;
    }
    return TrayAction::None;
}

// One per main window, initially clear.
class TrayReentrancyFlag {
public:
    bool IsSet() const { return FSet; }

private:
    friend class TrayReentrancyGuard;
    bool FSet = false;
};

// Sets the flag for the guard's life when it was clear. Entered() false means
// a callback is already being handled and this one must be dropped. The flag
// is cleared on every way out, an exception included, so the icon never goes
// deaf after a failing handler.
class TrayReentrancyGuard {
public:
    explicit TrayReentrancyGuard(TrayReentrancyFlag& flag) : FFlag(flag), FEntered(!flag.FSet) {
        if (FEntered) {
            FFlag.FSet = true;
        }
    }
    ~TrayReentrancyGuard() {
        if (FEntered) {
            FFlag.FSet = false;
        }
    }
    TrayReentrancyGuard(const TrayReentrancyGuard&) = delete;
    TrayReentrancyGuard& operator=(const TrayReentrancyGuard&) = delete;

    bool Entered() const { return FEntered; }

private:
    TrayReentrancyFlag& FFlag;
    bool FEntered;
};
