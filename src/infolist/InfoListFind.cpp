/*
 * Searches the list in order for an entry that begins with, or equals, a given text, comparing
 * bytes through a folding table. AnswerListFind sends partial requests to FindTypedEntry, which
 * may retry with a single letter, and the rest straight to FindEntryStartingWith. No state is kept
 * between calls, so the caller supplies the start position each time.
 */
#include "InfoListFind.h"

AnsiCaseFolding AnsiCaseFolding::Ascii() noexcept {
    AnsiCaseFolding f;
    // Bytes outside a to z map to themselves, and leadByte stays all false.
    for (std::size_t b = 0; b < f.upper.size(); ++b)
        f.upper[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    return f;
}

namespace {

// True when `text` begins with `prefix`, case folded by `folding`.
bool StartsWithFolded(std::string_view text, std::string_view prefix,
                      const AnsiCaseFolding& folding) noexcept {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto t = static_cast<unsigned char>(text[i]);
        const auto p = static_cast<unsigned char>(prefix[i]);
        if (folding.leadByte[t]) {
            // A double-byte character matches only itself, both bytes.
            if (t != p)
                return false;
            // The second byte is compared unfolded. A prefix that ends after the lead byte matches
            // on that byte alone.
            ++i;
            if (i < prefix.size() && text[i] != prefix[i])
                return false;
        } else if (folding.upper[t] != folding.upper[p]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::size_t> FindEntryStartingWith(const InfoList& list, std::string_view prefix,
                                                 std::size_t start, bool wrap,
                                                 const AnsiCaseFolding& folding, FindMatch match) {
    const std::size_t count = list.Count();
    if (prefix.empty() || count == 0)
        return std::nullopt;
    // FindTypedEntry relies on this when it passes the position after the last entry.
    if (start >= count)
        start = 0;
    const auto scan = [&](std::size_t from, std::size_t to) -> std::optional<std::size_t> {
        for (std::size_t i = from; i < to; ++i) {
            const std::string_view text = list.Text(i);
            // With equal byte lengths, beginning with the prefix means being the whole entry.
            if ((match == FindMatch::Prefix || text.size() == prefix.size()) &&
                StartsWithFolded(text, prefix, folding))
                return i;
        }
        return std::nullopt;
    };
    if (const auto found = scan(start, count))
        return found;
    // The second scan stops before `start`, so no entry is tested twice: with 5 entries and start
    // 3 the order is 3, 4, 0, 1, 2.
    return wrap ? scan(0, start) : std::nullopt;
}

std::optional<std::size_t> FindTypedEntry(const InfoList& list, std::string_view typed,
                                          std::size_t start, bool wrap,
                                          const AnsiCaseFolding& folding) {
    if (const auto found = FindEntryStartingWith(list, typed, start, wrap, folding))
        return found;
    const auto first = static_cast<unsigned char>(typed.empty() ? 0 : typed.front());
    // A lead byte is ruled out because the one-byte search below would look for half a character.
    // The size test comes first, so front() is not called on an empty text.
    const bool repeated = typed.size() > 1 && !folding.leadByte[first] &&
                          typed.find_first_not_of(typed.front()) == std::string_view::npos;
    if (!repeated)
        return std::nullopt;
    // Starting one further on makes a repeated letter leave the current entry; with `wrap`, that
    // entry is tested last and is found again if no other matches.
    return FindEntryStartingWith(list, typed.substr(0, 1), start + 1, wrap, folding);
}

std::optional<std::size_t> AnswerListFind(const InfoList& list, const ListFindRequest& request,
                                          const AnsiCaseFolding& folding) {
    if (request.partial)
        return FindTypedEntry(list, request.typed, request.start, request.wrap, folding);
    return FindEntryStartingWith(list, request.typed, request.start, request.wrap, folding,
                                 FindMatch::WholeEntry);
}
