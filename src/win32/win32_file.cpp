// The file functions of base/file.h on Win32. The build picks this file for the
// Windows targets and base/file_posix.cpp for the others.
//
// What is written, replaced or removed is opened as itself
// (FILE_FLAG_OPEN_REPARSE_POINT: a link is opened, never followed) and judged
// by that handle, and the folder that holds it is held open meanwhile, checked
// the same way and without FILE_SHARE_DELETE, so that no one can rename or
// remove it to put a junction in its place until the work is done. Renaming
// and removing go through the handles (the native file-information calls,
// which every Windows NT has), never through a name looked up again.
//
// The program chooses how its paths are written when it links this layer
// (ssaver_link_file_system): the screen saver's are 8-bit text in the system's
// code page, handed to the A functions as they are (Windows 9x has no others);
// the tools', built with SSAVER_UTF8_PATHS, are UTF-8 and reach the W
// functions, so that a person's folder may be named in any language.
#include "base/file.h"

#include "base/error.h"
#include "win32/unique_handle.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <windows.h>
#include <winternl.h>
#include <ntsecapi.h>

namespace ssaver {

namespace {
using win32::UniqueKernelHandle;

int runtimeCode(DWORD error) {
    // The runtime reports a full disk as its own code.
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kIoDiskFull;
    if (error == ERROR_ALREADY_EXISTS) return kIoFileExists;
    return static_cast<int>(error);
}
[[noreturn]] void raise(DWORD error) { throw InOutError(runtimeCode(error)); }
[[noreturn]] void raiseLastError() { raise(GetLastError()); }
[[noreturn]] void refuse() { throw InOutError(kIoAccessDenied); }

UniqueKernelHandle owned(HANDLE h) { return UniqueKernelHandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

#ifdef SSAVER_UTF8_PATHS
constexpr UINT pathCodePage() { return CP_UTF8; }
constexpr DWORD kPathConversionFlags = MB_ERR_INVALID_CHARS;
#else
UINT pathCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }
constexpr DWORD kPathConversionFlags = 0;
#endif

std::wstring wide(const std::string& text) {
    const UINT codePage = pathCodePage();
    const int length =
        MultiByteToWideChar(codePage, kPathConversionFlags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, kPathConversionFlags, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

// A path as the system functions this program calls take it. A path that is
// no UTF-8 becomes an empty one, which names no file.
#ifdef SSAVER_UTF8_PATHS
std::wstring systemPath(const std::string& path) { return wide(path); }
HANDLE createFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    return CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}
DWORD fileAttributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }
#else
const std::string& systemPath(const std::string& path) { return path; }
HANDLE createFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}
DWORD fileAttributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
#endif

// `path` itself, a link included, never what a link leads to; a folder too.
UniqueKernelHandle openItself(const std::string& path, DWORD access, DWORD share) {
    return owned(createFile(systemPath(path), access, share, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS));
}

// The path by which the system reached an open file or folder; empty where
// the system cannot tell (before Windows Vista).
std::wstring reachedPath(HANDLE h) {
    using Function = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const Function function = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
    if (!function) return std::wstring();
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = function(h, path.data(), static_cast<DWORD>(path.size()), 0);
        if (n == 0) return std::wstring();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n + 1);
    }
}

// A plain file of one name, reached in `folder` under `name` itself: no reparse
// point of any kind, no folder, no second link. Wine shows a Unix symbolic link
// to a file as that file, but reaches it by the file's own path, which gives
// the link away.
bool mayChange(HANDLE file, HANDLE folder, const std::string& name) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return false;
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        info.nNumberOfLinks != 1)
        return false;
    const std::wstring reached = reachedPath(file);
    std::wstring expected = reachedPath(folder);
    if (reached.empty() || expected.empty()) return true;
    if (expected.back() != L'\\') expected += L'\\';
    expected += wide(name);
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, reached.data(), static_cast<int>(reached.size()),
                          expected.data(), static_cast<int>(expected.size())) == CSTR_EQUAL;
}

