#pragma once
// Faults on a show's data folder, made by the test: a small disk of the
// session's own filled to the brim, a file held open by another program, and
// the list of what a folder holds.
#include "harness/harness.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace e2e {

// The folder of the session's small disk, ending with "\" (SSAVER_SMALL_DISK,
// set by scripts/lib/wine-session.sh where it may mount one); "" without one.
std::string smallDiskFolder();

// A show's data folder made inside `parent` (ending with "\") instead of the
// temp folder; removed with its files at the end like any DataFolder.
DataFolder dataFolderIn(const std::string& parent);

// Free bytes on the disk that holds `folder`.
std::uint64_t freeBytes(const std::string& folder);

// A file that takes the free space of its disk: grown until the disk refuses
// more, then cut back so that `leaveFree` bytes (rounded down to the disk's
// pages) are free again. Removed at the end, or earlier by release().
class DiskFiller {
public:
    DiskFiller(const std::string& path, std::uint64_t leaveFree);
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;
    ~DiskFiller();
    // Removes the file: its space is free again.
    void release();

private:
    std::string path_;
};

// A file held open for reading by the test, as another program may hold it,
// until release(). With `shareMode` 0 its name and attributes are there but
// every other open is refused (a sharing violation); with FILE_SHARE_READ it
// can be read but not replaced or deleted.
class LockedFile {
public:
    explicit LockedFile(const std::string& path, DWORD shareMode = 0);
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();
    void release();

private:
    HANDLE handle_;
};

// The names of the files and folders in `folder` (ending with "\").
std::set<std::string> folderNames(const std::string& folder);

// Every file of `folder` (ending with "\") with its bytes; a folder in it as "<folder>".
std::map<std::string, std::string> folderContents(const std::string& folder);

// Waits until the whole screen shows `picture` (of the screen's size), pixel
// for pixel, watching for an error box of the show meanwhile.
struct PictureArrival {
    bool seen = false;
    bool errorBoxSeen = false;
};
PictureArrival waitForPicture(const RunningSaver& run, const ssaver::Bitmap& picture, int timeoutMs);

}  // namespace e2e
