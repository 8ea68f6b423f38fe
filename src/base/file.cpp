#include "base/file.h"

#include "base/error.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ssaver {

#ifdef _WIN32

namespace {
int runtimeCode(DWORD error) {
    // The runtime reports a full disk as its own code.
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kIoDiskFull;
    return static_cast<int>(error);
}
[[noreturn]] void raiseLastError() { throw InOutError(runtimeCode(GetLastError())); }
}  // namespace

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool removeFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

void replaceFile(const std::string& from, const std::string& to) {
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        raiseLastError();
}

File::File(const std::string& path, Mode mode) {
    HANDLE h = mode == Mode::ReadExisting
        ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
        : CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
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
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &done, nullptr)) raiseLastError();
    return done;
}

void File::write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD done = 0;
        if (!WriteFile(handle_, p, chunk, &done, nullptr)) raiseLastError();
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
    HANDLE h = std::exchange(handle_, nullptr);
    if (h && !CloseHandle(h)) raiseLastError();
}

#else

namespace {
// Maps errno to the codes a Windows runtime reports for the same failure.
int runtimeCode(int error) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return 5;
    case ENOSPC:
    case EDQUOT: return kIoDiskFull;
    default: return error;
    }
}
[[noreturn]] void raiseErrno() { throw InOutError(runtimeCode(errno)); }
}  // namespace

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void replaceFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) raiseErrno();
}

File::File(const std::string& path, Mode mode) {
    int fd = mode == Mode::ReadExisting
        ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
        : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) raiseErrno();
    struct stat st;
    if (mode == Mode::ReadExisting && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw InOutError(5);
    }
    fd_ = fd;
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

bool File::isOpen() const { return fd_ >= 0; }

std::size_t File::read(void* buffer, std::size_t size) {
    for (;;) {
        ssize_t done = ::read(fd_, buffer, size);
        if (done >= 0) return static_cast<std::size_t>(done);
        if (errno != EINTR) raiseErrno();
    }
}

void File::write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t done = ::write(fd_, p, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            raiseErrno();
        }
        if (done == 0) throw InOutError(kIoDiskFull);
        p += done;
        size -= static_cast<std::size_t>(done);
    }
}

void File::seek(std::uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) raiseErrno();
}

std::uint64_t File::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) raiseErrno();
    return static_cast<std::uint64_t>(st.st_size);
}

void File::flush() {
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) raiseErrno();
}

void File::close() {
    int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0) raiseErrno();
}

#endif

std::string readWholeFile(const std::string& path) {
    File file(path, File::Mode::ReadExisting);
    std::string data;
    char buffer[65536];
    for (;;) {
        std::size_t n = file.read(buffer, sizeof buffer);
        if (n == 0) break;
        data.append(buffer, n);
    }
    file.close();
    return data;
}

}  // namespace ssaver
