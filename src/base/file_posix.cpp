// The file functions of base/file.h on POSIX systems (the native build). The
// Windows targets use win32/win32_file.cpp instead.
//
// What is written, replaced or removed is reached through the folder's own
// descriptor, opened without following a link, so the folder that was checked
// is the folder that is used.
#include "base/file.h"

#include "base/error.h"

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ssaver {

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
    case ETXTBSY:
    case ELOOP: return kIoAccessDenied;  // ELOOP: a link met where none may be
    case EEXIST: return kIoFileExists;
    case ENOSPC:
    case EDQUOT: return kIoDiskFull;
    default: return error;
    }
}
[[noreturn]] void raiseErrno() { throw InOutError(runtimeCode(errno)); }
[[noreturn]] void refuse() { throw InOutError(kIoAccessDenied); }

// An open descriptor of a folder that is no link, closed by its destructor.
class CheckedFolder {
public:
    explicit CheckedFolder(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        if (fd_ >= 0) return;
        // A link is refused; Linux says "not a folder" for one.
        struct stat st;
        error_ = errno == ENOTDIR && ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode) ? kIoAccessDenied
                                                                                              : runtimeCode(errno);
    }
    ~CheckedFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    CheckedFolder(const CheckedFolder&) = delete;
    CheckedFolder& operator=(const CheckedFolder&) = delete;
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Raises the reason the folder could not be opened.
    [[noreturn]] void raise() const { throw InOutError(error_); }

private:
    int fd_;
    int error_ = 0;
};

// A file that may be written, replaced or removed: a plain file of one name.
bool mayChange(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }
}  // namespace

bool fileExists(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as absent, as does a path
    // that cannot be examined.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool removeFile(const std::string& path) {
    const FolderAndName place = splitFolderAndName(path);
    CheckedFolder folder(place.folder);
    if (!folder.isOpen()) return false;
    // POSIX removes by name only; between this look and the removal the name
    // can change only inside the checked folder, and removing a name there
    // never reaches the file another name leads to.
    struct stat st;
    if (::fstatat(folder.fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !mayChange(st)) return false;
    return ::unlinkat(folder.fd(), place.name.c_str(), 0) == 0;
}

std::uint64_t unpredictableBits() {
    std::uint64_t bits = 0;
    auto* p = reinterpret_cast<unsigned char*>(&bits);
    std::size_t got = 0;
    while (got < sizeof bits) {
        const ssize_t n = ::getrandom(p + got, sizeof bits - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseErrno();
        }
        got += static_cast<std::size_t>(n);
    }
    return bits;
}

File::File(const std::string& path, Mode mode) {
    if (mode == Mode::ReadExisting) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) raiseErrno();
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            throw InOutError(kIoAccessDenied);
        }
        fd_ = fd;
        return;
    }
    const FolderAndName place = splitFolderAndName(path);
    CheckedFolder folder(place.folder);
    if (!folder.isOpen()) folder.raise();
    // Not blocking: a pipe planted under the name must not hold the program.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    if (mode == Mode::CreateNew) flags |= O_EXCL;
    const int fd = ::openat(folder.fd(), place.name.c_str(), flags, 0666);
    if (fd < 0) raiseErrno();
    // Emptied only once this very file is seen to be one that may change.
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = runtimeCode(errno);
    else if (!mayChange(st))
        error = kIoAccessDenied;
    else if (mode == Mode::CreateOrReplace && ::ftruncate(fd, 0) != 0)
        error = runtimeCode(errno);
    if (error != 0) {
        ::close(fd);
        throw InOutError(error);
    }
    fd_ = fd;
    path_ = path;
}

File::File(File&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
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

void File::replace(const std::string& target) {
    const FolderAndName from = splitFolderAndName(path_);
    const FolderAndName to = splitFolderAndName(target);
    if (from.folder != to.folder) refuse();
    CheckedFolder folder(to.folder);
    if (!folder.isOpen()) folder.raise();
    struct stat own, st;
    if (::fstat(fd_, &own) != 0) raiseErrno();
    // This file must still be the one its name leads to in that folder, or the
    // rename would put another file in the target's place.
    if (::fstatat(folder.fd(), from.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) raiseErrno();
    if (st.st_dev != own.st_dev || st.st_ino != own.st_ino || !mayChange(st)) refuse();
    if (::fstatat(folder.fd(), to.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!mayChange(st)) refuse();
    } else if (errno != ENOENT) {
        raiseErrno();
    }
    if (::renameat(folder.fd(), from.name.c_str(), folder.fd(), to.name.c_str()) != 0) raiseErrno();
    path_.clear();  // the name is the target's now: nothing left to discard
    close();
}

void File::discard() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!path_.empty()) removeFile(std::exchange(path_, std::string()));
}

}  // namespace ssaver
