#pragma once
// The names of the temporary files a save writes beside info.txt:
// "<file name>.<process id>.<attempt>.tmp". A save removes the ones that a
// run killed while saving left behind, so they are recognised by name alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline std::string TemporaryFileName(std::string_view fileName, std::uint32_t processId,
                                     int attempt) {
    return std::string(fileName) + "." + std::to_string(processId) + "." + std::to_string(attempt) +
           ".tmp";
}

// The process id in a temporary file name of `fileName` (compared without
// regard to ASCII case, as Windows names are), or nothing for any other name.
inline std::optional<std::uint32_t> TemporaryFileOwner(std::string_view name,
                                                       std::string_view fileName) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (name.size() <= fileName.size() + 1) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        if (lower(name[i]) != lower(fileName[i])) {
            return std::nullopt;
        }
    }
    std::string_view rest = name.substr(fileName.size());
    constexpr std::string_view kSuffix = ".tmp";
    if (rest.size() < kSuffix.size() || rest.front() != '.') {
        return std::nullopt;
    }
    std::string_view tail = rest.substr(rest.size() - kSuffix.size());
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
        if (lower(tail[i]) != kSuffix[i]) {
            return std::nullopt;
        }
    }
    rest = rest.substr(1, rest.size() - 1 - kSuffix.size());
    // Two runs of digits with one dot between them.
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size() || dot > 10) {
        return std::nullopt;
    }
    std::uint64_t pid = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (i == dot) {
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        if (i < dot) {
            pid = pid * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    if (pid > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(pid);
}
