/*
 * Gathers a file in 64 KiB pieces until a read returns 0; a short read does not end it.
 */
#include "base/file.h"

namespace ssaver {

std::string readWholeFile(const std::string& path) {
    File file(path, File::Mode::ReadExisting);
    std::string data;
    char buffer[65536];
    for (;;) {
        std::size_t n = file.read(buffer, sizeof buffer);
        if (n == 0) break;
        data.append(buffer, n);
    }
    file.close();
    return data;
}

}  // namespace ssaver
