#pragma once
// A folder of the program's own for files that must not be seen or changed by
// anyone else while they exist (a password handed to another program, a file
// that program writes): created new under a name no one can guess, readable
// and writable by its owner only, and removed with what it holds when the
// owner goes. Where the system keeps rights as a mode (POSIX) the folder is
// 0700 and each file written through it 0600; on Windows both take the rights
// of the folder they are made in, the user's own temporary folder.
#include "base/file.h"

#include <string>

namespace ssaver {

class TemporaryFolder {
public:
    using RandomBits = std::uint64_t (*)();

    // Creates "<parent>/<prefix>.<16 hex digits>"; raises AppError when no new
    // folder can be made there in a few tries.
    TemporaryFolder(const std::string& parent, const std::string& prefix, RandomBits randomBits = unpredictableBits);
    // Under the system's temporary folder.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` in the folder, which need not exist.
    std::string file(const std::string& name) const;
    // Creates `name` new, owner-only, holding `bytes`; raises InOutError.
    std::string writeFile(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

}  // namespace ssaver
