/*
 * Reads and writes single values by section and key, passing the file name to the system on each
 * call, so no file stays open between calls.
 */
#include "win32/win32_ini_file.h"

#include "base/error.h"

#include <windows.h>

namespace ssaver::win32 {

std::string Win32IniFile::readString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
    char buffer[kIniMaxText + 1];
    // The size includes the terminator, the returned length does not; text beyond kIniMaxText
    // characters is cut off.
    DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                            sizeof buffer, fileName_.c_str());
    return std::string(buffer, length);
}

void Win32IniFile::writeString(const std::string& section, const std::string& key,
                               const std::string& value) {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str()))
        throw AppError(formatMessage("Unable to write to %s", fileName_));
}

}  // namespace ssaver::win32
