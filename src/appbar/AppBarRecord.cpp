#include "AppBarRecord.h"

#include <algorithm>

namespace {

constexpr std::size_t kOffsetSize = 0;
constexpr std::size_t kOffsetEdge = 4;
constexpr std::size_t kOffsetFlags = 5;
constexpr std::size_t kOffsetAutoHide = 6;
constexpr std::size_t kOffsetAlwaysOnTop = 7;
constexpr std::size_t kOffsetSlideEffect = 8;
constexpr std::size_t kOffsetPadding1 = 9;
constexpr std::size_t kOffsetSlideTime = 12;
constexpr std::size_t kOffsetTaskEntry = 80;
constexpr std::size_t kOffsetPadding2 = 81;
constexpr std::size_t kOffsetLanguage = 84;

void PutU32(AppBarRecordBytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    b[at + 2] = static_cast<std::uint8_t>(v >> 16);
    b[at + 3] = static_cast<std::uint8_t>(v >> 24);
}

void PutI32(AppBarRecordBytes& b, std::size_t at, std::int32_t v) {
    PutU32(b, at, static_cast<std::uint32_t>(v));
}

std::uint32_t GetU32(const AppBarRecordBytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::int32_t GetI32(const AppBarRecordBytes& b, std::size_t at) {
    return static_cast<std::int32_t>(GetU32(b, at));
}

// The 4-byte integers from offset 12 to 76, in stored order.
template <typename Record> auto IntFields(Record& r) {
    return std::array{&r.SlideTime,      &r.HorzSizeInc,     &r.VertSizeInc,     &r.VertDockSize,
                      &r.HorzDockSize,   &r.FloatLeft,       &r.FloatTop,        &r.FloatRight,
                      &r.FloatBottom,    &r.MinWidth,        &r.MinHeight,       &r.MaxWidth,
                      &r.MaxHeight,      &r.MinVertDockSize, &r.MinHorzDockSize, &r.MaxVertDockSize,
                      &r.MaxHorzDockSize};
}

void MendFloatRect(AppBarRecord& r, std::int64_t screenW, std::int64_t screenH) {
    // 64-bit so that extreme stored coordinates cannot overflow.
    std::int64_t w = std::int64_t{r.FloatRight} - r.FloatLeft;
    std::int64_t h = std::int64_t{r.FloatBottom} - r.FloatTop;
    const bool sizeSane = w > 0 && h > 0 && w <= screenW && h <= screenH;
    if (sizeSane) {
        const std::int64_t visibleW =
            std::min<std::int64_t>(r.FloatRight, screenW) - std::max<std::int64_t>(r.FloatLeft, 0);
        const std::int64_t visibleH =
            std::min<std::int64_t>(r.FloatBottom, screenH) - std::max<std::int64_t>(r.FloatTop, 0);
        if (visibleW >= std::min<std::int64_t>(w, kMinVisibleFloat) &&
            visibleH >= std::min<std::int64_t>(h, kMinVisibleFloat))
            return;
    } else {
        w = std::min<std::int64_t>(kDefaultFloatWidth, screenW);
        h = std::min<std::int64_t>(kDefaultFloatHeight, screenH);
    }
    // Nearest place wholly on the screen.
    const std::int64_t left = std::clamp<std::int64_t>(r.FloatLeft, 0, screenW - w);
    const std::int64_t top = std::clamp<std::int64_t>(r.FloatTop, 0, screenH - h);
    r.FloatLeft = static_cast<std::int32_t>(left);
    r.FloatTop = static_cast<std::int32_t>(top);
    r.FloatRight = static_cast<std::int32_t>(left + w);
    r.FloatBottom = static_cast<std::int32_t>(top + h);
}

} // namespace

AppBarRecord DefaultAppBarRecord(std::int32_t screenWidth, std::int32_t screenHeight) {
    AppBarRecord r;
    r.MaxWidth = screenWidth;
    r.MaxHeight = screenHeight;
    r.MaxHorzDockSize = screenHeight / 2;
    r.MaxVertDockSize = screenWidth / 2;
    return r;
}

AppBarRecordBytes EncodeAppBarRecord(const AppBarRecord& r) {
    AppBarRecordBytes b{};
    PutU32(b, kOffsetSize, r.RecordSize);
    b[kOffsetEdge] = r.Edge;
    b[kOffsetFlags] = r.Flags.Bits;
    b[kOffsetAutoHide] = r.AutoHide;
    b[kOffsetAlwaysOnTop] = r.AlwaysOnTop;
    b[kOffsetSlideEffect] = r.SlideEffect;
    std::copy(r.Padding1.begin(), r.Padding1.end(), b.begin() + kOffsetPadding1);
    std::size_t at = kOffsetSlideTime;
    for (const std::int32_t* field : IntFields(r)) {
        PutI32(b, at, *field);
        at += 4;
    }
    b[kOffsetTaskEntry] = r.TaskEntry;
    std::copy(r.Padding2.begin(), r.Padding2.end(), b.begin() + kOffsetPadding2);
    PutI32(b, kOffsetLanguage, r.LangugeIndex);
    return b;
}

AppBarRecord DecodeAppBarRecord(const AppBarRecordBytes& b) {
    AppBarRecord r;
    r.RecordSize = GetU32(b, kOffsetSize);
    r.Edge = static_cast<TAppBarEdge>(b[kOffsetEdge]);
    r.Flags = TAppBarFlags(b[kOffsetFlags]);
    r.AutoHide = b[kOffsetAutoHide];
    r.AlwaysOnTop = b[kOffsetAlwaysOnTop];
    r.SlideEffect = b[kOffsetSlideEffect];
    std::copy_n(b.begin() + kOffsetPadding1, r.Padding1.size(), r.Padding1.begin());
    std::size_t at = kOffsetSlideTime;
    for (std::int32_t* field : IntFields(r)) {
        *field = GetI32(b, at);
        at += 4;
    }
    r.TaskEntry = static_cast<TAppBarTaskEntry>(b[kOffsetTaskEntry]);
    std::copy_n(b.begin() + kOffsetPadding2, r.Padding2.size(), r.Padding2.begin());
    r.LangugeIndex = GetI32(b, kOffsetLanguage);
    return r;
}

void MendStoredAppBarRecord(AppBarRecord& r, std::int32_t screenWidth, std::int32_t screenHeight) {
    const AppBarRecord defaults;
    // Values outside the enumerations have no meaning; the field's default does.
    if (r.Edge > abeFloat)
        r.Edge = defaults.Edge;
    if ((r.Flags.Bits & ~TAppBarFlags::kAll) != 0)
        r.Flags = defaults.Flags;
    if (r.TaskEntry > abtFloatDependent)
        r.TaskEntry = defaults.TaskEntry;
    // A slide blocks the interface for SlideTime; a damaged record must not freeze it.
    r.SlideTime = std::clamp(r.SlideTime, 0, kMaxStoredSlideTime);
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    // A bar with no width, or wider than the screen, cannot be seen or grabbed.
    if (r.VertDockSize < 1 || r.VertDockSize > screenWidth)
        r.VertDockSize = defaults.VertDockSize;
    if (r.HorzDockSize < 1 || r.HorzDockSize > screenHeight)
        r.HorzDockSize = defaults.HorzDockSize;
    // A removed monitor or a damaged record must not lose the floating window.
    MendFloatRect(r, screenWidth, screenHeight);
}
