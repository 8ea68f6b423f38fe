#pragma once
// A file written under a temporary name beside its target and put in place of
// the target only when complete, so a failed write never leaves a damaged file
// behind and never touches the old one. Used for pictures that may be the only
// copy of a slide, and for every text file the programs write.
//
// The temporary name holds 64 unpredictable bits and the file is created new,
// so no one who may write the folder can have put anything under that name
// beforehand for the program to write through.
#include "base/error.h"
#include "base/file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ssaver {

// The error of a file that cannot be made: "Cannot create file <target>", with
// the input/output code that stopped it (kIoAccessDenied also where a link or
// a file of several names was refused).
class CannotCreateFile : public AppError {
public:
    CannotCreateFile(const std::string& target, int cause);
    int cause() const { return cause_; }

private:
    int cause_;
};

class ReplacingFile {
public:
    using RandomBits = std::uint64_t (*)();

    // Creates the temporary file, under a new name for each of a few tries when
    // the name is taken; one that cannot be created raises CannotCreateFile.
    explicit ReplacingFile(const std::string& target, RandomBits randomBits = unpredictableBits);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes bytes where the last write ended, or at `offset` from the start; a
    // failing write raises InOutError (a full disk is "Disk full").
    void write(const void* data, std::size_t size);
    void writeAt(std::uint64_t offset, const void* data, std::size_t size);

    // Flushes the temporary file (InOutError on failure), then renames it over
    // the target; a failing or refused rename raises CannotCreateFile. Either way
    // the target is the old file or the complete new one.
    void commit();

    const std::string& temporaryPath() const { return temporary_; }
    // "<target>.<16 hex digits of bits>.tmp".
    static std::string temporaryPathFor(const std::string& target, std::uint64_t bits);

    // How many names are tried before the file counts as one that cannot be made.
    static constexpr int kNameTries = 8;

private:
    std::string target_;
    std::string temporary_;
    File file_;
    bool committed_ = false;
};

}  // namespace ssaver