// Wine opens what a Unix symbolic link to a folder leads to even when asked for
// the link itself, and shows such a link as a reparse point only by its name;
// so the name is asked as well. On Windows the handle's own answer decides.
bool isReparsePointByName(const std::string& path) {
    const DWORD attributes = fileAttributes(systemPath(path));
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The folder of a file being written, replaced or removed, held for that time.
class HeldFolder {
public:
    explicit HeldFolder(const std::string& folder)
        : handle_(openItself(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
        if (!handle_) {
            error_ = GetLastError();
            return;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(handle_.get(), &info))
            error_ = GetLastError();
        else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                 (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || isReparsePointByName(folder))
            error_ = ERROR_ACCESS_DENIED;
        if (error_ != 0) handle_.reset();
    }
    // The system's error when the folder is not held; 0 when it is.
    DWORD error() const { return error_; }
    HANDLE get() const { return handle_.get(); }

private:
    UniqueKernelHandle handle_;
    DWORD error_ = 0;
};

bool setInformation(HANDLE file, void* information, ULONG size, FILE_INFORMATION_CLASS kind, DWORD* error) {
    IO_STATUS_BLOCK status{};
    const NTSTATUS result = NtSetInformationFile(file, &status, information, size, kind);
    if (NT_SUCCESS(result)) return true;
    if (error) *error = RtlNtStatusToDosError(result);
    return false;
}

// Marks a file open with DELETE access to be removed when its last handle closes.
bool removeWhenClosed(HANDLE file) {
    FILE_DISPOSITION_INFORMATION disposition{};
    disposition.DoDeleteFile = TRUE;
    return setInformation(file, &disposition, sizeof disposition, FileDispositionInformation, nullptr);
}

// Renames an open file to `name` inside `folder`, replacing what is there.
void renameInto(HANDLE file, HANDLE folder, const std::string& name) {
    const std::wstring wideName = wide(name);
    if (wideName.empty()) raise(ERROR_INVALID_NAME);
    const std::size_t nameBytes = sizeof(WCHAR) * wideName.size();
    const std::size_t size = offsetof(FILE_RENAME_INFORMATION, FileName) + nameBytes;
    std::vector<unsigned char> buffer(size + sizeof(WCHAR));
    auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = folder;
    rename->FileNameLength = static_cast<ULONG>(nameBytes);
    std::copy(wideName.begin(), wideName.end(), rename->FileName);
    DWORD error = 0;
    if (!setInformation(file, rename, static_cast<ULONG>(size), FileRenameInformation, &error)) raise(error);
}
}  // namespace

bool fileExists(const std::string& path) {
    DWORD attributes = fileAttributes(systemPath(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool removeFile(const std::string& path) {
    const FolderAndName place = splitFolderAndName(path);
    HeldFolder folder(place.folder);
    if (folder.error() != 0) return false;
    UniqueKernelHandle file =
        openItself(path, DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    return file && mayChange(file.get(), folder.get(), place.name) && removeWhenClosed(file.get());
}

std::uint64_t unpredictableBits() {
    std::uint64_t bits = 0;
    if (!RtlGenRandom(&bits, sizeof bits)) raiseLastError();
    return bits;
}

File::File(const std::string& path, Mode mode) {
    if (mode == Mode::ReadExisting) {
        HANDLE h = createFile(systemPath(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL);
        if (h == INVALID_HANDLE_VALUE) raiseLastError();
        handle_ = h;
        return;
    }
    const FolderAndName place = splitFolderAndName(path);
    HeldFolder folder(place.folder);
    if (folder.error() != 0) raise(folder.error());
    // DELETE: a new file is renamed or removed through this very handle.
    const auto open = [&](DWORD access, DWORD disposition) {
        return owned(createFile(systemPath(path), access, 0, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT));
    };
    UniqueKernelHandle file;
    if (mode == Mode::CreateNew) {
        file = open(GENERIC_WRITE | DELETE, CREATE_NEW);
    } else {
        // An existing file is opened as it is; a missing one is made new, so
        // that a link to no file yet never makes one where it leads.
        file = open(GENERIC_WRITE, OPEN_EXISTING);
        if (!file && GetLastError() == ERROR_FILE_NOT_FOUND) {
            file = open(GENERIC_WRITE, CREATE_NEW);
            if (!file && (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)) refuse();
        }
    }
    if (!file) raiseLastError();
    // Emptied only once this very file is seen to be one that may change.
    if (!mayChange(file.get(), folder.get(), place.name)) refuse();
    if (mode == Mode::CreateOrReplace && !SetEndOfFile(file.get())) raiseLastError();
    handle_ = file.release();
    path_ = path;
}

File::File(File&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (handle_) CloseHandle(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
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

void File::replace(const std::string& target) {
    const FolderAndName from = splitFolderAndName(path_);
    const FolderAndName to = splitFolderAndName(target);
    if (from.folder != to.folder) refuse();
    HeldFolder folder(to.folder);
    if (folder.error() != 0) raise(folder.error());
    {
        // Closed again before the rename: Windows replaces no file that is open.
        UniqueKernelHandle old =
            openItself(target, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        if (old) {
            if (!mayChange(old.get(), folder.get(), to.name)) refuse();
        } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            raiseLastError();
        }
    }
    renameInto(handle_, folder.get(), to.name);
    path_.clear();  // the name is the target's now: nothing left to discard
    close();
}

void File::discard() noexcept {
    if (handle_) {
        removeWhenClosed(handle_);
        CloseHandle(std::exchange(handle_, nullptr));
    }
    path_.clear();
}

}  // namespace ssaver
