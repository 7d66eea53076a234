#pragma once
// The information list: the program's data, shown row for row by the list
// view. Entries are bytes in the system's ANSI code page and are never
// converted; order is kept, duplicates are allowed, nothing is sorted.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What info.txt keeps of an entry, and so the most that an in-place edit
// accepts: a longer entry could not survive a save and a load.
constexpr std::size_t kMaxEntryBytes = 255;

class InfoList {
public:
    InfoList() = default;
    explicit InfoList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    void Clear() noexcept { entries_.clear(); }
    void Append(std::string text) { entries_.push_back(std::move(text)); }
    // Replaces the whole content at once (a load hands over what it read).
    void Assign(std::vector<std::string> entries) noexcept { entries_ = std::move(entries); }
    // Empties the list and hands over its storage, to be refilled and assigned back.
    std::vector<std::string> TakeEntries() noexcept { return std::exchange(entries_, {}); }

    std::size_t Count() const noexcept { return entries_.size(); }
    bool Empty() const noexcept { return entries_.empty(); }

    // Positions are checked: a position past the end throws std::out_of_range.
    const std::string& Text(std::size_t position) const;
    void SetText(std::size_t position, std::string text);
    // The entry at `position` and every one after it move down one place.
    void Insert(std::size_t position, std::string text);
    void Delete(std::size_t position);
    // Removes the entries at the given positions, ascending and distinct, in
    // one pass; the others keep their order and close up.
    void Delete(std::span<const std::size_t> ascendingPositions);

    const std::vector<std::string>& Entries() const noexcept { return entries_; }

    friend bool operator==(const InfoList&, const InfoList&) = default;

private:
    std::vector<std::string> entries_;
};
