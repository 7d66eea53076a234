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
    const char* const begin = bytes.data();
    const std::size_t count =
        CountEntries(begin, FindByte(begin, begin + bytes.size(), kEndOfData));
    if (entries.size() > count) {
        entries.resize(count);
    }
    entries.reserve(count);
    InfoFileReader reader(entries);
    reader.Feed(bytes);
    reader.Finish();
}

InfoFileReader::InfoFileReader(std::vector<std::string>& entries) : entries_(entries) {
    partial_.reserve(kMaxEntryBytes);
}

void InfoFileReader::Emit(const char* bytes, std::size_t length) {
    if (filled_ < entries_.size()) {
        entries_[filled_].assign(bytes, length);
    } else {
        entries_.emplace_back(bytes, length);
    }
    ++filled_;
}

void InfoFileReader::KeepPartial(const char* bytes, std::size_t length) {
    const std::size_t room = kMaxEntryBytes - partial_.size();
    dropped_ = dropped_ || length > room;
    partial_.append(bytes, std::min(length, room));
    inLine_ = true;
}

bool InfoFileReader::Feed(std::string_view chunk, std::uint64_t totalBytes) {
    if (ended_ || chunk.empty()) {
        return !ended_;
    }
    const bool first = fed_ == 0;
    fed_ += chunk.size();
    const char* p = chunk.data();
    const char* end = p + chunk.size();
    if (afterCR_) {
        afterCR_ = false;
        if (*p == kLF) {
            ++p;
        }
    }
    if (const char* eof = FindByte(p, end, kEndOfData); eof != end) {
        // A 1A as the very last byte is only the old end-of-file mark.
        dropped_ = dropped_ || eof + 1 != end || totalBytes > fed_;
        end = eof;
        ended_ = true;
    }
    while (p != end) {
        const char* const cr = FindByte(p, end, kCR);
        if (cr == end) {
            // The line goes on in the next piece.
            KeepPartial(p, static_cast<std::size_t>(end - p));
            break;
        }
        if (inLine_) {
            KeepPartial(p, static_cast<std::size_t>(cr - p));
            Emit(partial_.data(), partial_.size());
            partial_.clear();
            inLine_ = false;
        } else {
            const auto length = static_cast<std::size_t>(cr - p);
            dropped_ = dropped_ || length > kMaxEntryBytes;
            Emit(p, std::min(length, kMaxEntryBytes));
        }
        p = cr + 1;
        if (p == end) {
            // Whether an LF belongs to this line end shows in the next piece.
            afterCR_ = true;
        } else if (*p == kLF) {
            ++p;
        }
    }
    if (ended_) {
        Finish();
    } else if (first && totalBytes > fed_ && filled_ != 0) {
        // Assume the rest looks like the first piece, with a little room, but
        // never reserve more than twice the file's size: a first piece of
        // empty lines must not reserve for a whole file of them.
        const double perByte = static_cast<double>(filled_) / static_cast<double>(fed_);
        const auto estimate =
            static_cast<std::uint64_t>(perByte * 1.05 * static_cast<double>(totalBytes)) + 1;
        const auto capped = std::min<std::uint64_t>(estimate, totalBytes * 2 / sizeof(std::string));
        if (capped <= entries_.max_size() && entries_.capacity() < capped) {
            entries_.reserve(static_cast<std::size_t>(capped));
        }
    }
    return !ended_;
}

void InfoFileReader::Finish() {
    if (inLine_) {
        Emit(partial_.data(), partial_.size());
        partial_.clear();
        inLine_ = false;
    }
    ended_ = true;
    entries_.resize(filled_);
}

void InfoFileReader::Abandon() {
    partial_.clear();
    inLine_ = false;
    ended_ = true;
    entries_.resize(filled_);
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
