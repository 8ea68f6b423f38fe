/*
 * Turns error codes and message patterns into the text the user reads.
 */
#include "base/error.h"

namespace ssaver {

// messageFor is static, so it can supply the base class's message before this object exists.
InOutError::InOutError(int code) : AppError(messageFor(code)), code_(code) {}

std::string InOutError::messageFor(int code) {
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

std::string errorBoxText(const std::string& message) {
    if (message.empty() || message.back() == '.') return message;
    return message + ".";
}

std::string formatMessage(const char* pattern, const std::string& argument) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        // Each "%s" takes the same argument; other "%" signs are copied as they stand. A final "%"
        // is compared with the terminating zero, not beyond it.
        if (p[0] == '%' && p[1] == 's') {
            out += argument;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace ssaver
