#pragma once
// Copying a file's bytes into one being written, a part at a time: a setup
// program or a package may be large.
#include "base/file.h"

#include <cstddef>
#include <string>

namespace ssaver {

// Copies the file `from` into `to` (a File or a ReplacingFile) from where its
// last write ended; raises InOutError as their reads and writes do.
template <typename Sink>
void copyInto(const std::string& from, Sink& to) {
    File in(from, File::Mode::ReadExisting);
    char buffer[1 << 16];
    for (std::size_t got; (got = in.read(buffer, sizeof buffer)) > 0;) to.write(buffer, got);
}

}  // namespace ssaver
