#pragma once
// Files of the data folder, with the runtime's error convention: every failing
// step raises InOutError carrying the code the user will see ("File not found",
// "File access denied", "Disk full", "I/O error %d"). Paths are 8-bit text in the
// system's code page, passed through unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ssaver {

bool fileExists(const std::string& path);

// Removes a file; false when it could not be removed (absent included).
bool removeFile(const std::string& path);

// Puts `from` in place of `to` in one step, replacing `to`; raises InOutError.
void replaceFile(const std::string& from, const std::string& to);

// An open file, closed by its destructor (errors of that close are ignored).
class File {
public:
    enum class Mode { ReadExisting, CreateOrReplace };

    File() = default;
    File(const std::string& path, Mode mode);  // raises InOutError
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const;

    // Reads up to `size` bytes; returns how many were read, 0 at the end.
    std::size_t read(void* buffer, std::size_t size);
    // Writes all bytes or raises (a short write is "Disk full").
    void write(const void* data, std::size_t size);
    // Moves the place of the next read or write to `offset` bytes from the start;
    // a write beyond the end makes the file longer.
    void seek(std::uint64_t offset);
    // Size of the file in bytes.
    std::uint64_t size() const;
    // Flushes to the disk, so a file that is renamed over another is whole.
    void flush();
    // Closes and raises when the close fails.
    void close();

private:
#ifdef _WIN32
    void* handle_ = nullptr;  // a Win32 HANDLE; INVALID_HANDLE_VALUE is never stored
#else
    int fd_ = -1;
#endif
};

// Reads a whole file into memory; raises InOutError.
std::string readWholeFile(const std::string& path);

}  // namespace ssaver
