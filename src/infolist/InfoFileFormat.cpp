#include "InfoFileFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCR = '\x0D';
constexpr char kLF = '\x0A';
constexpr char kEndOfData = '\x1A';

const char* FindByte(const char* from, const char* end, char byte) noexcept {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

// The first CR or 1A in [from, end), or end: both bytes in one pass, sixteen
// or eight at a time, as a line's end and the data's end are what a load
// looks for. (The C library's memchr finds one byte; in some runtimes it goes
// byte by byte.)
const char* FindLineEnd(const char* from, const char* end) noexcept {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i crs = _mm_set1_epi8(kCR);
    const __m128i ends = _mm_set1_epi8(kEndOfData);
    while (end - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, crs), _mm_cmpeq_epi8(bytes, ends))));
        if (found != 0) {
            return from + std::countr_zero(found);
        }
        from += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        constexpr std::uint64_t kCRs = kOnes * static_cast<unsigned char>(kCR);
        constexpr std::uint64_t kEnds = kOnes * static_cast<unsigned char>(kEndOfData);
        while (end - from >= 8) {
            std::uint64_t word;
            std::memcpy(&word, from, sizeof word);
            const std::uint64_t cr = word ^ kCRs;
            const std::uint64_t eof = word ^ kEnds;
            // A zero byte of either sets its high bit; a false one can only
            // follow a true one, so the lowest set bit marks the first match.
            const std::uint64_t found = (((cr - kOnes) & ~cr) | ((eof - kOnes) & ~eof)) & kHighBits;
            if (found != 0) {
                return from + std::countr_zero(found) / 8;
            }
            from += 8;
        }
    }
    for (; from != end; ++from) {
        if (*from == kCR || *from == kEndOfData) {
            return from;
        }
    }
    return end;
}

// The number of lines that start in [p, end).
std::size_t CountLines(const char* p, const char* end) noexcept {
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
    InfoList list;
    ParseInfoFile(bytes, list);
    return list.Entries();
}

bool ParseInfoFile(std::string_view bytes, InfoList& list) {
    InfoFileReader reader(list);
    reader.Feed(bytes, bytes.size());
    reader.Finish();
    return reader.WrittenForm();
}

InfoFileReader::InfoFileReader(InfoList& list) : list_(list) {
    list_.Clear();
    partial_.reserve(kMaxEntryBytes);
}

void InfoFileReader::LoneCRBefore(char next) noexcept {
    // A save adds the LF. Harmless after a CR of old Mac text; in UTF-16
    // text (a NUL follows the CR) it breaks every character after it.
    if (next == '\0') {
        keepsEveryByte_ = false;
    }
}

void InfoFileReader::KeepPartial(const char* bytes, std::size_t length) {
    const std::size_t room = kMaxEntryBytes - partial_.size();
    if (length > room) {
        writtenForm_ = false; // the line is cut
        keepsEveryByte_ = false;
        dropped_ = true;
        length = room;
    }
    partial_.append(bytes, length);
    inLine_ = true;
}

void InfoFileReader::ReserveFor(const char* p, const char* end, std::uint64_t totalBytes) {
    // Assume the rest looks like the first piece, with a little room. A file
    // of n bytes holds at most n bytes of entries, and at most n + 1 entries.
    const auto pieceBytes = static_cast<double>(end - p);
    if (pieceBytes <= 0 || totalBytes > std::numeric_limits<std::size_t>::max() / 2) {
        return;
    }
    const double perByte = static_cast<double>(CountLines(p, end)) / pieceBytes;
    const auto estimate = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(perByte * 1.05 * static_cast<double>(totalBytes)) + 1,
        totalBytes + 1);
    list_.Reserve(static_cast<std::size_t>(estimate), static_cast<std::size_t>(totalBytes));
}

