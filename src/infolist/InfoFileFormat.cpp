#include "InfoFileFormat.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kCR = '\x0D';
constexpr char kLF = '\x0A';
constexpr char kEndOfData = '\x1A';

const char* FindByte(const char* from, const char* end, char byte) noexcept {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

// The exact number of entries, so that the list is allocated once.
std::size_t CountEntries(const char* p, const char* end) noexcept {
    std::size_t count = 0;
    while (p != end) {
        const char* cr = FindByte(p, end, kCR);
        ++count;
        if (cr == end) {
            break;
        }
        p = cr + 1;
        if (p != end && *p == kLF) {
            ++p;
        }
    }
    return count;
}

} // namespace

std::vector<std::string> ParseInfoFile(std::string_view bytes) {
    std::vector<std::string> entries;
    ParseInfoFile(bytes, entries);
    return entries;
}

void ParseInfoFile(std::string_view bytes, std::vector<std::string>& entries) {
    const char* p = bytes.data();
    const char* const end = FindByte(p, p + bytes.size(), kEndOfData);

    const std::size_t count = CountEntries(p, end);
    if (entries.size() > count) {
        entries.resize(count);
    }
    entries.reserve(count);
    std::size_t filled = 0;
    while (p != end) {
        const char* const cr = FindByte(p, end, kCR);
        const auto length = std::min(static_cast<std::size_t>(cr - p), kMaxEntryBytes);
        if (filled < entries.size()) {
            entries[filled].assign(p, length);
        } else {
            entries.emplace_back(p, length);
        }
        ++filled;
        if (cr == end) {
            break;
        }
        p = cr + 1;
        if (p != end && *p == kLF) {
            ++p;
        }
    }
}

std::string SerializeInfoFile(std::span<const std::string> entries) {
    std::size_t total = 0;
    for (const std::string& entry : entries) {
        total += std::min(entry.size(), kMaxEntryBytes) + 2;
    }
    std::string bytes(total, '\0');
    char* out = bytes.data();
    for (const std::string& entry : entries) {
        const std::size_t length = std::min(entry.size(), kMaxEntryBytes);
        std::memcpy(out, entry.data(), length);
        out += length;
        *out++ = kCR;
        *out++ = kLF;
    }
    return bytes;
}

InfoFileWriter::InfoFileWriter(std::span<const std::string> entries, std::size_t chunkBytes)
    : entries_(entries), buffer_(std::max(chunkBytes, kMinChunkBytes)) {}

std::string_view InfoFileWriter::NextChunk() {
    char* const begin = buffer_.data();
    char* out = begin;
    char* const limit = begin + buffer_.size();
    while (next_ < entries_.size()) {
        const std::string& entry = entries_[next_];
        const std::size_t length = std::min(entry.size(), kMaxEntryBytes);
        if (static_cast<std::size_t>(limit - out) < length + 2) {
            break;
        }
        std::memcpy(out, entry.data(), length);
        out += length;
        *out++ = kCR;
        *out++ = kLF;
        ++next_;
    }
    return {begin, static_cast<std::size_t>(out - begin)};
}
