#pragma once
// The texts of filling and searching the list, in both languages: English
// for languageIndex 1, otherwise Chinese, the design language.

#include <cstddef>
#include <string>
#include <string_view>

// After a paste or a drop into the list: how many lines were cut to what an
// entry keeps, and how many control characters info.txt cannot keep were
// left out. Empty when neither happened.
std::string FilledNotice(int languageIndex, std::size_t linesCut, std::size_t controlsDropped);

// A paste of several lines into the in-place edit: it keeps the first, and
// Ctrl+V in the list makes an entry of each.
std::string_view EditPasteOneLineNotice(int languageIndex);

// The find field's caption.
std::string_view FindCaption(int languageIndex);
