#pragma once
// A file written under a temporary name beside its target and put in place of
// the target only when complete, so a failed write never leaves a damaged file
// behind and never touches the old one. Used for pictures that may be the only
// copy of a slide.
#include "base/file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ssaver {

class ReplacingFile {
public:
    // Creates "<target>.tmp~". A temporary file that cannot be created raises
    // AppError "Cannot create file <target>".
    explicit ReplacingFile(const std::string& target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes bytes where the last write ended, or at `offset` from the start; a
    // failing write raises InOutError (a full disk is "Disk full").
    void write(const void* data, std::size_t size);
    void writeAt(std::uint64_t offset, const void* data, std::size_t size);

    // Flushes and closes the temporary file (InOutError on failure), then renames it
    // over the target; a failing rename raises "Cannot create file <target>".
    // Either way the target is the old file or the complete new one.
    void commit();

    static std::string temporaryPathFor(const std::string& target);

private:
    std::string target_;
    std::string temporary_;
    File file_;
    bool committed_ = false;
};

}  // namespace ssaver
