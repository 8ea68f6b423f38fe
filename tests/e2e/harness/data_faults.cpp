/*
 * Builds the disk, lock and folder conditions that a test sets around a running show, then
 * observes the outcome. A test finds the small disk, makes its data folder there, fills the
 * remaining space, and compares the folder's names or bytes before and after the run. The filler
 * file and the held handle last as long as their objects unless released earlier, so they must
 * outlive the part of the show they are meant to disturb.
 */
#include "harness/data_faults.h"

#include "harness/show_driver.h"

#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

// Points the temp folder (GetTempPath follows TMP) at `folder` while it lives.
class TempFolderRedirect {
public:
    explicit TempFolderRedirect(const std::string& folder) {
        char old[MAX_PATH * 2];
        const DWORD length = GetEnvironmentVariableA("TMP", old, sizeof old);
        hadOld_ = length > 0 && length < sizeof old;
        if (hadOld_) old_ = old;
        SetEnvironmentVariableA("TMP", folder.c_str());
    }
    // A null value removes the variable, so a TMP that was absent before is absent again rather
    // than empty.
    ~TempFolderRedirect() { SetEnvironmentVariableA("TMP", hadOld_ ? old_.c_str() : nullptr); }
    TempFolderRedirect(const TempFolderRedirect&) = delete;
    TempFolderRedirect& operator=(const TempFolderRedirect&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

}  // namespace

std::string smallDiskFolder() {
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("SSAVER_SMALL_DISK", path, sizeof path);
    // Zero means unset or empty; a value too long for the buffer returns the size needed instead,
    // so both count as no disk. Past this check the string has at least one character, which
    // back() needs.
    if (length == 0 || length >= sizeof path) return "";
    std::string folder(path, length);
    if (folder.back() != '\\') folder += '\\';
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
    return folder;
}

DataFolder dataFolderIn(const std::string& parent) {
    TempFolderRedirect redirect(parent);
    return DataFolder();  // made in place, while the redirect holds
}

std::uint64_t freeBytes(const std::string& folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExA(folder.c_str(), &available, nullptr, nullptr)) return 0;
    return available.QuadPart;
}

DiskFiller::DiskFiller(const std::string& path, std::uint64_t leaveFree) : path_(path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
    // Big steps first, then smaller ones into what is left of the last.
    const std::vector<char> chunk(DWORD{1} << 20, '\x5A');
    // The steps are 1048576, 131072, 16384 and 2048 bytes; the next, 256, ends the loop. A refused
    // or short write moves on to the smaller step.
    for (DWORD size = DWORD{1} << 20; size >= 512; size /= 8) {
        DWORD done = 0;
        while (WriteFile(file, chunk.data(), size, &done, nullptr) && done == size) {
        }
    }
    bool cutDone = true;
    if (leaveFree > 0) {
        LARGE_INTEGER size{};
        GetFileSizeEx(file, &size);
        const auto keep = static_cast<LONGLONG>(leaveFree);
        LARGE_INTEGER cut{};
        // With 1000000 bytes written and 65536 to keep free, the file is cut at 934464. A file no
        // larger than the amount to keep is emptied, never given a negative length.
        cut.QuadPart = size.QuadPart > keep ? size.QuadPart - keep : 0;
        cutDone = SetFilePointerEx(file, cut, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    }
    // Closed before the throw, because no destructor runs for an object whose constructor throws.
    CloseHandle(file);
    if (!cutDone) throw std::runtime_error("cannot cut back " + path);
}

DiskFiller::~DiskFiller() { release(); }

// May be called again, as the destructor does after an early release: deleting a missing file just
// fails, and the result is ignored.
void DiskFiller::release() { DeleteFileA(path_.c_str()); }

LockedFile::LockedFile(const std::string& path, DWORD shareMode)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
}

LockedFile::~LockedFile() { release(); }

void LockedFile::release() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    // Marks the handle as gone, so the destructor does not close it twice.
    handle_ = INVALID_HANDLE_VALUE;
}

std::set<std::string> folderNames(const std::string& folder) {
    // The set sorts the names, so two listings compare equal whatever order the file system
    // returns.
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : folderNames(folder)) {
        const DWORD attributes = GetFileAttributesA((folder + name).c_str());
        contents[name] = attributes & FILE_ATTRIBUTE_DIRECTORY ? "<folder>" : readBytes(folder + name);
    }
    return contents;
}

PictureArrival waitForPicture(const RunningSaver& run, const ssaver::Bitmap& picture, int timeoutMs) {
    PictureArrival arrival;
    arrival.seen = waitFor(
        [&] {
            // A box seen in one poll stays recorded even if it has closed by the next, and does
            // not end the wait.
            if (findErrorBox(run.processId()).window) arrival.errorBoxSeen = true;
            const Screenshot shot = captureScreen();
            if (shot.width != picture.width() || shot.height != picture.height()) return false;
            for (int y = 0; y < shot.height; ++y) {
                const std::uint8_t* p = picture.row(y);
                for (int x = 0; x < shot.width; ++x, p += 3) {
                    // Picture bytes run blue, green, red: 00 00 FF becomes 0xFF0000.
                    const std::uint32_t rgb = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
                    if (shot.at(shot.left + x, shot.top + y) != rgb) return false;
                }
            }
            return true;
        },
        timeoutMs);
    return arrival;
}

}  // namespace e2e
