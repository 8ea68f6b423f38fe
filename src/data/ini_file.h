#pragma once
// The ini file as the show and the settings dialog use it: text and integer keys.
// The store itself is the system's (private-profile functions on Windows); this
// interface lets the logic above it run against an in-memory store in tests.
#include <string>

namespace ssaver {

class IniFile {
public:
    virtual ~IniFile() = default;

    // The stored text, at most 2047 characters, or `defaultValue` when absent.
    virtual std::string readString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    // Raises AppError("Unable to write to <ini file name>") when the write fails.
    virtual void writeString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;

    // A stored text longer than two characters that begins with "0x" or "0X" is
    // hexadecimal; any other text goes through the integer conversion. A text that
    // does not convert, empty included, gives `defaultValue`.
    int readInteger(const std::string& section, const std::string& key, int defaultValue);
    // Integers are written as decimal text.
    void writeInteger(const std::string& section, const std::string& key, int value);
};

constexpr std::size_t kIniMaxText = 2047;

}  // namespace ssaver
