#pragma once
// Finding an entry by any part of it, as the find field does: letters
// compared without regard to case in the ANSI code page, and a double-byte
// character matched only whole, both its bytes exactly.

#include <cstddef>
#include <optional>
#include <string_view>

#include "InfoList.h"
#include "InfoListFind.h"

enum class SearchDirection { Forward, Backward };

// The first entry that holds `text`, looked for from `start` (itself
// included) towards the end (Forward) or the top (Backward), going round
// the list once. A start past the end begins at the top (Forward) or at the
// last entry (Backward). An empty text finds nothing.
std::optional<std::size_t> FindEntryContaining(const InfoList& list, std::string_view text,
                                               std::size_t start, SearchDirection direction,
                                               const AnsiCaseFolding& folding);
