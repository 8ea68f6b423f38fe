#pragma once
// Where Windows keeps a program's ini file when it is named without a folder
// (C:\Windows, as a rule), for ssaver-make --install.
#include <string>

namespace ssaver {

// The Windows directory, or "" where there is none (not running on Windows).
std::string windowsDirectory();

}  // namespace ssaver
