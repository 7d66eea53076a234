#pragma once
// Finding an entry by the first letters typed into the list, as a list view
// with ordinary items does: the next entry, from a start position and
// wrapping to the top, whose text begins with the typed text, letters
// compared without regard to case in the ANSI code page.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "InfoList.h"

// The code page's letter cases and double-byte lead bytes, byte for byte.
// The second byte of a double-byte character is never folded: in code page
// 936 it may fall on an ASCII letter without being one.
struct AnsiCaseFolding {
    std::array<unsigned char, 256> upper{};
    std::array<bool, 256> leadByte{};

    // ASCII letters fold, no lead bytes: what every ANSI code page agrees on.
    static AnsiCaseFolding Ascii() noexcept;
};

enum class FindMatch { Prefix, WholeEntry };

// The first position from `start` on (past the end counts as 0) whose entry
// begins with `prefix` (or, WholeEntry, is `prefix`); with `wrap`, the search
// goes on from the top up to `start`. An empty prefix finds nothing.
std::optional<std::size_t> FindEntryStartingWith(const InfoList& list, std::string_view prefix,
                                                 std::size_t start, bool wrap,
                                                 const AnsiCaseFolding& folding,
                                                 FindMatch match = FindMatch::Prefix);

// What the list view's type-ahead asks for: the entry from `start` on that
// begins with the typed text; when the text is one letter typed again and
// again ("ccc") and no entry begins with all of it, the next entry after
// `start` that begins with that letter, so that repeating a letter steps
// through the entries that begin with it.
std::optional<std::size_t> FindTypedEntry(const InfoList& list, std::string_view typed,
                                          std::size_t start, bool wrap,
                                          const AnsiCaseFolding& folding);

// A search the list view's own type-ahead asks for: the typed text from the
// start of the search (the focused entry, or the one after it for a first
// letter), with or without wrapping, the text as a prefix or whole.
struct ListFindRequest {
    std::string_view typed;
    std::size_t start = 0;
    bool wrap = false;
    bool partial = true;
};

// The answer to the list view: a prefix search with the repeated-letter
// step of FindTypedEntry, a whole-entry search as FindEntryStartingWith.
std::optional<std::size_t> AnswerListFind(const InfoList& list, const ListFindRequest& request,
                                          const AnsiCaseFolding& folding);
