/*
 * Bytes collect in a temporary file that commit() renames over the target; until that succeeds,
 * destruction deletes the temporary file instead.
 */
#include "imaging/replacing_file.h"

#include "base/error.h"

namespace ssaver {

namespace {
[[noreturn]] void raiseCannotCreate(const std::string& target) {
    throw AppError(formatMessage("Cannot create file %s", target));
}
}  // namespace

std::string ReplacingFile::temporaryPathFor(const std::string& target) { return target + ".tmp~"; }

ReplacingFile::ReplacingFile(const std::string& target)
    : target_(target), temporary_(temporaryPathFor(target)) {
    try {
        file_ = File(temporary_, File::Mode::CreateOrReplace);
    } catch (const InOutError&) {
        raiseCannotCreate(target_);
    }
}

ReplacingFile::~ReplacingFile() {
    if (committed_) return;
    if (file_.isOpen()) {
        // Closed first: Windows cannot delete a file that is still open.
        try {
            // An exception escaping a destructor would terminate the program, and the removal
            // below must still run.
            file_.close();
        } catch (const AppError&) {
        }
    }
    removeFile(temporary_);
}

void ReplacingFile::write(const void* data, std::size_t size) { file_.write(data, size); }

void ReplacingFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    file_.seek(offset);
    file_.write(data, size);
}

void ReplacingFile::commit() {
    // Both steps precede the rename, so an error in either leaves the old target in place.
    file_.flush();
    file_.close();
    try {
        replaceFile(temporary_, target_);
    } catch (const InOutError&) {
        raiseCannotCreate(target_);
    }
    // Set last, so that after an exception from any step above the destructor still removes the
    // temporary file.
    committed_ = true;
}

}  // namespace ssaver
