#include "InfoList.h"

#include <stdexcept>

namespace {

void CheckPosition(std::size_t position, std::size_t count) {
    if (position >= count) {
        throw std::out_of_range("information list position " + std::to_string(position) +
                                " out of range (count " + std::to_string(count) + ")");
    }
}

} // namespace

const std::string& InfoList::Text(std::size_t position) const {
    CheckPosition(position, entries_.size());
    return entries_[position];
}

void InfoList::SetText(std::size_t position, std::string text) {
    CheckPosition(position, entries_.size());
    entries_[position] = std::move(text);
}

void InfoList::Insert(std::size_t position, std::string text) {
    // Inserting at the end is allowed: that position exists after the insert.
    CheckPosition(position, entries_.size() + 1);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position), std::move(text));
}

void InfoList::Delete(std::size_t position) {
    CheckPosition(position, entries_.size());
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
}

void InfoList::Delete(std::span<const std::size_t> ascendingPositions) {
    if (ascendingPositions.empty()) {
        return;
    }
    for (std::size_t i = 0; i < ascendingPositions.size(); ++i) {
        CheckPosition(ascendingPositions[i], entries_.size());
        if (i > 0 && ascendingPositions[i] <= ascendingPositions[i - 1]) {
            throw std::invalid_argument("positions to delete must be ascending and distinct");
        }
    }
    // Checked first, so a bad position leaves the list as it was.
    std::size_t write = ascendingPositions.front();
    std::size_t next = 0;
    for (std::size_t read = write; read < entries_.size(); ++read) {
        if (next < ascendingPositions.size() && ascendingPositions[next] == read) {
            ++next;
            continue;
        }
        entries_[write++] = std::move(entries_[read]);
    }
    entries_.resize(write);
}
