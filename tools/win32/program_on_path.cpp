#include "program_on_path.h"

#include "authoring/program_search.h"
#include "wide_text.h"

#include <windows.h>

namespace ssaver {

namespace {

std::string pathVariable() {
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) return "";
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), size);
    if (length == 0 || length >= size) return "";
    value.resize(length);
    return utf8FromWide(value);
}

}  // namespace

std::string programOnPath(const std::string& fileName) {
    return findProgramOnPath(pathVariable(), PathStyle::windows, fileName, [](const std::string& candidate) {
        const DWORD attributes = GetFileAttributesW(wideFromUtf8(candidate).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    });
}

}  // namespace ssaver
