// The file functions of base/file.h on POSIX systems (the native build). The
// Windows targets use win32/win32_file.cpp instead.
#include "base/file.h"

#include "base/error.h"

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ssaver {

namespace {
// Maps errno to the codes a Windows runtime reports for the same failure.
int runtimeCode(int error) {
    // Codes outside this list pass through as the plain errno value. A missing folder in the
    // middle of a path also gives ENOENT, so it comes out as 2, not 3.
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
// Must run straight after the failing call, since another library call in between could overwrite
// errno.
[[noreturn]] void raiseErrno() { throw InOutError(runtimeCode(errno)); }
}  // namespace

bool fileExists(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as absent, as does a path
    // that cannot be examined.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void replaceFile(const std::string& from, const std::string& to) {
    // An existing target is replaced in one step; names on two different file systems make rename
    // fail.
    if (::rename(from.c_str(), to.c_str()) != 0) raiseErrno();
}

File::File(const std::string& path, Mode mode) {
    int fd = mode == Mode::ReadExisting
        ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC)
        : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) raiseErrno();
    struct stat st;
    // open accepts a folder for reading, so it has to be turned away here; for writing, open
    // itself fails with EISDIR, which maps to the same 5.
    if (mode == Mode::ReadExisting && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw InOutError(5);
    }
    // Stored last: the destructor does not run when a constructor throws, which is why the folder
    // case closes fd by hand.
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
        // May be less than size; 0 means the end of the file.
        if (done >= 0) return static_cast<std::size_t>(done);
        if (errno != EINTR) raiseErrno();
    }
}

void File::write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    // The system may take only part of the data: if 4096 of 10000 bytes go out, the next turn
    // offers the remaining 5904.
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
    // EINVAL and EROFS mean the descriptor does not support syncing, which is not a lost write.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) raiseErrno();
}

void File::close() {
    // Cleared before closing, so after a failed close the destructor does not close the same
    // number again.
    int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0) raiseErrno();
}

}  // namespace ssaver
