#pragma once
// Files of the data folder, with the runtime's error convention: every failing
// step raises InOutError carrying the code the user will see ("File not found",
// "File access denied", "Disk full", "I/O error %d"). Paths are 8-bit text: in
// the screen saver in the system's code page, passed through unchanged; in the
// tools UTF-8 (base/utf8_path.h), which reaches the system as UTF-16. Each
// program chooses when it links the file functions' system half.
//
// Every file that is written, replaced or removed here is first seen for what it
// is, and so is the folder that holds it: a symbolic link, a junction or any
// other reparse point, and a file with more than one name, are refused as if
// the system had refused access (code 5). A data folder may be shared by the
// users of a PC, and a link planted there would make one user's program write
// or delete a file of another user's choosing.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ssaver {

// The code of a file that cannot be created because its name is taken.
constexpr int kIoFileExists = 80;
// The code of every refusal, the same as the system's "access denied".
constexpr int kIoAccessDenied = 5;
// The code of a disk that takes no writes at all.
constexpr int kIoWriteProtected = 19;

bool fileExists(const std::string& path);

// Removes a file; false when it could not be removed (absent included), and
// when it may not be: a link, a file with more than one name, or a file in a
// folder that is a link. Where the system allows it, the file is checked and
// removed through one handle, so nothing can be put in its place in between.
bool removeFile(const std::string& path);

// 64 bits from the system's generator of unpredictable numbers; raises
// InOutError when it fails.
std::uint64_t unpredictableBits();

// An open file, closed by its destructor (errors of that close are ignored).
class File {
public:
    enum class Mode {
        ReadExisting,
        // Creates the file or empties an existing one.
        CreateOrReplace,
        // Creates a file that does not exist yet; a name that is taken, even by a
        // link, raises kIoFileExists.
        CreateNew,
    };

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

    // Puts this file, made by CreateNew in the folder of `target`, in place of
    // `target` in one step, and closes it. A target that may not be replaced
    // (see above) raises kIoAccessDenied and leaves both files as they were.
    void replace(const std::string& target);
    // Closes and removes this file, made by CreateNew; errors are ignored.
    void discard() noexcept;

private:
    std::string path_;
#ifdef _WIN32
    void* handle_ = nullptr;  // a Win32 HANDLE; INVALID_HANDLE_VALUE is never stored
#else
    int fd_ = -1;
#endif
};

// Reads a whole file into memory; raises InOutError.
std::string readWholeFile(const std::string& path);

// The folder part of `path` and the name in it: "C:\show\a.bmp" is "C:\show" and
// "a.bmp", "C:\a.bmp" is "C:\" and "a.bmp", "a.bmp" is "." and "a.bmp". Both
// separators count on every system.
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName splitFolderAndName(const std::string& path);

}  // namespace ssaver
