// The file functions of base/file.h on Win32. The build picks this file for the
// Windows targets and base/file_posix.cpp for the others.
#include "base/file.h"

#include "base/error.h"

#include <utility>

#include <windows.h>

namespace ssaver {

namespace {
int runtimeCode(DWORD error) {
    // The runtime reports a full disk as its own code.
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kIoDiskFull;
    return static_cast<int>(error);
}
// Call it straight after the failed call: another system call in between could overwrite the
// thread's last error.
[[noreturn]] void raiseLastError() { throw InOutError(runtimeCode(GetLastError())); }
}  // namespace

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A directory has attributes too, so it is ruled out separately. A failed query counts as no
    // file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool removeFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

void replaceFile(const std::string& from, const std::string& to) {
    // Without the copy flag, a move to another volume fails instead of turning into a copy and
    // delete.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        raiseLastError();
}

File::File(const std::string& path, Mode mode) {
    // Reading lets others read and write the file meanwhile. Writing shares nothing and empties an
    // existing file on opening.
    HANDLE h = mode == Mode::ReadExisting
        ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
        : CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA fails with INVALID_HANDLE_VALUE, while this class marks a closed file by null,
    // so the check comes before storing.
    if (h == INVALID_HANDLE_VALUE) raiseLastError();
    handle_ = h;
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (handle_) CloseHandle(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

File::~File() {
    if (handle_) CloseHandle(handle_);
}

bool File::isOpen() const { return handle_ != nullptr; }

std::size_t File::read(void* buffer, std::size_t size) {
    DWORD done = 0;
    // At the end of the file the call succeeds with a count of 0, so a short result is not an
    // error.
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &done, nullptr)) raiseLastError();
    return done;
}

void File::write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // WriteFile takes a 32-bit count, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD done = 0;
        if (!WriteFile(handle_, p, chunk, &done, nullptr)) raiseLastError();
        // Success without progress would otherwise repeat this loop forever.
        if (done == 0) throw InOutError(kIoDiskFull);
        p += done;
        size -= done;
    }
}

void File::seek(std::uint64_t offset) {
    LARGE_INTEGER place;
    place.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(handle_, place, nullptr, FILE_BEGIN)) raiseLastError();
}

std::uint64_t File::size() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_, &size)) raiseLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

void File::flush() {
    if (!FlushFileBuffers(handle_)) raiseLastError();
}

void File::close() {
    // Cleared first, so a failed close is not tried again by the destructor, and a second close
    // does nothing.
    HANDLE h = std::exchange(handle_, nullptr);
    if (h && !CloseHandle(h)) raiseLastError();
}

}  // namespace ssaver
