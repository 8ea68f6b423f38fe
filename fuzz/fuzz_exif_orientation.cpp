// The EXIF orientation reader on any bytes: an answer or none, never a read
// outside the input; a value it finds lies inside the input.
#include "imaging/exif_orientation.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto found = ssaver::findExifOrientation(bytes); found && found->offset + 2 > size) std::abort();
    return 0;
}