bool InfoFileReader::Feed(std::string_view chunk, std::uint64_t totalBytes) {
    if (ended_ || chunk.empty()) {
        return !ended_;
    }
    const bool first = fed_ == 0;
    // The first two bytes, in whatever pieces: the mark of UTF-16 text?
    for (std::size_t i = 0; fed_ + i < 2 && i < chunk.size(); ++i) {
        lead_[fed_ + i] = chunk[i];
        if (fed_ + i == 1 && ((lead_[0] == '\xFF' && lead_[1] == '\xFE') ||
                              (lead_[0] == '\xFE' && lead_[1] == '\xFF'))) {
            keepsEveryByte_ = false;
        }
    }
    fed_ += chunk.size();
    const char* p = chunk.data();
    const char* end = p + chunk.size();
    if (afterCR_) {
        afterCR_ = false;
        if (*p == kLF) {
            ++p;
        } else {
            writtenForm_ = false; // a lone CR
            LoneCRBefore(*p);
        }
    }
    if (first && totalBytes != 0) {
        ReserveFor(p, end, totalBytes);
    }
    while (p != end) {
        const char* const stop = FindLineEnd(p, end);
        if (stop == end) {
            // The line goes on in the next piece.
            KeepPartial(p, static_cast<std::size_t>(end - p));
            break;
        }
        const bool endOfData = *stop == kEndOfData;
        // The bytes before a 1A on its line still form an entry; a 1A at the
        // start of a line gives none.
        if (inLine_) {
            KeepPartial(p, static_cast<std::size_t>(stop - p));
            list_.Append(partial_);
            partial_.clear();
            inLine_ = false;
        } else if (!endOfData || stop != p) {
            std::size_t length = static_cast<std::size_t>(stop - p);
            if (length > kMaxEntryBytes) {
                length = kMaxEntryBytes;
                writtenForm_ = false;
                keepsEveryByte_ = false;
                dropped_ = true;
            }
            list_.Append({p, length});
        }
        if (endOfData) {
            ended_ = true;
            writtenForm_ = false; // nothing from the 1A on is read or written
            keepsEveryByte_ = false;
            // A 1A as the very last byte is only the old end-of-file mark.
            dropped_ = dropped_ || stop + 1 != end || totalBytes > fed_;
            break;
        }
        p = stop + 1;
        if (p == end) {
            // Whether an LF belongs to this line end shows in the next piece.
            afterCR_ = true;
        } else if (*p == kLF) {
            ++p;
        } else {
            writtenForm_ = false; // a lone CR
            LoneCRBefore(*p);
        }
    }
    if (ended_) {
        Finish();
    }
    return !ended_;
}

void InfoFileReader::Finish() {
    if (inLine_) {
        // A save only adds the line end, unless the line shows another
        // form: LF line ends, or UTF-16 (NUL bytes), which CR LF would break.
        if (partial_.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
            keepsEveryByte_ = false;
        }
        list_.Append(partial_);
        partial_.clear();
        inLine_ = false;
        writtenForm_ = false; // the last line had no line end
    }
    if (afterCR_) {
        afterCR_ = false;
        writtenForm_ = false; // the file ends with a lone CR: only its LF is added
    }
    ended_ = true;
}

void InfoFileReader::Abandon() {
    partial_.clear();
    inLine_ = false;
    afterCR_ = false;
    ended_ = true;
    writtenForm_ = false;
    keepsEveryByte_ = false;
}

std::string SerializeInfoFile(std::span<const std::string> entries) {
    InfoList list;
    for (const std::string& entry : entries)
        list.Append(entry);
    return SerializeInfoFile(list);
}

std::string SerializeInfoFile(const InfoList& list) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        total += std::min(list.Text(i).size(), kMaxEntryBytes) + 2;
    }
    std::string bytes(total, '\0');
    char* out = bytes.data();
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const std::string_view entry = list.Text(i);
        const std::size_t length = std::min(entry.size(), kMaxEntryBytes);
        std::memcpy(out, entry.data(), length);
        out += length;
        *out++ = kCR;
        *out++ = kLF;
    }
    return bytes;
}

InfoFileWriter::InfoFileWriter(const InfoList& list, std::size_t chunkBytes)
    : list_(list), buffer_(std::max(chunkBytes, kMinChunkBytes)) {}

std::string_view InfoFileWriter::NextChunk() {
    char* const begin = buffer_.data();
    char* out = begin;
    char* const limit = begin + buffer_.size();
    const std::size_t count = list_.Count();
    while (next_ < count) {
        const std::string_view entry = list_.Text(next_);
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
