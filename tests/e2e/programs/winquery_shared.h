#pragma once
// What winquery and its hook agree on: the message that asks, the named block
// that carries the answer back.
#include <cstddef>

inline constexpr const wchar_t* kWinqueryMessageName = L"VontaWinqueryAsk";
inline constexpr const wchar_t* kWinqueryBlockName = L"Local\\VontaWinqueryAnswer";
inline constexpr std::size_t kWinqueryBlockSize = 16384;
inline constexpr unsigned kWinqueryAskMenu = 1;
inline constexpr unsigned kWinqueryAskHeader = 2;
inline constexpr unsigned kWinqueryAskTips = 3;
inline constexpr unsigned kWinqueryAskFonts = 4;
// The block carries "dpi left top right bottom" in; the window then gets
// WM_DPICHANGED from its own thread, as when it reaches a monitor of that scale.
inline constexpr unsigned kWinqueryAskDpiChanged = 5;
// The list view's rows as its own process sees them: count, top row, each
// row's state and text.
inline constexpr unsigned kWinqueryAskItems = 6;
