#pragma once
// The docking window's enumerations; each is stored as one byte in the settings record.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "ScreenEdge.h"

enum TAppBarFlag : std::uint8_t {
    abfAllowLeft = 0,
    abfAllowTop = 1,
    abfAllowRight = 2,
    abfAllowBottom = 3,
    abfAllowFloat = 4,
};

// Set of TAppBarFlag: bit n for flag n.
struct TAppBarFlags {
    std::uint8_t Bits = 0;

    static constexpr std::uint8_t kAll = 0x1F;

    constexpr TAppBarFlags() = default;
    constexpr explicit TAppBarFlags(std::uint8_t bits) : Bits(bits) {}
    constexpr TAppBarFlags(std::initializer_list<TAppBarFlag> flags) {
        for (TAppBarFlag f : flags)
            Bits = static_cast<std::uint8_t>(Bits | Bit(f));
    }
    static constexpr TAppBarFlags All() { return TAppBarFlags(kAll); }
    static constexpr std::uint8_t Bit(TAppBarFlag f) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(f));
    }
    constexpr bool Has(TAppBarFlag f) const { return (Bits & Bit(f)) != 0; }
    friend constexpr bool operator==(TAppBarFlags, TAppBarFlags) = default;
};

enum TAppBarTaskEntry : std::uint8_t {
    abtShow = 0,
    abtHide = 1,
    abtFloatDependent = 2,
};

struct TAppBarSettingsLocation {
    std::int32_t RootKey = 0; // 32-bit value of a predefined root such as HKEY_CURRENT_USER
    std::string KeyName;
    friend bool operator==(const TAppBarSettingsLocation&,
                           const TAppBarSettingsLocation&) = default;
};

// The edge a flag allows docking at; abfAllowFloat for anything that is not a docking edge.
constexpr TAppBarFlag AllowFlagOf(TAppBarEdge e) {
    switch (e) {
    case abeLeft:
        return abfAllowLeft;
    case abeTop:
        return abfAllowTop;
    case abeRight:
        return abfAllowRight;
    case abeBottom:
        return abfAllowBottom;
    default:
        return abfAllowFloat;
    }
}
