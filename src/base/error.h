#pragma once
// Errors are exceptions. Whatever escapes an event handler or a timer tick is
// shown in the standard error box with its message; these types carry that text.
#include <stdexcept>
#include <string>

namespace ssaver {

// Any error of the program: the message is what the user sees in the error box.
class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

// The runtime's input/output error: a code and the message that belongs to it.
class InOutError : public AppError {
public:
    explicit InOutError(int code);
    int code() const { return code_; }

    static std::string messageFor(int code);

private:
    int code_;
};

// Runtime input/output codes that are not operating-system error codes.
constexpr int kIoReadBeyondEnd = 100;
constexpr int kIoDiskFull = 101;

// The text shown in the error box: the message with a final "." added when missing.
std::string errorBoxText(const std::string& message);

// printf-style formatting for the system's fixed messages ("Cannot create file %s").
std::string formatMessage(const char* pattern, const std::string& argument);

}  // namespace ssaver
