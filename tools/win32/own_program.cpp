#include "own_program.h"

#include "wide_text.h"

#include <windows.h>

#include <vector>

namespace ssaver {

std::string ownProgramFile() {
    // A path cut at the buffer's end is returned whole in a larger one.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<wchar_t> path(size);
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) return {};
        if (length < size) return utf8FromWide(std::wstring_view(path.data(), length));
    }
    return {};
}

}  // namespace ssaver
