#pragma once
// The failure of a load or save of info.txt: carries the system's error code
// (the Windows numbering, also where the platform numbers differently). The
// text has no full stop; the top-level report appends it.

#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int errorCode)
        : std::runtime_error(TextFor(errorCode)), errorCode_(errorCode) {}

    int ErrorCode() const noexcept { return errorCode_; }

    static std::string TextFor(int errorCode) {
        switch (errorCode) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(errorCode);
        }
    }

private:
    int errorCode_;
};

// A save found that info.txt had changed since it was looked at, and wrote
// nothing over it. Reported, when nothing takes it in, as the sharing
// violation it resembles.
class EFileChanged : public EInOutError {
public:
    EFileChanged() : EInOutError(kSharingViolation) {}

private:
    static constexpr int kSharingViolation = 32;
};
